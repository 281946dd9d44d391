#pragma once
// The movement object of a troop, a soldier or a projectile: where it is heading, how fast and how
// quickly it turns, the wall section under it, and the heading it takes when its route ends. The
// path following itself lands with the movement work; until then a movement object keeps what it
// is told and stays where it is, which is what a headless world that never walks needs.
#include <cstdint>

#include "base/Vector2D.h"

// Movement flag bits.
enum : uint32_t {
    FLAG_MOVIMIENTO_ORIENTACION_FINAL = 0x40,  // take orientacionFinal at the end of the route
    FLAG_MOVIMIENTO_VELOCIDAD_FIJA = 0x80,     // the speed stays as set
};

// Movement states.
enum : int32_t { MOVIMIENTO_PARADO = 0 };

class CMovimiento {
public:
    CMovimiento() = default;
    virtual ~CMovimiento() = default;
    CMovimiento(const CMovimiento&) = delete;
    CMovimiento& operator=(const CMovimiento&) = delete;

    // One logic step: the tick count grows.
    virtual void Actualizar() { ticks++; }
    virtual void PonerVelocidad(float nueva) { velocidad = nueva; }
    virtual void PonerMuralla(int32_t id) { idMuralla = id; }
    // Moving to a point is accepted; the walk itself is the movement work's.
    virtual bool MoverA(const TVector2D& /*punto*/) { return true; }
    virtual void Girar(float /*orientacion*/) {}
    // Stops where it stands.
    virtual void Parar() { estado = MOVIMIENTO_PARADO; }

    // The heading to take when the route ends.
    void PonerOrientacionFinal(float orientacion) {
        flags |= FLAG_MOVIMIENTO_ORIENTACION_FINAL;
        orientacionFinal = orientacion;
    }
    // Radians per tick.
    void PonerVelocidadGiro(float nueva) { velocidadGiro = nueva; }

    int32_t DarEstado() const { return estado; }
    uint32_t DarFlags() const { return flags; }
    float DarVelocidad() const { return velocidad; }
    float DarVelocidadGiro() const { return velocidadGiro; }
    float DarOrientacionFinal() const { return orientacionFinal; }
    // The wall section it stands on, -1 on the ground.
    int32_t DarMuralla() const { return idMuralla; }
    uint32_t DarTicks() const { return ticks; }

protected:
    int32_t estado = MOVIMIENTO_PARADO;
    uint32_t flags = 0;
    float velocidad = 0.0f;
    float velocidadGiro = 0.0f;
    float orientacionFinal = 0.0f;
    int32_t idMuralla = -1;
    uint32_t ticks = 0;
};
