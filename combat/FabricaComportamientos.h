#pragma once
// The behaviour families' numbers and factories: troop attack behaviours 0 to 15, the projectile
// behaviour 16, soldier behaviours 17 to 29. A saved behaviour is stored after its number and
// re-created from it, so the numbers are part of the save format. A new troop or soldier takes
// the number its unit type's base names (compared by the interned name's pointer).
#include <cstdint>

class CComportamiento;
class CComportamientoTropa;
class CComportamientoUnidad;
struct TDefUnidad;

constexpr int32_t kComportamientoTropaEmbestida = 0;
constexpr int32_t kComportamientoTropa = 14;
constexpr int32_t kComportamientoTropaSinAtaque = 15;
constexpr int32_t kComportamientoProyectil = 16;
constexpr int32_t kComportamientoUnidad = 17;
constexpr int32_t kComportamientoUnidadSinAtaque = 29;

// A new, empty behaviour of the number; null outside 0 to 29 or when out of memory.
CComportamiento* CrearComportamiento(int32_t tipo);
// The troop's load: 0 to 15 only.
CComportamientoTropa* CrearComportamientoTropa(int32_t tipo);
// The soldier's load: 17 to 29 only.
CComportamientoUnidad* CrearComportamientoUnidad(int32_t tipo);

// The number a new troop of the type gets: 15 with FLAG_NO_ATAQUE, else its base's; a base the
// table does not name gets the plain troop behaviour (14). Null: 14.
int32_t TipoComportamientoTropa(const TDefUnidad* tipo);
// The number a new soldier of the type gets: its base's, else 29 with FLAG_NO_ATAQUE, else 17.
int32_t TipoComportamientoUnidad(const TDefUnidad* tipo);
