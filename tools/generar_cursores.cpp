// Writes the sample data tree's cursor pictures: generar_cursores <data root>.
#include <cstdio>
#include <string>

#include "CursoresMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_cursores <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!cursores::GenerarCursores(argv[1], error)) {
        std::fprintf(stderr, "generar_cursores: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
