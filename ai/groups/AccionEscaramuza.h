#pragma once
// Type 14: every troop of the group fights what it sees on its own. A full pass every 15 steps
// moves each free troop to the best cell against the enemies in its sight and those attacking
// it; between passes only the idle troops are looked at. The attitude that never fights keeps
// the movement controller off the troops; the action is over once the group has counted 76
// steps without an enemy, in all.
#include <cstdint>

#include "ai/groups/AccionBatallon.h"

class CTropa;

class CAccionBatallonEscaramuza : public CAccionBatallon {
public:
    CAccionBatallonEscaramuza() = default;
    // The base End, which this type's own End skips.
    ~CAccionBatallonEscaramuza() override { CAccionBatallon::End(); }
    CAccionBatallonEscaramuza(const CAccionBatallonEscaramuza&) = delete;
    CAccionBatallonEscaramuza& operator=(const CAccionBatallonEscaramuza&) = delete;

    // The base initialisation; the first step makes a full pass.
    int Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion);
    // Leaves the group's running as it is; destruction still runs the base End.
    void End() override {}
    void Update() override;
    bool HaTerminado() override;
    void Start() override;
    bool AdmiteTropas() override { return true; }
    int32_t GetTipo() const override { return ACCION_BATALLON_ESCARAMUZA; }
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // Engaged troops of the last pass per hundred counted, in integers; 0 without troops.
    int32_t DarPorcentajeEnganchadas() const;
    int32_t DarCuentaAtras() const { return cuentaAtras; }
    int32_t DarTicksSinEnemigo() const { return ticksSinEnemigo; }
    bool HayEnemigoVisto() const { return enemigoVisto != 0; }

private:
    // One walk over the live members; a full pass also handles the troops that are not idle.
    void Pasada(bool completa);
    // The troop moved to its best cell against what it sees; whether it counts as engaged.
    bool Atender(CTropa* tropa);

    int32_t cuentaAtras = 1;
    int32_t ticksSinEnemigo = 0;
    uint8_t enemigoVisto = 0;
    int32_t enganchadas = 0;
    int32_t contadas = 0;
};
