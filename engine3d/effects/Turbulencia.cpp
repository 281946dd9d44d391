/*
 * Builds a wind displacement from sines and cosines of the position, shifted by phases that random
 * steps move on, so nearby points get similar pushes that change slowly.
 */
#include "engine3d/effects/Turbulencia.h"

#include <cmath>
#include <new>

#include "engine3d/effects/Particula.h"

int32_t CTurbulencia::Init(uint32_t nuevoDivisor) {
    iniciada = true;
    activa = true;
    faseA = faseB = faseC = cuarta = 0.0f;
    divisor = nuevoDivisor;
    return 0;
}

void CTurbulencia::Avanzar() {
    faseA += AzarEfectos() * 0.0015f;
    faseB += AzarEfectos() * 0.0012f;
    faseC += AzarEfectos() * 0.0009f;
}

TVector3 CTurbulencia::DarDesplazamiento(const TVector3& p) const {
    if (!activa || divisor == 0) {
        return {};
    }
    // The strength lies between 0 and 0.75 / divisor, so a larger divisor weakens the field. With
    // 3 it peaks at 0.25.
    const float g = std::fabs(std::cos(faseC + faseA + p.x + p.z)) * 0.75f / float(divisor);
    const float cx = std::cos(faseA + 0.0011f * p.z);
    const float sy = std::sin(0.0019f * p.y + 0.0015f * p.x + faseB + 0.001f * p.z);
    const float sz = std::sin(faseC + 0.0011f * p.x);
    // The even power keeps x from 0 to g, the odd one lets z take either sign, and subtracting g
    // holds y between -2g and 0.
    return CrearVector3(g * cx * cx * cx * cx, g * sy * sy * sy * sy * sy - g,
                        g * sz * sz * sz * sz * sz);
}

ICampoViento* CrearCampoViento(int fuerza) {
    if (fuerza <= 0) {
        return nullptr;
    }
    auto* turbulencia = new (std::nothrow) CTurbulencia;
    if (turbulencia) {
        (void)turbulencia->Init(uint32_t(fuerza));
    }
    return turbulencia;
}
