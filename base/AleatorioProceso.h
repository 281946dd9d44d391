#pragma once
// The process-wide 15-bit pseudo-random generator for draws outside the lock-step simulation:
// the group composition shares of the game definitions, and the sound library's own choices. It
// never touches the game's lock-step generator. Presentation draws from a generator of its own,
// so that nothing shown or heard moves these draws.
#include <cstdint>

constexpr int32_t kMaxAleatorioProceso = 0x7FFF;

void PonerSemillaAleatorioProceso(uint32_t semilla);
// The next value, 0..32767.
int32_t AleatorioProceso();
