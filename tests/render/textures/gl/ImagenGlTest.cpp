// A picture cut into tiles, drawn at its own size on the OpenGL device into a back buffer in a
// hidden window, read back and compared with the picture itself (every pixel in its place, no
// seam where the tiles meet) and with a reference frame made by this renderer and checked by eye.
#include <gtest/gtest.h>

#include <string>

#include "base/GeneradoresMedios.h"
#include "base/ZipFixture.h"
#include "render/draw/PantallaPrueba.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"
#include "render/textures/CreadorTexturas.h"
#include "render/textures/Imagen.h"
#include "render/textures/LectorImagenes.h"

namespace {

constexpr int kAncho = 224;
constexpr int kAlto = 96;
constexpr uint32_t kAnchoImagen = 200, kAltoImagen = 80;
// Where the picture's top-left corner goes.
constexpr uint32_t kX = 12, kY = 8;

// Red runs across, green down, and blue alternates pixel by pixel: a tile drawn one pixel off,
// or a seam that blends two texels, shows in every channel.
uint32_t Pixel(uint32_t x, uint32_t y) {
    const uint32_t rojo = x * 255 / (kAnchoImagen - 1), verde = y * 255 / (kAltoImagen - 1);
    const uint32_t azul = (x + y) % 2 == 0 ? 0xE0 : 0x20;
    return 0xFF000000 | rojo << 16 | verde << 8 | azul;
}

std::string Tga() {
    std::string pixeles;
    for (uint32_t y = 0; y < kAltoImagen; y++) {
        for (uint32_t x = 0; x < kAnchoImagen; x++) {
            const uint32_t p = Pixel(x, y);
            pixeles += std::string{char(p), char(p >> 8), char(p >> 16), char(p >> 24)};
        }
    }
    return prueba::Tga(2, kAnchoImagen, kAltoImagen, 32, 0x28, pixeles);
}

class ImagenGlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { prueba::IniciarVideoGl(); }

    void SetUp() override {
        ASSERT_EQ(pantalla.IniciarGl(kAncho, kAlto), 0);
        ASSERT_EQ(creador.Init(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw()), 0);
        carpeta.Escribir("imagen.tga", Tga());
    }
    void TearDown() override {
        imagen.End();
        creador.End();
    }

    prueba::CarpetaTemporal carpeta;
    prueba::CPantallaPrueba pantalla;
    CCreadorTexturas creador;
    CLectorImagenes lector;
    CImagen imagen;
};

TEST_F(ImagenGlTest, A200By80PictureIsDrawnAtItsSizeWithoutSeams) {
    ASSERT_EQ(imagen.Init(carpeta.Dentro("imagen.tga").c_str(), &creador, &lector,
                          kImagenColor32 | kImagenAlfa8),
              0);
    ASSERT_EQ(imagen.DarNumTeselas(), 6);
    imagen.Dibujar(float(kX), float(kY), &pantalla.contexto, 0xFFFFFFFF);

    const prueba::TImagen captura = prueba::CapturarOpaca(pantalla.contexto);
    ASSERT_EQ(captura.ancho, uint32_t(kAncho));
    ASSERT_EQ(captura.alto, uint32_t(kAlto));
    int distintos = 0;
    for (uint32_t y = 0; y < captura.alto; y++) {
        for (uint32_t x = 0; x < captura.ancho; x++) {
            const bool dentro = x >= kX && x < kX + kAnchoImagen && y >= kY && y < kY + kAltoImagen;
            const uint32_t esperado = dentro ? Pixel(x - kX, y - kY) : 0xFF000000;
            const uint32_t leido = captura.pixels[size_t(y) * captura.ancho + x];
            if (!prueba::CanalesCerca(leido, esperado) && distintos++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << leido
                              << ", not " << esperado;
            }
        }
    }
    EXPECT_EQ(distintos, 0);
    EXPECT_TRUE(prueba::IgualQueReferencia("imagen-teselas", captura));
}

}  // namespace
