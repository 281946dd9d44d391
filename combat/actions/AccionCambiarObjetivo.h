#pragma once
// A carried troop switching to a new target first gets out of its carrier, then attacks. It
// cannot be interrupted.
#include <cstdint>

#include "combat/actions/Accion.h"

class CAccionCambiarObjetivo : public CAccion {
public:
    // The target noted; not interruptible. 0, or the base start's failure.
    [[nodiscard]] int Iniciar(CTropa* tropa, const CTropa* objetivo);
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    int32_t DarObjetivo() const { return nObjetivo; }

private:
    int32_t nObjetivo = -1;
};
