#pragma once
// Where the slots of a troop's formation lie in the world, given the formation, a heading and a
// centre: rows with the formation's spacing, insertion side and noise; a random disc for a
// disordered formation; the fixed grid of a tortoise; the named places around a machine. The
// noise comes from the lock-step generator, in a fixed order, so every peer lays out alike.
#include <cstdint>

#include "base/Vector2D.h"

class CDefFormacion;

// The caller's slot grid: numFilas rows of numColumnas points.
struct TRejillaSlots {
    TVector2D** filas = nullptr;
    int32_t numFilas = 0;
    int32_t numColumnas = 0;
};

// One row of a troop's row table, with its own number of points.
struct TFilaSlots {
    TVector2D* puntos = nullptr;
    int32_t numPuntos = 0;
};

// Rows and slots per row of a tortoise of that many soldiers.
void DimensionesTortuga(int32_t numUnidades, int32_t* filas, int32_t* porFila);

// Moves the point by (r1 - ruidoX) along the side and (r2 - ruidoY) along the front, r1 and r2
// drawn in that order from [0, 2 ruidoX] and [0, 2 ruidoY].
void AplicarRuidoFormacion(TVector2D* punto, const TVector2D& frente, const TVector2D& lado,
                           float ruidoX, float ruidoY);

// Fills the grid with the rows of a normal formation: row 0 farthest ahead of the centre.
void ColocarFilasFormacion(TRejillaSlots* rejilla, float angulo, const TVector2D& centro,
                           const CDefFormacion* formacion);
// Fills the grid with random points of a disc around the centre, kept apart by the row spacing
// as far as 200 redraws per point allow. The heading does not turn them.
void ColocarFormacionDesordenada(TRejillaSlots* rejilla, float angulo, const TVector2D& centro,
                                 const CDefFormacion* formacion);
// One slot computed alone.
TVector2D PosicionSlotFormacion(int32_t fila, int32_t columna, int32_t numFilas,
                                int32_t numColumnas, float angulo, const TVector2D& centro,
                                const CDefFormacion* formacion);
// Sets the troop's machine slots from the formation's machine rows, turned by the heading
// around the centre. Rows and points beyond what both have are left alone.
void ColocarPosicionesMaquina(TFilaSlots* filas, int32_t numFilas, const CDefFormacion* formacion,
                              float angulo, const TVector2D& centro);
