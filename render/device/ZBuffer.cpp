/*
 * Creates and releases a depth surface, noting its size in bytes once it exists. Crear lets go of
 * the former surface first, so one object can be created again with another size or format.
 */
#include "render/device/ZBuffer.h"

int CZBuffer::Crear(plat::GfxSystem* directDraw, uint32_t nuevoAncho, uint32_t nuevoAlto,
                    const plat::PixelFormat& formatoProfundidad, uint32_t capsMemoria) {
    Liberar();
    if (directDraw == nullptr) {
        return 1;
    }
    plat::SurfaceDesc descripcion;
    descripcion.flags =
        plat::sd::Caps | plat::sd::Height | plat::sd::Width | plat::sd::PixelFormat;
    descripcion.caps = capsMemoria | plat::caps::ZBuffer;
    descripcion.width = nuevoAncho;
    descripcion.height = nuevoAlto;
    descripcion.format = formatoProfundidad;
    const plat::GfxResult creada = directDraw->CreateSurface(descripcion, superficie);
    if (creada != plat::gfxerr::Ok || superficie == nullptr) {
        AvisarError("CZBuffer::Crear", creada);
        superficie.reset();
        return 1;
    }
    formato.Init(formatoProfundidad);
    ancho = nuevoAncho;
    alto = nuevoAlto;
    // Reached only on success. A 640 x 480 buffer of 16 bits counts 640 * 2 * 480 = 614,400 bytes.
    AnotarRenderBuffer(ancho * (formatoProfundidad.bitCount / 8) * alto);
    return 0;
}

void CZBuffer::Liberar() {
    SoltarRenderBuffer(superficie);
}
