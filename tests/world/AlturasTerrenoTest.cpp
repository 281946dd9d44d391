// The world's terrain height grid: its cells, the point lookup, and the flat ground without one.
#include "world/AlturasTerreno.h"

#include <cmath>
#include <utility>

#include <gtest/gtest.h>

namespace {

TEST(AlturasTerrenoTest, AGridOfABadSizeIsRefusedAndLeavesFlatGround) {
    CAlturasTerreno alturas;
    ASSERT_EQ(alturas.Init(4, 3), 0);
    alturas.PonerAlturaCasilla(1, 1, 2.0f);
    for (auto [ancho, alto] : {std::pair{0, 3}, {4, -1}, {0x10000, 0x10000}}) {
        SCOPED_TRACE(testing::Message() << ancho << " x " << alto);
        EXPECT_EQ(alturas.Init(ancho, alto), 1);
        EXPECT_EQ(alturas.DarAncho(), 0);
        EXPECT_EQ(alturas.DarAltura(1.5f, 1.5f), 0.0f);
    }
}

TEST(AlturasTerrenoTest, APointStandsAtItsCellsHeightAndOffTheGridAtZero) {
    CAlturasTerreno alturas;
    EXPECT_EQ(alturas.DarAltura(1.5f, 1.5f), 0.0f) << "no grid: flat ground";
    ASSERT_EQ(alturas.Init(4, 3), 0);
    EXPECT_EQ(alturas.DarAlturaCasilla(3, 2), 0.0f) << "a new grid is flat";
    alturas.PonerAlturaCasilla(1, 2, 2.5f);
    alturas.PonerAlturaCasilla(3, 0, -1.0f);
    alturas.PonerAlturaCasilla(4, 0, 9.0f);   // off the grid: nothing
    alturas.PonerAlturaCasilla(-1, 0, 9.0f);
    struct Caso {
        float x, z, altura;
    } casos[] = {
        {1.0f, 2.0f, 2.5f},   {1.99f, 2.99f, 2.5f}, {3.5f, 0.5f, -1.0f}, {2.0f, 2.0f, 0.0f},
        {-0.5f, 2.5f, 0.0f},  {4.0f, 0.5f, 0.0f},   {1.5f, 3.0f, 0.0f},  {1e30f, 1.0f, 0.0f},
        {std::nanf(""), 2.5f, 0.0f},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(alturas.DarAltura(caso.x, caso.z), caso.altura) << caso.x << ", " << caso.z;
    }
    alturas.End();
    EXPECT_EQ(alturas.DarAltura(1.5f, 2.5f), 0.0f);
}

}  // namespace
