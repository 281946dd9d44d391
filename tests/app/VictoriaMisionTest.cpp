// The first campaign mission won as the program plays it: the game mode runs the mission's
// opening scene with the logic stopped, hands the interface back, and only then takes the
// player's orders: the catapult at the fort's gate, the cohort across the ford to wait before it,
// the troops' abilities on the way and, once the gate is down, the cohort into the yard before the
// gate's guard closes the breach. The
// winning game is kept as a sequence in tests/fixtures/victoria and replayed from there as the
// replay menu asks for it.
//
// The siege of Alesia, the second mission, is won the same way: started as the campaign menu
// starts it, its player's orders (the assault tower carrying a cohort onto the wall among them)
// take the town, and its winning game is kept beside the first.
//
// The Teutoburg forest, Boudica's revolt and the Nubian archers likewise: each started as the
// menu starts it, its player's orders win it, and its winning game is kept beside the others.
//
// Each fixture is the recording of its first test. To remake one (after a change to the mission,
// its script or the sample definitions), run that test with VARNHOLT_REHACER_FIXTURES=1 in the
// environment.
#include <cstdlib>
#include <string>
#include <filesystem>

#include <gtest/gtest.h>

#include "structures/Estructura.h"
#include "tests/CarpetasPrueba.h"
#include "tests/app/JuegoModo.h"
#include "tests/app/PartidaPrueba.h"
#include "tests/world/PlanAlesia.h"
#include "tests/world/PlanBoudica.h"
#include "tests/world/PlanNubia.h"
#include "tests/world/PlanRomanos01.h"
#include "tests/world/PlanTeutoburgo.h"

namespace partida_prueba {
namespace {

const std::string kFixture = std::string(VARNHOLT_FIXTURES) + "/victoria/Romanos01.sec";
const std::string kFixtureAlesia = std::string(VARNHOLT_FIXTURES) + "/victoria/Romanos02.sec";
constexpr const char* kMisionAlesia = "Misiones\\Romanos\\Romanos02.MSS";
const std::string kFixtureTeutoburgo = std::string(VARNHOLT_FIXTURES) + "/victoria/Barbaros01.sec";
constexpr const char* kMisionTeutoburgo = "Misiones\\Barbaros\\Barbaros01.MSS";
const std::string kFixtureBoudica = std::string(VARNHOLT_FIXTURES) + "/victoria/Barbaros02.sec";
constexpr const char* kMisionBoudica = "Misiones\\Barbaros\\Barbaros02.MSS";
const std::string kFixtureNubia = std::string(VARNHOLT_FIXTURES) + "/victoria/Egipcios02.sec";
constexpr const char* kMisionNubia = "Misiones\\Egipcios\\Egipcios02.MSS";
constexpr const char* kSecuencia = "Savegame\\Victoria";
// Far more steps than the game takes: the bound only stops one that is never won.
constexpr int kPasosMaximos = 15 * 60 * 10;

// Whether the player has the game: the opening scene is over and its logic runs again.
bool EnJuego(const CModoAplicacionJuego& modo) {
    return (modo.DarFlagsModo() & JUEGO_PASO_REDUCIDO) == 0 &&
           !modo.DarInterfazJuego()->EstaBloqueada();
}

// Plays until the opening scene hands the player the game; whether it did.
bool JugarHastaEnJuego(CModoAplicacionJuego& modo) {
    for (int paso = 0; !EnJuego(modo) && paso < kPasosMaximos; paso++) {
        modo.Actualizar(0);
    }
    return EnJuego(modo);
}

// Plays until the script ends the mission; the ticks it took, or -1 when it never ended.
int JugarHastaElFinal(CModoAplicacionJuego& modo) {
    for (int paso = 0; !modo.MisionTerminada() && paso < kPasosMaximos; paso++) {
        modo.Actualizar(0);
    }
    return modo.MisionTerminada() ? modo.DarTickMundo() : -1;
}

// Replays the sequence of that name as the replay menu asks the game mode for it.
void Reproducir(CModoAplicacionJuego& modo, const char* secuencia) {
    ASSERT_EQ(modo.Init(0), 0);
    modo.PonerPeticion(PETICION_SECUENCIA, secuencia, 0);
    modo.Actualizar(0);
    ASSERT_TRUE(modo.DarGrabadorReproductor()->EstaReproduciendo());
}

// Keeps the saved winning game as the fixture when asked to remake the fixtures.
void GuardarFixture(const fs::path& grabada, const fs::path& fixture) {
    ASSERT_TRUE(fs::exists(grabada));
    if (std::getenv("VARNHOLT_REHACER_FIXTURES")) {
        fs::create_directories(fixture.parent_path());
        fs::copy_file(grabada, fixture, fs::copy_options::overwrite_existing);
    }
}

// Replays the kept fixture as the replay menu asks; the ticks it took, or -1.
int ReproducirFixture(CModoAplicacionJuego& modo, const fs::path& destino,
                      const fs::path& fixture) {
    EXPECT_TRUE(fs::exists(fixture));
    fs::copy_file(fixture, destino, fs::copy_options::overwrite_existing);
    Reproducir(modo, kSecuencia);
    return JugarHastaElFinal(modo);
}

using VictoriaMisionTest = GrabadorTest;

// A campaign mission as the menu starts it.
template <const char* const& kMision>
class VictoriaEnMisionTest : public GrabadorTest {
protected:
    void SetUp() override {
        GrabadorTest::SetUp();
        std::snprintf(DarConfiguracion()->FASE, CConfiguracion::kLongTexto, "%s", kMision);
    }
};
using VictoriaAlesiaTest = VictoriaEnMisionTest<kMisionAlesia>;
using VictoriaTeutoburgoTest = VictoriaEnMisionTest<kMisionTeutoburgo>;
using VictoriaBoudicaTest = VictoriaEnMisionTest<kMisionBoudica>;
using VictoriaNubiaTest = VictoriaEnMisionTest<kMisionNubia>;

// What a player does once the opening scene hands the interface back (tests/world/PlanRomanos01.h):
// the catapult at the gate, the cohort across the ford at a run to wait before it, the troops'
// abilities on the way and, once the gate is down, the cohort into the yard. The game is recorded
// and saved at the victory, and its replay through the game mode wins at the same tick.
TEST_F(VictoriaMisionTest, ThePlayersOrdersWinTheMissionAndTheirRecordingWinsItAgain) {
    int32_t tickVictoria = 0;
    {
        CModoAplicacionJuego modo;
        Empezar(modo);
        ASSERT_TRUE(JugarHastaEnJuego(modo)) << "the opening scene never ended";
        CJuegoModo juego(modo);
        CPlanRomanos01<CJuegoModo> plan(juego);
        for (int paso = 0; !modo.MisionTerminada() && paso < kPasosMaximos; paso++) {
            ASSERT_TRUE(plan.Paso());
            modo.Actualizar(0);
        }
        ASSERT_TRUE(plan.AlPatio()) << "the gate never fell";
        EXPECT_TRUE(plan.DioRezo() && plan.DioMetralla())
            << "the medic never prayed for the cohort or the catapult never loaded grapeshot";
        ASSERT_TRUE(modo.MisionTerminada()) << "no end after " << kPasosMaximos << " steps";
        EXPECT_TRUE(modo.DarVictoria());
        EXPECT_EQ(modo.DarListaObjetivos()->ContarCumplidos(), 2);
        EXPECT_EQ(modo.DarGrabadorReproductor()->DarNumOrdenesGrabadas(), plan.DarOrdenes());
        tickVictoria = modo.DarTickMundo();
        ASSERT_EQ(modo.DarGrabadorReproductor()->GuardarSecuencia(kSecuencia), 0);
    }
    ASSERT_NO_FATAL_FAILURE(GuardarFixture(Ruta("Savegame", "Victoria.sec"), kFixture));

    CModoAplicacionJuego repeticion;
    ASSERT_NO_FATAL_FAILURE(Reproducir(repeticion, kSecuencia));
    EXPECT_EQ(JugarHastaElFinal(repeticion), tickVictoria);
    EXPECT_TRUE(repeticion.DarVictoria());
}

// The kept winning game, replayed by the game mode without a display as the replay menu asks,
// reaches the victory with both objectives done.
TEST_F(VictoriaMisionTest, TheKeptWinningSequenceReachesTheVictory) {
    CModoAplicacionJuego modo;
    EXPECT_GT(ReproducirFixture(modo, Ruta("Savegame", "Victoria.sec"), kFixture), 0)
        << "no end after " << kPasosMaximos << " steps";
    EXPECT_TRUE(modo.DarVictoria());
    EXPECT_EQ(modo.DarListaObjetivos()->ContarCumplidos(), 2);
}

// What a player does at Alesia (tests/world/PlanAlesia.h): the first cohort rides the assault
// tower to the wall, crosses onto the walkway and goes down into the town while the catapult
// batters the gate; when it is down, the second cohort into the square. The game is recorded and
// saved at the victory, and its replay wins at the same tick.
TEST_F(VictoriaAlesiaTest, ThePlayersOrdersTakeTheTownAndTheirRecordingTakesItAgain) {
    int32_t tickVictoria = 0;
    {
        CModoAplicacionJuego modo;
        Empezar(modo);
        ASSERT_TRUE(JugarHastaEnJuego(modo));
        CJuegoModo juego(modo);
        CPlanAlesia<CJuegoModo> plan(juego);
        for (int paso = 0; !modo.MisionTerminada() && paso < kPasosMaximos; paso++) {
            ASSERT_TRUE(plan.Paso());
            modo.Actualizar(0);
        }
        ASSERT_EQ(plan.DarFase(), 3) << "the cohort never crossed from the tower onto the wall";
        ASSERT_TRUE(modo.MisionTerminada()) << "no end after " << kPasosMaximos << " steps";
        EXPECT_TRUE(modo.DarVictoria());
        EXPECT_EQ(modo.DarListaObjetivos()->DarNumObjetivos(), 2);
        tickVictoria = modo.DarTickMundo();
        ASSERT_EQ(modo.DarGrabadorReproductor()->GuardarSecuencia(kSecuencia), 0);
    }
    ASSERT_NO_FATAL_FAILURE(GuardarFixture(Ruta("Savegame", "Victoria.sec"), kFixtureAlesia));

    CModoAplicacionJuego repeticion;
    ASSERT_NO_FATAL_FAILURE(Reproducir(repeticion, kSecuencia));
    EXPECT_EQ(JugarHastaElFinal(repeticion), tickVictoria);
    EXPECT_TRUE(repeticion.DarVictoria());
}

// What a player does in the Teutoburg forest (tests/world/PlanTeutoburgo.h). The game is recorded
// and saved at the victory, and its replay wins at the same tick.
TEST_F(VictoriaTeutoburgoTest, ThePlayersOrdersKillVaroAndTheirRecordingKillsHimAgain) {
    int32_t tickVictoria = 0;
    {
        CModoAplicacionJuego modo;
        Empezar(modo);
        ASSERT_TRUE(JugarHastaEnJuego(modo));
        CJuegoModo juego(modo);
        CPlanTeutoburgo<CJuegoModo> plan(juego);
        for (int paso = 0; !modo.MisionTerminada() && paso < kPasosMaximos; paso++) {
            plan.Paso();
            modo.Actualizar(0);
        }
        ASSERT_TRUE(modo.MisionTerminada()) << "no end after " << kPasosMaximos << " steps";
        EXPECT_TRUE(modo.DarVictoria());
        EXPECT_EQ(modo.DarListaObjetivos()->ContarCumplidos(), 2);
        tickVictoria = modo.DarTickMundo();
        ASSERT_EQ(modo.DarGrabadorReproductor()->GuardarSecuencia(kSecuencia), 0);
    }
    ASSERT_NO_FATAL_FAILURE(GuardarFixture(Ruta("Savegame", "Victoria.sec"), kFixtureTeutoburgo));

    CModoAplicacionJuego repeticion;
    ASSERT_NO_FATAL_FAILURE(Reproducir(repeticion, kSecuencia));
    EXPECT_EQ(JugarHastaElFinal(repeticion), tickVictoria);
    EXPECT_TRUE(repeticion.DarVictoria());
}

// The player's orders win the revolt in the game mode; the game is recorded and saved at the
// victory, and its replay wins at the same tick.
TEST_F(VictoriaBoudicaTest, ThePlayersOrdersWinTheRevoltAndTheirRecordingWinsItAgain) {
    int32_t tickVictoria = 0;
    {
        CModoAplicacionJuego modo;
        Empezar(modo);
        ASSERT_TRUE(JugarHastaEnJuego(modo));
        CJuegoModo juego(modo);
        CPlanBoudica<CJuegoModo> plan(juego);
        for (int paso = 0; !modo.MisionTerminada() && paso < kPasosMaximos; paso++) {
            ASSERT_TRUE(plan.Paso());
            modo.Actualizar(0);
        }
        ASSERT_TRUE(modo.MisionTerminada()) << "no end after " << kPasosMaximos << " steps";
        EXPECT_EQ(plan.DarFase(), 6);
        EXPECT_TRUE(modo.DarVictoria());
        EXPECT_EQ(modo.DarListaObjetivos()->ContarCumplidos(), 3);
        tickVictoria = modo.DarTickMundo();
        ASSERT_EQ(modo.DarGrabadorReproductor()->GuardarSecuencia(kSecuencia), 0);
    }
    ASSERT_NO_FATAL_FAILURE(GuardarFixture(Ruta("Savegame", "Victoria.sec"), kFixtureBoudica));

    CModoAplicacionJuego repeticion;
    ASSERT_NO_FATAL_FAILURE(Reproducir(repeticion, kSecuencia));
    EXPECT_EQ(JugarHastaElFinal(repeticion), tickVictoria);
    EXPECT_TRUE(repeticion.DarVictoria());
}

// A campaign mission and its kept winning game.
struct TPartidaGanada {
    const char* nombre;
    const char* mision;
    std::string fixture;
};

class VictoriaGuardadaTest : public GrabadorTest,
                             public ::testing::WithParamInterface<TPartidaGanada> {
protected:
    void SetUp() override {
        GrabadorTest::SetUp();
        std::snprintf(DarConfiguracion()->FASE, CConfiguracion::kLongTexto, "%s",
                      GetParam().mision);
    }
};

// The kept winning game, replayed by the game mode without a display, wins its mission.
TEST_P(VictoriaGuardadaTest, TheKeptWinningSequenceWinsTheMission) {
    CModoAplicacionJuego modo;
    EXPECT_GT(ReproducirFixture(modo, Ruta("Savegame", "Victoria.sec"), GetParam().fixture), 0)
        << "no end after " << kPasosMaximos << " steps";
    EXPECT_TRUE(modo.DarVictoria());
    EXPECT_STREQ(DarConfiguracion()->FASE, GetParam().mision);
}

INSTANTIATE_TEST_SUITE_P(
    Campanya, VictoriaGuardadaTest,
    ::testing::Values(TPartidaGanada{"Alesia", kMisionAlesia, kFixtureAlesia},
                      TPartidaGanada{"Teutoburgo", kMisionTeutoburgo, kFixtureTeutoburgo},
                      TPartidaGanada{"Boudica", kMisionBoudica, kFixtureBoudica},
                      TPartidaGanada{"Nubia", kMisionNubia, kFixtureNubia}),
    [](const ::testing::TestParamInfo<TPartidaGanada>& info) { return info.param.nombre; });

// What a player does on the Nile (tests/world/PlanNubia.h). The game is recorded and saved at the
// victory, and its replay wins at the same tick.
TEST_F(VictoriaNubiaTest, ThePlayersOrdersWinTheVillagesAndTheirRecordingWinsThemAgain) {
    int32_t tickVictoria = 0;
    {
        CModoAplicacionJuego modo;
        Empezar(modo);
        ASSERT_TRUE(JugarHastaEnJuego(modo));
        CJuegoModo juego(modo);
        CPlanNubia<CJuegoModo> plan(juego);
        for (int paso = 0; !modo.MisionTerminada() && paso < kPasosMaximos; paso++) {
            ASSERT_TRUE(plan.Paso());
            modo.Actualizar(0);
        }
        ASSERT_TRUE(modo.MisionTerminada()) << "no end after " << kPasosMaximos << " steps";
        EXPECT_EQ(plan.DarFase(), 4);
        EXPECT_TRUE(plan.DioEspejismo() && plan.DioRezo() && plan.DioAlmas() &&
                    plan.DioDisparoRapido())
            << "an ability of the plan was never used";
        EXPECT_TRUE(modo.DarVictoria());
        EXPECT_EQ(modo.DarListaObjetivos()->ContarCumplidos(), 3);
        tickVictoria = modo.DarTickMundo();
        ASSERT_EQ(modo.DarGrabadorReproductor()->GuardarSecuencia(kSecuencia), 0);
    }
    ASSERT_NO_FATAL_FAILURE(GuardarFixture(Ruta("Savegame", "Victoria.sec"), kFixtureNubia));

    CModoAplicacionJuego repeticion;
    ASSERT_NO_FATAL_FAILURE(Reproducir(repeticion, kSecuencia));
    EXPECT_EQ(JugarHastaElFinal(repeticion), tickVictoria);
    EXPECT_TRUE(repeticion.DarVictoria());
}

}  // namespace
}  // namespace partida_prueba
