#pragma once
// The destination banners of a troop: one is planted wherever a move of the troop ends, on the
// ground or on a wall section, and taken away when the troop gets there. The waving models are
// the 3D engine's; until they land a banner is the point and wall section it was planted at.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"

class CMundo;
class CTropa;

struct TPendon {
    TVector2D punto;
    int32_t idMuralla = -1;
};

class CPendonTropa {
public:
    // The world and the troop; no banner planted. 0.
    int Init(CMundo* nuevoMundo, CTropa* nuevaTropa);
    // Takes every banner away.
    void End() { Vaciar(); }
    ~CPendonTropa() { Vaciar(); }
    // Plants a banner at the point on the wall section (-1 the ground). False when out of memory.
    bool Plantar(const TVector2D& punto, int32_t idMuralla);
    void Vaciar() { pendones.Vaciar(); }
    // Takes away the first banner planted within 0.001 of the point on that wall section.
    void Quitar(const TVector2D& punto, int32_t idMuralla);
    const CLista<TPendon>& DarPendones() const { return pendones; }

private:
    CMundo* mundo = nullptr;
    CTropa* tropa = nullptr;
    CLista<TPendon> pendones;
};
