// Writes the weather drop pictures of the sample data tree: generar_gotas_clima <data root>.
#include <cstdio>
#include <string>

#include "GotasClimaMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_gotas_clima <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!gotas_clima::Generar(argv[1], error)) {
        std::fprintf(stderr, "generar_gotas_clima: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
