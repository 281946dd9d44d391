/*
 * Alternates the wolf's idle and walk cycles; at the end of a wait only a stroke can start, and at
 * the end of an animation only death is closed.
 */
#include "movement/bodies/CuerpoLobo.h"

#include "orders/Aleatorio.h"

void CCuerpoLobo::PonerReposo() {
    bool pendiente = false;
    if (!EmpezarCiclo(ESTADO_CUERPO_REPOSO, &pendiente)) {
        return;
    }
    // A draw of 0 gives ANIM_REPOSO, any other ANIM_REPOSO_2. The draw comes after EmpezarCiclo,
    // so a refused cycle makes none.
    const int32_t animacion = AleatorioEntero(2) != 0 ? ANIM_REPOSO_2 : ANIM_REPOSO;
    Iniciar({TPatronAnimacion::reposo, animacion, {.mezclar = true}});
    AcabarCiclo(ESTADO_CUERPO_REPOSO, pendiente);
}

void CCuerpoLobo::PonerAndar() {
    Ciclo(ESTADO_CUERPO_ANDAR, Corre() ? TGesto{TPatronAnimacion::correr, ANIM_CORRER,
                                                {.fase = true, .mezclar = true}}
                                       : TGesto{TPatronAnimacion::andar, ANIM_ANDAR,
                                                {.aleatorio = true, .mezclar = true}});
}

bool CCuerpoLobo::ComprobarFinEspera() {
    return TrasFinEspera([&] {
        (void)IniciarGolpe();
    });
}

bool CCuerpoLobo::ComprobarFinAnimacion() {
    return TrasFinAnimacion([&] {
        (void)TerminarMuerte();
    });
}
