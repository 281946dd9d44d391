#pragma once
// The flights of a projectile. The plain flight holds what every flight shares (its projectile,
// speed, scatter, start and end points, direction and progress) and does not move on its own; the
// straight flight skims the ground at the height it was released, a little past the weapon's
// reach, and stops at the first obstacle; the arc flies a parabola to its (scattered) end and
// stops early where it meets a wall. They run only while started (state 1): a held projectile is
// placed by its shooter.
#include <cstdint>

#include "base/Vector3.h"
#include "movement/Movimiento.h"

class CProyectil;

class CMovimientoProyectil : public CMovimiento {
public:
    ~CMovimientoProyectil() override { CMovimientoProyectil::End(); }
    using CMovimiento::Init;

    // Belongs to the projectile with that speed per tick; every point and the progress at 0.
    // 0, or the base's error.
    [[nodiscard]] virtual int InitVuelo(CProyectil* proyectil, float velocidad);
    // Computes the flight from the start point to the target point; nothing for the plain one.
    virtual void Apuntar(const TVector3& /*inicio*/, const TVector3& /*objetivo*/) {}
    // The number the projectile saves and loads its flight under.
    virtual int DarTipoVuelo() const { return TIPO_MOVIMIENTO_PROYECTIL; }
    // Under way: state 1, one step of progress made.
    void Arrancar();

    int DarTipo() const override { return DarTipoVuelo(); }
    // The base record, then speed, start, end, direction, scatter, progress and step.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void ActualizarParado() override {}
    void ActualizarAvance() override {}
    void ActualizarGiro() override {}
    void ActualizarEstado3() override {}
    void ActualizarEstado4() override {}

    CProyectil* DarProyectil() const { return pProyectil; }
    float DarVelocidadVuelo() const { return fVelocidadVuelo; }
    // Takes effect at the next aim (a grapeshot's scattered shots vary it before release).
    void PonerVelocidadVuelo(float velocidad) { fVelocidadVuelo = velocidad; }
    float DarDispersion() const { return fDispersion; }
    void PonerDispersion(float radio) { fDispersion = radio; }
    const TVector3& DarInicio() const { return vInicio; }
    const TVector3& DarFin() const { return vFin; }
    const TVector3& DarDireccion() const { return vDireccion; }
    float DarProgreso() const { return fProgreso; }
    float DarPaso() const { return fPaso; }

protected:
    CProyectil* pProyectil = nullptr;  // not owned
    float fVelocidadVuelo = 0.0f;
    float fDispersion = 0.0f;
    TVector3 vInicio;
    TVector3 vFin;
    TVector3 vDireccion;
    float fProgreso = 0.0f;
    float fPaso = 0.0f;
};

class CMovimientoProyectilRecto : public CMovimientoProyectil {
public:
    [[nodiscard]] int InitVuelo(CProyectil* proyectil, float velocidad) override;
    // Straight at the target, no scatter: the speed along the unit direction, and a step of
    // progress that reaches 1.0 after the weapon's maximum range.
    void Apuntar(const TVector3& inicio, const TVector3& objetivo) override;
    int DarTipoVuelo() const override { return TIPO_MOVIMIENTO_PROYECTIL_RECTO; }
    // One step at the same height above the ground, unless the way is blocked: then it strikes
    // where it is.
    void ActualizarAvance() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

private:
    bool EstaBloqueado(const TVector3& desde, const TVector3& hasta, float subida) const;
    float DarSuelo(const TVector3& punto, uint32_t palabraOrigen) const;

    int32_t nReservado = 0;
};

class CMovimientoProyectilParabolico : public CMovimientoProyectil {
public:
    using CMovimientoProyectil::InitVuelo;
    // With the shooter's height factor of the arc.
    [[nodiscard]] int InitVuelo(CProyectil* proyectil, float velocidad, float factorAltura);
    // The parabola from the start to the end point, the end scattered unless the shot is aimed
    // at an entity; its apex over the midpoint.
    void Apuntar(const TVector3& inicio, const TVector3& objetivo) override;
    int DarTipoVuelo() const override { return TIPO_MOVIMIENTO_PROYECTIL_PARABOLICO; }
    // One step along the parabola; a wall met on the way ends the flight one step short, and
    // the end of the arc strikes or catches.
    void ActualizarAvance() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // Height at progress t.
    float DarAltura(float t) const { return fA * t * t + fB * t + fC; }
    const TVector3& DarMedio() const { return vMedio; }
    float DarFactorAltura() const { return fFactorAltura; }

private:
    TVector3 Dispersar(const TVector3& objetivo) const;
    float DarApice() const;
    bool ChocaConMuralla(const TVector3& punto) const;
    void TerminarArco();

    int32_t nReservado = 0;
    float fA = 0.0f;
    float fB = 0.0f;
    float fC = 0.0f;
    float fFactorAltura = 0.0f;
    TVector3 vMedio;
};

// An empty flight of the saved type (0 arc, 1 straight, 2 plain); null for another type or when
// out of memory.
CMovimientoProyectil* CrearVuelo(int32_t tipo);
