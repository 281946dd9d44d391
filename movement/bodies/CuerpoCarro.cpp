/*
 * Chooses the idle, walk or run, and death of a cart and its horses, and moves braking and dying
 * on when a wait or an animation ends. The walk and death requests read estado first, so a walk
 * cannot replace braking and a death is not started twice.
 */
#include "movement/bodies/CuerpoCarro.h"

#include "movement/MovimientoTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

bool CCuerpoCarro::EsSegundoCaballo() const {
    const CUnidad* unidad = DarUnidad();
    return unidad && !unidad->EsMaquina() && DarPosicionMaquina() == POSICION_CABALLO_2;
}

void CCuerpoCarro::PonerReposo() {
    CicloSinCorte(ESTADO_CUERPO_REPOSO,
                  {TPatronAnimacion::reposo, EsSegundoCaballo() ? ANIM_REPOSO_1 : ANIM_REPOSO,
                   {.aleatorio = true, .mezclar = true}});
}

// It runs only while the convoy really walks.
void CCuerpoCarro::PonerAndar() {
    if (estado == ESTADO_CUERPO_FRENAR) {
        return;
    }
    const CTropa* tropa = DarUnidad() ? DarUnidad()->DarTropa() : nullptr;
    const CMovimientoTropa* movimiento = tropa ? tropa->DarMovimiento() : nullptr;
    // Running needs Corre() and a movement that is advancing and not paused; without a unit, troop
    // or movement the gesture is the walk.
    const bool corre = Corre() && movimiento && movimiento->DarEstado() == MOVIMIENTO_AVANZANDO &&
                       !movimiento->EstaPausado();
    CicloSinCorte(ESTADO_CUERPO_ANDAR,
                  corre ? TGesto{TPatronAnimacion::correr, ANIM_CORRER,
                                 {.fase = true, .mezclar = true}}
                        : TGesto{TPatronAnimacion::andar, ANIM_ANDAR,
                                 {.aleatorio = true, .mezclar = true}});
}

// Without a visual definition there is no wrecked mesh: the cart and its horses just fall.
void CCuerpoCarro::Morir() {
    if (estado == ESTADO_CUERPO_MORIR) {
        return;
    }
    if (DarVisual()) {
        MorirMaquina();
        return;
    }
    EsperarFinAnimacion();
    // Set before the gesture starts; a repeated Morir() then returns at the top.
    estado = ESTADO_CUERPO_MORIR;
    Iniciar({TPatronAnimacion::unaVez, EsSegundoCaballo() ? ANIM_MORIR_1 : ANIM_MORIR});
}

bool CCuerpoCarro::ComprobarFinEspera() {
    return TrasFinEspera([&] {
        (void)IniciarFrenado();
    });
}

bool CCuerpoCarro::ComprobarFinAnimacion() {
    // The end of braking is tried only when TerminarMuerte() returns false.
    return TrasFinAnimacion([&] {
        (void)(TerminarMuerte() || TerminarFrenado());
    });
}
