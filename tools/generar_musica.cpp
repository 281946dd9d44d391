// Writes the sample data tree's music: generar_musica <data root>.
#include <cstdio>
#include <string>

#include "MusicaMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_musica <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!musica_muestra::GenerarMusicaMuestra(argv[1], error)) {
        std::fprintf(stderr, "generar_musica: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
