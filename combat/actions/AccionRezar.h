#pragma once
// "REZAR": the troop stops and its soldiers pray until its mana is full. The prayer itself gives
// nothing: the troop's own mana recovery fills the mana while it stands.
#include "combat/actions/AccionHabilidadBase.h"

class CAccionRezar : public CAccionHabilidadBase {
public:
    // 1 with the mana already full; the brain lets the troop stand, the soldiers pray.
    [[nodiscard]] int Iniciar(CTropa* tropa, CTropa* objetivo = nullptr,
                              const char* nombre = "REZAR");
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override { return ACCION_REZAR; }
};
