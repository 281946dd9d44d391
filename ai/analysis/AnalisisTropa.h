#pragma once
// What the map analysis answers about one troop for the troops' own brains: where to run from a
// group of threats.
#include "base/Lista.h"
#include "base/Vector2D.h"

class CMundo;
class CTropa;

// The troop's point moved by the distance straight away from the mean of the positions, kept
// inside the map. False, nothing written, without positions or when the troop stands on their
// mean.
bool DarPuntoHuida(const CTropa* tropa, const CLista<TVector2D>& posiciones, TVector2D* salida,
                   CMundo* mundo, float distancia);

