#pragma once
// A still line of foam along a polyline: per segment a lower and an upper strip, the upper one
// pulsing with a phase of its own.
#include <cstdint>
#include <vector>

#include "base/Vector3.h"
#include "engine3d/water/Ola.h"

struct TSegmentoEspuma {
    TTiraOla inferior;
    TTiraOla superior;
    TVector3 posicion;
    float rumbo = 0.0f;
    float fase = 0.0f;
    float velocidad = 0.0f;
    bool visible = true;
};

class CLineaEspuma {
public:
    // 0, or 1 with fewer than 2 points. Runs one tick.
    [[nodiscard]] int Init(const std::vector<TVector3>& puntos, int32_t textura);
    void Actualizar();
    const std::vector<TSegmentoEspuma>& DarSegmentos() const { return segmentos; }
    std::vector<TSegmentoEspuma>& DarSegmentos() { return segmentos; }
    int32_t DarTextura() const { return textura; }

private:
    std::vector<TVector3> puntos;
    std::vector<TSegmentoEspuma> segmentos;
    int32_t textura = 0;
};
