// Arbitrary bytes read as a river file (.rio): no file may crash the reader or trip a sanitizer,
// and every river of a file it accepts indexes only its own vertices.
#include <cstdint>

#include "engine3d/water/Rios.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    CRios rios;
    if (rios.CargarDeMemoria(datos, tamano, 16, 16, false) == 0) {
        for (const TRio& rio : rios.DarRios()) {
            for (uint16_t indice : rio.indices) {
                if (indice >= rio.vertices.size()) __builtin_trap();
            }
        }
    }
    return 0;
}
