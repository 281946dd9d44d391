/*
 * Gives a ranged troop two chances to act in one decision: first a shot chosen directly on the
 * group's enemy slots, then the base class's decision on a temporary candidate list made from
 * them.
 */
#include "ai/analysis/PosicionamientoCombateDistancia.h"

#include "ai/analysis/ConsultasTropa.h"
#include "ai/tactics/ElegirBlancoConTiro.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

int CPosicionamientoCombateDistancia::Init(CCerebroIA* nuevoCerebro, CBatallon* nuevoBatallon,
                                           int32_t idTropa) {
    const int resultado = CPosicionamientoCombate::Init(nuevoCerebro, nuevoBatallon, idTropa);
    objetivoActual = resultado == 0 ? DarObjetivoAtaqueTropa(tropa) : -1;
    return resultado;
}

int CPosicionamientoCombateDistancia::Actualizar(THuecoEnemigo* huecos, int32_t numHuecos,
                                                 CAreaCeldas* area, uint8_t opciones,
                                                 TReservaPosicion* reserva) {
    if (!tropa || !miembro) {
        return POSICIONAMIENTO_NADA;
    }
    if (ElegirBlancoConTiro(*this, huecos, numHuecos)) {
        if (reserva) {
            reserva->ultimoTick = DarMundo()->DarTicks();
        }
        return POSICIONAMIENTO_ATAQUE;
    }
    // The base decision adds its ids to these candidates, not to the slots, so DevolverAtacantes
    // must run afterwards or the group would not learn who chose which enemy. Without slots the
    // pointer is null and the count is passed as 0.
    auto candidatos = CandidatosDeHuecos(huecos, numHuecos);
    const int resultado = CPosicionamientoCombate::Actualizar(
        candidatos.get(), candidatos ? numHuecos : 0, area, opciones, reserva);
    DevolverAtacantes(candidatos.get(), huecos, numHuecos);
    return resultado;
}
