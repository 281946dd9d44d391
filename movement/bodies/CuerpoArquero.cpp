/*
 * Picks the archer's animations from two conditions, crouched and loaded, so that one request fits
 * either stance. Requests made through PedirGesto wait in estadoPendiente until ComprobarFinEspera
 * starts the matching gesture, while shooting, crouching and hiding go through Inmediato. When a
 * gesture ends, ComprobarFinAnimacion settles what it leaves behind, such as the crouched or
 * hidden mark that later choices read.
 */
#include "movement/bodies/CuerpoArquero.h"

TGesto CCuerpoArquero::Agachar() const {
    return {TPatronAnimacion::unaVez, Cargado() ? ANIM_AGACHAR_CARGADO : ANIM_AGACHAR_CARGANDO};
}

TGesto CCuerpoArquero::Levantar() const {
    return {TPatronAnimacion::unaVezAtras,
            Cargado() ? ANIM_AGACHAR_CARGADO_INVERSO : ANIM_AGACHAR_CARGANDO_INVERSO};
}

TGesto CCuerpoArquero::Tiro() const {
    return {TPatronAnimacion::unaVez, Agachado() ? ANIM_DISPARAR_AGACHADO : ANIM_DISPARAR};
}

// A crouched or loaded archer holds its aim between gestures.
void CCuerpoArquero::PonerReposo() {
    // Crouching is tested before the load, so a crouched archer holds the crouched aim even with
    // an empty weapon.
    if (Agachado()) {
        Ciclo(ESTADO_CUERPO_REPOSO, {TPatronAnimacion::poseBucle, ANIM_APUNTAR_AGACHADO});
    } else if (Cargado()) {
        Ciclo(ESTADO_CUERPO_REPOSO, {TPatronAnimacion::poseBucle, ANIM_APUNTAR});
    } else {
        Ciclo(ESTADO_CUERPO_REPOSO,
              {TPatronAnimacion::reposo, ANIM_REPOSO, {.aleatorio = true, .mezclar = true}});
    }
}

void CCuerpoArquero::Apuntar() {
    ApuntarCon({TPatronAnimacion::poseBucle, Agachado() ? ANIM_APUNTAR_AGACHADO : ANIM_APUNTAR});
}

void CCuerpoArquero::Disparar() {
    Inmediato(ESTADO_CUERPO_ATACAR, Tiro());
}

bool CCuerpoArquero::ComprobarFinEspera() {
    return TrasFinEspera([&] {
        switch (estadoPendiente) {
        case ESTADO_CUERPO_ATACAR:
            // Close combat has first claim on a pending attack; the shot starts only when
            // AtacarCuerpoACuerpo returns false.
            if (!AtacarCuerpoACuerpo()) {
                IniciarPendiente(Tiro());
            }
            break;
        case ESTADO_CUERPO_CARGAR:
            IniciarPendiente(
                {TPatronAnimacion::unaVez, Agachado() ? ANIM_CARGAR_AGACHADO : ANIM_CARGAR});
            break;
        case ESTADO_CUERPO_DESCARGAR:
            IniciarPendiente({TPatronAnimacion::unaVezAtras,
                              Agachado() ? ANIM_AGACHAR_CARGANDO_INVERSO : ANIM_CARGAR_INVERSO});
            break;
        case ESTADO_CUERPO_LEVANTARSE:
        case ESTADO_CUERPO_DESCUBRIRSE: IniciarPendiente(Levantar()); break;
        default: break;
        }
    });
}

bool CCuerpoArquero::ComprobarFinAnimacion() {
    return TrasFinAnimacion([&] {
        // The first call to return true claims the end and stops the chain, so TerminarGesto runs
        // only when climbing, shot and death all decline it.
        if (!SeguirEscalando() && !TerminarDisparo() && !TerminarMuerte()) {
            TerminarGesto();
        }
    });
}

// Standing up from hiding keeps the last pose: the next posture request moves the archer.
void CCuerpoArquero::TerminarGesto() {
    switch (estado) {
    case ESTADO_CUERPO_AGACHARSE: PonerAgachado(); break;
    case ESTADO_CUERPO_LEVANTARSE: QuitarAgachado(); break;
    case ESTADO_CUERPO_OCULTARSE:
        MarcarOculto();
        // Only an archer that hid unloaded reports ready here; a loaded one is marked hidden
        // without the notice.
        if (!Cargado()) {
            AvisarComportamientoListo();
        }
        break;
    case ESTADO_CUERPO_DESCUBRIRSE: DesmarcarOculto(); break;
    default: break;
    }
}
