#pragma once
// A fixed block of particles whose storage comes from the effects manager's arena. Removing a
// particle moves the last one into its place: order is not kept.
#include <cstdint>

#include "engine3d/effects/Particula.h"

class CGestorEfectos;

class CBufferParticulas {
public:
    // 0, or 1 when the arena gives no block.
    [[nodiscard]] int32_t Init(int32_t capacidad, CGestorEfectos* gestor);
    // The block stays with the arena, which is emptied with the manager.
    void End() { iniciado = false; }
    void Vaciar() { numero = 0; }
    // A full buffer drops the particle.
    void Agregar(const TParticula& particula);
    void Quitar(int32_t indice);

    bool IsIniciado() const { return iniciado; }
    bool IsVacio() const { return numero == 0; }
    int32_t DarNumero() const { return numero; }
    int32_t DarCapacidad() const { return capacidad; }
    TParticula& operator[](int32_t i) { return particulas[i]; }
    const TParticula& operator[](int32_t i) const { return particulas[i]; }

private:
    bool iniciado = false;
    int32_t capacidad = 0;
    TParticula* particulas = nullptr;
    int32_t numero = 0;
};
