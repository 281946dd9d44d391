// The render context's world-space gizmos on the recording backend: what each one hands the
// device, read from the vertices, indices and world transforms the device received.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/draw/PantallaPrueba.h"

namespace {

using plat::Primitive;
using plat::RecordingGfx;
using prueba::Dibujos;
using prueba::TDibujo;

// Opaque ARGB colours. The axes are expected red for x, green for y and blue for z, so two swapped
// axes show in the colour as well as in the end point.
constexpr uint32_t kRojo = 0xFFFF0000, kVerde = 0xFF00FF00, kAzul = 0xFF0000FF;
constexpr uint32_t kGris = 0xFF808080;
constexpr float kPi = 3.14159265f;

// A texture of a size, without pixels: the operations read only its size.
class CTexturaFalsa : public CSuperficie {
public:
    CTexturaFalsa(uint32_t anchoTextura, uint32_t altoTextura) {
        ancho = anchoTextura;
        alto = altoTextura;
    }
    // Stays null, since nothing fills the member. It is a member because the signature returns a
    // reference, which has to outlive the call.
    const std::shared_ptr<plat::GfxSurface>& DarSuperficie() override { return superficie; }

private:
    std::shared_ptr<plat::GfxSurface> superficie;
};

TVector3 Posicion(const TVerticeColor& v) {
    return CrearVector3(v.x, v.y, v.z);
}

// Each component may be off by 0.0001, which leaves room for float rounding in turned and scaled
// points. The text names the case when a loop over several cases fails.
void ExpectCerca(const TVector3& a, const TVector3& b, const std::string& texto) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << texto;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << texto;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << texto;
}

// The draws land in the list that Dibujos() returns, not in the fixture, and each drawing call
// appends to it. A test that counts draws in several steps therefore clears the list between them.
class GizmosTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test draws on a screen that
    // did not start.
    void SetUp() override { ASSERT_EQ(pantalla.IniciarGrabacion(), 0); }

    CRenderContext& Contexto() { return pantalla.contexto; }
    CRenderDevice& Dispositivo() { return *pantalla.DarRenderDevice(); }
    // The draws without indices of a primitive type.
    static std::vector<TDibujo> Sueltos(Primitive tipo) {
        // The result holds copies, which stay valid after the list is cleared. Indexed line lists
        // are left out: of the seven draws of a box with axes only the three axis lines remain.
        std::vector<TDibujo> elegidos;
        for (const TDibujo& dibujo : Dibujos()) {
            if (dibujo.tipo == tipo && dibujo.indices.empty()) {
                elegidos.push_back(dibujo);
            }
        }
        return elegidos;
    }

    prueba::CPantallaPrueba pantalla;
};

TEST_F(GizmosTest, BoxAxesStartAtTheMinimumCornerOrCentreAndTakeTheirLengths) {
    const TVector3 centro = CrearVector3(10, 20, 30);
    // The half sizes are 1, 2 and 3, so the minimum corner is (9, 18, 27). Without flags an axis
    // is as long as its own half size; a maximum flag gives it the largest of the three, 3. A
    // centre flag moves the origin to the centre on that axis alone: with X and Z centred and Y
    // not, it is (10, 18, 30).
    const struct {
        uint32_t flags;
        TVector3 origen;
        float longitudes[3];
    } casos[] = {
        {0, CrearVector3(9, 18, 27), {1, 2, 3}},
        {kEjesMaximoX | kEjesMaximoY | kEjesMaximoZ, CrearVector3(9, 18, 27), {3, 3, 3}},
        {kEjesCentroX | kEjesCentroZ | kEjesMaximoY, CrearVector3(10, 18, 30), {1, 3, 3}},
    };
    const TVector3 ejes[3] = {CrearVector3(1, 0, 0), CrearVector3(0, 1, 0),
                              CrearVector3(0, 0, 1)};
    const uint32_t colores[3] = {kRojo, kVerde, kAzul};
    for (const auto& caso : casos) {
        // Without this the second case would find six loose lines instead of three.
        Dibujos().clear();
        Contexto().DibujarCajaEjes(centro, TCuaternion{}, 1, 2, 3, kGris, caso.flags);
        const std::string texto = "flags " + std::to_string(caso.flags);
        const auto lineas = Sueltos(Primitive::LineList);
        ASSERT_EQ(lineas.size(), 3u) << texto;
        for (int eje = 0; eje < 3; eje++) {
            const auto a = lineas[eje].Vertice<TVerticeColor>(0);
            const auto b = lineas[eje].Vertice<TVerticeColor>(1);
            ExpectCerca(Posicion(a), caso.origen, texto);
            ExpectCerca(Posicion(b), caso.origen.Sumar(ejes[eje].Escalar(caso.longitudes[eje])),
                        texto);
            EXPECT_EQ(a.color, colores[eje]) << texto;
        }
        // Three pyramids of five corners and the box of eight, all indexed lines.
        ASSERT_EQ(Dibujos().size(), 7u) << texto;
        // The box is drawn after the axes, so it is the last entry. Its 24 indices are 12 edges of
        // two ends each, and vertex 5 is the maximum corner, centre plus half sizes.
        EXPECT_EQ(Dibujos().back().NumVertices(), 8u);
        EXPECT_EQ(Dibujos().back().indices.size(), 24u);
        ExpectCerca(Posicion(Dibujos().back().Vertice<TVerticeColor>(5)), CrearVector3(11, 22, 33),
                    texto);
    }
    // The depth bit has to be on once the gizmo is done, or later draws would go on without a
    // depth test.
    EXPECT_EQ(pantalla.DarRenderDevice()->DarBitsEstado() & kBitZBuffer, kBitZBuffer);
}

TEST_F(GizmosTest, EachAxisPyramidPointsAlongItsTurnedAxis) {
    TCuaternion giro;
    giro.DesdeEjeAngulo(kPi / 2.0f, CrearVector3(0, 0, 1));
    Contexto().DibujarEjesOpacos(CrearVector3(0, 0, 0), giro, 2, 2, 2);
    // Each axis gives a line and then its pyramid, so axis n has its line at 2n and its pyramid at
    // 2n + 1.
    ASSERT_EQ(Dibujos().size(), 6u);
    // z's quarter turn carries x onto y, y onto -x; z stays.
    const TVector3 puntas[3] = {CrearVector3(0, 2, 0), CrearVector3(-2, 0, 0),
                                CrearVector3(0, 0, 2)};
    for (int eje = 0; eje < 3; eje++) {
        const TDibujo& linea = Dibujos()[2 * eje];
        const TDibujo& piramide = Dibujos()[2 * eje + 1];
        ExpectCerca(Posicion(linea.Vertice<TVerticeColor>(1)), puntas[eje], "tip");
        ASSERT_EQ(piramide.NumVertices(), 5u);
        // Four base edges and four edges up to the apex make 8 segments, hence 16 indices on 5
        // shared corners.
        EXPECT_EQ(piramide.indices.size(), 16u);
        // The apex lies 0.1 of the length beyond the tip.
        ExpectCerca(Posicion(piramide.Vertice<TVerticeColor>(4)),
                    puntas[eje].Escalar(1.1f), "apex " + std::to_string(eje));
    }
    EXPECT_EQ(pantalla.DarRenderDevice()->DarBitsEstado() & kBitZBuffer, kBitZBuffer);
}

TEST_F(GizmosTest, ADiscIsAFanOfTruncEightTimesItsRadiusPlusOneSegmentsFromBothSides) {
    // A fan of n segments needs n + 2 vertices: the centre, the first rim point and one more for
    // each segment. Radius 2.5 gives trunc(20) + 1 = 21 segments and 23 vertices; radius 0.1 gives
    // trunc(0.8) + 1 = 1 segment and 3 vertices, the same as radius 0.
    const struct {
        float radio;
        uint32_t vertices;
    } casos[] = {{0.0f, 3}, {0.1f, 3}, {1.0f, 11}, {2.5f, 23}};
    for (const auto& caso : casos) {
        Dibujos().clear();
        // The log is emptied too, so that the state check at the end of the pass sees the calls of
        // this disc alone.
        RecordingGfx::Log().clear();
        Contexto().DibujarDiscoMapa(3, 4, caso.radio, TCuaternion{}, kRojo, 1);
        ASSERT_EQ(Dibujos().size(), 1u) << caso.radio;
        const TDibujo& abanico = Dibujos()[0];
        EXPECT_EQ(abanico.tipo, Primitive::TriangleFan);
        EXPECT_EQ(abanico.formato, kFormatoXyzColorTex);
        EXPECT_EQ(abanico.NumVertices(), caso.vertices) << caso.radio;
        // The map's x and y become the world's x and z, and the last argument is the height. The
        // position travels in the world matrix, which is why the fan's centre stays at x = 0.
        EXPECT_EQ(abanico.mundo.m[12], 3.0f);
        EXPECT_EQ(abanico.mundo.m[13], 1.0f);
        EXPECT_EQ(abanico.mundo.m[14], 4.0f);
        const auto centro = abanico.Vertice<TVerticeTextura>(0);
        const auto primero = abanico.Vertice<TVerticeTextura>(1);
        // The last rim point comes back to the first to close the disc. It is reached by a full
        // turn in floats, so it is compared with a tolerance, while the first is exact.
        const auto ultimo = abanico.Vertice<TVerticeTextura>(caso.vertices - 1);
        EXPECT_EQ(centro.x, 0.0f);
        EXPECT_EQ(primero.x, caso.radio);
        EXPECT_NEAR(ultimo.x, caso.radio, 1e-5f);
        EXPECT_NEAR(ultimo.z, 0.0f, 1e-5f);
        EXPECT_EQ(RecordingGfx::Calls("SetRenderState 22 "),
                  (std::vector<std::string>{"SetRenderState 22 1", "SetRenderState 22 3"}));
    }
    // A negative disc and one too large for any buffer draw nothing.
    Dibujos().clear();
    Contexto().DibujarDisco(CrearVector3(0, 0, 0), -1.0f, TCuaternion{}, kRojo);
    Contexto().DibujarDisco(CrearVector3(0, 0, 0), 1e12f, TCuaternion{}, kRojo);
    // NaN compares false with every number, so a check for a radius below zero would not stop it
    // by itself.
    Contexto().DibujarDisco(CrearVector3(0, 0, 0), std::nanf(""), TCuaternion{}, kRojo);
    EXPECT_TRUE(Dibujos().empty());
}

TEST_F(GizmosTest, AnArcRunsFromItsStartToItsEndInSixtySteps) {
    Contexto().DibujarArco3D(CrearVector3(0, 0, 0), 2.0f, TCuaternion{}, kRojo, 0.0f, kPi);
    const auto lineas = Sueltos(Primitive::LineList);
    // Both counts are accepted because the closing segment to the exact end may or may not come on
    // top of the sixty steps. The end point is checked on the last line, whichever it is.
    ASSERT_GE(lineas.size(), 60u);
    ASSERT_LE(lineas.size(), 61u);
    ExpectCerca(Posicion(lineas.front().Vertice<TVerticeColor>(0)), CrearVector3(2, 0, 0),
                "start");
    ExpectCerca(Posicion(lineas.back().Vertice<TVerticeColor>(1)), CrearVector3(-2, 0, 0),
                "end");
    // An empty arc is one closing segment.
    Dibujos().clear();
    Contexto().DibujarArco3D(CrearVector3(0, 0, 0), 2.0f, TCuaternion{}, kRojo, 1.0f, 1.0f);
    EXPECT_EQ(Dibujos().size(), 1u);
}

TEST_F(GizmosTest, MapRectanglesArePlaneStripsOrOutlinesAtTheCornersHeight) {
    Contexto().DibujarRectanguloMapa(CrearVector3(1, 2, 3), 4, 5, kVerde, false);
    Contexto().DibujarRectanguloMapa(CrearVector3(1, 2, 3), 4, 5, kVerde, true);
    ASSERT_EQ(Dibujos().size(), 2u);
    EXPECT_EQ(Dibujos()[0].tipo, Primitive::LineStrip);
    // The corners are numbered in strip order, so the outline has to visit 3 before 2. Going 0, 1,
    // 2, 3 would cross the rectangle along its diagonal.
    EXPECT_EQ(Dibujos()[0].indices, (std::vector<uint16_t>{0, 1, 3, 2, 0}));
    EXPECT_EQ(Dibujos()[1].tipo, Primitive::TriangleStrip);
    // The corner (1, 2, 3) is the minimum one; 4 is added along x and 5 along z, and y stays 2
    // throughout.
    const TVector3 esquinas[4] = {CrearVector3(5, 2, 3), CrearVector3(5, 2, 8),
                                  CrearVector3(1, 2, 3), CrearVector3(1, 2, 8)};
    for (int i = 0; i < 4; i++) {
        ExpectCerca(Posicion(Dibujos()[1].Vertice<TVerticeColor>(i)), esquinas[i], "corner");
    }
}

TEST_F(GizmosTest, LocalBoxesOutlineTheirFacesWithDepthAndFillThemWithout) {
    // Depth starts in the state opposite to the one the box needs. That makes both writes visible:
    // the box switches state 7 for its draw and then puts back what it found, 0 here and 1 for the
    // solid box below.
    pantalla.DarRenderDevice()->PonerZBuffer(false);
    const TVector3 minimo = CrearVector3(-1, 0, -2), maximo = CrearVector3(1, 3, 2);
    // Cleared after PonerZBuffer, whose own write to state 7 would otherwise be counted.
    RecordingGfx::Log().clear();
    Contexto().DibujarCajaAlambreLocal(minimo, maximo, TCuaternion{}, CrearVector3(5, 0, 0),
                                       kRojo);
    EXPECT_EQ(RecordingGfx::Calls("SetRenderState 7 "),
              (std::vector<std::string>{"SetRenderState 7 1", "SetRenderState 7 0"}));
    pantalla.DarRenderDevice()->PonerZBuffer(true);
    RecordingGfx::Log().clear();
    Contexto().DibujarCajaSolidaLocal(minimo, maximo, TCuaternion{}, CrearVector3(5, 0, 0),
                                      kRojo);
    EXPECT_EQ(RecordingGfx::Calls("SetRenderState 7 "),
              (std::vector<std::string>{"SetRenderState 7 0", "SetRenderState 7 1"}));
    ASSERT_EQ(Dibujos().size(), 2u);
    // Six faces of four edges with two ends each: an edge shared by two faces is drawn twice. The
    // filled box has six faces of two triangles, 36 indices.
    EXPECT_EQ(Dibujos()[0].indices.size(), 48u);
    EXPECT_EQ(Dibujos()[1].tipo, Primitive::TriangleList);
    EXPECT_EQ(Dibujos()[1].indices.size(), 36u);
    // The offset of 5 is only in the world matrix; the vertices checked below keep their local
    // coordinates, with x from -1 to 1.
    EXPECT_EQ(Dibujos()[1].mundo.m[12], 5.0f);
    // Corner 2 is (max x, max y, min z); 4 the minimum corner moved to max z.
    ExpectCerca(Posicion(Dibujos()[0].Vertice<TVerticeColor>(2)), CrearVector3(1, 3, -2), "2");
    ExpectCerca(Posicion(Dibujos()[0].Vertice<TVerticeColor>(4)), CrearVector3(-1, 0, 2), "4");
}

TEST_F(GizmosTest, SpheresAndTetrahedraAreBuiltFromSegments) {
    Contexto().DibujarEsfera(CrearVector3(0, 0, 0), 1.0f, kRojo);
    // Kept as the index of the tetrahedron's first draw, since the sphere's count is not fixed:
    // its range is twice the 60 to 61 segments of an arc.
    const size_t esfera = Dibujos().size();
    EXPECT_GE(esfera, 120u);
    EXPECT_LE(esfera, 122u);
    Contexto().DibujarTetraedro(TCuaternion{}, CrearVector3(0, 0, 0), 2.0f, kRojo);
    // A tetrahedron has six edges, each a draw of its own.
    ASSERT_EQ(Dibujos().size(), esfera + 6);
    // The apex A lies below, at (0, -1, 0).
    ExpectCerca(Posicion(Dibujos()[esfera].Vertice<TVerticeColor>(0)), CrearVector3(0, -1, 0),
                "A");
}

TEST_F(GizmosTest, ATextureInTilesDrawsOnlyWholeTiles) {
    // With a tile of 62 pixels, 200 x 130 holds three across and two down. A texture 61 wide has
    // no room for one, however tall it is, and the remainder at the edges is not drawn.
    const struct {
        uint32_t ancho, alto;
        size_t quads;
    } casos[] = {{100, 100, 1}, {200, 130, 6}, {61, 200, 0}};
    for (const auto& caso : casos) {
        Dibujos().clear();
        CTexturaFalsa textura(caso.ancho, caso.alto);
        Contexto().DibujarTexturaEnBaldosas(10, 20, &textura);
        ASSERT_EQ(Dibujos().size(), caso.quads) << caso.ancho;
    }
    Dibujos().clear();
    CTexturaFalsa textura(100, 100);
    Contexto().DibujarTexturaEnBaldosas(10, 20, &textura);
    const TDibujo& quad = Dibujos()[0];
    EXPECT_EQ(quad.tipo, Primitive::TriangleStrip);
    EXPECT_EQ(quad.formato, kFormatoPantalla);
    // Top-right, bottom-right, top-left, bottom-left; one texel in from each edge.
    const auto dr = quad.Vertice<TVerticePantalla>(0);
    // Vertices 0 and 3 are opposite corners, so the two of them give the whole size. The quad is
    // 62 pixels wide while u runs from 1/100 to 99/100: the tile shows the texture scaled, not a
    // cut-out of it.
    const auto il = quad.Vertice<TVerticePantalla>(3);
    EXPECT_NEAR(dr.x - il.x, 62.0f, 1e-4f);
    EXPECT_NEAR(il.y - dr.y, 62.0f, 1e-4f);
    EXPECT_NEAR(dr.u, 0.99f, 1e-6f);
    EXPECT_NEAR(dr.v, 0.01f, 1e-6f);
    EXPECT_NEAR(il.u, 0.01f, 1e-6f);
    EXPECT_NEAR(il.v, 0.99f, 1e-6f);
}

TEST_F(GizmosTest, WorldQuadsRunAsAStripOfTheSecondThirdFirstAndFourthCorners) {
    const TVector3 esquinas[4] = {CrearVector3(0, 0, 0), CrearVector3(1, 0, 0),
                                  CrearVector3(1, 0, 1), CrearVector3(0, 0, 1)};
    // Width and height differ so that a texel step taken from the wrong side would show.
    CTexturaFalsa textura(64, 32);
    Contexto().DibujarQuadMundo(esquinas, &textura);
    ASSERT_EQ(Dibujos().size(), 1u);
    // Each row is x, z, u, v. Corners 1, 2, 0, 3 in this order make two triangles that cover the
    // square; the order round the edge would not.
    const float esperadas[4][4] = {{1, 0, 1, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 1, 0, 1}};
    for (int i = 0; i < 4; i++) {
        const auto v = Dibujos()[0].Vertice<TVerticeTextura>(i);
        EXPECT_EQ(v.x, esperadas[i][0]);
        EXPECT_EQ(v.z, esperadas[i][1]);
        EXPECT_EQ(v.u, esperadas[i][2]);
        EXPECT_EQ(v.v, esperadas[i][3]);
        EXPECT_EQ(v.color, 0xFFFFFFFFu);
    }
    // Inset coordinates: one texel of the first texture, in the given directions.
    Dibujos().clear();
    const uint32_t colores[4] = {kRojo, kVerde, kAzul, kGris};
    const TCoordTextura coords[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The second texture is null, yet both passes are drawn, and the second set is inset by the
    // first texture's texel as well.
    Contexto().DibujarQuadMundoCoordsInset(esquinas, colores, coords, coords, &textura, nullptr);
    ASSERT_EQ(Dibujos().size(), 2u);
    const float du = 1.0f / 64, dv = 1.0f / 32;
    // Strip vertex 0 is corner 1, vertex 2 corner 0.
    const auto c1 = Dibujos()[0].Vertice<TVerticeTextura>(0);
    EXPECT_NEAR(c1.u, 1 - du, 1e-6f);
    EXPECT_NEAR(c1.v, -dv, 1e-6f);
    EXPECT_EQ(c1.color, kVerde);
    const auto c1b = Dibujos()[1].Vertice<TVerticeTextura>(0);
    EXPECT_NEAR(c1b.u, 1 - du, 1e-6f);
    EXPECT_NEAR(c1b.v, dv, 1e-6f);
    const auto c0 = Dibujos()[0].Vertice<TVerticeTextura>(2);
    EXPECT_NEAR(c0.u, du, 1e-6f);
    EXPECT_NEAR(c0.v, dv, 1e-6f);
}

TEST_F(GizmosTest, ADoubleWorldQuadCarriesBothCoordinateSetsAndDrawsTwice) {
    const TVector3 esquinas[4] = {CrearVector3(0, 0, 0), CrearVector3(1, 0, 0),
                                  CrearVector3(1, 0, 1), CrearVector3(0, 0, 1)};
    const uint32_t colores[4] = {kRojo, kVerde, kAzul, kGris};
    CTexturaFalsa a(8, 8), b(8, 8);
    Contexto().DibujarQuadMundoDoble(esquinas, colores, &a, &b);
    ASSERT_EQ(Dibujos().size(), 2u);
    EXPECT_EQ(Dibujos()[1].formato, kFormatoXyzColorTex2);
    // Strip vertex 1 is corner 2, at (1, 1) in both coordinate sets and with the third colour.
    const auto v = Dibujos()[1].Vertice<TVerticeTextura2>(1);
    EXPECT_EQ(v.u1, 1.0f);
    EXPECT_EQ(v.v2, 1.0f);
    EXPECT_EQ(v.color, kAzul);
    // The second pass blends: alpha blending on.
    EXPECT_EQ(dynamic_cast<plat::RecordingDevice&>(*Dispositivo().DarDispositivo())
                  .RenderState(plat::rs::AlphaBlendEnable),
              1u);
}

TEST_F(GizmosTest, ATerrainCellTurnsItsQuartersDiagonalsAndSpreadsItsCoordinates) {
    // Nine points in rows of three: i % 3 runs along x and i / 3 along z, so vertex 4 is the
    // middle one.
    TVector3 posiciones[9];
    uint32_t colores[9];
    for (int i = 0; i < 9; i++) {
        posiciones[i] = CrearVector3(float(i % 3), 0, float(i / 3));
        colores[i] = kGris;
    }
    CTexturaFalsa textura(16, 16);
    const TRectTextura rect{0, 0, 1, 1};
    Contexto().DibujarCeldaTerreno(posiciones, colores, 0x1 | 0x8, rect, rect, &textura,
                                   nullptr);
    ASSERT_EQ(Dibujos().size(), 1u);
    // Four quarters of two triangles each. For 0x1 | 0x8 the first and last quarters are split
    // along 1-3 and 5-7, the middle two along 1-5 and 3-7.
    const std::vector<uint16_t> indices = {0, 1, 3, 1, 4, 3, 1, 2, 5, 1, 5, 4,
                                           3, 4, 7, 3, 7, 6, 4, 5, 7, 5, 8, 7};
    EXPECT_EQ(Dibujos()[0].indices, indices);
    // The first orientation entry: vertices 0, 6, 2 and 8 take the rectangle's top-left,
    // top-right, bottom-left and bottom-right corners, one texel in.
    const float t = 1.0f / 16;
    // Here u grows along z and v along x, so vertex 6, at (0, 2), takes the top-right corner.
    // Vertex 4 lies halfway between t and 1 - t, which is 0.5 whatever the inset.
    const struct {
        int vertice;
        float u, v;
    } coords[] = {{0, t, t}, {6, 1 - t, t}, {2, t, 1 - t}, {8, 1 - t, 1 - t}, {4, 0.5f, 0.5f}};
    for (const auto& c : coords) {
        const auto v = Dibujos()[0].Vertice<TVerticeTextura>(uint32_t(c.vertice));
        EXPECT_NEAR(v.u, c.u, 1e-6f) << c.vertice;
        EXPECT_NEAR(v.v, c.v, 1e-6f) << c.vertice;
    }
    Dibujos().clear();
    // A second texture adds a second pass over the cell; with null above there was one draw.
    Contexto().DibujarCeldaTerreno(posiciones, colores, 0, rect, rect, &textura, &textura);
    EXPECT_EQ(Dibujos().size(), 2u);
}

}  // namespace
