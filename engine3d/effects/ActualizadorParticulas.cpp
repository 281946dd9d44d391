/*
 * Moves and ages an effect's particles, one tick per call. Actualizar takes the time passed from
 * the clock, lets Preparar fetch what the whole tick shares, such as the wind, and sends each old
 * and new pair through Paso, which asks the subclass's Velocidad for the step. The step is a
 * distance per tick and is not multiplied by dt, which only ages the particles. Burst, spiral and
 * whirl derive directions from the serial number on each tick instead of storing them, so Paso has
 * to carry serie over.
 */
#include "engine3d/effects/ActualizadorParticulas.h"

#include <cmath>

#include "engine3d/effects/Efecto.h"
#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/effects/Turbulencia.h"

namespace {

constexpr float kFraccionGrado = 0.0027777778f;  // 1 / 360
constexpr float kFactorTurbulencia = 0.6f;

// Only counts up: destroying an updater does not give its number back.
uint32_t numActualizadoresExplosion = 0;

TVector3 PosicionDe(const TParticula& p) { return CrearVector3(p.x, p.y, p.z); }

TVector3 VientoDe(const CEfecto* efecto) {
    const CListaEfectos* lista = efecto->DarLista();
    return lista ? lista->DarViento() : TVector3{};
}

// v / |v|, or 0 when the length is below 0.000001.
TVector3 Escalado(float velocidad, const TVector3& v) {
    // The result is as long as velocidad: (0, 3, 4) at speed 10 becomes (0, 6, 8).
    const float modulo = v.Modulo();
    return modulo < 0.000001f ? TVector3{} : v.Escalar(velocidad / modulo);
}

}  // namespace

void CActualizadorParticulas::Actualizar(CEfecto* efecto, uint32_t tiempoMs) {
    // The first tick after Init gets dt 0, so the particles move but do not age.
    if (primeraVez) {
        ultimoTiempo = tiempoMs;
        primeraVez = false;
    }
    const uint32_t dt = tiempoMs - ultimoTiempo;
    ultimoTiempo = tiempoMs;
    Preparar(efecto);
    const int32_t actual = efecto->DarActual();
    CBufferParticulas& nuevo = efecto->DarBuffer(actual);
    CBufferParticulas& viejo = efecto->DarBuffer(1 - actual);
    const int32_t n = nuevo.DarNumero();
    int32_t i = 0;
    // Removals shorten both buffers, so the counts are read again on each pass. With three
    // particles and the second dead, the third drops to index 1 and the last pass handles it.
    for (int32_t vistas = 0; vistas < n && i < nuevo.DarNumero() && i < viejo.DarNumero();
         vistas++) {
        if (Paso(efecto, viejo[i], nuevo[i], dt)) {
            i++;
            continue;
        }
        // The last particle moves into i and is looked at next.
        viejo.Quitar(i);
        // Both buffers must lose the same index, or old and new particles would no longer pair up.
        nuevo.Quitar(i);
    }
}

bool CActualizadorParticulas::Paso(CEfecto* efecto, TParticula& o, TParticula& w, uint32_t dt) {
    if (o.vida == 0) {
        return false;
    }
    TVector3 destino = PosicionDe(o).Sumar(Velocidad(o).Escalar(o.intensidad));
    if (ConTurbulencia() && efecto->DarTurbulencia()) {
        // Sampled at the old position, and added without the particle's intensity.
        const TVector3 muestra = PosicionDe(o).Sumar(efecto->DarPosicion());
        destino = destino.Sumar(
            efecto->DarTurbulencia()->DarDesplazamiento(muestra).Escalar(kFactorTurbulencia));
    }
    w.x = destino.x;
    w.y = destino.y;
    w.z = destino.z;
    w.vidaInicial = o.vidaInicial;
    w.serie = o.serie;
    w.intensidad = o.intensidad;
    w.color = o.color;
    // With 40 ms left and dt 33, w gets 7 and o keeps 40. With dt 40 or more both become 0, and
    // the pair is removed on this same tick.
    if (o.vida > dt) {
        w.vida = o.vida - dt;
    } else {
        o.vida = w.vida = 0;
    }
    return o.vida != 0 || w.vida != 0;
}

// --- rise ---

void CActualizadorAscenso::Preparar(CEfecto* efecto) { viento = VientoDe(efecto); }

TVector3 CActualizadorAscenso::Velocidad(const TParticula&) {
    // The wind is scaled by velocidad too, so the lean is the same at any speed.
    return CrearVector3(0.0f, 1.0f, 0.0f).Sumar(viento).Escalar(velocidad);
}

// --- burst ---

CActualizadorExplosion::CActualizadorExplosion() : semilla(numActualizadoresExplosion++) {}

void CActualizadorExplosion::PonerParametros(const TParamsExplosion& nuevos,
                                             uint32_t pasosSegundo) {
    const float f = EscalaRitmo(pasosSegundo);
    parametros.velocidadBase = nuevos.velocidadBase.Escalar(f);
    parametros.dispersion = nuevos.dispersion * f;
    parametros.aceleracion = nuevos.aceleracion.Escalar(f);
}

TVector3 CActualizadorExplosion::Velocidad(const TParticula& o) {
    // For k = 1, a1 is 38 and a2 is 74: f1 is about 0.106 and phi 74 degrees. Both stay within 1
    // to 360, so f1 is never 0.
    const uint32_t k = o.serie + semilla;
    const uint32_t a1 = (k * 397u) % 360u + 1u;
    const uint32_t a2 = (k * 793u) % 360u + 1u;
    const float f1 = float(a1) * kFraccionGrado;
    // f1 also stretches the age by up to double, so particles of the same age accelerate apart.
    const float edad = float(o.vidaInicial - o.vida) * (1.0f + f1);
    const float b = parametros.velocidadBase.Modulo();
    const float r = f1 * b * parametros.dispersion;
    const float phi = float(a2) * kFraccionGrado * 6.283185f;
    return parametros.velocidadBase.Sumar(CrearVector3(r * std::cos(phi), b, r * std::sin(phi)))
        .Sumar(parametros.aceleracion.Escalar(edad));
}

// --- smoke ---

void CActualizadorHumo::Preparar(CEfecto* efecto) { viento = VientoDe(efecto); }

TVector3 CActualizadorHumo::Velocidad(const TParticula&) {
    return velocidad.Sumar(viento.Escalar(0.1f));
}

// --- spiral ---

TVector3 CActualizadorEspiral::Velocidad(const TParticula& o) {
    const float s = float(o.serie);
    // The angle advances 0.7 radians per serial number and ignores time, which keeps each line
    // straight.
    return Escalado(velocidad, CrearVector3(-0.3f * std::cos(0.7f * s), 1.0f,
                                            0.3f * std::sin(0.7f * s)));
}

// --- whirl ---

TVector3 CActualizadorRemolino::Velocidad(const TParticula& o) {
    const float s = float(o.serie);
    // Drawn again for each particle on every tick, so the heading wobbles instead of staying
    // fixed.
    const float beta = 0.7f * s + AzarEfectos() * 3.141592f * 2.0f;
    const float e = -0.3f * std::cos(0.7f * s) - 0.15f * std::cos(beta);
    const float c = 0.3f * std::sin(0.7f * s) + 0.15f * std::sin(beta);
    // 0.0001 is the square of the 0.01 rise. The horizontal part is between 0.15 and 0.45 long, so
    // the rise is at most about a fifteenth of the speed.
    const float modulo = std::sqrt(e * e + c * c + 0.0001f);
    return modulo < 0.000001f ? TVector3{}
                              : CrearVector3(e, 0.01f, c).Escalar(velocidad / modulo);
}
