#pragma once
// The program's one frame loop. Each iteration carries out a pending mode switch, waits for the
// frame limiter, runs the current mode's 66 ms ticks and a bounded, self-adjusting number of
// 66 ms logic steps, keeps the mouse in the drawable area, hands the mode its two interpolation
// fractions, renders and pumps the window messages.
#include <cstdint>

// Runs the loop over the current mode until the quit message.
void BucleAplicacion();

// The loop's state, one frame at a time: BucleAplicacion is Preparar, then Iterar until it
// answers true. Tests drive it frame by frame on a clock of their own.
class CBucleAplicacion {
public:
    static constexpr uint32_t kDuracionTick = 66;
    static constexpr int32_t kMaxTicksFrame = 10;
    static constexpr uint32_t kEsperaMinimaFrame = 10;
    // Frames with at most one step before the step limit grows.
    static constexpr int32_t kFramesTranquilos = 10;

    void Preparar();
    // One iteration; true when the quit message came.
    bool Iterar();

    int32_t DarLimitePasos() const { return limitePasos_; }
    uint32_t DarRelojTicks() const { return relojTicks_; }
    uint32_t DarRelojPasos() const { return relojPasos_; }

private:
    uint32_t LeerReloj(uint32_t esperaMinima) const;
    void EjecutarTicks(uint32_t ahora);
    // Runs the logic steps; true when the step limit was hit.
    bool EjecutarPasos(uint32_t ahora, bool& segundaPasada);
    void AdaptarLimite(bool segundaPasada);
    void DibujarFrame();

    uint32_t relojPasos_ = 0;
    uint32_t relojTicks_ = 0;
    uint32_t referenciaTick_ = 0;
    uint32_t ultimoPasoContado_ = 0;
    int32_t limitePasos_ = 1;
    int32_t framesTranquilos_ = 0;
};

// One logic step of the current mode at that time; the mode's answer (false without a mode).
bool EjecutarPasoLogico(uint32_t tiempo);

// The step clock and the frame time as the loop last published them.
uint32_t DarTiempoPaso();
uint32_t DarTiempoFrame();
// The published step clock takes the frame time.
void IgualarTiempoPaso();

// The loop drops all accumulated time at its next frame.
void PedirResincronizacion();
// Whether a resynchronisation was asked for since the last frame; the request is dropped.
bool TomarResincronizacion();
// With the switch on, catch-up ticks and steps beyond their limits are dropped, not carried.
void PonerDescartarRetraso(bool descartar);
bool DarDescartarRetraso();

// Bounds of the step limit. They start at lower 10 and upper 1, so the limit stays 1 until the
// in-game interface sets them.
void PonerLimitesPasos(int32_t inferior, int32_t superior);
int32_t DarLimiteInferiorPasos();
int32_t DarLimiteSuperiorPasos();
