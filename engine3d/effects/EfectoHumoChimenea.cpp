/*
 * Emits smoke puffs at random intervals with a clock of its own, kept in ultima and siguiente.
 * Init picks the drawer's cells from the flag, sets that clock to zero and applies the fixed
 * parameters. Each update first emits what is due and then lets the base effect update the
 * particles.
 */
#include "engine3d/effects/EfectoHumoChimenea.h"

#include "engine3d/effects/ListaEfectos.h"

namespace {

constexpr int32_t kCeldasClaro[16] = {2, 2};
constexpr int32_t kCeldasOscuro[16] = {3, 3};

}  // namespace

int32_t CEfectoHumoChimenea::Init(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                  const bool* nuevoOscuro) {
    oscuro = nuevoOscuro && *nuevoOscuro;
    (void)anillo.Init({});
    (void)subida.Init();
    (void)humo.Init(oscuro ? kCeldasOscuro : kCeldasClaro);
    (void)CEfecto::Init(nuevaLista, kCapacidad, &anillo, &subida, &humo, viento);
    // From the clock's start: a chimney lit late fills its smoke in its first update.
    ultima = 0;
    siguiente = 0;
    AplicarParametros(oscuro);
    return 0;
}

void CEfectoHumoChimenea::AplicarParametros(bool nuevoOscuro) {
    oscuro = nuevoOscuro;
    anillo.PonerParametros({4000, 150, 0.001f, {0.0f, 0.001f}, 0.0f, 0.0f});
    subida.PonerVelocidad(CrearVector3(0.0f, 0.04f, 0.0f),
                          lista ? lista->DarPasosSegundo() : kPasosSegundoEfectos);
    TParamsHumo parametros{0.45f, 0.05f, 0.2f, 0.0f, 0.0f, 600.0f, 0, 0, color};
    humo.PonerParametros(parametros);
}

void CEfectoHumoChimenea::Actualizar(uint32_t tiempoMs) {
    // Catches up one interval at a time: at 1000 ms a new chimney emits at once and then again for
    // each 150 to 250 ms up to the present. As ultima moves only by intervals already past, it
    // cannot overtake the time and the unsigned difference stays valid.
    while (!parando && activo && tiempoMs - ultima > siguiente) {
        Emitir();
        ultima += siguiente;
        siguiente = uint32_t(AzarEfectos() * 100.0f + 150.0f);
    }
    CEfecto::Actualizar(tiempoMs);
}

void CEfectoHumoChimenea::PonerColor(uint32_t valor) {
    CEfecto::PonerColor(valor);
    AplicarParametros(oscuro);
}

int32_t CEfectoHumoChimenea::Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                        const TParametrosEfecto* bloque) {
    // The flag arrives as a number, and anything but zero selects the oscuro cells.
    const bool valor = ValorBloque(bloque, 0, 0.0f) != 0.0f;
    return Init(nuevaLista, viento, &valor);
}
