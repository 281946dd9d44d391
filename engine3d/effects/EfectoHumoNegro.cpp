/*
 * Emits black puffs at short random intervals from one of two emitters, a ring or a rectangle that
 * can be turned. Init gives the base its parts and clears the clock and the angle, then
 * AplicarParametros picks the emitter and passes on sizes, rise speed and opacity. The setters
 * store their value and apply the kept parameters again.
 */
#include "engine3d/effects/EfectoHumoNegro.h"

#include "engine3d/effects/BloquesEfecto.h"
#include "engine3d/effects/ListaEfectos.h"

namespace {

constexpr int32_t kCeldas[16] = {0, 1};
constexpr uint32_t kVidaHumo = 3000;

}  // namespace

int32_t CEfectoHumoNegro::Init(CListaEfectos* nuevaLista, CTurbulencia* viento,
                               const TParamsEfectoHumo* nuevos) {
    (void)rectangulo.Init({});
    (void)anillo.Init({});
    (void)subida.Init();
    (void)humo.Init(kCeldas);
    (void)CEfecto::Init(nuevaLista, kCapacidad, &anillo, &subida, &humo, viento);
    ultima = 0;
    siguiente = 0;
    // Cleared before the parameters are applied, because the rectangle takes its angle from here.
    // A turn set before Init is lost.
    angulo = 0.0f;
    AplicarParametros(nuevos ? *nuevos : TParamsEfectoHumo{});
    return 0;
}

void CEfectoHumoNegro::AplicarParametros(const TParamsEfectoHumo& nuevos) {
    parametros = nuevos;
    // Both emitters are members that stay alive, so changing shape at run time only redirects the
    // base's pointer.
    if (parametros.rectangular != 0) {
        rectangulo.PonerParametros({kVidaHumo, 0, parametros.ancho, parametros.fondo, angulo});
        emisor = &rectangulo;
    } else {
        anillo.PonerParametros(
            {kVidaHumo, 0, parametros.anchoAnillo, {0.0f, parametros.anchoAnillo}, 0.0f, 0.0f});
        emisor = &anillo;
    }
    subida.PonerVelocidad(CrearVector3(0.0f, parametros.subida, 0.0f),
                          lista ? lista->DarPasosSegundo() : kPasosSegundoEfectos);
    // Black smoke ignores the effect's colour.
    humo.PonerParametros({parametros.crecimiento, 1.5f, 0.3f, 0.0f, 0.6f,
                          1000.0f * parametros.opacidad, 0, 0, 0xFFFFFF});
}

void CEfectoHumoNegro::Actualizar(uint32_t tiempoMs) {
    // The comparison is strict and the wait is redrawn after each puff: a draw of 0.5 gives 0.5 *
    // 4 + 1 = 3, so the next puff needs at least 4 ms. One update emits once at most, however late
    // it comes.
    if (activo && !parando && tiempoMs - ultima > siguiente) {
        Emitir();
        ultima = tiempoMs;
        siguiente = uint32_t(AzarEfectos() * 4.0f + 1.0f);
    }
    CEfecto::Actualizar(tiempoMs);
}

void CEfectoHumoNegro::PonerIntensidad(float valor) {
    CEfecto::PonerIntensidad(valor);
    AplicarParametros(parametros);
}

void CEfectoHumoNegro::PonerAngulo(float valor) {
    angulo = valor;
    AplicarParametros(parametros);
}

int32_t CEfectoHumoNegro::Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                     const TParametrosEfecto* bloque) {
    TParamsEfectoHumo p;
    LeerBloque(bloque, &p);
    return Init(nuevaLista, viento, &p);
}
