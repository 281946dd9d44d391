/*
 * Drives the flames of many burning spots through one emitter that keeps a list of sources. Init
 * prepares the parts, restarts the clock and applies the record; the interval bounds worked out
 * there feed SiguienteIntervalo. The intensity is the whole effect's and sets how often the
 * emitter runs.
 */
#include "engine3d/effects/EfectoFuegoPradera.h"

#include "engine3d/effects/BloquesEfecto.h"
#include "engine3d/effects/IntervalosEfecto.h"
#include "engine3d/effects/ListaEfectos.h"

namespace {

constexpr TFotogramas kLlamas = {8, {6, 7, 8, 9, 10, 11, 12, 13}};

}  // namespace

int32_t CEfectoFuegoPradera::Init(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                  const TParamsFuegoPradera* nuevos) {
    (void)focos.Init({}, false);
    (void)ascenso.Init();
    (void)llamas.Init(kLlamas);
    (void)CEfecto::Init(nuevaLista, kCapacidad, &focos, &ascenso, &llamas, viento);
    ReiniciarReloj();
    AplicarParametros(nuevos ? *nuevos : TParamsFuegoPradera{});
    return 0;
}

void CEfectoFuegoPradera::AplicarParametros(const TParamsFuegoPradera& nuevos) {
    parametros = nuevos;
    focos.PonerParametros({Milisegundos(700.0f * parametros.duracion),
                           int32_t(Milisegundos(1300.0f * parametros.duracion)), parametros.ancho,
                           parametros.fondo, 0.0f});
    // Without a list the default step rate is used, so parameters can also be applied before the
    // effect belongs to one.
    const uint32_t r = lista ? lista->DarPasosSegundo() : kPasosSegundoEfectos;
    ascenso.PonerVelocidad(parametros.subida, r);
    const float t = parametros.tamano;
    // White is fixed here, so the effect's own colour does not reach these flames.
    llamas.PonerParametros({0.55f * t, 0.8f, 0.1f * t, 0.8f * t, 0.3f, 1750.0f, 0xFFFFFF}, r);
    intervaloMinimo = IntervaloMinimoRitmo(parametros.ritmo);
    intervaloMaximo = 2.5f * intervaloMinimo;
}

uint32_t CEfectoFuegoPradera::SiguienteIntervalo() {
    // With bounds of 40 and 100 and an intensity of 0.5 the upper end is 150, so a draw of 0.5
    // waits 95.
    return uint32_t(intervaloMinimo +
                    AzarEfectos() * ((2.0f - intensidad) * intervaloMaximo - intervaloMinimo));
}

void CEfectoFuegoPradera::PonerIntensidad(float valor) {
    CEfecto::PonerIntensidad(valor);
    AplicarParametros(parametros);
}

int32_t CEfectoFuegoPradera::Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                        const TParametrosEfecto* bloque) {
    TParamsFuegoPradera p;
    LeerBloque(bloque, &p);
    return Init(nuevaLista, viento, &p);
}
