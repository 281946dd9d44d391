/*
 * Runs a charging troop's attack in one of two modes, chosen at each update from the charging flag
 * on the troop: the charge step defined here, or the inherited attack step. The charge picks a
 * target, sets the troop running, closes in and strikes once in reach, refilling the count of
 * deadly contacts when it is spent. Meeting another troop retargets the charge or, for one
 * category of opponent, clears the flag, so the next update takes the inherited path. Opponent
 * searches go to shared close-combat helpers.
 */
#include "combat/ComportamientoTropaGermana.h"

#include "combat/ComportamientoTropaTipos.h"
#include "combat/ComportamientoUnidad.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// The troop of the entity: itself, or a soldier's troop; null for anything else.
CTropa* TropaDe(CEnte* ente) {
    if (!ente) {
        return nullptr;
    }
    if (CTropa* tropa = ente->ComoTropa()) {
        return tropa;
    }
    const CUnidad* unidad = ente->ComoUnidad();
    return unidad ? unidad->DarTropa() : nullptr;
}

}  // namespace

bool CComportamientoTropaGermana::Cargando() const {
    return DarTropa() && (DarTropa()->DarFlags() & kTropaCargando) != 0;
}

void CComportamientoTropaGermana::Actualizar() {
    if (Cargando()) {
        ActualizarCarga();
    } else {
        CComportamientoTropa::Actualizar();
    }
}

void CComportamientoTropaGermana::ActualizarCarga() {
    // With neither a fight nor a target the step ends here and leaves the troop's movement as it
    // is.
    if (!EstaEnCombate() && DarIdObjetivoActual() == -1) {
        return;
    }
    CTropa* objetivo = TropaDe(ElegirObjetivoActual());
    if (!objetivo) {
        DejarDeAtacar(true);
        return;
    }
    CTropa* tropa = DarTropa();
    // Launching only from a standstill keeps the brain's orders and targets from being cleared
    // again on each tick of the run.
    if (!tropa->EstaCorriendo()) {
        LanzarCarga();
    }
    AproximarATropa(objetivo);
    BuscarContacto();
    // The halt comes before the recount below, so a spent charge stops even on the tick that
    // refills its blows.
    if ((DarFlags() & FLAG_COMPORTAMIENTO_ATACANDO) != 0 && tropa->DarContactosMortales() <= 0) {
        tropa->DarControl().Parar();
    }
    if ((DarFlags() & FLAG_COMPORTAMIENTO_AL_ALCANCE) != 0 &&
        (DarFlags() & FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO) == 0) {
        // A charge that spent its blows gets one for each soldier still on a place.
        if (tropa->DarContactosMortales() == 0) {
            tropa->RecontarContactosMortales();
        }
        GolpearObjetivo();
    }
}

void CComportamientoTropaGermana::LanzarCarga() {
    DarTropa()->PonerCorrer(true);
    if (CCerebroTropa* cerebro = DarTropa()->DarCerebro()) {
        cerebro->QuitarFlagOrden();
        cerebro->LimpiarObjetivos();
    }
}

void CComportamientoTropaGermana::DejarDeAtacar(bool forzado) {
    if (Cargando()) {
        DarTropa()->DarControl().Parar();
    }
    CComportamientoTropa::DejarDeAtacar(forzado);
}

void CComportamientoTropaGermana::Enfrentar(CTropa* otra) {
    // A null troop or the present target skips the retargeting and goes straight to the inherited
    // handling.
    if (Cargando() && otra && otra->DarHandle() != DarIdObjetivoActual()) {
        if (otra->EsCategoriaCarga1()) {
            // Both flags go before Atacar, so the new attack is ordered with the charge already
            // over.
            PonerFlags(DarFlags() & ~FLAG_COMPORTAMIENTO_ATACANDO);
            DarTropa()->PonerFlags(DarTropa()->DarFlags() & ~kTropaCargando);
        }
        Atacar(otra->DarHandle(), false);
    }
    CComportamientoTropa::Enfrentar(otra);
}

void CComportamientoTropaGermana::BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa,
                                                     int32_t /*valor*/, bool soloExterior,
                                                     CUnidad** rival, float* distancia2) {
    BuscarRivalCuerpoACuerpoEnTropa(*this, unidad, idTropa, soloExterior, true, rival,
                                    distancia2);
}

void CComportamientoTropaGermana::BuscarRival(CUnidad* unidad, int32_t /*valor*/,
                                              bool soloExterior, CUnidad** rival,
                                              float* distancia2) {
    BuscarRivalCuerpoACuerpo(*this, unidad, soloExterior, rival, distancia2);
}
