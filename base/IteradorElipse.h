#pragma once
// Midpoint-ellipse outline of integer semi-axes a (along x) and b (along z) around a centre cell,
// computed once at Init: 4n - 4 points once around, n being the points of one quadrant.
#include "base/Celda.h"

class CIteradorElipse {
public:
    CIteradorElipse() = default;
    ~CIteradorElipse() { End(); }
    CIteradorElipse(const CIteradorElipse&) = delete;
    CIteradorElipse& operator=(const CIteradorElipse&) = delete;

    // Returns 1 when a < 1 or b < 1 or out of memory, else 0.
    int Init(const TCelda& centro, int a, int b);
    void End();
    // The next point plus the centre; false after the last.
    bool Siguiente(TCelda* out);

    void PonerCentro(const TCelda& nuevo) { centro = nuevo; }
    int DarNumPuntos() const { return numPuntos; }
    // The offsets from the centre, in order.
    const TCelda* DarPuntos() const { return puntos; }

private:
    void Construir();
    void Anadir(int x, int z);
    void Reflejar();

    bool inicializado = false;
    TCelda* puntos = nullptr;
    int numPuntos = 0;
    int capacidad = 0;
    int indice = 0;
    TCelda centro;
    int semiejeA = 0;
    int semiejeB = 0;
};
