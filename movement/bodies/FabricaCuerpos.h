#pragma once
// The body factory: the class of each body type number, for loading a saved game and for the
// few callers that hold only a number, and the body a new soldier gets by its unit type's base.
#include <cstdint>

class CCuerpo;
class CCuerpoUnidad;
struct TDefUnidad;

// The body type a new soldier of the type gets by its base; 27 for any other base or none.
int32_t TipoCuerpoUnidad(const TDefUnidad* tipo);
// A new, not yet initialised body of the number, 0 to 29 (28 the projectile's, 29 the troop
// debug view's); null for any other number or when out of memory.
CCuerpo* CrearCuerpo(int32_t tipo);
// The same for the soldier bodies alone: 0 to 27; null for any other number.
CCuerpoUnidad* CrearCuerpoUnidad(int32_t tipo);
