#pragma once
// The saved form of a list of map points, which soldier routes and other objects keep: a 32-bit
// count, then each point's x and z as raw floats.
#include "base/Lista.h"
#include "base/Vector2D.h"

class CArchivo;

// In the archive's direction. Reading empties the list first and appends at the tail. 0; 1 for
// a missing archive or list, a failed step or a count the archive cannot hold; a list whose read
// failed is left empty.
[[nodiscard]] int SerializarListaPuntos(CArchivo* archivo, CLista<TVector2D>* lista);
