#pragma once
// Planes n . p + d = 0 and ray hits against triangles and planar polygons.
#include "base/Vector3.h"

struct TPlano {
    TVector3 normal;
    float d = 0.0f;

    // The plane through a, b, c with normal (b - a) x (c - b), unit length when that is at least
    // 1e-6 long, else (0, 0, 0).
    void DesdeTresPuntos(const TVector3& a, const TVector3& b, const TVector3& c);
    // Where the line p + t dir meets the plane; false, out untouched, when dir lies parallel.
    bool IntersectarRecta(const TVector3& p, const TVector3& dir, TVector3* out) const;
    void Copiar(const TPlano& otro);
};

// The ray o + t dir (t > 0) against the triangle a, b, c. The plane hit is written to out whenever
// the ray meets the plane in front of its origin, even when it misses the triangle.
bool IntersectarRayoTriangulo(const TVector3& a, const TVector3& b, const TVector3& c,
                              const TVector3& o, const TVector3& dir, TVector3* out);
// The ray against a planar polygon of n >= 3 vertices, hits with 0 < t <= maxT only. The point and
// t are written whenever the plane hit is accepted; the result is whether it lies inside.
bool IntersectarRayoPoligono(int n, const TVector3* vertices, const TVector3& o,
                             const TVector3& dir, float maxT, TVector3* punto, float* t);
