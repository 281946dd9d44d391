#pragma once
// What the critters' bodies share in their debug drawing: whether the game mode asks for the
// critters' debug views, and small markers on the ground.
#include <cstdint>

#include "base/Vector2D.h"

class CUnidad;
class IRenderContext;

// The game mode's debug switches are on and ask for the troops' and critters' views.
bool DepuracionCrittersActiva(const CUnidad* critter);
// A small circle at the point, the height above the ground.
void MarcaCritter(IRenderContext* contexto, const TVector2D& punto, float altura, uint32_t color);
// A line between two points at their heights.
void LineaCritter(IRenderContext* contexto, const TVector2D& desde, float alturaDesde,
                  const TVector2D& hasta, float alturaHasta, uint32_t color);
