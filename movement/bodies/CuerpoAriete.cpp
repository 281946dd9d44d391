#include "movement/bodies/CuerpoAriete.h"

// Standing, the ram plays nothing; a blow under way is never cut short.
void CCuerpoAriete::PonerReposo() {
    if (estado == ESTADO_CUERPO_MORIR || estado == ESTADO_CUERPO_EMBESTIR) {
        return;
    }
    PrepararEstado(ESTADO_CUERPO_REPOSO);
    Reproducir(-1, false, false, false, false);
    estado = ESTADO_CUERPO_REPOSO;
}

void CCuerpoAriete::PonerAndar() {
    if (estado == ESTADO_CUERPO_EMBESTIR) {
        return;
    }
    Postura(ESTADO_CUERPO_ANDAR, Corre() ? TGesto{TPatronAnimacion::empuje, ANIM_ANDAR_RAPIDO}
                                         : TGesto{TPatronAnimacion::andar, ANIM_ANDAR,
                                                  {.aleatorio = true}});
}

// Every watched end tells the ramming action that the stroke is done.
bool CCuerpoAriete::ComprobarFinAnimacion() {
    return TrasFinAnimacion([&] {
        PonerFlagsUnidad(kFlagUnidadGolpeHecho, true);
        if (estado == ESTADO_CUERPO_EMBESTIR) {
            estado = ESTADO_CUERPO_NINGUNO;
        }
        (void)TerminarMuerte();
    });
}
