#pragma once
// The pacing of the game mode's network step: how many world steps a logic step may run, and the
// rounds that run them, each only when the turn of its tick is in hand.
#include <cstdint>

// What the rounds act on: the world's tick and step, and the multiplayer manager's turns.
class IRondasRed {
public:
    virtual ~IRondasRed() = default;
    virtual int32_t DarTick() const = 0;
    // The world update and the recorder's playback of its tick.
    virtual void PasoMundo() = 0;
    virtual bool HayTurno(int32_t tick) = 0;
    virtual bool EjecutarTurno(int32_t tick) = 0;
};

// Up to 40 percent of the turns in hand (executed turns plus queued packets minus the world
// tick), at least one when a turn is in hand or the session has one player, and one at tick 0.
int32_t CalcularPasosRed(int32_t ejecutados, int32_t enCola, int32_t tick, int32_t jugadores);

// Up to n rounds: with several players a round whose turn is not in hand ends them; a played
// sequence steps without turns. Each world step runs the turn of the tick it simulated, which
// adds one to the step count. True when a world step ran.
bool EjecutarRondasRed(IRondasRed& rondas, int32_t n, bool reproduccion, bool varios,
                       int32_t* pasos);

// Whether a client holding for a new host's clock confirms it: no step to run and its world at
// the clock tick.
inline bool DebeConfirmarReloj(int32_t n, bool cliente, bool reteniendo, int32_t tick,
                               int32_t relojTick) {
    return n == 0 && cliente && reteniendo && tick == relojTick;
}
