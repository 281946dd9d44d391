/*
 * Steps one shared generator for the process; callers that draw from it share a single sequence,
 * so an extra draw shifts all later ones.
 */
#include "base/AleatorioProceso.h"

namespace {

constexpr uint32_t kMultiplicador = 214013;
constexpr uint32_t kIncremento = 2531011;
constexpr int kDesplazamiento = 16;

CAleatorio15 generadorProceso;

}  // namespace

int32_t CAleatorio15::Siguiente() {
    // Unsigned arithmetic wraps modulo 2^32. From state 1 it gives 2745024, whose upper bits yield
    // 41.
    estado = estado * kMultiplicador + kIncremento;
    return static_cast<int32_t>((estado >> kDesplazamiento) & kMaxAleatorioProceso);
}

void PonerSemillaAleatorioProceso(uint32_t semilla) {
    generadorProceso.PonerSemilla(semilla);
}

int32_t AleatorioProceso() {
    return generadorProceso.Siguiente();
}
