// The texture statistics' debug overlay, read back from the glyphs the recording device drew.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/SistemaFicheros.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/GestorTexturas.h"
#include "tests/CarpetasPrueba.h"

namespace {

// The lines drawn, by their top edge, each glyph's character taken from its place in the font.
std::map<int, std::string> LineasDibujadas() {
    // Keyed by y and then x, so lines come out top to bottom and characters left to right whatever
    // order the glyphs were drawn in.
    std::map<int, std::map<int, char>> glifos;
    for (const prueba::TDibujo& dibujo : prueba::Dibujos()) {
        if (dibujo.formato != 0x144 || dibujo.NumVertices() != 4) {
            continue;
        }
        // The strip's third corner is the glyph's top left.
        const auto arribaIzquierda = dibujo.Vertice<TVerticePantalla>(2);
        // The font is read as a grid of 16 columns by 8 rows whose first cell is character 32. A
        // 'T', code 84, is glyph 52: column 4 and row 3, so u = 0.25 and v = 0.375. Rounding
        // absorbs float error.
        const int glifo = int(std::lround(arribaIzquierda.u * 16.0f)) +
                          16 * int(std::lround(arribaIzquierda.v * 8.0f));
        // x only orders the characters. A gap without a glyph adds no space, so the spaces in the
        // expected lines have to come from drawn glyphs.
        glifos[int(std::lround(arribaIzquierda.y))][int(std::lround(arribaIzquierda.x))] =
            char(32 + glifo);
    }
    std::map<int, std::string> lineas;
    for (const auto& [y, fila] : glifos) {
        for (const auto& [x, caracter] : fila) {
            lineas[y] += caracter;
        }
    }
    return lineas;
}

class GestorTexturasEstadisticaTest : public testing::Test {
protected:
    void SetUp() override {
        // Copied before the root is replaced, so that TearDown can put it back for later tests.
        raizAnterior = DarRaizDatos();
        PonerRaizDatos(VARNHOLT_DATA);
        ASSERT_EQ(pantalla.IniciarGrabacion(), 0);
        ASSERT_TRUE(pantalla.display.DarFuenteDebug()->Existe())
            << "misc/Font8x8.tga under " << VARNHOLT_DATA;
        // Drops whatever was recorded during the start, leaving only the overlay's glyphs to be
        // read.
        prueba::Dibujos().clear();
    }
    void TearDown() override { PonerRaizDatos(raizAnterior.c_str()); }

    std::string raizAnterior;
    prueba::CPantallaPrueba pantalla;
};

TEST_F(GestorTexturasEstadisticaTest, NineLinesTenPixelsApartGiveTheTotalsAndEachCategory) {
    CGestorTexturas gestor;
    gestor.SumarBytesTexturas(false, 3000);
    gestor.SumarBytesTexturas(true, 200);
    gestor.SumarBytesRenderBuffers(40);
    // Only the surfaces' addresses matter: they key the records.
    uintptr_t superficie = 0x1000;
    for (int32_t categoria : {TEXTURA_FONT, TEXTURA_EFECTOS, TEXTURA_MISC}) {
        // Set again on each turn, because a category covers a single record. Each record is 4 x 4
        // x 4 bytes = 64.
        gestor.PonerCategoria(categoria);
        superficie += 0x100;
        gestor.Anotar(4, 4, 32, 1, reinterpret_cast<const plat::GfxSurface*>(superficie));
    }
    gestor.DibujarEstadistica(&pantalla.contexto, 10, 20, 0xFFFFFFFF);

    // Categories without records still print a 0 line. Comparing whole maps also catches an extra
    // or misplaced line.
    const std::map<int, std::string> esperadas = {
        {20, "Texturas video: 3000, Texturas sistema: 200, RenderBuffers: 40"},
        {30, "NumBytes Texture_Misc: 64"},
        {40, "NumBytes Texture_PBA: 0"},
        {50, "NumBytes Texture_FONT: 64"},
        {60, "NumBytes Texture_GUI_IMG: 0"},
        {70, "NumBytes Texture_GUI_TEXT: 0"},
        {80, "NumBytes Texture_CACHE_SUELO: 0"},
        {90, "NumBytes Texture_PALETA_SUELO: 0"},
        {100, "NumBytes Texture_EFECTOS: 64"},
    };
    EXPECT_EQ(LineasDibujadas(), esperadas);
}

}  // namespace
