// The nearest cell a movement class can stand on: the square spiral's order, a passable start kept,
// a blocked start moved to the first passable candidate, and a search of 40 rings that finds
// nothing leaving the point where it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/analysis/CasillasAccesibles.h"
#include "map/MapaAscii.h"
#include "map/MapaLogico.h"

namespace {

TEST(CasillasAccesibles, TheSpiralWalksEachRingFromItsTopLeftCornerClockwiseOnTheMap) {
    const std::vector<std::pair<int, int>> esperados = {
        {0, 0},  {-1, 1}, {0, 1},  {1, 1},  {1, 0}, {1, -1},
        {0, -1}, {-1, -1}, {-1, 0}, {-2, 2}, {-1, 2}};
    for (size_t n = 0; n < esperados.size(); n++) {
        const TVector2D d = DesplazamientoEspiral(int32_t(n));
        EXPECT_EQ(std::make_pair(int(d.x), int(d.z)), esperados[n]) << n;
    }
    // Ring 2 ends one short of its corner; the search ends on the right edge of ring 40.
    const TVector2D finAnillo2 = DesplazamientoEspiral(24);
    EXPECT_EQ(std::make_pair(int(finAnillo2.x), int(finAnillo2.z)), std::make_pair(-2, 1));
    const TVector2D ultimo = DesplazamientoEspiral(kPasosCasillaAccesible);
    EXPECT_EQ(std::make_pair(int(ultimo.x), int(ultimo.z)), std::make_pair(40, -39));
}

TEST(CasillasAccesibles, APointMovesToTheFirstPassableCandidateOrStaysWhenThereIsNone) {
    CMapaLogico mapa;
    ASSERT_EQ(CargarMapaAscii(&mapa, nullptr,
                              {".....",
                               ".###.",
                               ".###.",
                               ".###.",
                               "....."}),
              0);
    TVector2D punto = CrearVector2D(0.5f, 0.5f);
    EXPECT_TRUE(BuscarCasillaAccesibleCercana(FLAG_NOPASABLE, 0, false, mapa, &punto));
    EXPECT_EQ(punto.x, 0.5f);
    EXPECT_EQ(punto.z, 0.5f);
    // From the middle of the block the first ring is blocked; ring 2 starts at its top-left
    // corner (z grows with the rows).
    punto = CrearVector2D(2.5f, 2.5f);
    EXPECT_TRUE(BuscarCasillaAccesibleCercana(FLAG_NOPASABLE, 0, false, mapa, &punto));
    EXPECT_EQ(punto.x, 0.5f);
    EXPECT_EQ(punto.z, 4.5f);

    CMapaLogico cerrado;
    ASSERT_EQ(CargarMapaAscii(&cerrado, nullptr, {"###", "###", "###"}), 0);
    punto = CrearVector2D(1.25f, 1.75f);
    EXPECT_FALSE(BuscarCasillaAccesibleCercana(FLAG_NOPASABLE, 0, false, cerrado, &punto));
    EXPECT_EQ(punto.x, 1.25f);
    EXPECT_EQ(punto.z, 1.75f);
}

}  // namespace
