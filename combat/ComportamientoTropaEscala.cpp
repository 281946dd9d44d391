/*
 * Decides each tick what the troop's crew does: a current target comes first, then the close of a
 * fight that has lost its target, and only then a search among the attackers for one near enough
 * to take on. OrdenEscalas(true) follows the end of a fight, and OrdenEscalas(false) comes before
 * a new target is set.
 */
#include "combat/ComportamientoTropaEscala.h"

#include "combat/actions/ConsultasAccion.h"
#include "defs/DefUnidad.h"
#include "troops/Tropa.h"

int CComportamientoTropaEscala::InitTropa(CTropa* nuevaTropa) {
    End();
    const int resultado = CComportamientoTropa::InitTropa(nuevaTropa);
    if (resultado != 0) {
        End();
    }
    return resultado;
}

// The reach of the defence is the troop's surround, twice as deep as it is wide.
void CComportamientoTropaEscala::Actualizar() {
    CComportamiento::Actualizar();
    CTropa* tropa = DarTropa();
    if (!tropa) {
        return;
    }
    if (CEnte* objetivo = ElegirObjetivoActual()) {
        if (const CTropa* otra = objetivo->ComoTropa()) {
            TrabarTripulacion(otra);
        }
        return;
    }
    if (EstaEnCombate()) {
        DejarDeAtacar(true);
        tropa->OrdenEscalas(true);
        return;
    }
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    const float x = tipo ? tipo->radioRodeoX : 0.0f;
    const float y = tipo ? 2.0f * tipo->radioRodeoY : 0.0f;
    for (int32_t i = 0; i < DarNumAtacantes(); ++i) {
        const CTropa* atacante = BuscarTropa(DarAtacante(i));
        // Radii of 2 and 3 give 4 + 36 = 40, so an attacker must be within about 6.3 units.
        if (atacante && DistanciaPlano2(atacante, tropa) < x * x + y * y) {
            tropa->OrdenEscalas(false);
            PonerObjetivoActual(atacante->DarHandle(), true);
            return;
        }
    }
}
