/*
 * Turns requested bursts into particles. Estallar only adds to a pending count; the next update
 * that finds the effect active and not stopping emits that many puffs, then runs the base update.
 * Init wires the ring emitter, the burst updater and the puff drawer into the base before it
 * applies the parameters, since the step rate that scales the motion is read from the list.
 */
#include "engine3d/effects/EfectoHumoImpacto.h"

#include <algorithm>

#include "engine3d/effects/BloquesEfecto.h"
#include "engine3d/effects/ListaEfectos.h"

namespace {

constexpr int32_t kCeldas[2] = {4, 4};

}  // namespace

int32_t CEfectoHumoImpacto::Init(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                 const TParamsHumoImpacto* nuevos) {
    (void)anillo.Init({});
    (void)explosion.Init();
    (void)bocanadas.Init(kCeldas);
    (void)CEfecto::Init(nuevaLista, kCapacidad, &anillo, &explosion, &bocanadas, viento);
    pendientes = 0;
    AplicarParametros(nuevos ? *nuevos : TParamsHumoImpacto{});
    return 0;
}

void CEfectoHumoImpacto::AplicarParametros(const TParamsHumoImpacto& nuevos) {
    parametros = nuevos;
    const uint32_t r = lista ? lista->DarPasosSegundo() : kPasosSegundoEfectos;
    anillo.PonerParametros(
        {400, 300, parametros.anchoAnillo, {0.0f, 0.1f}, 0.0f, parametros.radioMinimo});
    explosion.PonerParametros({CrearVector3(0.0f, parametros.subida, 0.0f), 4.8f, TVector3{}}, r);
    bocanadas.PonerParametros({parametros.crecimiento, 2.0f, parametros.tamano, 0.4f, 8.7f,
                               parametros.opacidad, 1},
                              r);
}

void CEfectoHumoImpacto::Actualizar(uint32_t tiempoMs) {
    // Bursts asked for while the effect is inactive or stopping stay pending until it may emit
    // again.
    if (activo && !parando && pendientes > 0) {
        // More than the buffers hold would only be dropped.
        const uint32_t cuantas = std::min(pendientes, uint32_t(kCapacidad));
        for (uint32_t i = 0; i < cuantas; i++) {
            Emitir();
        }
        // The excess is forgotten, not carried over: with 120 pending, 100 are emitted and the
        // other 20 are lost.
        pendientes = 0;
    }
    CEfecto::Actualizar(tiempoMs);
}

int32_t CEfectoHumoImpacto::Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                       const TParametrosEfecto* bloque) {
    TParamsHumoImpacto p;
    LeerBloque(bloque, &p);
    return Init(nuevaLista, viento, &p);
}
