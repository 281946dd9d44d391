/*
 * Builds a surface the device can draw into and a depth buffer of the same size, then attaches the
 * second to the first so that both serve when the texture is the target. Creation is all or
 * nothing: each failing step ends in Liberar, and the pixel format is recorded only once
 * everything has succeeded.
 */
#include "render/device/TexturaRender.h"

#include "render/device/DisplayDevice.h"

namespace {

// The display's depth format of the texture's depth, else the first it offers.
const plat::PixelFormat* FormatoProfundidad(const std::vector<plat::PixelFormat>& formatos,
                                            uint32_t bits) {
    for (const plat::PixelFormat& formato : formatos) {
        if (formato.bitCount == bits) {
            return &formato;
        }
    }
    // With depth formats of 24 and 32 bits, in that order, a 16-bit texture gets the 24-bit one.
    // Null means an empty list, which Crear turns into a failure.
    return formatos.empty() ? nullptr : &formatos.front();
}

}  // namespace

int CTexturaRender::Crear(CDisplayDevice* display, const plat::SurfaceDesc& descripcion) {
    Liberar();
    // Set before anything is created, because Liberar lets go of the surfaces only while it is
    // set.
    existe = 1;
    plat::GfxSystem* directDraw = display != nullptr ? display->DarDirectDraw() : nullptr;
    if (directDraw == nullptr) {
        Liberar();
        return 1;
    }
    const plat::GfxResult creada = directDraw->CreateSurface(descripcion, superficie);
    if (creada != plat::gfxerr::Ok || superficie == nullptr) {
        AvisarError("CTexturaRender::Crear", creada);
        Liberar();
        return 1;
    }
    ancho = descripcion.width;
    alto = descripcion.height;
    const plat::PixelFormat* formatoZ =
        FormatoProfundidad(display->DarFormatosZ(), descripcion.format.bitCount);
    // The depth buffer follows the texture into system memory; otherwise it goes to video memory.
    const uint32_t memoria = (descripcion.caps & plat::caps::SystemMemory) != 0
                                 ? plat::caps::SystemMemory
                                 : plat::caps::VideoMemory;
    zBuffer = std::make_unique<CZBuffer>();
    if (formatoZ == nullptr || zBuffer->Crear(directDraw, ancho, alto, *formatoZ, memoria) != 0) {
        Liberar();
        return 1;
    }
    const plat::GfxResult adjunta = superficie->AddAttachedSurface(zBuffer->DarSuperficie());
    if (adjunta != plat::gfxerr::Ok) {
        AvisarError("CTexturaRender::Crear", adjunta);
        Liberar();
        return 1;
    }
    formato.Init(descripcion.format);
    return 0;
}

void CTexturaRender::Liberar() {
    if (existe && superficie != nullptr) {
        superficie.reset();
        zBuffer.reset();
    }
    existe = 0;
}
