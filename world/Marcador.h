#pragma once
// A marker the world puts on the map: a model left lying in the scenery (kind 1), or the move
// banner at an order's destination (kind 0). The world only keeps the request until the markers'
// own drawing and life land.
#include <cstdint>

#include "base/Cuaternion.h"
#include "base/Vector3.h"
#include "defs/LecturaDefiniciones.h"

// Kinds of marker.
enum : int32_t { MARCADOR_PENDON = 0, MARCADOR_MODELO = 1 };

struct TMarcador {
    int32_t tipo = MARCADOR_PENDON;
    TVector3 posicion;
    TCuaternion orientacion;
    char modelo[kLongitudTextoDefinicion] = {};
};
