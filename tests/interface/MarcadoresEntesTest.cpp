// The on-screen markers of entities: the nearest to the eye wins a shared point, of equally near
// ones the first added; boxes take only rectangles, an invalidated marker is found by nothing,
// outlines are bounded.
#include <gtest/gtest.h>

#include "interface/MarcadoresEntes.h"

namespace {

class MarcadoresEntesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(marcadores.Init(nullptr), 0); }

    TMarcadorEnte* Rect(int32_t x, int32_t y, int32_t tipo, int32_t id, float profundidad = 0.0f) {
        return marcadores.PonerRectangulo(TRectMarcador{x, y, 20, 20, profundidad}, tipo, id, true,
                                          nullptr);
    }

    CMarcadoresEntes marcadores;
};

// In a crowd the soldier drawn over the others is the one clicked, whichever was marked first.
TEST_F(MarcadoresEntesTest, APointUnderSeveralMarkersAnswersTheNearestToTheEye) {
    const float triangulo[3][2] = {{0.0f, 0.0f}, {40.0f, 0.0f}, {0.0f, 40.0f}};
    Rect(10, 10, REF_SOLDADO, 7, 30.0f);
    Rect(15, 15, REF_SOLDADO, 8, 20.0f);
    marcadores.PonerPoligono(triangulo, 3, REF_ESTRUCTURA, 9, true, nullptr, 25.0f);
    Rect(12, 12, REF_SOLDADO, 10, 20.0f);
    // All four hold the point: the nearer of the two at 20, the first of them.
    EXPECT_EQ(marcadores.BuscarEnPunto(17.0f, 17.0f), (TRefEnte{8, REF_SOLDADO}));
    // The structure stands in front of the soldier at 30.
    EXPECT_EQ(marcadores.BuscarEnPunto(11.0f, 11.0f), (TRefEnte{9, REF_ESTRUCTURA}));
    // A marker behind, but alone under the point.
    EXPECT_EQ(marcadores.BuscarEnPunto(29.5f, 11.0f), (TRefEnte{7, REF_SOLDADO}));
}

TEST_F(MarcadoresEntesTest, APointUnderTwoEquallyNearMarkersAnswersTheFirstAdded) {
    Rect(10, 10, REF_SOLDADO, 7);
    Rect(15, 15, REF_SOLDADO, 8);
    EXPECT_EQ(marcadores.BuscarEnPunto(17.5f, 17.9f), (TRefEnte{7, REF_SOLDADO}));
    EXPECT_EQ(marcadores.BuscarEnPunto(32.0f, 32.0f), (TRefEnte{8, REF_SOLDADO}));
    // The right and bottom edges lie outside.
    EXPECT_EQ(marcadores.BuscarEnPunto(35.0f, 20.0f), (TRefEnte{-1, -1}));
}

TEST_F(MarcadoresEntesTest, ABoxNeverTakesPolygonsNorTouchingRectangles) {
    Rect(10, 10, REF_SOLDADO, 7);
    const float contorno[4][2] = {{10, 10}, {60, 10}, {60, 60}, {10, 60}};
    marcadores.PonerPoligono(contorno, 4, REF_ESTRUCTURA, 9, true, nullptr);
    EXPECT_EQ(marcadores.BuscarEnRectangulo(0, 0, 100, 100),
              (std::vector<TRefEnte>{{7, REF_SOLDADO}}));
    EXPECT_TRUE(marcadores.BuscarEnRectangulo(30, 30, 100, 100).empty());
    // The corners come in any order.
    EXPECT_EQ(marcadores.BuscarEnRectangulo(29, 29, 0, 0).size(), 1u);
    EXPECT_EQ(marcadores.BuscarEnPunto(50.0f, 50.0f), (TRefEnte{9, REF_ESTRUCTURA}));
}

TEST_F(MarcadoresEntesTest, AnInvalidatedMarkerIsFoundNeitherByPointNorByBox) {
    TMarcadorEnte* marcador = Rect(10, 10, REF_SOLDADO, 7);
    CMarcadoresEntes::Invalidar(marcador);
    EXPECT_EQ(marcadores.BuscarEnPunto(15.0f, 15.0f), (TRefEnte{-1, -1}));
    EXPECT_TRUE(marcadores.BuscarEnRectangulo(0, 0, 100, 100).empty());
    // Drawn again next frame, it counts again.
    marcadores.PonerRectangulo(TRectMarcador{10, 10, 20, 20}, REF_SOLDADO, 7, true, marcador);
    EXPECT_EQ(marcadores.BuscarEnPunto(15.0f, 15.0f), (TRefEnte{7, REF_SOLDADO}));
    EXPECT_EQ(marcadores.DarNumMarcadores(), 1);
}

TEST_F(MarcadoresEntesTest, OutlinesAreCutAt64PointsAndFewerThanThreeMakeNone) {
    float contorno[80][2] = {};
    for (int i = 0; i < 80; i++) {
        contorno[i][0] = float(i);
        contorno[i][1] = float(i % 2);
    }
    const TMarcadorEnte* largo = marcadores.PonerPoligono(contorno, 80, REF_ESTRUCTURA, 1, true,
                                                          nullptr);
    ASSERT_NE(largo, nullptr);
    EXPECT_EQ(largo->numPuntos, TMarcadorEnte::kMaxPuntos);
    EXPECT_EQ(marcadores.PonerPoligono(contorno, 2, REF_ESTRUCTURA, 2, true, nullptr), nullptr);
    EXPECT_EQ(marcadores.DarNumMarcadores(), 1);
}

TEST_F(MarcadoresEntesTest, RemovingTakesTheEntitysMarkerOnly) {
    Rect(10, 10, REF_SOLDADO, 7);
    Rect(40, 10, REF_ESTRUCTURA, 7);
    marcadores.Quitar(7, REF_SOLDADO);
    EXPECT_EQ(marcadores.DarNumMarcadores(), 1);
    EXPECT_EQ(marcadores.BuscarNodo(7, REF_ESTRUCTURA)->x, 40);
    marcadores.QuitarNodo(marcadores.BuscarNodo(7, REF_ESTRUCTURA));
    EXPECT_EQ(marcadores.DarNumMarcadores(), 0);
}

}  // namespace
