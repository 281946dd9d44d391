#pragma once
// The parts a scenery frame is drawn in, and the observer told where each begins: a measurement
// (a benchmark, a profiler's overlay) reads its clock there. The parts interleave in the drawing
// order, so one part may begin several times in a frame.
#include <cstdint>

enum class EParteFrame : int32_t {
    Terreno,     // the ground's listing, lighting and drawing
    Recogida,    // moved objects refiled, the grid walked against the view, batches queued
    Estaticos,   // the map's decoration: static records, fixed objects, meadow, kept objects
    Dinamicos,   // soldiers, machines, animals and projectiles, their shadows and the corpses
    Efectos,     // particles, ground and falling weather
    Agua,        // rivers and shore waves
};
constexpr int32_t kNumPartesFrame = 6;

class IMedidorPartesFrame {
public:
    virtual ~IMedidorPartesFrame() = default;
    // The drawing goes on with that part until the next call.
    virtual void Empezar(EParteFrame parte) = 0;
    // The frame's last part ended.
    virtual void Terminar() = 0;
};
