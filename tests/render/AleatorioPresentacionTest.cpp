/*
 * Checks the presentation random generator by seeding it and comparing its draws with a fixed
 * sequence, with its limits and with the process generator's. A draw moves the state on, so each
 * test seeds before drawing.
 */
#include "render/AleatorioPresentacion.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/AleatorioProceso.h"

namespace {

std::vector<int32_t> Sorteos(int numero) {
    std::vector<int32_t> sorteos;
    for (int i = 0; i < numero; i++) {
        sorteos.push_back(AleatorioPresentacion());
    }
    return sorteos;
}

TEST(AleatorioPresentacionTest, ASeedGivesTheClassicFifteenBitSequenceAgain) {
    PonerSemillaAleatorioPresentacion(1);
    EXPECT_EQ(Sorteos(5), (std::vector<int32_t>{41, 18467, 6334, 26500, 19169}));
    PonerSemillaAleatorioPresentacion(1);
    EXPECT_EQ(AleatorioPresentacion(), 41);
}

TEST(AleatorioPresentacionTest, DrawsStayInFifteenBitsAndTheUnitRange) {
    PonerSemillaAleatorioPresentacion(0xDEADBEEF);
    bool vistoMaximo = false;
    for (int i = 0; i < 200000; i++) {
        const int32_t r = AleatorioPresentacion();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, kMaxAleatorioPresentacion);
        vistoMaximo |= r == kMaxAleatorioPresentacion;
        const float f = AleatorioPresentacion01();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    // Bounds alone would also hold for a narrower range, so the top value must have turned up at
    // least once.
    EXPECT_TRUE(vistoMaximo);
}

TEST(AleatorioPresentacionTest, ItAndTheProcessGeneratorNeverMoveEachOther) {
    PonerSemillaAleatorioProceso(9);
    const int32_t proceso = AleatorioProceso();
    PonerSemillaAleatorioPresentacion(9);
    const std::vector<int32_t> presentacion = Sorteos(3);

    PonerSemillaAleatorioProceso(9);
    PonerSemillaAleatorioPresentacion(9);
    (void)Sorteos(1);
    EXPECT_EQ(AleatorioProceso(), proceso);
    PonerSemillaAleatorioProceso(123);
    // The single draw above used up presentacion[0], so the next two must be elements 1 and 2
    // although the other generator was seeded again in between.
    EXPECT_EQ(Sorteos(2), (std::vector<int32_t>{presentacion[1], presentacion[2]}));
}

}  // namespace
