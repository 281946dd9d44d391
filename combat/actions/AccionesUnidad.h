#pragma once
// The soldier actions: turning, the three walks, walking or running, loading or unloading the
// weapon, taking or leaving the planted stance, lying in ambush or rising, and waiting. Each
// drives the soldier's movement or asks its body, and finishes once the soldier has reached the
// state asked for. Every start returns IniciarEnUnidad's result (0), and on a failure ends the
// action and changes nothing else.
#include <cstdint>

#include "base/Vector2D.h"
#include "combat/actions/Accion.h"

// Loads (true) or unloads the weapon.
class CAccionArmaUnidad : public CAccion {
public:
    [[nodiscard]] int Iniciar(CUnidad* unidad, bool nuevaCargar);
    bool Actualizar() override;
    bool HaTerminado() const override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

private:
    bool cargar = false;
};

// Turns to a heading.
class CAccionGirarUnidad : public CAccion {
public:
    [[nodiscard]] int Iniciar(CUnidad* unidad, float nuevaOrientacion);
    bool Actualizar() override;
    bool HaTerminado() const override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

private:
    float orientacion = 0.0f;
};

// Walks to a point (clamped into the map), then turns to a final heading.
class CAccionAndarUnidad : public CAccion {
public:
    [[nodiscard]] int Iniciar(CUnidad* unidad, const TVector2D& nuevoPunto,
                              float nuevaOrientacionFinal, int32_t idMuralla);
    bool Actualizar() override;
    bool HaTerminado() const override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

private:
    float orientacionFinal = 0.0f;
    TVector2D punto;
};

// Walks or runs to a point (clamped into the map).
class CAccionMoverUnidad : public CAccion {
public:
    [[nodiscard]] int Iniciar(CUnidad* unidad, const TVector2D& nuevoPunto, bool nuevoCorrer,
                              int32_t idMuralla);
    bool Actualizar() override;
    bool HaTerminado() const override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

private:
    bool correr = false;
    TVector2D punto;
};

// Turns to a heading, then walks to a point, again and again until it stands there or the
// movement refuses.
class CAccionGirarYAndarUnidad : public CAccion {
public:
    [[nodiscard]] int Iniciar(CUnidad* unidad, float nuevaOrientacion, const TVector2D& nuevoPunto,
                              int32_t nuevaMuralla);
    bool Actualizar() override;
    bool HaTerminado() const override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

private:
    float orientacion = 0.0f;
    TVector2D punto;
    int32_t idMuralla = -1;
};

// Faces a point, walks to it, then turns to a final heading.
class CAccionEncararYAndarUnidad : public CAccion {
public:
    [[nodiscard]] int Iniciar(CUnidad* unidad, const TVector2D& nuevoPunto,
                              float nuevaOrientacionFinal, int32_t nuevaMuralla);
    bool Actualizar() override;
    bool HaTerminado() const override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;
    const TVector2D& DarPunto() const { return punto; }

private:
    float orientacionEncarar = 0.0f;
    float orientacionFinal = 0.0f;
    int32_t idMuralla = -1;
    TVector2D punto;
};

// Takes (true) or leaves the planted stance.
class CAccionPlantarUnidad : public CAccion {
public:
    [[nodiscard]] int Iniciar(CUnidad* unidad, bool nuevoPlantar);
    bool Actualizar() override;
    bool HaTerminado() const override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

private:
    bool plantar = false;
};

// Lies in ambush (true) or rises.
class CAccionEmboscarUnidad : public CAccion {
public:
    [[nodiscard]] int Iniciar(CUnidad* unidad, bool nuevoEmboscar);
    bool Actualizar() override;
    bool HaTerminado() const override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

private:
    bool emboscar = false;
};

// Waits a number of seconds (15 ticks each), playing the named animation once when a name is
// given.
class CAccionEsperarUnidad : public CAccion {
public:
    [[nodiscard]] int Iniciar(CUnidad* unidad, float segundos, const char* animacion);
    bool Actualizar() override;
    bool HaTerminado() const override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    int32_t DarTicksRestantes() const { return ticksRestantes; }

private:
    int32_t ticksRestantes = 0;
};
