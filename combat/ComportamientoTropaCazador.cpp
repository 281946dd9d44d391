/*
 * Hands both opponent searches to shared infantry functions and ignores valor. Only the search
 * inside one given troop passes on whether the weapon chosen at that moment is a melee one.
 */
#include "combat/ComportamientoTropaCazador.h"

#include "combat/ComportamientoTropaTipos.h"
#include "defs/DefArma.h"
#include "troops/Tropa.h"

void CComportamientoTropaCazador::BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa,
                                                     int32_t /*valor*/, bool soloExterior,
                                                     CUnidad** rival, float* distancia2) {
    BuscarRivalInfanteriaEnTropa(*this, unidad, idTropa, soloExterior, ArmaCuerpoACuerpo(), rival,
                                 distancia2);
}

void CComportamientoTropaCazador::BuscarRival(CUnidad* unidad, int32_t /*valor*/,
                                              bool soloExterior, CUnidad** rival,
                                              float* distancia2) {
    BuscarRivalInfanteria(*this, unidad, soloExterior, rival, distancia2);
}

bool CComportamientoTropaCazador::ArmaCuerpoACuerpo() const {
    if (!DarTropa()) {
        return false;
    }
    TDefArma arma;
    // The weapon is chosen afresh on each call, so the answer can change between two searches.
    DarTropa()->ElegirArma(&arma, -1);
    return (arma.flags & FLAG_ARMA_CUERPO_A_CUERPO) != 0;
}
