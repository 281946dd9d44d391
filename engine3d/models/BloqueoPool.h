#pragma once
// What the mesh renderers share: room locked in the render device's dynamic pool of a format for
// the vertices of one draw, and the indexed draw of one sub-mesh from a buffer.
#include <cstdint>
#include <vector>

#include "render/device/RenderDevice.h"
#include "render/draw/RenderContext.h"

class CBloqueoPool {
public:
    // Locks room for numVertices vertices; nothing when the device is lost or the pool refuses.
    CBloqueoPool(CRenderContext* ctx, uint32_t formato, uint32_t numVertices);
    ~CBloqueoPool();
    CBloqueoPool(const CBloqueoPool&) = delete;
    CBloqueoPool& operator=(const CBloqueoPool&) = delete;

    bool Bloqueado() const { return datos != nullptr; }
    template <class TVertice>
    TVertice* Vertices() const {
        return static_cast<TVertice*>(datos);
    }
    // Unlocks; the buffer to draw from, or null when the unlock fails.
    plat::GfxVertexBuffer* Desbloquear();

private:
    CRenderDevice* renderDevice = nullptr;
    void* datos = nullptr;
    CBufferVertices* buffer = nullptr;
};

// The state, then the triangle list of the indices over numVertices vertices from primerVertice;
// nothing without indices. contar adds the triangles to the frame's polygon count.
void DibujarIndices(CRenderContext* ctx, const TEstadoRender& estado,
                    plat::GfxVertexBuffer& buffer, uint32_t primerVertice, uint32_t numVertices,
                    const std::vector<uint16_t>& indices, bool contar = true);
