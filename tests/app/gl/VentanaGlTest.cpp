#include "app/Ventana.h"

#include <gtest/gtest.h>
// After GoogleTest: Xlib's short macros would rename its names.
#include "tests/platform/PantallaX.h"

#include <chrono>
#include <cstdlib>
#include <utility>

#include "platform/SingleInstance.h"

namespace {

// The main window on a real X display (Xvfb in the test run).
class VentanaGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("SDL_VIDEODRIVER");
        ASSERT_EQ(ventana_.Crear(nullptr, 320, 240, true), 0) << SDL_GetError();
        ventana_.Mostrar();
        ProcesarMensajes();
    }
    void TearDown() override { ventana_.Destruir(); }

    CVentana& ventana_ = *DarVentana();
};

TEST_F(VentanaGlTest, WindowTakesAnOpenGLContext) {
    SDL_Window* handle = ventana_.DarHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(SDL_GetWindowFlags(handle) & SDL_WINDOW_OPENGL, 0u);
    EXPECT_STREQ(SDL_GetWindowTitle(handle), "Varnholt");
    SDL_GLContext contexto = SDL_GL_CreateContext(handle);
    ASSERT_NE(contexto, nullptr) << SDL_GetError();
    EXPECT_EQ(SDL_GL_MakeCurrent(handle, contexto), 0);
    SDL_GL_DeleteContext(contexto);
}

TEST_F(VentanaGlTest, CursorPositionIsInClientCoordinates) {
    plat::SetCursorPosition(100, 50);
    ProcesarMensajes();
    int x = -1;
    int y = -1;
    plat::GetCursorPosition(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
}

// A pointer moved by another program (here a warp, as test drivers and remote desktops move it)
// is where the window's own motion events put it.
TEST_F(VentanaGlTest, CursorPositionFollowsAPointerMovedByAnotherProgram) {
    const prueba::PantallaX pantalla;
    ASSERT_TRUE(pantalla.Abierta());
    const Window ventana = pantalla.BuscarVentana("Varnholt");
    ASSERT_NE(ventana, 0u);
    for (const auto& [px, py] : {std::pair{30, 40}, std::pair{200, 120}}) {
        ASSERT_TRUE(pantalla.MoverPuntero(ventana, px, py));
        int x = -1;
        int y = -1;
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((x != px || y != py) && std::chrono::steady_clock::now() < fin) {
            ProcesarMensajes();
            plat::GetCursorPosition(x, y);
        }
        EXPECT_EQ(x, px);
        EXPECT_EQ(y, py);
    }
}

TEST_F(VentanaGlTest, RaiseRequestOfALaterCopyRestoresTheWindow) {
    plat::SingleInstance primera("test-gl-raise");
    ASSERT_EQ(primera.Acquire(), plat::SingleInstance::Claim::Only);
    ventana_.DarVentanaPlataforma().WatchInstance(&primera);
    SDL_MinimizeWindow(ventana_.DarHandle());

    plat::SingleInstance segunda("test-gl-raise");
    ASSERT_EQ(segunda.Acquire(), plat::SingleInstance::Claim::Another);
    ASSERT_EQ(segunda.RequestRaise(), 0);
    // The pump takes the request and raises the window; then nothing more is waiting.
    ProcesarMensajes();
    EXPECT_FALSE(primera.PollRaiseRequest());
    ventana_.DarVentanaPlataforma().WatchInstance(nullptr);
}

}  // namespace
