#include "render/AleatorioPresentacion.h"

namespace {

// A linear congruential generator whose bits 16..30 are the result, the classic 15-bit range
// these draws are written for. The state starts as the C library's rand() starts.
constexpr uint32_t kMultiplicador = 214013;
constexpr uint32_t kIncremento = 2531011;
constexpr int kDesplazamiento = 16;

uint32_t estado = 1;

}  // namespace

void PonerSemillaAleatorioPresentacion(uint32_t semilla) {
    estado = semilla;
}

int32_t AleatorioPresentacion() {
    estado = estado * kMultiplicador + kIncremento;
    return static_cast<int32_t>((estado >> kDesplazamiento) & kMaxAleatorioPresentacion);
}

float AleatorioPresentacion01() {
    return static_cast<float>(AleatorioPresentacion()) /
           static_cast<float>(kMaxAleatorioPresentacion);
}
