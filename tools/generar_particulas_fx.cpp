// Writes the particle textures of the sample data tree: generar_particulas_fx <data root>.
#include <cstdio>
#include <string>

#include "ParticulasFxMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_particulas_fx <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!particulas_fx::Generar(argv[1], error)) {
        std::fprintf(stderr, "generar_particulas_fx: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
