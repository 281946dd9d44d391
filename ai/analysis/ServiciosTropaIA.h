#pragma once
// The troop services the AI and the troops' own route following share: whether a troop stands
// idle, and a move to a point that ends facing a heading.
#include "base/Vector2D.h"

class CTropa;

// The troop's controller is idle (state and sub-state 0) and its brain keeps no destination.
bool EstaTropaQuieta(const CTropa* tropa);

// A controller move of the troop to the point that ends facing the heading. With
// abandonarRuta the move pauses the route the troop's brain walks; without it the route goes
// on. False for no troop or a move the controller refuses.
bool OrdenarMoverTropa(CTropa* tropa, const TVector2D& punto, float rumbo, bool abandonarRuta);
