// Writes the sample data tree's troop badges: generar_insignias_tropa <data root>.
#include <cstdio>
#include <string>

#include "InsigniasTropaMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_insignias_tropa <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!insignias_tropa::Generar(argv[1], error)) {
        std::fprintf(stderr, "generar_insignias_tropa: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
