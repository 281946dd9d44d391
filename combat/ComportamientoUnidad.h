#pragma once
// A soldier's behaviour: its fighting, chosen by its unit type's base. Until the combat work
// lands it picks no target and takes the damage it is dealt off the soldier's hit points.
#include <cstdint>

#include "combat/Comportamiento.h"

class CUnidad;

class CComportamientoUnidad : public CComportamiento {
public:
    using CComportamiento::CComportamiento;

    // Belongs to the soldier from then on. 0.
    [[nodiscard]] int Init(CUnidad* nuevaUnidad);
    // The display step the troop runs for its soldiers.
    void ActualizarPresentacion() {}
    // Damage of a kind from an entity (-1 none): the soldier's hit points fall by the amount.
    void RecibirDanyo(int32_t cantidad, int32_t tipoDanyo, int32_t idFuente);

    CUnidad* DarUnidad() const { return unidad; }

private:
    CUnidad* unidad = nullptr;
};
