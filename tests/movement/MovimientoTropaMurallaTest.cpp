// The troop movement on fortress walls: the sections of a walk along the wall joints with its
// run-out past a goal near the end, the ways up and down, the passages the body carries out, the
// joints round a troop whose rows are laid out on the wall, and the rows found on a section.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "map/AccesoMuralla.h"
#include "map/Fortaleza.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "movement/MovimientoTropa.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/movement/MurallaPrueba.h"
#include "tests/movement/TropaMovimientoPrueba.h"
#include "troops/ControlTropa.h"
#include "world/ContextoSerializacion.h"

namespace {

// Tolerance for comparing coordinates and angles that went through float arithmetic.
constexpr float kCerca = 1e-4f;

// Along z = 5 three plain sections A (x 2 to 10), B (10 to 18) and C (18 to 26) joined end to
// end, and D, which turns north at x = 26 up to z = 15; every other cell is open ground of the
// fortress that spans the map.
class MovimientoTropaMurallaTest : public CTropaMovimientoPrueba {
protected:
    // The order matters: the sections need the fortress and the map, each joint needs its section,
    // and the links need both joints. A test that adds a section of its own follows the same
    // steps.
    void SetUp() override {
        CTropaMovimientoPrueba::SetUp();
        fortaleza = new CFortaleza;
        fortaleza->Init(&mundo.DarMapa(), 0, CrearVector2D(0, 0), CrearVector2D(32, 32));
        ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
        a = Seccion(1, 2, 4.5f, 10, 5.5f);
        b = Seccion(2, 10, 4.5f, 18, 5.5f);
        c = Seccion(3, 18, 4.5f, 26, 5.5f);
        d = Seccion(4, 25.5f, 5.5f, 26.5f, 15);
        ua = Union(a, P(2, 5), P(10, 5));
        ub = Union(b, P(10, 5), P(18, 5));
        uc = Union(c, P(18, 5), P(26, 5));
        ud = Union(d, P(26, 5), P(26, 15));
        // The flag picks the end of each joint: true is the end at its first point, false the end
        // at its second. So ua and ub meet at (10, 5), ub and uc at (18, 5), and uc and ud at (26,
        // 5).
        Juntar(ua, false, ub, true);
        Juntar(ub, false, uc, true);
        Juntar(uc, false, ud, true);
    }

    CMuralla* Seccion(int32_t id, float x0, float z0, float x1, float z1,
                      int32_t tipo = MURALLA_NORMAL) {
        return prueba::SeccionMuralla(fortaleza, &mundo.DarMapa(), id, x0, z0, x1, z1, tipo);
    }
    static CSegmentoMuralla* Union(CMuralla* muralla, const TVector2D& desde,
                                   const TVector2D& hasta) {
        return prueba::UnionMuralla(muralla, desde, hasta);
    }
    static void Juntar(CSegmentoMuralla* x, bool xEnA, CSegmentoMuralla* y, bool yEnA) {
        prueba::JuntarUniones(x, xEnA, y, yEnA);
    }
    // Takes the top on the wall first and the foot, or far end, second.
    static TAccesoMuralla* Escalera(CMuralla* muralla, const TVector2D& arriba,
                                    const TVector2D& abajo) {
        return prueba::AccesoMuralla(muralla, arriba, abajo);
    }
    // Checks a straight section lying on a joint. The joint must not be null, because the expected
    // wall section is read from it; que labels the failing case.
    static void EsperarRecto(const TTramoRuta* tramo, const TVector2D& inicio, const TVector2D& fin,
                             const CSegmentoMuralla* union_, const char* que) {
        EXPECT_EQ(tramo->nTipo, TRAMO_RECTO) << que;
        EXPECT_NEAR(tramo->vInicio.x, inicio.x, kCerca) << que;
        EXPECT_NEAR(tramo->vInicio.z, inicio.z, kCerca) << que;
        EXPECT_NEAR(tramo->vFin.x, fin.x, kCerca) << que;
        EXPECT_NEAR(tramo->vFin.z, fin.z, kCerca) << que;
        EXPECT_EQ(tramo->pUnion, union_) << que;
        EXPECT_EQ(tramo->pMuralla, union_->muralla) << que;
    }

    CFortaleza* fortaleza = nullptr;
    CMuralla *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    CSegmentoMuralla *ua = nullptr, *ub = nullptr, *uc = nullptr, *ud = nullptr;
};

TEST_F(MovimientoTropaMurallaTest, AWalkAlongWallsFollowsTheJointsOfTheChainToItsGoal) {
    CTropa* tropa = TropaMuralla(4, 5, a);
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    // Ruta lays down the waypoints and returns their nodes; Entre then collects what the walk
    // inserted between the two, without the waypoints themselves.
    const auto nodos = Ruta(movimiento, {{P(4, 5), a}, {P(19, 5), c}});
    ASSERT_TRUE(movimiento->TramoAlongMurallas(nodos[0], nodos[1]));
    const auto tramos = Entre(nodos[0], nodos[1]);
    ASSERT_EQ(tramos.size(), 3u);
    // The first section starts at A's end behind the troop, x = 2, and not at the body's own x =
    // 4, so that the whole joint is covered.
    EsperarRecto(tramos[0], P(2, 5), P(10, 5), ua, "A in full");
    EsperarRecto(tramos[1], P(10, 5), P(18, 5), ub, "B in full");
    // 5 past the goal still lies on C: no run-out.
    EsperarRecto(tramos[2], P(18, 5), P(19, 5), uc, "up to the goal");
    EXPECT_EQ(tramos[2]->bSaltar, 0);
    EXPECT_NE(nodos[1]->elemento->bTramoCerrado, 0);
    EXPECT_NE(movimiento->DarFlags() & FLAG_MOVIMIENTO_TRAMO_ENCONTRADO, 0u);
}

TEST_F(MovimientoTropaMurallaTest, AGoalNearTheWallsEndGetsARunOutTheBodySkips) {
    CTropa* tropa = TropaMuralla(12, 5, b);
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    // The goal at x = 23 plus 5 makes 28. C ends at 26, so the 2 left over bend round the corner
    // onto D, from z = 5 to z = 7.
    const auto nodos = Ruta(movimiento, {{P(12, 5), b}, {P(23, 5), c}});
    ASSERT_TRUE(movimiento->TramoAlongMurallas(nodos[0], nodos[1]));
    const auto tramos = Entre(nodos[0], nodos[1]);
    ASSERT_EQ(tramos.size(), 3u);
    EsperarRecto(tramos[0], P(10, 5), P(18, 5), ub, "B");
    // 3 short of the end: the stretch runs on to C's end and 2 more along D.
    EsperarRecto(tramos[1], P(18, 5), P(26, 5), uc, "C to its end");
    // C is walked past the goal to its end and is still not marked to be skipped; only the part on
    // the next joint is.
    EXPECT_EQ(tramos[1]->bSaltar, 0);
    EsperarRecto(tramos[2], P(26, 5), P(26, 7), ud, "run-out on D");
    EXPECT_EQ(tramos[2]->bSaltar, 1);
}

TEST_F(MovimientoTropaMurallaTest, TheBodyStopsAtItsGoalOnTheWallAndNeverTakesTheRunOut) {
    CTropa* tropa = TropaMuralla(20, 5, c);
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    ASSERT_TRUE(movimiento->IrA(P(23, 5), c->id, false, false));
    // Remembers whether the run-out was on the route at any tick. Without that, the check that the
    // body never stands on D's joint would also pass for a walk that had no run-out.
    bool conCarrera = false;
    // Ends as soon as the movement stops; the 100 ticks keep a walk that never arrives from
    // hanging the test.
    for (int tick = 0; tick < 100 && movimiento->DarEstado() != MOVIMIENTO_PARADO; tick++) {
        tropa->Actualizar();
        for (const TNodoTramo* n = movimiento->DarTramos().DarCabeza(); n; n = n->siguiente) {
            conCarrera = conCarrera || (n->elemento->pUnion == ud && n->elemento->bSaltar);
        }
        EXPECT_NE(movimiento->DarUnionMuralla(), ud) << "the run-out is the rows' alone";
    }
    EXPECT_TRUE(conCarrera) << "the walk along C got its run-out on D";
    EXPECT_EQ(movimiento->DarEstado(), MOVIMIENTO_PARADO);
    // It ends the step that reaches the goal.
    EXPECT_NEAR(tropa->DarPosicion2D().x, 23.0f, 0.1f + kCerca);
    EXPECT_NEAR(tropa->DarPosicion2D().z, 5.0f, kCerca);
}

TEST_F(MovimientoTropaMurallaTest, AWalkOnOneSectionStartsAtTheEndBehindTheWayToTheGoal) {
    CTropa* tropa = TropaMuralla(16, 5, b);
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    // Walking towards smaller x, the end behind is B's far one at x = 18. Five past the goal would
    // be x = 7, beyond B's end at 10, yet the only section stops at the goal: this walk within one
    // section gets no run-out.
    const auto nodos = Ruta(movimiento, {{P(16, 5), b}, {P(12, 5), b}});
    ASSERT_TRUE(movimiento->TramoAlongMurallas(nodos[0], nodos[1]));
    const auto tramos = Entre(nodos[0], nodos[1]);
    ASSERT_EQ(tramos.size(), 1u);
    EsperarRecto(tramos[0], P(18, 5), P(12, 5), ub, "back along B");
}

TEST_F(MovimientoTropaMurallaTest, AChainOverAnAccessWalksToItsSectionEndAndPassesIt) {
    // E, a section apart, is reached from B by a ladder whose top lies on B.
    CMuralla* e = Seccion(5, 10, 20.5f, 18, 21.5f);
    Union(e, P(10, 21), P(18, 21));
    TAccesoMuralla* subida = Escalera(b, P(14, 5), P(14, 21));
    // This link is the only way from B to E, as no joint of E is joined to another. The chain has
    // to go A, B and then the ladder.
    subida->otraMuralla = e;
    CTropa* tropa = TropaMuralla(4, 5, a);
    CListaTramos cadena;
    ASSERT_EQ(cadena.Init(), 0);
    tropa->DarMovimiento()->TramosCadenaMurallas(a, e, &cadena);
    std::vector<const TTramoRuta*> tramos;
    for (const TNodoTramo* n = cadena.DarCabeza(); n; n = n->siguiente) {
        tramos.push_back(n->elemento);
    }
    ASSERT_EQ(tramos.size(), 3u);
    EsperarRecto(tramos[0], P(2, 5), P(10, 5), ua, "A");
    // B is walked to its end at x = 18 although the ladder stands at x = 14; the passage then
    // starts back at the ladder.
    EsperarRecto(tramos[1], P(10, 5), P(18, 5), ub, "B from the joint on");
    EXPECT_EQ(tramos[2]->nTipo, TRAMO_PASO);
    // A passage names the section it leads onto, not the one it leaves.
    EXPECT_EQ(tramos[2]->pMuralla, e);
    EXPECT_NEAR(tramos[2]->vInicio.x, 14.0f, kCerca);
    EXPECT_NEAR(tramos[2]->vFin.z, 21.0f, kCerca);
    EXPECT_EQ(tramos[2]->bTramoCerrado, 1);
    // Emptied only now, because the checks above still read the sections through the pointers in
    // tramos.
    tropa->DarMovimiento()->VaciarLista(&cadena);
}

TEST_F(MovimientoTropaMurallaTest, WaysUpAndDownArePassagesAtTheNearestStairs) {
    // The foot at x = 14, z = 8 falls in the cell marked below, whose call takes the z cell first:
    // (8, 14).
    TAccesoMuralla* escalera = Escalera(b, P(14, 5), P(14, 8));
    // Stairs count as a way down where they land inside the fortress.
    mundo.DarMapa().PonerCasilla(8, 14, TCasillaLogica{{FLAG_INTERIOR_FORTALEZA, 0}});
    // Up: from the stairs' foot onto B; down: from A, along the walls to B's stairs.
    CTropa* abajo = TropaMuralla(14, 8.5f, nullptr);
    CMovimientoTropa* subir = abajo->DarMovimiento();
    auto nodos = Ruta(subir, {{P(14, 8.5f), nullptr}, {P(16, 5), b}});
    ASSERT_TRUE(subir->TramoSubirMuralla(nodos[0], nodos[1]));
    auto tramos = Entre(nodos[0], nodos[1]);
    ASSERT_EQ(tramos.size(), 1u);
    EXPECT_EQ(tramos[0]->nTipo, TRAMO_PASO);
    EXPECT_EQ(tramos[0]->pMuralla, b);
    // Going up, the passage runs from the foot at z = 8 to the top at z = 5. The way down further
    // on uses the same stairs and ends at z = 8.
    EXPECT_NEAR(tramos[0]->vInicio.z, 8.0f, kCerca);
    EXPECT_NEAR(tramos[0]->vFin.z, 5.0f, kCerca);
    // The action carries the kind of access, which PasarPaso later depends on to decide how the
    // passage is taken.
    EXPECT_EQ(tramos[0]->nAccion, escalera->tipo);

    CTropa* arriba = TropaMuralla(4, 5, a);
    CMovimientoTropa* bajar = arriba->DarMovimiento();
    nodos = Ruta(bajar, {{P(4, 5), a}, {P(20, 10), nullptr}});
    ASSERT_TRUE(bajar->TramoBajarMuralla(nodos[0], nodos[1]));
    tramos = Entre(nodos[0], nodos[1]);
    // Only the first and the last section are fixed here: the walk along A, and the passage that
    // leaves the wall. What lies between them is left open.
    ASSERT_GE(tramos.size(), 2u);
    EsperarRecto(tramos[0], P(2, 5), P(10, 5), ua, "A to B");
    const TTramoRuta* paso = tramos.back();
    EXPECT_EQ(paso->nTipo, TRAMO_PASO);
    EXPECT_EQ(paso->pMuralla, nullptr) << "a way down leaves the wall";
    EXPECT_EQ(paso->bTramoCerrado, 1);
    EXPECT_NEAR(paso->vFin.z, 8.0f, kCerca);
}

TEST_F(MovimientoTropaMurallaTest, PassagesThatCannotBeTakenStopTheMovement) {
    // The order of the cases matters. The first needs a troop type without a wall formation, and
    // once the second has added it, the type keeps it for the third.
    struct Caso {
        const char* que;
        int32_t accion;
        bool conMuralla;
        bool formacionMuralla;
    } casos[] = {
        {"a type without wall formation onto a wall", 0, true, false},
        {"a ladder that no longer stands", 1, true, true},
        {"a carrier to board", 2, true, true},
    };
    for (const Caso& caso : casos) {
        // Adds the wall formation once; the third case finds it already there.
        if (caso.formacionMuralla && !tipo->DarFormacionMuralla()) {
            ASSERT_TRUE(tipo->formaciones.Anyadir(&formacionMuralla));
        }
        CTropa* tropa = Tropa(14, 8);
        CMovimientoTropa* movimiento = tropa->DarMovimiento();
        Anyadir(movimiento, TRAMO_PARADA, P(14, 8), P(14, 8));
        TNodoTramo* paso = Anyadir(movimiento, TRAMO_PASO, P(14, 8), P(14, 5));
        // No access is built on B in this test, so the ladder case has nothing standing to climb.
        paso->elemento->nAccion = caso.accion;
        paso->elemento->pMuralla = caso.conMuralla ? b : nullptr;
        movimiento->PonerTramoActual(paso);
        // Set to advancing by hand, so that the stopped state checked below can only come from the
        // refused passage.
        movimiento->PonerEstado(MOVIMIENTO_AVANZANDO);
        EXPECT_FALSE(movimiento->PasarPaso()) << caso.que;
        EXPECT_EQ(movimiento->DarEstado(), MOVIMIENTO_PARADO) << caso.que;
        // A refusal also drops the current section, so the movement is not left pointing at a
        // passage it cannot take.
        EXPECT_FALSE(movimiento->TieneTramoActual()) << caso.que;
        EXPECT_EQ(movimiento->DarMuralla(), nullptr) << caso.que;
    }
}

TEST_F(MovimientoTropaMurallaTest, ATroopClimbsOntoTheWallInItsWallFormationLeavingItsExcess) {
    CTropa* tropa = TropaMuralla(14, 8, nullptr);
    for (int i = 0; i < 6; i++) {
        Soldado(tropa);
    }
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    Anyadir(movimiento, TRAMO_PARADA, P(14, 8), P(14, 8));
    // The passage ends at z = 5.3, a little off B's middle line, to show that the troop is placed
    // on the line at z = 5 and not at the passage's raw end.
    TNodoTramo* paso = Anyadir(movimiento, TRAMO_PASO, P(14, 8), P(14, 5.3f));
    paso->elemento->nAccion = 0;
    paso->elemento->pMuralla = b;
    // A quarter turn to the negative side, which faces smaller z: the way from z = 8 up to the
    // wall.
    paso->elemento->fAngulo = -1.570796f;
    movimiento->PonerTramoActual(paso);
    EXPECT_TRUE(movimiento->PasarPaso());
    EXPECT_EQ(tropa->DarControl().DarUltimaDivision(), 2) << "6 soldiers, 4 on the wall";
    EXPECT_EQ(movimiento->DarMuralla(), b);
    // No troop is split off yet, so the six keep their formation: the wall one holds four.
    EXPECT_NEAR(tropa->DarPosicion2D().x, 14.0f, kCerca);
    EXPECT_NEAR(tropa->DarPosicion2D().z, 5.0f, kCerca) << "on the walkway";
    // The section must list the troop exactly once, by its handle.
    ASSERT_EQ(b->ocupantes.DarNumElementos(), 1);
    EXPECT_EQ(b->ocupantes[0], tropa->DarHandle());
}

TEST_F(MovimientoTropaMurallaTest, ATroopComesDownInItsStandardFormationFacingItsWay) {
    CTropa* tropa = TropaMuralla(14, 5, b);
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    Anyadir(movimiento, TRAMO_PARADA, P(14, 5), P(14, 5));
    TNodoTramo* paso = Anyadir(movimiento, TRAMO_PASO, P(14, 5), P(14, 8));
    paso->elemento->nAccion = 0;
    // The passage and the straight after it both head for greater z, so the troop must end up
    // facing a quarter turn, 1.570796.
    Anyadir(movimiento, TRAMO_RECTO, P(14, 8), P(14, 12));
    movimiento->PonerTramoActual(paso);
    EXPECT_TRUE(movimiento->PasarPaso());
    EXPECT_EQ(movimiento->DarMuralla(), nullptr);
    // Leaving has to clear both sides of the link: the movement's section and the wall's list of
    // occupants.
    EXPECT_EQ(b->ocupantes.DarNumElementos(), 0);
    EXPECT_EQ(tropa->DarFormacion(), &formacion);
    EXPECT_NEAR(tropa->DarPosicion2D().z, 8.0f, kCerca);
    EXPECT_NEAR(tropa->DarAngulo(), 1.570796f, kCerca);
}

TEST_F(MovimientoTropaMurallaTest, TheJointsRoundATroopOnTheWallAreThreeBehindOrAheadAtMost) {
    // Behind is against the section's way: the walk behind goes first, up to three joints.
    struct Caso {
        const char* que;
        CSegmentoMuralla* bajo;
        TVector2D direccion;
        std::vector<CSegmentoMuralla*> esperadas;
        // Position of the body's own joint in the list, which equals the number of joints behind
        // it.
        int32_t indice;
    };
    // With one joint behind, two more are added ahead; with none behind, three. With two behind
    // nothing is added ahead: for uc the list is ua, ub, uc, and ud stays out although it is
    // joined to uc.
    const Caso casos[] = {
        {"one behind: two ahead", ub, P(1, 0), {ua, ub, uc, ud}, 1},
        {"none behind: three ahead", ua, P(1, 0), {ua, ub, uc, ud}, 0},
        {"two behind: none ahead", uc, P(1, 0), {ua, ub, uc}, 2},
        {"three behind: none ahead", ua, P(-1, 0), {ud, uc, ub, ua}, 3},
    };
    for (const Caso& caso : casos) {
        CTropa* tropa = TropaMuralla(14, 5, caso.bajo->muralla);
        CMovimientoTropa* movimiento = tropa->DarMovimiento();
        TNodoTramo* nodo = movimiento->DarTramos().Anyadir(CMovimientoTropa::CrearTramoUnion(
            caso.bajo, caso.bajo->extremoA, caso.bajo->extremoB));
        // The section is always built from end A to end B, and only its direction is overwritten.
        // For ua with (-1, 0), behind therefore means towards greater x, and the list starts at
        // the farthest joint: ud, uc, ub, then ua itself.
        nodo->elemento->vDireccion = caso.direccion;
        movimiento->PonerTramoActual(nodo);
        CLista<CSegmentoMuralla*> uniones;
        ASSERT_EQ(uniones.Init(), 0);
        EXPECT_EQ(movimiento->DarUnionesAlrededor(caso.bajo, &uniones), caso.indice) << caso.que;
        std::vector<CSegmentoMuralla*> dadas;
        for (auto* n = uniones.DarCabeza(); n; n = n->siguiente) {
            dadas.push_back(n->elemento);
        }
        EXPECT_EQ(dadas, caso.esperadas) << caso.que;
    }
}

// A section along a joint from one point to another.
struct TTramoUnion {
    CSegmentoMuralla* union_;
    TVector2D desde;
    TVector2D hasta;
};

TEST_F(MovimientoTropaMurallaTest, RowsOnTheWallGetASectionOnTheirOwnJointLeadingToTheBody) {
    // Three rows (the middle one is row 1); the body stands on the section numbered actual.
    struct Caso {
        const char* que;
        std::vector<TTramoUnion> ruta;
        // Index into the wall sections of ruta alone; the waypoints placed before and after them
        // do not count.
        size_t actual;
        // The joint each row stands on, from the front row to the rear one. The expected sections
        // below follow the same order.
        std::vector<CSegmentoMuralla*> uniones;
        std::vector<TTramoUnion> esperados;
        int nuevos;
    };
    // In the third case row 2 stands on ud, two joints from the body's ub. Sections on ud and uc
    // are added to lead there, and row 1 on uc takes the second of them, so three rows need 2 new
    // sections.
    const Caso casos[] = {
        {"the rear row off the route: its joint up to the body's section",
         {{ub, P(10, 5), P(18, 5)}, {uc, P(18, 5), P(20, 5)}},
         0,
         {ub, ub, ua},
         {{ub, P(10, 5), P(18, 5)}, {ub, P(10, 5), P(18, 5)}, {ua, P(2, 5), P(10, 5)}},
         1},
        {"the front row off the route: its joint into the body's section",
         {{ub, P(18, 5), P(10, 5)}, {ua, P(10, 5), P(2, 5)}},
         0,
         {uc, ub, ua},
         {{uc, P(26, 5), P(18, 5)}, {ub, P(18, 5), P(10, 5)}, {ua, P(10, 5), P(2, 5)}},
         1},
        {"a rear row two sections off: the chain, and the middle row finds its joint behind",
         {{ub, P(18, 5), P(10, 5)}, {ua, P(10, 5), P(2, 5)}},
         0,
         {ub, uc, ud},
         {{ub, P(18, 5), P(10, 5)}, {uc, P(26, 5), P(18, 5)}, {ud, P(26, 15), P(26, 5)}},
         2},
        {"both end rows on the route: each takes its own joint, behind the body too",
         {{ua, P(2, 5), P(10, 5)}, {ub, P(10, 5), P(18, 5)}},
         1,
         {ub, ub, ua},
         {{ub, P(10, 5), P(18, 5)}, {ub, P(10, 5), P(18, 5)}, {ua, P(2, 5), P(10, 5)}},
         0},
    };
    for (const Caso& caso : casos) {
        CTropa* tropa = TropaMuralla(14, 5, b);
        PonerFilas(tropa, 3, 1);
        CMovimientoTropa* movimiento = tropa->DarMovimiento();
        // Puts a waypoint before the wall sections, as the second call puts one after them. The
        // nodes are appended, so these calls have to stay in route order.
        Ruta(movimiento, {{caso.ruta.front().desde, caso.ruta.front().union_->muralla}});
        std::vector<TNodoTramo*> nodos;
        for (const TTramoUnion& tramo : caso.ruta) {
            nodos.push_back(movimiento->DarTramos().Anyadir(
                CMovimientoTropa::CrearTramoUnion(tramo.union_, tramo.desde, tramo.hasta)));
        }
        Ruta(movimiento, {{caso.ruta.back().hasta, caso.ruta.back().union_->muralla}});
        movimiento->PonerTramoActual(nodos[caso.actual]);
        for (int32_t f = 0; f < 3; f++) {
            tropa->DarFila(f)->PonerUnionMuralla(caso.uniones[f]);
            // Rows start out finished, so that the check below proves the assignment sets them
            // walking again.
            tropa->DarFila(f)->PonerTerminada(true);
        }
        // Counted once the hand-made route is complete, so the difference holds only what the
        // assignment adds.
        const int antes = movimiento->DarTramos().DarNumElementos();
        movimiento->AsignarTramosFilasMuralla();
        EXPECT_EQ(movimiento->DarTramos().DarNumElementos() - antes, caso.nuevos) << caso.que;
        for (int32_t f = 0; f < 3; f++) {
            const CFilaFormacion* fila = tropa->DarFila(f);
            const TTramoUnion& esperado = caso.esperados[f];
            EXPECT_FALSE(fila->EstaTerminada()) << caso.que << " row " << f;
            // Has to stop the test on a null node, because the next line reads through it.
            ASSERT_NE(fila->DarNodoTramo(), nullptr) << caso.que << " row " << f;
            const TTramoRuta& tramo = *fila->DarNodoTramo()->elemento;
            EXPECT_EQ(tramo.pUnion, esperado.union_) << caso.que << " row " << f;
            EXPECT_NEAR(tramo.vInicio.x, esperado.desde.x, kCerca) << caso.que << " row " << f;
            EXPECT_NEAR(tramo.vInicio.z, esperado.desde.z, kCerca) << caso.que << " row " << f;
            EXPECT_NEAR(tramo.vFin.x, esperado.hasta.x, kCerca) << caso.que << " row " << f;
            EXPECT_NEAR(tramo.vFin.z, esperado.hasta.z, kCerca) << caso.que << " row " << f;
        }
    }
}

TEST_F(MovimientoTropaMurallaTest, ARePlanOnTheWallNeedsAJointUnderTheBody) {
    CTropa* tropa = TropaMuralla(14, 5, b);
    PonerFilas(tropa, 1, 1);
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    TNodoTramo* punto = Anyadir(movimiento, TRAMO_PUNTO, P(14, 5), P(14, 5));
    TNodoTramo* recto = movimiento->DarTramos().Anyadir(
        CMovimientoTropa::CrearTramoUnion(ub, P(10, 5), P(18, 5)));
    movimiento->PonerTramoActual(punto);
    // Deliberately another joint than the body's ub: a re-plan that does nothing leaves ua, while
    // one that works replaces it.
    tropa->DarFila(0)->PonerUnionMuralla(ua);
    // The current section is a point without a joint, so the re-plan must leave the rows and the
    // movement as they were.
    movimiento->ReplanificarDesdeMuralla();
    EXPECT_EQ(tropa->DarFila(0)->DarUnionMuralla(), ua) << "the rows keep their joints";
    EXPECT_EQ(tropa->DarFila(0)->DarNodoTramo(), nullptr);
    EXPECT_EQ(movimiento->DarUnionMuralla(), nullptr);

    // A single row walks the body's section on its joint.
    movimiento->PonerTramoActual(recto);
    movimiento->ReplanificarDesdeMuralla();
    EXPECT_EQ(movimiento->DarUnionMuralla(), ub);
    EXPECT_EQ(movimiento->DarMuralla(), b);
    EXPECT_EQ(tropa->DarFila(0)->DarUnionMuralla(), ub);
    // The row shares the body's own node; no section is made for it.
    EXPECT_EQ(tropa->DarFila(0)->DarNodoTramo(), recto);
}

TEST_F(MovimientoTropaMurallaTest, ARowIsFoundOnASectionOnlyWhenThePointIsNotNearerItsNeighbour) {
    CTropa* tropa = TropaMuralla(14, 5, b);
    PonerFilas(tropa, 3, 1);
    // The rows' single slots at x = 14, 13 and 12 on B.
    for (int32_t f = 0; f < 3; f++) {
        tropa->DarFila(f)->PonerUnionMuralla(ub);
    }
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    // Asked by wall section, while the rows hold joints: they count for B because their joint ub
    // lies on it.
    EXPECT_TRUE(movimiento->HayFilaEnUnion(b));
    EXPECT_FALSE(movimiento->HayFilaEnUnion(c));
    struct Caso {
        float x;
        int32_t fila;
    } casos[] = {{14.2f, -1}, {13.9f, 0}, {13.1f, 1}, {12.4f, 2}, {11.0f, -1}};
    // 13.9 and 13.1 go to the rows at 14 and 13. 12.4 goes to row 2, being 0.4 from x = 12 and 0.6
    // from x = 13. Points past the outer rows, 14.2 and 11.0, give -1.
    for (const Caso& caso : casos) {
        EXPECT_EQ(movimiento->BuscarFilaEnUnion(P(caso.x, 5), b), caso.fila) << caso.x;
    }
    // The point is exactly on row 1, but the rows' joint is not on C, so the section asked for
    // decides.
    EXPECT_EQ(movimiento->BuscarFilaEnUnion(P(13, 5), c), -1);
    // This point is 2 off the wall's line in z; the row is still found by its place along the
    // wall, x = 13.1.
    EXPECT_EQ(movimiento->BuscarFilaJuntoAMuralla(b, P(13.1f, 7)), 1);
    EXPECT_EQ(movimiento->BuscarFilaJuntoAMuralla(c, P(13.1f, 7)), -1);
}

TEST_F(MovimientoTropaMurallaTest, FromAGateToThePlainSectionItJoinsOnlyTheChainsSectionIsWalked) {
    // The gate continues D northwards, from z = 15 to z = 17.
    CMuralla* g = Seccion(6, 25.5f, 15, 26.5f, 17, MURALLA_PUERTA);
    CSegmentoMuralla* ug = Union(g, P(26, 15), P(26, 17));
    Juntar(ud, false, ug, true);
    CTropa* tropa = TropaMuralla(26, 16, g);
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    const auto nodos = Ruta(movimiento, {{P(26, 16), g}, {P(26, 10), d}});
    ASSERT_TRUE(movimiento->TramoAlongMurallas(nodos[0], nodos[1]));
    const auto tramos = Entre(nodos[0], nodos[1]);
    // The goal at z = 10 lies on D, yet no section on D is added. The walk covers only the gate,
    // from its end behind the troop at z = 17 to the joint with D at z = 15.
    ASSERT_EQ(tramos.size(), 1u);
    EsperarRecto(tramos[0], P(26, 17), P(26, 15), ug, "across the gate to D");
}

TEST_F(MovimientoTropaMurallaTest, ATroopOnAWallChainSavesAndLoadsBackIdentically) {
    CTropa* tropa = TropaMuralla(12, 5, b);
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    const auto nodos = Ruta(movimiento, {{P(12, 5), b}, {P(23, 5), c}});
    ASSERT_TRUE(movimiento->TramoAlongMurallas(nodos[0], nodos[1]));
    // Makes the section on B the current one, so the saved index points at a node that carries
    // wall references.
    movimiento->PonerTramoActual(nodos[0]->siguiente);
    const std::string ruta = prueba::RutaTemporal("muralla", "tropa.sav");
    // Gives each pass a new context with the same world and troop, so the saved wall references
    // can be resolved to the sections and joints that are still alive.
    auto pasar = [&](bool escribir, CMovimientoTropa* quien) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerTropa(tropa);
        return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
            return quien->Serializar(archivo, &contexto);
        });
    };
    ASSERT_EQ(pasar(true, movimiento), 0);
    const prueba::TBytesArchivo primero = prueba::Leer(ruta);
    CMovimientoTropa cargado;
    ASSERT_EQ(pasar(false, &cargado), 0);
    ASSERT_NE(cargado.DarTramoActual(), nullptr);
    // Compared as pointers: loading must find the existing joint, not make a copy of it.
    EXPECT_EQ(cargado.DarTramoActual()->elemento->pUnion, ub);
    EXPECT_EQ(cargado.DarTramos().DarCola()->elemento->pMuralla, c);
    // The route is waypoint, B, C, run-out on D, waypoint. The node before the tail is therefore
    // the run-out, and its mark has to survive the load.
    EXPECT_EQ(cargado.DarTramos().DarCola()->anterior->elemento->bSaltar, 1);
    ASSERT_EQ(pasar(true, &cargado), 0);
    EXPECT_EQ(prueba::Leer(ruta), primero);
    std::remove(ruta.c_str());
}

}  // namespace
