// Writes the sample data tree's debug font: generar_fuente <data root>.
#include <cstdio>
#include <string>

#include "Fuente8x8.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_fuente <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!fuente8x8::GenerarFuente(argv[1], error)) {
        std::fprintf(stderr, "generar_fuente: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
