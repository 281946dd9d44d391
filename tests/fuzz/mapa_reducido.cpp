// Arbitrary bytes read as the reduced map's block of a saved game: the load must neither crash
// nor trip a sanitizer, and must not allocate more than the block can hold. The world is a
// 9 x 7 map; a block that loads is written back and built again on that map.
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "map/MapaLogico.h"
#include "map/MapaLogicoReducido.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

using fuzz::Pasar;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string entrada = fuzz::EscribirTemporal("reducido.sav", datos, tamano);
    if (entrada.empty()) {
        return 0;
    }
    const std::string salida = entrada + ".otra";
    {
        CMundo mundo;
        CMapaLogico& mapa = mundo.DarMapa();
        CMapaLogicoReducido reducido;
        if (mundo.Reiniciar() == 0 && mapa.Init(&mundo, 9, 7) == 0 &&
            reducido.Init(&mapa) == 0) {
            CContextoSerializacion contexto;
            contexto.PonerMundo(&mundo);
            if (Pasar(entrada, false, &reducido, &contexto) == 0) {
                (void)Pasar(salida, true, &reducido, &contexto);
                // The loaded sizes need not be the map's: building again must keep to the map.
                (void)reducido.Init(&mapa);
            }
        }
    }
    std::remove(entrada.c_str());
    std::remove(salida.c_str());
    return 0;
}
