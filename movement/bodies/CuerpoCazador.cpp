/*
 * Picks the hunter's idle from the troop's forest-hiding flag, and its aim and shot from
 * Agachado(), read afresh at each request.
 */
#include "movement/bodies/CuerpoCazador.h"

#include "troops/Tropa.h"
#include "troops/Unidad.h"

void CCuerpoCazador::PonerReposo() {
    const CTropa* tropa = DarUnidad() ? DarUnidad()->DarTropa() : nullptr;
    // Without a unit or a troop the hunter counts as not hidden.
    const bool oculta = tropa && (tropa->DarFlags() & FLAG_TROPA_OCULTA_BOSQUE);
    Ciclo(ESTADO_CUERPO_REPOSO, {TPatronAnimacion::reposo, oculta ? ANIM_OCULTAR_REPOSO : ANIM_REPOSO,
                                 {.aleatorio = true}});
}

void CCuerpoCazador::Apuntar() {
    ApuntarCon({TPatronAnimacion::poseBucle, Agachado() ? ANIM_APUNTAR_AGACHADO : ANIM_APUNTAR});
}

void CCuerpoCazador::Disparar() {
    Inmediato(ESTADO_CUERPO_ATACAR,
              {TPatronAnimacion::unaVez, Agachado() ? ANIM_DISPARAR_AGACHADO : ANIM_DISPARAR});
}

