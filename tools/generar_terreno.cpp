// Writes the sample mission's visual terrain, its ground textures and the cloud map:
// generar_terreno <data root>.
#include <cstdio>
#include <string>

#include "TerrenoMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_terreno <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!escenario_muestra::GenerarTerrenoMuestra(argv[1], error)) {
        std::fprintf(stderr, "generar_terreno: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
