// Writes the sample data tree's loading pictures, overlays and fallbacks:
// generar_pantallas_carga <data root>.
#include <cstdio>
#include <string>

#include "PantallasCargaMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_pantallas_carga <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!pantallas_carga::Generar(argv[1], error)) {
        std::fprintf(stderr, "generar_pantallas_carga: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
