#include "render/AleatorioPresentacion.h"

#include "base/AleatorioProceso.h"

namespace {

// The same kind of generator as the process-wide one, with a state of its own.
CAleatorio15 generadorPresentacion;

}  // namespace

void PonerSemillaAleatorioPresentacion(uint32_t semilla) {
    generadorPresentacion.PonerSemilla(semilla);
}

int32_t AleatorioPresentacion() {
    return generadorPresentacion.Siguiente();
}

float AleatorioPresentacion01() {
    return static_cast<float>(AleatorioPresentacion()) /
           static_cast<float>(kMaxAleatorioPresentacion);
}
