#pragma once
// Where a group of troops stands around a point: the world's group placement planner gives each
// troop its own spot, as the AI spreads a group at the end of a route.
#include <cstdint>
#include <vector>

#include "base/Vector2D.h"

class CMundo;

// One position per troop id, in list order, around the point (the planner's mode 4 with rows
// 8 wide). Empty without a world, ids or a point the planner takes.
std::vector<TVector2D> CalcularPosicionesGrupo(const std::vector<int32_t>& ids,
                                               const TVector2D& punto, CMundo* mundo);
