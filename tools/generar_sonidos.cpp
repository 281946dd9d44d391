// Writes the sample data tree's sounds: generar_sonidos <data root>.
#include <cstdio>
#include <string>

#include "SonidosMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_sonidos <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!sonidos_muestra::GenerarSonidosMuestra(argv[1], error)) {
        std::fprintf(stderr, "generar_sonidos: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
