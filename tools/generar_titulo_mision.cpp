// Writes the sample data tree's mission title pictures: generar_titulo_mision <data root>.
#include <cstdio>
#include <string>

#include "TituloMisionMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_titulo_mision <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!titulo_mision::Generar(argv[1], error)) {
        std::fprintf(stderr, "generar_titulo_mision: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
