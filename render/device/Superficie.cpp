/*
 * Shared bookkeeping for display surfaces: it copies a surface's description into the members and
 * keeps the texture manager's render-buffer total in step with the surfaces held.
 */
#include "render/device/Superficie.h"

#include <cstdio>

#include "render/device/RenderDevice.h"
#include "render/textures/GestorTexturas.h"

void CSuperficie::AvisarError(const char* operacion, plat::GfxResult resultado) {
    std::fprintf(stderr, "%s: %s\n", operacion, NombreErrorDirectDraw(resultado));
}

bool CSuperficie::LeerDescripcion(plat::GfxSurface& superficie) {
    plat::SurfaceDesc descripcion;
    if (superficie.GetSurfaceDesc(descripcion) != plat::gfxerr::Ok) {
        // Leaves the earlier format and size untouched.
        return false;
    }
    formato.Init(descripcion.format);
    ancho = descripcion.width;
    alto = descripcion.height;
    return true;
}

void CSuperficie::AnotarRenderBuffer(uint32_t cuantos) {
    // Remembered so that SoltarRenderBuffer subtracts exactly what was added here.
    bytes = cuantos;
    DarGestorTexturas()->SumarBytesRenderBuffers(bytes);
    existe = 1;
}

void CSuperficie::SoltarRenderBuffer(std::shared_ptr<plat::GfxSurface>& superficie) {
    // Keeps a repeated release from subtracting the same bytes twice.
    if (!existe) {
        return;
    }
    superficie.reset();
    DarGestorTexturas()->RestarBytesRenderBuffers(bytes);
    existe = 0;
}
