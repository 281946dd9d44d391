#include "movement/bodies/CuerpoHondero.h"

// A loaded slinger holds its aim between gestures.
void CCuerpoHondero::PonerReposo() {
    Ciclo(ESTADO_CUERPO_REPOSO,
          Cargado() ? TGesto{TPatronAnimacion::poseBucle, ANIM_APUNTAR}
                    : TGesto{TPatronAnimacion::reposo, ANIM_REPOSO,
                             {.aleatorio = true, .mezclar = true}});
}
