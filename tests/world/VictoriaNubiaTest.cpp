// The Nubian archers, the campaign's last mission, on its own map of the Nile: the player's
// orders win the three villages and their recording wins them again; the kept winning game wins
// without the game mode. While it plays, every computer-player kind the mission gives the two
// enemy sides is seen at work: the Dulmar strategy leading Kush and the test strategy leading the
// archers of Semna, the bridges objective with its bridge attack and, once the player's army comes
// at the bridge site, its slipping away and its berserk charge, the attack on several fronts with
// its point attacks, the point and route objectives with their tactics, and the periodic attack's
// launched attack. Left alone, the bridges objective's lancers march to the middle bridge's site
// and stand at its end. Short windows of play, without the game mode.
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "tests/CarpetasPrueba.h"
#include "tests/app/TrazaTipos.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/JuegoSinVista.h"
#include "tests/world/PlanNubia.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/Tropa.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr const char* kMision = "Misiones\\Egipcios\\Egipcios02.MSS";
constexpr const char* kSecuencia = "VictoriaNubia";
const std::string kFixture = std::string(VARNHOLT_FIXTURES) + "/victoria/Egipcios02.sec";
// Far more steps than any of these windows takes: the bound only stops one that never ends.
constexpr int kPasosMaximos = 15 * 60 * 8;
// Steps until the condition holds or the bound runs out; whether it held.
template <typename FCondicion>
bool JugarHasta(CPartidaBatalla& partida, FCondicion condicion, traza_tipos::CTrazaTipos* traza = nullptr) {
    for (int paso = 0; paso < kPasosMaximos; paso++) {
        if (condicion()) {
            return true;
        }
        partida.Paso();
        if (traza) {
            traza->Mirar(partida.Mundo());
        }
    }
    return condicion();
}

class VictoriaNubiaTest : public ::testing::Test {
protected:
    CRaizMisionMuestra raiz{"nubia",
                            {"Misiones/Egipcios/Egipcios02.MSS", "Misiones/Egipcios/Egipcios02.scr"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

// The player's orders (tests/world/PlanNubia.h) until the script ends the mission; whether it did.
// On the way the player uses the priest and the acolytes (Faras's archers may fall before they
// stand shooting with the mana for their rapid shots: the kept game's own recording asks it).
bool JugarOrdenes(CPartidaBatalla& partida) {
    CJuegoSinVista juego(partida, "Egipcios");
    CPlanNubia<CJuegoSinVista> plan(juego);
    bool fallo = false;
    const bool fin = JugarHasta(partida, [&] {
        fallo = fallo || !plan.Paso();
        return fallo || partida.Finalizada();
    });
    EXPECT_TRUE(plan.DioEspejismo() && plan.DioRezo()) << "the priest was never used";
    EXPECT_TRUE(plan.DioAlmas()) << "the acolytes were never used";
    return fin && !fallo && plan.DarFase() == 4;
}

// The kinds each enemy side is led by, as the mission gives them: they must all be seen at work.
const char* const kClasesIA[] = {
    "Estrategia CEstrategiaDulmar",      "Estrategia CEstrategiaPrueba",
    "Objetivo PuentesRhin",              "Tactica CTacticaAtacarPorPuente",
    "Tactica CTacticaEscabullirse",      "Tactica CTacticaBerserk",
    "Objetivo AtacarVariosFrentes",      "Tactica CTacticaAtacarPunto",
    "Objetivo AtacarPunto",
    "Objetivo AtacarPuntoPorRuta",       "Tactica CTacticaAtacarPuntoPorRuta",
    "Objetivo AtaquePeriodico",          "Tactica CTacticaLanzarAtaquePunto",
};

// A difficulty of the mission, named as the menu names it.
struct TNivel {
    const char* nombre;
    int32_t dificultad;
};
void PrintTo(const TNivel& nivel, std::ostream* salida) { *salida << nivel.nombre; }

class VictoriaNubiaNivelTest : public VictoriaNubiaTest, public ::testing::WithParamInterface<TNivel> {};

// What a player does wins the three villages at each difficulty: with Buhen's Nubian archers on
// the easy one, against the king's second band of riders on the hard one. The game is recorded,
// and its replay ends the same way at the same tick.
TEST_P(VictoriaNubiaNivelTest, ThePlayersOrdersWinTheVillagesAndTheirRecordingWinsThemAgain) {
    ASSERT_TRUE(raiz.Lista());
    const int32_t dificultad = GetParam().dificultad;
    int32_t tickVictoria = 0;
    {
        CPartidaBatalla partida(kMision, dificultad);
        ASSERT_EQ(partida.Preparar(), 0);
        ASSERT_EQ(partida.Grabador().EmpezarGrabacion(), 0);
        ASSERT_EQ(partida.Empezar(), 0);
        ASSERT_TRUE(JugarOrdenes(partida));
        EXPECT_TRUE(partida.Victoria());
        EXPECT_EQ(partida.Objetivos().DarNumObjetivos(), 3);
        EXPECT_EQ(partida.Objetivos().ContarCumplidos(), 3);
        tickVictoria = partida.Mundo().DarTicks();
        ASSERT_EQ(partida.Grabador().GuardarSecuencia(kSecuencia), 0);
    }
    CPartidaBatalla repeticion(kMision, dificultad);
    ASSERT_EQ(repeticion.Preparar(), 0);
    ASSERT_EQ(repeticion.Grabador().ReproducirSecuencia(kSecuencia), 0);
    ASSERT_TRUE(JugarHasta(repeticion, [&] { return repeticion.Finalizada(); }));
    EXPECT_TRUE(repeticion.Victoria());
    EXPECT_EQ(repeticion.Mundo().DarTicks(), tickVictoria);
}

INSTANTIATE_TEST_SUITE_P(Niveles, VictoriaNubiaNivelTest,
                         ::testing::Values(TNivel{"Facil", 0}, TNivel{"Normal", 1},
                                           TNivel{"Dificil", 2}),
                         [](const ::testing::TestParamInfo<TNivel>& info) {
                             return info.param.nombre;
                         });

// Each difficulty loads the mission and its script without a warning and fields its own troops:
// the easy one Nubian archers for the player in Buhen, the hard one more riders for Kush; the
// priest goes with the army at every one.
TEST_F(VictoriaNubiaTest, EachDifficultyLoadsWithoutAWarningAndFieldsItsOwnTroops) {
    ASSERT_TRUE(raiz.Lista());
    struct TCaso {
        int32_t nivel;
        bool arquerosBuhen;
        bool jinetesReales;
    };
    for (const TCaso& caso : {TCaso{0, true, false}, TCaso{1, false, false}, TCaso{2, false, true}}) {
        SCOPED_TRACE(caso.nivel);
        CPartidaBatalla partida(kMision, caso.nivel);
        ASSERT_EQ(partida.Preparar(), 0);
        ASSERT_EQ(partida.Empezar(), 0);
        partida.Paso();
        EXPECT_EQ(partida.BuscarTropa("Egipcios", "ArquerosBuhen") != nullptr, caso.arquerosBuhen);
        EXPECT_EQ(partida.BuscarTropa("Kush", "JinetesReales") != nullptr, caso.jinetesReales);
        EXPECT_NE(partida.BuscarTropa("Egipcios", "Sacerdote"), nullptr);
    }
    EXPECT_TRUE(escritorio.cajas.empty()) << escritorio.cajas.front().texto;
}

// With nobody's orders, the lancers the bridges objective sends to finish the middle bridge march
// from their camp to the bank end of its site nearer them, as the bridge attack's way there gives
// it, and stand there.
TEST_F(VictoriaNubiaTest, TheBridgeLancersMarchToTheMiddleBridgesSiteAndReachItsEastEnd) {
    ASSERT_TRUE(raiz.Lista());
    CPartidaBatalla partida(kMision);
    ASSERT_EQ(partida.Preparar(), 0);
    ASSERT_EQ(partida.Empezar(), 0);
    // The site stands at (32.5, 42.5) across the river; its deck is eleven cells long.
    const TVector2D extremoEste{38.5f, 42.5f};
    const auto cerca = [&](float radio) {
        const CTropa* lanceros = partida.BuscarTropa("Kush", "Pontoneros");
        if (!lanceros) {
            return false;
        }
        const TVector2D d = lanceros->DarPosicion2D().Diferencia(extremoEste);
        return d.x * d.x + d.z * d.z < radio * radio;
    };
    ASSERT_FALSE(cerca(10.0f)) << "the lancers start at the site";
    constexpr int kPasosMarcha = 15 * 40;
    for (int paso = 0; paso < kPasosMarcha && !cerca(2.0f); paso++) {
        partida.Paso();
    }
    EXPECT_TRUE(cerca(2.0f)) << "the lancers never reached the site's east end";
}

// The winning game kept in tests/fixtures/victoria, recorded by the game mode as the program plays
// it (tests/app/VictoriaMisionTest.cpp remakes it), wins again without the game mode; on the way
// every kind that leads the enemy is seen moving its troops.
TEST_F(VictoriaNubiaTest, TheKeptWinningSequenceWinsWithEveryEnemyKindAtWork) {
    ASSERT_TRUE(raiz.Lista());
    ASSERT_TRUE(std::filesystem::exists(kFixture));
    std::filesystem::copy_file(kFixture,
                               std::filesystem::path(raiz.DarRaiz()) / (std::string(kSecuencia) + ".sec"),
                               std::filesystem::copy_options::overwrite_existing);
    traza_tipos::CTrazaTipos traza("Egipcios02");
    CPartidaBatalla partida(kMision);
    ASSERT_EQ(partida.Preparar(), 0);
    ASSERT_EQ(partida.Grabador().ReproducirSecuencia(kSecuencia), 0);
    ASSERT_TRUE(JugarHasta(partida, [&] { return partida.Finalizada(); }, &traza));
    EXPECT_TRUE(partida.Victoria());
    for (const char* clase : kClasesIA) {
        EXPECT_TRUE(traza.Actuo(clase)) << clase << " never acted";
    }
}

}  // namespace
