#pragma once
// The process-wide 15-bit pseudo-random generator for draws outside the lock-step simulation:
// the group composition shares of the game definitions, and the sound library's own choices. It
// never touches the game's lock-step generator. Presentation draws from a generator of its own,
// so that nothing shown or heard moves these draws.
#include <cstdint>

constexpr int32_t kMaxAleatorioProceso = 0x7FFF;

// A linear congruential generator whose bits 16..30 are the result: the classic 15-bit range that
// the program's draws outside the simulation are written for. Its state starts as the C library's
// rand() starts. Each generator of the process is one of these.
class CAleatorio15 {
public:
    void PonerSemilla(uint32_t semilla) { estado = semilla; }
    // The next value, 0..32767.
    int32_t Siguiente();

private:
    uint32_t estado = 1;
};

void PonerSemillaAleatorioProceso(uint32_t semilla);
// The next value, 0..32767.
int32_t AleatorioProceso();
