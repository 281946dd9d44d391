/*
 * Moves two burning leaves with a gate. Init halves the fire's rectangle and registers both leaves
 * as parts; Abrir, Cerrar and PonerModo only change the state. Each update then advances the
 * opening from 0 to 1 or back, places and turns the leaves from it, and lets the compound base
 * update them.
 */
#include "engine3d/effects/EfectoFuegoConHumoNegroPuerta.h"

namespace {

constexpr float kPasoApertura = 0.04f;  // a gate opens or closes in 25 ticks
constexpr float kCuartoVuelta = 3.141592f * 0.5f;

}  // namespace

int32_t CEfectoFuegoConHumoNegroPuerta::Init(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                             const TParamsEfectoFuego* fuego,
                                             const TParamsEfectoHumo* humo) {
    Reset();
    primero = fuego ? *fuego : TParamsEfectoFuego{};
    segundo = humo ? *humo : TParamsEfectoHumo{};
    (void)CEfectoCompuesto::Init(nuevaLista);
    estado = PUERTA_FUEGO_CERRADA;
    apertura = 0.0f;
    // Only the fire is halved, in a copy, so primero keeps the full record; each leaf gets the
    // smoke record whole.
    fuegoHojas = primero;
    fuegoHojas.fondo *= 0.5f;
    fuegoHojas.ancho *= 0.5f;
    // Both leaves are set up even when the first fails, and that failure is not hidden by the
    // second's success.
    int32_t resultado = 0;
    for (CEfectoFuegoConHumoNegro& hoja : hojas) {
        const int32_t parte = hoja.Init(nuevaLista, viento, &fuegoHojas, &segundo);
        AnyadirParte(&hoja);
        resultado = resultado != 0 ? resultado : parte;
    }
    return resultado;
}

void CEfectoFuegoConHumoNegroPuerta::PonerModo(int32_t modo) {
    // The resting states cannot be set from here: 0, 2 or an unknown mode changes nothing.
    if (modo == PUERTA_FUEGO_ABRIENDO) {
        Abrir();
    } else if (modo == PUERTA_FUEGO_CERRANDO) {
        Cerrar();
    }
}

// The opening is kept when the direction changes, so a gate told to open while closing at 0.6 goes
// on from 0.6 and needs about 10 ticks. Clamping at both ends absorbs the rounding of the repeated
// steps.
void CEfectoFuegoConHumoNegroPuerta::AvanzarEstado() {
    switch (estado) {
        case PUERTA_FUEGO_ABRIENDO:
            apertura += kPasoApertura;
            if (apertura >= 1.0f) {
                apertura = 1.0f;
                estado = PUERTA_FUEGO_ABIERTA;
            }
            break;
        case PUERTA_FUEGO_ABIERTA: apertura = 1.0f; break;
        case PUERTA_FUEGO_CERRANDO:
            apertura -= kPasoApertura;
            if (apertura <= 0.0f) {
                apertura = 0.0f;
                estado = PUERTA_FUEGO_CERRADA;
            }
            break;
        default: apertura = 0.0f; break;
    }
}

void CEfectoFuegoConHumoNegroPuerta::ColocarHojas() {
    const float o = apertura;
    const float d = fuegoHojas.fondo;
    const TVector3 p = DarPosicion();
    // For a depth of 1 the sideways offset f goes from 1.8 closed through 2.97 half open to 4.14
    // open, while the forward offset e goes from 0 through 0.8 to 1.6.
    const float b = (1.0f - o) * 1.8f;
    const float e = o * d * 1.6f;
    const float f = d * (4.14f * o + b);
    hojas[0].PonerPosicion(p.x + f, p.y, p.z + e);
    hojas[0].PonerAngulo(-o * kCuartoVuelta);
    hojas[1].PonerPosicion(p.x - f, p.y, p.z + e);
    hojas[1].PonerAngulo(o * kCuartoVuelta);
}

void CEfectoFuegoConHumoNegroPuerta::Actualizar(uint32_t tiempoMs) {
    // State first, then placing, so the base update runs with the leaves at this tick's opening.
    AvanzarEstado();
    ColocarHojas();
    CEfectoCompuesto::Actualizar(tiempoMs);
}
