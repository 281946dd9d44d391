/*
 * Covers the two halves of a mesh draw: a scoped lock that gives room for vertices, and the
 * indexed draw that reads a buffer. A caller checks the lock, writes the vertices, unlocks to get
 * the buffer and then draws from it.
 */
#include "engine3d/models/BloqueoPool.h"

#include "engine3d/models/ContadorPoligonos.h"

CBloqueoPool::CBloqueoPool(CRenderContext* ctx, uint32_t formato, uint32_t numVertices)
    : renderDevice(ctx->DarRenderDevice()) {
    if (renderDevice == nullptr || renderDevice->DarDispositivo() == nullptr ||
        renderDevice->BloquearVertices(formato, numVertices, &datos, &buffer) != 0) {
        // Both pointers are cleared together, so a failed lock reads as not locked and the
        // destructor has nothing to release.
        datos = nullptr;
        buffer = nullptr;
    }
}

CBloqueoPool::~CBloqueoPool() { (void)Desbloquear(); }

plat::GfxVertexBuffer* CBloqueoPool::Desbloquear() {
    if (buffer == nullptr) {
        return nullptr;
    }
    plat::GfxVertexBuffer* salida = nullptr;
    const int32_t resultado = renderDevice->DesbloquearVertices(buffer, &salida);
    // Forgetting the buffer even when the unlock fails ensures one unlock per lock. A second call,
    // or the destructor after an explicit call, returns at the null test.
    buffer = nullptr;
    datos = nullptr;
    return resultado == 0 ? salida : nullptr;
}

void DibujarIndices(CRenderContext* ctx, const TEstadoRender& estado,
                    plat::GfxVertexBuffer& buffer, uint32_t primerVertice, uint32_t numVertices,
                    const std::vector<uint16_t>& indices, bool contar) {
    CRenderDevice* renderDevice = ctx->DarRenderDevice();
    plat::GfxDevice* dispositivo = renderDevice->DarDispositivo();
    if (dispositivo == nullptr) {
        return;
    }
    // The state is applied even when there are no indices to draw.
    renderDevice->PonerEstado(estado);
    if (indices.empty()) {
        return;
    }
    // A draw the device refuses leaves nothing to undo: the frame just lacks it.
    (void)dispositivo->DrawIndexedPrimitiveVB(plat::Primitive::TriangleList, buffer, primerVertice,
                                              numVertices, indices.data(),
                                              uint32_t(indices.size()), 0);
    if (contar) {
        SumarPoligonosFrame(uint32_t(indices.size()) / 3);
    }
}
