/*
 * Obtains the surface a 3D device draws into, either by creating an off-screen one or by taking
 * the back buffer attached to a flipping primary. Both ways release the old surface first and end
 * in Tomar, which reads the new one's description, stores it and reports its size in bytes.
 */
#include "render/device/RenderBuffer.h"

#include "render/device/SuperficiePrimaria.h"

int CRenderBuffer::Crear(plat::GfxSystem* directDraw, uint32_t nuevoAncho, uint32_t nuevoAlto) {
    Liberar();
    if (directDraw == nullptr) {
        return 1;
    }
    plat::SurfaceDesc descripcion;
    // Only the fields named in these flags are requested; no pixel format is asked for.
    descripcion.flags = plat::sd::Caps | plat::sd::Height | plat::sd::Width;
    descripcion.caps = plat::caps::OffscreenPlain | plat::caps::Device3D;
    descripcion.width = nuevoAncho;
    descripcion.height = nuevoAlto;
    std::shared_ptr<plat::GfxSurface> nueva;
    const plat::GfxResult creada = directDraw->CreateSurface(descripcion, nueva);
    if (creada != plat::gfxerr::Ok) {
        AvisarError("CRenderBuffer::Crear", creada);
        return 1;
    }
    return Tomar(std::move(nueva));
}

int CRenderBuffer::DesdeAdjunta(CSuperficiePrimaria& primaria) {
    Liberar();
    const std::shared_ptr<plat::GfxSurface>& chain = primaria.DarSuperficie();
    std::shared_ptr<plat::GfxSurface> back;
    if (chain == nullptr ||
        chain->GetAttachedSurface(plat::caps::BackBuffer, back) != plat::gfxerr::Ok) {
        return 1;
    }
    return Tomar(std::move(back));
}

int CRenderBuffer::Tomar(std::shared_ptr<plat::GfxSurface> nueva) {
    // The description is read before the surface is stored, so a failure leaves the buffer holding
    // none.
    if (nueva == nullptr || !LeerDescripcion(*nueva)) {
        return 1;
    }
    superficie = std::move(nueva);
    // The count uses the values just read: 640 by 480 at 2 bytes per pixel gives 614400.
    AnotarRenderBuffer(formato.DarBytesPorPixel() * ancho * alto);
    return 0;
}

void CRenderBuffer::Liberar() {
    SoltarRenderBuffer(superficie);
}
