#include <cstdint>

#include "combat/ComportamientoTropa.h"
#include "defs/DefArma.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "structures/ComprobacionFuegoAliado.h"
#include "troops/Tropa.h"

void CComportamientoTropa::GolpearObjetivo() {}

bool CComportamientoTropa::EnCuerpoACuerpo() const {
    return false;
}

void CComportamientoTropa::TerminarDisparosEspeciales() {}

bool CComportamientoTropa::DebeReposicionarse() const {
    return false;
}

void CComportamientoTropa::Reposicionar(const CTropa*) {}

bool CComportamientoTropa::EsDisparoSeguro(const CTropa* objetivo) const {
    if (!tropa || !fuegoAliado) {
        return false;
    }
    TDefArma arma;
    tropa->ElegirArma(&arma, -1);
    return arma.fuegoAliado && fuegoAliado->Evaluar(objetivo);
}

bool CComportamientoTropa::PuedeDispararMaquina() const {
    if (idObjetivoActual == -1) {
        return false;
    }
    if (idObjetivoActual == DarIdObjetivo()) {
        return true;
    }
    CEnte* objetivo = BuscarEnte(idObjetivoActual);
    const CTropa* tropaObjetivo = objetivo ? objetivo->ComoTropa() : nullptr;
    return !tropaObjetivo || EsDisparoSeguro(tropaObjetivo);
}

bool CComportamientoTropa::EsTransitableParaTropa(const TVector2D& punto) const {
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    return movimiento && tropa->DarMapa() &&
           tropa->DarMapa()->EsPuntoTransitable(punto, movimiento->DarMascaraCasillas(),
                                                movimiento->DarMascaraTerrenos(),
                                                movimiento->EsGrande());
}
