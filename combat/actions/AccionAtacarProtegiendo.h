#pragma once
// A support troop ordered to attack a structure walks to the structure and stops once inside its
// protection radius of the point; with a radius of 0 it never finishes.
#include <cstdint>

#include "base/Vector2D.h"
#include "combat/actions/Accion.h"

class CEstructura;

class CAccionAtacarProtegiendo : public CAccion {
public:
    // Orders the troop to the point with its protection radius. 0; 1 when the troop cannot go
    // there; the base start's failure as it is.
    [[nodiscard]] int Iniciar(CTropa* tropa, const TVector2D& punto);
    // The same towards the position the structure gives this troop.
    [[nodiscard]] int IniciarContraEstructura(CTropa* tropa, const CEstructura* estructura);
    bool HaTerminado() const override;
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    float DarRadio() const { return fRadio; }
    const TVector2D& DarPunto() const { return vPunto; }

private:
    float fRadio = 0.0f;
    TVector2D vPunto;
};
