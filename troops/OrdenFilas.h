#pragma once
// The order of a troop's rows front to back: one record per row and one marker for the troop's
// reference point, sorted by how far forward each lies in the troop's own frame.
#include <cstdint>

struct TOrdenFila {
    int32_t Tipo = 0;  // 0 the reference point's marker, 1 a row
    int32_t Fila = -1;
    float Clave = 0.0f;  // forward coordinate of the row's centre; 0 for the marker
    bool Enlazada = false;
};

enum : int32_t { ORDEN_FILA_MARCA = 0, ORDEN_FILA_FILA = 1 };

// -1, 0 or 1 as a's key is below, equal to or above b's.
inline int CompararOrdenFilas(const TOrdenFila& a, const TOrdenFila& b) {
    return a.Clave < b.Clave ? -1 : (a.Clave > b.Clave ? 1 : 0);
}
