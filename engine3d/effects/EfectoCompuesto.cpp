/*
 * Forwards each call to a list of part effects, in the order they were added, and merges their
 * boxes into one. Parts have to be added after Init, which empties the list. The composite creates
 * no buffers for itself, and its tick leaves the ending of a stopping effect to the parts.
 */
#include "engine3d/effects/EfectoCompuesto.h"

#include <algorithm>
#include <limits>

int32_t CEfectoCompuesto::Init(CListaEfectos* nuevaLista) {
    Reset();
    // Reset clears the list only on a started effect, so it is cleared here in either case.
    partes.clear();
    return CEfecto::Init(nuevaLista, 1, nullptr, nullptr, nullptr, nullptr);
}

void CEfectoCompuesto::Reset() {
    if (iniciada) {
        // Drops the pointers only; the parts themselves are not destroyed.
        partes.clear();
    }
    iniciada = false;
}

int32_t CEfectoCompuesto::CrearBuffers(CGestorEfectos* gestor) {
    for (CEfecto* parte : partes) {
        const int32_t resultado = parte->CrearBuffers(gestor);
        if (resultado != 0) {
            return resultado;
        }
    }
    return 0;
}

void CEfectoCompuesto::Activar(bool activar) {
    for (CEfecto* parte : partes) {
        parte->Activar(activar);
    }
}

bool CEfectoCompuesto::IsActivo() const {
    // False with no parts, so an empty composite counts as finished.
    return std::any_of(partes.begin(), partes.end(),
                       [](const CEfecto* parte) { return parte->IsActivo(); });
}

void CEfectoCompuesto::Actualizar(uint32_t tiempoMs) {
    for (CEfecto* parte : partes) {
        parte->Actualizar(tiempoMs);
    }
}

void CEfectoCompuesto::Interpolar(void* contexto, float t) {
    constexpr float kMax = std::numeric_limits<float>::max();
    cajaMinima = CrearVector3(kMax, kMax, kMax);
    cajaMaxima = CrearVector3(-kMax, -kMax, -kMax);
    for (CEfecto* parte : partes) {
        parte->Interpolar(contexto, t);
        TVector3 minimo, maximo;
        parte->DarCaja(&minimo, &maximo);
        // Runs after the part's own Interpolar, which refreshes its box. An inverted box from a
        // part with no living particles changes nothing here: its minimum is the largest float and
        // its maximum the lowest.
        cajaMinima = CrearVector3(std::min(cajaMinima.x, minimo.x), std::min(cajaMinima.y, minimo.y),
                                  std::min(cajaMinima.z, minimo.z));
        cajaMaxima = CrearVector3(std::max(cajaMaxima.x, maximo.x), std::max(cajaMaxima.y, maximo.y),
                                  std::max(cajaMaxima.z, maximo.z));
    }
    interpolada = true;
}

void CEfectoCompuesto::Dibujar(CRenderContext* contexto) {
    for (CEfecto* parte : partes) {
        parte->Dibujar(contexto);
    }
}

void CEfectoCompuesto::PonerPosicion(float x, float y, float z) {
    for (CEfecto* parte : partes) {
        parte->PonerPosicion(x, y, z);
    }
    CEfecto::PonerPosicion(x, y, z);
}

void CEfectoCompuesto::PonerIntensidad(float valor) {
    CEfecto::PonerIntensidad(valor);
    for (CEfecto* parte : partes) {
        // Parts get the raw value, not the clamped one, and clamp it in their own PonerIntensidad.
        parte->PonerIntensidad(valor);
    }
}
