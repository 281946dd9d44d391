#pragma once
// A familiar follows a troop: whenever it is 4 or more away, it is ordered to the troop's
// position. It ends only when the troop is gone.
#include <cstdint>

#include "combat/actions/Accion.h"

class CAccionFamiliarSeguir : public CAccion {
public:
    // The troop to follow noted; no move yet. The base start's result.
    [[nodiscard]] int Iniciar(CTropa* familiar, const CTropa* seguida);
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    int32_t DarIdTropa() const { return nIdTropa; }

private:
    int32_t nIdTropa = -1;
};
