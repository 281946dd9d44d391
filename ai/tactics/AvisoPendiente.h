#pragma once
// A notice waiting to be taken: two values and a flag, set together and read once. A notice whose
// values are missing (0) is refused rather than half set.
#include <cstdint>

struct TAvisoPendiente {
    virtual ~TAvisoPendiente() = default;
    // Flag down, values 0.
    virtual void Reiniciar();

    // Resets, then, when neither value is 0, stores both and raises the flag: 0. 1 when either
    // is 0, leaving the notice reset.
    [[nodiscard]] int Poner(int32_t primero, int32_t segundo);
    // Whether a notice was waiting; the flag is down afterwards, the values stay for reading.
    bool Tomar();

    int32_t DarPrimero() const { return primero; }
    int32_t DarSegundo() const { return segundo; }

private:
    bool pendiente = false;
    int32_t primero = 0;
    int32_t segundo = 0;
};
