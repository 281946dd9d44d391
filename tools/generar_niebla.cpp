// Writes the sample map's fog file: generar_niebla <data root>.
#include <cstdio>
#include <string>

#include "NieblaMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_niebla <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!niebla_muestra::GenerarNiebla(argv[1], error)) {
        std::fprintf(stderr, "generar_niebla: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
