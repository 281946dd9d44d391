#pragma once
// What the meadows, the bodies, the projectiles and the troops' markers ask of the 3D engine's
// effect manager (CGestorEfectos) and of the effects it plays: start an effect, find it again,
// set it up, place it, and hand a meadow fire the points of the burning cells. The frame's view
// test is here too, since the frame step reaches no render context. The engine implements it; a
// headless world has none, and no fire is shown.
#include <cstdint>

#include "base/Vector3.h"

// Effect type of the fire with smoke over a meadow.
constexpr int32_t kEfectoFuegoConHumoPradera = 16;
// Results of TestEsfera.
constexpr int kEsferaDentro = 1;
constexpr int kEsferaFuera = 2;
constexpr int kEsferaCortada = 3;
constexpr int kParametrosFuegoPradera = 6;

// One point of a fire effect. The effect writes its own id into activo when it takes the point;
// 0 means the point is in no effect.
struct TPuntoEfecto {
    int32_t activo = 0;
    TVector3 posicion;
    float intensidad = 1.0f;
    int32_t reservado = 0;
};

// Effect types the soldiers' bodies start.
constexpr int32_t kEfectoOndaAgua = 5;
constexpr int32_t kEfectoFuegoConHumoNegro = 7;
// The fire of a burning gate, which follows the gate's opening and closing.
constexpr int32_t kEfectoFuegoConHumoNegroPuerta = 12;
constexpr int32_t kModoFuegoPuertaAbierta = 1;
constexpr int32_t kModoFuegoPuertaCerrando = 3;
constexpr int32_t kEfectoHumoRastro = 11;
// The priority the bodies start their effects with.
constexpr int32_t kPrioridadEfectoCuerpo = 50;

// One live instance of an effect type; id 0 names none.
struct TManejadorEfecto {
    int32_t id = 0;
    int32_t tipo = 0;
};

// The values an effect is configured with, as its type reads them; flags count 1 or 0.
constexpr int kMaxParametrosEfecto = 9;
struct TParametrosEfecto {
    float valores[kMaxParametrosEfecto] = {};
    int numero = 0;
};

class IGestorEfectos {
public:
    virtual ~IGestorEfectos() = default;

    // Starts an effect of the type at the point; its handle, or 0 when none was started.
    virtual int32_t LanzarEfecto(int32_t tipo, const TVector3& punto, int32_t a, int32_t b) = 0;
    // Whether the handle still names a live effect.
    virtual bool ExisteEfecto(int32_t handle) = 0;
    // Sets a meadow fire up for the scene with its two parameter sets.
    virtual void IniciarFuegoPradera(int32_t handle, const float (&parametrosA)[kParametrosFuegoPradera],
                                     const float (&parametrosB)[kParametrosFuegoPradera]) = 0;
    // Enters the effect in the world's effect list.
    virtual void RegistrarEfecto(int32_t handle) = 0;
    virtual void PonerOpcionEfecto(int32_t handle, uint32_t opcion) = 0;
    virtual void AnyadirPuntoEfecto(int32_t handle, TPuntoEfecto* punto) = 0;
    virtual void QuitarPuntoEfecto(int32_t handle, TPuntoEfecto* punto) = 0;
    // The current view against a sphere: kEsferaDentro, kEsferaFuera or kEsferaCortada.
    virtual int TestEsfera(const TVector3& centro, float radio) = 0;

    // The effects of the bodies, by handle. These defaults, for services that draw no bodies,
    // start nothing and find nothing, which the bodies take as an exhausted pool.
    // A free instance of the type at the point; its handle, with id 0 when the pool is spent.
    // valor stands where the engine passes its render context: 0 from the simulation.
    virtual TManejadorEfecto LanzarEfectoPrioridad(int32_t /*tipo*/, const TVector3& /*punto*/,
                                                   int32_t /*valor*/, int32_t /*prioridad*/) {
        return {};
    }
    // Whether the handle names a live instance.
    virtual bool BuscarEfecto(const TManejadorEfecto& /*efecto*/) { return false; }
    // Configures the instance with one parameter block (its type says which).
    virtual void ConfigurarEfecto(const TManejadorEfecto& /*efecto*/, int /*bloque*/,
                                  const TParametrosEfecto& /*parametros*/) {}
    virtual void RegistrarManejador(const TManejadorEfecto& /*efecto*/) {}
    virtual void DesregistrarManejador(const TManejadorEfecto& /*efecto*/) {}
    virtual bool EstaRegistrado(const TManejadorEfecto& /*efecto*/) { return false; }
    virtual void ActivarEfecto(const TManejadorEfecto& /*efecto*/, bool /*activo*/) {}
    // Whether the instance's current entry is active (emitting); false for a handle that names
    // none.
    virtual bool EstaActivoEfecto(const TManejadorEfecto& /*efecto*/) { return false; }
    // Starts the instance again from the point, as a fresh one of its type would.
    virtual void ReiniciarEfecto(const TManejadorEfecto& /*efecto*/, const TVector3& /*punto*/) {}
    virtual void ColocarEfecto(const TManejadorEfecto& /*efecto*/, const TVector3& /*punto*/) {}
    virtual void PonerPuntoInicioEfecto(const TManejadorEfecto& /*efecto*/,
                                        const TVector3& /*punto*/) {}
    // Clamped to 0..1 by the effect.
    virtual void PonerIntensidadEfecto(const TManejadorEfecto& /*efecto*/, float /*intensidad*/) {}
    virtual void MostrarEfecto(const TManejadorEfecto& /*efecto*/, bool /*mostrado*/) {}
    // A burning gate's fire takes the mode of the gate (kModoFuegoPuerta...).
    virtual void PonerModoEfecto(const TManejadorEfecto& /*efecto*/, int32_t /*modo*/) {}
    // A water ring emits at the point with that step, following the master ring (id 0 none);
    // whether it emitted.
    virtual bool EmitirOndaAgua(const TManejadorEfecto& /*efecto*/, const TVector3& /*punto*/,
                                float /*paso*/, const TManejadorEfecto& /*maestra*/) {
        return false;
    }
    // The instance stops after that many updates (0 at once) and goes back to its pool.
    virtual void LiberarTrasActualizaciones(const TManejadorEfecto& /*efecto*/,
                                            int32_t /*actualizaciones*/) {}
};
