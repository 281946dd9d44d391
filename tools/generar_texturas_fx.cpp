// Writes the sample data tree's fire palette and ripple start pictures:
// generar_texturas_fx <data root> [animated picture file]. Given a second path it also writes the
// tests' animated picture there.
#include <cstdio>
#include <string>

#include "TexturasFxMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "uso: generar_texturas_fx <raiz de datos> [bitmap animado]\n");
        return 2;
    }
    std::string error;
    bool hecho = texturasfx::GenerarTexturas(argv[1], error);
    if (hecho && argc == 3) {
        hecho = texturasfx::EscribirBytes(argv[2], texturasfx::BitmapAnimadoPrueba(), error);
    }
    if (!hecho) {
        std::fprintf(stderr, "generar_texturas_fx: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
