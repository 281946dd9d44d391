// Writes the picture of the sample mission's map: generar_minimapa <data root>.
#include <cstdio>
#include <string>

#include "MiniMapaMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_minimapa <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!minimapa_muestra::Generar(argv[1], error)) {
        std::fprintf(stderr, "generar_minimapa: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
