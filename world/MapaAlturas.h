#pragma once
// The ground height by grid point that flights, soldiers and the computer players ask for: a view
// of the world's one terrain height grid, so every caller stands on the ground the renderer draws.
// A view of no grid (a world without terrain, no world at all) is flat ground at 0.
#include "base/Vector2D.h"

class CAlturasTerreno;
class CMundo;

class CMapaAlturas {
public:
    explicit CMapaAlturas(const CAlturasTerreno* nuevasAlturas) : alturas(nuevasAlturas) {}
    // The view of a world's grid; flat ground without a world.
    static CMapaAlturas DelMundo(const CMundo* mundo);

    // Height of grid point (columna, fila), which is its cell's; 0 outside the grid.
    float DarAltura(int columna, int fila) const;
    // Height at the grid point nearest a map point (x and z rounded to the nearest whole number,
    // halves away from zero); 0 outside the grid.
    float DarAlturaMasCercana(const TVector2D& punto) const;

private:
    const CAlturasTerreno* alturas = nullptr;
};
