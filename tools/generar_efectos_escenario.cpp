// Writes the scenery's effect textures of the sample data tree:
// generar_efectos_escenario <data root>.
#include <cstdio>
#include <string>

#include "EfectosEscenarioMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_efectos_escenario <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!efectos_escenario::Generar(argv[1], error)) {
        std::fprintf(stderr, "generar_efectos_escenario: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
