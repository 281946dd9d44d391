// Writes the sample data tree's selection frame: generar_marco_seleccion <data root>.
#include <cstdio>
#include <string>

#include "MarcoSeleccionMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_marco_seleccion <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!marco_seleccion::Generar(argv[1], error)) {
        std::fprintf(stderr, "generar_marco_seleccion: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
