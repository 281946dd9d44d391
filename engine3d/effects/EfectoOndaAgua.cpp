/*
 * Decides when a moving thing makes a ring and emits it. Avanzar takes the mover's new position
 * and raises a flag, either when its accumulator fills or at random when the step length changes;
 * the following Actualizar spends the flag, so Avanzar should come first in a tick. An
 * emitter-only instance has no updater or drawer and sends its rings to the target given to
 * Avanzar.
 */
#include "engine3d/effects/EfectoOndaAgua.h"

#include <cmath>

#include "engine3d/effects/BloquesEfecto.h"
#include "engine3d/effects/ListaEfectos.h"

namespace {

constexpr int32_t kCeldas[4] = {14, 14, 14, 14};
constexpr TParamsOnda kOnda = {0.2f, 2.5f, 380.0f, 2.0f};
constexpr float kCambioDistancia = 0.01f;
constexpr float kAzarCambio = 0.3f;

}  // namespace

// The ring's look is fixed and set once here; AplicarParametros does not touch it.
CEfectoOndaAgua::CEfectoOndaAgua() { onda.PonerParametros(kOnda, kPasosSegundoEfectos); }

int32_t CEfectoOndaAgua::Init(CListaEfectos* nuevaLista, CTurbulencia* viento,
                              const TParamsOndaAgua* nuevos) {
    const TParamsOndaAgua p = nuevos ? *nuevos : TParamsOndaAgua{};
    const bool soloEmisor = p.soloEmisor != 0;
    emitir = 0;
    acumulador = AzarEfectos();  // a random start phase
    ultimaDistancia = 0.0f;
    (void)anillo.Init({});
    // An emitter-only instance skips both parts and passes the base null pointers and a capacity
    // of 0.
    if (!soloEmisor) {
        (void)ascenso.Init();
        (void)onda.Init(kCeldas);
    }
    (void)CEfecto::Init(nuevaLista, soloEmisor ? 0 : kCapacidad, &anillo,
                        soloEmisor ? nullptr : &ascenso, soloEmisor ? nullptr : &onda, viento);
    AplicarParametros(p);
    return 0;
}

void CEfectoOndaAgua::AplicarParametros(const TParamsOndaAgua& nuevos) {
    parametros = nuevos;
    anillo.PonerParametros({Milisegundos(700.0f * parametros.duracion),
                            int32_t(0.3f * parametros.duracion), 0.01f, {0.0f, 0.01f}, 0.0f,
                            0.0f});
    // Null for an emitter-only instance, whose ascenso was never initialised.
    if (actualizador) {
        // Rings do not rise.
        ascenso.PonerVelocidad(0.0f, lista ? lista->DarPasosSegundo() : kPasosSegundoEfectos);
    }
}

bool CEfectoOndaAgua::Avanzar(float x, float y, float z, float ritmo, CEfecto* objetivo) {
    destino = objetivo;
    acumulador += ritmo;
    bool debido = false;
    if (acumulador >= 1.0f) {
        emitir = 1;
        // Subtracting keeps the remainder, so the average rate holds: 0.9 + 0.3 = 1.2 emits and
        // leaves 0.2.
        acumulador -= 1.0f;
        debido = true;
    }
    // Measured from the previous position, so it has to come before PonerPosicion. It is the step
    // length, and a steady mover with steps of 0.5 shows a change of 0 and adds no extra ring.
    // Rings raised this way do not alter the return value.
    const float d = CrearVector3(x, y, z).Restar(DarPosicion()).Modulo();
    if (std::fabs(d - ultimaDistancia) > kCambioDistancia && AzarEfectos() > kAzarCambio) {
        emitir = 1;
    }
    // The ring flickers downward; owners that want it steady set the intensity back each tick.
    PonerIntensidad((0.75f + 0.25f * AzarEfectos()) * intensidad);
    ultimaDistancia = d;
    PonerPosicion(x, y, z);
    return debido;
}

void CEfectoOndaAgua::Actualizar(uint32_t tiempoMs) {
    // An emitter-only instance without a target would fill buffers nothing ages.
    const bool sinReceptor = parametros.soloEmisor != 0 && destino == nullptr;
    // Both triggers in one tick share the flag and give a single ring. While the effect is
    // inactive or lacks a target, the flag stays raised.
    if (activo && emitir != 0 && !sinReceptor) {
        Emitir();
        emitir = 0;
    }
    CEfecto::Actualizar(tiempoMs);
}

int32_t CEfectoOndaAgua::Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                    const TParametrosEfecto* bloque) {
    TParamsOndaAgua p;
    LeerBloque(bloque, &p);
    return Init(nuevaLista, viento, &p);
}
