#pragma once
// "ESPEJISMO_MANEJABLE": in reach of the target a mirage troop of the target's type is raised
// ahead of the troop for its side, and the troop pays the ability's cost.
#include "combat/actions/AccionHabilidad.h"

class CAccionEspejismoManejable : public CAccionHabilidad {
public:
    [[nodiscard]] int Iniciar(CTropa* tropa, CTropa* objetivo,
                              const char* nombre = "ESPEJISMO_MANEJABLE");
    bool Lanzar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override { return ACCION_ESPEJISMO_MANEJABLE; }
};
