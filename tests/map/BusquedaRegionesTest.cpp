// Searches over the regions: failures, one-leaf paths, who passes a gate, the order of equal
// costs in the open list, and the computer player's costs.
#include <cfloat>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/MapaInfluencia.h"
#include "ai/strategies/CerebroIA.h"
#include "map/BusquedaRegiones.h"
#include "map/PlanificadorRegiones.h"
#include "structures/Puente.h"
#include "tests/map/CaminosPrueba.h"
#include "troops/Civilizacion.h"

namespace {

// Construir passes these masks to the planner, so the regions in every test are cut for this one
// movement class. Where a test expects a cell to block or to be open, it is so for these masks.
constexpr TClaseMovimiento kClase{0x1080C1, 0x904, 0};
constexpr int kDuenyo = 1;
constexpr int kEnemigo = 2;

// An influence map whose value depends only on the grid column, as the test sets it.
class CInfluenciaPorColumnas : public CMapaInfluencia {
public:
    // The first span that holds gx wins, and its upper end is left out: with {8, 16, -3000} column
    // 15 gives -3000 and column 16 already falls back to resto.
    float DarValor(int gx, int) const override {
        for (const auto& tramo : tramos) {
            if (gx >= tramo.desde && gx < tramo.hasta) {
                return tramo.valor;
            }
        }
        return resto;
    }
    struct TTramo {
        int desde;
        int hasta;
        float valor;
    };
    std::vector<TTramo> tramos;
    // 600 is high enough to add no cost to a region, as the table in InfluenceValuesMapToCosts
    // shows, so a brain left as it is searches like no brain at all.
    float resto = 600.0f;
};

// A brain that hands out its map and counts the requests.
class CCerebroGrabado : public CCerebroIA {
public:
    CMapaInfluencia* DarMapaInfluencia() override {
        // The count lets a test tell one request per search from one request per region entered.
        pedidas++;
        return &influencia;
    }
    CInfluenciaPorColumnas influencia;
    int pedidas = 0;
};

class BusquedaRegionesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(mundo.Reiniciar(), 0); }

    CMapaLogico& Mapa() { return mundo.DarMapa(); }
    // Call it after the cells are written and before DarRegion or a search, because the regions
    // are cut from the cells as they stand at that moment.
    void Construir() {
        ASSERT_EQ(planificador.Construir(&Mapa(), kClase.mascaraCasilla, kClase.mascaraTerreno,
                                         kClase.variante),
                  0);
    }
    // A jugador of -1 searches for nobody in particular. RelajarVecino is handed in as the step
    // that costs a neighbour and files it in the open list; the tests with a brain go through
    // BuscarCamino instead.
    bool Buscar(TCasilla desde, TCasilla hasta, int jugador) {
        return planificador.BuscarCaminoRegiones(desde, hasta, &regiones, jugador,
                                                 &CPlanificadorRegiones::RelajarVecino);
    }

    void CargarFortaleza() {
        puerta = CargarFortalezaConPuerta(&mundo, kDuenyo);
        Construir();
    }

    CMundo mundo;
    CPlanificadorRegiones planificador;
    CListaRegiones regiones;
    CPuerta* puerta = nullptr;  // owned by the map
};

TEST_F(BusquedaRegionesTest, AnImpassableGoalFailsAtOnce) {
    ASSERT_EQ(CargarMapaAscii(&Mapa(), &mundo, {"..........~....."}), 0);
    Construir();
    // The stale entry makes the later count of 0 mean something: a failed search has to empty the
    // caller's list, not just leave it alone.
    regiones.Anyadir(planificador.DarRaiz());
    // The id goes up by one even for a search that fails at once. A region opened by a search
    // carries that search's id, so a different id on the start region shows that it was never
    // opened.
    int32_t id = planificador.DarIdBusqueda();
    EXPECT_FALSE(Buscar({0, 0}, {10, 0}, -1));
    EXPECT_EQ(regiones.DarNumElementos(), 0);
    EXPECT_EQ(planificador.DarIdBusqueda(), id + 1);
    // Not even the start region was opened.
    EXPECT_NE(planificador.DarRegion(0, 0)->region->idBusqueda, planificador.DarIdBusqueda());
    // The row has 16 cells, 0 to 15, so column 16 is the first one off the map; such a goal fails
    // like a blocked one.
    EXPECT_FALSE(Buscar({0, 0}, {16, 0}, -1));
    // It starts as true so that the check below proves the call itself cleared it. Without a path
    // the distance is FLT_MAX, which callers can compare as farther than any real one.
    bool encontrado = true;
    EXPECT_EQ(planificador.DistanciaCamino(CrearVector2D(0.5f, 0.5f), CrearVector2D(10.5f, 0.5f),
                                           &encontrado),
              FLT_MAX);
    EXPECT_FALSE(encontrado);
}

TEST_F(BusquedaRegionesTest, AGoalThatNoLinkJoinsToTheStartFailsAtOnce) {
    // A pocket of ground sealed by rock, wider than a leaf on either side.
    ASSERT_EQ(CargarMapaAscii(&Mapa(), &mundo,
                              {"..........................", "...................######.",
                               "...................#....#.", "...................######."}),
              0);
    Construir();
    // Row 2 is open from column 20 to 23 inside the ring, so the goal cell itself is passable and
    // only the missing links can make the search fail.
    const TCasilla dentro{21, 2};
    for (int jugador : {-1, kDuenyo}) {
        SCOPED_TRACE(jugador);
        // Refilled on each pass, since the failed search before it has already emptied the list.
        regiones.Anyadir(planificador.DarRaiz());
        EXPECT_FALSE(Buscar({0, 0}, dentro, jugador));
        EXPECT_EQ(regiones.DarNumElementos(), 0);
        // Not even the start region was opened.
        EXPECT_NE(planificador.DarRegion(0, 0)->region->idBusqueda,
                  planificador.DarIdBusqueda());
    }
    // The search that takes a brain and region sets refuses the sealed goal as early, here with
    // all three left null.
    EXPECT_FALSE(planificador.BuscarCamino({0, 0}, dentro, &regiones, nullptr, nullptr, nullptr));
    EXPECT_NE(planificador.DarRegion(0, 0)->region->idBusqueda, planificador.DarIdBusqueda());
    // The counter-check: (25, 3) lies even farther away but outside the ring, so it was the
    // sealing and not the distance that stopped the others.
    EXPECT_TRUE(Buscar({0, 0}, {25, 3}, -1));
}

TEST_F(BusquedaRegionesTest, StartAndGoalInOneLeaf) {
    ASSERT_EQ(CargarMapaAscii(&Mapa(), &mundo,
                              {"............", "............", "............", "............",
                               "............"}),
              0);
    Construir();
    ASSERT_TRUE(Buscar({1, 0}, {10, 1}, -1));
    ASSERT_EQ(regiones.DarNumElementos(), 1);
    // Open ground of a single kind is not split, so the root is itself the leaf and the whole path
    // is that one region.
    EXPECT_EQ(regiones.DarCabeza()->elemento, planificador.DarRaiz());
    bool encontrado = false;
    // Inside one leaf the distance is the straight line between the exact points, with no detour
    // by the representative cell: 3 across and 4 down give 5.
    EXPECT_FLOAT_EQ(planificador.DistanciaCamino(CrearVector2D(1.0f, 0.5f),
                                                 CrearVector2D(4.0f, 4.5f), &encontrado),
                    5.0f);
    EXPECT_TRUE(encontrado);
    CListaPuntos puntos;
    planificador.RegionesAPuntos(regiones, &puntos, CrearVector2D(1, 0), CrearVector2D(10, 1));
    // Only the two ends come out; a lone region adds no point of its own.
    ASSERT_EQ(puntos.DarNumElementos(), 2);
    EXPECT_EQ(puntos.DarCola()->elemento.x, 10.0f);
}

TEST_F(BusquedaRegionesTest, ManyLeavesChainInWalkingOrder) {
    ASSERT_EQ(CargarMapaAscii(&Mapa(), &mundo, {"................................"}), 0);
    Construir();
    ASSERT_TRUE(Buscar({1, 0}, {30, 0}, -1));
    std::vector<int> inicios;
    for (auto* n = regiones.DarCabeza(); n; n = n->siguiente) {
        inicios.push_back(n->elemento->x0);
    }
    // The 32 cells are cut into leaves of 8 columns, and the list runs from start to goal, not
    // backwards from the goal.
    EXPECT_EQ(inicios, (std::vector<int>{0, 8, 16, 24}));
    // Through the representative cells of the two middle regions.
    float esperada = 11.0f + 8.0f + 10.0f;
    // The middle regions are represented by cells 12 and 20: 1 to 12 is 11, 12 to 20 is 8 and 20
    // to 30 is 10, 29 in all. The found flag may be null when the caller has no use for it.
    EXPECT_FLOAT_EQ(planificador.DistanciaCamino(CrearVector2D(1, 0), CrearVector2D(30, 0),
                                                 nullptr),
                    esperada);
    CListaPuntos puntos;
    planificador.RegionesAPuntos(regiones, &puntos, CrearVector2D(1, 0), CrearVector2D(30, 0));
    std::vector<float> xs;
    for (auto* n = puntos.DarCabeza(); n; n = n->siguiente) {
        xs.push_back(n->elemento.x);
    }
    // The first and last regions give way to the exact start and goal, while the middle ones give
    // the centres of their representative cells, so four regions become four points.
    EXPECT_EQ(xs, (std::vector<float>{1.0f, 12.5f, 20.5f, 30.0f}));
}

TEST_F(BusquedaRegionesTest, WhoPassesAGate) {
    // abiertaVista and vidaRecordada are what the searching player believes of the gate, not its
    // real state; a remembered life of 0 stands for a gate known to be destroyed. desdeDentro
    // swaps the two ends of the search.
    struct Caso {
        const char* nombre;
        int jugador;
        bool abiertaVista;
        int32_t vidaRecordada;
        bool desdeDentro;
        bool pasa;
    };
    const Caso casos[] = {
        {"owner", kDuenyo, false, 100, false, true},
        {"enemy, gate closed", kEnemigo, false, 100, false, false},
        {"enemy, gate seen open", kEnemigo, true, 100, false, true},
        {"enemy, gate known destroyed", kEnemigo, false, 0, false, true},
        {"enemy starting inside", kEnemigo, false, 100, true, true},
        {"nobody, gate closed", -1, false, 100, false, false},
    };
    CargarFortaleza();
    // The map is loaded once for all rows. Each row therefore sets both beliefs again for its
    // player, or the enemy rows would inherit the open or destroyed gate of the row before.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // What the searching player knows of the gate; the owner too believes it shut and whole.
        puerta->PonerAbiertaVista(caso.jugador, caso.abiertaVista);
        puerta->PonerVista(caso.jugador, kEstructuraVista, caso.vidaRecordada);
        TCasilla fuera{12, 8};
        TCasilla dentro{3, 8};
        bool pasa = caso.desdeDentro ? Buscar(dentro, fuera, caso.jugador)
                                     : Buscar(fuera, dentro, caso.jugador);
        EXPECT_EQ(pasa, caso.pasa);
    }
    // Nobody in particular reads the gate's own open mark.
    puerta->PonerAbierta(true);
    // The same search from outside failed in the table's last row, so the gate's own mark alone
    // makes the difference.
    EXPECT_TRUE(Buscar({12, 8}, {3, 8}, -1));
}

TEST_F(BusquedaRegionesTest, ABridgeLinkNeedsABuiltBridgeOnItsCell) {
    ASSERT_EQ(Mapa().Init(&mundo, 16, 16), 0);
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 16; x++) {
            // A column of water at x = 8 parts the map, with (8, 8) as its one open cell, so the
            // two sides can only be joined there.
            uint32_t palabra = PalabraDeCaracter(x == 8 && y != 8 ? '~' : '.');
            Mapa().PonerCasilla(y, x, TCasillaLogica{{palabra, palabra}});
        }
    }
    CPuente* puente = new CPuente;
    puente->Init(&mundo);
    puente->PonerPosicion3D(CrearVector3(8.5f, 0.0f, 8.5f));
    puente->PonerVida(100);
    ASSERT_EQ(Mapa().DarEstructuras().Insertar(puente, -1), 0);
    Construir();
    // This puts the bridge on its cell, and its removal below undoes it. The regions are not
    // rebuilt in between, which shows that the link is tested at search time and not fixed by
    // Construir.
    Mapa().AnyadirEstructuraASector(puente);
    EXPECT_TRUE(Buscar({12, 8}, {3, 8}, -1));
    EXPECT_EQ(regiones.DarNumElementos(), 2);
    // Gone from its cell (destroyed): the link is closed.
    Mapa().QuitarEstructuraDeSector(puente->DarHandle(), puente->DarPosicion2D());
    EXPECT_FALSE(Buscar({12, 8}, {3, 8}, -1));
}

TEST_F(BusquedaRegionesTest, ALaterEntryGoesBeforeEarlierOnesOfEqualCost) {
    ASSERT_EQ(CargarMapaAscii(&Mapa(), &mundo, {"................................"}), 0);
    Construir();
    TNodoRegion* actual = planificador.DarRegion(0, 0);
    TNodoRegion* a = planificador.DarRegion(8, 0);
    TNodoRegion* b = planificador.DarRegion(16, 0);
    TNodoRegion* c = planificador.DarRegion(24, 0);
    TCasilla meta{30, 0};
    // Costs chosen so that a and b end with the same f, c with a larger one.
    float f = 5000.0f;
    CListaRegiones abiertas;
    // Taking the distance to the goal off f cancels the estimate that the call adds, so the region
    // ends at exactly 5000 whichever cell represents it.
    planificador.RelajarVecino(a, actual, &abiertas, meta,
                               f - DistanciaOctil(a->representante, meta));
    planificador.RelajarVecino(c, actual, &abiertas, meta,
                               f + 1.0f - DistanciaOctil(c->representante, meta));
    // b comes in last, after the dearer c, so it has to be placed by cost; ending before a and not
    // just before c shows that a tie puts the newcomer in front.
    planificador.RelajarVecino(b, actual, &abiertas, meta,
                               f - DistanciaOctil(b->representante, meta));
    std::vector<TNodoRegion*> orden;
    for (auto* n = abiertas.DarCabeza(); n; n = n->siguiente) {
        orden.push_back(n->elemento);
    }
    EXPECT_EQ(orden, (std::vector<TNodoRegion*>{b, a, c}));
    // A better cost moves an open region forward.
    planificador.RelajarVecino(c, actual, &abiertas, meta, 0.0f);
    EXPECT_EQ(abiertas.DarCabeza()->elemento, c);
    // Still three: the region was moved, not filed a second time.
    EXPECT_EQ(abiertas.DarNumElementos(), 3);
}

TEST_F(BusquedaRegionesTest, InfluenceCostsOfTheComputerPlayer) {
    ASSERT_EQ(CargarMapaAscii(&Mapa(), &mundo, {"................................"}), 0);
    Construir();
    CCivilizacion civilizacion;
    civilizacion.PonerJugador(3);
    CCerebroGrabado neutral;
    neutral.PonerCivilizacion(&civilizacion);
    CCerebroGrabado hostil;
    hostil.PonerCivilizacion(&civilizacion);
    // Columns 8 to 15 are just those of the second region, so one region on the way is hostile and
    // the others keep the free 600.
    hostil.influencia.tramos = {{8, 16, -3000.0f}};
    TNodoRegion* segunda = planificador.DarRegion(8, 0);
    TNodoRegion* ultima = planificador.DarRegion(30, 0);

    ASSERT_TRUE(Buscar({1, 0}, {30, 0}, -1));
    // Each search writes its costs into the regions themselves, so the plain values are copied
    // before the next search overwrites them.
    float gNormal = segunda->region->g;
    float gNormalUltima = ultima->region->g;
    ASSERT_TRUE(planificador.BuscarCamino({1, 0}, {30, 0}, &regiones, &neutral, nullptr, nullptr));
    EXPECT_FLOAT_EQ(segunda->region->g, gNormal);
    EXPECT_FLOAT_EQ(ultima->region->g, gNormalUltima);
    ASSERT_TRUE(planificador.BuscarCamino({1, 0}, {30, 0}, &regiones, &hostil, nullptr, nullptr));
    EXPECT_FLOAT_EQ(segunda->region->g, gNormal + 10000.0f);
    // g adds up along the path, so the last region carries the second one's 10,000 once and
    // nothing more of its own.
    EXPECT_FLOAT_EQ(ultima->region->g, gNormalUltima + 10000.0f);
    EXPECT_EQ(hostil.pedidas, 1);

    // Penalised regions cost 10,000 more; excluded ones are never entered.
    TConjuntoRegiones penalizadas;
    penalizadas.Anyadir(segunda);
    ASSERT_TRUE(
        planificador.BuscarCamino({1, 0}, {30, 0}, &regiones, &neutral, nullptr, &penalizadas));
    EXPECT_FLOAT_EQ(segunda->region->g, gNormal + 10000.0f);
    TConjuntoRegiones excluidas;
    excluidas.Anyadir(segunda);
    // The regions form a single row, so leaving out the second cuts the only way; exclusion makes
    // the search fail where a penalty only made it dearer.
    EXPECT_FALSE(
        planificador.BuscarCamino({1, 0}, {30, 0}, &regiones, &neutral, &excluidas, nullptr));
    bool encontrado = true;
    EXPECT_EQ(planificador.DistanciaCaminoIA(CrearVector2D(1, 0), CrearVector2D(30, 0), &neutral,
                                             &excluidas, &encontrado),
              FLT_MAX);
    EXPECT_FALSE(encontrado);
}

TEST_F(BusquedaRegionesTest, InfluenceValuesMapToCosts) {
    struct Caso {
        float valor;
        float coste;
    };
    // From 0 to 500 the rows fit 2 * (500 - value), so 100 costs 800; below 0 they fit 1000 + 3 *
    // |value|, so -100 costs 1300. The cost stops at 10,000, which -3000 just reaches, and above
    // 500 it stays 0.
    const Caso casos[] = {{600.0f, 0.0f},    {500.0f, 0.0f},        {100.0f, 800.0f},
                          {0.0f, 1000.0f},   {-100.0f, 1300.0f},    {-3000.0f, 10000.0f},
                          {-5000.0f, 10000.0f}};
    ASSERT_EQ(CargarMapaAscii(&Mapa(), &mundo, {"................"}), 0);
    Construir();
    TNodoRegion* primera = planificador.DarRegion(0, 0);
    TNodoRegion* segunda = planificador.DarRegion(15, 0);
    ASSERT_TRUE(Buscar({1, 0}, {14, 0}, -1));
    float gNormal = segunda->region->g;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.valor);
        CCerebroGrabado cerebro;
        // With no spans set, the same value holds for every column, the start region's included.
        cerebro.influencia.resto = caso.valor;
        ASSERT_TRUE(
            planificador.BuscarCamino({1, 0}, {14, 0}, &regiones, &cerebro, nullptr, nullptr));
        EXPECT_FLOAT_EQ(segunda->region->g, gNormal + caso.coste);
        // The start region has the same influence but stays at 0: the cost is charged on entering
        // a region, and the start is never entered.
        EXPECT_FLOAT_EQ(primera->region->g, 0.0f);
    }
}

TEST_F(BusquedaRegionesTest, NearbyRegionsFollowLinksWithinTheBox) {
    ASSERT_EQ(CargarMapaAscii(&Mapa(), &mundo, {"................................"}), 0);
    Construir();
    TConjuntoRegiones cerca;
    // One cell round columns 8 to 15 reaches from 7 to 16, which touches both neighbours but not
    // the leaf at 24. The region asked about counts too, hence three.
    planificador.RegionesCercanas(planificador.DarRegion(9, 0), &cerca, 1);
    EXPECT_EQ(cerca.DarNumElementos(), 3);
    EXPECT_TRUE(cerca.Contiene(planificador.DarRegion(0, 0)));
    EXPECT_TRUE(cerca.Contiene(planificador.DarRegion(16, 0)));
    EXPECT_FALSE(cerca.Contiene(planificador.DarRegion(24, 0)));
    TConjuntoRegiones lejos;
    // Widened by 13 the box reaches column 28, inside the last leaf, so all four regions are in.
    planificador.RegionesCercanas(planificador.DarRegion(9, 0), &lejos, 13);
    EXPECT_EQ(lejos.DarNumElementos(), 4);
}

}  // namespace
