#pragma once
// One particle of an effect, the per-particle variation drawn from its serial number, and the
// effects' random source: presentation's own generator, so that peers drawing at different frame
// rates never disturb the lock-step world. Tests may put a source of their own in its place.
#include <cstdint>

struct TParticula {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t vida = 0;  // remaining milliseconds; 0 is dead
    uint32_t vidaInicial = 0;
    uint32_t serie = 0;  // the emitter's running count at birth
    float intensidad = 0.0f;
    uint32_t color = 0xFFFFFF;
};
static_assert(sizeof(TParticula) == 32);

// A percentage from 0 to 62 that tells particles apart.
inline int32_t VariacionSerie(uint32_t serie) {
    return int32_t(((serie % 7) * 9 + (serie % 3) * 4) % 100);
}

// life / initial life: 1 at birth, 0 at death.
inline float RazonVida(const TParticula& p) {
    return p.vidaInicial == 0 ? 0.0f : float(p.vida) / float(p.vidaInicial);
}

// Rates given per tick are scaled by 15 / R, with R the engine's steps per second.
inline float EscalaRitmo(uint32_t pasosSegundo) {
    return pasosSegundo == 0 ? 1.0f : 15.0f / float(pasosSegundo);
}
constexpr uint32_t kPasosSegundoEfectos = 15;

// A source of 15-bit values, 0 to 32767.
using TFuenteAzarEfectos = int32_t (*)();
// Null puts presentation's generator back.
void PonerFuenteAzarEfectos(TFuenteAzarEfectos fuente);
// The next value scaled to [0, 1].
float AzarEfectos();
