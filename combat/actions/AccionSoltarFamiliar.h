#pragma once
// A familiar troop (the wolf or hawk a soldier released) goes back to its master. On arrival
// the master troop's release ability ends; a hawk leaves the map. On the way deep water does not
// stop it; End gives the troop its type's movement masks back.
#include <cstdint>

#include "combat/actions/Accion.h"

class CAccionSoltarFamiliar : public CAccion {
public:
    ~CAccionSoltarFamiliar() override { CAccionSoltarFamiliar::End(); }

    // Orders the familiar to its master's troop. 0; 1 when a random soldier of it has no master
    // soldier with a troop; the base start's failure as it is.
    [[nodiscard]] int Iniciar(CTropa* familiar);
    // The masks back and the troop stopped, once; then the base End.
    void End() override;
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    int32_t DarTickSello() const { return nTickSello; }

private:
    // True once arrived (or the master is gone).
    bool Volver();
    bool LlegarAndando(CUnidad* amo, CTropa* tropaAmo, float d2);
    bool LlegarVolando(CUnidad* unidad, CUnidad* amo, CTropa* tropaAmo, float d2);
    void IrAlAmo(const CUnidad* amo);

    int32_t nTickSello = 0;
};

// The master soldier of the soldier, when it is a soldier with a troop; null otherwise.
CUnidad* BuscarAmoConTropa(const CUnidad* unidad);
