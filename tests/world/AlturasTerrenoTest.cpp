// The world's terrain height grid: the flat grid, cells set level, the ground height between the
// samples, the nearest sample and the cells' tops.
#include "world/AlturasTerreno.h"

#include <cmath>
#include <utility>
#include <vector>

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
        EXPECT_EQ(alturas.DarIndiceMuestra(1.5f, 1.5f), -1);
    }
}

TEST(AlturasTerrenoTest, ALevelCellStandsAtItsHeightAndItsBorderSamplesSlopeIntoItsNeighbours) {
    CAlturasTerreno alturas;
    EXPECT_EQ(alturas.DarAltura(1.5f, 1.5f), 0.0f) << "no grid: flat ground";
    EXPECT_EQ(alturas.DarAltura(-0.5f, -0.5f), 0.0f) << "no grid, not even its first column";
    ASSERT_EQ(alturas.Init(4, 3), 0);
    EXPECT_EQ(alturas.DarAlturaCasilla(3, 2), 0.0f) << "a new grid is flat";
    EXPECT_EQ(alturas.DarEscala(), 1.0f);
    alturas.PonerAlturaCasilla(1, 2, 2.5f);
    alturas.PonerAlturaCasilla(3, 0, -1.0f);
    alturas.PonerAlturaCasilla(4, 0, 9.0f);  // off the grid: nothing
    alturas.PonerAlturaCasilla(-1, 0, 9.0f);
    EXPECT_EQ(alturas.DarAlturaCasilla(1, 2), 2.5f);
    EXPECT_EQ(alturas.DarAlturaCasilla(2, 2), 0.0f) << "a neighbour's top is its own";
    struct Caso {
        float x, z, altura;
    } casos[] = {
        {1.0f, 2.0f, 2.5f},   {1.99f, 2.99f, 2.5f}, {3.5f, 0.5f, -1.0f},
        // Cell (2, 2) shares its low-x samples with the raised cell: its first half-cell slopes
        // down from 2.5 to 0 over half a cell.
        {2.0f, 2.0f, 2.5f},   {2.25f, 2.25f, 1.25f}, {2.5f, 2.5f, 0.0f},
        {-1.0f, 2.5f, 0.0f},  {4.0f, 0.5f, 0.0f},   {1.5f, 3.0f, 0.0f},
        {1e30f, 1.0f, 0.0f},  {std::nanf(""), 2.5f, 0.0f},
    };
    for (const Caso& caso : casos) {
        EXPECT_FLOAT_EQ(alturas.DarAltura(caso.x, caso.z), caso.altura)
            << caso.x << ", " << caso.z;
    }
    alturas.End();
    EXPECT_EQ(alturas.DarAltura(1.5f, 2.5f), 0.0f);
}

// An 8 x 6 terrain whose sample bytes all differ from their neighbours.
class AlturasMuestrasTest : public ::testing::Test {
protected:
    static constexpr int kAncho = 8;
    static constexpr int kAlto = 6;
    static constexpr int kPaso = 2 * kAncho + 1;
    static constexpr float kMinH = -2.0f;
    static constexpr float kMaxH = 10.75f;

    void SetUp() override {
        muestras.resize(static_cast<size_t>(kPaso) * (2 * kAlto + 1));
        for (size_t i = 0; i < muestras.size(); i++) {
            muestras[i] = static_cast<uint8_t>((i * 37 + i / kPaso * 11) % 251);
        }
        topes.resize(kAncho * kAlto);
        for (size_t i = 0; i < topes.size(); i++) {
            topes[i] = static_cast<uint8_t>(200 + i);
        }
        ASSERT_EQ(alturas.InitMuestras(kAncho, kAlto, kMaxH, kMinH, muestras.data(),
                                       topes.data()),
                  0);
    }
    float Muestra(int sx, int sz) const {
        return kMinH + static_cast<float>(muestras[sz * kPaso + sx]) * alturas.DarEscala();
    }

    std::vector<uint8_t> muestras;
    std::vector<uint8_t> topes;
    CAlturasTerreno alturas;
};

TEST_F(AlturasMuestrasTest, EverySampleIsMinimumPlusItsByteTimesTheScale) {
    EXPECT_FLOAT_EQ(alturas.DarEscala(), 0.05f);
    EXPECT_EQ(alturas.DarMinH(), kMinH);
    EXPECT_EQ(alturas.DarMaxH(), kMaxH);
    for (int sz = 0; sz < 2 * kAlto; sz++) {
        for (int sx = 0; sx < 2 * kAncho; sx++) {
            // A point on a sample stands at it (up to the rounding of the plane's terms).
            ASSERT_NEAR(alturas.DarAltura(0.5f * sx, 0.5f * sz), Muestra(sx, sz), 1e-5f)
                << sx << ", " << sz;
            ASSERT_EQ(alturas.DarAlturaIndice(sz * kPaso + sx), Muestra(sx, sz));
        }
    }
    EXPECT_EQ(alturas.DarAlturaMuestra(2 * kAncho, 2 * kAlto), Muestra(2 * kAncho, 2 * kAlto));
    EXPECT_EQ(alturas.DarAlturaMuestra(2 * kAncho + 1, 0), 0.0f);
    EXPECT_EQ(alturas.DarAlturaIndice(-1), 0.0f);
}

TEST_F(AlturasMuestrasTest, APointTakesThePlaneOfItsHalfCellsTriangle) {
    // Half way in both directions stays in the first half-cell and lands on its far corner.
    EXPECT_FLOAT_EQ(alturas.DarAltura(2.5f, 3.5f), Muestra(5, 7));
    const float hA = Muestra(2, 4), hB = Muestra(3, 4), hC = Muestra(3, 5), hD = Muestra(2, 5);
    // (1.25, 2.1): dx 0.25 >= dz 0.1, triangle A B C.
    EXPECT_FLOAT_EQ(alturas.DarAltura(1.25f, 2.1f), hA + (hB - hA) * 0.5f + (hC - hB) * 0.2f);
    // (1.1, 2.25): dx 0.1 < dz 0.25, triangle A D C.
    EXPECT_FLOAT_EQ(alturas.DarAltura(1.1f, 2.25f), hA + (hD - hA) * 0.5f + (hC - hD) * 0.2f);
    // Left of the map by half a cell: column 0's first triangle, extrapolated.
    const float a0 = Muestra(0, 2), d0 = Muestra(0, 3), c0 = Muestra(1, 3);
    EXPECT_FLOAT_EQ(alturas.DarAltura(-0.5f, 1.25f), a0 + (d0 - a0) * 0.5f + (c0 - d0) * -1.0f);
    for (auto [x, z] : {std::pair{-1.0f, 1.0f}, {8.0f, 1.0f}, {1.0f, -1.0f}, {1.0f, 6.0f}}) {
        EXPECT_EQ(alturas.DarAltura(x, z), 0.0f) << x << ", " << z;
    }
}

TEST_F(AlturasMuestrasTest, ACellsTopIsItsTopByteTimesTheScalePlusTheMinimum) {
    EXPECT_FLOAT_EQ(alturas.DarAlturaCasilla(3, 2), 219.0f * 0.05f + kMinH);
    EXPECT_EQ(alturas.DarAlturaCasilla(8, 0), 0.0f);
}

TEST_F(AlturasMuestrasTest, TheNearestSampleIsAmongItsClampedCellsNine) {
    struct Caso {
        float x, z;
        int indice;
    } casos[] = {
        {2.1f, 3.1f, 6 * kPaso + 4},             // the cell's first corner
        {2.3f, 3.3f, 7 * kPaso + 5},             // its centre
        {2.8f, 3.9f, 8 * kPaso + 6},             // its far corner
        {2.25f, 3.0f, 6 * kPaso + 4},            // a tie keeps the earlier candidate
        {2.1f, 6.3f, 10 * kPaso + 4 + kPaso},    // beyond the last row: base row 2H - 2
        {9.9f, 0.6f, 14 + 2 + kPaso},            // beyond the last column
        {-3.2f, -0.4f, 0},                       // before the first cell
        {1e30f, 1e30f, 10 * kPaso + 14},         // far away: the last cell's first corner
        {std::nanf(""), 1.2f, 2 * kPaso},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(alturas.DarIndiceMuestra(caso.x, caso.z), caso.indice)
            << caso.x << ", " << caso.z;
    }
}

TEST(AlturasTerrenoTest, EqualBoundsGiveAScaleOfOneWholeUnitPerByte) {
    const std::vector<uint8_t> muestras(5 * 5, 3);
    const std::vector<uint8_t> topes(4, 7);
    CAlturasTerreno alturas;
    ASSERT_EQ(alturas.InitMuestras(2, 2, 1.5f, 1.5f, muestras.data(), topes.data()), 0);
    EXPECT_EQ(alturas.DarEscala(), 1.0f);
    EXPECT_EQ(alturas.DarAltura(0.7f, 1.2f), 4.5f);
    EXPECT_EQ(alturas.DarAlturaCasilla(1, 1), 8.5f);
}

}  // namespace
