// The first campaign mission can be won: the player sends the catapult at the fort's gate and the
// cohort across the ford to wait before it and, once it is down, the cohort into the yard; the
// script announces both objectives, marks them done and ends the mission with a victory. The
// winning game kept in tests/fixtures/victoria, recorded by the game mode as the program plays it
// (tests/app/VictoriaMisionTest.cpp remakes it), wins again here without the game mode.
#include <filesystem>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "structures/Estructura.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr const char* kMision = "Misiones\\Romanos\\Romanos01.MSS";

// Far more steps than the game takes: the bound only stops one that is never won.
constexpr int kPasosMaximos = 15 * 60 * 10;
constexpr const char* kSecuencia = "Victoria";
constexpr const char* kFixture = VARNHOLT_FIXTURES "/victoria/Romanos01.sec";

// The player's orders to a Roman troop.
bool Mover(CPartidaBatalla& partida, const char* tropa, float x, float z) {
    return batalla_muestra::MoverTropa(&partida, "Romanos", tropa, {x, z});
}
bool Atacar(CPartidaBatalla& partida, const char* tropa, int32_t objetivo) {
    return batalla_muestra::AtacarEnte(&partida, "Romanos", tropa, objetivo);
}

// Whether the structure of that name is down (or gone).
bool Caida(CMundo& mundo, const char* nombre) {
    const CMundo::TNodoEnte* nodo = mundo.DarNombresEntes().BuscarElemento(nombre);
    const CEnte* ente = nodo ? nodo->elemento : nullptr;
    return !ente || ente->DarTipo() != TIPO_EA ||
           static_cast<const CEstructura*>(ente)->DarVida() <= 0;
}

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

// What a player does: the catapult at the gate; the cohort across the ford, out of reach of the
// walls' archers, to wait before it (crowded at a gate the wall's defenders shoot down); when the
// gate is down, the cohort into the yard. The game is recorded and saved at its end, as the results
// screen offers, and its replay ends the same way at the same tick.
TEST_F(VictoriaRomanosTest, TheOrdersOfAPlayerWinTheMissionAndTheirRecordingWinsItAgain) {
    ASSERT_TRUE(raiz.Lista());
    int32_t tickVictoria = 0;
    {
        CPartidaBatalla partida(kMision);
        ASSERT_EQ(partida.Preparar(), 0);
        ASSERT_EQ(partida.Grabador().EmpezarGrabacion(), 0);
        ASSERT_EQ(partida.Empezar(), 0);
        CMundo& mundo = partida.Mundo();
        const CMundo::TNodoEnte* puerta = mundo.DarNombresEntes().BuscarElemento("PuertaCastro");
        ASSERT_NE(puerta, nullptr);
        const int32_t idPuerta = puerta->elemento->DarHandle();
        // The orders come once the opening scene hands the game over, as a player gives them.
        for (int paso = 0; !partida.EnJuego() && paso < kPasosMaximos; paso++) {
            partida.Paso();
        }
        ASSERT_TRUE(partida.EnJuego()) << "the opening scene never ended";
        ASSERT_TRUE(Atacar(partida, "Catapulta", idPuerta));
        ASSERT_TRUE(Mover(partida, "PrimeraCohorte", 30.0f, 36.0f));
        bool alPatio = false;
        for (int paso = 0; !partida.Finalizada() && paso < kPasosMaximos; paso++) {
            partida.Paso();
            if (!alPatio && Caida(mundo, "PuertaCastro")) {
                ASSERT_TRUE(Mover(partida, "PrimeraCohorte", 48.0f, 43.0f));
                alPatio = true;
            }
        }
        ASSERT_TRUE(alPatio) << "the gate never fell";
        ASSERT_TRUE(partida.Finalizada()) << "no end after " << kPasosMaximos << " steps";
        EXPECT_TRUE(partida.Victoria());
        EXPECT_EQ(partida.Objetivos().DarNumObjetivos(), 2);
        EXPECT_EQ(partida.Objetivos().ContarCumplidos(), 2);
        EXPECT_EQ(partida.Grabador().DarNumOrdenesGrabadas(), 3);
        tickVictoria = mundo.DarTicks();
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
