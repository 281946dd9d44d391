// The first campaign mission can be won: the player sends the catapult at the fort's gate and the
// cohort across the ford to wait before it, using his troops' abilities on the way, and, once the
// gate is down, the cohort into the yard; the script announces both objectives, marks them done and ends the mission with a victory. The
// winning game kept in tests/fixtures/victoria, recorded by the game mode as the program plays it
// (tests/app/VictoriaMisionTest.cpp remakes it), wins again here without the game mode.
#include <filesystem>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "tests/CarpetasPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/JuegoSinVista.h"
#include "tests/world/PlanRomanos01.h"
#include "tests/world/RaizMisionMuestra.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr const char* kMision = "Misiones\\Romanos\\Romanos01.MSS";

// Far more steps than the game takes: the bound only stops one that is never won.
constexpr int kPasosMaximos = 15 * 60 * 10;
constexpr const char* kSecuencia = "Victoria";
const std::string kFixture = std::string(VARNHOLT_FIXTURES) + "/victoria/Romanos01.sec";

// Plays the replayed game until the script ends it; the steps played.
int JugarHastaElFinal(CPartidaBatalla& partida) {
    int pasos = 0;
    while (!partida.Finalizada() && pasos < kPasosMaximos) {
        partida.Paso();
        pasos++;
    }
    return pasos;
}

class VictoriaRomanosTest : public ::testing::Test {
protected:
    CRaizMisionMuestra raiz{"victoria"};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

// What a player does (tests/world/PlanRomanos01.h), once the opening scene hands the game over.
// The game is recorded and saved at its end, as the results screen offers, and its replay ends
// the same way at the same tick.
TEST_F(VictoriaRomanosTest, TheOrdersOfAPlayerWinTheMissionAndTheirRecordingWinsItAgain) {
    ASSERT_TRUE(raiz.Lista());
    int32_t tickVictoria = 0;
    {
        CPartidaBatalla partida(kMision);
        ASSERT_EQ(partida.Preparar(), 0);
        ASSERT_EQ(partida.Grabador().EmpezarGrabacion(), 0);
        ASSERT_EQ(partida.Empezar(), 0);
        for (int paso = 0; !partida.EnJuego() && paso < kPasosMaximos; paso++) {
            partida.Paso();
        }
        ASSERT_TRUE(partida.EnJuego()) << "the opening scene never ended";
        CJuegoSinVista juego(partida, "Romanos");
        CPlanRomanos01<CJuegoSinVista> plan(juego);
        for (int paso = 0; !partida.Finalizada() && paso < kPasosMaximos; paso++) {
            ASSERT_TRUE(plan.Paso());
            partida.Paso();
        }
        ASSERT_TRUE(plan.AlPatio()) << "the gate never fell";
        EXPECT_TRUE(plan.DioRezo() && plan.DioMetralla())
            << "the medic never prayed for the cohort or the catapult never loaded grapeshot";
        ASSERT_TRUE(partida.Finalizada()) << "no end after " << kPasosMaximos << " steps";
        EXPECT_TRUE(partida.Victoria());
        EXPECT_EQ(partida.Objetivos().DarNumObjetivos(), 2);
        EXPECT_EQ(partida.Objetivos().ContarCumplidos(), 2);
        EXPECT_EQ(partida.Grabador().DarNumOrdenesGrabadas(), plan.DarOrdenes());
        tickVictoria = partida.Mundo().DarTicks();
        ASSERT_EQ(partida.Grabador().GuardarSecuencia(kSecuencia), 0);
    }
    const std::filesystem::path grabada = std::filesystem::path(raiz.DarRaiz()) / "Victoria.sec";
    ASSERT_TRUE(std::filesystem::exists(grabada));

    CPartidaBatalla repeticion(kMision);
    ASSERT_EQ(repeticion.Preparar(), 0);
    ASSERT_EQ(repeticion.Grabador().ReproducirSecuencia(kSecuencia), 0);
    JugarHastaElFinal(repeticion);
    ASSERT_TRUE(repeticion.Finalizada());
    EXPECT_TRUE(repeticion.Victoria());
    EXPECT_EQ(repeticion.Mundo().DarTicks(), tickVictoria);
}

// The kept winning game, replayed without a display, reaches the victory with both objectives
// done.
TEST_F(VictoriaRomanosTest, TheKeptWinningSequenceReachesTheVictory) {
    ASSERT_TRUE(raiz.Lista());
    ASSERT_TRUE(std::filesystem::exists(kFixture));
    std::filesystem::copy_file(kFixture, std::filesystem::path(raiz.DarRaiz()) / "Victoria.sec",
                               std::filesystem::copy_options::overwrite_existing);
    CPartidaBatalla partida(kMision);
    ASSERT_EQ(partida.Preparar(), 0);
    ASSERT_EQ(partida.Grabador().ReproducirSecuencia(kSecuencia), 0);
    JugarHastaElFinal(partida);
    ASSERT_TRUE(partida.Finalizada()) << "no end after " << kPasosMaximos << " steps";
    EXPECT_TRUE(partida.Victoria());
    EXPECT_EQ(partida.Objetivos().ContarCumplidos(), 2);
}

}  // namespace
