#pragma once
// What the world tells the in-game interface: a troop is new, or an entity is about to go, so its
// selection and markers forget it, or the selection's panels are out of date. The interface
// implements it.
#include <cstdint>

#include "base/Vector2D.h"

// A notice for the local player: its kind, the size of its minimap marker, the entity it is about
// with a value, its colour and its point on the map.
struct TAvisoJuego {
    int32_t tipo = 0;
    int32_t tamanyo = 0;
    int32_t idEnte = -1;
    int32_t valor = 0;
    uint32_t color = 0;
    TVector2D punto;
};

class IInterfazJuego {
public:
    virtual ~IInterfazJuego() = default;

    // A soldier leaves the world; especial tells a special unit (centurion, medic, machine).
    virtual void OlvidarUnidad(int32_t id, bool especial) = 0;
    // A new troop of that entity type; flag is 0 for a troop the world makes.
    virtual void RegistrarEnte(int32_t id, int32_t tipo, int32_t flag) = 0;
    // A new soldier: its marker on the minimap, which the interface owns; null for none.
    virtual void* RegistrarUnidad(int32_t id) = 0;
    // An entity goes: the selection, the groups and its marker (null: none) drop it.
    virtual void OlvidarEnte(int32_t id, void* marcador) = 0;
    // The selection changed under the interface: its order and info panels are built again.
    virtual void RefrescarSeleccion() = 0;
    // A notice joins the interface's list; interfaces without notices ignore it.
    virtual void AnyadirAviso(const TAvisoJuego& /*aviso*/) {}
};
