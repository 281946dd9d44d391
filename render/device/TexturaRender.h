#pragma once
// A texture the 3D device can draw into, with a depth buffer of its own attached.
#include "render/device/Superficie.h"
#include "render/device/ZBuffer.h"

class CDisplayDevice;

class CTexturaRender : public CSuperficie {
public:
    CTexturaRender() = default;
    ~CTexturaRender() override { Liberar(); }

    // Creates the texture from the description (the texture creator builds it) and a depth
    // buffer of its size in a depth format of the display device. 0, or 1 with nothing held.
    [[nodiscard]] int Crear(CDisplayDevice* display, const plat::SurfaceDesc& descripcion);
    void Liberar();

    const std::shared_ptr<plat::GfxSurface>& DarSuperficie() override { return superficie; }
    const CZBuffer* DarZBuffer() const { return zBuffer.get(); }

private:
    std::shared_ptr<plat::GfxSurface> superficie;
    std::unique_ptr<CZBuffer> zBuffer;
};
