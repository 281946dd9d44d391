// Arbitrary bytes read as a route section's saved form: the load must neither crash nor trip a
// sanitizer, whatever the bytes hold. The world has one fortress whose wall section 31 has two
// walkway segments, so wall references can resolve. A section that loads is written back, so
// that whatever a load accepts can also be saved.
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "map/TramoRuta.h"
#include "tests/fuzz/MundoFuzz.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

int Pasar(const std::string& ruta, bool escribir, TTramoRuta* tramo,
          CContextoSerializacion* contexto) {
    return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
        return SerializarTramoRuta(tramo, archivo, contexto);
    });
}

// The fortress with section 31 and its two walkway segments.
void CrearFortaleza(CMapaLogico* mapa) {
    CMuralla* muralla = fuzz::CrearFortalezaMuralla31(mapa);
    if (muralla == nullptr) {
        return;
    }
    for (int i = 0; i < 2; i++) {
        auto* segmento = new CSegmentoMuralla;
        segmento->PonerExtremos(CrearVector2D(2.0f + 4.0f * i, 2.5f),
                                CrearVector2D(6.0f + 4.0f * i, 2.5f));
        if (muralla->AnyadirSegmento(segmento) != 0) {
            delete segmento;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    fuzz::ConFicheros("tramo.sav", datos, tamano, [&](const auto& entrada, const auto& salida) {
        CMundo mundo;
        CMapaLogico& mapa = mundo.DarMapa();
        if (fuzz::IniciarMundo(&mundo, 20, 20)) {
            CrearFortaleza(&mapa);
            CContextoSerializacion contexto;
            contexto.PonerMundo(&mundo);
            TTramoRuta tramo;
            if (Pasar(entrada, false, &tramo, &contexto) == 0) {
                Pasar(salida, true, &tramo, &contexto);
            }
        }
    });
    return 0;
}
