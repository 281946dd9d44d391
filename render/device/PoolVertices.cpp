/*
 * Hands out a fixed set of vertex buffers in rotation, so consecutive batches go to different
 * buffers when the pool has more than one. A batch goes through Bloquear, the caller's writes and
 * Desbloquear, which yields the buffer to draw from. DarBuffer draws on the same rotation without
 * locking.
 */
#include "render/device/PoolVertices.h"

#include <new>

namespace {

// Each lock writes the batch from the buffer's first vertex; nothing of the previous batch is kept.
constexpr uint32_t kFlagsBloqueoPool = 0;

}  // namespace

int32_t CPoolVertices::Init(plat::GfxSystem* sistema, plat::GfxDevice* dispositivo,
                            uint32_t formatoNuevo, uint32_t flagsNuevos, uint32_t numBuffersNuevo,
                            uint32_t verticesPorBufferNuevo) {
    // Ending first also lets Init be called again on a running pool.
    End();
    formato = formatoNuevo;
    flags = flagsNuevos;
    buffers.reset(new (std::nothrow) CBufferVertices[numBuffersNuevo]);
    if (!buffers) {
        return 1;
    }
    numBuffers = numBuffersNuevo;
    verticesPorBuffer = verticesPorBufferNuevo;
    siguiente = 0;
    for (uint32_t i = 0; i < numBuffers; ++i) {
        if (buffers[i].Crear(sistema, dispositivo, verticesPorBuffer, formato, flags) != 0) {
            // End drops the buffers already made too, so a pool is never left half built.
            End();
            return 1;
        }
    }
    iniciado = true;
    return 0;
}

void CPoolVertices::End() {
    buffers.reset();
    numBuffers = 0;
    siguiente = 0;
    iniciado = false;
}

// The array, the counts and iniciado stay as they are, since RecrearBuffers walks the same
// objects.
void CPoolVertices::LiberarBuffers() {
    for (uint32_t i = 0; i < numBuffers; ++i) {
        buffers[i].Liberar();
    }
}

int32_t CPoolVertices::RecrearBuffers(plat::GfxSystem* sistema, plat::GfxDevice* dispositivo) {
    for (uint32_t i = 0; i < numBuffers; ++i) {
        if (buffers[i].Recrear(sistema, dispositivo) != 0) {
            End();
            return 1;
        }
    }
    return 0;
}

CBufferVertices& CPoolVertices::Siguiente() {
    // The wrap happens here, on use: with 3 buffers, siguiente runs 0, 1, 2, 3, and the 3 becomes
    // 0 at the next request.
    if (siguiente >= numBuffers) {
        siguiente = 0;
    }
    return buffers[siguiente];
}

int32_t CPoolVertices::Bloquear(void** datos, CBufferVertices** buffer) {
    if (!iniciado) {
        return 1;
    }
    CBufferVertices& elegido = Siguiente();
    if (elegido.Bloquear(kFlagsBloqueoPool, datos) != 0) {
        return 1;
    }
    *buffer = &elegido;
    // Advancing only after a successful lock means a failed one is tried again on the same buffer.
    ++siguiente;
    return 0;
}

int32_t CPoolVertices::Desbloquear(CBufferVertices* buffer, plat::GfxVertexBuffer** salida) {
    if (!buffer || buffer->Desbloquear() != 0) {
        return 1;
    }
    *salida = buffer->DarBuffer();
    return 0;
}

int32_t CPoolVertices::DarBuffer(plat::GfxVertexBuffer** salida) {
    if (!iniciado) {
        return 1;
    }
    plat::GfxVertexBuffer* buffer = Siguiente().DarBuffer();
    // A released buffer gives null; siguiente then stays put and salida is not written.
    if (!buffer) {
        return 1;
    }
    *salida = buffer;
    ++siguiente;
    return 0;
}
