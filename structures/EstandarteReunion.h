#pragma once
// The rally banner of a training structure: a marker the local player sees at the rally point
// new troops go to. Until the banner's own model lands it keeps where it was told to stand, so
// the structure's rally rules can be followed without a renderer.
#include <cstdint>

#include "base/Vector3.h"

class CEstandarteReunion {
public:
    virtual ~CEstandarteReunion() = default;

    // Stands at the point, on the wall section of that id (-1: on the ground).
    virtual void Mostrar(const TVector3& punto, int32_t idMuralla) {
        visible = true;
        posicion = punto;
        muralla = idMuralla;
    }
    virtual void Ocultar() { visible = false; }

    bool EstaVisible() const { return visible; }
    const TVector3& DarPosicion() const { return posicion; }
    int32_t DarMuralla() const { return muralla; }

private:
    bool visible = false;
    TVector3 posicion;
    int32_t muralla = -1;
};
