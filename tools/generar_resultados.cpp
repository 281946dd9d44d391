// Writes the result screens' banners and decorations: generar_resultados <data root>.
#include <cstdio>
#include <string>

#include "ResultadosMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_resultados <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!resultados::Generar(argv[1], error)) {
        std::fprintf(stderr, "generar_resultados: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
