// Writes the sample data tree's models and their textures: generar_modelos <data root>.
#include <cstdio>
#include <string>

#include "ModelosMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_modelos <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!modelos_muestra::GenerarModelos(argv[1], error)) {
        std::fprintf(stderr, "generar_modelos: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
