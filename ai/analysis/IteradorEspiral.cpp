#include "ai/analysis/IteradorEspiral.h"

#include <cmath>

namespace {

// How far the filter line lies off the centre cell's middle, so that no cell centre falls on it.
constexpr float kDesvioReferencia = 0.1f;
// Directions shorter than this have no heading.
constexpr float kLongitudMinima = 1e-6f;

}  // namespace

int CIteradorEspiral::Init(int32_t ancho, int32_t alto, int32_t x, int32_t y, int32_t nuevoPaso,
                           uint32_t nuevoLadoMaximo) {
    End();
    *this = CIteradorEspiral{};
    // A step below 1 would never leave its ring.
    if (x < 0 || y < 0 || nuevoPaso < 1) {
        // Ended, so that a caller's loop over it stops at once.
        lado = 1;
        ladoMaximo = 0;
        return 1;
    }
    centroX = actualX = x;
    centroY = actualY = y;
    lado = 1;
    fase = FASE_CENTRO;
    paso = nuevoPaso;
    ladoMaximo = nuevoLadoMaximo;
    ultimoX = ancho - 1;
    ultimoY = alto - 1;
    if (x > ultimoX || y > ultimoY) {
        return 1;
    }
    activo = true;
    return 0;
}

void CIteradorEspiral::PonerDireccion(const TVector2D* nueva, bool conservar) {
    if (!nueva) {
        return;
    }
    filtrado = true;
    conservarLado = conservar;
    const float longitud = std::sqrt(nueva->x * nueva->x + nueva->z * nueva->z);
    direccion = longitud < kLongitudMinima
                    ? TVector2D{}
                    : CrearVector2D(nueva->x / longitud, nueva->z / longitud);
    // The centre cell's middle, moved along the perpendicular (direction y, -direction x).
    const float medioX = static_cast<float>(centroX) + 0.5f;
    const float medioY = static_cast<float>(centroY) + 0.5f;
    referencia = CrearVector2D(medioX + kDesvioReferencia * direccion.z,
                               medioY - kDesvioReferencia * direccion.x);
}

void CIteradorEspiral::DarCasillaActual(int32_t* x, int32_t* y) const {
    if (x && y && fase >= FASE_CENTRO && fase <= FASE_IZQUIERDA) {
        *x = actualX;
        *y = actualY;
    }
}

void CIteradorEspiral::Siguiente() {
    while (!HaTerminado() && fase >= FASE_CENTRO && fase <= FASE_IZQUIERDA) {
        if (Avanzar()) {
            return;
        }
    }
}

void CIteradorEspiral::Reset() {
    if (!activo) {
        return;
    }
    actualX = centroX;
    actualY = centroY;
    lado = 1;
    fase = FASE_CENTRO;
}

void CIteradorEspiral::EmpezarAnillo() {
    lado += 2 * static_cast<uint32_t>(paso);
    fase = FASE_ARRIBA;
    actualX = centroX - MedioLado();
    actualY = centroY + MedioLado();
}

bool CIteradorEspiral::Avanzar() {
    const int32_t h = MedioLado();
    switch (fase) {
    case FASE_CENTRO:
        EmpezarAnillo();
        break;
    case FASE_ARRIBA:
        actualX += paso;
        if (actualX >= centroX + h) {
            actualX = centroX + h;
            fase = FASE_DERECHA;
        }
        break;
    case FASE_DERECHA:
        actualY -= paso;
        if (actualY <= centroY - h) {
            actualY = centroY - h;
            fase = FASE_ABAJO;
        }
        break;
    case FASE_ABAJO:
        actualX -= paso;
        if (actualX <= centroX - h) {
            actualX = centroX - h;
            fase = FASE_IZQUIERDA;
        }
        break;
    default:
        // The left edge ends below the start corner, which was visited first: the next ring
        // begins instead.
        actualY += paso;
        if (actualY >= centroY + h) {
            EmpezarAnillo();
        }
        break;
    }
    return Acepta(actualX, actualY);
}

bool CIteradorEspiral::Acepta(int32_t x, int32_t y) const {
    return x >= 0 && x <= ultimoX && y >= 0 && y <= ultimoY && PasaFiltro(x, y);
}

bool CIteradorEspiral::PasaFiltro(int32_t x, int32_t y) const {
    if (!filtrado) {
        return true;
    }
    const float px = static_cast<float>(x) + 0.5f;
    const float py = static_cast<float>(y) + 0.5f;
    const float valor = (px - referencia.x) * direccion.z - (py - referencia.z) * direccion.x;
    return (valor < 0.0f) == conservarLado;
}
