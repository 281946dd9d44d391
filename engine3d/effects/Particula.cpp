/*
 * Gives the effects their random numbers from a replaceable source, dividing each value by the
 * generator's maximum to scale it.
 */
#include "engine3d/effects/Particula.h"

#include "render/AleatorioPresentacion.h"

namespace {

TFuenteAzarEfectos fuenteAzar = nullptr;

}  // namespace

void PonerFuenteAzarEfectos(TFuenteAzarEfectos fuente) { fuenteAzar = fuente; }

float AzarEfectos() {
    const int32_t valor = fuenteAzar ? fuenteAzar() : AleatorioPresentacion();
    return float(valor) / float(kMaxAleatorioPresentacion);
}
