/*
 * Builds a fire from parts it owns and hands to the base effect by pointer: an emitter, an updater
 * and a drawer. Init starts the parts and ends in AplicarParametros, which turns the stored record
 * into lifetimes, speed, sizes and interval bounds. The setters for intensity, colour and angle
 * store their value and run that derivation again. SiguienteIntervalo then draws each wait between
 * the bounds left there.
 */
#include "engine3d/effects/EfectoFuego.h"

#include <algorithm>

#include "engine3d/effects/BloquesEfecto.h"
#include "engine3d/effects/ListaEfectos.h"

namespace {

constexpr TFotogramas kLlamas = {8, {6, 7, 8, 9, 10, 11, 12, 13}};
constexpr float kRitmoMinimo = 0.01f;

uint32_t PasosSegundo(const CListaEfectos* lista) {
    return lista ? lista->DarPasosSegundo() : kPasosSegundoEfectos;
}

}  // namespace

int32_t CEfectoFuego::Init(CListaEfectos* nuevaLista, CTurbulencia* viento,
                           const TParamsEfectoFuego* nuevos) {
    (void)rectangulo.Init({});
    (void)anillo.Init({});
    (void)ascenso.Init();
    (void)llamas.Init(kLlamas);
    (void)CEfecto::Init(nuevaLista, kCapacidad, &anillo, &ascenso, &llamas, viento);
    // A fresh fire starts its clock at its first update rather than at the clock's start, so a
    // fire lit late in a mission does not emit the whole mission's flames at once.
    ReiniciarReloj();
    // Cleared before the parameters are applied, because they copy the angle into the rectangle.
    angulo = 0.0f;
    AplicarParametros(nuevos ? *nuevos : TParamsEfectoFuego{});
    return 0;
}

void CEfectoFuego::AplicarParametros(const TParamsEfectoFuego& nuevos) {
    parametros = nuevos;
    // The floor keeps the division below finite: a rate of 0 becomes 0.01, which gives bounds of
    // 4000 and 10000.
    parametros.ritmo = std::max(parametros.ritmo, kRitmoMinimo);
    // A negative duration gives flames of no life rather than a wrapped one.
    const float duracion = std::max(parametros.duracion, 0.0f);
    const auto vidaBase = uint32_t(700.0f * duracion);
    const auto vidaAzar = int32_t(1300.0f * duracion);
    // Both emitters stay members and only the base's pointer moves, so a new record can change the
    // shape while the fire burns.
    if (parametros.rectangular != 0) {
        rectangulo.PonerParametros({vidaBase, vidaAzar, parametros.ancho, parametros.fondo, angulo});
        emisor = &rectangulo;
    } else {
        anillo.PonerParametros({vidaBase, vidaAzar, parametros.anchoAnillo, {0.0f, parametros.anchoAnillo},
                                0.0f, parametros.radioMinimo});
        emisor = &anillo;
    }
    const uint32_t r = PasosSegundo(lista);
    ascenso.PonerVelocidad(parametros.subida, r);
    const float t = parametros.tamano;
    llamas.PonerParametros({0.55f * t, 0.8f, 0.1f * t, 0.8f * t, 0.3f, 1750.0f, color}, r);
    intervaloMinimo = std::max(1.0f, 40.0f / parametros.ritmo);
    intervaloMaximo = 2.5f * intervaloMinimo;
}

uint32_t CEfectoFuego::SiguienteIntervalo() {
    // With a rate of 1 the bounds are 40 and 100: a draw of 0.5 gives 70 at intensity 1 and 120 at
    // intensity 0.
    return uint32_t(intervaloMinimo +
                    AzarEfectos() * ((2.0f - intensidad) * intervaloMaximo - intervaloMinimo));
}

void CEfectoFuego::PonerIntensidad(float valor) {
    CEfecto::PonerIntensidad(valor);
    AplicarParametros(parametros);
}

void CEfectoFuego::PonerColor(uint32_t valor) {
    CEfecto::PonerColor(valor);
    // The drawer holds its own copy of the colour, so it has to be given its parameters again.
    AplicarParametros(parametros);
}

void CEfectoFuego::PonerAngulo(float valor) {
    angulo = valor;
    AplicarParametros(parametros);
}

int32_t CEfectoFuego::Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                 const TParametrosEfecto* bloque) {
    TParamsEfectoFuego p;
    LeerBloque(bloque, &p);
    return Init(nuevaLista, viento, &p);
}
