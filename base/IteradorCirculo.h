#pragma once
// Midpoint-circle walkers of integer radius around a centre cell. The points are computed once, at
// Init, as offsets from the centre; Siguiente gives them with the centre added, so the centre can
// move without recomputing them.
#include <cstdint>

#include "base/Celda.h"

// The outline: the eight reflections of every octant point, repeats included.
class CIteradorCirculo {
public:
    CIteradorCirculo() = default;
    ~CIteradorCirculo() { End(); }
    CIteradorCirculo(const CIteradorCirculo&) = delete;
    CIteradorCirculo& operator=(const CIteradorCirculo&) = delete;

    // Returns 1 when r < 1 or out of memory, else 0 with the read position at the first point.
    int Init(const TCelda& centro, int r);
    void End();
    // The next point plus the centre; false after the last.
    bool Siguiente(TCelda* out);

    void PonerCentro(const TCelda& nuevo) { centro = nuevo; }
    const TCelda& DarCentro() const { return centro; }
    int DarRadio() const { return radio; }
    int DarNumPuntos() const { return numPuntos; }
    // The offsets from the centre, in order.
    const TCelda* DarPuntos() const { return puntos; }

private:
    void Construir();
    void AnadirOctantes(int32_t x, int32_t y);

    bool inicializado = false;
    int indice = 0;
    int numPuntos = 0;
    TCelda centro;
    int radio = 0;
    TCelda* puntos = nullptr;
};

// The filled circle row by row: each call gives the two ends of one row.
class CIteradorCirculoFilas {
public:
    CIteradorCirculoFilas() = default;
    ~CIteradorCirculoFilas() { End(); }
    CIteradorCirculoFilas(const CIteradorCirculoFilas&) = delete;
    CIteradorCirculoFilas& operator=(const CIteradorCirculoFilas&) = delete;

    // Returns 1 when r < 0 or out of memory, else 0.
    int Init(const TCelda& centro, int r);
    void End();
    // The left and right end of the next row (4 rows per octant point); false when done.
    bool Siguiente(TCelda* izquierda, TCelda* derecha);

private:
    bool inicializado = false;
    TCelda* octante = nullptr;
    TCelda centro;
    int radio = 0;
    int numOctante = 0;
    int llamadas = 0;
};

// The right half (x >= 0) of the outline in two runs.
class CIteradorMedioCirculo {
public:
    CIteradorMedioCirculo() = default;
    ~CIteradorMedioCirculo() { End(); }
    CIteradorMedioCirculo(const CIteradorMedioCirculo&) = delete;
    CIteradorMedioCirculo& operator=(const CIteradorMedioCirculo&) = delete;

    // Returns 1 when r < 0 or out of memory, else 0.
    int Init(const TCelda& centro, int r);
    void End();
    // The next point plus the centre, the first run before the second; false when all were given.
    bool Siguiente(TCelda* out);

private:
    void Construir();

    bool inicializado = false;
    int indice = 0;
    int numSegundo = 0;
    int numPrimero = 0;
    TCelda centro;
    int radio = 0;
    TCelda* primero = nullptr;
    TCelda* segundo = nullptr;
};
