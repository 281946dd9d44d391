#pragma once
// The simplest group actions: the whole group to a point in formation (type 5), to a point to
// hold it (type 4), waiting (type 0), and the two stances that only set the attitude the
// movement controller reacts to (types 10 and 13).
#include <cstdint>

#include "ai/groups/AccionBatallon.h"
#include "base/Vector2D.h"

// Type 5; also the base of the route actions.
class CAccionBatallonMover : public CAccionBatallon {
public:
    // The base initialisation; each live member's place is where its troop stands; the target
    // clamped into the map; mutual support off. The base result.
    int Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
             const TVector2D& punto, float nuevoRumbo, int32_t nuevaActitud);
    // When initialised, the members' speeds set again, then the base End.
    void End() override;
    void Update() override;
    bool HaTerminado() override;
    void Start() override;
    bool AdmiteTropas() override { return true; }
    void TropaAnyadida(TMiembroBatallon* miembro) override;
    int32_t GetTipo() const override { return ACCION_BATALLON_MOVER; }
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    const TVector2D& DarObjetivo() const { return objetivo; }
    float DarRumbo() const { return rumbo; }

protected:
    TVector2D objetivo;
    float rumbo = -1.0f;
    uint8_t apoyoMutuo = 0;
};

// Type 4: states 0 on the way, 1 in place (it does not go back).
class CAccionBatallonOcuparPosicion : public CAccionBatallon {
public:
    enum : int32_t { EN_CAMINO = 0, EN_POSICION = 1 };

    // The base initialisation; the point kept as given and the troops sent there at once.
    int Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
             const TVector2D& punto, float nuevoRumbo, int32_t nuevaActitud);
    void Update() override;
    bool HaTerminado() override;
    bool AdmiteTropas() override { return true; }
    void TropaAnyadida(TMiembroBatallon* miembro) override;
    int32_t GetTipo() const override { return ACCION_BATALLON_OCUPAR_POSICION; }
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    const TVector2D& DarObjetivo() const { return objetivo; }
    int32_t DarEstado() const { return estado; }

private:
    // The free members that wandered from their places go back.
    void Recolocar();

    TVector2D objetivo;
    float rumbo = -1.0f;
    int32_t estado = EN_CAMINO;
};

// Type 0: only the movement controller steps; never done.
class CAccionBatallonEsperar : public CAccionBatallon {
public:
    // The base initialisation, offensive or defensive.
    int Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
             bool ofensiva);
    void Update() override;
    bool HaTerminado() override { return false; }
    bool AdmiteTropas() override { return true; }
    int32_t GetTipo() const override { return ACCION_BATALLON_ESPERAR; }
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
};

// Types 10 and 13: the stance's attitude set, done at once so the tactic goes on.
class CAccionBatallonPostura : public CAccionBatallon {
public:
    void Update() override;
    bool HaTerminado() override { return true; }
    bool AdmiteTropas() override { return true; }
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
};

class CAccionBatallonDefender : public CAccionBatallonPostura {
public:
    // The base initialisation, defensive.
    int Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion);
    int32_t GetTipo() const override { return ACCION_BATALLON_DEFENDER; }
};

class CAccionBatallonAtacar : public CAccionBatallonPostura {
public:
    // The base initialisation, offensive.
    int Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion);
    int32_t GetTipo() const override { return ACCION_BATALLON_ATACAR; }
};
