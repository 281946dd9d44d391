// Two textured layers on the OpenGL device: the upper one drawn over the lower in one pass
// (state 0x80) shows what an opaque pass of the lower and a blended pass of the upper show, the
// upper weighed by its texels' alpha times the vertex alpha and both tinted by the vertex colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "render/device/BufferVertices.h"
#include "render/draw/gl/PruebaGl.h"

namespace {

// Screen position, colour and two texture coordinate sets (format 0x244).
struct TVerticeDosCapas {
    float x, y, z, rhw;
    uint32_t color;
    float u1, v1, u2, v2;
};
static_assert(sizeof(TVerticeDosCapas) == 36);

constexpr uint32_t kLado = 8;
constexpr float kMitad = 64.0f;
// Vertex colours whose alpha runs from none to full across the quad.
constexpr uint32_t kColores[4] = {0x00FFFFFF, 0xFF80C0FF, 0x80FFE060, 0xC0406080};
constexpr int kTolerancia = 2;

class CapasGlTest : public prueba::CPruebaFotogramaGl {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(prueba::CPruebaFotogramaGl::SetUp());
        std::vector<uint32_t> bajo(kLado * kLado), alto(kLado * kLado);
        for (uint32_t y = 0; y < kLado; y++) {
            for (uint32_t x = 0; x < kLado; x++) {
                bajo[y * kLado + x] = 0xFF000000 | (x * 32) << 16 | (y * 32) << 8 | 0x60;
                alto[y * kLado + x] = (x + y) * 18 << 24 | 0x20 << 16 | (255 - y * 30) << 8 |
                                      (x * 30);
            }
        }
        ASSERT_NO_FATAL_FAILURE(CrearTextura(&inferior, kLado, kLado, bajo));
        ASSERT_NO_FATAL_FAILURE(CrearTextura(&superior, kLado, kLado, alto));
        ASSERT_EQ(Contexto().Activar(true, 0xFF000000, true, 1.0f), 0);
    }
    void TearDown() override {
        inferior.Liberar();
        superior.Liberar();
        prueba::CPruebaFotogramaGl::TearDown();
    }

    // A quad over half the frame from pixel column x0 as a strip, both coordinate sets over the
    // whole texture; corners half a pixel up and left, as the old pixel centres want.
    static std::vector<TVerticeDosCapas> Quad(float x0) {
        x0 -= 0.5f;
        const float x1 = x0 + kMitad, y1 = float(kAlto) - 0.5f;
        return {{x0, -0.5f, 0.5f, 1, kColores[0], 0, 0, 0, 0},
                {x1, -0.5f, 0.5f, 1, kColores[1], 1, 0, 1, 0},
                {x0, y1, 0.5f, 1, kColores[2], 0, 1, 0, 1},
                {x1, y1, 0.5f, 1, kColores[3], 1, 1, 1, 1}};
    }
    void Dibujar(CSuperficie* textura0, CSuperficie* textura1, uint32_t flags,
                 const std::vector<TVerticeDosCapas>& quad) {
        Contexto().DarRenderDevice()->PonerEstado({textura0, textura1, flags});
        Contexto().DibujarPrimitiva(plat::Primitive::TriangleStrip, kFormatoPantallaColorTex2,
                                    quad.data(), uint32_t(quad.size()));
    }
    // The largest channel difference between the pixels of the left half and the right half.
    static int DiferenciaMitades(const prueba::TImagen& imagen) {
        int mayor = 0;
        for (uint32_t y = 0; y < imagen.alto; y++) {
            for (uint32_t x = 0; x < uint32_t(kMitad); x++) {
                const uint32_t a = imagen.pixels[y * imagen.ancho + x];
                const uint32_t b = imagen.pixels[y * imagen.ancho + x + uint32_t(kMitad)];
                for (int d = 0; d < 24; d += 8) {
                    mayor = std::max(mayor, std::abs(int((a >> d) & 0xFF) - int((b >> d) & 0xFF)));
                }
            }
        }
        return mayor;
    }

    CTextura inferior, superior;
};

TEST_F(CapasGlTest, OnePassShowsWhatTheLowerLayerAndTheBlendedUpperLayerShow) {
    // Left: the lower layer opaque, then the upper blended over it; right: both in one pass.
    Dibujar(&inferior, nullptr, 0x10021, Quad(0));
    Dibujar(&superior, nullptr, 0x10022, Quad(0));
    Dibujar(&superior, &inferior, 0x10081, Quad(kMitad));
    EXPECT_LE(DiferenciaMitades(prueba::CapturarOpaca(Contexto())), kTolerancia);
}

TEST_F(CapasGlTest, TheUpperLayerShowsInTheOnePassPicture) {
    // Left: the lower layer alone; right: both in one pass, which must differ where the upper
    // layer weighs.
    Dibujar(&inferior, nullptr, 0x10021, Quad(0));
    Dibujar(&superior, &inferior, 0x10081, Quad(kMitad));
    EXPECT_GT(DiferenciaMitades(prueba::CapturarOpaca(Contexto())), 40);
}

}  // namespace
