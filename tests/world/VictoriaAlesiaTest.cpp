// The siege of Alesia, the campaign's second mission, on its own map: the player's orders win it,
// their recording and the kept winning game win it again, the assault tower carrying a cohort onto
// the wall on the way; the script's defensive strategy leads the Gauls and its periodic
// attack sends the relief army from the forest against the Roman lines; the assault tower drives
// against the town's wall and docks there. Short windows of play, without the game mode.
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/Estrategia.h"
#include "structures/Estructura.h"
#include "structures/OcupacionTorreAsalto.h"
#include "tests/CarpetasPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/JuegoSinVista.h"
#include "tests/world/PlanAlesia.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr const char* kMision = "Misiones\\Romanos\\Romanos02.MSS";
constexpr const char* kSecuencia = "VictoriaAlesia";
const std::string kFixture = std::string(VARNHOLT_FIXTURES) + "/victoria/Romanos02.sec";
// Far more steps than any of these windows takes: the bound only stops one that never ends.
constexpr int kPasosMaximos = 15 * 60 * 4;

// Where the troop's soldiers stand; far off the map when the troop is gone.
TVector2D Centro(CPartidaBatalla& partida, const char* civilizacion, const char* tropa) {
    const CTropa* t = partida.BuscarTropa(civilizacion, tropa);
    return t ? t->DarCentroUnidades() : TVector2D{-100.0f, -100.0f};
}

float Distancia(TVector2D a, TVector2D b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Steps until the condition holds or the bound runs out; whether it held.
template <typename FCondicion>
bool JugarHasta(CPartidaBatalla& partida, FCondicion condicion) {
    for (int paso = 0; paso < kPasosMaximos; paso++) {
        if (condicion()) {
            return true;
        }
        partida.Paso();
    }
    return condicion();
}

class VictoriaAlesiaTest : public ::testing::Test {
protected:
    CRaizMisionMuestra raiz{"alesia",
                            {"Misiones/Romanos/Romanos02.MSS", "Misiones/Romanos/Romanos02.scr"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

// A difficulty of the siege, named as the menu names it.
struct TNivel {
    const char* nombre;
    int32_t dificultad;
};
void PrintTo(const TNivel& nivel, std::ostream* salida) { *salida << nivel.nombre; }

class VictoriaAlesiaNivelTest : public VictoriaAlesiaTest,
                                public ::testing::WithParamInterface<TNivel> {};

// What a player does (tests/world/PlanAlesia.h), at each difficulty (the easy one adds a cohort to
// the camp, the hard one riders to the relief): the first cohort rides the assault tower onto the
// wall and goes down into the town while the catapult batters the gate. The game is recorded, and
// its replay ends the same way at the same tick.
TEST_P(VictoriaAlesiaNivelTest, TheOrdersOfAPlayerTakeTheTownAndTheirRecordingTakesItAgain) {
    ASSERT_TRUE(raiz.Lista());
    const int32_t dificultad = GetParam().dificultad;
    int32_t tickVictoria = 0;
    {
        CPartidaBatalla partida(kMision, dificultad);
        ASSERT_EQ(partida.Preparar(), 0);
        ASSERT_EQ(partida.Grabador().EmpezarGrabacion(), 0);
        ASSERT_EQ(partida.Empezar(), 0);
        CMundo& mundo = partida.Mundo();
        ASSERT_TRUE(JugarHasta(partida, [&] { return mundo.DarTicks() >= 5; }));
        CJuegoSinVista juego(partida, "Romanos");
        CPlanAlesia<CJuegoSinVista> plan(juego);
        bool ordenes = true;
        ASSERT_TRUE(JugarHasta(partida, [&] {
            ordenes = ordenes && plan.Paso();
            return !ordenes || partida.Finalizada();
        }));
        ASSERT_TRUE(ordenes) << "an order of the plan was refused at phase " << plan.DarFase();
        ASSERT_EQ(plan.DarFase(), 3) << "the cohort never crossed from the tower onto the wall";
        EXPECT_TRUE(partida.Victoria());
        EXPECT_EQ(partida.Objetivos().DarNumObjetivos(), 2);
        tickVictoria = mundo.DarTicks();
        ASSERT_EQ(partida.Grabador().GuardarSecuencia(kSecuencia), 0);
    }
    CPartidaBatalla repeticion(kMision, dificultad);
    ASSERT_EQ(repeticion.Preparar(), 0);
    ASSERT_EQ(repeticion.Grabador().ReproducirSecuencia(kSecuencia), 0);
    ASSERT_TRUE(JugarHasta(repeticion, [&] { return repeticion.Finalizada(); }));
    EXPECT_TRUE(repeticion.Victoria());
    EXPECT_EQ(repeticion.Mundo().DarTicks(), tickVictoria);
}

INSTANTIATE_TEST_SUITE_P(VictoriaAlesia, VictoriaAlesiaNivelTest,
                         ::testing::Values(TNivel{"Facil", 0}, TNivel{"Normal", 1},
                                           TNivel{"Dificil", 2}),
                         [](const ::testing::TestParamInfo<TNivel>& info) {
                             return info.param.nombre;
                         });

// The winning game kept in tests/fixtures/victoria, recorded by the game mode as the program plays
// it (tests/app/VictoriaMisionTest.cpp remakes it), takes the town again without the game mode.
TEST_F(VictoriaAlesiaTest, TheKeptWinningSequenceTakesTheTown) {
    ASSERT_TRUE(raiz.Lista());
    ASSERT_TRUE(std::filesystem::exists(kFixture));
    std::filesystem::copy_file(kFixture,
                               std::filesystem::path(raiz.DarRaiz()) / (std::string(kSecuencia) + ".sec"),
                               std::filesystem::copy_options::overwrite_existing);
    CPartidaBatalla partida(kMision);
    ASSERT_EQ(partida.Preparar(), 0);
    ASSERT_EQ(partida.Grabador().ReproducirSecuencia(kSecuencia), 0);
    ASSERT_TRUE(JugarHasta(partida, [&] { return partida.Finalizada(); }));
    EXPECT_TRUE(partida.Victoria());
}

// Left alone, the Gauls are led by the defensive strategy the script made: its fortress defence
// holds the garrison, and its periodic attack sends the relief from the forest along its route to
// the Roman lines before the gate.
TEST_F(VictoriaAlesiaTest, TheDefensiveStrategyLeadsTheGaulsAndSendsTheReliefAgainstTheLines) {
    ASSERT_TRUE(raiz.Lista());
    CPartidaBatalla partida(kMision);
    ASSERT_EQ(partida.Preparar(), 0);
    ASSERT_EQ(partida.Empezar(), 0);
    CMundo& mundo = partida.Mundo();
    ASSERT_TRUE(JugarHasta(partida, [&] { return mundo.DarTicks() >= 2; }));
    const CCivilizacion* galos = mundo.BuscarObjetoPorNombre("Galos");
    ASSERT_NE(galos, nullptr);
    ASSERT_NE(galos->DarEstrategia(), nullptr);
    EXPECT_EQ(galos->DarEstrategia()->GetTipo(), ESTRATEGIA_DEFENSIVA);
    // The fortress defence holds the garrison's troops.
    const CObjetivo* defensa = nullptr;
    for (const CObjetivo* objetivo : galos->DarEstrategia()->DarObjetivos()) {
        if (objetivo->GetTipo() == OBJETIVO_DEFENSA_FORTALEZA) {
            defensa = objetivo;
        }
    }
    ASSERT_NE(defensa, nullptr);
    const CTropa* guardia = partida.BuscarTropa("Galos", "GuardiaPuerta");
    ASSERT_NE(guardia, nullptr);
    EXPECT_TRUE(defensa->TieneTropa(guardia->DarHandle()));
    const TVector2D bosque = Centro(partida, "Galos", "Socorro");
    const TVector2D lineas{24, 33};
    ASSERT_LT(Distancia(bosque, {54, 50}), 2.0f);
    // The first attack leaves after forty seconds; the lines are 30 cells off.
    ASSERT_TRUE(JugarHasta(partida, [&] {
        return Distancia(Centro(partida, "Galos", "Socorro"), lineas) < 6.0f;
    })) << "the relief never reached the lines";
    EXPECT_GE(mundo.DarTicks(), 600);
}

// The assault tower, sent at the wall south of the gate, drives to its docking point before the
// west wall, turns and lowers its bridge onto the walkway.
TEST_F(VictoriaAlesiaTest, TheAssaultTowerDrivesAgainstTheWallAndDocks) {
    ASSERT_TRUE(raiz.Lista());
    CPartidaBatalla partida(kMision);
    ASSERT_EQ(partida.Preparar(), 0);
    ASSERT_EQ(partida.Empezar(), 0);
    CMundo& mundo = partida.Mundo();
    ASSERT_TRUE(JugarHasta(partida, [&] { return mundo.DarTicks() >= 5; }));
    CTropa* torre = partida.BuscarTropa("Romanos", "TorreAsalto");
    ASSERT_NE(torre, nullptr);
    ASSERT_TRUE(torre->DarControl().OrdenMover({34.5f, 26.5f}, -1, false, 0, 1));
    const int32_t idTorre = torre->DarHandle();
    // Looked up each step: the tower may fall to the relief.
    const auto acoplada = [&] {
        const CTropa* t = partida.BuscarTropa("Romanos", "TorreAsalto");
        return t && t->DarHandle() == idTorre && t->DarOcupacion() &&
               t->DarOcupacion()->PuenteAbierto();
    };
    ASSERT_TRUE(JugarHasta(partida, acoplada)) << "the tower never docked";
    // The tower itself, not its crew, who push from behind while it docks.
    EXPECT_GT(partida.BuscarTropa("Romanos", "TorreAsalto")->DarPosicion2D().x, 29.0f);
    EXPECT_LT(mundo.DarTicks(), 600) << "docked only after the relief came";
}

}  // namespace
