// Arbitrary bytes read as a meadow area's block of a saved game, grass entities included: the
// load must neither crash nor trip a sanitizer, whatever the block holds. The world is a 20 x 20
// map with one civilization and the grass definition "PRADERA". A block that loads is ticked, shown and written back, so whatever a
// load accepts can also be played and saved.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/ZonaPradera.h"
#include "tests/fuzz/MundoFuzz.h"
#include "troops/Civilizacion.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

using fuzz::Pasar;

// The grass definition the saved areas name; LiberarDefiniciones frees it.
bool RegistrarDefinicionPradera() {
    if (ReiniciarDefiniciones() != 0) {
        return false;
    }
    TDefUnidad* definicion = CrearDefinicion<TDefUnidad>();
    std::strcpy(definicion->tipo, "PRADERA");
    definicion->vida = 500;
    DarListaDefUnidades()->Anyadir(definicion);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    fuzz::ConFicheros("pradera.sav", datos, tamano, [&](const auto& entrada, const auto& salida) {
        if (RegistrarDefinicionPradera()) {
            CMundo mundo;
            if (fuzz::IniciarMundo(&mundo, 20, 20)) {
                auto* civilizacion = new CCivilizacion;
                civilizacion->PonerJugador(1);
                civilizacion->PonerLocal(true);
                if (!mundo.AnyadirCivilizacion(civilizacion)) {
                    delete civilizacion;
                }
                CContextoSerializacion contexto;
                contexto.PonerMundo(&mundo);
                CZonaPradera zona;
                if (Pasar(entrada, false, &zona, &contexto) == 0) {
                    zona.Actualizar();
                    zona.ActualizarInterpolado(0.0f, 1.0f);
                    Pasar(salida, true, &zona, &contexto);
                }
            }
        }
        LiberarDefiniciones();
    });
    return 0;
}
