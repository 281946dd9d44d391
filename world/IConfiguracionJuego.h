#pragma once
// What the world reads of the player's settings: the engine flag word ("FLAGS_ENGINE"), which
// starts the visual scenery and is copied to the render device every tick. The shell's settings
// implement it and hand it to the world, which keeps it across missions.
#include <cstdint>

class IConfiguracionJuego {
public:
    virtual ~IConfiguracionJuego() = default;

    virtual uint32_t DarFlagsEngine() const = 0;
};
