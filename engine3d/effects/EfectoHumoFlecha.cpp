/*
 * Leaves a smoke trail behind a moving point. Init ties the trail emitter, the rising updater and
 * the drawer to the base effect and applies the record, whose values set the rise and the drawing
 * time. Each update emits before the base moves the particles on.
 */
#include "engine3d/effects/EfectoHumoFlecha.h"

#include "engine3d/effects/ListaEfectos.h"

namespace {

constexpr int32_t kCeldas[16] = {15, 15};
constexpr int32_t kCeldaBase = 16;

}  // namespace

int32_t CEfectoHumoFlecha::Init(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                const TParamsHumoFlecha* nuevos) {
    (void)estela.Init({});
    (void)subida.Init();
    (void)humo.Init(kCeldas);
    (void)CEfecto::Init(nuevaLista, kCapacidad, &estela, &subida, &humo, viento);
    AplicarParametros(nuevos ? *nuevos : TParamsHumoFlecha{});
    return 0;
}

void CEfectoHumoFlecha::AplicarParametros(const TParamsHumoFlecha& nuevos) {
    parametros = nuevos;
    estela.PonerParametros({300, 0, 0.1f, 0.0f});
    subida.PonerVelocidad(CrearVector3(0.0f, parametros.subida, 0.0f),
                          lista ? lista->DarPasosSegundo() : kPasosSegundoEfectos);
    // The duration scales this value alone: 1 gives 1200 and 0.5 gives 600.
    humo.PonerParametros({0.02f, 0.1f, 0.1f, 0.1f, 0.0f, 1200.0f * parametros.duracion, 1,
                          kCeldaBase, 0xFFFFFF});
}

void CEfectoHumoFlecha::Actualizar(uint32_t tiempoMs) {
    // No interval is kept, so the trail gets one emission an update; once stopping, only the
    // particles already out go on.
    if (activo && !parando) {
        Emitir();
    }
    CEfecto::Actualizar(tiempoMs);
}

void CEfectoHumoFlecha::Colocar(const TVector3& p) {
    // Moves the trail's last position along with the effect, so a jump leaves no stretch between
    // the old place and the new.
    estela.PonerUltimaPosicion(p);
    PonerPosicion(p);
}

int32_t CEfectoHumoFlecha::Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                      const TParametrosEfecto* bloque) {
    const TParamsHumoFlecha d;
    const TParamsHumoFlecha p{ValorBloque(bloque, 0, d.duracion), ValorBloque(bloque, 1, d.subida),
                              ValorBloque(bloque, 2, d.tercero)};
    return Init(nuevaLista, viento, &p);
}
