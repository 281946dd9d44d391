#pragma once
// Group action type 8: no orders, never done, and the unappealable attitude under which the
// movement controller never engages, so the group's troops stay out of group combat. Only a
// load makes it.
#include "ai/groups/AccionBatallon.h"

class CAccionBatallonSinCombate : public CAccionBatallon {
public:
    // The base initialisation, then the unappealable attitude; the base result.
    int Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion);
    bool HaTerminado() override { return false; }
    bool AdmiteTropas() override { return false; }
    int32_t GetTipo() const override { return ACCION_BATALLON_SIN_COMBATE; }
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
};
