// Mission routes: their nodes in order and by mode, where a troop joins and resumes them, how near
// a point lies, how far a walk along them goes, the routes made from points, their debug view and
// their saved forms.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "movement/MovimientoTropa.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/map/ContextoGrabador.h"
#include "tests/map/MapaAscii.h"
#include "troops/Ruta.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

using prueba::TBytesArchivo;

// Shorthand for a ground point: the second value is z, as the height (y) has no place in a route's
// nodes.
TVector2D P(float x, float z) { return CrearVector2D(x, z); }

// A route of the mode over the nodes: kind 1 for 'g' in the kinds, 0 for anything else; node i
// at the i-th point with id 10 + i.
void Llenar(CRuta* ruta, int32_t modo, const char* tipos, const std::vector<TVector2D>& puntos) {
    // A failed ASSERT returns from this helper alone, so the calling test would go on with a route
    // that is half filled. Init comes first because a route refuses nodes until it has run.
    ASSERT_EQ(ruta->Init(), 0);
    ruta->PonerModo(modo);
    // The kinds string needs a character for each point; a longer one is fine, as when a route of
    // one node is filled with "ggg".
    for (int32_t i = 0; i < static_cast<int32_t>(puntos.size()); i++) {
        const int32_t tipo = tipos[i] == 'g' ? kTipoNodoGoto : 0;
        // The values are id, kind, index, point and wait. Id and index differ on purpose, 10 + i
        // against i, so a test can tell which of the two a route used.
        ASSERT_EQ(ruta->AnyadirNodo(TNodoRuta{10 + i, tipo, i, puntos[static_cast<size_t>(i)], i}),
                  0);
    }
    // Set after the nodes are in, because setting the count also settles how many nodes of kind
    // one the route reports.
    ruta->PonerNumNodos(static_cast<int32_t>(puntos.size()));
}

// The index of a node, -1 for none.
int32_t Indice(const TNodoRuta* nodo) {
    // Turning the pointer into a number lets a table hold the expected node, and a failure then
    // prints an index instead of an address.
    return nodo ? nodo->indice : -1;
}

// --- nodes in order ---

TEST(RutaTest, NextNodeByDirectionAndByMode) {
    // The direction is 1 for forward and 0 for backward. It goes in through a pointer and may come
    // back changed, so each case states its value before and after the call; a next node of -1
    // stands for null.
    struct TCaso {
        const char* nombre;
        int32_t modo;
        int numNodos;
        int32_t indice;
        uint8_t direccion;
        bool porModo;
        int32_t siguiente;
        uint8_t direccionDespues;
    };
    // In ping-pong over three nodes, standing on 2 and going forward gives node 1 and leaves the
    // direction at 0, so the next call carries on backward. With a single node there is nowhere to
    // go: node 0 comes back and the direction flips. Where no node is found the direction stays as
    // it was.
    const TCaso casos[] = {
        {"plain forward", RUTA_SIN_MODO, 3, 1, 1, false, 2, 1},
        {"plain backward", RUTA_SIN_MODO, 3, 1, 0, false, 0, 0},
        {"plain past the last", RUTA_SIN_MODO, 3, 2, 1, false, -1, 1},
        {"plain before the first", RUTA_SIN_MODO, 3, 0, 0, false, -1, 0},
        {"normal goes forward", RUTA_NORMAL, 3, 0, 1, true, 1, 1},
        {"normal ends after the last", RUTA_NORMAL, 3, 2, 1, true, -1, 1},
        {"ping-pong turns at the last", RUTA_PING_PONG, 3, 2, 1, true, 1, 0},
        {"ping-pong turns at the first", RUTA_PING_PONG, 3, 0, 0, true, 1, 1},
        {"ping-pong goes on backward", RUTA_PING_PONG, 3, 2, 0, true, 1, 0},
        {"ping-pong of one node is itself reversed", RUTA_PING_PONG, 1, 0, 1, true, 0, 0},
        {"ping-pong of one node backward", RUTA_PING_PONG, 1, 0, 0, true, 0, 1},
        {"cyclic goes from the last to the first", RUTA_CICLICA, 3, 2, 1, true, 0, 1},
        {"another mode gives none", 7, 3, 0, 1, true, -1, 1},
        {"an index past the count", RUTA_CICLICA, 3, 3, 1, true, -1, 1},
        {"a negative index", RUTA_CICLICA, 3, -1, 1, true, -1, 1},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        CRuta ruta;
        // The points keep their default value, since the order of the nodes does not depend on
        // where they lie.
        std::vector<TVector2D> puntos(static_cast<size_t>(caso.numNodos));
        Llenar(&ruta, caso.modo, "ggg", puntos);
        // The case is const and the call writes through the pointer, so the direction needs a copy
        // of its own.
        uint8_t direccion = caso.direccion;
        EXPECT_EQ(Indice(ruta.DarSiguienteNodo(caso.indice, &direccion, caso.porModo)),
                  caso.siguiente);
        EXPECT_EQ(direccion, caso.direccionDespues);
    }
    CRuta ruta;
    Llenar(&ruta, RUTA_CICLICA, "gg", {P(0, 0), P(1, 0)});
    EXPECT_EQ(ruta.DarSiguienteNodo(0, nullptr, true), nullptr) << "no direction";
    // This route has had no Init, so asking it for a node must give null rather than read nodes
    // that are not there.
    CRuta vacia;
    uint8_t adelante = 1;
    EXPECT_EQ(vacia.DarSiguienteNodo(0, &adelante, false), nullptr) << "not initialised";
}

TEST(RutaTest, FirstAndLastNodesAreOfKindOneAndTheLastIsNeverNodeZero) {
    CRuta ruta;
    // Nodes 0 and 3 are of kind 0, so the first and last nodes of kind one are inside the route,
    // not at its ends.
    Llenar(&ruta, RUTA_NORMAL, ".gg.", {P(0, 0), P(1, 0), P(2, 0), P(3, 0)});
    EXPECT_EQ(ruta.DarNumNodosGoto(), 2);
    EXPECT_EQ(Indice(ruta.DarPrimerNodo()), 1);
    EXPECT_EQ(Indice(ruta.DarUltimoNodo()), 2);
    // The count set smaller counts only the nodes it keeps.
    ruta.PonerNumNodos(2);
    // Nodes 0 and 1 remain and node 1 is the one of kind one. Node 2 was added, yet it can no
    // longer be reached by its index.
    EXPECT_EQ(ruta.DarNumNodosGoto(), 1);
    EXPECT_EQ(ruta.DarNodo(2), nullptr);

    CRuta soloPrimero;
    Llenar(&soloPrimero, RUTA_NORMAL, "g.", {P(0, 0), P(1, 0)});
    // The same node of kind one counts as the first but not as the last when it sits at index 0,
    // so a caller has to be ready for a null last node on a route that does have a first.
    EXPECT_EQ(Indice(soloPrimero.DarPrimerNodo()), 0);
    EXPECT_EQ(soloPrimero.DarUltimoNodo(), nullptr);
}

TEST(RutaTest, TheFactorScalesTheStrongestTroopTypeAndStaysOneWithoutAPower) {
    struct TCaso {
        const char* nombre;
        std::vector<int32_t> potencias;
        bool conDefiniciones;
        float factor;
    };
    // With powers 10 and 40 the factor is 0.5, set by the 40. The other three cases reach 1 in
    // different ways: a strongest power of 0, an empty list, and no definitions at all.
    const TCaso casos[] = {
        {"strongest of 40", {10, 40}, true, 0.5f},
        {"no power above 0", {0}, true, 1.0f},
        {"no unit definitions", {}, true, 1.0f},
        {"definitions not loaded", {}, false, 1.0f},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        if (caso.conDefiniciones) {
            // Skipped in the last case, which therefore relies on the previous round having
            // released its definitions.
            ASSERT_EQ(ReiniciarDefiniciones(), 0);
        }
        for (int32_t potencia : caso.potencias) {
            TDefUnidad* definicion = CrearDefinicion<TDefUnidad>();
            definicion->potenciaTropa = potencia;
            DarListaDefUnidades()->Anyadir(definicion);
        }
        // The order matters: the types are listed first, then their range is worked out, and the
        // route is set up last, so the factor read below belongs to the powers of this case.
        CalcularRangoPotenciaUnidades();
        CRuta ruta;
        ASSERT_EQ(ruta.Init(), 0);
        EXPECT_FLOAT_EQ(ruta.DarFactor(), caso.factor);
        // Released in each round, so the powers of one case do not carry over into the next.
        LiberarDefiniciones();
    }
}

TEST(RutaTest, NamesAndNodesNeedAnInitialisedRoute) {
    // Both calls report failure with 1 before Init. The same name is accepted further down once
    // the route is initialised, which shows that the name itself was not the cause.
    CRuta ruta;
    EXPECT_EQ(ruta.PonerNombre("Camino"), 1);
    EXPECT_EQ(ruta.AnyadirNodo(TNodoRuta{}), 1);
    ASSERT_EQ(ruta.Init(), 0);
    EXPECT_EQ(ruta.PonerNombre(nullptr), 1);
    ASSERT_EQ(ruta.PonerNombre("Camino"), 0);
    // A second name takes the place of the first, and Liberar then leaves the route with neither a
    // name nor its initialised state.
    ASSERT_EQ(ruta.PonerNombre("Vuelta"), 0);
    EXPECT_STREQ(ruta.DarNombre(), "Vuelta");
    ruta.Liberar();
    EXPECT_FALSE(ruta.EstaInicializada());
    EXPECT_EQ(ruta.DarNombre(), nullptr);
}

// --- made from points and drawn ---

TEST(RutaTest, ARouteMadeFromPointsGivesThemBack) {
    CLista<TVector2D> puntos;
    for (TVector2D p : {P(1, 2), P(3, 4), P(5, 6)}) {
        // Anyadir returns the new list node, and null would mean that the point was not stored.
        ASSERT_NE(puntos.Anyadir(p), nullptr);
    }
    // The route comes back on the heap and belongs to the caller, which deletes it at the end of
    // the test.
    CRuta* ruta = CRuta::CrearDePuntos(puntos, RUTA_CICLICA);
    ASSERT_NE(ruta, nullptr);
    EXPECT_EQ(ruta->DarModo(), RUTA_CICLICA);
    EXPECT_EQ(ruta->DarNumNodos(), 3);
    EXPECT_EQ(ruta->DarNumNodosGoto(), 3);
    // A route made this way numbers its nodes itself: id and index are both the position in the
    // list, here 1, and the wait is 0.
    const TNodoRuta* segundo = ruta->DarNodo(1);
    ASSERT_NE(segundo, nullptr);
    EXPECT_EQ(segundo->id, 1);
    EXPECT_EQ(segundo->indice, 1);
    EXPECT_EQ(segundo->espera, 0);

    CRuta mezclada;
    Llenar(&mezclada, RUTA_NORMAL, "g.g", {P(7, 7), P(8, 8), P(9, 9)});
    CLista<TVector2D> copia;
    // A leftover point put in beforehand shows that copying empties the list first. Two elements
    // are expected, (7, 7) and (9, 9): the leftover is gone, and (8, 8) is left out because its
    // node is of kind 0.
    ASSERT_NE(copia.Anyadir(P(-1, -1)), nullptr);
    mezclada.CopiarPuntos(&copia);
    ASSERT_EQ(copia.DarNumElementos(), 2);
    EXPECT_FLOAT_EQ(copia.DarCabeza()->elemento.x, 7.0f);
    EXPECT_FLOAT_EQ(copia.DarCola()->elemento.z, 9.0f);
    delete ruta;
}

TEST(RutaTest, DebugViewJoinsTheKindOneNodesOnTheGround) {
    CRuta ruta;
    // Node 1 lies far off at (9, 9) and is of kind 0. Passing over it leaves three nodes and two
    // lines, the first straight from (0.5, 0.5) to (2.5, 0.5).
    Llenar(&ruta, RUTA_NORMAL, "g.gg", {P(0.5f, 0.5f), P(9, 9), P(2.5f, 0.5f), P(2.5f, 3.5f)});
    CAlturasTerreno alturas;
    ASSERT_EQ(alturas.Init(4, 4), 0);
    // The last node, (2.5, 3.5), stands on this raised cell, so the second line must climb from
    // height 0 to 7.
    alturas.PonerAlturaCasilla(2, 3, 7.0f);
    CContextoGrabador contexto;
    ruta.Dibujar(&contexto, &alturas);
    const std::vector<CContextoGrabador::TTrazo> lineas = contexto.DeTipo(2);
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_FLOAT_EQ(lineas[0].a.x, 0.5f);
    EXPECT_FLOAT_EQ(lineas[0].b.x, 2.5f);
    EXPECT_FLOAT_EQ(lineas[1].b.y, 7.0f);
    EXPECT_FLOAT_EQ(lineas[1].a.y, 0.0f);
    // Without a context there is nothing to draw on; the check is just that the call returns.
    ruta.Dibujar(nullptr, &alturas);
}

// --- near a point ---

TEST(RutaTest, APointIsNearWithinTheDistanceOfASectionBetweenConsecutiveNodes) {
    CRuta ruta;
    // The corner at (10, 0) is of kind 0 and still bounds two sections. Were it passed over, the
    // route would be the diagonal from (0, 0) to (10, 10) and the point (5, 5) would lie right on
    // it.
    Llenar(&ruta, RUTA_NORMAL, "g.g", {P(0, 0), P(10, 0), P(10, 10)});
    struct TCaso {
        const char* nombre;
        TVector2D punto;
        float distancia;
        bool cerca;
    };
    // The point (5, 5) is 5 away from both sections, so 4.9 just misses it. A distance of 0 finds
    // nothing even for (5, 0), which is on the first section.
    const TCaso casos[] = {
        {"beside the first section", P(5, 1), 1.5f, true},
        {"beside the second section", P(11, 5), 1.5f, true},
        {"between the ends of the route", P(5, 5), 4.9f, false},
        {"a distance of 0", P(5, 0), 0.0f, false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(ruta.EstaCerca(&caso.punto, caso.distancia), caso.cerca);
    }
    EXPECT_FALSE(ruta.EstaCerca(nullptr, 5.0f));
    // Nearness is measured to sections, and one node makes none, so even a point right on the node
    // is not near.
    CRuta unNodo;
    Llenar(&unNodo, RUTA_NORMAL, "g", {P(0, 0)});
    const TVector2D encima = P(0, 0);
    EXPECT_FALSE(unNodo.EstaCerca(&encima, 5.0f));
}

// --- a troop joining and walking the route ---

// A troop heading along +x with the default passability (terrain BLOQUEADO blocks it) on a map
// drawn in the test.
class RutaTropaTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(mundo.Reiniciar(), 0); }
    // The troop is ended while the world it was initialised with still has its map.
    void TearDown() override {
        tropa.End();
        mundo.Descargar();
    }
    // Each character of a row is one cell and the rows follow z, so the 'x' at place 4 of row 1
    // covers x from 4 to 5 and z from 1 to 2. The map is loaded before the troop is made, and
    // CrearSubobjetos gives the troop the movement that the entry search needs.
    void Preparar(std::initializer_list<const char*> filas, TVector2D punto) {
        ASSERT_EQ(CargarMapaAscii(&mundo.DarMapa(), &mundo, filas), 0);
        ASSERT_EQ(tropa.Init(&mundo), 0);
        ASSERT_EQ(tropa.CrearSubobjetos(), 0);
        tropa.PonerPosicion3D(CrearVector3(punto.x, 0.0f, punto.z));
        tropa.PonerAngulo(0.0f);
    }

    // Declared before the troop so that it is destroyed after it, as members go in reverse order.
    CMundo mundo;
    CTropa tropa;
};

TEST_F(RutaTropaTest, TheEntryNodeIsTheNearestAheadThatCanBeReached) {
    struct TCaso {
        const char* nombre;
        std::vector<const char*> filas;
        bool probarLinea;
        int32_t entrada;
    };
    // Nodes: 0 at the troop's point, 1 one cell behind it, 2 four ahead, 3 six ahead past a gap.
    const TCaso casos[] = {
        {"ahead wins over nearer behind", {"..........", "..........", ".........."}, true, 2},
        {"behind when nothing ahead is reached",
         {"....x.....", "....xxxxxx", "....x....."}, false, 1},
        {"a wall in the straight line leaves the way round",
         {"..........", "....x.....", ".........."}, false, 2},
        {"the line test prefers a node in straight view",
         {"..........", "....x.....", ".........."}, true, 1},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The three rows are indexed just below, so a case with fewer must stop here.
        ASSERT_EQ(caso.filas.size(), 3u);
        Preparar({caso.filas[0], caso.filas[1], caso.filas[2]}, P(2.5f, 1.5f));
        CRuta ruta;
        Llenar(&ruta, RUTA_NORMAL, "gggg",
               {P(2.5f, 1.5f), P(1.5f, 1.5f), P(6.5f, 1.5f), P(8.5f, 0.5f)});
        EXPECT_EQ(Indice(ruta.BuscarNodoEntrada(&tropa, P(2.5f, 1.5f), caso.probarLinea, nullptr,
                                                 true)),
                  caso.entrada);
        // Resuming with the same point and line test must choose the same node as entering in each
        // of these cases.
        EXPECT_EQ(Indice(ruta.BuscarNodoRetomar(&tropa, P(2.5f, 1.5f), caso.probarLinea)),
                  caso.entrada);
        // The next round initialises the same troop again on another map, so it has to be ended
        // first.
        tropa.End();
    }
}

TEST_F(RutaTropaTest, TheJoinPointLiesOnTheSectionTowardTheWayTheTroopGoes) {
    Preparar({"..........", "..........", "..........", ".........."}, P(4.5f, 3.0f));
    CRuta ruta;
    // The troop at (4.5, 3) is nearest node 1 at (5, 1), between (1, 1) and (9, 1).
    Llenar(&ruta, RUTA_NORMAL, "ggg", {P(1, 1), P(5, 1), P(9, 1)});
    TVector2D union1;
    // The last argument picks the section: true takes the one after the node, (5, 1) to (9, 1),
    // and false the one before it, (1, 1) to (5, 1). The troop's x of 4.5 falls short of the
    // first, which gives the node itself, and inside the second, which gives (4.5, 1).
    ASSERT_EQ(Indice(ruta.BuscarNodoEntrada(&tropa, P(4.5f, 3.0f), true, &union1, true)), 1);
    EXPECT_FLOAT_EQ(union1.x, 5.0f) << "its own point: the troop is behind the next section";
    TVector2D union2;
    ASSERT_EQ(Indice(ruta.BuscarNodoEntrada(&tropa, P(4.5f, 3.0f), true, &union2, false)), 1);
    EXPECT_FLOAT_EQ(union2.x, 4.5f);
    EXPECT_FLOAT_EQ(union2.z, 1.0f);
    // At either end of the route the node's own point.
    CRuta corta;
    Llenar(&corta, RUTA_NORMAL, "gg", {P(5, 1), P(9, 1)});
    TVector2D union3;
    ASSERT_EQ(Indice(corta.BuscarNodoEntrada(&tropa, P(4.5f, 3.0f), true, &union3, true)), 0);
    EXPECT_FLOAT_EQ(union3.x, 5.0f);
}

TEST_F(RutaTropaTest, NoEntryWithoutMovementOrWithoutANodeOfKindOne) {
    ASSERT_EQ(CargarMapaAscii(&mundo.DarMapa(), &mundo, {"....", "...."}), 0);
    CRuta ruta;
    Llenar(&ruta, RUTA_NORMAL, "gg", {P(0.5f, 0.5f), P(3.5f, 0.5f)});
    // Init without CrearSubobjetos leaves this troop with no movement, so it can reach no node
    // even though both lie on open ground.
    CTropa sinMovimiento;
    ASSERT_EQ(sinMovimiento.Init(&mundo), 0);
    EXPECT_EQ(ruta.BuscarNodoEntrada(&sinMovimiento, P(1.5f, 0.5f), true, nullptr, true), nullptr);
    EXPECT_EQ(ruta.BuscarNodoEntrada(nullptr, P(1.5f, 0.5f), true, nullptr, true), nullptr);
    // The fixture's troop does have movement, so the null below can come only from the nodes being
    // of kind 0.
    Preparar({"....", "...."}, P(1.5f, 0.5f));
    CRuta sinGoto;
    Llenar(&sinGoto, RUTA_NORMAL, "..", {P(0.5f, 0.5f), P(3.5f, 0.5f)});
    EXPECT_EQ(sinGoto.BuscarNodoEntrada(&tropa, P(1.5f, 0.5f), true, nullptr, true), nullptr);
}

TEST_F(RutaTropaTest, TheDistanceWalksToTheEntryNodeThenNodeToNode) {
    Preparar({"............", "............", "............"}, P(1.5f, 1.5f));
    CRuta ruta;
    Llenar(&ruta, RUTA_NORMAL, "g.gg",
           {P(2.5f, 1.5f), P(4.5f, 0.5f), P(6.5f, 1.5f), P(10.5f, 1.5f)});
    int32_t desde = -1;
    int32_t hasta = -1;
    // The walk is 1 to node 0, then 4 to node 2 and 4 to node 3, which makes 9. Node 1 is of kind
    // 0 and adds no detour, and the last stretch of 1 from node 3 to the end point is not counted.
    EXPECT_NEAR(ruta.DarDistancia(&tropa, P(1.5f, 1.5f), P(10.5f, 2.5f), &desde, &hasta), 9.0f,
                1e-4f);
    EXPECT_EQ(desde, 0);
    EXPECT_EQ(hasta, 3);
    // Both points at one node: only the way to it.
    EXPECT_NEAR(ruta.DarDistancia(&tropa, P(1.5f, 1.5f), P(2.5f, 2.5f), nullptr, nullptr), 1.0f,
                1e-4f);
    CRuta sinIniciar;
    // The two failures differ: a route without Init gives -1, and a missing troop gives 0, which
    // could also be taken for a walk of no length.
    EXPECT_FLOAT_EQ(sinIniciar.DarDistancia(&tropa, P(1.5f, 1.5f), P(2.5f, 2.5f), &desde, &hasta),
                    -1.0f);
    EXPECT_FLOAT_EQ(ruta.DarDistancia(nullptr, P(1.5f, 1.5f), P(2.5f, 2.5f), &desde, &hasta),
                    0.0f);
}

// --- saved games ---

class RutaGuardadoTest : public ::testing::Test {
protected:
    // Here ruta is the path of the temporary file, not a route. Removing a file that was not
    // written does no harm, as the result is ignored.
    void TearDown() override { std::remove(ruta.c_str()); }

    template <class F>
    TBytesArchivo Guardar(F pasar) {
        // EXPECT is used because ASSERT does not compile in a function that returns a value.
        EXPECT_EQ(prueba::Pasar(ruta, true, [&](CArchivo* archivo) { return pasar(archivo); }), 0);
        return prueba::Leer(ruta);
    }
    // The result is handed back instead of checked, so that the damaged blocks can be seen to
    // fail.
    template <class F>
    int Cargar(const TBytesArchivo& bytes, F pasar) {
        prueba::Escribir(ruta, bytes);
        return prueba::Pasar(ruta, false, [&](CArchivo* archivo) { return pasar(archivo); });
    }

    std::string ruta = prueba::RutaTemporal("ruta", "bloque.sav");
    CContextoSerializacion contexto;
};

TEST_F(RutaGuardadoTest, ARouteComesBackFromItsBlockAndSavesTheSameBytes) {
    CRuta original;
    Llenar(&original, RUTA_PING_PONG, "g.g", {P(1, 2), P(3, 4), P(5, 6)});
    ASSERT_EQ(original.PonerNombre("Patrulla"), 0);
    original.PonerId(42);
    // One Serializar serves both ways, since the archive decides whether it writes or reads. The
    // inner lambda keeps the pointer, so the route must outlive it.
    auto pasar = [this](CRuta* r) {
        return [this, r](CArchivo* archivo) { return r->Serializar(archivo, &contexto); };
    };
    const TBytesArchivo guardado = Guardar(pasar(&original));
    CRuta cargada;
    ASSERT_EQ(Cargar(guardado, pasar(&cargada)), 0);
    EXPECT_TRUE(cargada.EstaInicializada());
    EXPECT_STREQ(cargada.DarNombre(), "Patrulla");
    EXPECT_EQ(cargada.DarId(), 42);
    EXPECT_EQ(cargada.DarModo(), RUTA_PING_PONG);
    EXPECT_EQ(cargada.DarNumNodos(), 3);
    EXPECT_EQ(cargada.DarNumNodosGoto(), 2);
    const TNodoRuta* tercero = cargada.DarNodo(2);
    ASSERT_NE(tercero, nullptr);
    EXPECT_FLOAT_EQ(tercero->punto.z, 6.0f);
    EXPECT_EQ(tercero->espera, 2);
    // A node troops do not walk to keeps only its id and kind.
    EXPECT_EQ(cargada.DarNodo(1)->id, 11);
    // The node was made at (3, 4), so a point of 0 shows that its place was not in the block.
    EXPECT_FLOAT_EQ(cargada.DarNodo(1)->punto.x, 0.0f);
    // Losing that point changes nothing here: what was not saved the first time is not saved the
    // second time either.
    EXPECT_EQ(Guardar(pasar(&cargada)), guardado);
}

TEST_F(RutaGuardadoTest, DamagedRouteBlocksFail) {
    CRuta original;
    Llenar(&original, RUTA_NORMAL, "gg", {P(1, 2), P(3, 4)});
    auto pasar = [this](CRuta* r) {
        return [this, r](CArchivo* archivo) { return r->Serializar(archivo, &contexto); };
    };
    const TBytesArchivo guardado = Guardar(pasar(&original));
    // Byte offsets: name presence (1), id, mode and node count (4 each), then the node array's
    // count.
    constexpr size_t kNumNodos = 9;
    // The node count starts at 1 + 4 + 4 = 9 and takes four bytes, hence 13. The route is left
    // without a name, so the presence byte is all that precedes the id.
    constexpr size_t kCuentaArray = 13;
    // Works on a fresh copy each time and writes the lowest byte first: 100000, or 0x000186A0,
    // goes in as A0 86 01 00.
    auto con32 = [&guardado](size_t desde, uint32_t valor) {
        TBytesArchivo b = guardado;
        for (int i = 0; i < 4; i++) {
            b[desde + static_cast<size_t>(i)] = static_cast<uint8_t>(valor >> (8 * i));
        }
        return b;
    };
    TBytesArchivo truncado = guardado;
    truncado.pop_back();
    struct TCaso {
        const char* nombre;
        TBytesArchivo bytes;
    };
    // The block holds two nodes, so a count of 3 asks for one too many, and 0xFFFFFFFF reads as -1
    // in a signed count.
    const TCaso casos[] = {
        {"truncated", truncado},
        {"a node count beyond the array", con32(kNumNodos, 3)},
        {"a negative node count", con32(kNumNodos, 0xFFFFFFFFu)},
        {"an array count beyond the bytes", con32(kCuentaArray, 100000)},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        CRuta cargada;
        EXPECT_EQ(Cargar(caso.bytes, pasar(&cargada)), 1);
    }
}

TEST_F(RutaGuardadoTest, OwnRoutesAndNodeReferencesComeBack) {
    CRuta* propia = nullptr;
    CRuta* otra = new CRuta;
    Llenar(otra, RUTA_CICLICA, "gg", {P(1, 1), P(2, 2)});
    TNodoRuta* nodo = otra->DarNodo(1);
    // The owner is passed by address and read when the closure runs, so it is the route held at
    // that moment that counts.
    auto pasar = [this](CRuta** r, TNodoRuta** n, const CRuta** duenya) {
        return [this, r, n, duenya](CArchivo* archivo) {
            int resultado = 0;
            SerializarRutaPropia(archivo, &contexto, &resultado, r);
            SerializarRefPuntoRuta(archivo, &contexto, &resultado, n, *duenya);
            return resultado;
        };
    };
    const CRuta* duenya = otra;
    const TBytesArchivo guardado = Guardar(pasar(&otra, &nodo, &duenya));
    // Loading replaces the route held, and the node is found in the route given.
    propia = new CRuta;
    TNodoRuta* cargado = nullptr;
    const CRuta* duenyaCargada = nullptr;
    auto cargar = [&](CArchivo* archivo) {
        int resultado = 0;
        SerializarRutaPropia(archivo, &contexto, &resultado, &propia);
        // Has to stand between the two calls: loading has just put a new route in propia, and the
        // node must be looked up in that one.
        duenyaCargada = propia;
        SerializarRefPuntoRuta(archivo, &contexto, &resultado, &cargado, duenyaCargada);
        return resultado;
    };
    ASSERT_EQ(Cargar(guardado, cargar), 0);
    ASSERT_NE(propia, nullptr);
    EXPECT_EQ(propia->DarModo(), RUTA_CICLICA);
    // Comparing addresses proves that the reference leads into the loaded route and not to the
    // equal node of the one that was saved.
    EXPECT_EQ(cargado, propia->DarNodo(1));

    // An absent route and node load as null; a node index the route lacks fails.
    CRuta* ninguna = nullptr;
    TNodoRuta* ningunNodo = nullptr;
    const CRuta* sinDuenya = nullptr;
    const TBytesArchivo ausentes = Guardar(pasar(&ninguna, &ningunNodo, &sinDuenya));
    // One zero byte for the missing route and one for the missing node.
    EXPECT_EQ(ausentes, (TBytesArchivo{0, 0}));
    ASSERT_EQ(Cargar(ausentes, cargar), 0);
    EXPECT_EQ(propia, nullptr);
    EXPECT_EQ(cargado, nullptr);
    TBytesArchivo fuera = guardado;
    // The node reference ends the block with its index in four bytes, lowest first. This turns
    // index 1 into 9, and the route has two nodes.
    fuera[fuera.size() - 4] = 9;
    EXPECT_EQ(Cargar(fuera, cargar), 1);
    delete propia;
    delete otra;
}

}  // namespace
