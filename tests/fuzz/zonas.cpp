// Arbitrary bytes read as the world's zone list in a saved game: the load must neither crash nor
// trip a sanitizer, whatever counts, shape codes and corners the block holds. A list that loads is
// used as the game uses it (a troop walking through its zones, lookups by id and name, the marks
// cleared) and written back.
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/ListaZonas.h"

namespace {

// The list's block, with a context of its own.
int Pasar(const std::string& ruta, bool escribir, CListaZonas* zonas) {
    CContextoSerializacion contexto;
    return fuzz::Pasar(ruta, escribir, zonas, &contexto);
}

// A troop crossing the map, then every zone asked about by id and name.
void Usar(CListaZonas* zonas) {
    CCivilizacion civilizacion;
    civilizacion.PonerIndice(1);
    CTropa tropa;
    tropa.PonerCivilizacion(&civilizacion);
    CLista<TEntradaZona*> zonasTropa;
    for (float x = -8.0f; x <= 72.0f; x += 4.0f) {
        tropa.PonerPosicion3D(CrearVector3(x, 0.0f, x * 0.5f));
        zonas->ActualizarTropa(tropa, nullptr, &zonasTropa);
    }
    for (auto* nodo = zonas->DarEntradas().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CZona* zona = nodo->elemento->zona;
        if (zona) {
            zonas->BuscarPorId(zona->DarId());
            zonas->BuscarPorNombre(zona->DarNombre());
            zona->ContieneBorde(zona->DarCentro());
            zona->DarRadio();
        }
    }
    zonas->LimpiarMarcas();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    fuzz::ConFicheros("zonas.sav", datos, tamano, [&](const auto& entrada, const auto& salida) {
        CListaZonas zonas;
        if (Pasar(entrada, false, &zonas) == 0) {
            Usar(&zonas);
            Pasar(salida, true, &zonas);
        }
    });
    return 0;
}
