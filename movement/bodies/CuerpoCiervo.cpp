/*
 * Marks a deer's position and its movement's target point in the debug view, when critter
 * debugging is active for it.
 */
#include "movement/bodies/CuerpoCiervo.h"

#include "movement/Movimiento.h"
#include "movement/bodies/DepuracionCritter.h"
#include "troops/Unidad.h"

namespace {

constexpr uint32_t kColorPosicion = 0xFF00FF00u;
constexpr uint32_t kColorDestino = 0xFF0000FFu;

}  // namespace

void CCuerpoCiervo::DibujarDepuracion(IRenderContext* contexto) const {
    const CUnidad* ciervo = DarUnidad();
    if (!contexto || !DepuracionCrittersActiva(ciervo)) {
        return;
    }
    MarcaCritter(contexto, ciervo->DarPosicion2D(), 0.0f, kColorPosicion);
    // A deer without a movement gets the position mark alone.
    if (const CMovimiento* movimiento = ciervo->DarMovimientoBase()) {
        MarcaCritter(contexto, movimiento->DarPuntoObjetivo(), 0.0f, kColorDestino);
    }
}
