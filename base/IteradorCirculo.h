#pragma once
// Midpoint-circle walkers of integer radius around a centre cell. The points are computed once, at
// Init, as offsets from the centre; Siguiente gives them with the centre added, so the centre can
// move without recomputing them.
#include <cstdint>

#include "base/Celda.h"

// The outline: the eight reflections of every octant point, repeats included.
class CIteradorCirculo {
public:
    // Returns 1 when r < 1 or out of memory, else 0 with the read position at the first point.
    int Init(const TCelda& centro, int r);
    void End();
    // The next point plus the centre; false after the last.
    bool Siguiente(TCelda* out) { return inicializado && puntos.Siguiente(centro, out); }

    void PonerCentro(const TCelda& nuevo) { centro = nuevo; }
    const TCelda& DarCentro() const { return centro; }
    int DarRadio() const { return radio; }
    int DarNumPuntos() const { return puntos.DarNum(); }
    // The offsets from the centre, in order.
    const TCelda* DarPuntos() const { return puntos.DarPuntos(); }

private:
    void Construir();
    void AnadirOctantes(int32_t x, int32_t y);

    bool inicializado = false;
    TCelda centro;
    int radio = 0;
    CPuntosCelda puntos;
};

// The filled circle row by row: each call gives the two ends of one row.
class CIteradorCirculoFilas {
public:
    // Returns 1 when r < 0 or out of memory, else 0.
    int Init(const TCelda& centro, int r);
    void End();
    // The left and right end of the next row (4 rows per octant point); false when done.
    bool Siguiente(TCelda* izquierda, TCelda* derecha);

private:
    bool inicializado = false;
    CPuntosCelda octante;
    TCelda centro;
    int radio = 0;
    int llamadas = 0;
};

// The right half (x >= 0) of the outline in two runs: the right end of every row of the disc.
class CIteradorMedioCirculo {
public:
    // Returns 1 when r < 0 or out of memory, else 0.
    int Init(const TCelda& centro, int r);
    void End();
    // The next point plus the centre, the first run before the second; false when all were given.
    bool Siguiente(TCelda* out) {
        return inicializado && (primero.Siguiente(centro, out) || segundo.Siguiente(centro, out));
    }

private:
    void Construir();

    bool inicializado = false;
    TCelda centro;
    int radio = 0;
    CPuntosCelda primero;
    CPuntosCelda segundo;
};
