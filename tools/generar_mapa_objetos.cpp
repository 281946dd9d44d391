// Writes the sample mission's decoration models and its object map:
// generar_mapa_objetos <data root>.
#include <cstdio>
#include <string>

#include "MapaObjetosMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_mapa_objetos <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!mapa_objetos_muestra::GenerarMapaObjetos(argv[1], error)) {
        std::fprintf(stderr, "generar_mapa_objetos: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
