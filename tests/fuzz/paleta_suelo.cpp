// Arbitrary bytes read as a ground texture file (.pte): no file may crash the reader or trip a
// sanitizer, and every texture of a file it accepts reads in full into a load buffer.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine3d/terrain/FicheroPaletaSuelo.h"
#include "tests/fuzz/FicheroTemporal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string ruta = fuzz::EscribirTemporal("paleta.pte", datos, tamano);
    if (ruta.empty()) {
        return 0;
    }
    CFicheroPaletaSuelo fichero;
    if (fichero.Abrir(ruta.c_str()) == 0) {
        if (fichero.DarTamTextura() > kBytesBufferSuelo) {
            __builtin_trap();
        }
        std::vector<uint8_t> buffer(kBytesBufferSuelo);
        for (int32_t i = 0; i < fichero.DarNumTexturas(); i++) {
            if (fichero.LeerTextura(i, buffer.data()) != 0) {
                __builtin_trap();
            }
        }
    }
    std::remove(ruta.c_str());
    return 0;
}
