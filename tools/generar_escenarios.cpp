// Writes the sample mission's scenario files: generar_escenarios <data root>.
#include <cstdio>
#include <string>

#include "EscenarioMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_escenarios <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!escenario_muestra::GenerarEscenarioMuestra(argv[1], error)) {
        std::fprintf(stderr, "generar_escenarios: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
