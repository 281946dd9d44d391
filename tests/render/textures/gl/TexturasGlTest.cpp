// Textures on the OpenGL backend, in a window of a real X display (Xvfb in the test run): what
// the creator uploads through the system-memory copy is what the device samples, level 0 at
// full size and level 1 when drawn at half size.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Window.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/draw/gl/PruebaGl.h"
#include "render/textures/CreadorTexturas.h"

namespace {

constexpr uint32_t kRojo = 0xFFFF0000, kVerde = 0xFF00FF00, kAzul = 0xFF0000FF,
                   kBlanco = 0xFFFFFFFF;
// Textured and opaque, point filtering.
constexpr uint32_t kFlagsPunto = 0x20021;

class TexturasGlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { prueba::IniciarVideoGl(); }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(prueba::CrearVentanaGl(ventana, 128, 96));
        ASSERT_EQ(display.Init(&ventana, nullptr, plat::kGuidTnLHalDevice, nullptr, 0, 15), 0);
    }
    void TearDown() override {
        textura.Liberar();
        creador.End();
        display.End();
        ventana.Destroy();
    }
    void IniciarCreador() {
        ASSERT_EQ(creador.Init(display.DarRenderDevice(), display.DarDirectDraw()), 0);
    }

    // One frame: cleared to black, the texture drawn over (x, y)-(x + lado, y + lado).
    void Dibujar(float x, float y, float lado) {
        CRenderDevice& dispositivo = *display.DarRenderDevice();
        ASSERT_EQ(display.ComprobarDispositivo(), 0);
        ASSERT_EQ(display.BeginScene(), 0);
        const plat::Rect todo{0, 0, int32_t(display.DarAncho()), int32_t(display.DarAlto())};
        ASSERT_EQ(dispositivo.Clear(true, 0xFF000000, true, 1.0f, todo), 0);
        dispositivo.PonerZBuffer(false);
        dispositivo.PonerEstado(TEstadoRender{&textura, nullptr, kFlagsPunto});
        // Top-right, bottom-right, top-left, bottom-left, as a strip.
        TVerticePantalla quad[4] = {{x + lado, y, 0, 1, 0xFFFFFFFF, 1, 0},
                                    {x + lado, y + lado, 0, 1, 0xFFFFFFFF, 1, 1},
                                    {x, y, 0, 1, 0xFFFFFFFF, 0, 0},
                                    {x, y + lado, 0, 1, 0xFFFFFFFF, 0, 1}};
        dispositivo.AjustarSubpixel(quad, 4);
        ASSERT_EQ(dispositivo.DarDispositivo()->DrawPrimitive(plat::Primitive::TriangleStrip,
                                                              0x144, quad, 4, 0),
                  plat::gfxerr::Ok);
        ASSERT_EQ(display.EndScene(), 0);
    }

    uint32_t Pixel(uint32_t x, uint32_t y) { return prueba::PixelBackBuffer(display, x, y); }

    plat::Window ventana;
    CDisplayDevice display;
    CCreadorTexturas creador;
    CTextura textura;
};

// A 16-bit texture of four quarters, each channel full or empty, survives the 5-6-5 packing.
TEST_F(TexturasGlTest, A16BitTextureShowsThePixelsItWasLoadedWith) {
    IniciarCreador();
    ASSERT_EQ(creador.CrearTextura(4, 4, false, false, false, &textura, 0, 1), 0);
    ASSERT_EQ(textura.DarFormato().DarBitsPorPixel(), 16u);
    std::vector<uint32_t> pixeles(16);
    for (uint32_t i = 0; i < 16; i++) {
        const uint32_t x = i % 4, y = i / 4;
        pixeles[i] = y < 2 ? (x < 2 ? kRojo : kVerde) : (x < 2 ? kAzul : kBlanco);
    }
    ASSERT_EQ(creador.CargarPixeles(4, 4, 32, pixeles.data(), &textura), 0);
    Dibujar(16, 16, 32);
    EXPECT_EQ(Pixel(20, 20), 0xFF0000u);
    EXPECT_EQ(Pixel(44, 20), 0x00FF00u);
    EXPECT_EQ(Pixel(20, 44), 0x0000FFu);
    EXPECT_EQ(Pixel(44, 44), 0xFFFFFFu);
    EXPECT_EQ(Pixel(8, 8), 0x000000u) << "outside the quad";
}

// The generated level is what a texture drawn at half its size shows: every other texel of
// level 0, or opaque green with "mipmap".
TEST_F(TexturasGlTest, HalfSizeShowsTheGeneratedLevelWhichTheMipmapOptionPaintsGreen) {
    for (const bool marcar : {false, true}) {
        SCOPED_TRACE(marcar ? "mipmap" : "plain");
        display.DarRenderDevice()->PonerOpcionMipmap(marcar);
        IniciarCreador();
        ASSERT_EQ(creador.CrearTextura(16, 16, false, false, false, &textura, 0, 1), 0);
        const std::vector<uint32_t> rojo(16 * 16, kRojo);
        ASSERT_EQ(creador.CargarPixeles(16, 16, 32, rojo.data(), &textura), 0);
        ASSERT_EQ(creador.GenerarMipMaps(&textura), 0);
        ASSERT_EQ(textura.DarNumNiveles(), 2u);

        Dibujar(0, 0, 16);
        EXPECT_EQ(Pixel(8, 8), 0xFF0000u) << "full size: level 0";
        Dibujar(32, 32, 8);
        EXPECT_EQ(Pixel(36, 36), marcar ? 0x00FF00u : 0xFF0000u) << "half size: level 1";
    }
}

}  // namespace
