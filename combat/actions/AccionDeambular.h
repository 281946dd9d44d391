#pragma once
// A familiar troop wanders: it goes off a few cells from a point, waits there, then returns to
// its master's troop, into which it vanishes (it leaves the map) once one of its soldiers reaches
// the master. It draws one random soldier every tick, so peers stay in step whatever it does.
#include <cstdint>

#include "base/Vector2D.h"
#include "combat/actions/Accion.h"

class CAccionDeambular : public CAccion {
public:
    // Sends the troop off away from the point and marks it returning to its master. 0.
    [[nodiscard]] int Iniciar(CTropa* tropa, const TVector2D& nuevoPunto);
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    const TVector2D& DarObjetivo() const { return objetivo; }

private:
    // Whether the troop is still on its way back; false once it left the map or has no master.
    bool VolverAlAmo();

    TVector2D objetivo;
    TVector2D punto;
    int32_t marcaTicks = 0;
};

// The troop of the master of the familiar troop's first soldier; null when there is none.
CTropa* DarTropaAmo(const CTropa* familiar);
