#pragma once
// One face of a fortress's walls: a quad in 3D with its plane, for ray tests against the walls.
#include "base/Plano.h"
#include "base/Vector3.h"

class CFortaleza;

struct TCaraMuralla {
    // Stores the corners and makes the plane of corners 0, 1 and 2.
    void PonerEsquinas(const TVector3 nuevas[4]);
    // The ray against triangle (0, 1, 2), then triangle (0, 2, 3); the hit point when one is hit.
    bool IntersectarRayo(const TVector3& origen, const TVector3& direccion,
                         TVector3* punto) const;

    TVector3 esquinas[4];
    TPlano plano;
    CFortaleza* fortaleza = nullptr;
};
