#pragma once
// Moving a point to the nearest cell a movement class can stand on: the candidates are the point
// itself, then square rings around it, each ring from its top-left corner along the top edge,
// down the right edge, back along the bottom edge and up the left edge, stopping one cell short
// of where it began.
#include <cstdint>

#include "base/Vector2D.h"

class CMapaLogico;

// Candidates after the point itself that the search may take: 40 rings.
constexpr int32_t kPasosCasillaAccesible = 6400;

// The offset, in cells, of spiral candidate n (0: the point itself).
TVector2D DesplazamientoEspiral(int32_t n);

// Moves the point to the first of candidates 0 to kPasosCasillaAccesible that is passable for
// the class (the large flag reads the large troops' cell word); true when one was found, else
// the point is left where it was.
bool BuscarCasillaAccesibleCercana(uint32_t mascaraCasilla, uint32_t mascaraTerreno, bool grande,
                                   const CMapaLogico& mapa, TVector2D* punto);
