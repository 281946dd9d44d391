#pragma once
// The game's lock-step random generator: the minimal standard multiplicative congruential
// generator (multiplier 16807, modulus 2^31 - 1) giving 15-bit values. Every simulation draw of
// every peer, replay and loaded game comes from here, in the same order; code outside the
// simulation freezes it while it draws so the shared sequence does not move.
#include <cstdint>

// Largest value of a draw.
constexpr int32_t kMaxAleatorio = 0x7FFF;

// Sets the state (0 becomes 1, which the generator could never leave). Returns the stored state.
uint32_t PonerSemillaAleatorio(uint32_t semilla);
uint32_t DarSemillaAleatorio();

// Advances the state (unless frozen) and returns its low 15 bits, 0..32767.
int32_t Aleatorio();
// A draw scaled to [0, limite]: r x limite / 32767.
float AleatorioReal(float limite);
// A draw scaled to 0..limite (truncated), limite only when the draw is 32767. The product is
// 32-bit: a limit above 131,074 wraps, as the peers all do alike.
int32_t AleatorioEntero(int32_t limite);

// While frozen, draws return values but the state does not advance.
void PonerAleatorioCongelado(bool congelado);
bool EstaAleatorioCongelado();

// The state that follows a state: 16807 x semilla mod (2^31 - 1).
uint32_t SiguienteSemillaAleatorio(uint32_t semilla);
