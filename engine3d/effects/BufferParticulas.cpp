/*
 * Keeps the living particles packed in slots 0 to numero - 1 of a block that is reserved once and
 * never grows.
 */
#include "engine3d/effects/BufferParticulas.h"

#include "engine3d/effects/GestorEfectos.h"

int32_t CBufferParticulas::Init(int32_t nuevaCapacidad, CGestorEfectos* gestor) {
    End();
    capacidad = 0;
    numero = 0;
    // Cleared before the checks, so after a failed Init the capacity is 0 and Agregar drops
    // everything.
    particulas = nullptr;
    if (nuevaCapacidad <= 0 || gestor == nullptr) {
        return 1;
    }
    particulas = static_cast<TParticula*>(
        gestor->ReservarParticulas(nuevaCapacidad * int32_t(sizeof(TParticula))));
    if (particulas == nullptr) {
        return 1;
    }
    capacidad = nuevaCapacidad;
    iniciado = true;
    return 0;
}

void CBufferParticulas::Agregar(const TParticula& particula) {
    if (numero < capacidad) {
        particulas[numero++] = particula;
    }
}

void CBufferParticulas::Quitar(int32_t indice) {
    if (numero <= 0 || indice < 0 || indice >= numero) {
        return;
    }
    particulas[indice] = particulas[numero - 1];
    // Marks the vacated slot dead; when indice is the last one, the copy above changes nothing.
    particulas[numero - 1].vida = 0;
    numero--;
}
