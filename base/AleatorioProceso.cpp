#include "base/AleatorioProceso.h"

namespace {

// A linear congruential generator whose bits 16..30 are the result: the classic 15-bit range
// that the program's process-wide draws are written for.
constexpr uint32_t kMultiplicador = 214013;
constexpr uint32_t kIncremento = 2531011;

uint32_t estado = 1;

}  // namespace

void PonerSemillaAleatorioProceso(uint32_t semilla) {
    estado = semilla;
}

int32_t AleatorioProceso() {
    estado = estado * kMultiplicador + kIncremento;
    return static_cast<int32_t>((estado >> 16) & kMaxAleatorioProceso);
}
