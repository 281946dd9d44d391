#pragma once
// The soldiers of a troop, or one soldier, pick up (true) or put down their ladders. A troop's
// action asks every soldier whose ladder is not yet as asked again each tick and has finished
// when nobody needed asking; a soldier's has finished once its own ladder is as asked.
#include <cstdint>

#include "combat/actions/Accion.h"

class CAccionEscalas : public CAccion {
public:
    // 0.
    [[nodiscard]] int IniciarTropa(CTropa* tropa, bool nuevoCoger);
    // The body is asked at once. 0.
    [[nodiscard]] int IniciarUnidad(CUnidad* unidad, bool nuevoCoger);
    bool Actualizar() override;
    bool HaTerminado() const override { return true; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

private:
    bool coger = false;
};
