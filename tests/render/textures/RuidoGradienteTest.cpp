/*
 * Checks gradient noise in one, two and three dimensions: zero at the lattice points, bounded
 * between them, repeating every 256 units. The noise is read through static functions over shared
 * tables, so the fixture rebuilds these from one seed before each of its tests, and a test may
 * reseed them freely. Building the tables draws from the presentation generator, and one test
 * counts those draws while another looks at a seed that yields a zero gradient.
 */
#include "render/textures/RuidoGradiente.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/AleatorioProceso.h"
#include "render/AleatorioPresentacion.h"

namespace {

constexpr uint32_t kSemilla = 77;

class RuidoGradienteTest : public testing::Test {
protected:
    void SetUp() override { CRuidoGradiente::IniciarConSemilla(kSemilla); }
};

TEST_F(RuidoGradienteTest, NoiseIsZeroAtEveryLatticePoint) {
    // Negative coordinates and ones past 255 are included because they too must land on a lattice
    // point once reduced to a table index.
    for (float x : {-300.0f, -1.0f, 0.0f, 1.0f, 17.0f, 255.0f, 1000.0f}) {
        for (float y : {-2.0f, 0.0f, 3.0f, 256.0f}) {
            EXPECT_EQ(CRuidoGradiente::Ruido2(x, y), 0.0f) << x << ", " << y;
            EXPECT_EQ(CRuidoGradiente::Ruido3(x, y, 5.0f), 0.0f) << x << ", " << y;
        }
        EXPECT_EQ(CRuidoGradiente::Ruido1(x), 0.0f) << x;
    }
}

TEST_F(RuidoGradienteTest, NoiseBetweenLatticePointsIsBoundedSmoothAndNotFlat) {
    float menor = 0.0f, mayor = 0.0f;
    // x climbs to about 273.9, past the repeat at 256, while y cycles from 0 to 10.44.
    for (int i = 0; i < 2000; i++) {
        const float x = float(i) * 0.137f, y = float(i % 37) * 0.29f;
        const float valor = CRuidoGradiente::Ruido2(x, y);
        ASSERT_LE(std::fabs(valor), 1.0f);
        // Gradients have length 1: the slope never exceeds a few units.
        EXPECT_LT(std::fabs(CRuidoGradiente::Ruido2(x + 0.001f, y) - valor), 0.01f);
        EXPECT_LE(std::fabs(CRuidoGradiente::Ruido3(x, y, 0.5f)), 1.0f);
        EXPECT_LE(std::fabs(CRuidoGradiente::Ruido1(x)), 1.0f);
        menor = std::min(menor, valor);
        mayor = std::max(mayor, valor);
    }
    // Both extremes start at 0, so noise that is flat or of one sign fails here.
    EXPECT_LT(menor, -0.2f);
    EXPECT_GT(mayor, 0.2f);
}

TEST_F(RuidoGradienteTest, NoiseRepeatsEvery256LatticeUnits) {
    // The tables' second half repeats the first, so corners past index 255 read the same entries.
    for (float x : {0.5f, 100.25f, 254.75f, 255.5f}) {
        // The coordinates are multiples of a quarter, so adding 256 is exact in a float and strict
        // equality can be asked. At 255.5 the upper corner is 256, which must read as 0.
        EXPECT_EQ(CRuidoGradiente::Ruido1(x + 256.0f), CRuidoGradiente::Ruido1(x)) << x;
        EXPECT_EQ(CRuidoGradiente::Ruido2(x + 256.0f, 7.5f), CRuidoGradiente::Ruido2(x, 7.5f)) << x;
        EXPECT_EQ(CRuidoGradiente::Ruido3(1.5f, x + 256.0f, 2.25f),
                  CRuidoGradiente::Ruido3(1.5f, x, 2.25f))
            << x;
    }
}

TEST_F(RuidoGradienteTest, TheSameSeedGivesTheSameNoiseAndAnotherSeedOther) {
    const float a = CRuidoGradiente::Ruido2(3.3f, 4.7f);
    const float b = CRuidoGradiente::Ruido3(3.3f, 4.7f, 1.2f);
    // The point lies off the lattice, where the value depends on the seed; on the lattice each
    // seed would give 0.
    CRuidoGradiente::IniciarConSemilla(kSemilla + 1);
    EXPECT_NE(CRuidoGradiente::Ruido2(3.3f, 4.7f), a);
    CRuidoGradiente::IniciarConSemilla(kSemilla);
    EXPECT_EQ(CRuidoGradiente::Ruido2(3.3f, 4.7f), a);
    EXPECT_EQ(CRuidoGradiente::Ruido3(3.3f, 4.7f, 1.2f), b);
    EXPECT_TRUE(CRuidoGradiente::EstaIniciado());
}

TEST_F(RuidoGradienteTest, TheTablesTakeSixDrawsPerEntryAndOnePerSwapFromPresentationsGenerator) {
    PonerSemillaAleatorioPresentacion(kSemilla);
    // Skips 1536 draws for the entries and 256 for the swaps, 1792 in all, so the next draw shows
    // where the generator must stand after a build.
    for (int i = 0; i < 256 * (1 + 2 + 3) + 256; i++) {
        (void)AleatorioPresentacion();
    }
    const int32_t siguiente = AleatorioPresentacion();
    // The process-wide generator, which the game definitions draw from, is neither seeded nor
    // advanced by the tables.
    PonerSemillaAleatorioProceso(5);
    const int32_t proceso = AleatorioProceso();
    PonerSemillaAleatorioProceso(5);
    CRuidoGradiente::IniciarConSemilla(kSemilla);
    EXPECT_EQ(AleatorioPresentacion(), siguiente);
    EXPECT_EQ(AleatorioProceso(), proceso);
}

TEST_F(RuidoGradienteTest, AGradientDrawnAsZeroLeavesItsCornersFlatInsteadOfNaN) {
    // This seed draws both components of the first two-component gradient as 0.
    CRuidoGradiente::IniciarConSemilla(94543);
    // Cell centres over the whole 256 x 256 period use each lattice corner, wherever the shuffle
    // puts the zero gradient. Dividing it by its own length would be 0 / 0.
    for (int x = 0; x < 256; x++) {
        for (int y = 0; y < 256; y++) {
            ASSERT_TRUE(std::isfinite(CRuidoGradiente::Ruido2(float(x) + 0.5f, float(y) + 0.5f)))
                << x << ", " << y;
        }
    }
}

TEST(RuidoGradienteInicio, StartingFromTheClockBuildsTables) {
    CRuidoGradiente::Iniciar();
    EXPECT_TRUE(CRuidoGradiente::EstaIniciado());
    bool algunoDistinto = false;
    // A single sample could cancel to 0 by chance, so up to twenty are tried.
    for (int i = 0; i < 20 && !algunoDistinto; i++) {
        algunoDistinto = CRuidoGradiente::Ruido2(float(i) + 0.5f, 0.5f) != 0.0f;
    }
    EXPECT_TRUE(algunoDistinto);
}

}  // namespace
