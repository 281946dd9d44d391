/*
 * Adds loading, unloading and shooting to the rider. Both end checks run the rider's version first
 * and do the archer's part only if it returns true.
 */
#include "movement/bodies/CuerpoCaballeriaArquera.h"

void CCuerpoCaballeriaArquera::Disparar() {
    if (estado == ESTADO_CUERPO_MORIR) {
        return;
    }
    PrepararEstado(ESTADO_CUERPO_ATACAR);
    EsperarFinAnimacion();
    estado = ESTADO_CUERPO_ATACAR;
}

bool CCuerpoCaballeriaArquera::ComprobarFinEspera() {
    if (!CCuerpoJinete::ComprobarFinEspera()) {
        return false;
    }
    // Unloading is the loading gesture played backwards; other pending states start nothing more
    // here.
    if (estadoPendiente == ESTADO_CUERPO_CARGAR) {
        IniciarPendiente({TPatronAnimacion::unaVez, ANIM_CARGAR_XTATIC});
    } else if (estadoPendiente == ESTADO_CUERPO_DESCARGAR) {
        IniciarPendiente({TPatronAnimacion::unaVezAtras, ANIM_CARGAR_XTATIC_INVERSO});
    }
    return true;
}

bool CCuerpoCaballeriaArquera::ComprobarFinAnimacion() {
    if (!CCuerpoJinete::ComprobarFinAnimacion()) {
        return false;
    }
    (void)TerminarDisparo();
    return true;
}
