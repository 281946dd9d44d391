#pragma once
#include <cstdint>

#include "ai/tactics/TacticaBatallon.h"
#include "base/Lista.h"

class CCivilizacion;
class CZona;

// A group running, with the attitude that never turns to fight, to the centre of a script zone.
// It is done once every troop stands inside the zone or its move has ended.
class CTacticaHuir : public CTacticaBatallon {
public:
    // The group on the brain's world and civilization, fleeing to the zone. 0; 1 when an
    // argument is missing or the group cannot be made (the tactic is left without a group).
    [[nodiscard]] int Init(CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
                           CCerebroIA* nuevoCerebro, CZona* nuevaZona);

    // The run to the zone's centre given, started and run. True.
    bool Start() override;
    // The group stepped; finished when its move has ended or every troop is inside.
    void Update() override;
    void End() override;
    const char* GetName() const override;
    int32_t GetTipo() const override;
    // Script keywords do not apply to a flight.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    // The group record, the zone reference, the troops inside. A zone the world lacks fails.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    const CZona* DarZona() const { return zona; }
    const CLista<int32_t>& DarTropasDentro() const { return dentro; }

private:
    CCivilizacion* civilizacion = nullptr;
    CZona* zona = nullptr;
    // The members found inside the zone at the last step.
    CLista<int32_t> dentro;
};

extern const char kNombreTacticaHuir[];
