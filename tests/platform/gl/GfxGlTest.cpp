// The OpenGL graphics backend in a hidden window (Xvfb with Mesa's software renderer in the test
// run): frames drawn into a 128 x 96 back buffer and read back through a lock. Each case runs with
// the back buffer in its own framebuffer and again once shown, when it is drawn in the window.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <gtest/gtest.h>

#include "platform/GfxGl.h"

namespace {

using namespace plat;

constexpr uint32_t kWidth = 128;
constexpr uint32_t kHeight = 96;
constexpr uint32_t kBlack = 0xFF000000;

// A pixel the frame must show, 0xRRGGBB.
struct ExpectedPixel {
    uint32_t x, y, color;
};

struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

class GfxGlTest : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() {
        unsetenv("SDL_VIDEODRIVER");
        // The expected pixels are softpipe's: llvmpipe rasterizes edges apart from it.
        setenv("GALLIUM_DRIVER", "softpipe", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    // SDL stays up: unloading the GL driver before the leak check would hide its allocations'
    // module from the suppressions.

    void SetUp() override {
        window = SDL_CreateWindow("gfx", 0, 0, int(kWidth), int(kHeight),
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ASSERT_EQ(GlGfxBackend().createSystem(nullptr, system), gfxerr::Ok);
        ASSERT_EQ(system->SetCooperativeLevel(window, kCoopNormal | kCoopFpuSetup), gfxerr::Ok);
        back = Create(kWidth, kHeight, caps::OffscreenPlain | caps::Device3D, nullptr);
        std::vector<PixelFormat> depths;
        ASSERT_EQ(system->EnumZBufferFormats(kGuidTnLHalDevice, depths), gfxerr::Ok);
        auto depth = Create(kWidth, kHeight, caps::ZBuffer | caps::VideoMemory, &depths.at(0));
        ASSERT_EQ(back->AddAttachedSurface(depth), gfxerr::Ok);
        ASSERT_EQ(system->CreateDevice(kGuidTnLHalDevice, back, device), gfxerr::Ok);
        ASSERT_EQ(device->SetRenderState(rs::Lighting, 0), gfxerr::Ok);
        ASSERT_EQ(device->Clear({}, kClearTarget | kClearZBuffer, kBlack, 1.0f, 0), gfxerr::Ok);
        primary = Create(0, 0, caps::PrimarySurface, nullptr);
        if (GetParam()) {
            Show(back);
            ASSERT_TRUE(InWindow());
        }
    }
    void TearDown() override {
        device.reset();
        primary.reset();
        back.reset();
        system.reset();
        SDL_DestroyWindow(window);
    }

    std::shared_ptr<GfxSurface> Create(uint32_t width, uint32_t height, uint32_t surfaceCaps,
                                       const PixelFormat* format) {
        SurfaceDesc desc;
        desc.flags = sd::Caps | (width > 0 ? sd::Width | sd::Height : 0u) |
                     (format != nullptr ? sd::PixelFormat : 0u);
        desc.width = width;
        desc.height = height;
        desc.caps = surfaceCaps;
        if (format != nullptr) desc.format = *format;
        std::shared_ptr<GfxSurface> surface;
        EXPECT_EQ(system->CreateSurface(desc, surface), gfxerr::Ok);
        return surface;
    }
    // The back buffer's pixel at (x, y) from the top left, as 0xRRGGBB.
    uint32_t Pixel(uint32_t x, uint32_t y) {
        SurfaceDesc locked;
        EXPECT_EQ(back->Lock(nullptr, locked, kLockWait | kLockReadOnly), gfxerr::Ok);
        uint32_t value = 0;
        std::memcpy(&value,
                    static_cast<uint8_t*>(locked.memory) + y * uint32_t(locked.pitch) + x * 4, 4);
        EXPECT_EQ(back->Unlock(), gfxerr::Ok);
        return value & 0xFFFFFF;
    }
    void ExpectPixels(std::initializer_list<ExpectedPixel> pixels) {
        for (const ExpectedPixel& p : pixels)
            EXPECT_EQ(Pixel(p.x, p.y), p.color) << p.x << "," << p.y;
    }
    // Shown whole in the window, as a windowed game presents its back buffer.
    void Show(const std::shared_ptr<GfxSurface>& surface) {
        ASSERT_EQ(primary->Blt(nullptr, surface.get(), nullptr, kBltDoNotWait, 0), gfxerr::Ok);
    }
    bool InWindow() const { return static_cast<GlSurface&>(*back).InWindow(); }
    void Triangle(const ScreenVertex (&vertices)[3]) {
        ASSERT_EQ(device->DrawPrimitive(Primitive::TriangleList, 0x144, vertices, 3, 0),
                  gfxerr::Ok);
    }

    SDL_Window* window = nullptr;
    std::shared_ptr<GfxSystem> system;
    std::shared_ptr<GfxSurface> back;
    std::shared_ptr<GfxSurface> primary;
    std::shared_ptr<GfxDevice> device;
};

TEST_P(GfxGlTest, ClearingASubRectangleLeavesTheRestAlone) {
    ASSERT_EQ(device->Clear({Rect{10, 20, 50, 60}}, kClearTarget, 0xFFFF0000, 1.0f, 0), gfxerr::Ok);
    ExpectPixels({{10, 20, 0xFF0000}, {49, 59, 0xFF0000}, {9, 20, 0},
                  {10, 19, 0},        {50, 30, 0},        {30, 60, 0}});
}

// Under a scissor a clear of the whole viewport and a triangle over part of it reach only the
// scissor's pixels; lifted, the next clear reaches all of them again.
TEST_P(GfxGlTest, TheScissorKeepsClearsAndDrawsInsideIt) {
    const Rect scissor{20, 30, 40, 50};
    ASSERT_EQ(device->SetScissor(&scissor), gfxerr::Ok);
    ASSERT_EQ(device->Clear({}, kClearTarget, 0xFFFF0000, 1.0f, 0), gfxerr::Ok);
    const uint32_t green = 0xFF00FF00;
    Triangle({{0, 0, 0.5f, 1, green, 0, 0},
              {60, 0, 0.5f, 1, green, 0, 0},
              {0, 60, 0.5f, 1, green, 0, 0}});
    ExpectPixels({{20, 30, 0x00FF00}, {39, 49, 0xFF0000}, {19, 30, 0},
                  {20, 29, 0},        {40, 40, 0},        {30, 50, 0}});

    ASSERT_EQ(device->SetScissor(nullptr), gfxerr::Ok);
    ASSERT_EQ(device->Clear({}, kClearTarget, 0xFF0000FF, 1.0f, 0), gfxerr::Ok);
    EXPECT_EQ(Pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), 0x0000FFu);
}

TEST_P(GfxGlTest, CullingClockwiseDropsClockwiseTrianglesAndKeepsTheOthers) {
    ASSERT_EQ(device->SetRenderState(rs::CullMode, kCullCw), gfxerr::Ok);
    const uint32_t green = 0xFF00FF00;
    // Clockwise on the screen (y runs down).
    Triangle({{10, 10, 0.5f, 1, green, 0, 0},
              {60, 10, 0.5f, 1, green, 0, 0},
              {10, 60, 0.5f, 1, green, 0, 0}});
    EXPECT_EQ(Pixel(20, 20), 0u);
    Triangle({{10, 10, 0.5f, 1, green, 0, 0},
              {10, 60, 0.5f, 1, green, 0, 0},
              {60, 10, 0.5f, 1, green, 0, 0}});
    EXPECT_EQ(Pixel(20, 20), 0x00FF00u);
    EXPECT_EQ(Pixel(70, 70), 0u);
}

TEST_P(GfxGlTest, AScreenQuadShowsItsTextureTexelForPixel) {
    constexpr uint32_t kSide = 8, kLeft = 20, kTop = 30;
    const PixelFormat argb = StandardTextureFormats()[0];
    auto texture = Create(kSide, kSide, caps::Texture | caps::VideoMemory, &argb);
    auto texel = [](uint32_t x, uint32_t y) {
        return 0xFF000000 | (x * 32) << 16 | (y * 32) << 8 | 0x80;
    };
    SurfaceDesc locked;
    ASSERT_EQ(texture->Lock(nullptr, locked, kLockWait | kLockWriteOnly), gfxerr::Ok);
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x) {
            const uint32_t value = texel(x, y);
            std::memcpy(static_cast<uint8_t*>(locked.memory) + y * uint32_t(locked.pitch) + x * 4,
                        &value, 4);
        }
    ASSERT_EQ(texture->Unlock(), gfxerr::Ok);

    ASSERT_EQ(device->SetTexture(0, texture), gfxerr::Ok);
    // Linear filtering shows any sub-texel offset as a blend of neighbours.
    ASSERT_EQ(device->SetTextureStageState(0, tss::MinFilter, kFilterLinear), gfxerr::Ok);
    ASSERT_EQ(device->SetTextureStageState(0, tss::MagFilter, kFilterLinear), gfxerr::Ok);
    ASSERT_EQ(device->SetTextureStageState(0, tss::ColorArg2, kArgDiffuse), gfxerr::Ok);
    // Corners half a pixel up and left, as the old pixel centres want; top-right, bottom-right,
    // top-left, bottom-left as a strip.
    const float l = kLeft - 0.5f, t = kTop - 0.5f, r = l + kSide, b = t + kSide;
    const uint32_t white = 0xFFFFFFFF;
    const ScreenVertex quad[4] = {{r, t, 0.5f, 1, white, 1, 0},
                                  {r, b, 0.5f, 1, white, 1, 1},
                                  {l, t, 0.5f, 1, white, 0, 0},
                                  {l, b, 0.5f, 1, white, 0, 1}};
    ASSERT_EQ(device->DrawPrimitive(Primitive::TriangleStrip, 0x144, quad, 4, 0), gfxerr::Ok);
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x)
            EXPECT_EQ(Pixel(kLeft + x, kTop + y), texel(x, y) & 0xFFFFFF) << x << "," << y;
    EXPECT_EQ(Pixel(kLeft - 1, kTop), 0u);
    EXPECT_EQ(Pixel(kLeft + kSide, kTop + kSide), 0u);
}

// A buffer's vertices drawn through indices from a start vertex: only the vertices the indices
// name from there make the shape, and a vertex without a colour is white.
TEST_P(GfxGlTest, AnIndexedDrawTakesItsVerticesFromTheStartAndWhiteWithoutAColour) {
    struct Vertex {
        float x, y, z, rhw;
    };
    const Vertex vertices[] = {{0, 0, 0.5f, 1},      {100, 80, 0.5f, 1},  // before the start
                               {20, 10, 0.5f, 0.5f}, {60, 10, 0.5f, 0.5f},
                               {20, 50, 0.5f, 0.5f}, {60, 50, 0.5f, 0.5f}};
    std::shared_ptr<GfxVertexBuffer> buffer;
    ASSERT_EQ(system->CreateVertexBuffer({0, fvf::XyzRhw, 6}, buffer), gfxerr::Ok);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(kLockWait, data, nullptr), gfxerr::Ok);
    std::memcpy(data, vertices, sizeof vertices);
    ASSERT_EQ(buffer->Unlock(), gfxerr::Ok);
    ASSERT_EQ(device->SetTextureStageState(0, tss::ColorOp, kOpSelectArg2), gfxerr::Ok);
    ASSERT_EQ(device->SetTextureStageState(0, tss::ColorArg2, kArgDiffuse), gfxerr::Ok);
    // The square's two clockwise triangles, sharing its diagonal.
    const uint16_t indices[] = {0, 1, 2, 1, 3, 2};
    ASSERT_EQ(device->DrawIndexedPrimitiveVB(Primitive::TriangleList, *buffer, 2, 4, indices, 6, 0),
              gfxerr::Ok);
    ExpectPixels({{21, 11, 0xFFFFFF}, {58, 48, 0xFFFFFF}, {58, 12, 0xFFFFFF}, {22, 48, 0xFFFFFF},
                  {10, 5, 0},         {70, 30, 0},        {40, 60, 0},        {90, 70, 0}});
}

// A triangle given in screen pixels lands on them inside a viewport that is not the target's
// top-left corner, and the viewport's clear reaches its pixels alone.
TEST_P(GfxGlTest, AViewportAwayFromTheCornerDrawsAndClearsItsOwnPixels) {
    ASSERT_EQ(device->SetViewport(Viewport{16, 24, 64, 40, 0.0f, 1.0f}), gfxerr::Ok);
    ASSERT_EQ(device->Clear({}, kClearTarget, 0xFF0000FF, 1.0f, 0), gfxerr::Ok);
    const uint32_t green = 0xFF00FF00;
    Triangle({{20, 30, 0.5f, 1, green, 0, 0},
              {60, 30, 0.5f, 1, green, 0, 0},
              {20, 50, 0.5f, 1, green, 0, 0}});
    ExpectPixels({{16, 24, 0x0000FF}, {79, 63, 0x0000FF}, {15, 24, 0}, {16, 64, 0},
                  {21, 31, 0x00FF00}, {21, 48, 0x00FF00}, {58, 31, 0x00FF00}, {19, 31, 0x0000FF},
                  {20, 29, 0x0000FF}, {50, 45, 0x0000FF}});
}

// Shown, the back buffer moves into the window; another target shown moves it back. Its picture
// and its depth go with it each way: a triangle drawn behind one drawn before stays hidden.
TEST_P(GfxGlTest, TheBackBufferKeepsItsPictureAndDepthAsItMovesIntoTheWindowAndBack) {
    ASSERT_EQ(device->SetRenderState(rs::ZEnable, 1), gfxerr::Ok);
    const uint32_t green = 0xFF00FF00, blue = 0xFF0000FF;
    Triangle({{10, 10, 0.25f, 1, green, 0, 0},
              {60, 10, 0.25f, 1, green, 0, 0},
              {10, 60, 0.25f, 1, green, 0, 0}});
    Show(back);
    EXPECT_TRUE(InWindow());
    auto other = Create(kWidth, kHeight, caps::OffscreenPlain | caps::Device3D, nullptr);
    Show(other);
    EXPECT_FALSE(InWindow());
    Show(back);
    Triangle({{5, 5, 0.75f, 1, blue, 0, 0},
              {100, 5, 0.75f, 1, blue, 0, 0},
              {5, 80, 0.75f, 1, blue, 0, 0}});
    EXPECT_EQ(Pixel(20, 20), 0x00FF00u);
    EXPECT_EQ(Pixel(70, 8), 0x0000FFu);
    EXPECT_EQ(Pixel(100, 80), 0u);
}

// A clear turns GL's depth writes on for itself; the draws after it keep the device's own
// setting, off here: a near triangle drawn after the clear leaves the depth as it was, and a far
// one drawn next still shows.
TEST_P(GfxGlTest, AClearBetweenDrawsLeavesTheDepthWritesAsTheDeviceHasThem) {
    ASSERT_EQ(device->SetRenderState(rs::ZEnable, 1), gfxerr::Ok);
    ASSERT_EQ(device->SetRenderState(rs::ZWriteEnable, 0), gfxerr::Ok);
    const uint32_t red = 0xFFFF0000, blue = 0xFF0000FF;
    const ScreenVertex nearTriangle[3] = {
        {10, 10, 0.25f, 1, red, 0, 0}, {60, 10, 0.25f, 1, red, 0, 0}, {10, 60, 0.25f, 1, red, 0, 0}};
    Triangle(nearTriangle);
    ASSERT_EQ(device->Clear({}, kClearTarget, kBlack, 1.0f, 0), gfxerr::Ok);
    Triangle(nearTriangle);
    Triangle({{5, 5, 0.75f, 1, blue, 0, 0},
              {100, 5, 0.75f, 1, blue, 0, 0},
              {5, 80, 0.75f, 1, blue, 0, 0}});
    EXPECT_EQ(Pixel(20, 20), 0x0000FFu);
}

// Devices on one context share GL's state: each draws with its own states whatever the other
// set in between. This one's blending keeps the picture (the source counts for nothing); the
// other's draw in between blends nothing.
TEST_P(GfxGlTest, TwoDevicesOnOneContextEachDrawWithTheirOwnStates) {
    auto otherBack = Create(kWidth, kHeight, caps::OffscreenPlain | caps::Device3D, nullptr);
    std::shared_ptr<GfxDevice> other;
    ASSERT_EQ(system->CreateDevice(kGuidTnLHalDevice, otherBack, other), gfxerr::Ok);
    ASSERT_EQ(other->SetRenderState(rs::Lighting, 0), gfxerr::Ok);
    ASSERT_EQ(device->SetRenderState(rs::AlphaBlendEnable, 1), gfxerr::Ok);
    ASSERT_EQ(device->SetRenderState(rs::SrcBlend, kBlendZero), gfxerr::Ok);
    ASSERT_EQ(device->SetRenderState(rs::DestBlend, kBlendOne), gfxerr::Ok);
    const uint32_t green = 0xFF00FF00;
    const ScreenVertex triangle[3] = {{10, 10, 0.5f, 1, green, 0, 0},
                                      {60, 10, 0.5f, 1, green, 0, 0},
                                      {10, 60, 0.5f, 1, green, 0, 0}};
    Triangle(triangle);
    ASSERT_EQ(other->DrawPrimitive(Primitive::TriangleList, 0x144, triangle, 3, 0), gfxerr::Ok);
    Triangle(triangle);
    EXPECT_EQ(Pixel(20, 20), 0u);
}

// GL hands a destroyed target's names out again: each target made after another was destroyed
// takes its own clear.
TEST_P(GfxGlTest, ATargetMadeAfterAnotherWasDestroyedTakesItsOwnDrawing) {
    for (const uint32_t colour : {0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u}) {
        auto target = Create(32, 32, caps::OffscreenPlain | caps::Device3D, nullptr);
        std::shared_ptr<GfxDevice> drawer;
        ASSERT_EQ(system->CreateDevice(kGuidTnLHalDevice, target, drawer), gfxerr::Ok);
        ASSERT_EQ(drawer->Clear({}, kClearTarget, colour, 1.0f, 0), gfxerr::Ok);
        SurfaceDesc locked;
        ASSERT_EQ(target->Lock(nullptr, locked, kLockWait | kLockReadOnly), gfxerr::Ok);
        uint32_t value = 0;
        std::memcpy(&value, locked.memory, 4);
        ASSERT_EQ(target->Unlock(), gfxerr::Ok);
        EXPECT_EQ(value & 0xFFFFFF, colour & 0xFFFFFF);
    }
}

INSTANTIATE_TEST_SUITE_P(, GfxGlTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "InWindow" : "OwnFramebuffer";
});

}  // namespace
