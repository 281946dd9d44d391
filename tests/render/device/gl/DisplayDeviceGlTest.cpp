// The display device on the OpenGL backend, in a window of a real X display (Xvfb in the test
// run): frames are cleared and shown, a loss is rebuilt, and the display goes full screen in the
// desktop's mode.
#include "render/device/DisplayDevice.h"

#include <gtest/gtest.h>

#include "platform/Screen.h"
#include "platform/Window.h"
#include "render/device/RenderDevice.h"
#include "render/draw/gl/PruebaGl.h"

namespace {

class DisplayDeviceGlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { prueba::IniciarVideoGl(); }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(prueba::CrearVentanaGl(ventana, 320, 240));
        ventana.Show();
    }
    void TearDown() override {
        display.End();
        ventana.Destroy();
    }

    // One frame cleared to the colour and shown; false when a step fails.
    bool Frame(uint32_t color) {
        if (display.ComprobarDispositivo() != 0 || display.BeginScene() != 0) return false;
        const plat::Rect todo{0, 0, int32_t(display.DarAncho()), int32_t(display.DarAlto())};
        const bool limpio = display.DarRenderDevice()->Clear(true, color, true, 1.0f, todo) == 0;
        return display.EndScene() == 0 && limpio && display.Presentar(kPresentarEsperar) == 0;
    }

    uint32_t Pixel(uint32_t x, uint32_t y) { return prueba::PixelBackBuffer(display, x, y); }

    plat::Window ventana;
    CDisplayDevice display;
};

TEST_F(DisplayDeviceGlTest, WindowedFramesAreClearedAndShownAfterALossToo) {
    ASSERT_EQ(display.Init(&ventana, nullptr, plat::kGuidTnLHalDevice, nullptr, 0, 15), 0);
    EXPECT_TRUE(display.IsVentana());
    EXPECT_EQ(display.DarAncho(), 320u);
    EXPECT_EQ(display.DarAlto(), 240u);
    ASSERT_TRUE(Frame(0xFF336699));
    EXPECT_EQ(Pixel(10, 10), 0x336699u);
    EXPECT_EQ(Pixel(319, 239), 0x336699u);

    display.DarDirectDraw()->LoseSurfaces();
    ASSERT_TRUE(Frame(0xFF102030));
    EXPECT_EQ(Pixel(160, 120), 0x102030u);
    EXPECT_EQ(display.DarNumFallos(), 0);
}

// The desktop's mode as a full-screen mode of 32 bits.
plat::SurfaceDesc ModoEscritorio() {
    int ancho = 0, alto = 0;
    plat::PrimaryScreenSize(ancho, alto);
    plat::SurfaceDesc modo;
    modo.width = uint32_t(ancho);
    modo.height = uint32_t(alto);
    modo.format.bitCount = 32;
    return modo;
}

TEST_F(DisplayDeviceGlTest, FullScreenInTheDesktopMode) {
    const plat::SurfaceDesc modo = ModoEscritorio();
    ASSERT_EQ(display.Init(&ventana, nullptr, plat::kGuidTnLHalDevice, &modo, 0, 15), 0);
    EXPECT_FALSE(display.IsVentana());
    EXPECT_NE(SDL_GetWindowFlags(ventana.Handle()) & SDL_WINDOW_FULLSCREEN, 0u);
    ASSERT_TRUE(Frame(0xFF204080));
    EXPECT_EQ(Pixel(modo.width - 1, modo.height - 1), 0x204080u);
}

// Leaving full screen makes a new graphics system, whose context must not lose its objects to
// the surfaces of the old one.
TEST_F(DisplayDeviceGlTest, WindowAgainAfterFullScreenDrawsOnTheNewSystem) {
    const plat::SurfaceDesc modo = ModoEscritorio();
    ASSERT_EQ(display.Init(&ventana, nullptr, plat::kGuidTnLHalDevice, &modo, 0, 15), 0);
    ASSERT_EQ(display.PonerModo(320, 240, 32, false), 0);
    EXPECT_TRUE(display.IsVentana());
    EXPECT_EQ(SDL_GetWindowFlags(ventana.Handle()) & SDL_WINDOW_FULLSCREEN, 0u);
    ASSERT_TRUE(Frame(0xFF804020));
    EXPECT_EQ(Pixel(5, 5), 0x804020u);
}

}  // namespace
