/*
 * Plays the charge blow once and turns its end into the striking pose, after the rider's own end
 * check has returned true.
 */
#include "movement/bodies/CuerpoCaballeriaGermana.h"

#include "combat/ComportamientoUnidad.h"

// The blow is pending as itself, so that nothing else is asked in the meantime.
void CCuerpoCaballeriaGermana::GolpearEnCarga() {
    // A repeated request during the blow is dropped, so its animation does not restart.
    if (estado == ESTADO_CUERPO_ATACAR || estado == ESTADO_CUERPO_MORIR ||
        estado == ESTADO_CUERPO_GOLPE_CARGA) {
        return;
    }
    PrepararEstado(ESTADO_CUERPO_GOLPE_CARGA);
    estado = estadoPendiente = ESTADO_CUERPO_GOLPE_CARGA;
    EsperarFinAnimacion();
    Iniciar({TPatronAnimacion::golpe, ANIM_ATAQUE_3, {.mezclar = true}});
}

bool CCuerpoCaballeriaGermana::ComprobarFinAnimacion() {
    if (!CCuerpoJinete::ComprobarFinAnimacion()) {
        return false;
    }
    if (estado == ESTADO_CUERPO_GOLPE_CARGA) {
        // Both fields were set to the blow, so both are cleared before the behaviour is told.
        estado = estadoPendiente = ESTADO_CUERPO_NINGUNO;
        if (CComportamientoUnidad* comportamiento = DarComportamiento()) {
            comportamiento->PonerGolpeando(true);
        }
        PonerFlagsUnidad(kFlagUnidadGolpeadaCarga, false);
    }
    return true;
}
