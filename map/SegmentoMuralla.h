#pragma once
// One stretch of the walkway on top of a wall section: a straight line from end A to end B,
// joined at its ends to the segments and sections next to it.
#include <cstdint>

#include "base/Vector2D.h"
#include "base/VectorDinamico.h"

class CMuralla;

class CSegmentoMuralla {
public:
    CSegmentoMuralla() = default;
    CSegmentoMuralla(const CSegmentoMuralla&) = delete;
    CSegmentoMuralla& operator=(const CSegmentoMuralla&) = delete;

    // Stores the ends and derives the angle, the deltas, the normal, the unit direction and the
    // line constant from them.
    void PonerExtremos(const TVector2D& a, const TVector2D& b);
    // The point of the segment closest to the given one: the foot of the normal through it when
    // that lies between the ends, else the end nearer to the foot.
    TVector2D DarPuntoCercano(const TVector2D& punto) const;
    // End A turned by the angle about the pivot.
    TVector2D RotarAlrededor(float angulo) const;

    TVector2D extremoA;
    TVector2D extremoB;
    // Kind 1 is only ever the fallback of the pick by angle; only kind 0 gives nearest points.
    int32_t tipo = 0;
    CMuralla* muralla = nullptr;
    // The neighbouring section reached over each end, or none.
    CMuralla* murallaEnA = nullptr;
    CMuralla* murallaEnB = nullptr;
    // The segments joined at each end.
    CVectorDinamico<CSegmentoMuralla*> segmentosEnA;
    CVectorDinamico<CSegmentoMuralla*> segmentosEnB;
    float angulo = 0.0f;  // atan2 of B - A
    float valores[2] = {0.0f, 0.0f};
    float dx = 0.0f;
    float dy = 0.0f;
    TVector2D pivote;
    TVector2D normal;     // (-dy, dx)
    TVector2D direccion;  // unit B - A; (0, 0) for ends that nearly coincide
    float c = 0.0f;       // normal . X + c = 0 on the segment's line
};
