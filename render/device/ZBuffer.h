#pragma once
// A depth buffer, attached by its owner to the surface it serves (the back buffer or a
// render-target texture).
#include "render/device/Superficie.h"

class CZBuffer : public CSuperficie {
public:
    CZBuffer() = default;
    ~CZBuffer() override { Liberar(); }

    // A depth buffer of that size in the given depth format, in the memory the caps name
    // (video or system memory). 0, or 1 with no surface held.
    [[nodiscard]] int Crear(plat::GfxSystem* directDraw, uint32_t nuevoAncho, uint32_t nuevoAlto,
                            const plat::PixelFormat& formatoProfundidad, uint32_t capsMemoria);
    void Liberar();

    const std::shared_ptr<plat::GfxSurface>& DarSuperficie() override { return superficie; }

private:
    std::shared_ptr<plat::GfxSurface> superficie;
};
