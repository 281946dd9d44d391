#pragma once
// "CARGA_EMPALADORA": a one-tick action that turns into a charge, an attack order on the target
// with the troop's charging flag, when the troop can reach the target.
#include "combat/actions/AccionHabilidadBase.h"

class CAccionCargaEmpaladora : public CAccionHabilidadBase {
public:
    // The ability in progress; the troop's attack does not drop the action.
    [[nodiscard]] int Iniciar(CTropa* tropa, CTropa* objetivo,
                              const char* nombre = "CARGA_EMPALADORA");
    bool Actualizar() override;
    int32_t DarTipo() const override { return ACCION_CARGA_EMPALADORA; }

private:
    void Acometer();
};
