#pragma once
// What lies under a screen point: the ground, a wall, a fortress wall segment, a structure or a
// meadow, with the point hit.
#include <cstdint>

class CEstructura;

enum : int32_t {
    PICKING_SUELO = 0,
    PICKING_PARED = 1,
    PICKING_MURALLA = 2,
    PICKING_ESTRUCTURA = 3,
    PICKING_PRADERA = 4,
};

struct TResultadoPicking {
    int32_t tipo = PICKING_SUELO;
    const void* muralla = nullptr;
    const void* pared = nullptr;
    // Also left set when a structure the local player has not seen was passed over.
    CEstructura* estructura = nullptr;
    const void* pradera = nullptr;
    // Map x, map z, then the height.
    float punto[3] = {-1.0f, -1.0f, 0.0f};
    bool valido = false;
};
