// The Teutoburg forest, the campaign's third mission, on its own map: the player's orders win it,
// their recording and the kept winning game win it again; and while it is played every AI kind the
// mission gives the Romans and their auxiliaries acts, as the shipped games' trace sees it. Short windows
// of play, without the game mode.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "ai/objectives/ObjetivoPatrullaOleadasPeriodicas.h"
#include "ai/strategies/Estrategia.h"
#include "tests/CarpetasPrueba.h"
#include "tests/app/TrazaTipos.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/JuegoSinVista.h"
#include "tests/world/PlanTeutoburgo.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr const char* kMision = "Misiones\\Barbaros\\Barbaros01.MSS";
constexpr const char* kSecuencia = "VictoriaTeutoburgo";
const std::string kFixture = std::string(VARNHOLT_FIXTURES) + "/victoria/Barbaros01.sec";
// Far more steps than any of these windows takes: the bound only stops one that never ends.
constexpr int kPasosMaximos = 15 * 60 * 4;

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

class VictoriaTeutoburgoTest : public ::testing::Test {
protected:
    CRaizMisionMuestra raiz{"teutoburgo",
                            {"Misiones/Barbaros/Barbaros01.MSS", "Misiones/Barbaros/Barbaros01.scr"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

// The AI kinds that act while the player's orders win: the Romans' Fendri strategy and its
// explorer, the village its post of Aliso holds, the column's assault on the Cherusci village and
// the reserve sent after it, the exploration and the hunt with their tactics (the horsemen who
// sight the Cherusci archers shadow them), the patrol's waves, the column's flight to
// Aliso and the scouts' flight, the patrol's retreat; the auxiliaries' ambushes (the village
// wood's sends its bait out and back), their archers' shelter and their lookout's falcon; and the
// abilities the player's plan orders.
const char* const kActuanAlGanar[] = {
    "Estrategia CEstrategiaFendri",
    "Objetivo ConquistaPueblo2",
    "Objetivo AsaltarCampamento",
    "Objetivo Refuerzo",
    "Objetivo Exploracion",
    "Objetivo BusquedaYCaza",
    "Objetivo PatrullaOleadasPeriodicas",
    "Objetivo HuidaYRefuerzo",
    "Objetivo HuidaLista",
    "Objetivo Retirada",
    "Tactica CTacticaExploracion3",
    "Tactica CTacticaExploracionAcomodada",
    "Tactica CTacticaEmboscar",
    "Tactica CTacticaExploracionSeguir",
    "Tactica CTacticaHuidaLista",
    "Tactica CTacticaHuir",
    "Tactica CTacticaEmboscadaYPatrulla",
    "Tactica CTacticaProtegerse",
    // The player's own, as the plan orders them: the scout's net, the axemen's throw, the
    // warriors' frenzy, the archers' quick volleys and the druid's four prayers.
    "Habilidad RED",
    "Habilidad FRANCISCAS",
    "Habilidad FRENESI",
    "Habilidad DISPARO_RAPIDO",
    "Habilidad CEGAR_TROPA",
    "Habilidad REZAR_ROBAR",
    "Habilidad CEGAR_ZONA",
    "Habilidad CRIATURAS_BOSQUE",
};
// Not on this course of the game since the forest's startled birds moved its draws, though the
// shipped games' trace sees it in the kept winning game: the selective exploration. Nor, since
// the ambush breaks the column in the wood and the game is won in well under a minute, the patrol
// waves' exploring move and their hiding, which the kept game, longer in the game mode, shows.

// What a player does (tests/world/PlanTeutoburgo.h). The game is recorded, and its replay ends the same way at the same
// tick. Meanwhile every AI kind of the list acts.
TEST_F(VictoriaTeutoburgoTest, ThePlayersOrdersKillVaroAndTheirRecordingKillsHimAgain) {
    ASSERT_TRUE(raiz.Lista());
    int32_t tickVictoria = 0;
    {
        traza_tipos::CTrazaTipos traza("Barbaros01");
        CPartidaBatalla partida(kMision);
        ASSERT_EQ(partida.Preparar(), 0);
        ASSERT_EQ(partida.Grabador().EmpezarGrabacion(), 0);
        ASSERT_EQ(partida.Empezar(), 0);
        CMundo& mundo = partida.Mundo();
        CJuegoSinVista juego(partida, "Queruscos");
        CPlanTeutoburgo<CJuegoSinVista> plan(juego);
        const bool terminada = JugarHasta(partida, [&] {
            traza.Mirar(mundo);
            plan.Paso();
            return partida.Finalizada();
        });
        for (const char* tipo : kActuanAlGanar) {
            EXPECT_TRUE(traza.Actuo(tipo)) << tipo << " never acted";
        }
        ASSERT_TRUE(terminada) << "Varo still lives";
        EXPECT_TRUE(partida.Victoria());
        EXPECT_EQ(partida.Objetivos().DarNumObjetivos(), 2);
        tickVictoria = mundo.DarTicks();
        ASSERT_EQ(partida.Grabador().GuardarSecuencia(kSecuencia), 0);
    }
    CPartidaBatalla repeticion(kMision);
    ASSERT_EQ(repeticion.Preparar(), 0);
    ASSERT_EQ(repeticion.Grabador().ReproducirSecuencia(kSecuencia), 0);
    ASSERT_TRUE(JugarHasta(repeticion, [&] { return repeticion.Finalizada(); }));
    EXPECT_TRUE(repeticion.Victoria());
    EXPECT_EQ(repeticion.Mundo().DarTicks(), tickVictoria);
}

// Whether a wave of the patrol decided to hide and, later, to slip away.
bool SeEscondioYSeEscabullo(const CObjetivoPatrullaOleadasPeriodicas& patrulla) {
    for (const auto& estado : patrulla.DarEstadosOleada()) {
        const auto& historia = estado->historia;
        const auto escondida =
            std::find_if(historia.begin(), historia.end(),
                         [](const TDecisionPatrulla& d) { return d.accion == PATRULLA_OCULTARSE; });
        if (std::any_of(escondida, historia.end(), [](const TDecisionPatrulla& d) {
                return d.accion == PATRULLA_ESCABULLIRSE;
            })) {
            return true;
        }
    }
    return false;
}

// Whether a wave of a patrol of some side did.
bool SeEscondioYSeEscabullo(CMundo& mundo) {
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        const CEstrategia* estrategia = civilizaciones[i]->DarEstrategia();
        if (!estrategia) {
            continue;
        }
        for (const CObjetivo* objetivo : estrategia->DarObjetivos()) {
            const auto* patrulla = dynamic_cast<const CObjetivoPatrullaOleadasPeriodicas*>(objetivo);
            if (patrulla && SeEscondioYSeEscabullo(*patrulla)) {
                return true;
            }
        }
    }
    return false;
}

// The Roman patrol comes out of the south-west wood toward the Cherusci archers: a wave
// that sights the Cherusci, too timid to attack or to call for help, first means to hide, then to
// slip away skirmishing. (Whether its troops then move under either is the trace's to see.)
TEST_F(VictoriaTeutoburgoTest, ThePatrolWaveThatSightsTheArchersHidesThenSlipsAway) {
    ASSERT_TRUE(raiz.Lista());
    CPartidaBatalla partida(kMision);
    ASSERT_EQ(partida.Preparar(), 0);
    ASSERT_EQ(partida.Empezar(), 0);
    CMundo& mundo = partida.Mundo();
    EXPECT_TRUE(JugarHasta(partida, [&] { return SeEscondioYSeEscabullo(mundo); }))
        << "no patrol wave hid and then slipped away";
}

// The winning game kept in tests/fixtures/victoria, recorded by the game mode as the program plays
// it (tests/app/VictoriaMisionTest.cpp remakes it), kills Varo again without the game mode.
TEST_F(VictoriaTeutoburgoTest, TheKeptWinningSequenceKillsVaro) {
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

// The column's life, as the script's break trigger sums it over the group's troops, or its
// soldiers.
int32_t SumaColumna(CPartidaBatalla& partida, bool soldados) {
    int32_t suma = 0;
    for (const char* nombre : {"Varo", "GuardiaVaro", "PrimeraCohorte", "SegundaCohorte",
                               "TerceraCohorte", "Sagitarios"}) {
        if (const CTropa* tropa = partida.BuscarTropa("Romanos", nombre)) {
            suma += soldados ? tropa->DarUnidades().DarNumElementos() : tropa->DarVida();
        }
    }
    return suma;
}
int32_t VidaColumna(CPartidaBatalla& partida) { return SumaColumna(partida, false); }

// On every level Varo's column marches into the north wood whole: it loses no soldier and hardly
// any life on the way
// (it once fell on the bands in the light edge of the south wood, broke and fled before any
// ambush), the player's ambush breaks it there, below the life at which the script makes it flee,
// and the player's orders win.
TEST_F(VictoriaTeutoburgoTest, TheColumnMarchesIntoTheWoodWholeAndTheAmbushBreaksItOnEveryLevel) {
    ASSERT_TRUE(raiz.Lista());
    // Where the script's column breaks and flees.
    constexpr int32_t kVidaRota = 3000;
    for (int32_t nivel = 0; nivel <= 2; nivel++) {
        SCOPED_TRACE(nivel);
        CPartidaBatalla partida(kMision, nivel);
        ASSERT_EQ(partida.Preparar(), 0);
        ASSERT_EQ(partida.Empezar(), 0);
        CJuegoSinVista juego(partida, "Queruscos");
        CPlanTeutoburgo<CJuegoSinVista> plan(juego);
        const int32_t entera = VidaColumna(partida);
        const int32_t soldados = SumaColumna(partida, true);
        int32_t vidaEmboscada = -1;
        int32_t soldadosEmboscada = -1;
        int32_t tickRota = -1;
        ASSERT_TRUE(JugarHasta(partida, [&] {
            plan.Paso();
            if (vidaEmboscada < 0 && plan.TickEmboscada() >= 0) {
                vidaEmboscada = VidaColumna(partida);
                soldadosEmboscada = SumaColumna(partida, true);
            }
            if (tickRota < 0 && VidaColumna(partida) < kVidaRota) {
                tickRota = partida.Mundo().DarTicks();
            }
            return partida.Finalizada();
        })) << "the game never ended";
        ASSERT_GE(plan.TickEmboscada(), 0) << "the column never came into the north wood";
        EXPECT_EQ(soldadosEmboscada, soldados) << "the column lost soldiers before the ambush";
        EXPECT_GT(vidaEmboscada, entera * 19 / 20) << "the column was struck before the ambush";
        EXPECT_GT(tickRota, plan.TickEmboscada()) << "the column broke before the ambush";
        EXPECT_TRUE(partida.Victoria()) << "Arminio fell";
    }
}

// Each level loads with its own forces: a second war band for the Cherusci when easy, a third
// patrol band for the Romans when normal, a larger one and a third cohort in the column when hard.
TEST_F(VictoriaTeutoburgoTest, EachLevelBringsItsOwnForces) {
    ASSERT_TRUE(raiz.Lista());
    struct TCaso {
        int32_t nivel;
        const char* civilizacion;
        const char* tropa;
        int32_t unidades;
        const char* ausente;
    };
    const TCaso casos[] = {
        {0, "Queruscos", "Guerreros2", 12, "PatrullaVelites2"},
        {1, "Romanos", "PatrullaVelites2", 6, "TerceraCohorte"},
        {2, "Romanos", "TerceraCohorte", 12, "Guerreros2"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nivel);
        CPartidaBatalla partida(kMision, caso.nivel);
        ASSERT_EQ(partida.Preparar(), 0);
        ASSERT_EQ(partida.Empezar(), 0);
        const CTropa* tropa = partida.BuscarTropa(caso.civilizacion, caso.tropa);
        ASSERT_NE(tropa, nullptr);
        EXPECT_EQ(tropa->DarUnidades().DarNumElementos(), caso.unidades);
        EXPECT_EQ(partida.BuscarTropa("Queruscos", caso.ausente), nullptr);
        EXPECT_EQ(partida.BuscarTropa("Romanos", caso.ausente), nullptr);
    }
}

}  // namespace
