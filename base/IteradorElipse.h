#pragma once
// Midpoint-ellipse outline of integer semi-axes a (along x) and b (along z) around a centre cell,
// computed once at Init: 4n - 4 points once around, n being the points of one quadrant.
#include "base/Celda.h"

class CIteradorElipse {
public:
    // Returns 1 when a < 1 or b < 1 or out of memory, else 0.
    int Init(const TCelda& centro, int a, int b);
    void End();
    // The next point plus the centre; false after the last.
    bool Siguiente(TCelda* out) { return inicializado && puntos.Siguiente(centro, out); }

    void PonerCentro(const TCelda& nuevo) { centro = nuevo; }
    int DarNumPuntos() const { return puntos.DarNum(); }
    // The offsets from the centre, in order.
    const TCelda* DarPuntos() const { return puntos.DarPuntos(); }

private:
    void Construir();
    void Reflejar();

    bool inicializado = false;
    CPuntosCelda puntos;
    TCelda centro;
    int semiejeA = 0;
    int semiejeB = 0;
};
