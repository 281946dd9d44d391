/*
 * Decides when the centurion idles, walks and changes weapon, and whether he does so armed. The
 * definition's FLAG_PREPARA_ARMA splits the behaviour: with it the weapon changes at once and the
 * walk is the armed one, without it the change waits for the current cycle. The end checks then
 * carry pending gestures on to their next state.
 */
#include "movement/bodies/CuerpoCenturionAPie.h"

#include "defs/DefUnidad.h"

namespace {

constexpr TGesto kAndarArmado{TPatronAnimacion::reposo, ANIM_ANDAR_ARMA, {.mezclar = true}};
constexpr TGesto kReposoArmado{TPatronAnimacion::reposo, ANIM_REPOSO_ARMA};

}  // namespace

bool CCuerpoCenturionAPie::PreparaArma() const {
    const TDefUnidad* definicion = DarDefinicion();
    return definicion && (definicion->flags & FLAG_PREPARA_ARMA);
}

void CCuerpoCenturionAPie::PonerReposo() {
    const bool conArma = estado == ESTADO_CUERPO_ENFUNDAR || estado == ESTADO_CUERPO_DESENFUNDAR;
    // With a prepared weapon, idling is refused outright while drawing or sheathing, since it
    // would cut the gesture short.
    if (conArma && (PreparaArma() || RefusaCicloDesenfundando(ESTADO_CUERPO_REPOSO))) {
        return;
    }
    // While a draw is still pending he idles unarmed, even if Desenfundado() already holds.
    const bool armado = Desenfundado() && estadoPendiente != ESTADO_CUERPO_DESENFUNDAR;
    Ciclo(ESTADO_CUERPO_REPOSO, {TPatronAnimacion::reposo, armado ? ANIM_REPOSO_ARMA : ANIM_REPOSO,
                                 {.aleatorio = true}});
}

void CCuerpoCenturionAPie::PonerAndar() {
    if (RefusaCicloDesenfundando(ESTADO_CUERPO_ANDAR) || AndarEscalando()) {
        return;
    }
    const TDefUnidad* definicion = DarDefinicion();
    const bool desenfunda = definicion && (definicion->flags & FLAG_DESENFUNDA_ARMA);
    // A type that prepares its weapon walks armed even when sheathed; others need the weapon out,
    // FLAG_DESENFUNDA_ARMA and no draw pending.
    const bool armado = PreparaArma() || (Desenfundado() && desenfunda &&
                                          estadoPendiente != ESTADO_CUERPO_DESENFUNDAR);
    Ciclo(ESTADO_CUERPO_ANDAR, armado ? TGesto{TPatronAnimacion::reposo, ANIM_ANDAR_ARMA,
                                               {.aleatorio = true, .mezclar = true}}
                                      : TGesto{TPatronAnimacion::andar, ANIM_ANDAR,
                                               {.aleatorio = true}});
}

void CCuerpoCenturionAPie::CambiarArma(int32_t nuevo) {
    if (!PreparaArma()) {
        PedirTrasCiclo(nuevo);
        return;
    }
    // Asking again for the change under way or pending must not restart its animation.
    if (estado == nuevo || estadoPendiente == nuevo) {
        return;
    }
    Inmediato(nuevo, nuevo == ESTADO_CUERPO_DESENFUNDAR
                         ? TGesto{TPatronAnimacion::unaVez, ANIM_REPOSO_DESENFUNDANDO}
                         : TGesto{TPatronAnimacion::unaVezAtras, ANIM_REPOSO_DESENFUNDANDO});
}

bool CCuerpoCenturionAPie::ComprobarFinEspera() {
    return TrasFinEspera([&] {
        (void)(IniciarGolpe() || IniciarOcultacion());
    });
}

bool CCuerpoCenturionAPie::ComprobarFinAnimacion() {
    // The first call that returns true ends the chain, so the order sets the priority.
    return TrasFinAnimacion([&] {
        (void)(IniciarDesenfundado(PreparaArma()) || SeguirEscalando() || TerminarEnfundado() ||
               TerminarDesenfundado(kAndarArmado, kReposoArmado) || TerminarOcultacion() ||
               TerminarMuerte());
    });
}
