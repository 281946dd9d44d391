// The AI's 40 x 40 A* area and its movement plans: paths kept only where they turn, the partial
// path to the best cell, windows the block cannot hold, the detour window, and plans that keep
// clear of troops while they live.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "ai/analysis/AreaBusqueda.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/PlanMovimiento.h"
#include "tests/ai/TropasIAPrueba.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"

namespace {

// Flattens the linked list into (x, z) pairs, which have the == that gtest needs to compare a
// whole path at once.
std::vector<std::pair<int, int>> Celdas(const CLista<TCelda>& camino) {
    std::vector<std::pair<int, int>> celdas;
    for (const auto* nodo = camino.DarCabeza(); nodo; nodo = nodo->siguiente) {
        celdas.emplace_back(nodo->elemento.x, nodo->elemento.z);
    }
    return celdas;
}

class AreaBusquedaTest : public ::testing::Test {
protected:
    // The area searches on the map, so the map is set up first. The plan has no world and no
    // troops, so it limits a search by its window alone. That window is 40 x 40, the largest the
    // area takes, on a map of 60 x 60.
    void SetUp() override {
        ASSERT_EQ(mapa.Init(nullptr, 60, 60), 0);
        ASSERT_EQ(area.Init(&mapa), 0);
        ASSERT_EQ(plan.Init(nullptr, nullptr, {0, 0, 40, 40}), 0);
    }

    CMapaLogico mapa;
    CAreaBusqueda area;
    CPlanEvitarTropas plan;
    // Cells flagged FLAG_NOPASABLE are the only obstacle the searches are given.
    const TClaseMovimiento clase{FLAG_NOPASABLE, 0, 0};
    CLista<TCelda> camino;
};

TEST_F(AreaBusquedaTest, PathsKeepTheStartTheGoalAndTheCellsWhereTheWayTurns) {
    // The block has a fixed size of 40 * 40 = 1600 search cells, whatever the size of the map.
    EXPECT_EQ(area.DarTamanyo(), int32_t(1600 * sizeof(TCeldaBusqueda)));
    struct Caso {
        TCelda inicio, meta;
        std::vector<std::pair<int, int>> esperado;
    };
    // A goal equal to the start still gives two entries, the same cell twice. The diagonal from
    // (2, 3) to (11, 12) and the row from x 2 to 20 never turn, so the cells between their ends
    // are left out.
    const Caso casos[] = {
        {{5, 5}, {5, 5}, {{5, 5}, {5, 5}}},
        {{2, 3}, {11, 12}, {{2, 3}, {11, 12}}},
        {{2, 3}, {20, 3}, {{2, 3}, {20, 3}}},
    };
    for (const Caso& caso : casos) {
        EXPECT_TRUE(area.Buscar(caso.inicio, caso.meta, &plan, clase, &camino, false));
        EXPECT_EQ(Celdas(camino), caso.esperado) << caso.meta.x;
    }
    // A wall across row 10 from x 0 to 15 makes the way turn round its end.
    for (int x = 0; x <= 15; x++) {
        // The row (z) is the first argument and x the second. The wall ends at x 15, so column 16
        // is the first open way from z 5 to z 15.
        mapa.PonerCasilla(10, x, TCasillaLogica{{FLAG_NOPASABLE, FLAG_NOPASABLE}});
    }
    EXPECT_TRUE(area.Buscar({5, 5}, {5, 15}, &plan, clase, &camino, false));
    // The turning cells themselves are not fixed here. The test asks for both ends and at least
    // one turn between them, since a straight path would have two entries.
    const auto celdas = Celdas(camino);
    ASSERT_GE(celdas.size(), 3u);
    EXPECT_EQ(celdas.front(), std::make_pair(5, 5));
    EXPECT_EQ(celdas.back(), std::make_pair(5, 15));
}

TEST_F(AreaBusquedaTest, AGoalOutsideThePlanEndsAtTheAcceptedCellOfSmallestEstimate) {
    // This window covers x 0 to 19, so a goal at x 30 can't be reached. The last argument of
    // Buscar decides what is left in the list: nothing when false, the partial path when true. The
    // answer is false both times, so a caller that wants the partial path must look at the list.
    // It ends at (19, 5), the accepted cell nearest the goal, 11 columns short of it.
    ASSERT_EQ(plan.Init(nullptr, nullptr, {0, 0, 20, 20}), 0);
    EXPECT_FALSE(area.Buscar({5, 5}, {30, 5}, &plan, clase, &camino, false));
    EXPECT_EQ(camino.DarNumElementos(), 0);
    EXPECT_FALSE(area.Buscar({5, 5}, {30, 5}, &plan, clase, &camino, true));
    ASSERT_GE(camino.DarNumElementos(), 2);
    EXPECT_EQ(Celdas(camino).back(), std::make_pair(19, 5));
}

TEST_F(AreaBusquedaTest, WindowsTheBlockCannotHoldAndStartsOutsideAnswerFalseAtOnce) {
    // The first two windows are one cell over 40, in width and then in depth. The third is of a
    // legal size, but it begins at (10, 10) and so leaves the start (5, 5) outside, though the
    // goal (15, 15) lies within.
    const TVentanaPlan ventanas[] = {{0, 0, 41, 20}, {0, 0, 20, 41}, {10, 10, 20, 20}};
    for (const TVentanaPlan& ventana : ventanas) {
        ASSERT_EQ(plan.Init(nullptr, nullptr, ventana), 0);
        // A leftover cell shows that Buscar empties the caller's list even when it refuses at
        // once, and that asking for a partial path brings none here.
        camino.Anyadir({1, 1});
        EXPECT_FALSE(area.Buscar({5, 5}, {15, 15}, &plan, clase, &camino, true)) << ventana.ancho;
        EXPECT_EQ(camino.DarNumElementos(), 0) << ventana.ancho;
    }
}

TEST(CalcularVentanaRodeo, EightCellsBeyondEachEndClampedAtTheMapAndAtMostForty) {
    CMapaLogico mapa;
    ASSERT_EQ(mapa.Init(nullptr, 60, 50), 0);
    struct Caso {
        TVector2D inicio, meta;
        bool valida;
        TVentanaPlan ventana;
    };
    // In the first case x runs from 5 - 8, clamped to 0, up to 30 + 8 = 38. The second would need
    // 40 + 8 = 48 columns, over the limit of 40, so it is refused. In the third, x starts at 25 -
    // 8 = 17 and is 38 - 17 = 21 wide. With both ends on one cell the window is 20 x 20 and starts
    // ten cells before it: 59 - 10 = 49 and 45 - 10 = 35.
    const Caso casos[] = {
        {{5.5f, 5.5f}, {30.5f, 5.5f}, true, {0, 0, 38, 15}},
        {{5.5f, 5.5f}, {40.5f, 5.5f}, false, {}},
        {{30.5f, 20.5f}, {25.5f, 30.5f}, true, {17, 12, 21, 26}},
        {{59.5f, 45.5f}, {59.5f, 45.5f}, true, {49, 35, 20, 20}},
    };
    for (const Caso& caso : casos) {
        TVentanaPlan ventana;
        ASSERT_EQ(CalcularVentanaRodeo(&ventana, caso.inicio, caso.meta, mapa), caso.valida)
            << caso.meta.x;
        // A refused window has no expected contents, so its fields are compared only for the valid
        // cases.
        if (caso.valida) {
            EXPECT_EQ(ventana.x0, caso.ventana.x0) << caso.meta.x;
            EXPECT_EQ(ventana.ancho, caso.ventana.ancho) << caso.meta.x;
            EXPECT_EQ(ventana.z0, caso.ventana.z0) << caso.meta.x;
            EXPECT_EQ(ventana.fondo, caso.ventana.fondo) << caso.meta.x;
        }
    }
}

class PlanTropasTest : public TropasIAPrueba {};

TEST_F(PlanTropasTest, TheCellsOfLiveTroopsAreForbiddenUntilTheyDie) {
    CTropa* tropa = NuevaTropa(galia, 10.5f, 10.5f, 1);
    CTropa* fuera = NuevaTropa(galia, 2.5f, 10.5f, 1);
    ASSERT_NE(tropa, nullptr);
    ASSERT_NE(fuera, nullptr);
    // The forbidden cells form a square reaching the radius, rounded up, to each side of the
    // troop's cell. The checks below therefore find the corner (10 + radio, 10 - radio) forbidden
    // and the cell one column further out free.
    const int32_t radio = int32_t(std::ceil(DarRadioTropa(tropa)));
    CPlanEvitarTropas plan;
    ASSERT_EQ(plan.Init(&mundo, nullptr, {5, 5, 15, 15}), 0);
    plan.AnyadirTropa(tropa->DarHandle());
    plan.AnyadirTropa(-1);
    // Left of the window by more than its radius: nothing of it falls inside.
    plan.AnyadirTropa(fuera->DarHandle());
    // Reconstruir answers the number of ticks until the next refresh. The id -1 is not among the
    // plan's troops afterwards, while the troop outside the window still counts as one.
    EXPECT_EQ(plan.Reconstruir(), CPlanEvitarTropas::kPeriodoRefresco);
    EXPECT_EQ(plan.DarTropas().DarNumElementos(), 2);
    EXPECT_FALSE(plan.AceptaCasilla({10, 10}));
    EXPECT_FALSE(plan.AceptaCasilla({10 + radio, 10 - radio}));
    EXPECT_TRUE(plan.AceptaCasilla({10 + radio + 1, 10}));
    // Column 5 is the window's first and stays open, so the outside troop marks nothing there.
    // Columns 4 and 20 lie just beyond the range 5 to 19 and are refused with no troop on them.
    EXPECT_TRUE(plan.AceptaCasilla({5, 10}));
    EXPECT_FALSE(plan.AceptaCasilla({4, 10}));
    EXPECT_FALSE(plan.AceptaCasilla({20, 10}));

    mundo.DestruirTropa(tropa);
    // The marks outlive the troop until the next refresh. A full period of Avanzar calls leaves
    // them in place, and the call after that rebuilds the plan, which frees the cells and drops
    // the dead id.
    for (int i = 0; i < CPlanEvitarTropas::kPeriodoRefresco; i++) {
        plan.Avanzar();
        EXPECT_FALSE(plan.AceptaCasilla({10, 10})) << i;
    }
    plan.Avanzar();
    EXPECT_TRUE(plan.AceptaCasilla({10, 10}));
    EXPECT_EQ(plan.DarTropas().DarNumElementos(), 1);

    CLista<int32_t> handles;
    handles.Anyadir(fuera->DarHandle());
    CPlanHuida huida;
    // The flight plan takes its troops in Init and marks their cells there, so it can be asked
    // straight away, with a whole period to run before its first refresh.
    ASSERT_EQ(huida.Init(&mundo, &handles, {0, 5, 15, 15}), 0);
    EXPECT_EQ(huida.DarSiguienteRefresco(), CPlanHuida::kPeriodoRefresco);
    EXPECT_FALSE(huida.AceptaCasilla({2, 10}));
}

TEST_F(PlanTropasTest, ADetourWalksRoundTheTroopStandingBetweenAndFacesTheHeading) {
    CTropa* tropa = NuevaTropa(roma, 5.5f, 10.5f, 1);
    CTropa* estorbo = NuevaTropa(roma, 10.5f, 10.5f);
    ASSERT_NE(tropa, nullptr);
    ASSERT_NE(estorbo, nullptr);
    const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
    // Already at the point: nothing to walk.
    EXPECT_FALSE(OrdenarRodearTropa(tropa, CrearVector2D(5.7f, 10.2f), 0.0f, estorbo, &mundo));
    // Without a troop to go round there is no detour either. Both refusals must leave the order
    // list as it was, which the count taken beforehand proves.
    EXPECT_FALSE(OrdenarRodearTropa(tropa, CrearVector2D(15.5f, 10.5f), 0.0f, nullptr, &mundo));
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes);

    const TVector2D punto = CrearVector2D(15.5f, 10.5f);
    const float rumbo = std::numbers::pi_v<float> / 2.0f;
    ASSERT_TRUE(OrdenarRodearTropa(tropa, punto, rumbo, estorbo, &mundo));
    CLista<TVector2D> puntos;
    CopiarPuntosCerebroTropa(tropa, &puntos);
    // The route may have any number of turns, but its last point must be exactly the one asked
    // for, and no point may fall inside the box of the troop in the way.
    ASSERT_GE(puntos.DarNumElementos(), 1);
    EXPECT_EQ(puntos.DarCola()->elemento.x, punto.x);
    EXPECT_EQ(puntos.DarCola()->elemento.z, punto.z);
    for (const auto* nodo = puntos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_FALSE(PuntoEnCajaTropa(estorbo, nodo->elemento));
    }
    // The closing order turns the troop towards a point one unit from the goal along the heading:
    // with pi / 2 that is (15.5, 11.5).
    const TOrdenTropa& encarar = tropa->DarControl().DarUltimaOrden();
    EXPECT_EQ(encarar.codigo, OT_ORIENTAR);
    EXPECT_NEAR(encarar.x, punto.x + std::cos(rumbo), 1e-5f);
    EXPECT_NEAR(encarar.z, punto.z + std::sin(rumbo), 1e-5f);
    EXPECT_EQ(encarar.tipoAccion, -1);
}

}  // namespace
