#pragma once
// What the meadows ask of the 3D engine's effect manager (CGestorEfectos) and of the fire with
// smoke over a meadow it plays (CEfectoFuegoConHumoPradera): start an effect, find it again, set
// it up, and hand it the points of the burning cells. The frame's view test is here too, since the
// frame step reaches no render context. The engine implements it; a headless world has none, and
// no fire is shown.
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
};
