/*
 * Lays a trail by emitting on every update while active and not stopping; the trail emitter works
 * from the last position it holds. AplicarParametros derives spacing, scatter and puff sizes from
 * the single tamano value.
 */
#include "engine3d/effects/EfectoHumoRastro.h"

#include <algorithm>

#include "engine3d/effects/ListaEfectos.h"

namespace {

constexpr int32_t kCeldas[2] = {32, 32};
constexpr int32_t kCeldasSegunda[2] = {33, 33};

}  // namespace

int32_t CEfectoHumoRastro::Init(CListaEfectos* nuevaLista, const TParamsHumoRastro* nuevos) {
    // clase chooses the cells here only, so a later AplicarParametros with another clase keeps the
    // old ones.
    const TParamsHumoRastro p = nuevos ? *nuevos : TParamsHumoRastro{};
    (void)estela.Init({});
    (void)explosion.Init();
    (void)bocanadas.Init(p.clase == 1 ? kCeldasSegunda : kCeldas);
    (void)CEfecto::Init(nuevaLista, kCapacidad, &estela, &explosion, &bocanadas, nullptr);
    AplicarParametros(p);
    return 0;
}

void CEfectoHumoRastro::AplicarParametros(const TParamsHumoRastro& nuevos) {
    parametros = nuevos;
    // Sizes are relative to 0.7, with floors for small trails: a tamano of 0.14 gives k = 0.2, so
    // the scatter uses 0.4 and the puffs use 0.75.
    const float k = parametros.tamano / 0.7f;
    const uint32_t r = lista ? lista->DarPasosSegundo() : kPasosSegundoEfectos;
    estela.PonerParametros({391, 559, 0.084f / parametros.tamano, 0.35f * std::max(0.4f, k)});
    explosion.PonerParametros({CrearVector3(0.0f, 0.015f, 0.0f), 3.8f, TVector3{}}, r);
    const float m = 1.5f * std::max(0.75f, k);
    bocanadas.PonerParametros({0.15f * m, 2.0f, 0.15f * m, 0.025f * m, 3.7f, 0.6f, 1}, r);
}

void CEfectoHumoRastro::Actualizar(uint32_t tiempoMs) {
    if (activo && !parando) {
        Emitir();
    }
    CEfecto::Actualizar(tiempoMs);
}

void CEfectoHumoRastro::Colocar(const TVector3& p) {
    // Both positions move together, or the jump to the new place would count as path and be filled
    // with puffs.
    estela.PonerUltimaPosicion(p);
    PonerPosicion(p);
}

// Trails take no turbulence.
int32_t CEfectoHumoRastro::Configurar(CListaEfectos* nuevaLista, CTurbulencia*,
                                      const TParametrosEfecto* bloque) {
    const TParamsHumoRastro d;
    const TParamsHumoRastro p{ValorBloque(bloque, 0, d.tamano),
                              int32_t(ValorBloque(bloque, 1, float(d.clase)))};
    return Init(nuevaLista, &p);
}
