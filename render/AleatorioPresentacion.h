#pragma once
// Presentation's own 15-bit pseudo-random generator, one per process: every draw that only
// changes what is shown or heard (loading pictures, noise and fire textures, glowing controls,
// sound variations) takes its numbers from here. The game's lock-step generator must never see
// them, since peers draw at their own frame rates, and neither must the process-wide generator
// of base/, which the game definitions draw from.
#include <cstdint>

constexpr int32_t kMaxAleatorioPresentacion = 0x7FFF;

// Tests seed it to get the same draws again.
void PonerSemillaAleatorioPresentacion(uint32_t semilla);
// The next value, 0..32767.
int32_t AleatorioPresentacion();
// The next value scaled to [0, 1].
float AleatorioPresentacion01();
