// Writes the sample data tree's bitmap fonts: generar_fuentes <data root>. With
// "-fixtures <folder>" it writes the tests' fonts into that folder instead.
#include <cstdio>
#include <cstring>
#include <string>

#include "FuentesMuestra.h"

int main(int argc, char** argv) {
    const bool fixtures = argc == 3 && std::strcmp(argv[1], "-fixtures") == 0;
    if (argc != 2 && !fixtures) {
        std::fprintf(stderr, "uso: generar_fuentes <raiz de datos> | -fixtures <carpeta>\n");
        return 2;
    }
    std::string error;
    const bool escrito = fixtures ? fuentes_muestra::GenerarFixtures(argv[2], error)
                                  : fuentes_muestra::GenerarFuentes(argv[1], error);
    if (!escrito) {
        std::fprintf(stderr, "generar_fuentes: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
