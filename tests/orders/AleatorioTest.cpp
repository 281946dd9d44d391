/*
 * Checks a pseudo-random generator whose one state is shared by all callers. An unfrozen call
 * steps the state by 16807 modulo 2^31 - 1 and hands out its low 15 bits; the integer and real
 * draws scale that value to a limit that can itself be reached. The fixture resets state and
 * freeze flag around every test, because the expected numbers hold only from a known state.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "orders/Aleatorio.h"

namespace {

class AleatorioTest : public ::testing::Test {
protected:
    void SetUp() override {
        PonerAleatorioCongelado(false);
        PonerSemillaAleatorio(1);
    }
    void TearDown() override {
        PonerAleatorioCongelado(false);
        PonerSemillaAleatorio(1);
    }

    // A state whose next draw is exactly r.
    static uint32_t SemillaParaDraw(int32_t r) {
        // Tries states 1 to 65535 in order; zero is left out because setting it stores 1. If none
        // fits, the test is marked failed and goes on from state 1.
        for (uint32_t s = 1; s < 0x10000; s++) {
            if (static_cast<int32_t>(SiguienteSemillaAleatorio(s) & kMaxAleatorio) == r) {
                return s;
            }
        }
        ADD_FAILURE() << "no state draws " << r;
        return 1;
    }
};

TEST_F(AleatorioTest, SecuenciaDesdeElEstadoUno) {
    const int32_t esperados[] = {16807, 15089, 11481, 3114, 14210};
    for (int32_t esperado : esperados) {
        EXPECT_EQ(Aleatorio(), esperado);
    }
    // The published state after 10,000 steps of the minimal standard generator.
    PonerSemillaAleatorio(1);
    uint32_t s = 1;
    for (int i = 0; i < 10000; i++) {
        s = SiguienteSemillaAleatorio(s);
    }
    EXPECT_EQ(s, 1043618065u);
}

TEST_F(AleatorioTest, LaSemillaCeroEsUno) {
    EXPECT_EQ(PonerSemillaAleatorio(0), 1u);
    EXPECT_EQ(DarSemillaAleatorio(), 1u);
    EXPECT_EQ(PonerSemillaAleatorio(12345), 12345u);
}

TEST_F(AleatorioTest, ElEstadoNuncaSaleDelRango) {
    // The largest state and ones near the wrap of the split product.
    for (uint32_t s : {0x7FFFFFFEu, 0x7FFF0000u, 127773u, 127774u, 2836u}) {
        // The 64-bit product cannot overflow. For 127774 it is 2147497618, which leaves 13971.
        const uint64_t esperado = (16807ull * s) % 0x7FFFFFFFull;
        EXPECT_EQ(SiguienteSemillaAleatorio(s), esperado) << s;
    }
}

TEST_F(AleatorioTest, CongeladoNoAvanza) {
    Aleatorio();
    const uint32_t antes = DarSemillaAleatorio();
    PonerAleatorioCongelado(true);
    // A frozen call returns the next draw without storing the new state, so the same value comes
    // once more after the thaw.
    const int32_t primero = Aleatorio();
    EXPECT_EQ(Aleatorio(), primero);
    EXPECT_EQ(AleatorioEntero(100), AleatorioEntero(100));
    EXPECT_EQ(DarSemillaAleatorio(), antes);
    PonerAleatorioCongelado(false);
    EXPECT_EQ(Aleatorio(), primero);
    EXPECT_EQ(DarSemillaAleatorio(), SiguienteSemillaAleatorio(antes));
}

TEST_F(AleatorioTest, EnterosEnLosExtremos) {
    struct Caso {
        int32_t r;
        int32_t limite;
        int32_t esperado;
    };
    // The expected values fit r * limite / 32767 cut to an integer: 32766 with limit 10 gives 9.99
    // and so 9, and only the top draw reaches the limit.
    const Caso casos[] = {
        {32767, 10, 10}, {32766, 10, 9}, {0, 10, 0}, {32767, 0, 0}, {16384, 2, 1}, {16383, 2, 0},
    };
    for (const Caso& caso : casos) {
        PonerSemillaAleatorio(SemillaParaDraw(caso.r));
        EXPECT_EQ(AleatorioEntero(caso.limite), caso.esperado) << caso.r << " " << caso.limite;
    }
}

TEST_F(AleatorioTest, RealesEnLosExtremos) {
    EXPECT_EQ(AleatorioReal(0.0f), 0.0f);
    PonerSemillaAleatorio(SemillaParaDraw(32767));
    EXPECT_EQ(AleatorioReal(3.0f), 3.0f);
    PonerSemillaAleatorio(SemillaParaDraw(0));
    EXPECT_EQ(AleatorioReal(3.0f), 0.0f);
    for (int i = 0; i < 1000; i++) {
        const float x = AleatorioReal(2.5f);
        EXPECT_GE(x, 0.0f);
        EXPECT_LE(x, 2.5f);
    }
}

}  // namespace
