#pragma once
// What the meadows ask of the 3D engine's visual meadow (CPradera): how burnt a grass cell looks,
// and each cell's drawing state, which a saved game keeps beside the rules' state. The engine
// implements it; a headless world has none.
#include <cstdint>

// The drawing state of one grass cell, in the order a saved game holds it.
struct TEstadoCeldaPradera {
    uint8_t estado = 0;
    int32_t valores[2] = {0, 0};
    uint8_t primeros[3] = {0, 0, 0};
    uint8_t segundos[3] = {0, 0, 0};
};

class IPraderaVisual {
public:
    virtual ~IPraderaVisual() = default;

    // The burnt share of cell (x, z), 0 (intact) to 1 (burnt out).
    virtual void PonerQuemado(int x, int z, float parte) = 0;
    virtual void DarEstadoCelda(int x, int z, TEstadoCeldaPradera* estado) = 0;
    // Puts a saved state back and refreshes the cell and its eight neighbours.
    virtual void RestaurarEstadoCelda(int x, int z, const TEstadoCeldaPradera& estado) = 0;
};
