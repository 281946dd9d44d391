// The water strip: its grid and texture window, the phase's pace, the alpha that hides it, the
// terrain's light at the map's edge and the box of the view test.
#include "engine3d/water/MallaOla.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/AleatorioPresentacion.h"

namespace {

constexpr int32_t kColumnas = 2;
constexpr int32_t kFilas = 8;

CMallaOla Tira(bool espejo, float rumbo = 0.0f) {
    CMallaOla tira;
    EXPECT_EQ(tira.Init(nullptr, kColumnas, kFilas, 1.0f, 2.0f, rumbo, {0, 0.0f, 1.0f, 0.5f, 1.0f},
                        espejo),
              0);
    return tira;
}

TEST(MallaOlaTest, TheGridTrailsItsPositionAndMirroringRunsTheTextureTheOtherWay) {
    struct Caso {
        bool espejo;
        float uFila0;
        float uUltima;
    };
    for (const Caso& caso : {Caso{true, 1.0f, 2.0f}, Caso{false, 0.0f, -1.0f}}) {
        const CMallaOla tira = Tira(caso.espejo);
        ASSERT_EQ(tira.DarBase().size(), 27u);
        ASSERT_EQ(tira.DarIndices().size(), 2u * 8u * 6u);
        const size_t ultima = static_cast<size_t>(kFilas * (kColumnas + 1));
        EXPECT_FLOAT_EQ(tira.DarU(0), caso.uFila0) << caso.espejo;
        EXPECT_FLOAT_EQ(tira.DarU(ultima), caso.uUltima) << caso.espejo;
        // Across the columns v runs over the window, x from 0 back to -1.
        EXPECT_FLOAT_EQ(tira.DarV(0), 0.5f);
        EXPECT_FLOAT_EQ(tira.DarV(2), 1.0f);
        EXPECT_FLOAT_EQ(tira.DarBase()[2].x, -1.0f);
        EXPECT_FLOAT_EQ(tira.DarBase()[0].z, -0.5625f);
        EXPECT_FLOAT_EQ(tira.DarBase()[ultima].z, 0.4375f);
    }
    CMallaOla vacia;
    EXPECT_EQ(vacia.Init(nullptr, 0, 8, 1, 1, 0, {}, false), 1);
}

TEST(MallaOlaTest, ThePhaseStandsInTheFirstTickThenRunsAndPositionsBlend) {
    PonerSemillaAleatorioPresentacion(3);
    CMallaOla tira = Tira(false);
    const float fase = tira.DarFase();
    tira.PonerSiguientePosicion(CrearVector3(4, 0, 0));
    tira.Actualizar();
    EXPECT_FLOAT_EQ(tira.DarFase(), fase);
    tira.PonerSiguientePosicion(CrearVector3(6, 0, 0));
    tira.Actualizar();
    tira.Actualizar();
    EXPECT_NEAR(tira.DarFase(), fase + 0.6f, 1e-5f);
    // Half way between the last two positions (6 and 6 now): the vertex of row 4, column 0
    // sits at the position plus its wobble.
    tira.Interpolar(0.5f);
    const TVerticeMallaOla& v = tira.DarVertices()[12];
    const float w = std::sin(tira.DarFase() + 0.5f * 0.3f + 0.9f * 12.0f);
    EXPECT_NEAR(v.x, 6.0f + 0.0619f * w, 1e-4f);
}

TEST(MallaOlaTest, AStripBelowOneStepOfAlphaIsNeitherLitNorDrawn) {
    CMallaOla tira = Tira(false);
    const std::vector<uint8_t> brillos(9 * 9, 40);
    const TLuzTerreno luz{4, 4, brillos.data()};
    struct Caso {
        float alfa;
        bool oculta;
    };
    for (const Caso& caso : {Caso{0.5f / 255.0f, true}, Caso{2.0f / 255.0f, false}}) {
        tira.PonerAlfa(caso.alfa);
        tira.Actualizar();
        tira.Actualizar();
        tira.Interpolar(0.0f);
        EXPECT_EQ(tira.EstaOculta(), caso.oculta) << caso.alfa;
        tira.Iluminar(luz);
        EXPECT_EQ(tira.DarVertices()[0].color, caso.oculta ? 0xFFFFFFu : 0x282828u) << caso.alfa;
    }
}

TEST(MallaOlaTest, VerticesPastTheTerrainsEdgeTakeTheEdgesBrightness) {
    // A 4 x 4 terrain: samples of column 2W - 2 = 6 are bright, the rest dark.
    constexpr int32_t kW = 4;
    std::vector<uint8_t> brillos((2 * kW + 1) * (2 * kW + 1), 10);
    for (int32_t j = 0; j <= 2 * kW; j++) brillos[static_cast<size_t>(j * (2 * kW + 1) + 6)] = 200;
    const TLuzTerreno luz{kW, kW, brillos.data()};
    CMallaOla tira = Tira(false);
    tira.PonerAlfa(1.0f);
    tira.PonerSiguientePosicion(CrearVector3(9.0f, 0.0f, 2.0f));  // well east of the map
    tira.Actualizar();
    tira.Actualizar();
    tira.Interpolar(1.0f);
    tira.Iluminar(luz);
    for (const TVerticeMallaOla& v : tira.DarVertices()) EXPECT_EQ(v.color, 0xC8C8C8u);
    EXPECT_LE(tira.DarColorDibujo(0) >> 24, 200u);
}

TEST(MallaOlaTest, TheBoxHoldsTheTurnedStripWithRoomToSpare) {
    CMallaOla tira = Tira(false, 0.7f);
    tira.PonerSiguientePosicion(CrearVector3(10, 1, 5));
    tira.Actualizar();
    tira.Actualizar();
    tira.Interpolar(1.0f);
    TVector3 minimo, maximo;
    tira.DarCaja(&minimo, &maximo);
    for (const TVerticeMallaOla& v : tira.DarVertices()) {
        EXPECT_GT(v.x, minimo.x);
        EXPECT_LT(v.x, maximo.x);
        EXPECT_GT(v.z, minimo.z);
        EXPECT_LT(v.z, maximo.z);
    }
    EXPECT_FLOAT_EQ(minimo.y, 1.0f);
}

}  // namespace
