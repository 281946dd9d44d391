#pragma once
// A surface the 3D device draws into: the back buffer (attached to a flipping primary surface, or
// an off-screen surface of the window's size) or any other render buffer.
#include "render/device/Superficie.h"

class CRenderDevice;
class CSuperficiePrimaria;

class CRenderBuffer : public CSuperficie {
public:
    CRenderBuffer() = default;
    ~CRenderBuffer() override { Liberar(); }

    // An off-screen 3D surface of that size. 0, or 1 with no surface held.
    [[nodiscard]] int Crear(plat::GfxSystem* directDraw, uint32_t nuevoAncho, uint32_t nuevoAlto);
    // Takes the back buffer attached to a flipping primary surface. 0, or 1.
    [[nodiscard]] int DesdeAdjunta(CSuperficiePrimaria& primaria);
    void Liberar();

    // The render device that draws into this buffer (the back buffer's).
    void PonerRenderDevice(CRenderDevice* dispositivo) { renderDevice = dispositivo; }
    CRenderDevice* DarRenderDevice() const { return renderDevice; }

    const std::shared_ptr<plat::GfxSurface>& DarSuperficie() override { return superficie; }

private:
    // Reads the new surface's size and format and counts its bytes.
    int Tomar(std::shared_ptr<plat::GfxSurface> nueva);

    std::shared_ptr<plat::GfxSurface> superficie;
    CRenderDevice* renderDevice = nullptr;
};
