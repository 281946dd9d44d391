#pragma once
// Integer line walk (Bresenham) from one cell to another, every cell from the first to the last.
#include <cstdint>

#include "base/Celda.h"

class CIteradorLinea {
public:
    // Sets up the walk; returns 0. Ties between |dx| and |dz| walk along z.
    int Init(const TCelda& desde, const TCelda& hasta);
    // Starts the walk and gives its first cell, the start.
    void Primero(TCelda* out);
    // Steps to the next cell. False, out untouched, once the end cell was given.
    bool Siguiente(TCelda* out);

    bool EsMayorX() const { return mayorX; }
    bool Terminado() const { return terminado; }

private:
    bool inicializado = false;
    // 64 bits: the deltas of far end points, and twice them, do not fit 32.
    int64_t decision = 0;
    int64_t incrementoQuieto = 0;  // when the minor coordinate stays
    int64_t incrementoPaso = 0;    // when it steps
    int32_t pasoX = 0;
    int32_t pasoZ = 0;
    int64_t absDx = 0;
    int64_t absDz = 0;
    TCelda inicio;
    TCelda fin;
    TCelda actual;
    bool mayorX = false;
    bool terminado = false;
};
