// The first campaign mission won as the program plays it: the game mode runs the mission's
// opening scene with the logic stopped, hands the interface back, and only then takes the
// player's orders: the catapult at the fort's gate, the cohort across the ford to wait before it
// and, once it is down, the cohort into the yard before the gate's guard closes the breach. The
// winning game is kept as a sequence in tests/fixtures/victoria and replayed from there as the
// replay menu asks for it.
//
// The siege of Alesia, the second mission, is won the same way: started as the campaign menu
// starts it, its player's orders take the town, and its winning game is kept beside the first.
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
#include "tests/app/PartidaPrueba.h"
#include "tests/world/PlanBoudica.h"
#include "tests/world/PlanNubia.h"
#include "tests/world/PlanTeutoburgo.h"

namespace partida_prueba {
namespace {

constexpr const char* kFixture = VARNHOLT_FIXTURES "/victoria/Romanos01.sec";
constexpr const char* kFixtureAlesia = VARNHOLT_FIXTURES "/victoria/Romanos02.sec";
constexpr const char* kMisionAlesia = "Misiones\\Romanos\\Romanos02.MSS";
constexpr const char* kFixtureTeutoburgo = VARNHOLT_FIXTURES "/victoria/Barbaros01.sec";
constexpr const char* kMisionTeutoburgo = "Misiones\\Barbaros\\Barbaros01.MSS";
constexpr const char* kFixtureBoudica = VARNHOLT_FIXTURES "/victoria/Barbaros02.sec";
constexpr const char* kMisionBoudica = "Misiones\\Barbaros\\Barbaros02.MSS";
constexpr const char* kFixtureNubia = VARNHOLT_FIXTURES "/victoria/Egipcios02.sec";
constexpr const char* kMisionNubia = "Misiones\\Egipcios\\Egipcios02.MSS";
constexpr const char* kSecuencia = "Savegame\\Victoria";
// Far more steps than the game takes: the bound only stops one that is never won.
constexpr int kPasosMaximos = 15 * 60 * 10;

// The Roman troop of that name; null when it is missing.
CTropa* TropaRomana(const char* nombre) {
    CCivilizacion* romanos = DarCivilizacionLocal(0);
    for (auto* nodo = romanos ? romanos->DarTropas().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        // A troop the game makes (a priest's mirage) has no name.
        const char* suyo = nodo->elemento->DarNombre();
        if (suyo && std::string(suyo) == nombre) return nodo->elemento;
    }
    return nullptr;
}

// Gives the order through the game manager, as the interface does, with the Roman troop of that
// name alone selected. False when the troop is missing.
template <typename Orden>
bool Ordenar(CModoAplicacionJuego& modo, const char* tropa, Orden orden) {
    const CTropa* propia = TropaRomana(tropa);
    if (!propia) return false;
    TListaSeleccion seleccion;
    TEntradaSeleccion entrada{propia->DarHandle(), ENTRADA_TROPA};
    (void)seleccion.Anyadir(&entrada);
    orden(*modo.DarGestorRed(), &seleccion);
    seleccion.Vaciar();
    return true;
}

// The entity of that name; null when there is none.
CEnte* Ente(CModoAplicacionJuego& modo, const char* nombre) {
    const CMundo::TNodoEnte* nodo = modo.DarMundo()->DarNombresEntes().BuscarElemento(nombre);
    return nodo ? nodo->elemento : nullptr;
}

// Whether the structure of that name is down (or gone).
bool Caida(CModoAplicacionJuego& modo, const char* nombre) {
    const CEnte* ente = Ente(modo, nombre);
    return !ente || ente->DarTipo() != TIPO_EA ||
           static_cast<const CEstructura*>(ente)->DarVida() <= 0;
}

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
void GuardarFixture(const fs::path& grabada, const char* fixture) {
    ASSERT_TRUE(fs::exists(grabada));
    if (std::getenv("VARNHOLT_REHACER_FIXTURES")) {
        fs::create_directories(fs::path(fixture).parent_path());
        fs::copy_file(grabada, fixture, fs::copy_options::overwrite_existing);
    }
}

// Replays the kept fixture as the replay menu asks; the ticks it took, or -1.
int ReproducirFixture(CModoAplicacionJuego& modo, const fs::path& destino, const char* fixture) {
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

// The troop of that name of the side of that name; null when either is missing.
CTropa* TropaDe(CModoAplicacionJuego& modo, const char* civilizacion, const char* nombre) {
    CCivilizacion* civ = modo.DarMundo()->BuscarObjetoPorNombre(civilizacion);
    for (auto* nodo = civ ? civ->DarTropas().DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        const char* suyo = nodo->elemento->DarNombre();
        if (suyo && std::string(suyo) == nombre) return nodo->elemento;
    }
    return nullptr;
}

// What a player does once the opening scene hands the interface back: the catapult at the gate and
// the cohort to wait between it and the gate, out of reach of the walls' archers, where it meets
// the axemen who sally from the gate at the catapult; when the gate is down, the cohort into the
// yard.
// The game is recorded and saved at the victory, and its replay through the game mode wins at the
// same tick.
TEST_F(VictoriaMisionTest, ThePlayersOrdersWinTheMissionAndTheirRecordingWinsItAgain) {
    int32_t tickVictoria = 0;
    {
        CModoAplicacionJuego modo;
        Empezar(modo);
        for (int paso = 0; !EnJuego(modo) && paso < kPasosMaximos; paso++) {
            modo.Actualizar(0);
        }
        ASSERT_TRUE(EnJuego(modo)) << "the opening scene never ended";
        const CEnte* puerta = Ente(modo, "PuertaCastro");
        ASSERT_NE(puerta, nullptr);
        const int32_t idPuerta = puerta->DarHandle();
        ASSERT_TRUE(Ordenar(modo, "Catapulta", [&](CGestorRedJuego& gestor, TListaSeleccion* s) {
            gestor.DarOrdenAtacar(idPuerta, 0, s);
        }));
        ASSERT_TRUE(Ordenar(modo, "PrimeraCohorte", [](CGestorRedJuego& g, TListaSeleccion* s) {
            g.DarOrdenMoverTropas({30.0f, 36.0f}, 0, -1, 0.0f, -1.0f, s);
        }));
        bool alPatio = false;
        for (int paso = 0; !modo.MisionTerminada() && paso < kPasosMaximos; paso++) {
            modo.Actualizar(0);
            if (!alPatio && Caida(modo, "PuertaCastro")) {
                const auto alPatioOrden = [](CGestorRedJuego& g, TListaSeleccion* s) {
                    g.DarOrdenMoverTropas({48.0f, 43.0f}, 0, -1, 0.0f, -1.0f, s);
                };
                ASSERT_TRUE(Ordenar(modo, "PrimeraCohorte", alPatioOrden));
                alPatio = true;
            }
        }
        ASSERT_TRUE(alPatio) << "the gate never fell";
        ASSERT_TRUE(modo.MisionTerminada()) << "no end after " << kPasosMaximos << " steps";
        EXPECT_TRUE(modo.DarVictoria());
        EXPECT_EQ(modo.DarListaObjetivos()->ContarCumplidos(), 2);
        EXPECT_EQ(modo.DarGrabadorReproductor()->DarNumOrdenesGrabadas(), 3);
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

// What a player does at Alesia: the catapult at the gate, the cohorts to wait on both sides of
// its approach, out of reach of the walls' and the tower's archers, where they meet the
// garrison's sortie and the relief; the archers behind; when the gate is down, both cohorts into the square.
// The game is recorded and saved at the victory, and its replay wins at the same tick.
TEST_F(VictoriaAlesiaTest, ThePlayersOrdersTakeTheTownAndTheirRecordingTakesItAgain) {
    int32_t tickVictoria = 0;
    {
        CModoAplicacionJuego modo;
        Empezar(modo);
        for (int paso = 0; !EnJuego(modo) && paso < kPasosMaximos; paso++) {
            modo.Actualizar(0);
        }
        ASSERT_TRUE(EnJuego(modo));
        const CEnte* puerta = Ente(modo, "PuertaAlesia");
        ASSERT_NE(puerta, nullptr);
        const int32_t idPuerta = puerta->DarHandle();
        ASSERT_TRUE(Ordenar(modo, "Catapulta", [&](CGestorRedJuego& gestor, TListaSeleccion* s) {
            gestor.DarOrdenAtacar(idPuerta, 0, s);
        }));
        const auto mover = [&](const char* tropa, TVector2D punto) {
            return Ordenar(modo, tropa, [&](CGestorRedJuego& g, TListaSeleccion* s) {
                g.DarOrdenMoverTropas(punto, 0, -1, 0.0f, -1.0f, s);
            });
        };
        ASSERT_TRUE(mover("PrimeraCohorte", {25.0f, 26.0f}));
        ASSERT_TRUE(mover("SegundaCohorte", {25.0f, 38.0f}));
        ASSERT_TRUE(mover("Sagitarios", {26.0f, 34.0f}));
        bool alaPlaza = false;
        for (int paso = 0; !modo.MisionTerminada() && paso < kPasosMaximos; paso++) {
            modo.Actualizar(0);
            if (!alaPlaza && Caida(modo, "PuertaAlesia")) {
                ASSERT_TRUE(mover("PrimeraCohorte", {43.0f, 32.0f}));
                ASSERT_TRUE(mover("SegundaCohorte", {43.0f, 32.0f}));
                alaPlaza = true;
            }
        }
        ASSERT_TRUE(alaPlaza) << "the gate never fell";
        ASSERT_TRUE(modo.MisionTerminada()) << "no end after " << kPasosMaximos << " steps";
        EXPECT_TRUE(modo.DarVictoria());
        EXPECT_EQ(modo.DarListaObjetivos()->DarNumObjetivos(), 2);
        EXPECT_EQ(modo.DarGrabadorReproductor()->DarNumOrdenesGrabadas(), 6);
        tickVictoria = modo.DarTickMundo();
        ASSERT_EQ(modo.DarGrabadorReproductor()->GuardarSecuencia(kSecuencia), 0);
    }
    ASSERT_NO_FATAL_FAILURE(GuardarFixture(Ruta("Savegame", "Victoria.sec"), kFixtureAlesia));

    CModoAplicacionJuego repeticion;
    ASSERT_NO_FATAL_FAILURE(Reproducir(repeticion, kSecuencia));
    EXPECT_EQ(JugarHastaElFinal(repeticion), tickVictoria);
    EXPECT_TRUE(repeticion.DarVictoria());
}

// The game mode as the campaign's winning plans play it (see tests/world/JuegoSinVista.h).
class CJuegoModo {
public:
    explicit CJuegoModo(CModoAplicacionJuego& modo) : modo(modo) {}
    CTropa* Tropa(const char* civilizacion, const char* nombre) {
        return TropaDe(modo, civilizacion, nombre);
    }
    int32_t Ticks() { return modo.DarTickMundo(); }
    int32_t Cumplidos() { return modo.DarListaObjetivos()->ContarCumplidos(); }
    bool Mover(const char* tropa, TVector2D punto) {
        return Ordenar(modo, tropa, [&](CGestorRedJuego& g, TListaSeleccion* s) {
            g.DarOrdenMoverTropas(punto, 0, -1, 0.0f, -1.0f, s);
        });
    }
    bool Atacar(const char* tropa, int32_t objetivo) {
        return Ordenar(modo, tropa, [&](CGestorRedJuego& g, TListaSeleccion* s) {
            g.DarOrdenAtacar(objetivo, 0, s);
        });
    }
    bool Habilidad(const char* tropa, const char* habilidad, int32_t objetivo) {
        return Ordenar(modo, tropa, [&](CGestorRedJuego& g, TListaSeleccion* s) {
            g.DarOrdenEjecutarHabilidad(habilidad, objetivo, {0.0f, 0.0f}, 0, s);
        });
    }

private:
    CModoAplicacionJuego& modo;
};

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
    const char* fixture;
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
