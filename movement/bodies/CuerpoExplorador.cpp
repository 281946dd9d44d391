/*
 * Runs the explorer's idle, walk, hiding and praying, and makes the familiar's body lie down or
 * rise along with his own. Idle and walk are refused once he is dying.
 */
#include "movement/bodies/CuerpoExplorador.h"

void CCuerpoExplorador::QuitarBucleSiPendiente() {
    if (estadoPendiente != ESTADO_CUERPO_NINGUNO) {
        // A looping cycle would give the pending gesture no end at which to take its turn.
        QuitarBucle();
    }
}

void CCuerpoExplorador::PonerReposo() {
    if (estado == ESTADO_CUERPO_MORIR) {
        return;
    }
    PrepararEstado(ESTADO_CUERPO_REPOSO);
    Iniciar({TPatronAnimacion::reposo, ANIM_REPOSO, {.aleatorio = true}});
    estado = ESTADO_CUERPO_REPOSO;
    QuitarBucleSiPendiente();
}

void CCuerpoExplorador::PonerAndar() {
    if (estado == ESTADO_CUERPO_MORIR) {
        return;
    }
    PrepararEstado(ESTADO_CUERPO_ANDAR);
    // When climbing takes over the walk, the ordinary walk must not start over it.
    if (AndarEscalando()) {
        return;
    }
    Iniciar({TPatronAnimacion::andar, ANIM_ANDAR,
             {.aleatorio = true, .mezclar = EnModoEscalada()}});
    estado = ESTADO_CUERPO_ANDAR;
    QuitarBucleSiPendiente();
}

void CCuerpoExplorador::TumbarFamiliar(bool atras) const {
    CCuerpoUnidad* familiar = DarCuerpoFamiliar();
    // A body that is itself carried does not pass the movement on.
    if (!EsLlevado() && familiar) {
        familiar->Reproducir(atras ? ANIM_TUMBAR_ATRAS : ANIM_TUMBAR, false, false, atras, false);
    }
}

bool CCuerpoExplorador::ComprobarFinEspera() {
    return TrasFinEspera([&] {
        // Copied first, because the choices below need the request as it stood before
        // IniciarOcultacion().
        const int32_t pendiente = estadoPendiente;
        if (IniciarOcultacion()) {
            TumbarFamiliar(pendiente == ESTADO_CUERPO_DESCUBRIRSE);
        } else if (pendiente == ESTADO_CUERPO_REZAR) {
            IniciarPendiente({TPatronAnimacion::poseBucle, ANIM_REZAR_1});
        }
    });
}

bool CCuerpoExplorador::ComprobarFinAnimacion() {
    return TrasFinAnimacion([&] { (void)(TerminarOcultacion() || TerminarMuerte()); });
}
