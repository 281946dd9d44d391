#pragma once
// A thrown object in flight or at rest, as the world sees it until the movement's own work lands:
// its id in the world's projectile index, its definition, its state word, the troop it hit, the
// entity that threw it, its position and heading, and the per-tick and per-frame steps.
#include <cstdint>

#include "base/Vector3.h"

class CMundo;
struct TDefProyectil;

// State word bits.
enum : uint32_t {
    PROYECTIL_TERMINADO = 0x20,      // its flight is over
    PROYECTIL_EN_SUELO = 0x40,       // it came down on the ground
    PROYECTIL_IMPACTO_TROPA = 0x80,  // it hit the troop of idObjetivo
    PROYECTIL_REPOSO = 0x400,        // it rests where it fell and stays in the world
};

class CProyectil {
public:
    CProyectil() = default;
    virtual ~CProyectil() = default;
    CProyectil(const CProyectil&) = delete;
    CProyectil& operator=(const CProyectil&) = delete;

    // Enters the world's projectile index under a fresh id, with its definition and thrower.
    // 0, or 1 when the index refuses it (the projectile then has no world).
    [[nodiscard]] int Init(CMundo* nuevoMundo, const TDefProyectil* nuevaDefinicion,
                           int32_t idTirador);
    // One logic step of its flight.
    virtual void Actualizar() {}
    // One frame between two steps.
    virtual void ActualizarInterpolado(float /*a*/, float /*b*/) {}
    // Leaves the world's projectile index and both projectile lists.
    void Eliminar();
    // Placed where a troop carries it.
    void Colocar(const TVector3& punto, float nuevoAngulo) {
        posicion = punto;
        angulo = nuevoAngulo;
    }

    int32_t DarId() const { return id; }
    const TDefProyectil* DarDefinicion() const { return definicion; }
    uint32_t DarEstado() const { return estado; }
    void PonerEstado(uint32_t nuevo) { estado = nuevo; }
    int32_t DarIdObjetivo() const { return idObjetivo; }
    void PonerIdObjetivo(int32_t nuevo) { idObjetivo = nuevo; }
    int32_t DarIdTirador() const { return idTirador; }
    const TVector3& DarPosicion() const { return posicion; }
    void PonerPosicion(const TVector3& nueva) { posicion = nueva; }
    float DarAngulo() const { return angulo; }

private:
    int32_t id = -1;
    CMundo* mundo = nullptr;
    const TDefProyectil* definicion = nullptr;
    uint32_t estado = 0;
    int32_t idObjetivo = -1;
    int32_t idTirador = -1;
    TVector3 posicion;
    float angulo = 0.0f;
};

// Takes the projectile out of the world and frees it; null is ignored.
void DestruirProyectil(CProyectil* proyectil);
