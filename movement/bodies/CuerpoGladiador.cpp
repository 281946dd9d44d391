/*
 * Makes the gladiator throw right, centre or left by his place across the troop's heading, and
 * handles his strokes and hiding. The throw has a state of its own, which idling and further throw
 * requests leave alone until it ends.
 */
#include "movement/bodies/CuerpoGladiador.h"

#include <cmath>

#include "combat/ComportamientoUnidad.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// Throwers this far to either side of the centre line throw to their side.
constexpr float kLadoLanzamiento = 0.5f;

}  // namespace

void CCuerpoGladiador::PonerReposo() {
    if (estado != ESTADO_CUERPO_DISPARO_UNICO) {
        Ciclo(ESTADO_CUERPO_REPOSO, {TPatronAnimacion::reposo, ANIM_REPOSO, {.aleatorio = true}});
    }
}

float CCuerpoGladiador::DarLugarLateral() const {
    const CUnidad* unidad = DarUnidad();
    const CTropa* tropa = unidad ? unidad->DarTropa() : nullptr;
    if (!tropa) {
        return 0.0f;
    }
    const float t = tropa->DarAngulo();
    const TVector3& p = unidad->DarPosicion3D();
    const TVector3& centro = tropa->DarPosicion3D();
    // The offset from the troop's centre is turned by minus its angle and the sideways part kept.
    // At angle 0 this is p.z - centro.z, so a soldier at z 12 with the centre at 10 gives 2.
    return (p.z - centro.z) * std::cos(-t) + std::sin(-t) * (p.x - centro.x);
}

void CCuerpoGladiador::Disparar() {
    if (estado == ESTADO_CUERPO_DISPARO_UNICO || estadoPendiente == ESTADO_CUERPO_DISPARO_UNICO) {
        return;
    }
    const float lugar = DarLugarLateral();
    int32_t animacion = ANIM_DISPARAR_IZQ;
    // The limits belong to the sides: 0.5 throws right, -0.5 left, and 0.4 centre. Without a troop
    // the place is 0, hence centre.
    if (lugar >= kLadoLanzamiento) {
        animacion = ANIM_DISPARAR_DCHA;
    } else if (lugar > -kLadoLanzamiento) {
        animacion = ANIM_DISPARAR_CENTRO;
    }
    Inmediato(ESTADO_CUERPO_DISPARO_UNICO, {TPatronAnimacion::unaVez, animacion});
}

bool CCuerpoGladiador::ComprobarFinEspera() {
    return TrasFinEspera([&] {
        (void)(IniciarGolpe() || IniciarOcultacion());
    });
}

// The end of the throw lets the ability that asked for it go.
bool CCuerpoGladiador::ComprobarFinAnimacion() {
    return TrasFinAnimacion([&] {
        // The throw returns before the hiding and death checks.
        if (estado == ESTADO_CUERPO_DISPARO_UNICO) {
            if (CComportamientoUnidad* comportamiento = DarComportamiento()) {
                comportamiento->PonerHabilidad(nullptr);
            }
            return;
        }
        (void)(TerminarOcultacion() || TerminarMuerte());
    });
}
