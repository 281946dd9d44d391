#pragma once
// The logic map file: width and height (int32), then height rows of width cell words, row after
// row, each row from column 0. A cell word carries the cell flags in bits 0-26 and the terrain
// type in bits 27-31.
#include "world/FicheroEscenario.h"

class CMapaLogico;
class CMundo;

// Sizes the world's map to the file and fills its cells; each word goes into both words of its
// cell. 0, or 1 for a size the file's bytes cannot hold or a failed map.
[[nodiscard]] int LeerFicheroMapaLogico(CFicheroEscenario* fichero, CMundo* mundo,
                                        CMapaLogico* mapa);
