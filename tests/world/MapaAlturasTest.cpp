// The height lookup by grid point: the world's grid cells, nearest points, and flat ground off it.
#include "world/MapaAlturas.h"

#include <cmath>

#include <gtest/gtest.h>

#include "world/AlturasTerreno.h"

namespace {

TEST(MapaAlturasTest, AGridPointIsItsCellOfTheWorldsGridAndZeroOutsideIt) {
    CAlturasTerreno alturas;
    // Four columns by three rows, so valid points are columns 0 to 3 and rows 0 to 2. Column 4 and
    // row 3 are the first ones outside.
    ASSERT_EQ(alturas.Init(4, 3), 0);
    alturas.PonerAlturaCasilla(1, 2, 2.5f);
    alturas.PonerAlturaCasilla(3, 0, -1.0f);
    CMapaAlturas mapa(&alturas);
    struct Caso {
        int columna, fila;
        float altura;
    } casos[] = {{1, 2, 2.5f}, {3, 0, -1.0f}, {0, 0, 0.0f}, {-1, 2, 0.0f}, {4, 0, 0.0f}, {1, 3, 0.0f}};
    for (const Caso& caso : casos) {
        EXPECT_EQ(mapa.DarAltura(caso.columna, caso.fila), caso.altura)
            << caso.columna << ", " << caso.fila;
    }
    EXPECT_EQ(CMapaAlturas(nullptr).DarAltura(1, 2), 0.0f) << "no grid: flat ground";
    EXPECT_EQ(CMapaAlturas::DelMundo(nullptr).DarAltura(1, 2), 0.0f) << "no world: flat ground";
}

// Halves round away from zero: 0.5 goes to 1 and 1.5 to 2, while -0.5 goes to -1 and so leaves the
// grid. Cell (0, 0) holds 7 so that this differs from -0.4, which rounds to 0. Huge values and NaN
// have no grid point and must read as flat ground.
TEST(MapaAlturasTest, APointTakesTheNearestGridPoint) {
    CAlturasTerreno alturas;
    ASSERT_EQ(alturas.Init(4, 3), 0);
    alturas.PonerAlturaCasilla(1, 2, 2.5f);
    alturas.PonerAlturaCasilla(0, 0, 7.0f);
    CMapaAlturas mapa(&alturas);
    struct Caso {
        float x, z, altura;
    } casos[] = {
        {1.4f, 1.6f, 2.5f},  {0.5f, 1.5f, 2.5f},  {1.49f, 2.49f, 2.5f}, {1.5f, 2.0f, 0.0f},
        {-0.4f, 0.4f, 7.0f}, {-0.5f, 0.0f, 0.0f}, {1e30f, 1.0f, 0.0f},  {std::nanf(""), 2.0f, 0.0f},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(mapa.DarAlturaMasCercana({caso.x, caso.z}), caso.altura)
            << caso.x << ", " << caso.z;
    }
}

}  // namespace
