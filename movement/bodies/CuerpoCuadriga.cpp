/*
 * Picks the chariot's run or walk by Corre(), shifts its effects by a fixed offset, and lets a
 * pending strike begin only in close combat. Its animation end check deals with death alone.
 */
#include "movement/bodies/CuerpoCuadriga.h"

#include "base/Vector3.h"

namespace {

constexpr float kEfectoCuadrigaAtras = -0.35f;
constexpr float kEfectoCuadrigaAlto = 0.3f;

}  // namespace

void CCuerpoCuadriga::PonerAndar() {
    Ciclo(ESTADO_CUERPO_ANDAR, Corre() ? TGesto{TPatronAnimacion::correr, ANIM_CORRER, {.fase = true}}
                                       : TGesto{TPatronAnimacion::andar, ANIM_ANDAR,
                                                {.aleatorio = true}});
}

void CCuerpoCuadriga::ColocarEfecto(const TManejadorEfecto& efecto) {
    // The offset is (-0.35, 0.3, 0): behind and above, with no sideways shift.
    ColocarEfectoDesplazado(efecto, CrearVector3(kEfectoCuadrigaAtras, kEfectoCuadrigaAlto, 0.0f));
}

// Outside close combat a requested attack starts nothing and stays pending.
bool CCuerpoCuadriga::ComprobarFinEspera() {
    return TrasFinEspera([&] {
        if (EnCuerpoACuerpo()) {
            (void)IniciarGolpe();
        }
    });
}

bool CCuerpoCuadriga::ComprobarFinAnimacion() {
    return TrasFinAnimacion([&] {
        (void)TerminarMuerte();
    });
}
