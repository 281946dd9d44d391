/*
 * Exercises pictures cut into tiles with power-of-two textures, from the arithmetic of the cut to
 * the quads drawn. The division is tested alone first. Loading then goes from a TGA written to a
 * temporary folder, through the reader and the texture creator, to tiles whose texels are read
 * back. Each test pixel encodes its own position, so a texel tells which part of the picture it
 * came from. Drawing is checked on the vertices kept by the recording device, whose list is shared
 * and has to be cleared before each measured call.
 */
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "base/GeneradoresMedios.h"
#include "base/ZipFixture.h"
#include "render/device/DispositivoGrabacion.h"
#include "render/device/Textura.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/CreadorTexturas.h"
#include "render/textures/GestorTexturas.h"
#include "render/textures/Imagen.h"
#include "render/textures/LectorImagenes.h"

// gtest finds the printer of a piece beside its class.
void PrintTo(const CImagen::TTramo& t, std::ostream* os) {
    *os << "{" << t.inicio << ", " << t.usado << ", " << t.textura << "}";
}

namespace {

using TTramo = CImagen::TTramo;

// A picture whose pixels tell where they are: blue the column, green the row, red the column's
// high byte, opaque (or, at 24 bits, without alpha).
std::string Tga(uint16_t ancho, uint16_t alto, uint8_t bits = 32) {
    // TGA stores blue, green, red and then alpha. The row is kept in one byte, so rows 256 apart
    // would look alike.
    std::string pixeles;
    for (uint32_t y = 0; y < alto; y++) {
        for (uint32_t x = 0; x < ancho; x++) {
            pixeles += std::string{char(x), char(y), char(x >> 8)};
            if (bits == 32) {
                pixeles += char(0xFF);
            }
        }
    }
    // Type 2 is uncompressed true colour. In the descriptor 0x20 puts the first row at the top,
    // without which the picture would be read upside down, and the low bits give 8 bits of alpha.
    return prueba::Tga(2, ancho, alto, bits, bits == 32 ? 0x28 : 0x20, pixeles);
}

// The colour Tga gives to pixel (x, y): (300, 5) is 0xFF01052C. y has to stay below 256 or it
// would spill into red.
uint32_t Marca(uint32_t x, uint32_t y) {
    return 0xFF000000 | (x >> 8) << 16 | y << 8 | (x & 0xFF);
}

// The 32-bit texel (x, y) of a tile's texture.
uint32_t Texel(CTextura& textura, uint32_t x, uint32_t y) {
    // Rows are stepped by the pitch, which may be wider than the pixels of a row. The texel is
    // converted from the texture's own format, so callers compare 32-bit colours whatever format
    // was chosen.
    const prueba::TNivelLeido nivel = prueba::LeerNivel(textura, 0);
    const uint32_t bytes = textura.DarFormato().DarBytesPorPixel();
    uint32_t argb = 0;
    textura.DarFormato().ConvertirA32(
        &argb, nivel.bytes.data() + size_t(y) * uint32_t(nivel.descripcion.pitch) + x * bytes, 1);
    return argb;
}

// Spans ---------------------------------------------------------------------------------------

TEST(DivisionTest, SpansAreCutIntoTilesThatOverlapByTwoPixels) {
    // Each piece is its start, the pixels it shows and the side of its texture. All but the last
    // show two less than their texture holds: 200 is 126 + 30 + 44. The column width, 0 for none,
    // limits how flat a tile may be: beside 2048 a row of 32 needs 2048 / 8 = 256, while beside
    // 256 the ratio is exactly 8 and 32 is enough.
    const struct {
        uint32_t lado, minimo, maximo, anchoColumna;
        std::vector<TTramo> tramos;
    } casos[] = {
        {256, 32, 2048, 0, {{0, 256, 256}}},
        {100, 32, 2048, 0, {{0, 100, 128}}},
        {80, 32, 2048, 0, {{0, 30, 32}, {30, 50, 64}}},
        {200, 32, 2048, 0, {{0, 126, 128}, {126, 30, 32}, {156, 44, 64}}},
        {3000,
         32,
         2048,
         0,
         {{0, 2046, 2048},
          {2046, 510, 512},
          {2556, 254, 256},
          {2810, 126, 128},
          {2936, 30, 32},
          {2966, 34, 64}}},
        // A row more than 8 times flatter than its column gets a taller texture; at 8 it keeps
        // its own.
        {32, 32, 2048, 2048, {{0, 32, 256}}},
        {32, 32, 2048, 256, {{0, 32, 32}}},
        {200, 32, 2048, 32, {{0, 126, 128}, {126, 30, 32}, {156, 44, 64}}},
    };
    for (const auto& c : casos) {
        std::vector<TTramo> tramos;
        ASSERT_TRUE(CImagen::Dividir(c.lado, c.minimo, c.maximo, c.anchoColumna, &tramos))
            << c.lado;
        EXPECT_EQ(tramos, c.tramos) << c.lado << " in a column of " << c.anchoColumna;
    }
}

TEST(DivisionTest, EveryPieceShowsWhatItsTextureHoldsLessTheOverlap) {
    constexpr uint32_t kMinimo = 32, kMaximo = 2048;
    for (uint32_t lado = 1; lado <= 5000; lado++) {
        std::vector<TTramo> tramos;
        ASSERT_TRUE(CImagen::Dividir(lado, kMinimo, kMaximo, 0, &tramos)) << lado;
        // Where the next piece has to start. The shown parts join without gap or overlap; only the
        // texels behind them are shared.
        uint32_t siguiente = 0;
        for (size_t i = 0; i < tramos.size(); i++) {
            const TTramo& t = tramos[i];
            ASSERT_EQ(t.inicio, siguiente) << lado;
            ASSERT_TRUE(std::has_single_bit(t.textura) && t.textura <= kMaximo) << lado;
            if (i + 1 < tramos.size()) {
                ASSERT_EQ(t.textura, t.usado + 2) << lado;
            } else {
                // The last texture leaves less than a minimum tile unused.
                ASSERT_GE(t.textura, t.usado) << lado;
                // Caps the waste at 33 texels. A side of 80 in a single texture of 128 would waste
                // 48, so it is cut in two.
                ASSERT_LT(t.textura - t.usado, kMinimo + 2) << lado;
            }
            siguiente += t.usado;
        }
        ASSERT_EQ(siguiente, lado);
    }
}

TEST(DivisionTest, ASpanNeedingMoreThanTwentyPiecesFails) {
    std::vector<TTramo> tramos;
    // With textures of at most 64 each piece shows 62, and 20 x 62 = 1240. The last one starts at
    // 19 x 62 = 1178, and one pixel more would need a piece 21.
    ASSERT_TRUE(CImagen::Dividir(1240, 32, 64, 0, &tramos));
    EXPECT_EQ(tramos.size(), 20u);
    EXPECT_EQ(tramos.back(), (TTramo{1178, 62, 64}));
    EXPECT_FALSE(CImagen::Dividir(1241, 32, 64, 0, &tramos));
    // A texture of 2 would be all overlap and show nothing, so the division could never advance.
    EXPECT_FALSE(CImagen::Dividir(100, 32, 2, 0, &tramos));
}

// Loading ---------------------------------------------------------------------------------------

class ImagenTest : public testing::Test {
protected:
    // Called by each test and not from SetUp, so that a test can change the device's limits first
    // or leave the creator unbound.
    void Iniciar() {
        ASSERT_EQ(dispositivo.Iniciar(), 0);
        ASSERT_EQ(creador.Init(&dispositivo.DarRenderDevice(), dispositivo.DarSistema()), 0);
    }
    // Gives 0 on success. It may be called again on a picture already loaded, whose tiles are then
    // replaced.
    int Cargar(const std::string& nombre, uint32_t flags) {
        return imagen.Init(carpeta.Dentro(nombre).c_str(), &creador, &lector, flags);
    }

    prueba::CarpetaTemporal carpeta;
    prueba::CDispositivoGrabacion dispositivo;
    CCreadorTexturas creador;
    CLectorImagenes lector;
    // Declared last and so destroyed first, while the creator and the device behind its textures
    // still exist.
    CImagen imagen;
};

TEST_F(ImagenTest, APowerOfTwoPictureIsOneTileShowingItsWholeTexture) {
    Iniciar();
    carpeta.Escribir("a.tga", Tga(256, 256));
    ASSERT_EQ(Cargar("a.tga", kImagenColor32 | kImagenAlfa8), 0);
    ASSERT_EQ(imagen.DarNumTeselas(), 1);
    // With a single tile there is no neighbour to overlap, so the window reaches 256 / 256 = 1 on
    // both axes.
    const TTeselaImagen& t = imagen.DarTesela(0);
    EXPECT_EQ(t.anchoTextura, 256u);
    EXPECT_EQ(t.altoTextura, 256u);
    EXPECT_FLOAT_EQ(t.u0, 0.0f);
    EXPECT_FLOAT_EQ(t.v0, 0.0f);
    EXPECT_FLOAT_EQ(t.u1, 1.0f);
    EXPECT_FLOAT_EQ(t.v1, 1.0f);
    EXPECT_EQ(Texel(*t.textura, 255, 200), Marca(255, 200));
}

TEST_F(ImagenTest, A200By80PictureIsSixTilesWhoseTexturesReachIntoTheNeighbours) {
    Iniciar();
    carpeta.Escribir("b.tga", Tga(200, 80));
    ASSERT_EQ(Cargar("b.tga", kImagenColor32 | kImagenAlfa8), 0);
    EXPECT_EQ(imagen.DarAncho(), 200u);
    EXPECT_EQ(imagen.DarAlto(), 80u);
    const struct {
        float x, ancho;
        uint32_t textura;
    } columnas[] = {{0, 126, 128}, {126, 30, 32}, {156, 44, 64}};
    const struct {
        float y, alto;
        uint32_t textura;
    } filas[] = {{0, 30, 32}, {30, 50, 64}};
    ASSERT_EQ(imagen.DarNumTeselas(), 6);
    int i = 0;
    // Tiles are stored column by column, from top to bottom: with two rows, tile 2 is the top of
    // the middle column and tile 5 the bottom of the last.
    for (const auto& columna : columnas) {
        for (const auto& fila : filas) {
            const TTeselaImagen& t = imagen.DarTesela(i++);
            SCOPED_TRACE(testing::Message() << "tile at " << t.x << ", " << t.y);
            EXPECT_EQ(t.x, columna.x);
            EXPECT_EQ(t.ancho, columna.ancho);
            EXPECT_EQ(t.y, fila.y);
            EXPECT_EQ(t.alto, fila.alto);
            EXPECT_EQ(t.anchoTextura, columna.textura);
            EXPECT_EQ(t.altoTextura, fila.textura);
            // The window stops at the pixels shown, not at the texture's edge: 126 / 128 for the
            // first column.
            EXPECT_FLOAT_EQ(t.u1, columna.ancho / float(columna.textura));
            EXPECT_FLOAT_EQ(t.v1, fila.alto / float(fila.textura));
        }
    }
    // The middle column's upper tile: its first texel, and the two past what it shows, which
    // are the next column's first pixels.
    CTextura& media = *imagen.DarTesela(2).textura;
    EXPECT_EQ(Texel(media, 0, 0), Marca(126, 0));
    // The tile starts at (126, 0) and shows 30 x 30, so its texel (31, 31) is pixel (157, 31),
    // which belongs to the next column and the next row.
    EXPECT_EQ(Texel(media, 31, 31), Marca(157, 31));
    // The last column's lower tile holds zeros past the picture.
    CTextura& ultima = *imagen.DarTesela(5).textura;
    // The tile starts at (156, 30), so texel (43, 49) is the picture's last pixel, (199, 79). The
    // one diagonally after it is zero in alpha too, hence transparent.
    EXPECT_EQ(Texel(ultima, 43, 49), Marca(199, 79));
    EXPECT_EQ(Texel(ultima, 44, 50), 0u);
}

TEST_F(ImagenTest, TilesCountUnderTheCategoryCurrentWhenTheLoadBegan) {
    Iniciar();
    carpeta.Escribir("b.tga", Tga(200, 80));
    // The manager drops a category after one record, but this picture makes six textures. The load
    // has to remember the category and set it again for each tile, or five of them would count
    // under TEXTURA_MISC.
    DarGestorTexturas()->PonerCategoria(TEXTURA_GUI_IMG);
    ASSERT_EQ(Cargar("b.tga", kImagenColor32 | kImagenAlfa8), 0);
    uint32_t bytes = 0;
    for (int i = 0; i < imagen.DarNumTeselas(); i++) {
        bytes += imagen.DarTesela(i).textura->DarBytes();
    }
    EXPECT_EQ(DarGestorTexturas()->SumaCategoria(TEXTURA_GUI_IMG), bytes);
    EXPECT_EQ(DarGestorTexturas()->SumaCategoria(TEXTURA_MISC), 0u);
    EXPECT_EQ(DarGestorTexturas()->DarCategoria(), TEXTURA_MISC);
}

TEST_F(ImagenTest, TheDrawingStateFollowsTheAlphaAskedForAndThePictureDepth) {
    Iniciar();
    carpeta.Escribir("32.tga", Tga(32, 32, 32));
    carpeta.Escribir("24.tga", Tga(32, 32, 24));
    // Asking for 1-bit alpha still gives a texture with 8 bits of it; only the drawing state
    // differs. Without an alpha flag, or with a 24-bit file, the texture has none, even when 8
    // bits were asked for.
    const struct {
        const char* fichero;
        uint32_t flags;
        uint32_t estado;
        uint32_t bitsAlfa;
    } casos[] = {{"32.tga", kImagenColor32 | kImagenAlfa8, 0x22, 8},
                 {"32.tga", kImagenColor32 | kImagenAlfa1, 0x200021, 8},
                 {"32.tga", kImagenColor32, 0x21, 0},
                 {"24.tga", kImagenColor32 | kImagenAlfa8, 0x10021, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.fichero << " with flags " << c.flags);
        ASSERT_EQ(Cargar(c.fichero, c.flags), 0);
        EXPECT_EQ(imagen.DarFlagsEstado(), c.estado);
        EXPECT_EQ(imagen.DarTesela(0).textura->DarFormato().DarBitsAlfa(), c.bitsAlfa);
    }
}

TEST_F(ImagenTest, PicturesThatCannotBeLoadedLeaveNoTiles) {
    Iniciar();
    // The 16-bit file has all its 2 x 2 x 2 = 8 bytes, so it is the depth that is refused. The
    // short one keeps 200 bytes of a picture whose pixels alone take 16,384, and the giant one is
    // a header with no pixels.
    carpeta.Escribir("16.tga", prueba::Tga(2, 2, 2, 16, 0x20, std::string(8, '\x7f')));
    carpeta.Escribir("corta.tga", Tga(64, 64).substr(0, 200));
    carpeta.Escribir("gigante.tga", prueba::Tga(2, 20000, 2, 32, 0x28, ""));
    for (const char* nombre : {"falta.tga", "16.tga", "corta.tga", "gigante.tga"}) {
        EXPECT_NE(Cargar(nombre, kImagenColor32), 0) << nombre;
        EXPECT_EQ(imagen.DarNumTeselas(), 0) << nombre;
    }
    EXPECT_NE(imagen.Init(nullptr, &creador, &lector, 0), 0);
}

TEST_F(ImagenTest, ATextureThatCannotBeMadeFailsTheLoad) {
    Iniciar();
    carpeta.Escribir("b.tga", Tga(200, 80));
    // Set after Iniciar, so that it is the load that meets the failure and not the start of the
    // device.
    plat::RecordingGfx::Fail("CreateSurface", plat::gfxerr::OutOfVideoMemory);
    EXPECT_NE(Cargar("b.tga", kImagenColor32), 0);
    EXPECT_EQ(imagen.DarNumTeselas(), 0);
}

TEST_F(ImagenTest, APictureNeedingMoreThanTwentyTilesOnASideFails) {
    // The limits are lowered before the device and the creator start. With 64 a tile shows 62
    // pixels, so a width of 1240 fills exactly 20 tiles and 1241 does not fit.
    prueba::CDispositivoGrabacion::Caps().maxTextureWidth = 64;
    prueba::CDispositivoGrabacion::Caps().maxTextureHeight = 64;
    Iniciar();
    carpeta.Escribir("ancha.tga", Tga(1240, 4));
    carpeta.Escribir("demasiado.tga", Tga(1241, 4));
    ASSERT_EQ(Cargar("ancha.tga", kImagenColor32), 0);
    EXPECT_EQ(imagen.DarNumTeselas(), 20);
    EXPECT_EQ(Cargar("demasiado.tga", kImagenColor32), 1);
    EXPECT_EQ(imagen.DarNumTeselas(), 0);
}

TEST_F(ImagenTest, WithoutABoundCreatorThePictureLoadsEmpty) {
    ASSERT_EQ(dispositivo.Iniciar(), 0);
    carpeta.Escribir("a.tga", Tga(64, 64));
    // Success here does not mean there is something to draw: the picture counts as loaded with no
    // tiles at all, until End.
    ASSERT_EQ(Cargar("a.tga", kImagenColor32), 0);
    EXPECT_EQ(imagen.DarNumTeselas(), 0);
    EXPECT_TRUE(imagen.EstaCargada());
    imagen.End();
    EXPECT_FALSE(imagen.EstaCargada());
}

// Drawing ---------------------------------------------------------------------------------------

class ImagenDibujoTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pantalla.IniciarGrabacion(), 0);
        CRenderDevice& rd = *pantalla.DarRenderDevice();
        // Vertices where they are asked for, so the quads read as the tiles' rectangles.
        rd.PonerModoSubpixel(kSubpixelOpenGL);
        ASSERT_EQ(creador.Init(&rd, pantalla.display.DarDirectDraw()), 0);
        carpeta.Escribir("b.tga", Tga(200, 80));
        ASSERT_EQ(imagen.Init(carpeta.Dentro("b.tga").c_str(), &creador, &lector,
                              kImagenColor32 | kImagenAlfa8),
                  0);
        // Forgets anything drawn while the device started and the picture loaded.
        prueba::Dibujos().clear();
    }
    void TearDown() override {
        // The picture gives up its tiles before the creator ends, and both go before the display
        // is destroyed.
        imagen.End();
        creador.End();
    }

    // The quads drawn, each as its four vertices.
    static std::vector<std::vector<TVerticePantalla>> Quads() {
        std::vector<std::vector<TVerticePantalla>> quads;
        for (const prueba::TDibujo& dibujo : prueba::Dibujos()) {
            // EXPECT and not ASSERT, which can only be used in functions returning void. The
            // vertices are copied out, so the result outlives a later clearing of the list.
            EXPECT_EQ(dibujo.formato, kFormatoPantalla);
            EXPECT_EQ(dibujo.NumVertices(), 4u);
            std::vector<TVerticePantalla> quad;
            for (uint32_t i = 0; i < dibujo.NumVertices(); i++) {
                quad.push_back(dibujo.Vertice<TVerticePantalla>(i));
            }
            quads.push_back(quad);
        }
        return quads;
    }
    prueba::CarpetaTemporal carpeta;
    prueba::CPantallaPrueba pantalla;
    CCreadorTexturas creador;
    CLectorImagenes lector;
    CImagen imagen;
};

// The quad's top-left and bottom-right corners and texture window.
struct TEsperado {
    // Corners are in screen pixels; the window is in fractions of the tile's texture, from 0 to 1.
    float x0, y0, x1, y1, u0, v0, u1, v1;
};

void ComprobarQuad(const std::vector<TVerticePantalla>& q, const TEsperado& e, uint32_t color) {
    // Top-right, bottom-right, top-left, bottom-left.
    const float esperados[4][4] = {{e.x1, e.y0, e.u1, e.v0},
                                   {e.x1, e.y1, e.u1, e.v1},
                                   {e.x0, e.y0, e.u0, e.v0},
                                   {e.x0, e.y1, e.u0, e.v1}};
    for (int i = 0; i < 4; i++) {
        EXPECT_FLOAT_EQ(q[i].x, esperados[i][0]) << "vertex " << i;
        EXPECT_FLOAT_EQ(q[i].y, esperados[i][1]) << "vertex " << i;
        EXPECT_FLOAT_EQ(q[i].u, esperados[i][2]) << "vertex " << i;
        EXPECT_FLOAT_EQ(q[i].v, esperados[i][3]) << "vertex " << i;
        EXPECT_EQ(q[i].color, color);
        // Depth 0 and rhw 1 at every corner: the vertices are already in screen space, with no
        // perspective.
        EXPECT_FLOAT_EQ(q[i].z, 0.0f);
        EXPECT_FLOAT_EQ(q[i].rhw, 1.0f);
    }
}

TEST_F(ImagenDibujoTest, AtNaturalSizeEachTileIsAQuadOverItsRectangle) {
    // Runs with the depth test on and off, because drawing has to leave that setting as it found
    // it. The list is cleared on each turn so that the count stays at six.
    for (bool zAntes : {true, false}) {
        SCOPED_TRACE(zAntes ? "depth test on" : "depth test off");
        CRenderDevice& rd = *pantalla.DarRenderDevice();
        rd.PonerZBuffer(zAntes);
        prueba::Dibujos().clear();
        imagen.Dibujar(10.0f, 20.0f, &pantalla.contexto, 0x80FFFFFF);
        const auto quads = Quads();
        ASSERT_EQ(quads.size(), 6u);
        ComprobarQuad(quads[0], {10, 20, 136, 50, 0, 0, 126.0f / 128, 30.0f / 32}, 0x80FFFFFF);
        // Tile 3 is the middle column's lower one: x from 10 + 126 = 136 to 166, y from 20 + 30 =
        // 50 to 100. Neighbouring quads share their edges, so no seam is left.
        ComprobarQuad(quads[3], {136, 50, 166, 100, 0, 0, 30.0f / 32, 50.0f / 64}, 0x80FFFFFF);
        ComprobarQuad(quads[5], {166, 50, 210, 100, 0, 0, 44.0f / 64, 50.0f / 64}, 0x80FFFFFF);
        EXPECT_EQ((rd.DarBitsEstado() & kBitZBuffer) != 0, zAntes);
    }
}

TEST_F(ImagenDibujoTest, StretchedEveryTileScalesWithThePicture) {
    // 400 x 40 from 200 x 80 scales by 2 across and 0.5 down. Tile 2 goes from 126 x 2 = 252 to
    // 156 x 2 = 312 and is 30 x 0.5 = 15 high, while its texture window stays the same.
    imagen.DibujarEscalada(0.0f, 0.0f, 400.0f, 40.0f, &pantalla.contexto, 0xFFFFFFFF, true);
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 6u);
    ComprobarQuad(quads[2], {252, 0, 312, 15, 0, 0, 30.0f / 32, 30.0f / 32}, 0xFFFFFFFF);
    ComprobarQuad(quads[5], {312, 15, 400, 40, 0, 0, 44.0f / 64, 50.0f / 64}, 0xFFFFFFFF);
    auto& grabado =
        static_cast<plat::RecordingDevice&>(*pantalla.DarRenderDevice()->DarDispositivo());
    // The last argument picks the filter: linear when true, point when false.
    EXPECT_EQ(grabado.StageState(0, plat::tss::MagFilter), plat::kFilterLinear);

    imagen.DibujarEscalada(0.0f, 0.0f, 400.0f, 40.0f, &pantalla.contexto, 0xFFFFFFFF, false);
    EXPECT_EQ(grabado.StageState(0, plat::tss::MagFilter), plat::kFilterPoint);
}

TEST_F(ImagenDibujoTest, ClippedTheTextureWindowMovesWithTheCut) {
    // The picture at (10, 20) cut to (40, 30)-(150, 60): 30 to 140 across and 10 to 40 down.
    imagen.DibujarRecortada(10.0f, 20.0f, 40.0f, 30.0f, 150.0f, 60.0f, &pantalla.contexto,
                            0xFFFFFFFF, false);
    const auto quads = Quads();
    // The last column starts at 10 + 156 = 166, beyond the right limit of 150, so its two tiles
    // give no quad.
    ASSERT_EQ(quads.size(), 4u);
    // The cut removes 40 - 10 = 30 pixels on the left and 30 - 20 = 10 above, so the window starts
    // at 30 / 128 and 10 / 32. Its far edges stay where the tile's shown part ends.
    ComprobarQuad(quads[0], {40, 30, 136, 50, 30.0f / 128, 10.0f / 32, 126.0f / 128, 30.0f / 32},
                  0xFFFFFFFF);
    ComprobarQuad(quads[1], {40, 50, 136, 60, 30.0f / 128, 0, 126.0f / 128, 10.0f / 64},
                  0xFFFFFFFF);
    // The right limit falls inside this tile: 150 - 136 = 14 of its 30 pixels remain, so u ends at
    // 14 / 32.
    ComprobarQuad(quads[2], {136, 30, 150, 50, 0, 10.0f / 32, 14.0f / 32, 30.0f / 32}, 0xFFFFFFFF);
    ComprobarQuad(quads[3], {136, 50, 150, 60, 0, 0, 14.0f / 32, 10.0f / 64}, 0xFFFFFFFF);
}

TEST_F(ImagenDibujoTest, NothingIsDrawnWithoutAContextThatCanDraw) {
    // A context that was never started has to be turned away just like a null one, by all three
    // ways of drawing. A picture never loaded draws nothing even with a good context.
    CRenderContext sinIniciar;
    imagen.Dibujar(0, 0, nullptr, 0xFFFFFFFF);
    imagen.Dibujar(0, 0, &sinIniciar, 0xFFFFFFFF);
    imagen.DibujarEscalada(0, 0, 10, 10, &sinIniciar, 0xFFFFFFFF, false);
    imagen.DibujarRecortada(0, 0, 0, 0, 10, 10, nullptr, 0xFFFFFFFF, false);
    CImagen vacia;
    vacia.Dibujar(0, 0, &pantalla.contexto, 0xFFFFFFFF);
    EXPECT_TRUE(prueba::Dibujos().empty());
}

}  // namespace
