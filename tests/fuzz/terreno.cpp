// Arbitrary bytes read as a terrain file: no file may crash the reader or trip a sanitizer, a
// file it accepts gives a grid of the header's sizes whose every query answers, and the cells and
// colours of an accepted file read in full.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/fuzz/FicheroTemporal.h"
#include "world/AlturasTerreno.h"
#include "world/FicheroTerreno.h"

namespace {

void Consultar(const CAlturasTerreno& alturas) {
    const float ancho = static_cast<float>(alturas.DarAncho());
    const float alto = static_cast<float>(alturas.DarAlto());
    for (float t = -1.5f; t < 2.5f; t += 0.37f) {
        const float x = t * ancho;
        const float z = t * alto;
        (void)alturas.DarAltura(x, z);
        (void)alturas.DarAlturaIndice(alturas.DarIndiceMuestra(x, z));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string ruta = fuzz::EscribirTemporal("terreno.ter", datos, tamano);
    if (ruta.empty()) {
        return 0;
    }
    CAlturasTerreno alturas;
    if (LeerAlturasTerreno(ruta.c_str(), &alturas) == 0) {
        Consultar(alturas);
        CFicheroTerreno fichero;
        if (fichero.Abrir(ruta.c_str()) != 0) {
            __builtin_trap();
        }
        std::vector<TCeldaTerreno> celdas(static_cast<size_t>(fichero.DarNumCeldas()));
        std::vector<uint32_t> colores(static_cast<size_t>(fichero.DarNumMuestras()));
        if (fichero.LeerCeldas(celdas.data()) != 0 || fichero.LeerColores(colores.data()) != 0) {
            __builtin_trap();
        }
    }
    std::remove(ruta.c_str());
    return 0;
}
