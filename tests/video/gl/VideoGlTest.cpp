// Videos drawn with OpenGL in a real window (Xvfb with Mesa's software renderer in the test run):
// the play list's frames fitted into the window, the GL state around them, and the video
// player's frame drawn into a rectangle of the viewport.
#include <SDL.h>
#include <GL/gl.h>

#include <array>
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/video/MediosPrueba.h"
#include "tests/video/RelojPrueba.h"
#include "video/PlayerAVI.h"
#include "video/VideoPlayer.h"

namespace {

using Color = std::array<uint8_t, 3>;

constexpr int kAncho = 96;
constexpr int kAlto = 48;

class VideoGlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        unsetenv("SDL_VIDEODRIVER");
        // The checks read the front buffer after a swap, which softpipe keeps and llvmpipe
        // does not.
        setenv("GALLIUM_DRIVER", "softpipe", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        carpeta = new prueba::CarpetaTemporal();
        prueba::EscribirAvi(carpeta->Dentro("rojo.avi"), 0.3, 255, 0, 0);
        prueba::EscribirAvi(carpeta->Dentro("verde.avi"), 0.3, 0, 255, 0);
    }
    // SDL stays up: unloading the GL driver before the leak check would leave the driver's own
    // allocations without the module name its suppression matches.
    static void TearDownTestSuite() { delete carpeta; }
    void SetUp() override {
        ventana = SDL_CreateWindow("videos", 0, 0, kAncho, kAlto, SDL_WINDOW_OPENGL);
        ASSERT_NE(ventana, nullptr) << SDL_GetError();
        contexto = SDL_GL_CreateContext(ventana);
        ASSERT_NE(contexto, nullptr) << SDL_GetError();
        ASSERT_EQ(SDL_GL_MakeCurrent(ventana, contexto), 0);
    }
    void TearDown() override {
        SDL_GL_DeleteContext(contexto);
        SDL_DestroyWindow(ventana);
    }

    void TocarLista(const char* nombre) {
        CPlayerAVI player;
        ASSERT_EQ(player.Init(ventana), 0);
        ASSERT_EQ(player.AddFileToList(carpeta->Dentro(nombre).c_str()), 0);
        EXPECT_EQ(player.PlayList(), 0);
    }
    // A pixel of the buffer, x and y from the top left.
    static Color Pixel(GLenum buffer, int x, int y) {
        Color color{};
        glReadBuffer(buffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, kAlto - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, color.data());
        return color;
    }
    static bool Rojo(const Color& c) { return c[0] > 200 && c[1] < 60 && c[2] < 60; }
    static bool Verde(const Color& c) { return c[1] > 200 && c[0] < 60 && c[2] < 60; }
    static bool Negro(const Color& c) { return c[0] < 30 && c[1] < 30 && c[2] < 30; }

    static prueba::CarpetaTemporal* carpeta;
    prueba::RelojVirtual reloj;
    SDL_Window* ventana = nullptr;
    SDL_GLContext contexto = nullptr;
};

prueba::CarpetaTemporal* VideoGlTest::carpeta = nullptr;

// The 4:3 picture stands in the middle of the wide window between black bars.
TEST_F(VideoGlTest, ARedVideoTurnsTheWindowsCentreRed) {
    TocarLista("rojo.avi");
    EXPECT_TRUE(Rojo(Pixel(GL_FRONT, kAncho / 2, kAlto / 2)));
    EXPECT_TRUE(Negro(Pixel(GL_FRONT, 4, kAlto / 2)));
    EXPECT_TRUE(Negro(Pixel(GL_FRONT, kAncho - 4, kAlto / 2)));
}

TEST_F(VideoGlTest, PlayingLeavesTheGlStateAsItFoundIt) {
    GLuint textura = 0;
    glGenTextures(1, &textura);
    glBindTexture(GL_TEXTURE_2D, textura);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glViewport(3, 4, 50, 20);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslatef(2, 3, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);

    TocarLista("rojo.avi");

    GLint entero[4] = {};
    glGetIntegerv(GL_TEXTURE_BINDING_2D, entero);
    EXPECT_EQ(static_cast<GLuint>(entero[0]), textura);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    glGetIntegerv(GL_VIEWPORT, entero);
    EXPECT_EQ(entero[0], 3);
    EXPECT_EQ(entero[1], 4);
    EXPECT_EQ(entero[2], 50);
    EXPECT_EQ(entero[3], 20);
    GLfloat real[16] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, real);
    EXPECT_FLOAT_EQ(real[2], 0.75f);
    glGetIntegerv(GL_MATRIX_MODE, entero);
    EXPECT_EQ(entero[0], GL_PROJECTION);
    glGetFloatv(GL_PROJECTION_MATRIX, real);
    EXPECT_FLOAT_EQ(real[12], 2.0f);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, entero);
    EXPECT_EQ(entero[0], 8);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &textura);
}

TEST_F(VideoGlTest, TheVideoPlayerDrawsItsFrameIntoARectangleOfTheViewport) {
    TCapacidadesVideo opengl = CapacidadesOpenGL();
    CVideoPlayer player;
    ASSERT_EQ(player.Init(&opengl, carpeta->Dentro("verde.avi").c_str()), 0);
    EXPECT_EQ(player.DarRenderizador()->DarFormatoSuperficie(), kFormatoRgb);
    player.Start();
    glViewport(0, 0, kAncho, kAlto);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    player.Draw(10, 8, 40, 30);
    glFinish();
    EXPECT_TRUE(Verde(Pixel(GL_BACK, 30, 23)));
    EXPECT_TRUE(Negro(Pixel(GL_BACK, 5, 23)));
    EXPECT_TRUE(Negro(Pixel(GL_BACK, 60, 23)));
    EXPECT_TRUE(Negro(Pixel(GL_BACK, 30, 42)));
    player.End();
}

}  // namespace
