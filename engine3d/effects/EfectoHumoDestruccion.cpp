/*
 * Holds back a burst of puffs until a wait counted in updates runs out. Estallar only adds to the
 * pending count; Actualizar counts the wait down, emits all that is due when it stands at 1, and
 * then updates the base effect. The wait lives in the effect's own copy of the record, which is
 * therefore used up as it runs.
 */
#include "engine3d/effects/EfectoHumoDestruccion.h"

#include <algorithm>

#include "engine3d/effects/BloquesEfecto.h"
#include "engine3d/effects/ListaEfectos.h"

namespace {

constexpr int32_t kCeldas[2] = {20, 20};
constexpr float kDesplazamientoAnillo = 0.1f;

}  // namespace

int32_t CEfectoHumoDestruccion::Init(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                     const TParamsHumoDestruccion* nuevos) {
    parametros = nuevos ? *nuevos : TParamsHumoDestruccion{};
    TParamsAnillo inicial;
    inicial.desplazamiento = kDesplazamientoAnillo;
    (void)anillo.Init(inicial);
    (void)explosion.Init();
    (void)bocanadas.Init(kCeldas);
    (void)CEfecto::Init(nuevaLista, kCapacidad, &anillo, &explosion, &bocanadas, viento);
    // Clears what Estallar has added, so a burst must be asked for after Init.
    pendientes = 0;
    AplicarParametros();
    return 0;
}

void CEfectoHumoDestruccion::AplicarParametros() {
    const uint32_t r = lista ? lista->DarPasosSegundo() : kPasosSegundoEfectos;
    // The random part is unsigned in the record and signed in the emitter; without the cap a value
    // above 0x7FFFFFFF would turn negative.
    anillo.PonerParametros({parametros.vidaBase, int32_t(std::min(parametros.vidaAzar, 0x7FFFFFFFu)),
                            parametros.anchoAnillo, {0.0f, 0.1f}, 0.0f, parametros.radioInterior});
    explosion.PonerParametros({CrearVector3(0.0f, 0.1f, 0.0f), 0.9f, TVector3{}}, r);
    bocanadas.PonerParametros({0.6f, 2.0f, 0.25f, 0.8f, 8.7f, 605.0f, 1}, r);
}

void CEfectoHumoDestruccion::Actualizar(uint32_t tiempoMs) {
    // Read before the countdown, so the tick of the burst still counts as waiting. A wait of 3
    // goes to 2, then 1, then bursts and reaches 0 in the third update; the fourth is the first
    // that can end a stopping effect.
    const bool esperaba = parametros.espera != 0;
    if ((activo && !parando) || esperaba) {
        if (parametros.espera == 1) {
            // More than the buffers hold would only be dropped.
            const uint32_t cuantas = std::min(pendientes, uint32_t(kCapacidad));
            for (uint32_t i = 0; i < cuantas; i++) {
                Emitir();
            }
            pendientes = 0;
        }
        if (parametros.espera != 0) {
            parametros.espera--;
        }
    }
    if (!esperaba) {
        CEfecto::Actualizar(tiempoMs);
        return;
    }
    // A stopping effect ends only once its burst is out: while the wait runs its buffers are
    // empty, which would end it before the puffs were ever shown.
    const bool paraba = parando;
    parando = false;
    CEfecto::Actualizar(tiempoMs);
    parando = paraba;
}

int32_t CEfectoHumoDestruccion::Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                           const TParametrosEfecto* bloque) {
    TParamsHumoDestruccion p;
    LeerBloque(bloque, &p);
    return Init(nuevaLista, viento, &p);
}
