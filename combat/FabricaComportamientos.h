#pragma once
// The behaviour and brain families' numbers and factories. Behaviours: troop attack behaviours 0
// to 15, the projectile behaviour 16, soldier behaviours 17 to 29. Brains: critter brains 0 to 4
// and 7, troop brains 5 and 6. A saved behaviour or brain is stored after its number and
// re-created from it, so the numbers are part of the save format. A new troop or soldier takes
// the number its unit type's base names (compared by the interned name's pointer).
#include <cstdint>

class CCerebro;
class CCerebroTropa;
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

// A new, empty behaviour of the number; null for a number without a class or when out of memory.
CComportamiento* CrearComportamiento(int32_t tipo);
// The troop's load: 0 to 15 only.
CComportamientoTropa* CrearComportamientoTropa(int32_t tipo);
// The soldier's load: 17 to 29 only.
CComportamientoUnidad* CrearComportamientoUnidad(int32_t tipo);

// The number a new troop of the type gets: 15 with FLAG_NO_ATAQUE, else its base's (1 to 13); a
// base the table does not name gets the plain troop behaviour (14), and so does the ram, whose
// class (0) only a saved game brings back. Null: 14.
int32_t TipoComportamientoTropa(const TDefUnidad* tipo);
// The number a new soldier of the type gets: its base's, else 29 with FLAG_NO_ATAQUE, else 17.
int32_t TipoComportamientoUnidad(const TDefUnidad* tipo);

// A new, empty brain of the number; null for a number without a class or when out of memory.
CCerebro* CrearCerebro(int32_t tipo);
// The critter's load: 0 to 4 and 7 only.
CCerebro* CrearCerebroCritter(int32_t tipo);
// The troop's load and creation: 5 and 6 only.
CCerebroTropa* CrearCerebroTropa(int32_t tipo);

// The brain number a new troop of the type gets: the familiar's for "LOBO_SCOUT", else the
// troop's.
int32_t TipoCerebroTropa(const TDefUnidad* tipo);
