#pragma once
// A troop placed at a point: where a tactic wants one troop of its group, and facing which way.
#include <cstdint>

#include "base/Vector2D.h"

class CArchivo;
class CContextoSerializacion;

struct TTropaEnPosicion {
    int32_t idTropa = -1;
    TVector2D punto;
    float rumbo = 0.0f;
};

// The least bytes a saved entry takes: handle, point and heading.
constexpr int64_t kBytesTropaEnPosicion = 16;

// Both directions, in its own block: handle (4 bytes), point (8), heading (4). 0; 1 without an
// archive or a context, on a failed step or a point or heading that is not a finite number.
[[nodiscard]] int SerializarTropaEnPosicion(TTropaEnPosicion* entrada, CArchivo* archivo,
                                            CContextoSerializacion* contexto);
