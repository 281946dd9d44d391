/*
 * Switches the shy deer between walk and run by comparing its current speed with its definition's,
 * and draws its debug view. There the brain's state sets the colour of the position mark, and a
 * short line shows the heading.
 */
#include "movement/bodies/CuerpoCiervoMiedoso.h"

#include <cmath>

#include "movement/Movimiento.h"
#include "movement/bodies/DepuracionCritter.h"
#include "troops/CerebroCiervoMiedoso.h"
#include "troops/Unidad.h"

namespace {

constexpr uint32_t kColorEsquivando = 0xFFFFFF00u;
constexpr uint32_t kColorHuyendo = 0xFFFF0000u;
constexpr uint32_t kColorDescansando = 0xFF0000FFu;
constexpr uint32_t kColorApretado = 0xFFFF00FFu;
constexpr uint32_t kColorTranquilo = 0xFF00FF00u;
constexpr float kLargoRumbo = 1.0f;

// The tests run in order of priority: a deer both moving aside and fleeing gets the colour of
// moving aside.
uint32_t ColorDe(const CCerebroCiervoMiedoso* cerebro) {
    if (!cerebro) {
        return kColorTranquilo;
    }
    if (cerebro->EstaApartandose()) {
        return kColorEsquivando;
    }
    if (cerebro->EstaHuyendo()) {
        return kColorHuyendo;
    }
    if (cerebro->EstaDescansando()) {
        return kColorDescansando;
    }
    return cerebro->EstaApretado() ? kColorApretado : kColorTranquilo;
}

}  // namespace

void CCuerpoCiervoMiedoso::PonerAndar() {
    const CUnidad* ciervo = DarUnidad();
    const CMovimiento* movimiento = ciervo ? ciervo->DarMovimientoBase() : nullptr;
    const TDefUnidad* definicion = DarDefinicion();
    // Any difference counts: with a defined speed of 2, moving at 2 walks and moving at 3 runs. A
    // missing movement or definition gives the walk.
    const bool huye = movimiento && definicion && movimiento->DarVelocidad() != definicion->velocidad;
    Ciclo(ESTADO_CUERPO_ANDAR, huye ? TGesto{TPatronAnimacion::correr, ANIM_CORRER}
                                    : TGesto{TPatronAnimacion::andar, ANIM_ANDAR});
}

void CCuerpoCiervoMiedoso::DibujarDepuracion(IRenderContext* contexto) const {
    const CUnidad* ciervo = DarUnidad();
    if (!contexto || !DepuracionCrittersActiva(ciervo)) {
        return;
    }
    const TVector2D posicion = ciervo->DarPosicion2D();
    // A brain of another type makes the cast null, which ColorDe shows as calm.
    MarcaCritter(contexto, posicion, 0.0f,
                 ColorDe(dynamic_cast<const CCerebroCiervoMiedoso*>(ciervo->DarCerebro())));
    const float angulo = ciervo->DarAngulo();
    // At angle 0 the tip lies one unit along the first axis.
    const TVector2D punta = posicion.Sumar(
        CrearVector2D(std::cos(angulo) * kLargoRumbo, std::sin(angulo) * kLargoRumbo));
    LineaCritter(contexto, posicion, 0.0f, punta, 0.0f, kColorTranquilo);
}
