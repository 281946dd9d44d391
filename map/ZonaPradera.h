#pragma once
// A meadow area as the world sees it until the meadows' own work lands: a rectangle of cells over
// the logic map in which each cell's byte says which civilizations believe it holds grass, and
// the per-tick and per-frame steps the world runs.
#include <cstdint>

#include "base/Matriz2D.h"

class CMundo;
struct TDefUnidad;

// Cell byte of intact grass that every civilization believes in.
constexpr uint8_t kCeldaPraderaIntacta = 0xFF;

class CZonaPradera {
public:
    CZonaPradera() = default;
    virtual ~CZonaPradera() = default;
    CZonaPradera(const CZonaPradera&) = delete;
    CZonaPradera& operator=(const CZonaPradera&) = delete;

    // Ends a previous state; a rectangle of filas x columnas cells from the origin cell, none
    // holding grass. 0, or 1 when the cell table cannot be made.
    [[nodiscard]] int Init(CMundo* nuevoMundo, int filas, int columnas, int origenX, int origenZ,
                           const TDefUnidad* nuevaDefinicion);
    void End();
    // One logic step.
    virtual void Actualizar() {}
    // One frame between two steps.
    virtual void ActualizarInterpolado(float /*a*/, float /*b*/) {}
    // Cell (columna, fila) of the rectangle holds intact grass; nothing outside it.
    void MarcarCasilla(int fila, int columna);
    // Whether civilization number n (1 to 8) believes map cell (x, z) holds grass; false
    // outside the rectangle.
    bool TieneMarcaCivilizacion(int x, int z, int civilizacion) const;

    bool EstaInicializada() const { return inicializada; }
    int32_t DarIndice() const { return indice; }
    void PonerIndice(int32_t nuevo) { indice = nuevo; }

private:
    bool inicializada = false;
    CMundo* mundo = nullptr;
    CMatriz2D<uint8_t> celdas;
    int32_t origen[2] = {0, 0};
    int32_t indice = -1;
    const TDefUnidad* definicion = nullptr;
};
