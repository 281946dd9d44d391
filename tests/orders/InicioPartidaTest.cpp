// The start of a game from a player list, on the sample mission: civilizations, starting troops,
// the fortress taken by the first troop placed in it, alliances by team and computer players.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "base/GestorMemoria.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/Fortaleza.h"
#include "orders/Aleatorio.h"
#include "orders/CopiaTexto.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuegoLocal.h"
#include "troops/CerebroTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "tests/orders/SemillaPartida.h"

namespace {

// One player as a test writes it down: name, team, computer or human, starting point and the type
// names of the starting troops. Poner turns it into the form the game start reads.
struct TJugadorSetup {
    const char16_t* nombre;
    int32_t equipo;
    bool cpu;
    float x;
    float z;
    std::vector<std::string> tropas;
};

// A setup of players, each with its starting troops, and the program's options.
class CConfiguracionPartida : public CConfiguracionPrueba {
public:
    void Poner(const std::vector<TJugadorSetup>& setup) {
        // Both vectors get their full size first, so that no element moves while the loop stores
        // pointers into them.
        tropas.assign(setup.size(), {});
        jugadores.assign(setup.size(), TJugadorPartida{});
        for (size_t i = 0; i < setup.size(); i++) {
            TJugadorPartida& jugador = jugadores[i];
            CopiarTextoW(jugador.nombre, setup[i].nombre, kLongTextoJugadorPartida);
            std::strcpy(jugador.raza, "Romanos");
            jugador.color = int32_t(i);
            jugador.equipo = setup[i].equipo;
            jugador.cpu = setup[i].cpu;
            jugador.posicion[0] = setup[i].x;
            jugador.posicion[1] = setup[i].z;
            for (const std::string& tipo : setup[i].tropas) {
                TTropaInicial tropa{};
                std::strcpy(tropa.nombre, tipo.c_str());
                tropa.valor = 6;
                tropas[i].push_back(tropa);
            }
            // The pointer is taken once the inner vector is complete, as a later push_back could
            // move its data. It stays good until the next call of Poner. A player without troops
            // gets a null pointer and a count of 0.
            jugador.tropas = tropas[i].empty() ? nullptr : tropas[i].data();
            jugador.numTropas = int32_t(tropas[i].size());
        }
    }
    int32_t DarNumJugadoresPartida() const override { return int32_t(jugadores.size()); }
    const TJugadorPartida* DarJugadoresPartida() const override {
        return jugadores.empty() ? nullptr : jugadores.data();
    }
    // Only one option is ever reported as present, and only when the test has set sinIA; other
    // names give false.
    bool HayOpcionPrograma(const char* opcion) const override {
        return sinIA && std::strcmp(opcion, "NoActivarIA") == 0;
    }

    std::vector<TJugadorPartida> jugadores;
    std::vector<std::vector<TTropaInicial>> tropas;
    bool sinIA = false;
};

class CModoPartida : public CModoJuegoPrueba {
public:
    CMundo* DarMundoJuego() override { return mundo; }
    CMundo* mundo = nullptr;
};

class InicioPartidaTest : public ::testing::Test {
protected:
    InicioPartidaTest() : raiz("inicio_partida") {}

    void SetUp() override {
        // The seed is set before the mission is loaded, so draws made during the load start from
        // the same state in each test.
        prueba::SembrarPartida();
        ASSERT_TRUE(raiz.Lista());
        modo.mundo = &mundo;
        // The configuration is in place before the mission is loaded, and the manager is started
        // on the mode only after the load.
        mundo.PonerConfiguracion(&configuracion);
        configuracion.dificultad = 1;
        ASSERT_EQ(mundo.CargarMision("Misiones\\Romanos\\Romanos01.MSS", &modo), 0);
        // The mission brings civilizations of its own. Their number is kept as the base from which
        // the helpers tell those created from the player list.
        civilizacionesMision = mundo.DarCivilizaciones().DarNumElementos();
        ASSERT_EQ(gestor.Init(&modo), 0);
    }
    void TearDown() override {
        // The manager ends while the world it works on is still open.
        gestor.End();
        mundo.Cerrar();
    }

    // The game start of the game mode: players, the alliance matrix, teams, computer players.
    void Empezar(const std::vector<TJugadorSetup>& setup) {
        // The steps build on one another: the players become civilizations, the alliance matrix is
        // made for them, the teams fill it in, and the computer players get their strategies last.
        configuracion.Poner(setup);
        gestor.IniciarPartida();
        ASSERT_EQ(IniciarAlianzas(), 0);
        gestor.EstablecerAlianzasPorEquipo();
        gestor.CrearJugadoresIA();
    }
    CCivilizacion* Civ(const char16_t* nombre) { return mundo.BuscarCivilizacionPorNombre(nombre); }
    int NuevasCivilizaciones() {
        return mundo.DarCivilizaciones().DarNumElementos() - civilizacionesMision;
    }
    // Alliances between distinct new civilizations, each pair once.
    int AlianzasNuevas() {
        int alianzas = 0;
        CVectorDinamico<CCivilizacion*>& civs = mundo.DarCivilizaciones();
        // Civilizations from the player list come after the mission's own, so the count begins at
        // their first index. Starting j at i + 1 leaves out a civilization with itself and the
        // same pair reversed: three allied players give 3, not 6.
        for (int i = civilizacionesMision; i < civs.DarNumElementos(); i++) {
            for (int j = i + 1; j < civs.DarNumElementos(); j++) {
                alianzas += CivilizacionesAliadas(civs[i], civs[j]) ? 1 : 0;
            }
        }
        return alianzas;
    }
    void AnyadirActitud(const char* nombre) {
        // One byte more than the length leaves room for the terminator that strcpy writes.
        char* copia = static_cast<char*>(Reservar(std::strlen(nombre) + 1));
        std::strcpy(copia, nombre);
        ASSERT_TRUE(mundo.DarActitudesCPU().Anyadir(copia));
    }
    // Keeps the order of the civilization's own list, which lets a test pick a troop by its place
    // in the setup. The name must belong to an existing civilization, since the result of the
    // search is used unchecked.
    std::vector<CTropa*> Tropas(const char16_t* nombre) {
        std::vector<CTropa*> tropas;
        for (auto* nodo = Civ(nombre)->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            tropas.push_back(nodo->elemento);
        }
        return tropas;
    }
    std::string Actitud(const char16_t* nombre) {
        CEstrategia* estrategia = Civ(nombre)->DarEstrategia();
        // A dash stands for no strategy at all and an empty string for a strategy without an
        // attitude file, so a failed comparison tells the two apart.
        const char* fichero = estrategia ? estrategia->DarFicheroActitud() : "-";
        return fichero ? fichero : "";
    }

    CRaizMisionMuestra raiz;
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
    CConfiguracionPartida configuracion;
    CModoPartida modo;
    CMundo mundo;
    CGestorRedJuegoLocal gestor;
    int civilizacionesMision = 0;
};

TEST_F(InicioPartidaTest, AnEmptySetupCreatesNothing) {
    // The configuration then offers a null player list with a count of 0, and the start must
    // accept that.
    Empezar({});
    EXPECT_EQ(NuevasCivilizaciones(), 0);
}

TEST_F(InicioPartidaTest, PlayersBecomeCivilizationsWithTheirKnownTroopsNearTheirStart) {
    Empezar({{u"Ana", 1, false, 20.0f, 20.0f, {"VELITE", "NO_EXISTE", "LEGIONARIO"}},
             {u"Cpu", 2, true, 30.0f, 15.0f, {"VELITE"}}});
    ASSERT_EQ(NuevasCivilizaciones(), 2);
    CCivilizacion* ana = Civ(u"Ana");
    CCivilizacion* cpu = Civ(u"Cpu");
    ASSERT_TRUE(ana && cpu);
    EXPECT_TRUE(ana->EsHumana());
    EXPECT_FALSE(cpu->EsHumana());
    EXPECT_EQ(ana->DarPosicionInicialX(), 20);
    EXPECT_EQ(cpu->DarEquipo(), 2);
    // The unknown unit type is skipped.
    ASSERT_EQ(ana->DarTropas().DarNumElementos(), 2);
    EXPECT_EQ(cpu->DarTropas().DarNumElementos(), 1);
    for (auto* nodo = ana->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TVector2D punto = nodo->elemento->DarPosicion2D();
        // The distance is the sum of both axis offsets, so a troop 5 away in x and 6 in z passes
        // with 11. The limit leaves the planner room to spread the troops around the start.
        EXPECT_LT(std::abs(punto.x - 20.0f) + std::abs(punto.z - 20.0f), 12.0f);
    }
    // Only the computer player is given a strategy, and with it a brain that is already
    // initialised and tied to its own civilization.
    EXPECT_EQ(ana->DarEstrategia(), nullptr);
    ASSERT_NE(cpu->DarEstrategia(), nullptr);
    EXPECT_EQ(cpu->DarEstrategia()->GetTipo(), ESTRATEGIA_ESCARAMUZA);
    ASSERT_NE(cpu->DarEstrategia()->DarCerebro(), nullptr);
    EXPECT_TRUE(cpu->DarEstrategia()->DarCerebro()->EstaInicializado());
    EXPECT_EQ(cpu->DarEstrategia()->DarCivilizacion(), cpu);
}

TEST_F(InicioPartidaTest, TeamsMakeTheirAlliances) {
    struct TCaso {
        std::vector<int32_t> equipos;
        int alianzas;
    };
    // Players of equal team number are allied pair by pair: 1, 1, 2 gives one pair, 3, 3, 3 gives
    // three, and three different teams give none.
    const TCaso casos[] = {{{1, 1, 2}, 1}, {{3, 3, 3}, 3}, {{1, 2, 3}, 0}};
    const char16_t* nombres[] = {u"A", u"B", u"C"};
    for (const TCaso& caso : casos) {
        // Each case needs a freshly loaded mission, or the civilizations of the previous one would
        // be counted too. The pair of calls closes the current world and opens a new one, leaving
        // the last for the framework's own TearDown.
        TearDown();
        SetUp();
        std::vector<TJugadorSetup> setup;
        for (size_t i = 0; i < caso.equipos.size(); i++) {
            setup.push_back({nombres[i], caso.equipos[i], false, 20.0f + 5.0f * float(i), 20.0f,
                             {}});
        }
        Empezar(setup);
        EXPECT_EQ(AlianzasNuevas(), caso.alianzas) << caso.equipos[0] << caso.equipos[1]
                                                    << caso.equipos[2];
    }
}

TEST_F(InicioPartidaTest, NoActivarIAGivesNoComputerPlayerAStrategy) {
    // The option must be set before Empezar, because the strategies are handed out inside it.
    configuracion.sinIA = true;
    Empezar({{u"Cpu", 2, true, 30.0f, 15.0f, {}}});
    EXPECT_EQ(Civ(u"Cpu")->DarEstrategia(), nullptr);
}

TEST_F(InicioPartidaTest, AttitudesAreDrawnFromTheGameGeneratorAlikeOnEveryRun) {
    for (const char* actitud : {"AGRESIVA", "DEFENSIVA", "EXPANSIVA", "TORPE"}) {
        AnyadirActitud(actitud);
    }
    const char* nombres[] = {"AGRESIVA", "DEFENSIVA", "EXPANSIVA", "TORPE"};
    PonerSemillaAleatorio(1);
    // The expected attitudes are drawn here in advance, one for each computer player in setup
    // order. The limit of 3 keeps the index inside the four names should a draw come out as 4.
    const int32_t primera = std::min(AleatorioEntero(4), 3);
    const int32_t segunda = std::min(AleatorioEntero(4), 3);
    // Going back to the same seed makes the game start repeat the two draws above. One additional
    // draw before the attitudes are chosen would shift them and could break the comparison.
    PonerSemillaAleatorio(1);
    Empezar({{u"Uno", 2, true, 30.0f, 15.0f, {}}, {u"Dos", 3, true, 20.0f, 15.0f, {}}});
    EXPECT_EQ(Actitud(u"Uno"), nombres[primera]);
    EXPECT_EQ(Actitud(u"Dos"), nombres[segunda]);
    // A second machine from the same state draws the same.
    Civ(u"Uno")->PonerEstrategia(nullptr);
    Civ(u"Dos")->PonerEstrategia(nullptr);
    PonerSemillaAleatorio(1);
    // With the strategies removed and the seed restored, creating the computer players again must
    // give the same two attitudes. The civilizations stay, so only this last step of the start is
    // repeated.
    gestor.CrearJugadoresIA();
    EXPECT_EQ(Actitud(u"Uno"), nombres[primera]);
    EXPECT_EQ(Actitud(u"Dos"), nombres[segunda]);
}

TEST_F(InicioPartidaTest, TheFirstTroopPlacedInAFortressTakesItLaterOnesDoNot) {
    const TVector2D patio = CrearVector2D(48.0f, 42.0f);
    CFortaleza* fuerte = mundo.DarMapa().DarFortalezaEnPunto(patio);
    // The point must lie in a fortress of the sample mission, otherwise the ownership checks below
    // would have nothing to look at.
    ASSERT_NE(fuerte, nullptr);
    Empezar({{u"Ana", 1, false, 20.0f, 20.0f, {"VELITE"}},
             {u"Bea", 2, false, patio.x, patio.z, {"VELITE"}},
             {u"Cid", 3, false, patio.x, patio.z, {"VELITE"}}});
    // Bea and Cid start at the same point, so their order in the setup decides: Bea is placed
    // first and owns the fortress, and Cid's later arrival changes nothing. The owner is held as a
    // player, so it is compared with the civilization's player.
    EXPECT_EQ(fuerte->DarDuenyo(), Civ(u"Bea")->DarJugador());
    EXPECT_NE(fuerte->DarDuenyo(), Civ(u"Cid")->DarJugador());
}

TEST_F(InicioPartidaTest, AHumanTroopHoldsAndAttacksUnlessACenturionLeadsIt) {
    Empezar({{u"Ana", 1, false, 20.0f, 20.0f, {"VELITE", "CENTURION_ROMANO"}},
             {u"Cpu", 2, true, 30.0f, 15.0f, {"VELITE"}}});
    const std::vector<CTropa*> ana = Tropas(u"Ana");
    const std::vector<CTropa*> cpu = Tropas(u"Cpu");
    ASSERT_EQ(ana.size(), 2u);
    ASSERT_EQ(cpu.size(), 1u);
    // Makes sure that the second troop is really led by a centurion; without one, its case in the
    // table would test nothing new.
    ASSERT_GE(ana[1]->DarIdCenturion(), 0);
    struct TCaso {
        const char* que;
        const CTropa* tropa;
        bool mantiene;
    };
    const TCaso casos[] = {
        {"a human troop", ana[0], true},
        {"a human troop led by a centurion", ana[1], false},
        {"a computer player's troop", cpu[0], false},
    };
    constexpr uint32_t kMantenerYAtacar = CEREBRO_MANTENER_PUNTO | CEREBRO_OFENSIVO;
    for (const TCaso& caso : casos) {
        ASSERT_NE(caso.tropa->DarCerebro(), nullptr) << caso.que;
        // The mask leaves just the two flags in question. The comparison asks for both or neither,
        // so a troop with only one of them set fails either way.
        const uint32_t flags = caso.tropa->DarCerebro()->DarFlags() & kMantenerYAtacar;
        EXPECT_EQ(flags, caso.mantiene ? kMantenerYAtacar : 0u) << caso.que;
    }
}

// Every starting troop takes its soldiers' places along to where the planner puts it, and its
// soldiers, a lone centurion too, walk to them.
TEST_F(InicioPartidaTest, StartingTroopsTakeTheirSoldiersPlacesAlongAndTheSoldiersGoThere) {
    Empezar({{u"Ana", 1, false, 20.0f, 20.0f, {"VELITE", "LEGIONARIO", "CENTURION_ROMANO"}}});
    std::vector<CUnidad*> soldados;
    for (CTropa* tropa : Tropas(u"Ana")) {
        // The larger side of the formation bounds how far a soldier's place may lie from the
        // troop's position. Places left behind at the starting point would exceed it once the
        // troop has been set down farther away than that.
        const float alcance = std::max(tropa->DarAnchoFormacion(), tropa->DarFondoFormacion());
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            CUnidad* unidad = nodo->elemento;
            const TVector2D puesto = tropa->DarPosicionFormacion(
                unidad->DarFila(), unidad->DarColumna(), unidad->EsEspecial());
            EXPECT_LE(puesto.Diferencia(tropa->DarPosicion2D()).Modulo(), alcance + 0.5f)
                << tropa->DarNombreTipo() << "'s soldier's place stayed behind";
            soldados.push_back(unidad);
        }
    }
    ASSERT_FALSE(soldados.empty());
    // The place is worked out anew on each call, so the check follows a troop that moves or turns.
    // Half a unit of distance counts as arrived.
    auto enSuPuesto = [](const CUnidad* unidad) {
        const CTropa* tropa = unidad->DarTropa();
        const TVector2D puesto = tropa->DarPosicionFormacion(
            unidad->DarFila(), unidad->DarColumna(), unidad->EsEspecial());
        return puesto.Diferencia(unidad->DarPosicion2D()).Modulo() < 0.5f;
    };
    // The world runs until the soldiers have arrived, for at most 2000 steps. Running out of steps
    // is no failure in itself; the loop below checks each soldier and names the troop type of one
    // that is still away.
    for (int paso = 0; paso < 2000; paso++) {
        if (std::all_of(soldados.begin(), soldados.end(), enSuPuesto)) {
            break;
        }
        mundo.Actualizar();
    }
    for (const CUnidad* unidad : soldados) {
        EXPECT_TRUE(enSuPuesto(unidad)) << unidad->DarTropa()->DarNombreTipo();
    }
}

// The starting troops stand where the group planner puts them around the start with occupied
// points counted as free, rows one wide, a height tolerance of one, no heading, natural scale.
TEST_F(InicioPartidaTest, StartingTroopsStandWhereThePlannerPutsThemWithTheSetupsOptions) {
    // Two types alternate, so a planner that mixed up the order of the troops would be likely to
    // show in the positions.
    const std::vector<std::string> tipos = {"VELITE", "LEGIONARIO", "VELITE", "LEGIONARIO"};
    const TVector2D inicio = CrearVector2D(20.0f, 20.0f);
    Empezar({{u"Ana", 1, false, inicio.x, inicio.z, tipos}});
    std::vector<TVector2D> colocadas;
    CLista<int32_t> ids;
    for (CTropa* tropa : Tropas(u"Ana")) {
        // The positions are saved before the troops are moved back below. Handles and positions
        // are gathered in the same pass, so entry i of both belongs to the same troop.
        colocadas.push_back(tropa->DarPosicion2D());
        ids.Anyadir(tropa->DarHandle());
    }
    ASSERT_EQ(colocadas.size(), tipos.size());

    // The same troops, back at the start, planned by hand: a scattered formation's layout is
    // drawn at random, so only these troops measure as the planner saw them.
    for (CTropa* tropa : Tropas(u"Ana")) {
        // The troops return to the starting point because the game start planned them from there.
        tropa->PonerPosicion(TVector3{inicio.x, 0.0f, inicio.z}, true, 0, false);
    }
    const TOpcionesPlan opciones = {1, nullptr, 1.0f, 1.0f, nullptr, 0.0f, 1.0f};
    CListaPuntosPlan puntos;
    mundo.DarPlanificadorGrupos().PlanificarTropas({inicio.x, inicio.z, -1}, &ids, &puntos,
                                                   &opciones);
    // Stops the test if the number of points differs from that of the troops, since the loop below
    // uses one index for both.
    ASSERT_EQ(puntos.DarNumElementos(), int32_t(tipos.size()));
    size_t i = 0;
    // The planner returns its points in the order of the handles, so the iterator and the index
    // advance together.
    for (CIteradorLista<TPuntoPlan> it(&puntos); !it.Terminado(); it.Siguiente(), i++) {
        EXPECT_FLOAT_EQ(colocadas[i].x, it.DarElemento().x) << "troop " << i;
        EXPECT_FLOAT_EQ(colocadas[i].z, it.DarElemento().z) << "troop " << i;
    }
}

}  // namespace
