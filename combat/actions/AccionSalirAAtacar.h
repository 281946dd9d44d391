#pragma once
// A troop carried in a tower or carrier sallies out against the target of the troop that owns
// the carrier, and boards it again once its fight is over, while the carrier's machine lives.
#include <cstdint>

#include "base/Vector2D.h"
#include "combat/actions/Accion.h"

class CAccionSalirAAtacar : public CAccion {
public:
    // The target and the home troop noted; the action survives its troop starting an attack.
    // 0, or the base start's failure (the action ended again).
    [[nodiscard]] int Iniciar(CTropa* tropa, const CTropa* objetivo, const CTropa* casa);
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    int32_t DarObjetivo() const { return nObjetivo; }
    int32_t DarIdCasa() const { return nIdCasa; }

private:
    // The fight is over: the way back aboard is queued. True (finished).
    bool Volver(const CTropa* casa);
    // R beside the carrier's boarding point, on the troop's side of the home troop.
    TVector2D PuntoJuntoAlContenedor(const CTropa* casa) const;

    int32_t nObjetivo = -1;
    int32_t nIdCasa = -1;
};
