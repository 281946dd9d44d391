#pragma once
// The least-cost path over the sectors of a grid, along one class's links: the influence map and
// the village analysis grid both search with it. A step costs its length (200 a side, 282.8427 a
// diagonal) plus 500 minus the value of the sector entered when that value is at most 500, so a
// path keeps to strongly held ground and pays for every sector held weakly or by the enemy.
#include <cstdint>
#include <functional>

#include "base/Celda.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

// What the search reads of a grid, by (column, row) inside it.
struct TRejillaCamino {
    int32_t columnas = 0;
    int32_t filas = 0;
    // The sector's link byte of the class searched.
    std::function<uint8_t(int32_t, int32_t)> enlaces;
    std::function<float(int32_t, int32_t)> valor;
    std::function<TCasilla(int32_t, int32_t)> centro;
};

// A* from sector desde to sector hasta (both inside the grid) with an open list kept in
// ascending order of cost plus estimate (a node goes before its equals). Fills the list with the
// sector centres from the start to the goal, a single sector giving its centre twice, and the
// cost when asked: true. False, list emptied, when the goal cannot be reached.
bool BuscarCaminoEntreSectores(const TRejillaCamino& rejilla, const TCelda& desde,
                               const TCelda& hasta, CLista<TVector2D>* camino, float* coste);
