#pragma once
// The dynamic vertex buffers of one format: each lock hands out the next buffer of the pool, from
// its first vertex, for one batch of drawing.
#include <cstdint>
#include <memory>

#include "render/device/BufferVertices.h"

class CPoolVertices {
public:
    CPoolVertices() = default;
    ~CPoolVertices() { End(); }
    CPoolVertices(const CPoolVertices&) = delete;
    CPoolVertices& operator=(const CPoolVertices&) = delete;

    // Ends the pool, then creates numBuffers buffers of verticesPorBuffer vertices of the format.
    // 0 on success; 1 when a buffer cannot be created (the pool then holds none).
    [[nodiscard]] int32_t Init(plat::GfxSystem* sistema, plat::GfxDevice* dispositivo,
                               uint32_t formato, uint32_t flags, uint32_t numBuffers,
                               uint32_t verticesPorBuffer);
    void End();

    // Device loss: the buffers are released, the pool keeps them to make them again.
    void LiberarBuffers();
    // Device restore: every buffer made again; at the first failure the pool ends and 1 is given.
    [[nodiscard]] int32_t RecrearBuffers(plat::GfxSystem* sistema, plat::GfxDevice* dispositivo);

    // Locks the next buffer and gives its memory from the first vertex; 0 or 1.
    [[nodiscard]] int32_t Bloquear(void** datos, CBufferVertices** buffer);
    // Unlocks a buffer that Bloquear gave and gives the device's buffer to draw from; 0 or 1.
    [[nodiscard]] int32_t Desbloquear(CBufferVertices* buffer, plat::GfxVertexBuffer** salida);
    // The next buffer, not locked (its vertices were written earlier); 1 while released.
    [[nodiscard]] int32_t DarBuffer(plat::GfxVertexBuffer** salida);

    bool IsInit() const { return iniciado; }
    uint32_t DarFormato() const { return formato; }
    uint32_t DarVerticesPorBuffer() const { return verticesPorBuffer; }

private:
    // The buffer the next lock takes (the first again after the last); not yet advanced.
    CBufferVertices& Siguiente();

    bool iniciado = false;
    std::unique_ptr<CBufferVertices[]> buffers;
    uint32_t numBuffers = 0;
    uint32_t siguiente = 0;
    uint32_t verticesPorBuffer = 0;
    uint32_t flags = 0;
    uint32_t formato = 0;
};
