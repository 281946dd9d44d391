// The game mode's mission play: the sample mission of the data tree loads, starts and steps
// without a message; a mission that cannot be read tells the user and leaves nothing loaded.
#include <string>

#include <gtest/gtest.h>

#include "app/PartidaMision.h"
#include "base/SistemaFicheros.h"
#include "defs/Definiciones.h"
#include "tests/base/EscritorioPrueba.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

// Each test runs one mission object against the sample data root, which replaces the current root
// for the length of the test. Messages raised meanwhile are collected by the test desktop, so the
// tests check them as data. The mission is closed before the earlier root returns.
class PartidaMisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* raiz = DarRaizDatos();
        // Copied into a string before the root changes; a null root is kept as empty text.
        raizAnterior = raiz ? raiz : "";
        PonerRaizDatos(VARNHOLT_DATA);
    }
    void TearDown() override {
        partida.Cerrar();
        PonerRaizDatos(raizAnterior.c_str());
    }

    int32_t ContarTropas() {
        int32_t tropas = 0;
        ParaCadaTropa(partida.DarMundo().DarCivilizaciones(), [&tropas](CTropa*) { ++tropas; });
        return tropas;
    }

    CEscritorioPrueba escritorio;
    CPartidaMision partida;
    std::string raizAnterior;
};

TEST_F(PartidaMisionTest, TheSampleMissionLoadsStartsAndStepsWithoutAMessage) {
    // The second pass loads over the mission still open from the first, without Cerrar between
    // them, so leftover civilizations would break the count of 3.
    for (int vez = 0; vez < 2; vez++) {
        ASSERT_EQ(partida.Cargar("Misiones\\Romanos\\Romanos01.MSS", 1, 0), 0);
        EXPECT_TRUE(partida.EstaCargada());
        EXPECT_TRUE(DefinicionesCargadas());
        EXPECT_EQ(partida.DarMundo().DarCivilizaciones().DarNumElementos(), 3);
        EXPECT_GT(ContarTropas(), 0);
        // Read after loading, so the check is relative: 20 updates must add exactly 20 ticks.
        const int32_t ticks = partida.DarMundo().DarTicks();
        for (int paso = 0; paso < 20; paso++) {
            partida.Actualizar();
        }
        EXPECT_EQ(partida.DarMundo().DarTicks(), ticks + 20);
    }
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(PartidaMisionTest, AMissionThatCannotBeReadTellsTheUserAndLoadsNothing) {
    EXPECT_EQ(partida.Cargar("Misiones\\NoEsta.MSS", 0, 0), 1);
    EXPECT_FALSE(partida.EstaCargada());
    EXPECT_FALSE(DefinicionesCargadas());
    EXPECT_TRUE(escritorio.HayCaja("No he podido cargar la misión Misiones\\NoEsta.MSS!!!!"));
    // Updating with nothing loaded must be harmless and leave the tick at 0.
    partida.Actualizar();
    EXPECT_EQ(partida.DarMundo().DarTicks(), 0);
}

}  // namespace
