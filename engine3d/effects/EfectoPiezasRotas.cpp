/*
 * Throws a pending number of debris pieces at the next update, from a ring, with an upward push, a
 * spread and a constant downward pull. Init clears the count and connects the parts to the base
 * first, so that AplicarParametros can read the step rate from the list. The pieces take no
 * turbulence: the base gets null and Configurar drops its argument.
 */
#include "engine3d/effects/EfectoPiezasRotas.h"

#include <algorithm>

#include "engine3d/effects/BloquesEfecto.h"
#include "engine3d/effects/ListaEfectos.h"

int32_t CEfectoPiezasRotas::Init(CListaEfectos* nuevaLista, const TParamsPiezasRotas* nuevos) {
    (void)anillo.Init({});
    (void)explosion.Init();
    (void)piezas.Init();
    (void)CEfecto::Init(nuevaLista, kCapacidad, &anillo, &explosion, &piezas, nullptr);
    pendientes = 0;
    AplicarParametros(nuevos ? *nuevos : TParamsPiezasRotas{});
    return 0;
}

void CEfectoPiezasRotas::AplicarParametros(const TParamsPiezasRotas& nuevos) {
    parametros = nuevos;
    const uint32_t r = lista ? lista->DarPasosSegundo() : kPasosSegundoEfectos;
    // duracion scales a life of 2000 ms, so 1.5 gives 3000.
    anillo.PonerParametros({Milisegundos(2000.0f * parametros.duracion), 0, parametros.anchoAnillo,
                            {0.0f, 0.1f}, 0.0f, 0.0f});
    // subida and gravedad are multipliers, and a positive gravedad pulls down: values of 2 and 2
    // give an upward 0.24 and a pull of -0.0006.
    explosion.PonerParametros({CrearVector3(0.0f, 0.12f * parametros.subida, 0.0f),
                               parametros.dispersion,
                               CrearVector3(0.0f, -0.0003f * parametros.gravedad, 0.0f)},
                              r);
    piezas.PonerParametros({0.0f, 5.0f, parametros.tamano, 0.0f, {8.7f, 605.0f}}, r);
}

void CEfectoPiezasRotas::Actualizar(uint32_t tiempoMs) {
    if (pendientes > 0) {
        // More than the buffers hold would only be dropped.
        const uint32_t cuantas = std::min(pendientes, uint32_t(kCapacidad));
        for (uint32_t i = 0; i < cuantas; i++) {
            Emitir();
        }
        // Cleared in full even when the count was cut to the capacity, so one large burst does not
        // spill into later updates.
        pendientes = 0;
    }
    CEfecto::Actualizar(tiempoMs);
}

int32_t CEfectoPiezasRotas::Configurar(CListaEfectos* nuevaLista, CTurbulencia*,
                                       const TParametrosEfecto* bloque) {
    // Starts from the defaults, and the block is read over them before Init.
    TParamsPiezasRotas p;
    LeerBloque(bloque, &p);
    return Init(nuevaLista, &p);
}
