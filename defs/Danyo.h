#pragma once
// Damage amounts by kind, their reader and the damage formula shared by weapons, formations,
// abilities and the special blocks of units.
#include <cstdint>

#include "defs/LecturaDefiniciones.h"

class CLectorDatos;

// The five amounts (or, as bonuses and defences, percentages) of damage.
struct TDanyo {
    int32_t melee = 0;
    int32_t proyectil = 0;
    int32_t incendio = 0;
    int32_t golpe = 0;
    int32_t edificio = 0;
};

// A damage record with the name of the unit state it applies in.
struct TDanyoNombrado {
    char nombre[kLongitudTextoDefinicion] = {};
    TDanyo danyo = {};
};

// Reads a block of *MELEE, *PROYECTIL, *INCENDIO, *GOLPE and *EDIFICIO into a zeroed record.
// Returns the block's open status (0 success).
[[nodiscard]] int LeerDanyo(TDanyo* danyo, CLectorDatos* lector);

// Reads a block of *NOMBRE and *DANYO. Returns the block's open status.
[[nodiscard]] int LeerDanyoNombrado(TDanyoNombrado* danyo, CLectorDatos* lector);

// The damage of the melee, projectile, blow and building amounts scaled by their percentages
// (negative terms dropped), times the multiplier when it is not 0; and the fire damage, which
// never takes the multiplier. Either output may be null.
void CalcularDanyo(const TDanyo& cantidades, const TDanyo& porcentajes, float multiplicador,
                   int32_t* danyo, int32_t* fuego);

// The 32-bit product of two amounts, wrapping on overflow as 32-bit arithmetic does (data files
// may hold any value; the product must never be undefined).
int32_t ProductoEnteros(int32_t a, int32_t b);
// The 32-bit sum of two amounts, wrapping on overflow in the same way.
int32_t SumaEnteros(int32_t a, int32_t b);

// The value truncated toward zero, held to the 32-bit range (NaN gives 0), so that extreme data
// never makes a conversion undefined.
int32_t TruncarAEntero(double valor);
