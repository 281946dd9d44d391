#pragma once
// The updaters: once per tick each reads the older buffer of its effect and writes the newer one,
// moving every living particle by its velocity for the tick and ageing it by the time passed.
// Dead particles leave both buffers at the same index.
#include <cstdint>

#include "base/Vector3.h"
#include "engine3d/effects/Particula.h"

class CEfecto;

class CActualizadorParticulas {
public:
    virtual ~CActualizadorParticulas() = default;
    // One tick of the effect's particles at the effects clock tiempoMs.
    virtual void Actualizar(CEfecto* efecto, uint32_t tiempoMs);
    // 0; the next update only records the time.
    int32_t Init() {
        primeraVez = true;
        return 0;
    }

protected:
    // Called once per tick before the particles.
    virtual void Preparar(CEfecto*) {}
    // The distance of one tick for the particle, before its birth intensity.
    virtual TVector3 Velocidad(const TParticula& o) = 0;
    virtual bool ConTurbulencia() const { return true; }

    bool primeraVez = true;
    uint32_t ultimoTiempo = 0;

private:
    // Writes w from o; false when the particle is dead.
    bool Paso(CEfecto* efecto, TParticula& o, TParticula& w, uint32_t dt);
};

// Flames and embers: straight up, leaning with the weather's wind.
class CActualizadorAscenso : public CActualizadorParticulas {
public:
    void PonerVelocidad(float v, uint32_t pasosSegundo) { velocidad = v * EscalaRitmo(pasosSegundo); }

protected:
    void Preparar(CEfecto* efecto) override;
    TVector3 Velocidad(const TParticula& o) override;

private:
    float velocidad = 0.0f;
    TVector3 viento;
};

struct TParamsExplosion {
    TVector3 velocidadBase;
    float dispersion = 0.0f;
    TVector3 aceleracion;
};

// Each particle leaves in its own fixed direction of a cone around the base velocity.
class CActualizadorExplosion : public CActualizadorParticulas {
public:
    CActualizadorExplosion();
    void PonerParametros(const TParamsExplosion& nuevos, uint32_t pasosSegundo);
    const TParamsExplosion& DarParametros() const { return parametros; }

protected:
    TVector3 Velocidad(const TParticula& o) override;

private:
    TParamsExplosion parametros;
    // Tells the cones of different updaters apart; fixed per instance.
    uint32_t semilla = 0;
};

// Smoke: its own velocity plus a tenth of the weather's wind.
class CActualizadorHumo : public CActualizadorParticulas {
public:
    void PonerVelocidad(const TVector3& v, uint32_t pasosSegundo) {
        velocidad = v.Escalar(EscalaRitmo(pasosSegundo));
    }

protected:
    void Preparar(CEfecto* efecto) override;
    TVector3 Velocidad(const TParticula& o) override;

private:
    TVector3 velocidad;
    TVector3 viento;
};

// Particles turning with their serial number at one speed, outside the turbulence.
class CActualizadorGiratorio : public CActualizadorParticulas {
public:
    void PonerVelocidad(float v, uint32_t pasosSegundo) { velocidad = v * EscalaRitmo(pasosSegundo); }

protected:
    bool ConTurbulencia() const override { return false; }

    float velocidad = 0.0f;
};

// Each particle rises on its own slanted line.
class CActualizadorEspiral : public CActualizadorGiratorio {
protected:
    TVector3 Velocidad(const TParticula& o) override;
};

// Almost horizontal drift with a random wobble.
class CActualizadorRemolino : public CActualizadorGiratorio {
protected:
    TVector3 Velocidad(const TParticula& o) override;
};
