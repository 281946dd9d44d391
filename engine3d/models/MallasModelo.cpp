/*
 * Draws, lights and releases the two rigid mesh kinds, and holds the pass test that the skin
 * renderers use too. A kind-1 mesh draws a sub-mesh from its room in a shared device buffer, or
 * first copies vertices kept in memory into the dynamic pool. A kind-5 mesh draws all its
 * sub-meshes from one buffer of its own, so it shows nothing until that buffer is made. Its
 * lighting rewrites the colours inside that same buffer.
 */
#include "engine3d/models/MallasModelo.h"

#include <algorithm>

#include "engine3d/models/BloqueoPool.h"

bool PasaFiltro(uint32_t filtro, uint32_t flags) {
    const bool enMemoria = (flags & kEstadoEnMemoria) != 0;
    const bool opaca = (flags & kEstadoOpaco) != 0;
    // Each filter bit drops one group: 1 the sub-meshes in memory, 4 those neither opaque nor in
    // memory, 2 the opaque. Filter 5 thus leaves the opaque ones outside memory, and filter 0
    // drops nothing.
    return !((filtro & 0x1) && enMemoria) && !((filtro & 0x4) && !opaca && !enMemoria) &&
           !((filtro & 0x2) && opaca);
}

int32_t TMallaEstatica::Dibujar(CRenderContext* ctx, uint32_t filtro) {
    for (const TSubmallaEstatica& submalla : submallas) {
        if (PasaFiltro(filtro, submalla.estado.flags)) {
            DibujarSubmallaDesde(ctx, submalla, 0);
        }
    }
    return 0;
}

int32_t TMallaEstatica::DibujarSubmalla(CRenderContext* ctx, bool oscurecida, int32_t submalla) {
    if (submalla >= 0 && submalla < int32_t(submallas.size())) {
        const TSubmallaEstatica& s = submallas[size_t(submalla)];
        // With primerVertice 100 and numVertices 40, the darkened copy is drawn from vertex 140
        // with the same indices. A sub-mesh in memory ignores this offset.
        DibujarSubmallaDesde(ctx, s, oscurecida ? s.numVertices : 0);
    }
    return 0;
}

// Sub-meshes kept in memory go through the pool: the device draws indexed only from buffers.
void TMallaEstatica::DibujarSubmallaDesde(CRenderContext* ctx, const TSubmallaEstatica& submalla,
                                          uint32_t desplazamiento) {
    if (submalla.indices.empty()) {
        return;
    }
    if (submalla.compartido != nullptr) {
        plat::GfxVertexBuffer* buffer = submalla.compartido->buffer.DarBuffer();
        if (buffer != nullptr) {
            DibujarIndices(ctx, submalla.estado, *buffer, submalla.primerVertice + desplazamiento,
                           submalla.numVertices, submalla.indices);
        }
        return;
    }
    if (submalla.enMemoria.empty()) {
        return;
    }
    const uint32_t n = uint32_t(submalla.enMemoria.size());
    CBloqueoPool bloqueo(ctx, kFormatoXyzColorTex, n);
    if (!bloqueo.Bloqueado()) {
        return;
    }
    std::copy(submalla.enMemoria.begin(), submalla.enMemoria.end(),
              bloqueo.Vertices<TVerticeTextura>());
    if (plat::GfxVertexBuffer* buffer = bloqueo.Desbloquear()) {
        DibujarIndices(ctx, submalla.estado, *buffer, 0, n, submalla.indices);
    }
}

void TMallaEstatica::Liberar(CRenderDevice* renderDevice) {
    for (TSubmallaEstatica& submalla : submallas) {
        if (submalla.compartido != nullptr && renderDevice != nullptr) {
            renderDevice->LiberarBufferCompartido(submalla.compartido);
        }
        // Cleared even without a device, so a later call cannot give the same room back twice.
        submalla.compartido = nullptr;
    }
}

int32_t TMallaFija::Dibujar(CRenderContext* ctx) {
    plat::GfxVertexBuffer* vb = buffer ? buffer->DarBuffer() : nullptr;
    if (vb == nullptr) {
        return 0;
    }
    for (const TSubmallaFija& submalla : submallas) {
        DibujarIndices(ctx, submalla.estado, *vb, submalla.primerVertice, submalla.numVertices,
                       submalla.indices);
    }
    return 0;
}

uint32_t TMallaFija::DarNumVertices() const {
    uint32_t total = 0;
    for (const TSubmallaFija& submalla : submallas) {
        // Summed from the sub-meshes because the merged vertex list is kept only until placement.
        total += submalla.numVertices;
    }
    return total;
}

int32_t TMallaFija::Iluminar(const uint8_t* brillos, size_t n) {
    void* datos = nullptr;
    if (!buffer || brillos == nullptr || buffer->Bloquear(0, &datos) != 0) {
        return 1;
    }
    auto* vertices = static_cast<TVerticeModelo*>(datos);
    // Entry i of the table lights vertex i, so the shorter of the two bounds the loop.
    const size_t cuenta = std::min(luces.size(), size_t(buffer->DarNumVertices()));
    for (size_t i = 0; i < cuenta; i++) {
        const TLuzVertice& luz = luces[i];
        if (luz.desplazamiento < 0 || size_t(luz.desplazamiento) >= n) {
            continue;
        }
        const uint32_t v = brillos[luz.desplazamiento];
        // Starts from the table's colour, not the buffer's, so repeated calls do not darken
        // further. Alpha is kept; a channel of 200 under light 128 becomes 200 * 128 / 256 = 100.
        uint32_t color = luz.color & 0xFF000000u;
        for (int desplazamiento = 0; desplazamiento < 24; desplazamiento += 8) {
            color |= ((((luz.color >> desplazamiento) & 0xFF) * v) / 256) << desplazamiento;
        }
        vertices[i].color = color;
    }
    (void)buffer->Desbloquear();
    return 0;
}
