#pragma once
// "REZAR_PROJIMO": the soldiers pray for an allied troop within range, which gains mana every
// tick for each praying soldier while it does not fight, is below its maximum and the troop
// still has mana.
#include "combat/actions/AccionHabilidadBase.h"

class CAccionRezarProjimo : public CAccionHabilidadBase {
public:
    ~CAccionRezarProjimo() override;
    // 1 without a target troop, when it fights, is out of range or has full mana.
    [[nodiscard]] int Iniciar(CTropa* tropa, CTropa* objetivo,
                              const char* nombre = "REZAR_PROJIMO");
    void End() override;
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override { return ACCION_REZAR_PROJIMO; }

private:
    // The target can take mana now.
    bool PuedeRecibir(const CTropa* objetivo) const;
};
