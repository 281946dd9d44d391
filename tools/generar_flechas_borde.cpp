// Writes the sample data tree's screen-edge scroll arrow: generar_flechas_borde <data root>.
#include <cstdio>
#include <string>

#include "FlechasBordeMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_flechas_borde <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!flechas_borde::Generar(argv[1], error)) {
        std::fprintf(stderr, "generar_flechas_borde: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
