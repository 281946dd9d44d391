// Arbitrary bytes read as a wave file (.ola): no file may crash the reader or trip a sanitizer,
// every record it accepts holds two points or more and every coast splits without fault.
#include <cstdint>

#include "engine3d/water/FicheroOlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    TFicheroOlas fichero;
    if (LeerFicheroOlas(datos, tamano, &fichero) == 0) {
        for (const TCostaOlas& costa : fichero.olas) {
            if (costa.inicio.size() < 2 || costa.inicio.size() != costa.rotura.size()) __builtin_trap();
            (void)DividirCosta(costa);
        }
        for (const TTexturaOlas& textura : fichero.texturas) {
            if (textura.pixels.size() !=
                static_cast<size_t>(textura.ancho) * static_cast<size_t>(textura.alto)) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
