/*
 * Emits smoke from a set of sources at random intervals whose bounds follow from the ritmo
 * parameter and the list's step rate. Init wires the emitter, updater and drawer into the base,
 * resets the clock and applies the parameters. The angle and intensity setters go through
 * AplicarParametros again, which rebuilds the emitter's rectangle, the rise speed, the drawing
 * values and both interval bounds.
 */
#include "engine3d/effects/EfectoHumoPradera.h"

#include "engine3d/effects/BloquesEfecto.h"
#include "engine3d/effects/IntervalosEfecto.h"
#include "engine3d/effects/ListaEfectos.h"

namespace {

constexpr int32_t kCeldas[16] = {0, 1};
constexpr uint32_t kVidaHumo = 3000;

}  // namespace

int32_t CEfectoHumoPradera::Init(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                 const TParamsHumoPradera* nuevos) {
    // The angle is not part of the parameters, so it has to be reset before they are applied and
    // set again by the owner after Init.
    angulo = 0.0f;
    (void)focos.Init({}, false);
    (void)subida.Init();
    (void)humo.Init(kCeldas);
    (void)CEfecto::Init(nuevaLista, kCapacidad, &focos, &subida, &humo, viento);
    ultima = 0;
    siguiente = 0;
    AplicarParametros(nuevos ? *nuevos : TParamsHumoPradera{});
    return 0;
}

void CEfectoHumoPradera::AplicarParametros(const TParamsHumoPradera& nuevos) {
    parametros = nuevos;
    focos.PonerParametros({kVidaHumo, 0, parametros.ancho, parametros.fondo, angulo});
    const uint32_t r = lista ? lista->DarPasosSegundo() : kPasosSegundoEfectos;
    subida.PonerVelocidad(CrearVector3(0.0f, parametros.subida, 0.0f), r);
    humo.PonerParametros({parametros.crecimiento, 1.5f, 0.3f, 0.0f, 0.6f,
                          1000.0f * parametros.opacidad, 0, 0, 0xFFFFFF});
    // The scale is 1 at the default step rate; a list with twice the steps doubles both bounds.
    const float escala = float(r) / float(kPasosSegundoEfectos);
    intervaloMinimo = IntervaloMinimoRitmo(parametros.ritmo) * escala;
    intervaloMaximo = 2.5f * IntervaloMinimoRitmo(parametros.ritmo) * escala;
}

void CEfectoHumoPradera::Actualizar(uint32_t tiempoMs) {
    if (activo && !parando && tiempoMs - ultima > siguiente) {
        Emitir();
        ultima = tiempoMs;
        // Drawn between the two bounds and cut to whole milliseconds: with bounds 40 and 100, a
        // draw of 0.5 waits 40 + 0.5 * 60 = 70.
        siguiente = uint32_t(intervaloMinimo + AzarEfectos() * (intervaloMaximo - intervaloMinimo));
    }
    CEfecto::Actualizar(tiempoMs);
}

void CEfectoHumoPradera::PonerIntensidad(float valor) {
    CEfecto::PonerIntensidad(valor);
    AplicarParametros(parametros);
}

void CEfectoHumoPradera::PonerAngulo(float valor) {
    angulo = valor;
    AplicarParametros(parametros);
}

int32_t CEfectoHumoPradera::Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                       const TParametrosEfecto* bloque) {
    TParamsHumoPradera p;
    LeerBloque(bloque, &p);
    return Init(nuevaLista, viento, &p);
}
