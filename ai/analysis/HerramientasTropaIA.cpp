/*
 * Finds enemy troops for a civilization and clears what a troop was ordered to do. The searches
 * share one path: the logic map collects entities by sector, a common visitor drops whatever is
 * not a troop or is a familiar, and each search then applies its own exact test of hostility and
 * place. The visible-enemy test builds on the free-enemy test, so a change to who counts as
 * hostile reaches both kinds of search.
 */
#include "ai/analysis/HerramientasTropaIA.h"

#include <algorithm>

#include "ai/analysis/ConsultasTropa.h"
#include "combat/ComportamientoTropa.h"
#include "map/MapaLogico.h"
#include "orders/Diplomacia.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"
#include "world/Zona.h"

namespace {

// Summoned animal troops carry this state bit and are nobody's enemy to search for.
bool EsTropaFamiliar(const CTropa& tropa) {
    return (tropa.DarFlags() & FLAG_TROPA_SIN_RESALTE) != 0;
}

// Visits each troop, familiars left out, of the logic map's sectors that cover the radius
// around the point.
template <class F>
void RecorrerTropasEnSectores(CMundo* mundo, const TVector2D& punto, float radio, F visitar) {
    CListaEntes encontrados;
    mundo->DarMapa().BuscarTropasEnRadio(punto, &encontrados, radio);
    for (auto* nodo = encontrados.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // The type test has to come first, since the cast to CTropa is valid just for entities of
        // that type.
        if (nodo->elemento->DarTipo() == TIPO_TROPA &&
            !EsTropaFamiliar(*static_cast<CTropa*>(nodo->elemento))) {
            visitar(static_cast<CTropa*>(nodo->elemento));
        }
    }
}

}  // namespace

// The free test runs first and rejects a null troop or civilization, so the visibility call can
// dereference both.
bool EsTropaEnemigaVisible(const CCivilizacion* civilizacion, const CTropa* tropa) {
    return EsTropaEnemigaLibre(civilizacion, tropa) &&
           tropa->EsVisiblePara(civilizacion->DarJugador());
}

// A troop without an owner is no enemy. A troop without a behaviour object counts as free, as
// there is nothing that could keep it busy.
bool EsTropaEnemigaLibre(const CCivilizacion* civilizacion, const CTropa* tropa) {
    const CCivilizacion* duenyo = tropa ? tropa->DarCivilizacion() : nullptr;
    const CComportamientoTropa* comportamiento = duenyo ? tropa->DarComportamiento() : nullptr;
    return duenyo && civilizacion && duenyo != civilizacion && !duenyo->EsNeutral() &&
           !CivilizacionesAliadas(duenyo, civilizacion) &&
           (!comportamiento || comportamiento->TropaLibre());
}

void BuscarEnemigosEnRadio(const TVector2D& punto, float radio, CMundo* mundo,
                           const CCivilizacion* civilizacion, std::vector<CTropa*>* salida) {
    if (!mundo || !salida) {
        return;
    }
    RecorrerTropasEnSectores(mundo, punto, radio, [&](CTropa* tropa) {
        const TVector2D posicion = tropa->DarPosicion2D();
        const float dx = posicion.x - punto.x;
        const float dz = posicion.z - punto.z;
        // The sector query may return troops beyond the circle, so the exact distance decides.
        // With radius 5, a troop offset by (3, 4) gives 25 < 25 and stays out.
        if (EsTropaEnemigaVisible(civilizacion, tropa) && dx * dx + dz * dz < radio * radio) {
            // A troop found again moves to the end, in the order of this search.
            salida->erase(std::remove(salida->begin(), salida->end(), tropa), salida->end());
            salida->push_back(tropa);
        }
    });
}

// Results are appended to what the list already holds, so calls for several troops can build one
// joint list. A dead id leaves the list unchanged.
void BuscarEnemigosEnVisionTropa(int32_t idTropa, CMundo* mundo,
                                 const CCivilizacion* civilizacion, std::vector<CTropa*>* salida) {
    if (const CTropa* tropa = BuscarTropaViva(mundo, idTropa)) {
        BuscarEnemigosEnRadio(tropa->DarPosicion2D(), float(tropa->DarRadioVision()), mundo,
                              civilizacion, salida);
    }
}

void BuscarEnemigosLibresEnZona(const CZona* zona, const CCivilizacion* civilizacion,
                                CMundo* mundo, std::vector<CTropa*>* salida) {
    if (!zona || !civilizacion || !mundo || !salida) {
        return;
    }
    // Cleared after the argument checks, so a rejected call keeps the previous contents.
    salida->clear();
    RecorrerTropasEnSectores(mundo, zona->DarCentro(), zona->DarRadio(), [&](CTropa* tropa) {
        // The zone's radius just narrows the candidates; Contiene settles membership. Visibility
        // is not asked, so troops hidden from the player are listed too.
        if (EsTropaEnemigaLibre(civilizacion, tropa) && zona->Contiene(tropa->DarPosicion2D())) {
            salida->push_back(tropa);
        }
    });
}

void ResetearOrdenesTropa(CTropa* tropa, bool abandonarRuta) {
    if (!tropa) {
        return;
    }
    CControlTropa& control = tropa->DarControl();
    control.ForzarVelocidad(false, 0.0f);
    control.AnularOrden();
    control.Parar();
    control.VaciarCola();
    // The brain is optional: a troop without one still has its control reset above.
    if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
        // Stopping the troop only paused its route walk; the route itself is dropped here.
        if (abandonarRuta) {
            cerebro->AbandonarRuta();
        }
        cerebro->LimpiarObjetivos();
        cerebro->QuitarFlagOrden();
    }
}
