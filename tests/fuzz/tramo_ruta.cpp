// Arbitrary bytes read as a route section's saved form: the load must neither crash nor trip a
// sanitizer, whatever the bytes hold. The world has one fortress whose wall section 31 has two
// walkway segments, so wall references can resolve. A section that loads is written back, so
// that whatever a load accepts can also be saved.
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "map/TramoRuta.h"
#include "tests/fuzz/FicheroTemporal.h"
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
    auto* fortaleza = new CFortaleza;
    fortaleza->Init(mapa, 0, CrearVector2D(2, 2), CrearVector2D(10, 9));
    if (mapa->DarFortalezas().Insertar(fortaleza, -1) != 0) {
        delete fortaleza;
        return;
    }
    auto* muralla = new CMuralla;
    muralla->id = 31;
    if (fortaleza->AnyadirMuralla(muralla) != 0) {
        delete muralla;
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
    const std::string entrada = fuzz::EscribirTemporal("tramo.sav", datos, tamano);
    if (entrada.empty()) {
        return 0;
    }
    const std::string salida = entrada + ".otra";
    {
        CMundo mundo;
        CMapaLogico& mapa = mundo.DarMapa();
        if (mundo.Reiniciar() == 0 && mapa.Init(&mundo, 20, 20) == 0) {
            CrearFortaleza(&mapa);
            CContextoSerializacion contexto;
            contexto.PonerMundo(&mundo);
            TTramoRuta tramo;
            if (Pasar(entrada, false, &tramo, &contexto) == 0) {
                Pasar(salida, true, &tramo, &contexto);
            }
        }
    }
    std::remove(entrada.c_str());
    std::remove(salida.c_str());
    return 0;
}
