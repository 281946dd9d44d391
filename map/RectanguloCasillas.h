#pragma once
// A rectangle of cells: columns [x, x + ancho), rows [z, z + alto).
#include <cstdint>

struct TRectanguloCasillas {
    int32_t x = 0;
    int32_t z = 0;
    int32_t ancho = 0;
    int32_t alto = 0;

    bool ContieneFila(int32_t fila) const { return fila >= z && fila < z + alto; }
    bool ContieneColumna(int32_t columna) const { return columna >= x && columna < x + ancho; }
    bool Contiene(int32_t columna, int32_t fila) const {
        return ContieneColumna(columna) && ContieneFila(fila);
    }
    // Each one's start lies before the other's end, on both axes.
    bool Solapa(const TRectanguloCasillas& otro) const {
        return x < otro.x + otro.ancho && otro.x < x + ancho && z < otro.z + otro.alto &&
               otro.z < z + alto;
    }
};
