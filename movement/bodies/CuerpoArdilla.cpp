/*
 * Prints the name of the squirrel brain's current state as debug text, at the screen point where
 * the unit's 3D position lands.
 */
#include "movement/bodies/CuerpoArdilla.h"

#include "base/Vector3.h"
#include "map/IRenderContext.h"
#include "movement/bodies/DepuracionCritter.h"
#include "troops/CerebroArdilla.h"
#include "troops/Unidad.h"

namespace {

constexpr uint32_t kColorEstado = 0xFFFFFF00u;

}  // namespace

void CCuerpoArdilla::DibujarDepuracion(IRenderContext* contexto) const {
    const CUnidad* ardilla = DarUnidad();
    if (!contexto || !DepuracionCrittersActiva(ardilla)) {
        return;
    }
    const auto* cerebro = dynamic_cast<const CCerebroArdilla*>(ardilla->DarCerebro());
    TPuntoPantalla pantalla;
    // The label needs both a squirrel brain and a successful projection, so pantalla is read only
    // after ProyectarPunto has returned true.
    if (cerebro && contexto->ProyectarPunto(ardilla->DarPosicion3D(), &pantalla)) {
        contexto->ImprimirTexto(static_cast<int32_t>(pantalla.x), static_cast<int32_t>(pantalla.y),
                                kColorEstado, CCerebroArdilla::DarNombreEstado(cerebro->DarEstado()));
    }
}
