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
#include "tests/fuzz/MundoFuzz.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

using fuzz::Pasar;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    fuzz::ConFicheros("reducido.sav", datos, tamano, [&](const auto& entrada, const auto& salida) {
        CMundo mundo;
        CMapaLogico& mapa = mundo.DarMapa();
        CMapaLogicoReducido reducido;
        if (fuzz::IniciarMundo(&mundo, 9, 7) && reducido.Init(&mapa) == 0) {
            CContextoSerializacion contexto;
            contexto.PonerMundo(&mundo);
            if (Pasar(entrada, false, &reducido, &contexto) == 0) {
                (void)Pasar(salida, true, &reducido, &contexto);
                // The loaded sizes need not be the map's: building again must keep to the map.
                (void)reducido.Init(&mapa);
            }
        }
    });
    return 0;
}
