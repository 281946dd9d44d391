// Arbitrary bytes read as the logic map's block of a saved game: the load must neither crash nor
// trip a sanitizer, whatever the block holds. The world is the one a mission's scenario leaves: a
// 30 x 30 map with one fortress whose wall section 31 runs along its top. A block that loads is
// written back, so that whatever a load accepts can also be saved.
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "tests/fuzz/MundoFuzz.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

using fuzz::Pasar;

// The fortress of the scenario, with its one section.
void CrearFortaleza(CMapaLogico* mapa) {
    for (int x = 2; x < 10; x++) {
        uint32_t muro = PonerTipoTerreno(0, MURALLA);
        mapa->PonerCasilla(2, x, TCasillaLogica{{muro, muro}});
    }
    if (CMuralla* muralla = fuzz::CrearFortalezaMuralla31(mapa)) {
        muralla->esquinas[0] = CrearVector3(2, 2, 2);
        muralla->esquinas[1] = CrearVector3(10, 2, 2);
        muralla->esquinas[2] = CrearVector3(10, 2, 3);
        muralla->esquinas[3] = CrearVector3(2, 2, 3);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    fuzz::ConFicheros("mapa.sav", datos, tamano, [&](const auto& entrada, const auto& salida) {
        CMundo mundo;
        CMapaLogico& mapa = mundo.DarMapa();
        if (fuzz::IniciarMundo(&mundo, 30, 30)) {
            CrearFortaleza(&mapa);
            CContextoSerializacion contexto;
            contexto.PonerMundo(&mundo);
            if (Pasar(entrada, false, &mapa, &contexto) == 0) {
                Pasar(salida, true, &mapa, &contexto);
            }
        }
    });
    return 0;
}
