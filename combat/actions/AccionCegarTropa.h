#pragma once
// "CEGAR_TROPA": in reach of the target the troop stops, turns to it and prays for the
// activation time; then the target is blinded, unless its type cannot be.
#include "combat/actions/AccionHabilidad.h"

class CAccionCegarTropa : public CAccionHabilidad {
public:
    ~CAccionCegarTropa() override;
    // The launched start at a target troop (1 without one), the activation wait, the ability in
    // progress and the attack order.
    [[nodiscard]] int Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre = "CEGAR_TROPA");
    void End() override;
    bool Lanzar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override { return ACCION_CEGAR_TROPA; }

    int32_t DarCuentaActivacion() const { return nCuentaActivacion; }

private:
    bool Preparar(const CTropa* objetivo);

    int32_t nCuentaActivacion = 0;
};
