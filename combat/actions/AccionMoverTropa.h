#pragma once
// A troop moves to a point, then turns to a final heading; it has finished once it stands there
// facing that way.
#include <cstdint>

#include "base/Vector2D.h"
#include "combat/actions/Accion.h"

class CAccionMoverTropa : public CAccion {
public:
    // Orders the troop to the point (on the target's route, -1 none). 0, or 1 when the troop's
    // controller refuses the move: the action is ended again.
    [[nodiscard]] int Iniciar(CTropa* tropa, const TVector2D& nuevoPunto, float orientacion,
                              int32_t idObjetivo);
    bool Actualizar() override;
    bool HaTerminado() const override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    void PonerOrientacionFinal(float orientacion) { orientacionFinal = orientacion; }
    float DarOrientacionFinal() const { return orientacionFinal; }
    const TVector2D& DarPunto() const { return punto; }

private:
    float orientacionFinal = 0.0f;
    TVector2D punto;
};

// Whether the troop's controller stands (is quiet).
bool TropaQuieta(const CTropa* tropa);
