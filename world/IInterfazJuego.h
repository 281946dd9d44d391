#pragma once
// What the world tells the in-game interface: an entity is about to go, so its selection and
// markers forget it. The interface implements it.
#include <cstdint>

class IInterfazJuego {
public:
    virtual ~IInterfazJuego() = default;

    // A soldier leaves the world; especial tells a special unit (centurion, medic, machine).
    virtual void OlvidarUnidad(int32_t id, bool especial) = 0;
};
