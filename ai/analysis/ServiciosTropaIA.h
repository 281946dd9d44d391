#pragma once
// The troop service the AI and the troops' own route following share: a move to a point that
// ends facing a heading.
#include "base/Vector2D.h"

class CTropa;

// A controller move of the troop to the point that ends facing the heading. With
// abandonarRuta the move pauses the route the troop's brain walks; without it the route goes
// on. False for no troop or a move the controller refuses.
bool OrdenarMoverTropa(CTropa* tropa, const TVector2D& punto, float rumbo, bool abandonarRuta);
