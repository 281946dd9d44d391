#pragma once
// "ALMAS": the troop sacrifices its own soldiers one by one, each death healing the wounds of
// another troop of its side, as many as the target's missing hit points call for.
#include "combat/actions/AccionHabilidadBase.h"

class CAccionAlmas : public CAccionHabilidadBase {
public:
    // 1 without a target troop of the same side other than itself; out of range the troop goes
    // to it first.
    [[nodiscard]] int Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre = "ALMAS");
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override { return ACCION_ALMAS; }

    int32_t DarDanyo() const { return nDanyo; }
    int32_t DarSacrificios() const { return nSacrificios; }
    int32_t DarSacrificados() const { return nSacrificados; }
    int32_t DarIdSacrificado() const { return nIdSacrificado; }

private:
    // Whether the target keeps the troop from going on.
    bool Interrumpida(const CTropa* objetivo) const;
    // The step of the tick; true at the step that finishes.
    bool Avanzar(CTropa* objetivo);
    void Sacrificar(CTropa* objetivo);

    int32_t nDanyo = 0;
    int32_t nSacrificios = 0;
    int32_t nIdSacrificado = -1;
    int32_t nSacrificados = 0;
};
