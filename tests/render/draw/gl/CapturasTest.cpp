// Frames drawn through the render context on the OpenGL device into a 128 x 96 back buffer in a
// hidden window, read back and compared with reference pictures made by this renderer and checked
// by eye.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/device/TexturaRender.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"
#include "tests/CarpetasPrueba.h"

namespace {

using plat::Primitive;

// Exercises the context's drawing calls one family at a time: clears, strips, culling, 2D shapes,
// textured quads, framed panels, text and a render target. A test sets viewport and device state,
// draws, and then captures the frame, which first widens the viewport again. Most results go to a
// named reference picture; the render target test samples chosen pixels instead, since their
// expected colours can be worked out by hand.
constexpr uint32_t kBlanco = 0xFFFFFFFF;

class CapturasTest : public prueba::CPruebaFotogramaGl {
protected:
    // Binds no texture in either slot, so that the vertex colours alone decide what is drawn.
    void PonerEstado(uint32_t flags) {
        pantalla.DarRenderDevice()->PonerEstado(TEstadoRender{nullptr, nullptr, flags});
    }
    // The whole back buffer, read through the context.
    prueba::TImagen Capturar() {
        // The viewport is widened first because a test may have left a smaller one behind. EXPECT
        // is used since gtest's ASSERT macros need a function returning void.
        EXPECT_EQ(Contexto().PonerViewport(0, 0, kAncho, kAlto), 0);
        return prueba::CapturarOpaca(Contexto());
    }
    // The back buffer against the reference of that name.
    testing::AssertionResult Comprobar(const std::string& nombre) {
        // Capturing leaves the full viewport set, so anything drawn after a comparison is no
        // longer clipped.
        return prueba::IgualQueReferencia(nombre, Capturar());
    }
};

TEST_F(CapturasTest, ASubRectangleClearAndAColouredStrip) {
    // The order matters: the clear reaches only the viewport set before it, and the viewport is
    // then widened so that the strip, at x 72 to 120 and y 56 to 88, is not cut.
    ASSERT_EQ(Contexto().PonerViewport(16, 16, 64, 48), 0);
    ASSERT_EQ(Contexto().Activar(true, 0xFF3060C0, true, 1.0f), 0);
    ASSERT_EQ(Contexto().PonerViewport(0, 0, kAncho, kAlto), 0);
    PonerEstado(kEstadoTextura | kEstadoAlfa);
    // Strip order runs down the right edge, then down the left one. The two triangles share the
    // diagonal from (120, 88) to (72, 56), and four different corner colours reveal swapped
    // vertices.
    const TVerticePantallaColor tira[4] = {{120, 56, 0, 1, 0xFFFF0000},
                                           {120, 88, 0, 1, 0xFF00FF00},
                                           {72, 56, 0, 1, 0xFF0000FF},
                                           {72, 88, 0, 1, kBlanco}};
    Contexto().DibujarPrimitiva(Primitive::TriangleStrip, kFormatoPantallaColor, tira, 4);
    EXPECT_TRUE(Comprobar("limpiar-tira"));
}

TEST_F(CapturasTest, ClockwiseCullingDropsTheClockwiseTriangle) {
    PonerEstado(kEstadoTextura | kEstadoAlfa);
    pantalla.DarRenderDevice()->PonerModoCull(kCullHorario);
    // Clockwise on the screen, whose y runs down: dropped.
    const TVerticePantallaColor horario[3] = {
        {8, 8, 0, 1, 0xFFFF0000}, {56, 8, 0, 1, 0xFFFF0000}, {8, 56, 0, 1, 0xFFFF0000}};
    // Here the edges are (0, 64) and (48, 0), with cross product -3072: the opposite winding, so
    // this triangle must stay.
    const TVerticePantallaColor antihorario[3] = {
        {72, 24, 0, 1, 0xFF00FF00}, {72, 88, 0, 1, 0xFF00FF00}, {120, 24, 0, 1, 0xFF00FF00}};
    Contexto().DibujarPrimitiva(Primitive::TriangleList, kFormatoPantallaColor, horario, 3);
    Contexto().DibujarPrimitiva(Primitive::TriangleList, kFormatoPantallaColor, antihorario, 3);
    // Culling is device state and would otherwise carry over to whatever is drawn next.
    pantalla.DarRenderDevice()->PonerModoCull(kCullNinguno);
    EXPECT_TRUE(Comprobar("cull"));
}

TEST_F(CapturasTest, RectanglesLinesACircleAndAReliefFrame) {
    // The shapes keep to separate areas, so a fault in one cannot be hidden by another.
    Contexto().DibujarRectangulo(TPuntoPantalla{8, 8}, TPuntoPantalla{40, 30}, 0xFFC03030, true);
    Contexto().DibujarRectangulo(TPuntoPantalla{48, 8}, TPuntoPantalla{80, 30}, 0xFF30C030, false);
    // Falls only 4 pixels over 112, so the picture also fixes where a shallow line steps from row
    // to row.
    Contexto().DibujarLinea2D(TPuntoPantalla{8, 40}, TPuntoPantalla{120, 44}, kBlanco);
    Contexto().DibujarLinea2D(TPuntoPantalla{88, 50}, TPuntoPantalla{88, 90}, 0xFF8080FF);
    // With radius 14 the circle spans x 90 to 118 and y 6 to 34, clear of the rectangles and of
    // the line below.
    Contexto().DibujarCirculo2D(TPuntoPantalla{104, 20}, 14.0f, 0xFFFFFF00);
    Contexto().DibujarMarcoRelieve(8, 56, 72, 88, 0xFF806040);
    Contexto().DibujarPunto2D(TPuntoPantalla{110, 70}, kBlanco);
    EXPECT_TRUE(Comprobar("primitivas"));
}

TEST_F(CapturasTest, ACheckerboardIsDrawnTexelForPixelAndClippedByTheViewport) {
    // Every texel differs from its neighbours: any blend of two shows as a third colour.
    std::vector<uint32_t> tablero(16 * 16);
    for (uint32_t y = 0; y < 16; y++) {
        for (uint32_t x = 0; x < 16; x++) {
            tablero[y * 16 + x] = (x + y) % 2 == 0 ? 0xFFF0E0C0 : 0xFF203080;
        }
    }
    CTextura textura;
    CrearTextura(&textura, 16, 16, tablero);
    // No size is passed; the 16 x 16 texture should cover 16 x 16 pixels, one texel each.
    Contexto().DibujarTextura(8.0f, 8.0f, &textura, kBlanco, kFlagsPorDefecto);
    // Cut to the viewport's corner: the quad's left and top halves go, the texture moves along.
    ASSERT_EQ(Contexto().PonerViewport(64, 40, 100, 70), 0);
    // The quad spans x 56 to 72 and y 32 to 48, centred on the viewport's corner (64, 40). What
    // remains must start at u = (64 - 56) / 16 = 0.5, texel 8; squeezing the whole texture into
    // the visible quarter would be wrong.
    TVerticePantalla quad[4] = {{72, 32, 0, 1, kBlanco, 1, 0},
                                {72, 48, 0, 1, kBlanco, 1, 1},
                                {56, 32, 0, 1, kBlanco, 0, 0},
                                {56, 48, 0, 1, kBlanco, 0, 1}};
    Contexto().DibujarQuadTexturado(quad, &textura, 0, kFlagsPorDefecto);
    EXPECT_TRUE(Comprobar("tablero"));
    textura.Liberar();
}

TEST_F(CapturasTest, NineSliceFrames) {
    // Corners red, top and bottom edges green, left and right blue, a grey centre never shown.
    constexpr uint32_t kLado = 24, kBorde = 6;
    std::vector<uint32_t> pixels(kLado * kLado);
    for (uint32_t y = 0; y < kLado; y++) {
        for (uint32_t x = 0; x < kLado; x++) {
            // Columns 0 to 5 and 18 to 23 are border, 6 to 17 are middle; rows divide the same
            // way. A texel in both borders is a corner, so that case is tested first.
            const bool bordeX = x < kBorde || x >= kLado - kBorde;
            const bool bordeY = y < kBorde || y >= kLado - kBorde;
            pixels[y * kLado + x] = bordeX && bordeY ? 0xFFE04040
                                    : bordeY         ? 0xFF40E040
                                    : bordeX         ? 0xFF4040E0
                                                     : 0xFF808080;
        }
    }
    CTextura textura;
    CrearTextura(&textura, kLado, kLado, pixels);
    // The same texture is drawn with last colours of full, zero and half alpha over the four
    // frames, so that the opacity of the middle is covered too.
    Contexto().DibujarMarcoTexturado(TPuntoPantalla{4, 4}, TPuntoPantalla{60, 44}, 6, 6, &textura,
                                     0xFF404040);
    Contexto().DibujarMarcoTexturado(TPuntoPantalla{68, 4}, TPuntoPantalla{124, 44}, 6, 6,
                                     &textura, 0x00FFFFFF);
    // Borders wider than half the frame meet in the middle.
    Contexto().DibujarMarcoTexturado(TPuntoPantalla{4, 52}, TPuntoPantalla{20, 92}, 12, 6,
                                     &textura, 0xFF404040);
    Contexto().DibujarMarcoTexturado(TPuntoPantalla{28, 52}, TPuntoPantalla{124, 92}, 6, 6,
                                     &textura, 0x80FFFFFF);
    EXPECT_TRUE(Comprobar("nueve-cortes"));
    textura.Liberar();
}

TEST_F(CapturasTest, DebugTextInTheEightByEightFont) {
    // ASSERT stops the test here, before the next line would use a null font. The check after it
    // tells a missing font file apart from a drawing fault.
    ASSERT_NE(pantalla.display.DarFuenteDebug(), nullptr);
    ASSERT_TRUE(pantalla.display.DarFuenteDebug()->Existe()) << "misc/Font8x8.tga under "
                                                            << VARNHOLT_DATA;
    // The text is formatted printf-style, giving "FPS: 60" here and "Poligonos 12" below.
    ImprimirTextoDebug(&Contexto(), 8, 8, kBlanco, "FPS: %i", 60);
    ImprimirTextoDebug(&Contexto(), 8, 24, 0xFFFFC040, "Poligonos %d", 12);
    EXPECT_TRUE(Comprobar("texto-debug"));
}

TEST_F(CapturasTest, ARenderTargetTextureIsDrawnIntoThenShown) {
    CTexturaRender objetivo;
    ASSERT_EQ(creador.CrearTexturaRender(64, 64, true, true, &pantalla.display, &objetivo), 0);
    CRenderContext enTextura;
    // The texture gets a context of its own, with ratio 1 because it is square.
    ASSERT_EQ(enTextura.Init(&pantalla.display, &objetivo, CrearVistaPorDefecto(1.0f)), 0);
    ASSERT_EQ(enTextura.Activar(true, 0xFF204080, true, 1.0f), 0);
    enTextura.DibujarRectangulo(TPuntoPantalla{8, 8}, TPuntoPantalla{40, 24}, 0xFFFFC000, true);
    enTextura.DibujarCirculo2D(TPuntoPantalla{40, 44}, 12.0f, kBlanco);
    // Drawing into the texture is finished before the frame's context is activated and samples it;
    // a texture should not be read while it is still the render target.
    enTextura.Desactivar();
    enTextura.End();
    // Neither colour nor depth is cleared this time, so the surroundings keep the black they
    // already had.
    ASSERT_EQ(Contexto().Activar(false, 0, false, 1.0f), 0);
    Contexto().DibujarTextura(32.0f, 16.0f, &objetivo, kBlanco, kFlagsPorDefecto);
    // The texture lands at (32, 16) upright: its background, the rectangle at its top left, and
    // the black around it.
    const prueba::TImagen captura = Capturar();
    // Guards the indexing below, which would run past the end of an empty or short capture.
    ASSERT_EQ(captura.pixels.size(), size_t(kAncho) * kAlto);
    // Subtracting (32, 16) gives texture positions: (52, 31) is (20, 15), inside the rectangle,
    // and (52, 70) is (20, 54), background. Upside down, the rectangle would cover rows 40 to 56
    // and colour the second sample instead. The texture ends at (96, 80), so the last two samples
    // lie outside it.
    const struct {
        int x, y;
        uint32_t color;
    } casos[] = {{34, 18, 0xFF204080}, {92, 76, 0xFF204080}, {52, 31, 0xFFFFC000},
                 {52, 70, 0xFF204080}, {10, 10, 0xFF000000}, {100, 90, 0xFF000000}};
    for (const auto& caso : casos) {
        EXPECT_TRUE(prueba::CanalesCerca(captura.pixels[size_t(caso.y) * kAncho + caso.x],
                                         caso.color))
            << caso.x << "," << caso.y << ": " << std::hex
            << captura.pixels[size_t(caso.y) * kAncho + caso.x];
    }
    objetivo.Liberar();
}

}  // namespace
