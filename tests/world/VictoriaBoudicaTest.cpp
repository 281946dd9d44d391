// Boudica's revolt, the campaign's fourth mission, on its own map: the player's orders win it and
// their recording and the kept winning game win it again; left alone, every computer player's
// kind the script gives acts: the assault strategy's column marches on the hill fort, the supply
// column's guide and its carts go down the road, the hunters ride out, the town's patrol walks its
// round, the fortress waves and the frontal assault go at the fort, and the legion goes after
// Boudica; stormed, the outpost of the legion's village calls the legion's relief cohort, which
// marches to it. Short windows of play, without the game mode.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "ai/objectives/Objetivo.h"
#include "ai/objectives/ObjetivoInterno.h"
#include "ai/objectives/ObjetivoMostrarRutaCarros.h"
#include "ai/strategies/Estrategia.h"
#include "ai/tactics/TacticaMostrarRutaCarros.h"
#include "tests/CarpetasPrueba.h"
#include "tests/app/TrazaTipos.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/JuegoSinVista.h"
#include "tests/world/PlanBoudica.h"
#include "tests/world/RaizMisionMuestra.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr const char* kMision = "Misiones\\Barbaros\\Barbaros02.MSS";
constexpr const char* kSecuencia = "VictoriaBoudica";
const std::string kFixture = std::string(VARNHOLT_FIXTURES) + "/victoria/Barbaros02.sec";
// Far more steps than any of these windows takes: the bound only stops one that never ends.
constexpr int kPasosMaximos = 15 * 60 * 6;

float Distancia(TVector2D a, TVector2D b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The kept game's first minutes, the window in which the shipped games' trace watches it.
constexpr int32_t kVentanaTraza = 15 * 60 * 3;
// The kinds of the computer players that act in that window of the kept game: the supply
// column's carts, the hunters' squads, the battering cohort's assault, the Iceni recruiting and
// the legion's relief of its village.
const char* const kClasesIA[] = {
    "Objetivo MostrarRutaCarros", "Tactica CTacticaMostrarRutaCarros", "Convoy carros",
    "Tactica CTacticaCazaYCaptura", "Tactica CTacticaAtaqueFrontalFort",
    "Tactica CTacticaReclutarTropas", "Estrategia CEstrategiaPlayer", "Objetivo Apoyo",
};
// The exit of the legion's village west of Camulodunum, where its outpost asks for help.
constexpr TVector2D kSalidaAldea{4.5f, 14.5f};

// Steps until the condition holds or the bound runs out; whether it held. The trace, when given,
// looks at the world after each step within its window.
template <typename FCondicion>
bool JugarHasta(CPartidaBatalla& partida, FCondicion condicion,
                traza_tipos::CTrazaTipos* traza = nullptr) {
    for (int paso = 0; paso < kPasosMaximos; paso++) {
        if (condicion()) {
            return true;
        }
        partida.Paso();
        if (traza && partida.Mundo().DarTicks() <= kVentanaTraza) {
            traza->Mirar(partida.Mundo());
        }
    }
    return condicion();
}

class VictoriaBoudicaTest : public ::testing::Test {
protected:
    CRaizMisionMuestra raiz{"boudica",
                            {"Misiones/Barbaros/Barbaros02.MSS", "Misiones/Barbaros/Barbaros02.scr"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

// The objective of that kind in the side's strategy; null when it has none.
const CObjetivo* Objetivo(CMundo& mundo, const char* civilizacion, int32_t tipo) {
    const CCivilizacion* civ = mundo.BuscarObjetoPorNombre(civilizacion);
    const CEstrategia* estrategia = civ ? civ->DarEstrategia() : nullptr;
    for (const CObjetivo* objetivo : estrategia ? estrategia->DarObjetivos()
                                                : std::vector<CObjetivo*>{}) {
        if (objetivo->GetTipo() == tipo) {
            return objetivo;
        }
    }
    return nullptr;
}

// Whether the legion's support objective holds its relief cohort now.
bool SocorroEnApoyo(CPartidaBatalla& partida) {
    const CObjetivo* apoyo = Objetivo(partida.Mundo(), "Legion", OBJETIVO_APOYO);
    const CTropa* socorro = partida.BuscarTropa("Legion", "CohorteSocorro");
    return apoyo && socorro && apoyo->TieneTropa(socorro->DarHandle());
}

int32_t TipoEstrategia(CMundo& mundo, const char* civilizacion) {
    const CCivilizacion* civ = mundo.BuscarObjetoPorNombre(civilizacion);
    return civ && civ->DarEstrategia() ? civ->DarEstrategia()->GetTipo() : -100;
}

// A difficulty of the revolt, named as the menu names it.
struct TNivel {
    const char* nombre;
    int32_t dificultad;
};
void PrintTo(const TNivel& nivel, std::ostream* salida) { *salida << nivel.nombre; }

class VictoriaBoudicaNivelTest : public VictoriaBoudicaTest,
                                 public ::testing::WithParamInterface<TNivel> {};

// The player's orders win the revolt at each difficulty: the Trinovantes join Boudica,
// Camulodunum burns and the legion falls, in a little over three minutes; the garrison's
// legionaries that the free-troop management held fought for the town, and the legion's relief
// cohort marched from its far camp to the outpost the host stormed on its way. The game is
// recorded, and its replay wins at the same tick.
TEST_P(VictoriaBoudicaNivelTest, ThePlayersOrdersWinTheRevoltAndTheirRecordingWinsItAgain) {
    ASSERT_TRUE(raiz.Lista());
    const int32_t dificultad = GetParam().dificultad;
    int32_t tickVictoria = 0;
    {
        CPartidaBatalla partida(kMision, dificultad);
        ASSERT_EQ(partida.Preparar(), 0);
        ASSERT_EQ(partida.Grabador().EmpezarGrabacion(), 0);
        ASSERT_EQ(partida.Empezar(), 0);
        CMundo& mundo = partida.Mundo();
        ASSERT_TRUE(JugarHasta(partida, [&] { return mundo.DarTicks() >= 2; }));
        EXPECT_EQ(TipoEstrategia(mundo, "Icenos"), ESTRATEGIA_PLAYER);
        const CObjetivo* libres = Objetivo(mundo, "Romanos", OBJETIVO_GESTION_LIBRES);
        ASSERT_NE(libres, nullptr);
        for (const char* tropa : {"GuarnicionA", "GuarnicionB"}) {
            EXPECT_TRUE(libres->TieneTropa(partida.BuscarTropa("Romanos", tropa)->DarHandle()));
        }
        CJuegoSinVista juego(partida, "Icenos");
        CPlanBoudica<CJuegoSinVista> plan(juego);
        bool reclutados = false;
        const TVector2D campamento =
            partida.BuscarTropa("Legion", "CohorteSocorro")->DarCentroUnidades();
        float marcha = 0.0f;
        ASSERT_TRUE(JugarHasta(partida, [&] {
            reclutados = reclutados || partida.BuscarTropa("Icenos", "TrinovantesBosque");
            if (SocorroEnApoyo(partida)) {
                const TVector2D aqui =
                    partida.BuscarTropa("Legion", "CohorteSocorro")->DarCentroUnidades();
                marcha = std::max(marcha, Distancia(aqui, campamento));
            }
            return !plan.Paso() || partida.Finalizada();
        }));
        EXPECT_TRUE(reclutados) << "Boudica recruited nobody";
        EXPECT_GT(marcha, 20.0f) << "the relief cohort never marched for the outpost";
        EXPECT_EQ(plan.DarFase(), 6);
        ASSERT_TRUE(partida.Victoria());
        EXPECT_EQ(partida.Objetivos().ContarCumplidos(), 3);
        const CTropa* guarnicion = partida.BuscarTropa("Romanos", "GuarnicionA");
        EXPECT_TRUE(!guarnicion || guarnicion->DarUnidadesMostradas() < 6)
            << "the garrison's legionaries never fought";
        tickVictoria = mundo.DarTicks();
        EXPECT_LT(tickVictoria, 15 * 60 * 4);
        ASSERT_EQ(partida.Grabador().GuardarSecuencia(kSecuencia), 0);
    }
    CPartidaBatalla repeticion(kMision, dificultad);
    ASSERT_EQ(repeticion.Preparar(), 0);
    ASSERT_EQ(repeticion.Grabador().ReproducirSecuencia(kSecuencia), 0);
    ASSERT_TRUE(JugarHasta(repeticion, [&] { return repeticion.Finalizada(); }));
    EXPECT_TRUE(repeticion.Victoria());
    EXPECT_EQ(repeticion.Mundo().DarTicks(), tickVictoria);
}

INSTANTIATE_TEST_SUITE_P(Niveles, VictoriaBoudicaNivelTest,
                         ::testing::Values(TNivel{"Facil", 0}, TNivel{"Normal", 1},
                                           TNivel{"Dificil", 2}),
                         [](const ::testing::TestParamInfo<TNivel>& info) {
                             return info.param.nombre;
                         });

// The winning game kept in tests/fixtures/victoria, recorded by the game mode as the program plays
// it (tests/app/VictoriaMisionTest.cpp remakes it), wins the revolt again without the game mode;
// in its first three minutes the carts go down the road, the hunters ride out, the cohort goes at
// the gate, Boudica brings the Trinovantes over and their village's folk go about their work.
TEST_F(VictoriaBoudicaTest, TheKeptWinningSequenceWinsTheRevoltWithEveryKindAtWork) {
    ASSERT_TRUE(raiz.Lista());
    ASSERT_TRUE(std::filesystem::exists(kFixture));
    std::filesystem::copy_file(kFixture,
                               std::filesystem::path(raiz.DarRaiz()) / (std::string(kSecuencia) + ".sec"),
                               std::filesystem::copy_options::overwrite_existing);
    traza_tipos::CTrazaTipos traza("Barbaros02");
    CPartidaBatalla partida(kMision);
    ASSERT_EQ(partida.Preparar(), 0);
    ASSERT_EQ(partida.Grabador().ReproducirSecuencia(kSecuencia), 0);
    ASSERT_TRUE(JugarHasta(partida, [&] { return partida.Finalizada(); }, &traza));
    EXPECT_TRUE(partida.Victoria());
    EXPECT_EQ(partida.Objetivos().ContarCumplidos(), 3);
    for (const char* clase : kClasesIA) {
        EXPECT_TRUE(traza.Actuo(clase)) << clase << " never acted in the first three minutes";
    }
    EXPECT_TRUE(traza.Actuo("Base ALDEANO")) << "no villager walked in the Trinovantes' village";
}

// Left alone for eighty seconds, each kind the script gives the computer players acts: the troops
// it holds leave their places for where it sends them.
TEST_F(VictoriaBoudicaTest, LeftAloneEveryComputerKindOfTheScriptActs) {
    ASSERT_TRUE(raiz.Lista());
    CPartidaBatalla partida(kMision);
    ASSERT_EQ(partida.Preparar(), 0);
    ASSERT_EQ(partida.Empezar(), 0);
    CMundo& mundo = partida.Mundo();
    ASSERT_TRUE(JugarHasta(partida, [&] { return mundo.DarTicks() >= 2; }));
    EXPECT_EQ(TipoEstrategia(mundo, "Romanos"), ESTRATEGIA_BROVIN);
    EXPECT_EQ(TipoEstrategia(mundo, "Legion"), ESTRATEGIA_SCRIPT);
    for (int32_t tipo : {OBJETIVO_MOSTRAR_RUTA, OBJETIVO_MOSTRAR_RUTA_CARROS, OBJETIVO_GESTION_LIBRES,
                         OBJETIVO_DEFENSA_SEMI_COORDINADA, OBJETIVO_CAZA_Y_CAPTURA,
                         OBJETIVO_OLEADAS_FORTALEZA, OBJETIVO_ATAQUE_FORTALEZA}) {
        EXPECT_NE(Objetivo(mundo, "Romanos", tipo), nullptr) << "objective kind " << tipo;
    }
    const auto* convoy = static_cast<const CObjetivoMostrarRutaCarros*>(
        Objetivo(mundo, "Romanos", OBJETIVO_MOSTRAR_RUTA_CARROS));
    ASSERT_NE(convoy, nullptr);
    ASSERT_EQ(convoy->DarColumna()->DarConvoyes().DarNumElementos(), 2);
    // Each troop's farthest distance from where it stood, and its nearest to where it is sent.
    struct TRecorrido {
        const char* civilizacion;
        const char* tropa;
        TVector2D destino;
        TVector2D inicio{};
        float lejos = 0.0f;
        float cerca = 1000.0f;
    };
    std::vector<TRecorrido> recorridos = {
        {"Romanos", "Vexilacion", {52, 47}},      // the assault strategy's column, at the gate
        {"Romanos", "Vanguardia", {15, 21}},      // the road's guide
        {"Romanos", "Carro1", {15, 21}},          // the carts, down the road to the town
        {"Romanos", "Carro2", {15, 21}},
        {"Romanos", "Cazadores", {46, 47}},       // the hunters find the rebels' camp
        {"Romanos", "PuestoRonda", {4, 24}},      // the town's patrol post walks its round
        {"Romanos", "CohorteAsalto", {50, 47}},   // the fortress wave
        {"Romanos", "CohorteAriete", {53, 47}},   // the frontal assault
        {"Legion", "CohorteLegion", {31, 40}},    // the legion's attack on Boudica's troops
        {"Legion", "JinetesLegion", {31, 40}},    // and its riders' charge at her
    };
    for (TRecorrido& r : recorridos) {
        r.inicio = partida.BuscarTropa(r.civilizacion, r.tropa)->DarCentroUnidades();
    }
    ASSERT_TRUE(JugarHasta(partida, [&] {
        for (TRecorrido& r : recorridos) {
            if (const CTropa* tropa = partida.BuscarTropa(r.civilizacion, r.tropa)) {
                r.lejos = std::max(r.lejos, Distancia(tropa->DarCentroUnidades(), r.inicio));
                r.cerca = std::min(r.cerca, Distancia(tropa->DarCentroUnidades(), r.destino));
            }
        }
        return mundo.DarTicks() >= 15 * 80;
    }));
    for (const TRecorrido& r : recorridos) {
        EXPECT_GT(r.lejos, 4.0f) << r.tropa << " never left its place";
        EXPECT_LT(r.cerca, Distancia(r.inicio, r.destino) - 3.0f) << r.tropa << " went nowhere";
    }
    // The guide led the column to the road's end, the first cart reached the town behind it and
    // the second set off down the road.
    EXPECT_LT(recorridos[1].cerca, 3.0f) << "the guide never reached the road's end";
    EXPECT_LT(recorridos[2].cerca, 3.0f);
    // The second cart came down past the road's last bend and closed up behind the first, and
    // each cart kept its guard at its side.
    EXPECT_LT(recorridos[3].cerca, 14.0f) << "the second cart stopped on the road";
    for (const auto& [carro, escolta] : {std::pair{"Carro1", "Escolta1"}, {"Carro2", "Escolta2"}}) {
        const CTropa* c = partida.BuscarTropa("Romanos", carro);
        const CTropa* e = partida.BuscarTropa("Romanos", escolta);
        ASSERT_TRUE(c && e) << carro;
        EXPECT_LT(Distancia(c->DarCentroUnidades(), e->DarCentroUnidades()), 7.0f)
            << escolta << " left " << carro;
    }
}
// The host sent straight at the outpost of the legion's village: losing its fight for the village,
// the outpost asks for help at the village's exit, and the legion's one free troop, the relief
// cohort, leaves its far camp for it under a support objective made for that request.
TEST_F(VictoriaBoudicaTest, TheStormedOutpostCallsTheLegionsReliefCohort) {
    ASSERT_TRUE(raiz.Lista());
    CPartidaBatalla partida(kMision);
    ASSERT_EQ(partida.Preparar(), 0);
    ASSERT_EQ(partida.Empezar(), 0);
    CMundo& mundo = partida.Mundo();
    ASSERT_TRUE(JugarHasta(partida, [&] { return mundo.DarTicks() >= 2; }));
    const CObjetivo* presidio = Objetivo(mundo, "Legion", OBJETIVO_CONQUISTA_PUEBLO2);
    ASSERT_NE(presidio, nullptr);
    const int32_t idPresidio = presidio->DarId();
    const CTropa* socorro = partida.BuscarTropa("Legion", "CohorteSocorro");
    ASSERT_NE(socorro, nullptr);
    const float lejos = Distancia(socorro->DarCentroUnidades(), kSalidaAldea);
    CJuegoSinVista juego(partida, "Icenos");
    const CTropa* blanco = partida.BuscarTropa("Legion", "PresidioAldea");
    ASSERT_NE(blanco, nullptr);
    for (const char* tropa : {"Guerreros", "Hacheros", "Jinetes"}) {
        ASSERT_TRUE(juego.Atacar(tropa, blanco->DarHandle())) << tropa;
    }
    ASSERT_TRUE(JugarHasta(partida, [&] { return SocorroEnApoyo(partida); }))
        << "the outpost's call brought no support";
    const auto* apoyo =
        static_cast<const CObjetivoInterno*>(Objetivo(mundo, "Legion", OBJETIVO_APOYO));
    EXPECT_EQ(apoyo->DarIdSolicitante(), idPresidio);
    EXPECT_LT(Distancia(apoyo->DarPunto(), kSalidaAldea), 1.0f);
    float cerca = lejos;
    ASSERT_TRUE(JugarHasta(partida, [&] {
        if (SocorroEnApoyo(partida)) {
            cerca = std::min(cerca, Distancia(partida.BuscarTropa("Legion", "CohorteSocorro")
                                                  ->DarCentroUnidades(),
                                              kSalidaAldea));
        }
        return cerca < lejos - 20.0f || !SocorroEnApoyo(partida);
    }));
    EXPECT_LT(cerca, lejos - 20.0f) << "the relief cohort did not march for the outpost";
}

// Each difficulty loads without a word to the player: the easy one camps another band of
// warriors with Boudica, the hard one brings the legion more riders.
TEST_F(VictoriaBoudicaTest, EachDifficultyLoadsWithoutAWarning) {
    ASSERT_TRUE(raiz.Lista());
    for (int32_t dificultad : {0, 1, 2}) {
        SCOPED_TRACE(dificultad);
        CConfiguracionPrueba configuracion;
        configuracion.dificultad = dificultad;
        CModoJuegoPrueba modo;
        CMundo mundo;
        mundo.PonerConfiguracion(&configuracion);
        ASSERT_EQ(mundo.CargarMision(kMision, &modo), 0);
        ASSERT_EQ(mundo.Iniciar(), 0);
        const auto tropa = [&](const char* civilizacion, const char* nombre) {
            CCivilizacion* civ = mundo.BuscarObjetoPorNombre(civilizacion);
            for (auto* nodo = civ ? civ->DarTropas().DarCabeza() : nullptr; nodo;
                 nodo = nodo->siguiente) {
                if (nodo->elemento->DarNombre() &&
                    std::string(nodo->elemento->DarNombre()) == nombre) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(tropa("Icenos", "Boudica"));
        EXPECT_EQ(tropa("Icenos", "GuerrerosFacil"), dificultad == 0);
        EXPECT_EQ(tropa("Legion", "JinetesLegion2"), dificultad == 2);
        mundo.Cerrar();
    }
    EXPECT_TRUE(escritorio.cajas.empty());
}
}  // namespace
