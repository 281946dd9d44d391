#pragma once
// A computer player's influence map as the region searches read it: a grid of values over the
// map with its origin and cell size. Until the map analysis computes real values every cell
// reads 0.
#include <cstdint>

class CMapaInfluencia {
public:
    virtual ~CMapaInfluencia() = default;
    // The value of grid cell (gx, gy).
    virtual float DarValor(int, int) const { return 0.0f; }

    int32_t origenX = 0;
    int32_t origenY = 0;
    int32_t tamCelda = 1;
};
