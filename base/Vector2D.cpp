/*
 * Plain arithmetic on (x, z) pairs: the methods leave their operands unchanged and return new
 * values, so calls can be chained.
 */
#include "base/Vector2D.h"

#include <cmath>

float TVector2D::Modulo() const { return std::sqrt(ModuloCuadrado()); }

float TVector2D::ModuloCuadrado() const { return x * x + z * z; }

float TVector2D::ProductoEscalar(const TVector2D& o) const { return x * o.x + z * o.z; }

float TVector2D::ProductoCruzado(const TVector2D& o) const { return x * o.z - z * o.x; }

TVector2D TVector2D::Sumar(const TVector2D& o) const { return {x + o.x, z + o.z}; }

TVector2D TVector2D::Diferencia(const TVector2D& o) const { return {x - o.x, z - o.z}; }

TVector2D TVector2D::Escalar(float f) const { return {x * f, z * f}; }

// A quarter turn (a = pi/2) takes (1, 0) to about (0, 1), from +x towards +z.
TVector2D TVector2D::Rotar(float a) const {
    float c = std::cos(a);
    float s = std::sin(a);
    return {x * c - z * s, z * c + x * s};
}

TVector2D CrearVector2D(float x, float z) { return {x, z}; }
