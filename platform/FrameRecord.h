#pragma once
// A frame's calls to a 3D device, kept instead of carried out and summed into a signature. The
// same calls with the same vertices, states, targets and texture contents give the same
// signature, so a frame that would only draw again what the screen already shows need not be
// drawn at all: on a software rasteriser that is nearly all of an idle menu's cost. Played on its
// device, the record does what the calls would have done, in the same order.
//
// Each clear and draw is also marked with a key of its own and the pixels it may touch, so that
// a frame that differs from the one on screen in a few draws can be drawn again only where they
// fall.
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

// A clear or a draw of a recorded frame. Its key sums what it draws with: its arguments, its
// vertices and the device states it is drawn in (those the frame set). Its bounds hold the target
// pixels it may touch.
struct DrawMark {
    uint64_t key = 0;
    Rect bounds;
};

// Where the pictures of two frames drawn on the same target may differ: the union of the bounds
// of the clears and draws of either that the other does not make alike and in the same order.
// Every pixel outside it goes through the same clears and draws in both. Empty when they match.
Rect ChangedArea(const std::vector<DrawMark>& before, const std::vector<DrawMark>& after);

class FrameRecord : public GfxDevice {
public:
    // A new record of calls meant for the device; any previous record is dropped.
    void Start(std::shared_ptr<GfxDevice> device);
    // The sum of the calls so far, empty when one of them used something whose content the record
    // cannot see (a surface or vertex buffer of a backend that keeps no memory copy).
    std::optional<uint64_t> Signature() const;
    size_t Size() const { return calls.size(); }
    // The frame's clears and draws in order. They describe its picture, to be compared with
    // another frame's by ChangedArea, while Comparable: the frame has a signature and drew on the
    // target it started on, without a scissor of its own.
    const std::vector<DrawMark>& Marks() const { return marks; }
    bool Comparable() const { return !blind && !boundless; }
    // Carries the calls out on the device, in order, or with draw false all but the clears and
    // draws, which leaves the device in the states the frame would have left it in. The record
    // is dropped; the first failure's result, Ok when none.
    [[nodiscard]] GfxResult Play(bool draw);
    // The same with the device's scissor on the area, and without the clears and draws that fall
    // wholly outside it (they could not change a pixel there); the scissor is lifted after.
    [[nodiscard]] GfxResult PlayWithin(const Rect& area);
    // Someone reads what the frame drew so far: the calls so far are carried out, and the rest of
    // the frame's calls go straight to the device. The frame has no signature then.
    [[nodiscard]] GfxResult GoLive();

    GfxResult BeginScene() override;
    GfxResult EndScene() override;
    GfxResult Clear(const std::vector<Rect>& rects, uint32_t flags, uint32_t color, float z,
                    uint32_t stencil) override;
    GfxResult SetTransform(uint32_t state, const float matrix[16]) override;
    GfxResult SetViewport(const Viewport& viewport) override;
    // A frame that sets its own scissor is drawn whole: it is kept as any state.
    GfxResult SetScissor(const Rect* rect) override;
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
        // The index of a clear's or a draw's mark, which Play(false) leaves out; -1 for others.
        int32_t mark;
    };
    static constexpr int32_t kNoMark = -1;

    // Keeps the call, or makes it at once once the record went live.
    GfxResult Add(int32_t mark, Call call);
    // Sums a call into the frame's signature.
    void Note(uint64_t callSum);
    // The same for a call that sets the state of a slot (a render state, a stage's texture...).
    void NoteState(uint64_t slot, uint64_t callSum);
    // The same for a clear or a draw: its mark's index.
    int32_t NoteDraw(uint64_t callSum, const Rect& bounds);
    // The target pixels the vertices of a draw may touch.
    Rect DrawBounds(uint32_t format, const uint8_t* vertices, uint32_t count) const;
    // Carries the calls out; clears and draws only where their bounds meet the area (all of
    // them without one).
    GfxResult Carry(const Rect* area);
    std::shared_ptr<MemoryVertexBuffer> CopyVertices(const MemoryVertexBuffer& buffer,
                                                     uint32_t start, uint32_t count);
    // A surface by its stamps: which one, and for a texture which content.
    uint64_t SurfaceStamp(const GfxSurface* surface, bool content);

    std::shared_ptr<GfxDevice> device;
    std::vector<Recorded> calls;
    std::vector<DrawMark> marks;
    std::shared_ptr<GfxSurface> target;
    // The pixels of the target the frame started on.
    Rect whole;
    std::vector<std::shared_ptr<MemoryVertexBuffer>> copies;
    size_t copiesUsed = 0;
    uint64_t sum = 0;
    // The sum of the states the frame set so far, slot by slot, and each slot's current call.
    struct SlotState {
        uint64_t slot;
        uint64_t callSum;
    };
    uint64_t stateSum = 0;
    std::vector<SlotState> states;
    bool blind = false;
    // The frame changed its target or set a scissor: the marks' bounds do not tell where it drew.
    bool boundless = false;
    bool live = false;
    bool inScene = false;
};

}  // namespace plat
