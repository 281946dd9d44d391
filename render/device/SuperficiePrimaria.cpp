/*
 * Creates the primary surface, checks that it is usable and only then counts its bytes, so a
 * failed creation leaves the statistics alone. Liberar may be called repeatedly, as the base class
 * ignores it when nothing is held.
 */
#include "render/device/SuperficiePrimaria.h"

int CSuperficiePrimaria::Crear(plat::GfxSystem* directDraw, uint32_t numBackBuffers) {
    Liberar();
    if (directDraw == nullptr) {
        return 1;
    }
    plat::SurfaceDesc descripcion;
    descripcion.flags = plat::sd::Caps;
    descripcion.caps = plat::caps::PrimarySurface | plat::caps::Device3D;
    if (numBackBuffers > 0) {
        descripcion.flags |= plat::sd::BackBufferCount;
        descripcion.caps |= plat::caps::Flip | plat::caps::Complex;
        descripcion.backBufferCount = numBackBuffers;
    }
    const plat::GfxResult creada = directDraw->CreateSurface(descripcion, superficie);
    if (creada != plat::gfxerr::Ok) {
        AvisarError("CSuperficiePrimaria::Crear", creada);
    }
    // A flipping chain without its back buffer cannot present.
    std::shared_ptr<plat::GfxSurface> back;
    // The description is read before the byte count below, which needs its format and size. The
    // back buffer is fetched just to prove it exists.
    if (creada != plat::gfxerr::Ok || superficie == nullptr || !LeerDescripcion(*superficie) ||
        (numBackBuffers > 0 &&
         superficie->GetAttachedSurface(plat::caps::BackBuffer, back) != plat::gfxerr::Ok)) {
        superficie.reset();
        return 1;
    }
    // Covers the front surface alone: 1024x768 at 2 bytes per pixel counts 1,572,864 bytes.
    AnotarRenderBuffer(formato.DarBytesPorPixel() * ancho * alto);
    return 0;
}

void CSuperficiePrimaria::Liberar() {
    SoltarRenderBuffer(superficie);
}
