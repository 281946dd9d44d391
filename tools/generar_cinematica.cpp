// Writes the sample data tree's cinematic: generar_cinematica <data root>.
#include <cstdio>
#include <string>

#include "CinematicaMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_cinematica <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!cinematica_muestra::Generar(argv[1], error)) {
        std::fprintf(stderr, "generar_cinematica: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
