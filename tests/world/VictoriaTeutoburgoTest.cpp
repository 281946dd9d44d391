// The Teutoburg forest, the campaign's third mission, on its own map: the player's orders win it,
// their recording and the kept winning game win it again; and while it is played every AI kind the
// mission gives the Romans and their auxiliaries acts: troops it holds move under it. Short windows
// of play, without the game mode.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/Objetivo.h"
#include "ai/objectives/ObjetivoBusquedaYCaza.h"
#include "ai/objectives/ObjetivoExploracion.h"
#include "ai/objectives/ObjetivoHuida.h"
#include "ai/objectives/ObjetivoOleadas.h"
#include "ai/objectives/ObjetivoPatrullaOleadasPeriodicas.h"
#include "ai/objectives/ObjetivoRetirada.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaFendri.h"
#include "ai/strategies/EstrategiaTacticas.h"
#include "ai/tactics/Tactica.h"
#include "ai/tactics/TacticaExploracion.h"
#include "ai/tactics/TacticaExploracionSeguir.h"
#include "ai/tactics/TacticaExploracionSelectiva.h"
#include "ai/tactics/TacticaHuidaLista.h"
#include "ai/tactics/TacticaHuir.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr const char* kMision = "Misiones\\Barbaros\\Barbaros01.MSS";
constexpr const char* kSecuencia = "VictoriaTeutoburgo";
constexpr const char* kFixture = VARNHOLT_FIXTURES "/victoria/Barbaros01.sec";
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

// Which AI kinds have acted: a strategy, objective or tactic acts when a troop it has held since
// an earlier look has moved away from where it was then, flies its falcon, hides or fights. Looked at
// every few steps.
class CActuaciones {
public:
    explicit CActuaciones(CMundo& mundo) : mundo(mundo) {}

    void Mirar() {
        std::map<std::string, std::vector<int32_t>> ahora;
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
        for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
            const CCivilizacion* civilizacion = civilizaciones[i];
            const CEstrategia* estrategia = civilizacion ? civilizacion->DarEstrategia() : nullptr;
            if (estrategia) {
                MirarEstrategia(*estrategia, &ahora);
            }
        }
        for (const auto& [clase, tropas] : ahora) {
            for (int32_t id : tropas) {
                const CTropa* tropa = Tropa(id);
                if (!tropa) {
                    continue;
                }
                const TVector2D punto = tropa->DarCentroUnidades();
                const auto antes = vistas.find({clase, id});
                if (antes == vistas.end()) {
                    vistas[{clase, id}] = punto;
                    continue;
                }
                // A falcon sent over the map is the troop's own move.
                if (std::hypot(punto.x - antes->second.x, punto.z - antes->second.z) > 0.5f ||
                    tropa->DarFamiliar() || EstaTropaCombatiendo(tropa) ||
                    tropa->EstaOcultaOSorprendiendo()) {
                    actuadas.insert(clase);
                }
            }
        }
        for (auto it = vistas.begin(); it != vistas.end();) {
            const auto& lista = ahora[it->first.first];
            const bool sigue = std::find(lista.begin(), lista.end(), it->first.second) != lista.end();
            it = sigue ? std::next(it) : vistas.erase(it);
        }
    }

    const std::set<std::string>& Actuadas() const { return actuadas; }

private:
    const CTropa* Tropa(int32_t id) const {
        const CEnte* ente = mundo.DarTablaEntes().BuscarHandle(id);
        return ente && ente->DarTipo() == TIPO_TROPA ? static_cast<const CTropa*>(ente) : nullptr;
    }

    static void MirarTactica(const CTactica* tactica,
                             std::map<std::string, std::vector<int32_t>>* ahora) {
        if (!tactica) {
            return;
        }
        CLista<int32_t> tropas;
        tactica->GetTropas(&tropas);
        auto& lista = (*ahora)[tactica->GetName()];
        for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
            lista.push_back(nodo->elemento);
        }
    }

    // The flight keeps its leader and its followers apart.
    static void MirarHuida(const CTacticaHuidaLista* tactica,
                           std::map<std::string, std::vector<int32_t>>* ahora) {
        if (!tactica) {
            return;
        }
        auto& lista = (*ahora)[tactica->GetName()];
        lista.push_back(tactica->DarLider());
        const CLista<int32_t>& seguidores = tactica->DarSeguidores();
        for (const auto* nodo = seguidores.DarCabeza(); nodo; nodo = nodo->siguiente) {
            lista.push_back(nodo->elemento);
        }
    }

    static void MirarObjetivo(const CObjetivo& objetivo,
                              std::map<std::string, std::vector<int32_t>>* ahora) {
        auto& lista = (*ahora)[NombreTipoObjetivo(objetivo.GetTipo())];
        const std::vector<int32_t> tropas = objetivo.DarTropas();
        lista.insert(lista.end(), tropas.begin(), tropas.end());
        switch (objetivo.GetTipo()) {
            case OBJETIVO_EXPLORACION:
                MirarTactica(static_cast<const CObjetivoExploracion&>(objetivo).DarTactica(), ahora);
                break;
            case OBJETIVO_BUSQUEDA_Y_CAZA: {
                const auto& caza = static_cast<const CObjetivoBusquedaYCaza&>(objetivo);
                MirarTactica(caza.DarTactica(), ahora);
                for (const auto& caceria : caza.DarCacerias()) {
                    MirarTactica(caceria->seguir.get(), ahora);
                }
                break;
            }
            case OBJETIVO_PATRULLA_OLEADAS_PERIODICAS:
                for (const auto& oleada : static_cast<const CObjetivoOleadas&>(objetivo).DarOleadas()) {
                    MirarTactica(oleada->tactica.get(), ahora);
                }
                break;
            case OBJETIVO_RETIRADA:
                MirarTactica(static_cast<const CObjetivoRetirada&>(objetivo).DarTactica(), ahora);
                break;
            case OBJETIVO_HUIDA_LISTA:
            case OBJETIVO_HUIDA_Y_REFUERZO:
                MirarHuida(static_cast<const CObjetivoHuida&>(objetivo).DarTactica(), ahora);
                break;
            default:
                break;
        }
    }

    static void MirarEstrategia(const CEstrategia& estrategia,
                                std::map<std::string, std::vector<int32_t>>* ahora) {
        for (const CObjetivo* objetivo : estrategia.DarObjetivos()) {
            MirarObjetivo(*objetivo, ahora);
        }
        if (estrategia.GetTipo() == ESTRATEGIA_FENDRI) {
            const auto& fendri = static_cast<const CEstrategiaFendri&>(estrategia);
            CLista<int32_t> tropas;
            fendri.DarTacticaExploracion().GetTropas(&tropas);
            auto& lista = (*ahora)[fendri.GetName()];
            for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
                lista.push_back(nodo->elemento);
            }
            MirarTactica(&fendri.DarTacticaExploracion(), ahora);
        }
        if (estrategia.GetTipo() == ESTRATEGIA_SCRIPT) {
            for (const CTactica* tactica :
                 static_cast<const CEstrategiaConTacticas&>(estrategia).DarTacticas()) {
                MirarTactica(tactica, ahora);
            }
        }
    }

    CMundo& mundo;
    std::map<std::pair<std::string, int32_t>, TVector2D> vistas;
    std::set<std::string> actuadas;
};

class VictoriaTeutoburgoTest : public ::testing::Test {
protected:
    CRaizMisionMuestra raiz{"teutoburgo",
                            {"Misiones/Barbaros/Barbaros01.MSS", "Misiones/Barbaros/Barbaros01.scr"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

// The Cherusci fall on the column half a minute in, the axemen on the first cohort, the warriors
// and the southern axemen on the second, while the archers leave the north wood; from a minute
// on, every band still standing and the horsemen go for Varo, again every twenty seconds;
// Arminio stays in the wood.
void OrdenesDelJugador(CPartidaBatalla& partida) {
    const auto atacar = [&](const char* tropa, const char* enemiga) {
        const CTropa* t = partida.BuscarTropa("Romanos", enemiga);
        if (t) {
            (void)batalla_muestra::AtacarEnte(&partida, "Queruscos", tropa, t->DarHandle());
        }
    };
    const int32_t tick = partida.Mundo().DarTicks();
    if (tick == 450) {
        atacar("Hacheros", "PrimeraCohorte");
        atacar("Guerreros", "SegundaCohorte");
        atacar("HacherosSur", "SegundaCohorte");
        (void)batalla_muestra::MoverTropa(&partida, "Queruscos", "Arqueros", {26.0f, 46.0f});
    }
    if (tick >= 1050 && tick % 300 == 0) {
        for (const char* tropa : {"Jinetes", "Hacheros", "HacherosSur", "Guerreros"}) {
            atacar(tropa, "Varo");
        }
    }
}

// The AI kinds that act while the player's orders win: the Romans' Fendri strategy and its
// explorer, the village its post of Aliso holds, the column's assault on the Cherusci village and
// the reserve sent after it, the exploration and the hunt with their tactics, the patrol waves
// exploring, the column's flight to Aliso and the scouts' flight, the patrol's retreat; the
// auxiliaries' ambushes, their archers' shelter and their lookout's falcon.
const char* const kActuanAlGanar[] = {
    "CEstrategiaFendri", "ConquistaPueblo2", "AsaltarCampamento", "Refuerzo", "Exploracion",
    "BusquedaYCaza", "PatrullaOleadasPeriodicas", "HuidaYRefuerzo", "HuidaLista", "Retirada",
    "CTacticaExploracion3", "CTacticaExploracionAcomodada",
    "CTacticaMoverExploracion", "CTacticaHuidaLista", "CTacticaHuir",
    "CTacticaEmboscadaYPatrulla", "CTacticaProtegerse",
};
// Not on this course of the game since the forest's startled birds moved its draws: the north
// wood's ambush (CTacticaEmboscar), which the shipped games' trace lists as acting nowhere yet,
// and the selective exploration, which the trace sees in the kept winning game.

// What a player does (above). The game is recorded, and its replay ends the same way at the same
// tick. Meanwhile every AI kind of the list acts.
TEST_F(VictoriaTeutoburgoTest, ThePlayersOrdersKillVaroAndTheirRecordingKillsHimAgain) {
    ASSERT_TRUE(raiz.Lista());
    int32_t tickVictoria = 0;
    {
        CPartidaBatalla partida(kMision);
        ASSERT_EQ(partida.Preparar(), 0);
        ASSERT_EQ(partida.Grabador().EmpezarGrabacion(), 0);
        ASSERT_EQ(partida.Empezar(), 0);
        CMundo& mundo = partida.Mundo();
        CActuaciones actuaciones(mundo);
        const bool terminada = JugarHasta(partida, [&] {
            if (mundo.DarTicks() % 4 == 0) {
                actuaciones.Mirar();
            }
            OrdenesDelJugador(partida);
            return partida.Finalizada();
        });
        for (const char* clase : kActuanAlGanar) {
            EXPECT_TRUE(actuaciones.Actuadas().count(clase)) << clase << " never acted";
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

// The archers walk out into the south-east, where the Roman patrol roams: the patrol wave that
// finds them, too timid to attack, slips away skirmishing.
TEST_F(VictoriaTeutoburgoTest, ThePatrolSneaksAwayFromTheArchersInItsWay) {
    ASSERT_TRUE(raiz.Lista());
    CPartidaBatalla partida(kMision);
    ASSERT_EQ(partida.Preparar(), 0);
    ASSERT_EQ(partida.Empezar(), 0);
    CMundo& mundo = partida.Mundo();
    CActuaciones actuaciones(mundo);
    ASSERT_TRUE(JugarHasta(partida, [&] { return mundo.DarTicks() >= 5; }));
    ASSERT_TRUE(batalla_muestra::MoverTropa(&partida, "Queruscos", "Arqueros", {48.0f, 10.0f}));
    EXPECT_TRUE(JugarHasta(partida, [&] {
        if (mundo.DarTicks() % 4 == 0) {
            actuaciones.Mirar();
        }
        return actuaciones.Actuadas().count("CTacticaEscabullirse") > 0;
    })) << "the patrol never slipped away";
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

// The mission at one level of difficulty.
class CConfiguracionNivel : public batalla_muestra::CConfiguracionBatalla {
public:
    explicit CConfiguracionNivel(int32_t nivel) : CConfiguracionBatalla(kMision), nivel(nivel) {}
    int32_t DarDificultad() const override { return nivel; }

private:
    int32_t nivel;
};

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
        CConfiguracionNivel configuracion(caso.nivel);
        CPartidaBatalla partida(kMision);
        partida.Mundo().PonerConfiguracion(&configuracion);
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
