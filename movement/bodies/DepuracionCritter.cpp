/*
 * Tells whether the critters' debug views are on and draws their markers, placing a ground point's
 * x and z in 3D with the given height as y. The two drawing helpers do not test the switch, so
 * that check belongs to the caller.
 */
#include "movement/bodies/DepuracionCritter.h"

#include "base/Cuaternion.h"
#include "map/IRenderContext.h"
#include "troops/Unidad.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

constexpr float kRadioMarca = 0.1f;

}  // namespace

bool DepuracionCrittersActiva(const CUnidad* critter) {
    // A null critter, world or game mode counts as switched off.
    const CMundo* mundo = critter ? critter->DarMundo() : nullptr;
    const IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo && FlagDepuracion(modo->DarFlagsDepuracion(), DEPURACION_CRITTERS);
}

void MarcaCritter(IRenderContext* contexto, const TVector2D& punto, float altura, uint32_t color) {
    contexto->DibujarCirculo3D(CrearVector3(punto.x, altura, punto.z), kRadioMarca, TCuaternion{},
                               color);
}

void LineaCritter(IRenderContext* contexto, const TVector2D& desde, float alturaDesde,
                  const TVector2D& hasta, float alturaHasta, uint32_t color) {
    contexto->DibujarLinea3D(CrearVector3(desde.x, alturaDesde, desde.z),
                             CrearVector3(hasta.x, alturaHasta, hasta.z), color);
}
