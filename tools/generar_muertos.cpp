// Writes the corpse pictures of the sample data tree: generar_muertos <data root>.
#include <cstdio>
#include <string>

#include "MuertosMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_muertos <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!muertos_muestra::Generar(argv[1], error)) {
        std::fprintf(stderr, "generar_muertos: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
