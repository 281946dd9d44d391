#pragma once
// A marker the world puts on the map: the move banner at an order's destination (kind 0), which
// plays its animation once, or a named model left lying in the scenery (kind 1), which lives a
// fixed number of ticks. Markers are looks only: they are never saved and the simulation never
// reads them, so peers may differ in them.
#include <cstdint>

// Kinds of marker.
enum : int32_t { MARCADOR_PENDON = 0, MARCADOR_MODELO = 1 };

// Ticks a named model lies, and the animation time a banner plays per tick.
constexpr int32_t kPasoMarcador = 100;

struct TMarcador {
    // The model in the visual world; -1 when none could be made.
    int32_t idObjeto = -1;
    // Kind 1: the ticks left. Kind 0: the animation time per tick.
    int32_t paso = kPasoMarcador;
    // Kind 0: the animation time to reach by the next tick, and the time shown so far.
    uint32_t tiempoObjetivo = 0;
    uint32_t tiempoMostrado = 0;
    int32_t tipo = MARCADOR_PENDON;
    float x = 0.0f;
    float z = 0.0f;
};
