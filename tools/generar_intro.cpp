// Writes the sample data tree's intro video: generar_intro <data root>.
#include <cstdio>
#include <string>

#include "IntroMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_intro <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!intro_muestra::GenerarIntro(argv[1], error)) {
        std::fprintf(stderr, "generar_intro: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
