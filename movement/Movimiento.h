#pragma once
// The movement object of a troop, a soldier or a projectile: where it is heading, how fast and how
// quickly it turns, the wall section under it, and the heading it takes when its route ends. The
// path following itself lands with the movement work; until then a movement object keeps what it
// is told and stays where it is, which is what a headless world that never walks needs.
#include <cstdint>

#include "base/Vector2D.h"

// Troop movement flag bits.
enum : uint32_t {
    FLAG_MOVIMIENTO_ORIENTACION_FINAL = 0x40,  // take orientacionFinal at the end of the route
    FLAG_MOVIMIENTO_VELOCIDAD_FIJA = 0x80,     // the speed stays as set
};

// Soldier movement flag bits.
enum : uint32_t {
    FLAG_MOVIMIENTO_UNIDAD_INICIADA = 0x1,
    // Climbing: the movement sets the soldier's height itself (a route over walls, a ladder), so
    // the ground does not take it over, and it refuses new walks, turns and stops.
    FLAG_MOVIMIENTO_ESCALADA = 0x10,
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
    // Whether the owner faces the way it walks (on by default); a formation that keeps its
    // soldiers' headings turns it off.
    void PonerOrientar(bool valor) { orientar = valor ? 1 : 0; }
    bool DebeOrientar() const { return orientar != 0; }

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
    uint8_t orientar = 1;
};
