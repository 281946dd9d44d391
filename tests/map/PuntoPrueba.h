#pragma once
// A point of the ground, short enough for the tables of cases.
#include "base/Vector2D.h"

inline TVector2D P(float x, float z) { return CrearVector2D(x, z); }
