// Arbitrary bytes read as a model texture (.ptx): no file may crash the reader or trip a
// sanitizer, and a header it accepts describes pixels it can read in full.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine3d/models/LectorPTX.h"
#include "tests/fuzz/FicheroTemporal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string ruta = fuzz::EscribirTemporal("textura.ptx", datos, tamano);
    if (ruta.empty()) {
        return 0;
    }
    CLectorPTX lector;
    int32_t ancho = 0, alto = 0, bits = 0;
    if (lector.DarInfo(ruta.c_str(), &ancho, &alto, &bits) == 0) {
        std::vector<uint8_t> pixeles(size_t(ancho) * size_t(alto) * size_t(bits / 8));
        if (lector.Leer(ruta.c_str(), pixeles.data()) != 0) {
            __builtin_trap();
        }
    }
    std::remove(ruta.c_str());
    return 0;
}
