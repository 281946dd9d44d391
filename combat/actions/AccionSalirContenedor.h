#pragma once
// A troop in a carrier that is ordered to move first leaves the carrier, then moves. It cannot
// be interrupted.
#include <cstdint>

#include "base/Vector2D.h"
#include "combat/actions/Accion.h"

class CAccionSalirContenedor : public CAccion {
public:
    ~CAccionSalirContenedor() override { CAccionSalirContenedor::End(); }

    // The destination and the wall section under it noted; no move yet. 0; 1 when the troop
    // cannot go to the point; the base start's failure as it is.
    [[nodiscard]] int Iniciar(CTropa* tropa, const TVector2D& punto);
    bool EsInterrumpible() const override { return false; }
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    const TVector2D& DarPunto() const { return vPunto; }
    int32_t DarIdMuralla() const { return nIdMuralla; }

private:
    TVector2D vPunto;
    int32_t nIdMuralla = -1;
};
