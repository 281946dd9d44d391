// The village: damage spread over its buildings, villagers on their routes drawn from the game's
// generator, its side from the troop holding it, the troops inside and its garrison, refills,
// the waiting list, the area in sight, the under-attack alert, and its save.
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "defs/DefPueblo.h"
#include "defs/FicheroDefiniciones.h"
#include "orders/Aleatorio.h"
#include "structures/FabricaEstructuras.h"
#include "structures/Guarnicion.h"
#include "structures/Pueblo.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/structures/EstructurasPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "troops/Critter.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"

namespace {

using prueba::CTerrenoColorPrueba;
using prueba::EstructurasPrueba;

// Three destructible houses along x (west, middle, east), a well that cannot be destroyed, one
// group of villagers with routes, and two chimneys.
std::string DefinicionPueblo(const char* tipo, int rutas, const char* grupos = "") {
    // The text uses the game's own definition format, with one brace block per village. Each call
    // gives one whole village, so results can be joined and passed to Cargar together. The
    // building order here is also the order of the lists that Vidas and Geometrias return.
    std::string texto = "*PUEBLO\r\n{\r\n*TIPO " + std::string(tipo) + "\r\n";
    for (const char* casa : {"-4.0 0.0", "0.0 0.0", "4.0 0.0"}) {
        texto += "*EDIFICIO { *MOTOR casa *POSICION " + std::string(casa) +
                 " *ORIENTACION 0.0 *FLAGS FLAG_DESTRUIBLE }\r\n";
    }
    // Without *FLAGS the well is not destructible, so it gets no share of the village's life and
    // reads 0 in Vidas. Its motor has no visual registered in SetUp, so its geometry reads as an
    // empty string.
    texto += "*EDIFICIO { *MOTOR pozo *POSICION 0.0 3.0 *ORIENTACION 0.0 }\r\n";
    texto += "*GRUPO_INDIVIDUOS\r\n{\r\n*INDIVIDUO ALDEANO\r\n*INDIVIDUO PASTOR\r\n";
    // Route r starts at x r - 5, so ten routes start at -5 to 4 and a villager's position tells
    // which route it took. Each has two orders: index 0 teleports to the start, index 1 walks to
    // (0, 6).
    for (int r = 0; r < rutas; r++) {
        texto += "*ORDEN { *TELETRANSPORTAR " + std::to_string(r - 5) +
                 " 2.0 *IR_A_PUNTO 0.0 6.0 1.0 sacar_agua }\r\n";
    }
    // The brace closes the first group before the extra text goes in, so grupos must hold whole
    // *GRUPO_INDIVIDUOS blocks.
    texto += "}\r\n" + std::string(grupos);
    texto += "*HUMOS { *POSICION 1.0 3.0 0.0 *POSICION -1.0 3.0 0.0 }\r\n}\r\n";
    return texto;
}

// Fixture for the village tests. SetUp registers the definitions and loads two village types
// through a real definitions file. The helpers then make villages, garrisons and troops in the
// world, and flatten the village's lists into vectors that can be compared in one expectation.
// Definitions that a test needs to change are kept as pointers.
class PuebloTest : public EstructurasPrueba {
protected:
    void SetUp() override {
        EstructurasPrueba::SetUp();
        // The 1000 is the village's life, which the damage tests divide among three houses. The
        // surround of 2.3 decides both the approach points and the cells of the area in sight.
        Definicion("ALDEA", 1000, 0, "", "PUEBLO")->anchoRodeo = 2.3f;
        Definicion("FUERTE", 500, 0, "", "GUARNICION");
        // The two names are the damaged stages that follow the whole one, "entera". A house
        // therefore has three stages, 0 to 2.
        Visual("casa", false, {"humeante", "hundida"});
        for (const char* tipo : {"ALDEANO", "PASTOR"}) {
            TDefUnidad* aldeano = CDefinicionesTropaPrueba::Unidad(tipo, tipo, -1, "CUADRO");
            aldeano->velocidad = 1.0f;
            aldeano->velocidadGiro = 1.0f;
        }
        soldado = CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA", -1, "CUADRO");
        especial = CDefinicionesTropaPrueba::Unidad("HONDERO", "INFANTERIA", -1, "CUADRO");
        // Special, so it can be refilled. At 2 inhabitants a soldier, the cost of a refill differs
        // from the number of soldiers and the two cannot be confused.
        especial->flags = FLAG_TROPA_ESPECIAL;
        especial->costeHabitantes = 2;
        explorador = CDefinicionesTropaPrueba::Unidad("BATIDOR", "INFANTERIA", -1, "CUADRO");
        // It carries both flags, so the refill test can show that being an explorer overrules
        // being special.
        explorador->flags = FLAG_TROPA_ESPECIAL | FLAG_EXPLORADOR;
        centurion = CDefinicionesTropaPrueba::Unidad("CENTURION", "CENTURION", 0, "CUADRO");
        // GALO has one group with ten routes. DOS_GRUPOS has two groups with a single route each,
        // so both groups own a route of index 0.
        Cargar(DefinicionPueblo("GALO", 10) +
               DefinicionPueblo("DOS_GRUPOS", 1,
                                "*GRUPO_INDIVIDUOS { *INDIVIDUO PASTOR *ORDEN { "
                                "*TELETRANSPORTAR 1.0 1.0 *IR_A_PUNTO 2.0 2.0 1.0 x } }\r\n"));
        roma = mundo.DarCivilizaciones()[0];
        galia = mundo.DarCivilizaciones()[1];
        // Seeded last, so each test starts from the same point of the generator whatever the setup
        // has drawn.
        PonerSemillaAleatorio(1);
    }
    void TearDown() override {
        // Only the save tests write this file. Removing one that does not exist merely fails, and
        // the result is ignored.
        std::remove(ruta.c_str());
        std::remove(rutaDefiniciones.c_str());
        EstructurasPrueba::TearDown();
    }

    void Cargar(const std::string& pueblos) {
        // Binary mode keeps the \r\n line ends as written on every platform.
        std::FILE* f = std::fopen(rutaDefiniciones.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(("{\r\n" + pueblos + "}\r\n").c_str(), f);
        std::fclose(f);
        ASSERT_EQ(CargarFicheroDefiniciones(rutaDefiniciones.c_str()), 0);
    }
    // A village of the definition at (16.5, 16.5) on the map's lists.
    CPueblo* Pueblo(const char* tipo = "GALO", int32_t habitantes = -1, int32_t maximo = -1) {
        // The checks are EXPECT because gtest's ASSERT macros return without a value and cannot be
        // used in a function that returns one. A test that deletes its village takes it off the
        // map with QuitarPueblo first, so that the map keeps no dangling pointer.
        auto* pueblo = new CPueblo;
        EXPECT_EQ(pueblo->Init(CrearVector3(16.5f, 0.0f, 16.5f), 0.0f, "ALDEA", "Aldea", &mundo,
                               habitantes, maximo, -1, nullptr, tipo),
                  0);
        EXPECT_GT(mundo.DarMapa().AnyadirPueblo(pueblo), 0);
        return pueblo;
    }
    // A garrison of the civilization linked to the village.
    CGuarnicion* Guarnicion(CPueblo* pueblo, CCivilizacion* civilizacion) {
        auto* guarnicion = new CGuarnicion;
        EXPECT_EQ(guarnicion->Init(CrearVector3(16.5f, 0.0f, 24.5f), 0.0f, "FUERTE", "Fuerte",
                                   &mundo, true),
                  0);
        EXPECT_GT(mundo.DarMapa().AnyadirEstructuraPropia(guarnicion), 0);
        guarnicion->PonerCivilizacion(civilizacion);
        guarnicion->HacerConocidaPorTodos();
        // The link is a handle and not a pointer, so a test can cut it with -1 and restore it
        // later while the garrison stays on the map.
        pueblo->PonerIdEnlazada(guarnicion->DarHandle());
        return guarnicion;
    }
    CTropa* Tropa(CCivilizacion* civilizacion, const char* tipo, int32_t soldados) {
        // Every troop starts at (6.5, 6.5), 10 cells from the village on both axes, which makes
        // the direction to it an exact diagonal.
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(6.5f, 0.0f, 6.5f),
                                         soldados, tipo, "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        return tropa;
    }
    std::vector<int32_t> Vidas(const CPueblo* pueblo) {
        std::vector<int32_t> vidas;
        // Follows list order, which is west, middle, east, well for the villages built by
        // DefinicionPueblo.
        for (auto* n = pueblo->DarEdificios().DarCabeza(); n; n = n->siguiente) {
            vidas.push_back(n->elemento->DarVida());
        }
        return vidas;
    }
    std::vector<std::string> Geometrias(const CPueblo* pueblo) {
        std::vector<std::string> geometrias;
        for (auto* n = pueblo->DarEdificios().DarCabeza(); n; n = n->siguiente) {
            geometrias.push_back(n->elemento->DarGeometria());
        }
        return geometrias;
    }
    // Group, individual and route of each villager, in order.
    static std::vector<std::tuple<int32_t, int32_t, int32_t>> Aldeanos(const CPueblo* pueblo) {
        // The numbers are copied out, so the result can still be compared after the village is
        // deleted.
        std::vector<std::tuple<int32_t, int32_t, int32_t>> aldeanos;
        for (auto* n = pueblo->DarAldeanos().DarCabeza(); n; n = n->siguiente) {
            aldeanos.emplace_back(n->elemento->grupo, n->elemento->individuo, n->elemento->ruta);
        }
        return aldeanos;
    }
    int PasarPueblo(CPueblo* pueblo, bool escribir) {
        // One call does both directions: escribir true saves the village to ruta, false loads it
        // from there. It gives 0 on success and 1 when the load is refused.
        return prueba::PasarEnMundo(ruta, escribir, pueblo, &mundo);
    }

    TDefUnidad* soldado = nullptr;
    TDefUnidad* especial = nullptr;
    TDefUnidad* explorador = nullptr;
    TDefUnidad* centurion = nullptr;
    CCivilizacion* roma = nullptr;
    CCivilizacion* galia = nullptr;
    std::string ruta = prueba::RutaTemporal("pueblo", "pueblo.gam");
    std::string rutaDefiniciones = prueba::RutaTemporal("pueblo", "Pueblos.dat");
    CDefinicionesTropaPrueba definiciones;
    prueba::CEscenarioEstructurasPrueba escenario;
};

// --- buildings ---

TEST_F(PuebloTest, DamageTakesTheNearestBuildingsInTurnAndShowsTheirStages) {
    CPueblo* pueblo = Pueblo();
    EXPECT_EQ(pueblo->DarEdificiosDestruibles(), 3);
    // 1000 / 3 rounds down to 333. The point left over belongs to no house, so the houses' lives
    // can add up to one less than the village's.
    EXPECT_EQ(pueblo->DarVidaPorEdificio(), 333);
    EXPECT_EQ(Vidas(pueblo), (std::vector<int32_t>{333, 333, 333, 0}));
    // Nearest the east house: it falls, the middle one takes the rest.
    (void)pueblo->RecibirDanyo(500, 0, CrearVector2D(21.0f, 16.5f));
    EXPECT_EQ(pueblo->DarVida(), 500);
    // The hit at x 21 is 0.5 from the east house at 20.5 and 4.5 from the middle one. The east
    // house loses its whole 333, and the remaining 167 leave the middle one with 333 - 167 = 166.
    EXPECT_EQ(Vidas(pueblo), (std::vector<int32_t>{333, 166, 0, 0}));
    // The east house has lost its full share, which would give stage 3 x 333 / 333 = 3. The cap at
    // 2 keeps it on the last stage that exists.
    EXPECT_EQ(Geometrias(pueblo),
              (std::vector<std::string>{"entera", "humeante", "hundida", ""}))
        << "the middle one at stage min(3 x 167 / 333, 2) = 1; the well has no visual";
    pueblo->Curar(200);
    // Healing ignores where the damage fell. The middle house takes 167 of the 200 to be whole
    // again, and the 33 left go to the east one.
    EXPECT_EQ(Vidas(pueblo), (std::vector<int32_t>{333, 333, 33, 0})) << "healed in list order";
}

TEST_F(PuebloTest, OnEqualDistanceTheEarlierBuildingIsHit) {
    CPueblo* pueblo = Pueblo();
    (void)pueblo->RecibirDanyo(10, 0, CrearVector2D(14.5f, 16.5f));
    // The damage of 10 is far below one share, so a single house changes and shows which one the
    // tie picks.
    EXPECT_EQ(Vidas(pueblo), (std::vector<int32_t>{323, 333, 333, 0}))
        << "west and middle both 2 away";
}

TEST_F(PuebloTest, BuildingsThatCannotBeDestroyedTakeNothing) {
    // The house has no *FLAGS, so the village has no destructible building at all. The share of
    // life must then come out as 0 instead of dividing by a count of zero.
    Cargar("*PUEBLO\r\n{\r\n*TIPO ROCAS\r\n*EDIFICIO { *MOTOR casa *POSICION 0 0 }\r\n}\r\n");
    CPueblo* pueblo = Pueblo("ROCAS");
    EXPECT_EQ(pueblo->DarVidaPorEdificio(), 0);
    (void)pueblo->RecibirDanyo(700, 0, CrearVector2D(16.5f, 16.5f));
    // The village itself still loses life, 1000 - 700 = 300, even when no building can take any of
    // it.
    EXPECT_EQ(pueblo->DarVida(), 300);
    EXPECT_EQ(Vidas(pueblo), std::vector<int32_t>{0});
    // With a share of 0 there is no loss to measure a stage from, so the house keeps its whole
    // look.
    EXPECT_EQ(Geometrias(pueblo), std::vector<std::string>{"entera"});
}

TEST_F(PuebloTest, BuildingModelsArePresentationOnly) {
    // Headless, and with a visual world that cannot load the models: the village stands.
    CPueblo* sinEscenario = Pueblo();
    EXPECT_EQ(sinEscenario->DarEdificios().DarNumElementos(), 4);
    // An id of -1 means the building has no model. The building itself is still in the list,
    // because the simulation must not depend on what is drawn.
    EXPECT_EQ(sinEscenario->DarEdificios().DarCabeza()->elemento->DarIdModelo(), -1);
    CEscenarioVisualPrueba sinModelos;
    mundo.PonerEscenarioVisual(&sinModelos);
    CPueblo* modelosFallidos = Pueblo();
    EXPECT_EQ(modelosFallidos->DarEdificios().DarNumElementos(), 4);
    (void)modelosFallidos->RecibirDanyo(400, 0, CrearVector2D(21.0f, 16.5f));
    // The damage spreads as it does with models: 333 on the east house, then 67 on the middle one,
    // 333 - 67 = 266.
    EXPECT_EQ(Vidas(modelosFallidos), (std::vector<int32_t>{333, 266, 0, 0}));
    mundo.DarMapa().QuitarPueblo(modelosFallidos);
    delete modelosFallidos;

    // Replaces the local world that cannot load models with the fixture's, which can and which
    // records what it is given.
    mundo.PonerEscenarioVisual(&escenario);
    CPueblo* conModelos = Pueblo();
    // The well counts among the four although it has no visual. The first village was made
    // headless and is given no models afterwards, or there would be more than five.
    EXPECT_EQ(escenario.modelos.size(), 4u + 1u) << "the village's own and one per building";
    EXPECT_EQ(escenario.Objeto(conModelos->DarEdificios().DarCabeza()->elemento->DarIdModelo())
                  ->geometria,
              "entera");
    auto* falto = new CPueblo;
    EXPECT_EQ(falto->Init(CrearVector3(8.5f, 0.0f, 8.5f), 0.0f, "ALDEA", "Otra", &mundo, -1, -1,
                          -1, nullptr, "NINGUNO"),
              1)
        << "an unknown village definition";
    // Its Init failed and it was never put on the map, so the test still owns it and can delete it
    // directly.
    delete falto;
}

TEST_F(PuebloTest, ShadowsArePaintedOnceAndGiveTheGroundBackWithTheirStage) {
    // Only the whole stage gets a shadow grid. It has to be filled in before the village is made,
    // because the shadow is already on the ground when Pueblo returns.
    TGeometriaVisual* entera = BuscarDefVisual("casa")->normal[0];
    ASSERT_EQ(entera->sombra.Init(2, 2), 0);
    for (int i = 0; i < 2; i++) {
        for (int j = 0; j < 2; j++) {
            entera->sombra[i][j] = 0x10;
        }
    }
    mundo.PonerEscenarioVisual(&escenario);
    CPueblo* pueblo = Pueblo();
    const uint32_t suelo = CTerrenoColorPrueba::kColorSuelo;
    // The grid value 0x10 is taken from each of the three colour channels. One subtraction does
    // this as long as no channel of the ground is below 0x10, since nothing then borrows from its
    // neighbour.
    const uint32_t sombra = suelo - 0x101010;
    // The east house stands at (20.5, 16.5): texel (41, 33) lies under its grid.
    auto texel = [&] { return escenario.colores.DarColor(41, 33); };
    // There are two texels to a cell: 20.5 x 2 = 41 and 16.5 x 2 = 33. The lambda reads the colour
    // afresh at each call.
    EXPECT_EQ(texel(), sombra);
    pueblo->PintarSombras(true);
    pueblo->RefrescarAspecto();
    EXPECT_EQ(texel(), sombra) << "repainting restores first: no second darkening";
    (void)pueblo->RecibirDanyo(200, 0, CrearVector2D(21.0f, 16.5f));
    // A loss of 200 gives stage 3 x 200 / 333 = 1. The old shadow must be taken off even though
    // the new stage paints none.
    EXPECT_EQ(texel(), suelo) << "the damaged stage has no shadow grid";
}

// --- villagers ---

TEST_F(PuebloTest, VillagersFollowThePopulationOverTheRoutes) {
    CPueblo* pueblo = Pueblo("GALO", 100, 500);
    pueblo->Actualizar();
    EXPECT_EQ(pueblo->DarAldeanos().DarNumElementos(), 2) << "100 x 10 routes / 500";
    // 500 x 10 / 500 = 10, as many villagers as routes. One update has to add the eight that are
    // missing.
    pueblo->PonerHabitantes(500);
    pueblo->Actualizar();
    ASSERT_EQ(pueblo->DarAldeanos().DarNumElementos(), 10);
    std::vector<bool> rutas(10, false);
    // Here ruta is the villager's route index and hides the fixture's file path. Ten villagers on
    // ten different indexes also means that no route is left empty.
    for (const auto& [grupo, individuo, ruta] : Aldeanos(pueblo)) {
        EXPECT_FALSE(rutas[ruta]) << "each on a route of its own";
        rutas[ruta] = true;
    }
}

TEST_F(PuebloTest, ARouteIndexTakenInAnotherGroupIsNotFree) {
    CPueblo* pueblo = Pueblo("DOS_GRUPOS", 500, 500);
    // The population is at its maximum, so what stops a second villager is the route. A route
    // counts as taken by its index alone, whatever group it belongs to.
    pueblo->Actualizar();
    EXPECT_EQ(pueblo->DarAldeanos().DarNumElementos(), 1)
        << "both groups have only route 0, and the first villager holds it";
}

TEST_F(PuebloTest, ABurningVillageLosesItsVillagersAndMakesNone) {
    CPueblo* pueblo = Pueblo("GALO", 500, 500);
    pueblo->Actualizar();
    // There must be villagers before the fire, or finding none afterwards would prove nothing.
    ASSERT_GT(pueblo->DarAldeanos().DarNumElementos(), 0);
    pueblo->SumarFuego(kFuegoVisibleEstructura);
    // The first update shows that the villagers go, the later ones that no others are made in
    // their place.
    for (int tick = 0; tick < 3; tick++) {
        pueblo->Actualizar();
        EXPECT_EQ(pueblo->DarAldeanos().DarNumElementos(), 0) << tick;
    }
}

TEST_F(PuebloTest, OneSeedMakesTheSameVillagers) {
    std::vector<std::tuple<int32_t, int32_t, int32_t>> primeros;
    for (int vez = 0; vez < 2; vez++) {
        // Seeded before the village is made, so all draws from its Init onward repeat in the
        // second round.
        PonerSemillaAleatorio(77);
        CPueblo* pueblo = Pueblo("GALO", 300, 500);
        pueblo->Actualizar();
        if (vez == 0) {
            primeros = Aldeanos(pueblo);
            // 300 x 10 / 500 = 6 villagers, enough for a different order of draws to show.
            EXPECT_EQ(primeros.size(), 6u);
        } else {
            EXPECT_EQ(Aldeanos(pueblo), primeros);
        }
        // The first village goes before the second is made, so both rounds start with the same
        // map.
        mundo.DarMapa().QuitarPueblo(pueblo);
        delete pueblo;
    }
}

TEST_F(PuebloTest, AVillagerWalksItsRouteAndGoesAtItsEnd) {
    CPueblo* pueblo = Pueblo("GALO", 50, 500);
    pueblo->Actualizar();
    ASSERT_EQ(pueblo->DarAldeanos().DarNumElementos(), 1);
    // This points into the village's own list, so it is good only until the villager leaves. The
    // loop below therefore looks at the count and not at aldeano.
    const TAldeano* aldeano = pueblo->DarAldeanos().DarCabeza()->elemento;
    EXPECT_EQ(aldeano->orden, 1) << "teleported, then sent walking in the same tick";
    // Route 0, for example, starts at 16.5 - 5 = 11.5. The tolerance of 1 covers the step already
    // walked in this first update.
    EXPECT_NEAR(aldeano->critter->DarPosicion2D().x, 16.5f + static_cast<float>(aldeano->ruta - 5),
                1.0f)
        << "from its route's start, turned and moved by the village";
    int tick = 0;
    // The limit of 400 ticks makes a villager that never arrives fail the test instead of hanging
    // it.
    for (; tick < 400 && pueblo->DarAldeanos().DarNumElementos() > 0; tick++) {
        // With no inhabitants 0 x 10 / 500 = 0 villagers are wanted, so the one that leaves is not
        // replaced and the count can reach zero.
        pueblo->PonerHabitantes(0);
        pueblo->Actualizar();
    }
    EXPECT_EQ(pueblo->DarAldeanos().DarNumElementos(), 0) << "past its last order it goes";
}

// --- side, troops and garrison ---

TEST_F(PuebloTest, TheSideIsTheHolderThenTheFirstInsideThenTheGarrison) {
    CPueblo* pueblo = Pueblo();
    EXPECT_EQ(pueblo->DarCivilizacion(), mundo.DarCivilizacionNeutral());
    CGuarnicion* guarnicion = Guarnicion(pueblo, roma);
    EXPECT_EQ(pueblo->DarGuarnicionVisible(-1), guarnicion);
    EXPECT_EQ(pueblo->DarCivilizacion(), roma);
    CTropa* dentro = Tropa(galia, "SOLDADO", 4);
    // Added straight to the list instead of through EntrarTropa, so the troop is inside without
    // holding the village.
    ASSERT_NE(pueblo->DarTropasDentro().Anyadir(dentro->DarHandle()), nullptr);
    EXPECT_EQ(pueblo->DarCivilizacion(), galia);
    // Emptied so that Gaul's side below comes from the chief who holds the village and not from
    // the troop inside.
    pueblo->DarTropasDentro().Init();

    // A lone centurion of the other side takes the village and turns the garrison.
    CTropa* jefe = Tropa(galia, "CENTURION", 1);
    pueblo->EntrarTropa(jefe->DarHandle());
    EXPECT_EQ(pueblo->DarTropaRetenida(), jefe->DarHandle());
    EXPECT_EQ(pueblo->DarCivilizacion(), galia);
    EXPECT_EQ(guarnicion->DarCivilizacion(), galia);
    // An id of -1 means no holder, so the side falls back to the garrison, which the chief has
    // already turned.
    pueblo->EntrarTropa(-1);
    EXPECT_EQ(pueblo->DarCivilizacion(), galia) << "kept through the garrison";

    pueblo->EntrarTropa(jefe->DarHandle() + 1000);
    // A stale holder does not fall through to the garrison. The result is null, which is not the
    // neutral civilization, so callers have to allow for it.
    EXPECT_EQ(pueblo->DarCivilizacion(), nullptr) << "a held id that names no troop";
    pueblo->SacarTropa();
    EXPECT_EQ(pueblo->DarTropaRetenida(), -1) << "a stale held troop is let go";
}

TEST_F(PuebloTest, AGarrisonUnknownOrFallenGuardsNothing) {
    CPueblo* pueblo = Pueblo();
    CGuarnicion* guarnicion = Guarnicion(pueblo, roma);
    // The village takes its hostility from the garrison, which is Roman here.
    EXPECT_TRUE(pueblo->EsHostilPara(galia));
    pueblo->PonerIdEnlazada(-1);
    EXPECT_EQ(pueblo->DarGuarnicionVisible(-1), nullptr);
    EXPECT_FALSE(pueblo->EsHostilPara(galia)) << "no garrison: nobody's enemy";
    pueblo->PonerIdEnlazada(guarnicion->DarHandle());
    // The link is whole again, so the null below comes from the garrison having no life left.
    guarnicion->PonerVida(0);
    EXPECT_EQ(pueblo->DarGuarnicionVisible(-1), nullptr);
    EXPECT_EQ(pueblo->DarGuarnicionVisible(12), nullptr) << "no such player";
}

TEST_F(PuebloTest, SpecialTroopsComingInAreQueuedForTheirMissingSoldiersAndHealed) {
    CPueblo* pueblo = Pueblo("GALO", 100, 500);
    CTropa* honderos = Tropa(roma, "HONDERO", 8);
    // Hurt down to 1, so that the full life of 10 checked below can only come from the healing.
    honderos->DarUnidades().DarCabeza()->elemento->PonerVida(1);
    pueblo->RellenarTropa(honderos->DarHandle());
    ASSERT_EQ(pueblo->DarCola().DarNumElementos(), 1);
    const TEntradaEntrenamiento* entrada = pueblo->DarCola().DarCabeza()->elemento;
    EXPECT_EQ(entrada->deseados, 4) << "12 places, 8 soldiers";
    EXPECT_EQ(entrada->id, honderos->DarHandle());
    // The entry refills the troop named by id; it does not train a new one.
    EXPECT_EQ(entrada->tropaNueva, 0);
    // The inhabitants are paid when the entry is queued, not when the soldiers appear: 100 - 4 x 2
    // = 92.
    EXPECT_EQ(pueblo->DarHabitantes(), 100 - 8) << "4 soldiers at 2 inhabitants each";
    EXPECT_EQ(honderos->DarUnidades().DarCabeza()->elemento->DarVida(), 10);

    CTropa* batidores = Tropa(roma, "BATIDOR", 4);
    batidores->DarUnidades().DarCabeza()->elemento->PonerVida(1);
    pueblo->RellenarTropa(batidores->DarHandle());
    // The one entry is still the slingers'. Healing and refilling are separate, so the explorers
    // get the first without the second.
    EXPECT_EQ(pueblo->DarCola().DarNumElementos(), 1) << "an explorer gets no refill";
    EXPECT_EQ(batidores->DarUnidades().DarCabeza()->elemento->DarVida(), 10);

    CTropa* soldados = Tropa(roma, "SOLDADO", 4);
    pueblo->RellenarTropa(soldados->DarHandle());
    EXPECT_EQ(pueblo->DarCola().DarNumElementos(), 1) << "only special troops";
}

TEST_F(PuebloTest, AFinishedRefillJoinsTheTroopBoundToTheVillage) {
    // Changed in the definition that all troops of this type share.
    especial->costeEntrenamiento = 0.1f;  // one tick a soldier
    CPueblo* pueblo = Pueblo("GALO", 100, 500);
    Guarnicion(pueblo, roma);  // without one, the troops inside are sent out
    CTropa* honderos = Tropa(roma, "HONDERO", 10);
    ASSERT_NE(pueblo->DarTropasDentro().Anyadir(honderos->DarHandle()), nullptr);
    pueblo->RellenarTropa(honderos->DarHandle());
    ASSERT_EQ(pueblo->DarCola().DarNumElementos(), 1);
    // Two soldiers are missing from 12, so the list empties well within the 50 ticks, which only
    // keep a stuck queue from looping for ever.
    for (int tick = 0; tick < 50 && pueblo->DarCola().DarNumElementos() > 0; tick++) {
        pueblo->Actualizar();
    }
    EXPECT_EQ(pueblo->DarCola().DarNumElementos(), 0);
    ASSERT_EQ(honderos->DarUnidades().DarNumElementos(), 12);
    // On a list of units DarCola is the last node, while on the village it is the training queue.
    // New soldiers join at the tail and carry the village's handle.
    EXPECT_EQ(honderos->DarUnidades().DarCola()->elemento->DarIdEstructura(), pueblo->DarHandle());
    EXPECT_EQ(honderos->DarUnidades().DarCabeza()->elemento->DarIdEstructura(), -1)
        << "only the new soldiers";
}

TEST_F(PuebloTest, ATroopApproachesOnItsSideAndASoldierOnTheSurround) {
    CPueblo* pueblo = Pueblo();
    CTropa* tropa = Tropa(roma, "SOLDADO", 4);  // at (6.5, 6.5): south-west of the village
    TVector2D punto;
    int muralla = 0;
    pueblo->DarPosicion(tropa, &punto, &muralla);
    // muralla starts at 0, so finding -1 shows that the call wrote it.
    EXPECT_EQ(muralla, -1);
    // Half the surround toward the troop lies on the village's own cells: one step further.
    const float paso = (0.5f * 2.3f + 1.0f) / std::sqrt(2.0f);
    // The step is 0.5 x 2.3 + 1 = 2.15 along the diagonal, about 1.52 on each axis, which puts the
    // point near (14.98, 14.98).
    EXPECT_NEAR(punto.x, 16.5f - paso, 1e-4f);
    EXPECT_NEAR(punto.z, 16.5f - paso, 1e-4f);
    CUnidad* soldado = tropa->DarUnidades().DarCabeza()->elemento;
    // The wall argument may be null when the caller has no use for it. The local soldado hides the
    // fixture's definition of that name.
    pueblo->DarPosicion(soldado, &punto, nullptr);
    EXPECT_NEAR(std::hypot(punto.x - 16.5f, punto.z - 16.5f), 2.3f, 1e-4f)
        << "on the whole surround";
}

TEST_F(PuebloTest, WhenTheGarrisonFallsTheTroopsInsideAreSentOutAndTrainingStops) {
    CPueblo* pueblo = Pueblo("GALO", 100, 500);
    CGuarnicion* guarnicion = Guarnicion(pueblo, roma);
    CTropa* honderos = Tropa(roma, "HONDERO", 8);
    // The id that names no troop goes in ahead of the real one, so the village meets it first when
    // it goes through the list.
    ASSERT_NE(pueblo->DarTropasDentro().Anyadir(honderos->DarHandle() + 1000), nullptr);
    ASSERT_NE(pueblo->DarTropasDentro().Anyadir(honderos->DarHandle()), nullptr);
    pueblo->RellenarTropa(honderos->DarHandle());
    pueblo->Actualizar();
    EXPECT_EQ(pueblo->DarCola().DarNumElementos(), 1) << "trains while the garrison stands";
    // The flag is added to the state the garrison already has. It stays linked and on the map, so
    // the flag alone makes it stop guarding the village.
    guarnicion->PonerEstado(guarnicion->DarEstado() | kEstadoEstructuraRetirada);
    pueblo->Actualizar();
    EXPECT_EQ(pueblo->DarCola().DarNumElementos(), 0);
    EXPECT_EQ(pueblo->DarTropasDentro().Buscar(honderos->DarHandle() + 1000), nullptr)
        << "a troop that is gone leaves the list";
}

TEST_F(PuebloTest, TheUnderAttackAlertComesOnceToTheLocalOwner) {
    CModoJuegoPrueba modo;
    mundo.PonerModoJuego(&modo);
    CPueblo* pueblo = Pueblo();
    CTropa* jefe = Tropa(roma, "CENTURION", 1);
    CTropa* atacante = Tropa(galia, "SOLDADO", 4);
    pueblo->EntrarTropa(jefe->DarHandle());
    pueblo->AnyadirAtacante(atacante->DarHandle());
    atacante->DarComportamiento()->PonerEnCombateRaiz(true);
    // Rome holds the village and it is under attack, but no alert may come while Rome is not
    // played locally.
    pueblo->Actualizar();
    EXPECT_TRUE(modo.interfaz.avisos.empty()) << "nobody plays Rome on this machine";
    roma->PonerLocal(true);
    // A village without a garrison sends its troop out; the chief goes back in.
    pueblo->EntrarTropa(jefe->DarHandle());
    // The attack goes on over several updates and must still give a single alert.
    for (int tick = 0; tick < 3; tick++) {
        pueblo->Actualizar();
    }
    ASSERT_EQ(modo.interfaz.avisos.size(), 1u);
    EXPECT_EQ(modo.interfaz.avisos[0].idEnte, pueblo->DarHandle());
    // The mode is a local of this test and the world outlives it, so the world must let go of the
    // pointer here.
    mundo.PonerModoJuego(nullptr);
}

// --- the waiting list ---

TEST_F(PuebloTest, TroopsWaitTheirTurnAndStaleOnesAreDropped) {
    CPueblo* pueblo = Pueblo();
    CTropa* a = Tropa(roma, "SOLDADO", 4);
    CTropa* b = Tropa(roma, "SOLDADO", 4);
    EXPECT_TRUE(pueblo->EsPrimeroEnEspera(b->DarHandle())) << "an empty list lets anyone in";
    // The result is the troop's place in the list, counted from 1.
    EXPECT_EQ(pueblo->AnyadirEspera(a->DarHandle()), 1);
    EXPECT_EQ(pueblo->AnyadirEspera(b->DarHandle()), 2);
    EXPECT_TRUE(pueblo->EsPrimeroEnEspera(a->DarHandle()));
    EXPECT_FALSE(pueblo->EsPrimeroEnEspera(b->DarHandle()));
    // The troop is in the list, yet a plain entry in second place does not count for
    // EstaEsperando. A priority entry does, as the next lines show.
    EXPECT_FALSE(pueblo->EstaEsperando(b->DarHandle()));
    pueblo->AnyadirEsperaPrioridad(b);
    EXPECT_TRUE(pueblo->EstaEsperando(b->DarHandle()));
    // The troop has two entries by now, the plain one and the priority one, and both must go.
    pueblo->QuitarEspera(b->DarHandle());
    EXPECT_EQ(pueblo->DarEspera().DarNumElementos(), 1) << "every entry of the troop";
    (void)pueblo->AnyadirEspera(a->DarHandle() + 1000);
    // The troop takes the village while its own entry is still in the list. That leaves one entry
    // for the holder and one for an id without a troop, and LimpiarEspera drops both.
    pueblo->EntrarTropa(a->DarHandle());
    pueblo->LimpiarEspera();
    EXPECT_EQ(pueblo->DarEspera().DarNumElementos(), 0) << "the holder and a gone troop";
}

// --- the area in sight ---

TEST_F(PuebloTest, TheAreaInSightIsTheCellsAroundTheCentre) {
    CPueblo* pueblo = Pueblo();
    // Radius 2.3: 3 x 3 cells from (15, 15) to (17, 17).
    struct Caso {
        int x, z;
        bool visible;
    } casos[] = {{15, 15, true}, {17, 17, true}, {16, 17, true}, {14, 16, false},
                 {18, 16, false}, {16, 18, false}};
    for (const Caso& caso : casos) {
        // Reset for each case, so the cell set next is the only one that can bring the village
        // into sight. One seen cell of the nine is enough, and the cells at 14 and 18 lie just
        // outside.
        mundo.DarMapaVisibilidad(0)->Reiniciar(true);
        mundo.DarMapaVisibilidad(0)->PonerCelda(caso.x, caso.z, 0x7F);
        EXPECT_EQ(pueblo->EsZonaVisible(0), caso.visible) << caso.x << ", " << caso.z;
    }
    EXPECT_FALSE(pueblo->EsZonaVisible(5)) << "a player without civilization";
}

// --- save ---

TEST_F(PuebloTest, SaveLoadSaveGivesTheSameBytes) {
    CPueblo* pueblo = Pueblo("GALO", 300, 500);
    pueblo->Actualizar();
    // A second update moves the six villagers along their routes, so the save has to carry walks
    // already under way.
    pueblo->Actualizar();
    (void)pueblo->RecibirDanyo(400, 0, CrearVector2D(12.0f, 16.5f));
    CTropa* tropa = Tropa(roma, "SOLDADO", 4);
    (void)pueblo->AnyadirEspera(tropa->DarHandle());
    // The same troop is entered once plainly and once with priority, which makes the two entries
    // expected after loading.
    pueblo->AnyadirEsperaPrioridad(tropa);
    // Copied now, because the original village is deleted before the loaded one can be compared
    // with it.
    const auto aldeanos = Aldeanos(pueblo);
    const auto vidas = Vidas(pueblo);
    ASSERT_EQ(PasarPueblo(pueblo, true), 0);
    const prueba::TBytesArchivo primera = prueba::Leer(ruta);
    mundo.DarMapa().QuitarPueblo(pueblo);
    delete pueblo;

    // Made from its class code and never given an Init, so what it holds after loading comes from
    // the save.
    auto* cargado = static_cast<CPueblo*>(CrearEstructuraPorTipo(kCodigoClasePueblo));
    ASSERT_EQ(PasarPueblo(cargado, false), 0);
    EXPECT_EQ(Aldeanos(cargado), aldeanos);
    EXPECT_EQ(Vidas(cargado), vidas);
    // The 400 points fell at x 12, next to the west house at 12.5, which lost all its 333 and
    // shows its last stage.
    EXPECT_EQ(Geometrias(cargado)[0], "hundida");
    EXPECT_EQ(cargado->DarEspera().DarNumElementos(), 2);
    EXPECT_EQ(cargado->DarTipoEstructura(), PUEBLO);
    ASSERT_EQ(PasarPueblo(cargado, true), 0);
    // Comparing the bytes of a second save also covers saved fields that the expectations above do
    // not look at.
    EXPECT_EQ(prueba::Leer(ruta), primera);
    delete cargado;
}

TEST_F(PuebloTest, ACountPastTheEndOfTheSaveIsRefused) {
    CPueblo* pueblo = Pueblo("GALO", 300, 500);
    pueblo->Actualizar();
    ASSERT_EQ(PasarPueblo(pueblo, true), 0);
    prueba::TBytesArchivo bytes = prueba::Leer(ruta);
    // The waiting list's count is the last 4 bytes before the closing block step: make it huge.
    ASSERT_GE(bytes.size(), 4u);
    // Four bytes of 0x7F read as 2139062143 in either byte order. That is positive as a signed
    // number, so a check for negative counts alone would let it through.
    for (size_t i = bytes.size() - 4; i < bytes.size(); i++) {
        bytes[i] = 0x7F;
    }
    prueba::Escribir(ruta, bytes);
    auto* cargado = static_cast<CPueblo*>(CrearEstructuraPorTipo(kCodigoClasePueblo));
    EXPECT_EQ(PasarPueblo(cargado, false), 1);
    // Loading stopped halfway, and the destructor must still cope with what had been filled in by
    // then.
    delete cargado;
}

}  // namespace
