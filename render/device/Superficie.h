#pragma once
// What every surface of the display holds: its size, its pixel format and the bytes it counts in
// the texture statistics. The primary surface, render buffers, depth buffers, textures and
// render-target textures derive from it; drawing code binds whatever DarSuperficie gives.
#include <cstdint>
#include <memory>

#include "platform/Gfx.h"
#include "render/device/FormatoPixel.h"

class CSuperficie {
public:
    CSuperficie() = default;
    virtual ~CSuperficie() = default;
    CSuperficie(const CSuperficie&) = delete;
    CSuperficie& operator=(const CSuperficie&) = delete;

    // The platform surface to draw with or into (null while none is held).
    virtual const std::shared_ptr<plat::GfxSurface>& DarSuperficie() = 0;

    const CFormatoPixel& DarFormato() const { return formato; }
    bool Existe() const { return existe != 0; }
    uint32_t DarAncho() const { return ancho; }
    uint32_t DarAlto() const { return alto; }
    uint32_t DarBytes() const { return bytes; }

protected:
    // Names a failed creation or attachment on the error output; diagnostics only.
    static void AvisarError(const char* operacion, plat::GfxResult resultado);
    // Takes format, width and height from the surface's own description; false when it gives
    // none.
    bool LeerDescripcion(plat::GfxSurface& superficie);
    // Counts a new render surface's bytes (primary, render or depth buffer) and marks it held.
    void AnotarRenderBuffer(uint32_t cuantos);
    // Releases a held render surface and takes its bytes back; nothing when none is held.
    void SoltarRenderBuffer(std::shared_ptr<plat::GfxSurface>& superficie);

    CFormatoPixel formato;
    uint8_t existe = 0;
    uint32_t ancho = 0, alto = 0;
    uint32_t bytes = 0;
};
