// Writes the sample map's meadow grass model and its river and wave files:
// generar_agua <data root>.
#include <cstdio>
#include <string>

#include "AguaMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_agua <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!agua_muestra::GenerarAgua(argv[1], error)) {
        std::fprintf(stderr, "generar_agua: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
