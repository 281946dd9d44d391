// A frame's record: nothing reaches the device while recording, playing makes the same calls in
// the same order, and the signature tells a frame that would show something new from one that
// would show the same again. The marks of two frames tell where their pictures may differ, and a
// frame played within that area draws nothing outside it.
#include "platform/FrameRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/GfxRecording.h"

namespace plat {
// Rectangles in failures as left:top:right:bottom.
void PrintTo(const Rect& r, std::ostream* out) {
    *out << r.left << ":" << r.top << ":" << r.right << ":" << r.bottom;
}
}  // namespace plat

namespace {

using namespace plat;

constexpr uint32_t kFormatoPantalla = 0x144;  // position with rhw, colour, one texture set
constexpr uint32_t kBytesVertice = 28;

// A recording device that keeps the bytes of the vertices it was given to draw.
class DeviceWithVertices : public RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;
    GfxResult DrawPrimitiveVB(Primitive type, GfxVertexBuffer& buffer, uint32_t start,
                              uint32_t count, uint32_t flags) override {
        const auto& memory = static_cast<MemoryVertexBuffer&>(buffer);
        const uint8_t* from = memory.Data() + size_t(start) * kBytesVertice;
        drawn.assign(from, from + size_t(count) * kBytesVertice);
        return RecordingDevice::DrawPrimitiveVB(type, buffer, start, count, flags);
    }
    std::vector<uint8_t> drawn;
};

// What one frame of the test draws; each case changes one thing of it.
struct Frame {
    uint32_t zEnable = 1;
    uint32_t colour = 0xFF102030;
    bool otherTarget = false;
    bool secondStage = false;
};

class FrameRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordingGfx::Reset();
        SetGfxBackend(&RecordingGfxBackend());
        ASSERT_EQ(CreateGfxSystem(nullptr, system), gfxerr::Ok);
        target = Surface(64, 32, caps::OffscreenPlain | caps::Device3D);
        otherTarget = Surface(64, 32, caps::OffscreenPlain | caps::Device3D);
        texture = Surface(8, 8, caps::Texture);
        device = std::make_shared<DeviceWithVertices>(DeviceDesc{}, target);
        ASSERT_EQ(system->CreateVertexBuffer(VertexBufferDesc{kVbSystemMemory, kFormatoPantalla, 8},
                                             vertices),
                  gfxerr::Ok);
        RecordingGfx::Log().clear();
    }
    void TearDown() override {
        SetGfxBackend(nullptr);
        RecordingGfx::Reset();
    }

    std::shared_ptr<GfxSurface> Surface(uint32_t width, uint32_t height, uint32_t surfaceCaps) {
        SurfaceDesc desc;
        desc.flags = sd::Caps | sd::Width | sd::Height | sd::PixelFormat;
        desc.width = width;
        desc.height = height;
        desc.caps = surfaceCaps;
        desc.format = DisplayPixelFormat();
        std::shared_ptr<GfxSurface> surface;
        EXPECT_EQ(system->CreateSurface(desc, surface), gfxerr::Ok);
        return surface;
    }
    // Four vertices of one colour written through the buffer's lock, as a pool hands them out.
    void FillVertices(uint32_t colour) {
        void* data = nullptr;
        ASSERT_EQ(vertices->Lock(0, data, nullptr), gfxerr::Ok);
        std::memset(data, 0, 8 * kBytesVertice);
        for (uint32_t i = 0; i < 4; ++i) {
            std::memcpy(static_cast<uint8_t*>(data) + i * kBytesVertice + 16, &colour, 4);
        }
        ASSERT_EQ(vertices->Unlock(), gfxerr::Ok);
    }
    void Draw(GfxDevice& to, const Frame& frame) {
        FillVertices(frame.colour);
        const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        EXPECT_EQ(to.BeginScene(), gfxerr::Ok);
        if (frame.otherTarget) EXPECT_EQ(to.SetRenderTarget(otherTarget, 0), gfxerr::Ok);
        EXPECT_EQ(to.Clear({}, kClearTarget, 0xFF8888FF, 1.0f, 0), gfxerr::Ok);
        EXPECT_EQ(to.SetTransform(kTransformWorld, identity), gfxerr::Ok);
        EXPECT_EQ(to.SetViewport(Viewport{0, 0, 64, 32, 0.0f, 1.0f}), gfxerr::Ok);
        EXPECT_EQ(to.SetRenderState(rs::ZEnable, frame.zEnable), gfxerr::Ok);
        EXPECT_EQ(to.SetTexture(frame.secondStage ? 1 : 0, texture), gfxerr::Ok);
        EXPECT_EQ(to.DrawPrimitiveVB(Primitive::TriangleStrip, *vertices, 0, 4, 0), gfxerr::Ok);
        EXPECT_EQ(
            to.DrawIndexedPrimitiveVB(Primitive::TriangleList, *vertices, 0, 4, indices, 6, 0),
            gfxerr::Ok);
        EXPECT_EQ(to.EndScene(), gfxerr::Ok);
    }
    std::optional<uint64_t> Signature(const Frame& frame) {
        record.Start(device);
        Draw(record, frame);
        const std::optional<uint64_t> signature = record.Signature();
        (void)record.Play(false);
        return signature;
    }

    std::shared_ptr<GfxSystem> system;
    std::shared_ptr<GfxSurface> target, otherTarget, texture;
    std::shared_ptr<DeviceWithVertices> device;
    std::shared_ptr<GfxVertexBuffer> vertices;
    FrameRecord record;
};

TEST_F(FrameRecordTest, PlayingMakesTheCallsOfTheFrameInOrderAndNothingBefore) {
    Draw(*device, Frame{});
    const std::vector<std::string> direct = RecordingGfx::Log();
    RecordingGfx::Log().clear();

    record.Start(device);
    Draw(record, Frame{});
    EXPECT_TRUE(RecordingGfx::Log().empty());
    EXPECT_EQ(record.Play(true), gfxerr::Ok);
    EXPECT_EQ(RecordingGfx::Log(), direct);
    EXPECT_EQ(record.Size(), 0u);
}

// Left undrawn, the frame still leaves the device in its states, which a cache above it holds.
TEST_F(FrameRecordTest, PlayingWithoutDrawingLeavesOutTheClearsAndTheDraws) {
    record.Start(device);
    Draw(record, Frame{});
    EXPECT_EQ(record.Play(false), gfxerr::Ok);
    for (const std::string& line : RecordingGfx::Log()) {
        EXPECT_EQ(line.rfind("Clear", 0), std::string::npos) << line;
        EXPECT_EQ(line.find("Draw"), std::string::npos) << line;
    }
    EXPECT_EQ(RecordingGfx::Calls("SetRenderState").size(), 1u);
    EXPECT_EQ(device->RenderState(rs::ZEnable), 1u);
    EXPECT_EQ(device->Texture(0), texture.get());
}

// A pool hands a buffer out again before the frame is played: the record keeps what was drawn.
TEST_F(FrameRecordTest, TheVerticesDrawnAreThoseOfTheMomentOfTheCall) {
    record.Start(device);
    Draw(record, Frame{});
    FillVertices(0xFFFFFFFF);
    ASSERT_EQ(record.Play(true), gfxerr::Ok);
    uint32_t colour = 0;
    ASSERT_EQ(device->drawn.size(), 4 * kBytesVertice);
    std::memcpy(&colour, device->drawn.data() + 16, 4);
    EXPECT_EQ(colour, Frame{}.colour);
}

TEST_F(FrameRecordTest, TheSignatureChangesWithWhatTheFrameWouldShow) {
    const struct {
        const char* name;
        std::function<void(Frame&, GfxSurface& texture)> change;
        bool same;
    } cases[] = {
        {"nothing", [](Frame&, GfxSurface&) {}, true},
        {"a vertex colour", [](Frame& f, GfxSurface&) { f.colour = 0xFF102031; }, false},
        {"a render state", [](Frame& f, GfxSurface&) { f.zEnable = 0; }, false},
        {"the texture stage", [](Frame& f, GfxSurface&) { f.secondStage = true; }, false},
        {"the render target", [](Frame& f, GfxSurface&) { f.otherTarget = true; }, false},
        {"the texture's pixels",
         [](Frame&, GfxSurface& texture) {
             SurfaceDesc locked;
             ASSERT_EQ(texture.Lock(nullptr, locked, kLockWait), gfxerr::Ok);
             static_cast<uint8_t*>(locked.memory)[0] ^= 0xFF;
             ASSERT_EQ(texture.Unlock(), gfxerr::Ok);
         },
         false},
        {"the texture filled by a blit",
         [](Frame&, GfxSurface& texture) {
             ASSERT_EQ(texture.Blt(nullptr, nullptr, nullptr, kBltColorFill, 0xFF000000),
                       gfxerr::Ok);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frame frame;
        const std::optional<uint64_t> before = Signature(frame);
        ASSERT_TRUE(before.has_value());
        c.change(frame, *texture);
        EXPECT_EQ(Signature(frame) == before, c.same);
    }
}

// A new back buffer of the same size shows nothing of the old one's frame.
TEST_F(FrameRecordTest, TheSameCallsOnAnotherTargetAreAnotherFrame) {
    const std::optional<uint64_t> before = Signature(Frame{});
    auto newTarget = Surface(64, 32, caps::OffscreenPlain | caps::Device3D);
    ASSERT_EQ(device->SetRenderTarget(newTarget, 0), gfxerr::Ok);
    EXPECT_NE(Signature(Frame{}), before);
}

TEST_F(FrameRecordTest, CallsTheDeviceWouldRefuseAreRefusedAndNotKept) {
    const uint16_t stray[] = {0, 1, 9};
    record.Start(device);
    EXPECT_EQ(record.EndScene(), gfxerr::SceneNotInScene);
    EXPECT_EQ(record.BeginScene(), gfxerr::Ok);
    EXPECT_EQ(record.BeginScene(), gfxerr::SceneInScene);
    EXPECT_EQ(record.DrawPrimitive(Primitive::TriangleList, kFormatoPantalla, nullptr, 3, 0),
              gfxerr::InvalidParams);
    EXPECT_EQ(record.DrawPrimitiveVB(Primitive::TriangleList, *vertices, 6, 3, 0),
              gfxerr::InvalidParams);
    EXPECT_EQ(record.DrawIndexedPrimitiveVB(Primitive::TriangleList, *vertices, 0, 4, stray, 3, 0),
              gfxerr::InvalidParams);
    EXPECT_EQ(record.SetRenderTarget(nullptr, 0), gfxerr::InvalidParams);
    EXPECT_EQ(record.Size(), 1u);
}

// Someone reads the target in the middle of the frame: what was recorded reaches the device
// first, the rest goes to it at once, and the frame has no signature to be skipped by.
TEST_F(FrameRecordTest, AFrameReadInItsMiddleGoesStraightToTheDevice) {
    record.Start(device);
    ASSERT_EQ(record.BeginScene(), gfxerr::Ok);
    ASSERT_EQ(record.Clear({}, kClearTarget, 0xFF000000, 1.0f, 0), gfxerr::Ok);
    EXPECT_TRUE(RecordingGfx::Log().empty());
    ASSERT_EQ(record.GoLive(), gfxerr::Ok);
    EXPECT_EQ(RecordingGfx::Log().size(), 2u);
    ASSERT_EQ(record.SetRenderState(rs::ZEnable, 0), gfxerr::Ok);
    EXPECT_EQ(RecordingGfx::Log().size(), 3u);
    EXPECT_EQ(record.Size(), 0u);
    EXPECT_FALSE(record.Signature().has_value());
    ASSERT_EQ(record.EndScene(), gfxerr::Ok);
    EXPECT_EQ(record.Play(true), gfxerr::Ok);
    EXPECT_EQ(RecordingGfx::Calls("EndScene").size(), 1u);
}

TEST_F(FrameRecordTest, TheTargetAskedForIsTheOneTheRecordSet) {
    record.Start(device);
    std::shared_ptr<GfxSurface> current;
    ASSERT_EQ(record.GetRenderTarget(current), gfxerr::Ok);
    EXPECT_EQ(current, target);
    ASSERT_EQ(record.SetRenderTarget(otherTarget, 0), gfxerr::Ok);
    ASSERT_EQ(record.GetRenderTarget(current), gfxerr::Ok);
    EXPECT_EQ(current, otherTarget);
    ASSERT_EQ(device->GetRenderTarget(current), gfxerr::Ok);
    EXPECT_EQ(current, target);
}

// Screen quads for the frames whose marks are compared: each a colour over a rectangle of the
// 64 x 32 target, with a render state set before it.
struct Quad {
    Rect at;
    uint32_t colour = 0xFFFFFFFF;
    uint32_t blend = 0;
    uint32_t format = kFormatoPantalla;
};

class FrameMarksTest : public FrameRecordTest {
protected:
    void DrawQuads(const std::vector<Quad>& quads) {
        EXPECT_EQ(record.BeginScene(), gfxerr::Ok);
        EXPECT_EQ(record.Clear({}, kClearTarget, 0xFF000000, 1.0f, 0), gfxerr::Ok);
        for (const Quad& quad : quads) {
            EXPECT_EQ(record.SetRenderState(rs::AlphaBlendEnable, quad.blend), gfxerr::Ok);
            std::vector<uint8_t> bytes(4 * kBytesVertice, 0);
            const float corners[4][2] = {{float(quad.at.left), float(quad.at.top)},
                                         {float(quad.at.right), float(quad.at.top)},
                                         {float(quad.at.left), float(quad.at.bottom)},
                                         {float(quad.at.right), float(quad.at.bottom)}};
            for (size_t i = 0; i < 4; ++i) {
                std::memcpy(bytes.data() + i * kBytesVertice, corners[i], sizeof corners[i]);
                std::memcpy(bytes.data() + i * kBytesVertice + 16, &quad.colour, 4);
            }
            EXPECT_EQ(record.DrawPrimitive(Primitive::TriangleStrip, quad.format, bytes.data(),
                                           4, 0),
                      gfxerr::Ok);
        }
        EXPECT_EQ(record.EndScene(), gfxerr::Ok);
    }
    std::vector<DrawMark> Marks(const std::vector<Quad>& quads) {
        record.Start(device);
        DrawQuads(quads);
        EXPECT_TRUE(record.Comparable());
        std::vector<DrawMark> marks = record.Marks();
        (void)record.Play(false);
        return marks;
    }
};

// A quad's rectangle as its mark bounds it: two pixels wider on each side, on the target.
Rect Around(const Rect& r) {
    return Intersection(Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, Rect{0, 0, 64, 32});
}

TEST_F(FrameMarksTest, TheChangedAreaHoldsTheDrawsThatDifferAndOnlyThose) {
    const Rect a{4, 4, 10, 10}, b{4, 20, 10, 26}, c{40, 4, 50, 10}, moved{30, 20, 36, 26};
    const std::vector<Quad> before{{a}, {b}, {c}};
    const Rect nothing{};
    const struct {
        const char* name;
        std::vector<Quad> after;
        Rect area;
    } cases[] = {
        {"the same frame", before, nothing},
        {"a colour changed", {{a}, {b, 0xFF00FF00}, {c}}, Around(b)},
        {"a quad moved", {{a}, {moved}, {c}}, Union(Around(b), Around(moved))},
        {"a quad added at the end", {{a}, {b}, {c}, {Rect{60, 28, 70, 40}}}, Rect{58, 26, 64, 32}},
        {"a quad left out", {{a}, {c}}, Around(b)},
        {"the state it is drawn in", {{a}, {b}, {c, 0xFFFFFFFF, 1}}, Around(c)},
        // The unchanged quad between them is matched: it is outside the union of the two.
        {"the first and the last changed",
         {{a, 0xFF0000FF}, {b}, {c, 0xFF0000FF}},
         Union(Around(a), Around(c))},
        // Vertices that are not yet on the screen may land anywhere.
        {"a quad of world vertices", {{a}, {b, 0xFFFFFFFF, 0, 0x142}, {c}}, Rect{0, 0, 64, 32}},
    };
    const std::vector<DrawMark> marks = Marks(before);
    for (const auto& change : cases) {
        SCOPED_TRACE(change.name);
        EXPECT_EQ(ChangedArea(marks, Marks(change.after)), change.area);
    }
    // Two quads that overlap, drawn in the other order: where they overlap the picture changes.
    const Rect d{8, 8, 16, 16};
    const Rect overlap = Intersection(a, d);
    const Rect swapped = ChangedArea(Marks({{a}, {d, 0xFF00FF00}}), Marks({{d, 0xFF00FF00}, {a}}));
    EXPECT_EQ(Intersection(swapped, overlap), overlap);
}

TEST_F(FrameMarksTest, AFrameOnAnotherTargetOrWithoutASignatureIsNotCompared) {
    record.Start(device);
    ASSERT_EQ(record.SetRenderTarget(otherTarget, 0), gfxerr::Ok);
    EXPECT_FALSE(record.Comparable());
    record.Start(device);
    const Rect area{0, 0, 8, 8};
    ASSERT_EQ(record.SetScissor(&area), gfxerr::Ok);
    EXPECT_FALSE(record.Comparable());
    record.Start(device);
    ASSERT_EQ(record.GoLive(), gfxerr::Ok);
    EXPECT_FALSE(record.Comparable());
    (void)record.Play(false);
}

// Played within an area, the frame sets every state, draws what meets the area under the
// device's scissor, and lifts the scissor after.
TEST_F(FrameMarksTest, PlayingWithinAnAreaLeavesOutTheDrawsOutsideIt) {
    record.Start(device);
    DrawQuads({{Rect{4, 4, 10, 10}}, {Rect{40, 4, 50, 10}, 0xFF00FF00, 1}});
    ASSERT_EQ(record.PlayWithin(Rect{0, 0, 20, 20}), gfxerr::Ok);
    const std::vector<std::string> log = RecordingGfx::Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "SetScissor 0:0:20:20");
    EXPECT_EQ(log.back(), "SetScissor none");
    EXPECT_EQ(RecordingGfx::Calls("Clear").size(), 1u);
    EXPECT_EQ(RecordingGfx::Calls("DrawPrimitive").size(), 1u);
    EXPECT_EQ(RecordingGfx::Calls("SetRenderState").size(), 2u);
    EXPECT_EQ(device->RenderState(rs::AlphaBlendEnable), 1u);
    EXPECT_EQ(record.Size(), 0u);
}

}  // namespace
