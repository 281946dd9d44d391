// Writes the sample data tree's group-bar pictures: generar_barra_grupos <data root>.
#include <cstdio>
#include <string>

#include "BarraGruposMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_barra_grupos <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!barra_grupos::Generar(argv[1], error)) {
        std::fprintf(stderr, "generar_barra_grupos: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
