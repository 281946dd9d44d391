// Cursors of the OpenGL backend over SDL's X11 cursors (Xvfb in the test run), and the free texture
// memory with a GL context current.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/GfxGl.h"
#include "platform/GraphicsCard.h"

namespace {

using namespace plat;

// Each test gets a hidden OpenGL window and a graphics system bound to it, so no cursor or system
// passes from one test to the next.
class CursorGlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A driver forced through the environment, such as the dummy one, would keep SDL from its
        // real display. The Mesa driver below is only a default: the 0 keeps a value already set.
        unsetenv("SDL_VIDEODRIVER");
        setenv("GALLIUM_DRIVER", "softpipe", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }

    void SetUp() override {
        window = SDL_CreateWindow("cursor", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ASSERT_EQ(GlGfxBackend().createSystem(nullptr, system), gfxerr::Ok);
        ASSERT_EQ(system->SetCooperativeLevel(window, kCoopNormal | kCoopFpuSetup), gfxerr::Ok);
    }
    void TearDown() override {
        // The system works on the window, so it is let go first.
        system.reset();
        SDL_DestroyWindow(window);
    }

    SDL_Window* window = nullptr;
    std::shared_ptr<GfxSystem> system;
};

TEST_F(CursorGlTest, ColourAndMonochromeCursorsAreShownAndNoneHidesThem) {
    const std::vector<uint32_t> argb(size_t(kCursorSide) * kCursorSide, 0xFFFF8000);
    // AND bits of 0 with XOR bits of 1 make a solid white shape under the usual mask rule.
    const std::vector<uint8_t> andPlane(kCursorPlaneBytes, 0), xorPlane(kCursorPlaneBytes, 0xFF);
    std::shared_ptr<Cursor> color, mono;
    ASSERT_EQ(system->CreateColorCursor(argb.data(), 4, 6, color), gfxerr::Ok) << SDL_GetError();
    ASSERT_EQ(system->CreateMonochromeCursor(andPlane.data(), xorPlane.data(), 1, 1, mono),
              gfxerr::Ok)
        << SDL_GetError();
    system->SetCursor(color);
    EXPECT_EQ(SDL_GetCursor(), color->Handle());
    system->SetCursor(mono);
    EXPECT_EQ(SDL_GetCursor(), mono->Handle());
    // The shown cursor outlives its last other owner.
    mono.reset();
    // No cursor must mean a hidden pointer, so SDL may show neither the last colour cursor nor its
    // default arrow.
    system->SetCursor(nullptr);
    EXPECT_NE(SDL_GetCursor(), color->Handle());
    EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor());
}

TEST_F(CursorGlTest, FreeTextureMemoryIsReportedOrTheDefault) {
    uint32_t total = 0, free = 0;
    ASSERT_EQ(system->GetAvailableVidMem(caps::Texture | caps::VideoMemory, total, free),
              gfxerr::Ok);
    EXPECT_GT(free, 0u);
    EXPECT_GE(total, free);
}

}  // namespace
