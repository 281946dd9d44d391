#pragma once
// A troop placed at a point: where a tactic wants one troop of its group, and facing which way.
#include <cstdint>

#include "base/Vector2D.h"

struct TTropaEnPosicion {
    int32_t idTropa = -1;
    TVector2D punto;
    float rumbo = 0.0f;
};
