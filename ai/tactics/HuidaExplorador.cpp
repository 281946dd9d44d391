/*
 * Makes an exploring troop run from enemies that threaten it. HuirDeAmenazasExplorador gathers the
 * troops in the vision radius, filters them through AmenazaExplorador, which builds on
 * EsEnemigoExplorador, and then orders a move or a stop. Nothing is remembered between calls.
 */
#include "ai/tactics/HuidaExplorador.h"

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenesIA.h"
#include "map/MapaLogico.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Troops the explorers never take for a threat.
constexpr uint32_t kTropaNoAmenaza = 0x200000;

}  // namespace

// A null troop, or one without a civilization, is no enemy. The visibility and ally tests come
// last, after the flag, power and war tests have passed.
bool EsEnemigoExplorador(const CTropa* otra, const CCivilizacion* propia) {
    const CCivilizacion* suya = otra ? otra->DarCivilizacion() : nullptr;
    return suya && propia && (otra->DarFlags() & kTropaNoAmenaza) == 0 &&
           PotenciaTropa(otra) > 0 && SonCivilizacionesEnemigas(propia, suya) &&
           (otra->EsVisiblePara(propia->DarJugador()) || EsObjetivoAtaqueAliado(otra, propia));
}

// The order matters: the first test proves that the other troop and its civilization exist, and
// the second dereferences both. The explorer itself must not be null.
bool AmenazaExplorador(const CTropa* otra, const CTropa* explorador,
                       const CCivilizacion* propia) {
    return EsEnemigoExplorador(otra, propia) &&
           explorador->EsVisiblePara(otra->DarCivilizacion()->DarJugador());
}

void BuscarAmenazasExplorador(const CTropa* explorador, const CCivilizacion* propia, CMundo* mundo,
                              CLista<CTropa*>* amenazas) {
    CListaEntes cerca;
    mundo->DarMapa().BuscarTropasEnRadio(explorador->DarPosicion2D(), &cerca,
                                         float(explorador->DarRadioVision()));
    for (const auto* nodo = cerca.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* otra = nodo->elemento ? nodo->elemento->ComoTropa() : nullptr;
        if (otra && otra != explorador && AmenazaExplorador(otra, explorador, propia)) {
            (void)amenazas->Anyadir(otra);
        }
    }
}

bool HuirDeAmenazasExplorador(CTropa* explorador, CCivilizacion* propia, CMundo* mundo) {
    if (!explorador || !propia || !mundo) {
        return false;
    }
    CLista<CTropa*> amenazas;
    BuscarAmenazasExplorador(explorador, propia, mundo, &amenazas);
    // An explorer that cannot move answers false even under threat, so the caller sees the same
    // answer as for a quiet check.
    if (amenazas.DarNumElementos() == 0 || !explorador->PuedeMoverse()) {
        return false;
    }
    TVector2D destino = explorador->DarPosicion2D();
    if (BuscarMejorCasillaAlcanzable(explorador, kVentanaHuidaExplorador, amenazas, &destino)) {
        (void)explorador->Mover(destino, kOpcionesHuidaExplorador, -1);
    } else {
        // With no cell to run to, the explorer is halted rather than left to its present order,
        // and the answer is still true.
        DetenerTropa(explorador);
    }
    return true;
}
