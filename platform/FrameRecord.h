#pragma once
// A frame's calls to a 3D device, kept instead of carried out and summed into a signature. The
// same calls with the same vertices, states, targets and texture contents give the same
// signature, so a frame that would only draw again what the screen already shows need not be
// drawn at all: on a software rasteriser that is nearly all of an idle menu's cost. Played on its
// device, the record does what the calls would have done, in the same order.
//
// What goes to surfaces directly (locks, blits, texture loads) is not part of the record and
// happens at once; a texture changed that way is told apart by its version stamp. A reader of the
// frame's target in the middle of the frame has the record go live first.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Gfx.h"

namespace plat {

class MemoryVertexBuffer;

class FrameRecord : public GfxDevice {
public:
    // A new record of calls meant for the device; any previous record is dropped.
    void Start(std::shared_ptr<GfxDevice> device);
    // The sum of the calls so far, empty when one of them used something whose content the record
    // cannot see (a surface or vertex buffer of a backend that keeps no memory copy).
    std::optional<uint64_t> Signature() const;
    size_t Size() const { return calls.size(); }
    // Carries the calls out on the device, in order, or with draw false all but the clears and
    // draws, which leaves the device in the states the frame would have left it in. The record
    // is dropped; the first failure's result, Ok when none.
    [[nodiscard]] GfxResult Play(bool draw);
    // Someone reads what the frame drew so far: the calls so far are carried out, and the rest of
    // the frame's calls go straight to the device. The frame has no signature then.
    [[nodiscard]] GfxResult GoLive();

    GfxResult BeginScene() override;
    GfxResult EndScene() override;
    GfxResult Clear(const std::vector<Rect>& rects, uint32_t flags, uint32_t color, float z,
                    uint32_t stencil) override;
    GfxResult SetTransform(uint32_t state, const float matrix[16]) override;
    GfxResult SetViewport(const Viewport& viewport) override;
    GfxResult SetMaterial(const Material& material) override;
    GfxResult SetLight(uint32_t index, const Light& light) override;
    GfxResult LightEnable(uint32_t index, bool enable) override;
    GfxResult SetRenderState(uint32_t state, uint32_t value) override;
    GfxResult SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) override;
    GfxResult SetTexture(uint32_t stage, std::shared_ptr<GfxSurface> texture) override;
    GfxResult SetRenderTarget(std::shared_ptr<GfxSurface> target, uint32_t flags) override;
    // The target the record set last, else the device's.
    GfxResult GetRenderTarget(std::shared_ptr<GfxSurface>& out) override;
    GfxResult GetCaps(DeviceDesc& desc) override;
    GfxResult EnumTextureFormats(std::vector<PixelFormat>& out) override;
    // The vertices (and indices) are copied: a pool may hand the same buffer out again before
    // the record is played.
    GfxResult DrawPrimitive(Primitive type, uint32_t format, const void* vertices, uint32_t count,
                            uint32_t flags) override;
    GfxResult DrawPrimitiveVB(Primitive type, GfxVertexBuffer& buffer, uint32_t start,
                              uint32_t count, uint32_t flags) override;
    GfxResult DrawIndexedPrimitiveVB(Primitive type, GfxVertexBuffer& buffer, uint32_t start,
                                     uint32_t vertexCount, const uint16_t* indices,
                                     uint32_t indexCount, uint32_t flags) override;
    // A texture load changes a surface, so it happens at once.
    GfxResult Load(GfxSurface& dest, const Point* destPoint, GfxSurface& source,
                   const Rect* sourceRect, uint32_t flags) override;

private:
    using Call = std::function<GfxResult(GfxDevice&)>;
    struct Recorded {
        Call call;
        // Clears and draws, which Play(false) leaves out.
        bool draws;
    };

    // Keeps the call, or makes it at once once the record went live.
    GfxResult Add(bool draws, Call call);
    std::shared_ptr<MemoryVertexBuffer> CopyVertices(const MemoryVertexBuffer& buffer,
                                                     uint32_t start, uint32_t count);
    void Sum(const void* data, size_t bytes);
    void SumWord(uint64_t word) { Sum(&word, sizeof word); }
    // A surface by its stamps: which one, and for a texture which content.
    void SumSurface(const GfxSurface* surface, bool content);

    std::shared_ptr<GfxDevice> device;
    std::vector<Recorded> calls;
    std::shared_ptr<GfxSurface> target;
    std::vector<std::shared_ptr<MemoryVertexBuffer>> copies;
    size_t copiesUsed = 0;
    uint64_t sum = 0;
    bool blind = false;
    bool live = false;
    bool inScene = false;
};

}  // namespace plat
