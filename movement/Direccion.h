#pragma once
// Directions on the map plane as the movement objects use them.
#include <cmath>

#include "base/Vector2D.h"

// The unit vector of v; the zero vector when v is shorter than 1e-6.
inline TVector2D Unitario(const TVector2D& v) {
    const float modulo = v.Modulo();
    return modulo < 1e-6f ? TVector2D() : v.Escalar(1.0f / modulo);
}

// The unit vector of a heading: (cos a, sin a) in (x, z).
inline TVector2D DireccionAngulo(float angulo) {
    return CrearVector2D(std::cos(angulo), std::sin(angulo));
}

// Whether two points are within the tolerance on both axes.
inline bool MismoPunto(const TVector2D& a, const TVector2D& b, float tolerancia) {
    return std::fabs(a.x - b.x) <= tolerancia && std::fabs(a.z - b.z) <= tolerancia;
}
