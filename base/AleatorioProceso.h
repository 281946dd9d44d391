#pragma once
// The process-wide 15-bit pseudo-random generator for draws outside the simulation (group
// composition shares, loading pictures, sound choices). It never touches the game's lock-step
// generator, so presentation can draw from it freely.
#include <cstdint>

constexpr int32_t kMaxAleatorioProceso = 0x7FFF;

void PonerSemillaAleatorioProceso(uint32_t semilla);
// The next value, 0..32767.
int32_t AleatorioProceso();
