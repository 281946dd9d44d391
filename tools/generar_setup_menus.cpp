// Writes the sample data tree's pictures of the setup menus: generar_setup_menus <data root>.
#include <cstdio>
#include <string>

#include "SetupMenusMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_setup_menus <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!setup_menus_muestra::Generar(argv[1], error)) {
        std::fprintf(stderr, "generar_setup_menus: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
