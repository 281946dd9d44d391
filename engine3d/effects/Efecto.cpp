/*
 * Carries one particle effect from tick to frame: Actualizar flips the current tick buffer and
 * runs the updater, Interpolar blends both tick buffers into a third and boxes the result, and
 * Dibujar hands the effect to its renderer. Init has to come before CrearBuffers, which sizes the
 * buffers from the capacity stored there. Emitter, updater and renderer may each be null, and the
 * matching step is then skipped.
 */
#include "engine3d/effects/Efecto.h"

#include <algorithm>
#include <limits>

#include "engine3d/effects/ActualizadorParticulas.h"
#include "engine3d/effects/DibujadorParticulas.h"
#include "engine3d/effects/EmisorParticulas.h"

namespace {

// Both corners start at this one point, so the box has no volume until the first Interpolar.
constexpr float kCajaVacia = -10000.0f;

}  // namespace

int32_t CEfecto::Init(CListaEfectos* nuevaLista, int32_t nuevaCapacidad,
                      CEmisorParticulas* nuevoEmisor, CActualizadorParticulas* nuevoActualizador,
                      CDibujadorParticulas* nuevoDibujador, CTurbulencia* nuevaTurbulencia) {
    Reset();
    CEntidadGrafica::Init(nuevaLista);
    capacidad = nuevaCapacidad;
    posicion = posicionAnterior = TVector3{};
    actual = 0;
    destino = nullptr;
    turbulencia = nuevaTurbulencia;
    emisor = nuevoEmisor;
    actualizador = nuevoActualizador;
    dibujador = nuevoDibujador;
    intensidad = 1.0f;
    radioParticula = 1.0f;
    color = 0xFFFFFF;
    luzTerreno = false;
    mostrada = true;
    cajaMinima = cajaMaxima = CrearVector3(kCajaVacia, kCajaVacia, kCajaVacia);
    // On a repeated Init the buffers may already exist and hold old particles, so those are
    // emptied; the rest wait for CrearBuffers.
    for (CBufferParticulas* buffer : {&buffers[0], &buffers[1], &interpolado}) {
        if (buffer->IsIniciado()) {
            buffer->Vaciar();
        }
    }
    iniciada = true;
    return 0;
}

int32_t CEfecto::CrearBuffers(CGestorEfectos* gestor) {
    for (CBufferParticulas* buffer : {&buffers[0], &buffers[1], &interpolado}) {
        const int32_t resultado = buffer->Init(capacidad, gestor);
        if (resultado != 0) {
            return resultado;
        }
    }
    return 0;
}

void CEfecto::PonerPosicion(float x, float y, float z) {
    posicionAnterior = posicion;
    posicion = CrearVector3(x, y, z);
}

void CEfecto::PonerIntensidad(float valor) { intensidad = std::clamp(valor, 0.0f, 1.0f); }

void CEfecto::Emitir() {
    if (emisor) {
        emisor->Emitir(1, this, destino);
    }
}

void CEfecto::Actualizar(uint32_t tiempoMs) {
    // Both buffers have to be empty, since one can still hold particles to blend after the other
    // has run out.
    if (parando && activo && buffers[0].IsVacio() && buffers[1].IsVacio()) {
        activo = false;
        parando = false;
    }
    // Flipped before the updater runs, so DarActual already names this tick's buffer there.
    actual = 1 - actual;
    if (actualizador) {
        actualizador->Actualizar(this, tiempoMs);
    }
}

void CEfecto::Interpolar(void*, float t) {
    InterpolarParticulas(t);
    posicionInterpolada = posicion.Escalar(t).Sumar(posicionAnterior.Escalar(1.0f - t));
    CalcularCaja();
    interpolada = true;
}

void CEfecto::InterpolarParticulas(float t) {
    interpolado.Vaciar();
    const CBufferParticulas& nuevo = buffers[actual];
    const CBufferParticulas& viejo = buffers[1 - actual];
    for (int32_t i = 0; i < nuevo.DarNumero() && i < viejo.DarNumero(); i++) {
        const TParticula& o = viejo[i];
        const TParticula& n = nuevo[i];
        // No life in the older buffer means no start point to blend from, so a newborn is first
        // drawn a tick later.
        if (o.vida == 0) {
            continue;
        }
        // Died in the newer tick: it stays at its old place with its old life, unblended, for the
        // frames up to the next tick.
        if (n.vida == 0) {
            interpolado.Agregar(o);
            continue;
        }
        TParticula p = n;
        p.x = (1.0f - t) * o.x + t * n.x;
        p.y = (1.0f - t) * o.y + t * n.y;
        p.z = (1.0f - t) * o.z + t * n.z;
        // The fraction is cut off: lives 100 and 80 at t = 0.25 give 75 + 20 = 95.
        p.vida = uint32_t((1.0f - t) * float(o.vida) + t * float(n.vida));
        interpolado.Agregar(p);
    }
}

void CEfecto::CalcularCaja() {
    constexpr float kMax = std::numeric_limits<float>::max();
    // Starts inside out so that the first living particle sets both corners; with none alive the
    // box stays inverted.
    cajaMinima = CrearVector3(kMax, kMax, kMax);
    cajaMaxima = CrearVector3(-kMax, -kMax, -kMax);
    for (int32_t i = 0; i < interpolado.DarNumero(); i++) {
        const TParticula& p = interpolado[i];
        if (p.vida == 0) {
            continue;
        }
        cajaMinima.x = std::min(cajaMinima.x, p.x - radioParticula);
        cajaMinima.y = std::min(cajaMinima.y, p.y - radioParticula);
        cajaMinima.z = std::min(cajaMinima.z, p.z - radioParticula);
        cajaMaxima.x = std::max(cajaMaxima.x, p.x + radioParticula);
        cajaMaxima.y = std::max(cajaMaxima.y, p.y + radioParticula);
        cajaMaxima.z = std::max(cajaMaxima.z, p.z + radioParticula);
    }
}

void CEfecto::DarCaja(TVector3* minimo, TVector3* maximo) {
    *minimo = cajaMinima;
    *maximo = cajaMaxima;
}

void CEfecto::Dibujar(CRenderContext* contexto) {
    if (dibujador) {
        dibujador->Dibujar(this, contexto);
    }
}
