#pragma once
// What the world sets on the render device: the engine flag word, copied from the settings every
// logic tick. The renderer's device implements it and the shell hands it to the world.
#include <cstdint>

// The engine flags the device follows.
constexpr uint32_t kMascaraFlagsEngineDispositivo = 0x3F;

class IDispositivoRender {
public:
    virtual ~IDispositivoRender() = default;

    // Sets the bits of the mask as in the flags and leaves the others.
    virtual void PonerFlags(uint32_t mascara, uint32_t flags) = 0;
};
