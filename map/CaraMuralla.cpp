#include "map/CaraMuralla.h"

void TCaraMuralla::PonerEsquinas(const TVector3 nuevas[4]) {
    for (int i = 0; i < 4; i++) {
        esquinas[i] = nuevas[i];
    }
    plano.DesdeTresPuntos(esquinas[0], esquinas[1], esquinas[2]);
}

bool TCaraMuralla::IntersectarRayo(const TVector3& origen, const TVector3& direccion,
                                   TVector3* punto) const {
    // The triangle test writes the plane hit even on a miss: only a hit may reach the caller.
    TVector3 impacto;
    if (IntersectarRayoTriangulo(esquinas[0], esquinas[1], esquinas[2], origen, direccion,
                                 &impacto) ||
        IntersectarRayoTriangulo(esquinas[0], esquinas[2], esquinas[3], origen, direccion,
                                 &impacto)) {
        *punto = impacto;
        return true;
    }
    return false;
}
