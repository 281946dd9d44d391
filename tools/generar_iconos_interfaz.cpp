// Writes the sample data tree's icon sheets of the in-game panels:
// generar_iconos_interfaz <data root>.
#include <cstdio>
#include <string>

#include "IconosInterfazMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_iconos_interfaz <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!iconos_interfaz::Generar(argv[1], error)) {
        std::fprintf(stderr, "generar_iconos_interfaz: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
