#pragma once
// "PILUM": once the target is within reach every soldier throws its pilum at it; the action ends
// when the soldiers have thrown, or when the troop's target comes nearer than the pilum's
// minimum range.
#include "combat/actions/AccionHabilidad.h"

class CAccionPilum : public CAccionHabilidad {
public:
    ~CAccionPilum() override;
    // The launched start at the target, then the attack order on it. 0, or the start's failure.
    [[nodiscard]] int Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre = "PILUM");
    void End() override;
    bool Lanzar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override { return ACCION_PILUM; }
};
