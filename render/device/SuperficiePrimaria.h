#pragma once
// The surface the display shows: in full screen a flipping chain with its back buffer, in a
// window the desktop's surface that finished frames are copied onto.
#include "render/device/Superficie.h"

class CSuperficiePrimaria : public CSuperficie {
public:
    CSuperficiePrimaria() = default;
    ~CSuperficiePrimaria() override { Liberar(); }

    // Releases the previous surface and creates the primary one, with that many back buffers
    // attached (0 in a window). 0, or 1 with no surface held.
    [[nodiscard]] int Crear(plat::GfxSystem* directDraw, uint32_t numBackBuffers);
    void Liberar();

    const std::shared_ptr<plat::GfxSurface>& DarSuperficie() override { return superficie; }

private:
    std::shared_ptr<plat::GfxSurface> superficie;
};
