// The troop and the carriers: the assault tower's occupancy it drives, the carrier it rides in,
// and the questions the carriers ask of it.
#include <new>

#include "defs/DefUnidad.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "orders/Diplomacia.h"
#include "structures/Estructura.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/NombresInternos.h"

// Returns 0 both when the occupancy is made and when the type is not an assault tower, so 0 does
// not prove there is one. A failed allocation gives 1, and a failed Init gives its own code.
int CTropa::CrearOcupacion() {
    PonerOcupacion(nullptr);
    const bool torre = tipo && (tipo->flags & FLAG_CONTENEDOR) != 0 && tipo->base &&
                       tipo->base == NombreInterno("TORRE_ASALTO");
    if (!torre) {
        return 0;
    }
    auto* nueva = new (std::nothrow) COcupacionTorreAsalto;
    if (!nueva) {
        return 1;
    }
    const int resultado = nueva->Init(this, tipo);
    // The field is set only after Init succeeds, so the troop never keeps a half-built occupancy;
    // until then the object belongs to this method, which must delete it.
    if (resultado != 0) {
        delete nueva;
        return resultado;
    }
    ocupacion = nueva;
    return 0;
}

// Writes both ids each time, so the side that does not own the container becomes -1 and a null
// container clears both. PonerObjetivo writes the same two fields, so whichever runs last wins.
void CTropa::PonerContenedor(const COcupacion* contenedor) {
    const CTropa* tropa = contenedor ? contenedor->DarDuenyaTropa() : nullptr;
    const CEstructura* estructura = contenedor ? contenedor->DarDuenyaEstructura() : nullptr;
    idTropaObjetivo = tropa ? tropa->DarHandle() : -1;
    idEstructuraObjetivo = estructura ? estructura->DarHandle() : -1;
}

// The movement's route object is the wall section it walks on.
bool CTropa::TieneCamino() const { return movimiento && movimiento->DarMuralla() != nullptr; }

bool CTropa::TieneFortalezaAliada() const {
    CMapaLogico* mapa = DarMapa();
    if (!mapa || !civilizacion) {
        return false;
    }
    const int32_t jugador = civilizacion->DarJugador();
    CVectorDinamico<CFortaleza*>& fortalezas = mapa->DarFortalezas();
    for (int i = 0; i < fortalezas.DarNumElementos(); i++) {
        const int32_t duenyo = fortalezas[i]->duenyo;
        // An owner of -1 means nobody holds the fortress, and it must not reach the alliance check
        // as a player number.
        if (duenyo != -1 && JugadoresAliados(jugador, duenyo)) {
            return true;
        }
    }
    return false;
}
