// Questions asked of the logic map: passability, straight walks over the cells and what stands
// near a point.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "map/MapaAscii.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

using Celda = std::pair<int, int>;

// Copies the list's node chain into a vector in the same order, so tests can compare contents and
// order with one EXPECT_EQ. The vector holds the same raw pointers as the list and owns nothing.
// An empty list has a null head and gives an empty vector.
std::vector<CEnte*> Entes(const CListaEntes& lista) {
    std::vector<CEnte*> entes;
    for (CListaEntes::TNodo* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        entes.push_back(nodo->elemento);
    }
    return entes;
}

// Gives each test its own world, with helpers that create an entity, place it and file it in the
// map in one call. Queries write into the shared lista, so a test that calls several of them also
// checks whether the earlier result is cleared.
class ConsultasMapaTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a world that
    // failed to reset.
    void SetUp() override { ASSERT_EQ(mundo.Reiniciar(), 0); }

    // A troop at the point, registered in the point's sector.
    CTropa* Tropa(float x, float z) {
        // Held by unique_ptr so that the raw pointer handed to the test stays valid when the
        // vector grows and moves its elements.
        tropas.push_back(std::make_unique<CTropa>());
        CTropa* tropa = tropas.back().get();
        tropa->Init(&mundo);
        // The position has to be set before the registration below, which takes the sector from
        // the troop's 2D position.
        tropa->PonerPosicion3D(CrearVector3(x, 0.0f, z));
        mapa.AnyadirTropaASector(tropa->DarHandle(), tropa->DarPosicion2D());
        return tropa;
    }
    // Creates and files a structure the way Tropa does a troop, with its hit points set as well; a
    // vida of 0 makes a fallen structure. The registration is passed no point, so the position
    // must already be set on the structure.
    CEstructura* Estructura(float x, float z, int32_t vida) {
        estructuras.push_back(std::make_unique<CEstructura>());
        CEstructura* estructura = estructuras.back().get();
        estructura->Init(&mundo);
        estructura->PonerPosicion3D(CrearVector3(x, 0.0f, z));
        estructura->PonerVida(vida);
        mapa.AnyadirEstructuraASector(estructura);
        return estructura;
    }

    // Declaration order matters. The world comes first because mapa is bound to its map, and
    // members are destroyed in reverse, so the troops and structures go while the world they were
    // initialised with still exists.
    CMundo mundo;
    CMapaLogico& mapa = mundo.DarMapa();
    std::vector<std::unique_ptr<CTropa>> tropas;
    std::vector<std::unique_ptr<CEstructura>> estructuras;
    CListaEntes lista;
};

// --- transitability ---

TEST_F(ConsultasMapaTest, PassabilityReadsFlagsTerrainAndTheChosenWord) {
    // Each string is a row and each character a column: '#' is impassable, 'm' wall terrain, 'E' a
    // structure and '.' free ground. In row 0 those are x = 0, 1, 2 and 3.
    ASSERT_EQ(CargarMapaAscii(&mapa, &mundo, {"#mE.", "...."}), 0);
    // PonerCasilla takes the row first, while the passability query takes x first, so this is the
    // cell queried below as (3, 1). Its structure flag sits in the second word alone, which lets
    // the cases tell the two words apart.
    mapa.PonerCasilla(1, 3, TCasillaLogica{{0, FLAG_ESTRUCTURA}});
    // The terrain mask has one bit per terrain type, at the position given by the type's value.
    constexpr uint32_t kMuralla = 1u << MURALLA;
    struct Caso {
        int x, y;
        uint32_t flags, terreno;
        bool extra, esperado;
    } casos[] = {
        {0, 0, 0, 0, false, false},                // impassable whatever the masks
        {1, 0, FLAG_ESTRUCTURA, 0, false, true},   // a wall is ground unless its bit is set
        {1, 0, 0, kMuralla, false, false},
        {2, 0, 0, kMuralla, false, true},
        {2, 0, FLAG_PUENTE | FLAG_ESTRUCTURA, 0, false, false},
        {3, 1, FLAG_ESTRUCTURA, 0, false, true},   // word 0 is clean
        {3, 1, FLAG_ESTRUCTURA, 0, true, false},   // word 1 is not
        {-1, 1, 0, 0, false, false},
        {4, 1, 0, 0, false, false},
        {0, 2, 0, 0, false, false},
        {0, -1, 0, 0, false, false},
    };
    // The last four cases lie one step outside the 4 x 2 map, one on each side. Both masks are 0
    // there, so only the bounds can refuse them.
    for (const Caso& caso : casos) {
        EXPECT_EQ(mapa.EsCasillaTransitable(caso.x, caso.y, caso.flags, caso.terreno, caso.extra),
                  caso.esperado)
            << caso.x << ", " << caso.y;
    }
    // Points are cut down to their cell, not rounded: (0.9, 0.9) is the impassable cell (0, 0),
    // whereas rounding would give the free cell (1, 1). Likewise (3.9, 0.1) on the next line is
    // cell (3, 0).
    EXPECT_FALSE(mapa.EsPuntoTransitable(CrearVector2D(0.9f, 0.9f), 0, 0, false));
    EXPECT_TRUE(mapa.EsPuntoTransitable(CrearVector2D(3.9f, 0.1f), 0, 0, false));
    EXPECT_TRUE(mapa.EsPuntoTransitable(CrearVector2D(-0.5f, 1.0f), 0, 0, false))
        << "truncation toward zero puts x = -0.5 in column 0";
    // Truncation takes -1.5 to column -1, which is off the map, so the tolerance for small
    // negative values ends at -1.
    EXPECT_FALSE(mapa.EsPuntoTransitable(CrearVector2D(-1.5f, 1.0f), 0, 0, false));
    // The overload taking a movement class packs flags, terrain mask and word choice. The 1
    // selects the second word, so this repeats the (3, 1) case that was refused with extra = true.
    TClaseMovimiento grande{FLAG_ESTRUCTURA, 0, 1};
    EXPECT_FALSE(mapa.EsCasillaTransitable(3, 1, grande));
}

TEST_F(ConsultasMapaTest, PassabilityRefusesBothSidesOfTheMap) {
    // Width and height differ on purpose. A bounds check that mixed them up would compare x with 8
    // and refuse x = 11, the last valid column.
    ASSERT_EQ(mapa.Init(&mundo, 12, 8), 0);
    EXPECT_FALSE(mapa.EsCasillaTransitable(-1, 5, 0, 0, false));
    EXPECT_FALSE(mapa.EsCasillaTransitable(12, 5, 0, 0, false));
    EXPECT_TRUE(mapa.EsCasillaTransitable(11, 5, 0, 0, false));
}

// --- line walks ---

TEST_F(ConsultasMapaTest, StraightWalkStopsBeforeTheWall) {
    ASSERT_EQ(CargarMapaAscii(&mapa, &mundo, {
                                                 "..........",
                                                 "..........",
                                                 ".....#....",
                                                 "..........",
                                             }),
              0);
    TVector2D salida;
    // The walk runs along row 2 from cell 2 towards cell 7 and meets the wall at x = 5. It returns
    // false and leaves in salida the last cell reached, (4, 2), as whole cell coordinates and not
    // as a point on the line.
    EXPECT_FALSE(mapa.TrazarLinea(CrearVector2D(2.5f, 2.5f), CrearVector2D(7.9f, 2.1f), 0, 0,
                                  false, &salida, false));
    EXPECT_EQ(salida.x, 4.0f);
    EXPECT_EQ(salida.z, 2.0f);
    // The same walk one row higher meets nothing, so salida holds the cell of the end point, (7,
    // 1), with the fractions of (7.9, 1.1) dropped.
    EXPECT_TRUE(mapa.TrazarLinea(CrearVector2D(2.5f, 1.5f), CrearVector2D(7.9f, 1.1f), 0, 0,
                                 false, &salida, false));
    EXPECT_EQ(salida.x, 7.0f);
    EXPECT_EQ(salida.z, 1.0f);
    // Both points fall in cell (3, 3), so there is no step to take. The null pointer shows that a
    // caller who needs no last cell may leave it out.
    EXPECT_TRUE(mapa.TrazarLinea(CrearVector2D(3.2f, 3.7f), CrearVector2D(3.9f, 3.1f), 0, 0,
                                 false, nullptr, false))
        << "one cell only";
    EXPECT_FALSE(mapa.TrazarLinea(CrearVector2D(5.2f, 2.7f), CrearVector2D(5.9f, 2.1f), 0, 0,
                                  false, &salida, false));
    EXPECT_EQ(salida.x, 5.0f) << "a blocked single cell reports itself as the last cell";
}

// The cells whose blocking alone stops the walk: the cells it visits and the corners it checks.
std::set<Celda> CeldasQueDetienen(CMapaLogico* mapa, TVector2D inicio, TVector2D fin) {
    // Blocks one cell at a time on the map and repeats the walk; a cell that makes it fail belongs
    // to the set. The walk must succeed on the unchanged map, otherwise every cell would be
    // reported.
    std::set<Celda> celdas;
    for (int y = 0; y < mapa->DarAlto(); y++) {
        for (int x = 0; x < mapa->DarAncho(); x++) {
            TCasillaLogica antes = mapa->DarCasilla(x, y);
            // Both words are blocked, so the result does not depend on which word the walk reads.
            // Note the argument order: DarCasilla takes x first, PonerCasilla takes y first.
            mapa->PonerCasilla(y, x, TCasillaLogica{{FLAG_NOPASABLE, FLAG_NOPASABLE}});
            if (!mapa->TrazarLinea(inicio, fin, 0, 0, false, nullptr, false)) {
                celdas.insert({x, y});
            }
            // The old cell goes back before the next one is tried, so that a single probe is
            // blocked during each walk.
            mapa->PonerCasilla(y, x, antes);
        }
    }
    return celdas;
}

TEST_F(ConsultasMapaTest, WalkVisitsTheBresenhamCellsAndChecksCutCorners) {
    ASSERT_EQ(mapa.Init(&mundo, 8, 8), 0);
    // The walk goes through (0,0), (1,1), (2,1), (3,2) and (4,2). Its two diagonal steps each add
    // a corner, the next column in the old row: (1,0) for the first and (3,1) for the second. The
    // line therefore cannot slip past a blocked cell at those steps.
    EXPECT_EQ(CeldasQueDetienen(&mapa, CrearVector2D(0.5f, 0.5f), CrearVector2D(4.5f, 2.5f)),
              (std::set<Celda>{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {1, 0}, {3, 1}}));
    EXPECT_EQ(CeldasQueDetienen(&mapa, CrearVector2D(0.5f, 0.5f), CrearVector2D(5.5f, 5.5f)),
              (std::set<Celda>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}))
        << "a diagonal checks no corner";
    // The expected set holds the same seven cells as the forward walk. A set shows what can stop
    // the walk, not which cells it enters and which it merely checks as corners.
    EXPECT_EQ(CeldasQueDetienen(&mapa, CrearVector2D(4.5f, 2.5f), CrearVector2D(0.5f, 0.5f)),
              (std::set<Celda>{{4, 2}, {3, 2}, {3, 1}, {2, 1}, {1, 1}, {1, 0}, {0, 0}}))
        << "backwards, the error term cuts other corners";
    // With five rows against one column the walk advances one row per step. The change of column
    // from (2,4) to (1,3) is diagonal, yet neither (1,4) nor (2,3) is expected, so this step adds
    // no corner.
    EXPECT_EQ(CeldasQueDetienen(&mapa, CrearVector2D(2.5f, 6.5f), CrearVector2D(1.5f, 1.5f)),
              (std::set<Celda>{{2, 6}, {2, 5}, {2, 4}, {1, 3}, {1, 2}, {1, 1}}))
        << "a major y axis";
}

TEST_F(ConsultasMapaTest, ABlockedCornerIsNeverTheLastCellReached) {
    ASSERT_EQ(CargarMapaAscii(&mapa, &mundo, {".#....", "......", "......"}), 0);
    TVector2D salida;
    // The blocked cell (1, 0) is the corner checked on the first diagonal step, from (0, 0) to (1,
    // 1). The step is refused before it is taken, so the last cell stays (0, 0), neither the
    // corner nor the cell behind it.
    EXPECT_FALSE(mapa.TrazarLinea(CrearVector2D(0.5f, 0.5f), CrearVector2D(4.5f, 2.5f), 0, 0,
                                  false, &salida, false));
    EXPECT_EQ(salida.x, 0.0f);
    EXPECT_EQ(salida.z, 0.0f);
}

TEST_F(ConsultasMapaTest, WalkRefusesStartsAndEndsOutsideTheMap) {
    ASSERT_EQ(mapa.Init(&mundo, 10, 10), 0);
    TVector2D salida;
    // The map's edge acts like a wall: from column 5 towards column 12 the walk gets as far as
    // column 9, the last one, and returns false.
    EXPECT_FALSE(mapa.TrazarLinea(CrearVector2D(5.5f, 5.5f), CrearVector2D(12.5f, 5.5f), 0, 0,
                                  false, &salida, false));
    EXPECT_EQ(salida.x, 9.0f);
    // A start off the map fails at once when the walk is not in leaving mode, even though the rest
    // of the line is free ground.
    EXPECT_FALSE(mapa.TrazarLinea(CrearVector2D(-2.5f, 5.5f), CrearVector2D(5.5f, 5.5f), 0, 0,
                                  false, &salida, false));
    // An end near the largest accepted coordinate: the walk's error terms must not overflow.
    EXPECT_FALSE(mapa.TrazarLinea(CrearVector2D(5.5f, 5.5f), CrearVector2D(9e8f, 9e8f), 0, 0,
                                  false, &salida, false));
    EXPECT_EQ(salida.x, 9.0f);
    EXPECT_FALSE(mapa.TrazarLinea(CrearVector2D(5.5f, 5.5f), CrearVector2D(-9e8f, 9e8f), 0, 0,
                                  false, &salida, false));
    // Each diagonal step takes one from x and adds one to z: from (5, 5), four steps reach (1, 9),
    // and the fifth would enter row 10.
    EXPECT_EQ(salida.x, 1.0f) << "the diagonal leaves through the bottom row";
    EXPECT_EQ(salida.z, 9.0f);
}

TEST_F(ConsultasMapaTest, LeavingCrossesOnlyCellsBlockedLikeTheStart) {
    // The final argument of TrazarLinea turns on leaving: a walk that starts on a blocked cell may
    // cross cells blocked in the same way until it reaches free ground. Here columns 0 to 2 are
    // the area to leave and column 5 is a separate structure.
    ASSERT_EQ(CargarMapaAscii(&mapa, &mundo, {"EEE..E...."}), 0);
    // A structure cell that is also a gate: blocked by more than the start is.
    mapa.PonerCasilla(0, 8, TCasillaLogica{{FLAG_ESTRUCTURA | FLAG_PUERTA, 0}});
    constexpr uint32_t kMascara = FLAG_ESTRUCTURA | FLAG_PUERTA;
    TVector2D inicio = CrearVector2D(0.5f, 0.5f);
    TVector2D salida;

    // Columns 1 and 2 carry the same structure flag as the start, so they may be crossed; columns
    // 3 and 4 are free and the walk arrives.
    EXPECT_TRUE(mapa.TrazarLinea(inicio, CrearVector2D(4.5f, 0.5f), kMascara, 0, false, &salida,
                                 true));
    EXPECT_EQ(salida.x, 4.0f);
    EXPECT_FALSE(mapa.TrazarLinea(inicio, CrearVector2D(4.5f, 0.5f), kMascara, 0, false, &salida,
                                  false))
        << "without leaving, the start cell itself stops the walk";
    EXPECT_EQ(salida.x, 0.0f);
    // Column 3 is free and ends the leaving. The structure in column 5 then blocks as usual,
    // although its flag equals the start's, and the walk stops at column 4.
    EXPECT_FALSE(mapa.TrazarLinea(inicio, CrearVector2D(9.5f, 0.5f), kMascara, 0, false, &salida,
                                  true))
        << "once on free ground, a structure cell stops the walk";
    EXPECT_EQ(salida.x, 4.0f);

    // Column 3 now carries the structure flag plus the gate flag, and both are in the mask. That
    // differs from the start's structure flag alone, so the walk can no longer leave and ends at
    // column 2.
    mapa.PonerCasilla(0, 3, TCasillaLogica{{FLAG_ESTRUCTURA | FLAG_PUERTA, 0}});
    EXPECT_FALSE(mapa.TrazarLinea(inicio, CrearVector2D(4.5f, 0.5f), kMascara, 0, false, &salida,
                                  true))
        << "other blocking flags stop the leaving";
    EXPECT_EQ(salida.x, 2.0f);
}

TEST_F(ConsultasMapaTest, LeavingAppliesTheTerrainMaskLikeTheFlags) {
    ASSERT_EQ(CargarMapaAscii(&mapa, &mundo, {"~~~..", "~~o.."}), 0);
    // The mask blocks both water terrains, so the two rows differ only in which masked bit each
    // cell matches. Row 0 has three deep water cells and then free ground; row 1 changes to shore
    // at column 2.
    constexpr uint32_t kAgua = (1u << AGUA_PROFUNDA) | (1u << ORILLA);
    TVector2D salida;
    EXPECT_TRUE(mapa.TrazarLinea(CrearVector2D(0.5f, 0.5f), CrearVector2D(4.5f, 0.5f), 0, kAgua,
                                 false, &salida, true));
    EXPECT_FALSE(mapa.TrazarLinea(CrearVector2D(0.5f, 1.5f), CrearVector2D(4.5f, 1.5f), 0, kAgua,
                                  false, &salida, true))
        << "shore is blocked by another terrain bit than deep water";
    // Columns 0 and 1 match the start's terrain bit, while the shore at column 2 is blocked by the
    // other bit, so column 1 is the last cell reached.
    EXPECT_EQ(salida.x, 1.0f);
}

TEST_F(ConsultasMapaTest, LeavingReadsACellOffTheMapAsAnEmptyWord) {
    ASSERT_EQ(CargarMapaAscii(&mapa, &mundo, {"EE...", "....."}), 0);
    struct Caso {
        const char* nombre;
        TVector2D inicio;
        TVector2D fin;
        bool salir;
        bool llega;
        TVector2D salida;
    } casos[] = {
        {"a walk from off the map enters it while leaving", {-2.5f, 1.5f}, {3.5f, 1.5f}, true,
         true, {3.0f, 1.0f}},
        {"without leaving, the off-map start cell stops it", {-2.5f, 1.5f}, {3.5f, 1.5f}, false,
         false, {-2.0f, 1.0f}},
        {"leaving a structure area may run off the map", {1.5f, 0.5f}, {-2.5f, 0.5f}, true, true,
         {-2.0f, 0.0f}},
        {"once on free ground, the map's edge stops it", {2.5f, 0.5f}, {6.5f, 0.5f}, true,
         false, {4.0f, 0.0f}},
    };
    // The third case goes from column 1 through 0 to -1 and -2. It arrives at -2, so entering the
    // off-map cell -1 did not end the leaving. In the fourth the start is free ground inside the
    // map, so nothing is being left and column 4, the last one, is the limit.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TVector2D salida;
        EXPECT_EQ(mapa.TrazarLinea(caso.inicio, caso.fin, FLAG_ESTRUCTURA, 0, false, &salida,
                                   caso.salir),
                  caso.llega);
        EXPECT_EQ(salida.x, caso.salida.x);
        EXPECT_EQ(salida.z, caso.salida.z);
    }
}

TEST_F(ConsultasMapaTest, LeavingFromOutsideTheMapComparesWithAnEmptyWord) {
    ASSERT_EQ(CargarMapaAscii(&mapa, &mundo, {"EE..."}), 0);
    TVector2D salida;
    // Start at z = -0.5: cell row 0 by truncation, yet outside the map, so its word counts as 0
    // and a structure cell is not "blocked like the start".
    EXPECT_FALSE(mapa.TrazarLinea(CrearVector2D(0.5f, -0.5f), CrearVector2D(4.5f, 0.5f),
                                  FLAG_ESTRUCTURA, 0, false, &salida, true));
    // The same end point from z = 0.5 starts inside the map on the structure itself. The start's
    // word now has the structure flag, so column 1 counts as blocked alike and the walk gets
    // through.
    EXPECT_TRUE(mapa.TrazarLinea(CrearVector2D(0.5f, 0.5f), CrearVector2D(4.5f, 0.5f),
                                 FLAG_ESTRUCTURA, 0, false, &salida, true));
}

// --- proximity ---

TEST_F(ConsultasMapaTest, RadiusPicksTheBlockOfSectorsWithoutMeasuring) {
    // Sectors are 10 cells wide, so the query point (26, 26) lies in sector (2, 2). The troops
    // stand in sectors (2, 2), (3, 2), (1, 1) and (4, 2).
    ASSERT_EQ(mapa.Init(&mundo, 60, 60), 0);
    CTropa* propia = Tropa(25.0f, 25.0f);
    CTropa* lejana = Tropa(39.9f, 25.0f);  // 3x3 block, 14.9 cells away
    CTropa* esquina = Tropa(11.0f, 11.0f);
    CTropa* fuera = Tropa(45.0f, 25.0f);  // two sectors away
    TVector2D punto = CrearVector2D(26.0f, 26.0f);

    // The radius is turned into a number of sectors rounded up: 0.5 gives 1, which means the block
    // from sector 1 to 3 on both axes. No distance is compared, so a troop 14 cells away is found
    // with a radius of half a cell.
    mapa.BuscarTropasEnRadio(punto, &lista, 0.5f);
    std::vector<CEnte*> encontradas = Entes(lista);
    // Sorted by pointer because this test is about which troops are found; the order is checked in
    // the next one.
    std::sort(encontradas.begin(), encontradas.end());
    std::vector<CEnte*> esperadas = {propia, lejana, esquina};
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(encontradas, esperadas);

    // Radius 0 gives 0 extra sectors and reads the point's own sector alone. Further down, 10.0
    // still gives 1, and 10.5 is the first value tried that gives 2.
    mapa.BuscarTropasEnRadio(punto, &lista, 0.0f);
    EXPECT_EQ(Entes(lista), std::vector<CEnte*>{propia});
    mapa.BuscarTropasEnRadio(punto, &lista, 10.0f);
    EXPECT_EQ(lista.DarNumElementos(), 3);
    mapa.BuscarTropasEnRadio(punto, &lista, 10.5f);
    EXPECT_EQ(lista.DarNumElementos(), 4) << "n = 2 reaches the 5 x 5 block";
    EXPECT_NE(std::find(Entes(lista).begin(), Entes(lista).end(), fuera), Entes(lista).end());
}

TEST_F(ConsultasMapaTest, RadiusListsColumnsOuterAndDoesNotWrap) {
    ASSERT_EQ(mapa.Init(&mundo, 30, 30), 0);
    CTropa* c0f1 = Tropa(5.0f, 15.0f);
    CTropa* c1f0 = Tropa(15.0f, 5.0f);
    CTropa* c1f1 = Tropa(15.0f, 15.0f);
    // The query starts in sector column 0 and reaches one column either way. Column -1 does not
    // exist; if it wrapped round to the last column, this troop would turn up in the result.
    Tropa(25.0f, 15.0f);  // column 2: beyond the block
    CTropa* c0f2 = Tropa(5.0f, 25.0f);
    // The block covers sector columns 0 and 1 and rows 0 to 2. Column 0 is read completely before
    // column 1, so the troop in column 0, row 2 comes before the one in column 1, row 0.
    mapa.BuscarTropasEnRadio(CrearVector2D(3.0f, 15.0f), &lista, 5.0f);
    EXPECT_EQ(Entes(lista), (std::vector<CEnte*>{c0f1, c0f2, c1f0, c1f1}))
        << "only existing columns, each from its top row down";
}

TEST_F(ConsultasMapaTest, QueriesOutsideTheMapAndStaleHandlesGiveNothing) {
    ASSERT_EQ(mapa.Init(&mundo, 20, 20), 0);
    CTropa* tropa = Tropa(5.0f, 5.0f);
    // The list is filled beforehand so that an empty result proves the query clears it, even when
    // the point is off the map and there is nothing to search.
    lista.Anyadir(tropa);
    mapa.BuscarTropasEnRadio(CrearVector2D(-1.0f, 5.0f), &lista, 10.0f);
    EXPECT_EQ(lista.DarNumElementos(), 0) << "the list is emptied first";
    // Cell 20 is one past the last column of a map 20 wide. A radius of 10 would reach valid
    // sectors from there, but a centre off the map yields nothing.
    mapa.BuscarTropasEnRadioCasilla(TCasilla{20, 5}, &lista, 10.0f);
    EXPECT_EQ(lista.DarNumElementos(), 0);
    tropa->End();
    // This point and radius do cover the troop's sector, unlike the two queries before, so the
    // empty result comes from the call to End.
    mapa.BuscarTropasEnRadio(CrearVector2D(5.0f, 5.0f), &lista, 10.0f);
    EXPECT_EQ(lista.DarNumElementos(), 0) << "an ended troop is skipped";
    mapa.BuscarEnRadio(CrearVector2D(5.0f, 5.0f), &lista, 7, -1, 10.0f);
    EXPECT_EQ(lista.DarNumElementos(), 0) << "no list for kind 7";
}

TEST_F(ConsultasMapaTest, ARadiusThatIsNoNumberOrTooFarBelowZeroFindsNothing) {
    ASSERT_EQ(mapa.Init(&mundo, 30, 30), 0);
    Tropa(15.0f, 15.0f);
    Estructura(15.0f, 15.0f, 10);
    const TVector2D punto = CrearVector2D(15.0f, 15.0f);
    const TCasilla casilla{15, 15};
    // The radius becomes a whole number of sectors, and converting a NaN or a value beyond the
    // integer's range is undefined in C++. Such radii need handling before the conversion; these
    // three must give an empty result in three different queries.
    for (float radio : {std::nanf(""), -std::numeric_limits<float>::infinity(), -1e30f}) {
        SCOPED_TRACE(radio);
        mapa.BuscarTropasEnRadio(punto, &lista, radio);
        EXPECT_EQ(lista.DarNumElementos(), 0);
        mapa.BuscarEstructurasEnRadioCasilla(casilla, &lista, -1, radio);
        EXPECT_EQ(lista.DarNumElementos(), 0);
        mapa.BuscarMaquinasYEstructurasEnCirculoCasilla(casilla, &lista, -1, radio);
        EXPECT_EQ(lista.DarNumElementos(), 0);
    }
    // A radius beyond the map takes in every sector there is.
    for (float radio : {1e30f, std::numeric_limits<float>::infinity()}) {
        // From the corner sector the entities are one sector away in both directions. The huge
        // radius has to be cut to the 3 x 3 sectors that exist, and each entity must be listed
        // once.
        mapa.BuscarTropasEnRadio(CrearVector2D(0.5f, 0.5f), &lista, radio);
        EXPECT_EQ(lista.DarNumElementos(), 1);
        mapa.BuscarEstructurasEnRadioCasilla(TCasilla{0, 0}, &lista, -1, radio);
        EXPECT_EQ(lista.DarNumElementos(), 1);
    }
}

TEST_F(ConsultasMapaTest, EachKindReadsItsOwnList) {
    ASSERT_EQ(mapa.Init(&mundo, 20, 20), 0);
    CUnidad unidad;
    unidad.Init(&mundo);
    // The critter is a CUnidad like the other one and is filed at the same cell. Only the list it
    // is registered in sets them apart, so neither query may read the other's list.
    CUnidad critter;
    critter.Init(&mundo);
    CTropa* tropa = Tropa(3.0f, 3.0f);
    CEstructura* estructura = Estructura(4.0f, 4.0f, 10);
    mapa.AnyadirUnidadACasilla(unidad.DarHandle(), TCasilla{2, 2});
    mapa.AnyadirCritterACasilla(critter.DarHandle(), TCasilla{2, 2});
    TVector2D punto = CrearVector2D(2.0f, 2.0f);
    mapa.BuscarUnidadesEnRadio(punto, &lista, 1.0f);
    EXPECT_EQ(Entes(lista), std::vector<CEnte*>{&unidad});
    mapa.BuscarCrittersCerca(punto, &lista);
    EXPECT_EQ(Entes(lista), std::vector<CEnte*>{&critter});
    mapa.BuscarTropasEnRadioCasilla(TCasilla{2, 2}, &lista, 1.0f);
    EXPECT_EQ(Entes(lista), std::vector<CEnte*>{tropa});
    mapa.BuscarEstructurasEnSectoresCasilla(TCasilla{2, 2}, &lista, -1, 1.0f);
    EXPECT_EQ(Entes(lista), std::vector<CEnte*>{estructura});
}

TEST_F(ConsultasMapaTest, AHandleFiledInAnotherKindsListIsNotTakenForThatKind) {
    // A saved game's sector lists are plain handles: one may name an entity of another class.
    ASSERT_EQ(mapa.Init(&mundo, 20, 20), 0);
    CTropa* tropa = Tropa(3.0f, 3.0f);
    // The formation is needed for the covering query at the end of the test: 6 by 6 around (3, 3)
    // reaches 3 cells each way and so includes (4, 4).
    tropa->PonerFormacion(6.0f, 6.0f);
    CEstructura* estructura = Estructura(4.0f, 4.0f, 10);
    CUnidad unidad;
    unidad.Init(&mundo);
    unidad.PonerPosicion3D(CrearVector3(3.0f, 0.0f, 3.0f));
    TSectorMapa* sector = mapa.DarSector(0, 0);
    ASSERT_NE(sector, nullptr);
    // These handles go straight into the sector's lists, bypassing the Anyadir calls that would
    // file each under its own kind. All of them are live, so a query must check the entity's class
    // and not just whether the handle resolves.
    ASSERT_EQ(sector->estructuras.Insertar(tropa->DarHandle(), -1), 0);
    ASSERT_EQ(sector->estructuras.Insertar(unidad.DarHandle(), -1), 0);
    ASSERT_EQ(sector->tropas.Insertar(estructura->DarHandle(), -1), 0);
    ASSERT_EQ(sector->unidades.Insertar(estructura->DarHandle(), -1), 0);
    const TVector2D punto = CrearVector2D(3.5f, 3.5f);

    // The structure passes the class check but has no recorded view for player 1, so the player
    // filter removes it. With -1 on the next query there is no player to ask, and it appears.
    mapa.BuscarEstructurasEnRadio(punto, &lista, 1, 5.0f);
    EXPECT_EQ(Entes(lista), std::vector<CEnte*>{}) << "the structure is unseen by player 1";
    mapa.BuscarEstructurasEnRadio(punto, &lista, -1, 5.0f);
    EXPECT_EQ(Entes(lista), std::vector<CEnte*>{estructura});
    mapa.BuscarTropasEnRadio(punto, &lista, 5.0f);
    EXPECT_EQ(Entes(lista), std::vector<CEnte*>{tropa});
    mapa.BuscarUnidadesEnRadio(punto, &lista, 5.0f);
    EXPECT_EQ(lista.DarNumElementos(), 0);
    mapa.BuscarMaquinasYEstructurasEnCirculo(punto, &lista, -1, 5.0f);
    EXPECT_EQ(Entes(lista), std::vector<CEnte*>{estructura});
    mapa.BuscarTropasQueCubrenPunto(CrearVector2D(4.0f, 4.0f), &lista, 0.0f, 0.0f, 1, 1, -1);
    EXPECT_EQ(Entes(lista), std::vector<CEnte*>{tropa});
}

TEST_F(ConsultasMapaTest, StructuresPassTheCivilizationFilter) {
    ASSERT_EQ(mapa.Init(&mundo, 20, 20), 0);
    // Static because a structure is given its address, and the fixture's structures are destroyed
    // after the locals of this body.
    static TDefEstructura permanente;
    permanente.flags = FLAG_PERMANECE_AL_DESTRUIR;
    CEstructura* vista = Estructura(2.0f, 2.0f, 50);
    CEstructura* noVista = Estructura(3.0f, 2.0f, 50);
    CEstructura* caidaRecordadaEnPie = Estructura(4.0f, 2.0f, 0);
    CEstructura* ruinaQuePermanece = Estructura(5.0f, 2.0f, 0);
    CEstructura* caida = Estructura(6.0f, 2.0f, 0);
    // PonerVista records what player 1 knows: the view flags and the hit points remembered. These
    // may differ from the real ones given at creation, and the cases below combine the two.
    vista->PonerVista(1, kEstructuraVista, 50);
    noVista->PonerVista(1, 1, 50);
    caidaRecordadaEnPie->PonerVista(1, kEstructuraVista, 30);
    ruinaQuePermanece->PonerVista(1, kEstructuraVista, 0);
    ruinaQuePermanece->PonerDefinicion(&permanente);
    caida->PonerVista(1, kEstructuraVista, 0);

    TVector2D punto = CrearVector2D(5.0f, 5.0f);
    // For player 1 the remembered hit points decide. The structure with 0 real points but 30
    // remembered still counts as standing, the unseen one is left out, and of the two remembered
    // at 0 only the one whose definition keeps its ruin remains.
    mapa.BuscarEstructurasEnRadio(punto, &lista, 1, 5.0f);
    EXPECT_EQ(Entes(lista), (std::vector<CEnte*>{vista, caidaRecordadaEnPie, ruinaQuePermanece}));
    mapa.BuscarEstructurasEnRadio(punto, &lista, -1, 5.0f);
    EXPECT_EQ(Entes(lista), (std::vector<CEnte*>{vista, noVista, ruinaQuePermanece}))
        << "no player: every structure standing by its real hit points";
    // With the visible-now flag added, the real hit points replace the memory: 0 removes this
    // structure although 30 is still remembered, while the 50 of vista keep it in.
    caidaRecordadaEnPie->PonerVista(1, kEstructuraVista | kEstructuraVisibleAhora, 30);
    vista->PonerVista(1, kEstructuraVista | kEstructuraVisibleAhora, 50);
    mapa.BuscarEstructurasEnRadio(punto, &lista, 1, 5.0f);
    EXPECT_EQ(Entes(lista), (std::vector<CEnte*>{vista, ruinaQuePermanece}))
        << "a player who sees them now knows one fell and the other stands";
}

// A non-attackable structure: kept by the kind-2 queries, not by the attackable-only one.
class EstructuraDecorado : public CEstructura {
public:
    // The type is set after the base Init, so TIPO_BASE is what remains, and the base result is
    // passed on unchanged.
    int Init(CMundo* mundo) {
        int resultado = CEstructura::Init(mundo);
        PonerTipo(TIPO_BASE);
        return resultado;
    }
};

TEST_F(ConsultasMapaTest, AttackableStructuresComeRowsOuterFromNegativeCellsToo) {
    ASSERT_EQ(mapa.Init(&mundo, 30, 30), 0);
    CEstructura* c1f0 = Estructura(15.0f, 5.0f, 10);
    CEstructura* c0f1 = Estructura(5.0f, 15.0f, 10);
    CEstructura* c0f0 = Estructura(5.0f, 5.0f, 10);
    EstructuraDecorado decorado;
    decorado.Init(&mundo);
    decorado.PonerVida(10);
    decorado.PonerPosicion3D(CrearVector3(6.0f, 0.0f, 6.0f));
    mapa.AnyadirEstructuraASector(&decorado);

    // Cell -5 divided by a sector size of 10 truncates to sector 0, and so does -9, so the block
    // is centred on sector (0, 0) and covers sectors 0 and 1. The result goes row by row, whereas
    // the troop query goes column by column. The decoration in sector (0, 0) is left out.
    mapa.BuscarEstructurasEnRadioCasilla(TCasilla{-5, -9}, &lista, -1, 10.0f);
    EXPECT_EQ(Entes(lista), (std::vector<CEnte*>{c0f0, c1f0, c0f1}));
    // Cell -12 truncates to sector -1, which is off the map. The query gives up there, although
    // one sector further on would be column 0 with its two attackable structures.
    mapa.BuscarEstructurasEnRadioCasilla(TCasilla{-12, 3}, &lista, -1, 10.0f);
    EXPECT_EQ(lista.DarNumElementos(), 0);
    // Radius 0 reads sector (0, 0) alone, where the ordinary structure and the decoration both
    // stand.
    mapa.BuscarEstructurasEnSectoresCasilla(TCasilla{5, 5}, &lista, -1, 0.0f);
    EXPECT_EQ(lista.DarNumElementos(), 2) << "the sector query keeps any structure";
}

TEST_F(ConsultasMapaTest, RectangleAppendsEverySectorItOverlaps) {
    ASSERT_EQ(mapa.Init(&mundo, 40, 40), 0);
    CTropa* dentro1 = Tropa(12.0f, 12.0f);
    CTropa* dentro2 = Tropa(29.0f, 21.0f);
    Tropa(35.0f, 5.0f);
    CTropa* previa = Tropa(1.0f, 1.0f);
    lista.Anyadir(previa);
    // The rectangle is narrow but touches sector columns 1 and 2 and rows 1 and 2. Both troops
    // found stand outside the rectangle itself, since whole sectors are taken. The troop already
    // in the list stays at its head: unlike the radius queries, this one does not clear.
    mapa.BuscarEnRectangulo(CrearVector2D(19.5f, 10.5f), CrearVector2D(20.5f, 20.5f),
                            LISTA_TROPAS, -1, &lista);
    EXPECT_EQ(Entes(lista), (std::vector<CEnte*>{previa, dentro1, dentro2}));
}

#ifndef NDEBUG
TEST(ConsultasMapaMuerte, RectangleStatesItsPrecondition) {
    // In this style GoogleTest runs the statement in a freshly started copy of the test program
    // instead of straight after a fork, which matters if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CMundo mundo;
    ASSERT_EQ(mundo.Reiniciar(), 0);
    ASSERT_EQ(mundo.DarMapa().Init(&mundo, 20, 20), 0);
    CListaEntes lista;
    // The first corner must not lie beyond the second: here x runs from 8 down to 4. The empty
    // pattern accepts any message, so the test ties itself to the death and not to its wording.
    EXPECT_DEATH(mundo.DarMapa().BuscarEnRectangulo(CrearVector2D(8.0f, 2.0f),
                                                    CrearVector2D(4.0f, 9.0f), LISTA_TROPAS, -1,
                                                    &lista),
                 "");
    // The corners are in order this time, but x = 25 lies outside a map 20 cells wide.
    EXPECT_DEATH(mundo.DarMapa().BuscarEnRectangulo(CrearVector2D(1.0f, 2.0f),
                                                    CrearVector2D(25.0f, 9.0f), LISTA_TROPAS,
                                                    -1, &lista),
                 "");
}
#endif

TEST_F(ConsultasMapaTest, ExactCellQueriesFilterTheSectorCandidates) {
    ASSERT_EQ(mapa.Init(&mundo, 30, 30), 0);
    CTropa* enCasilla = Tropa(12.7f, 13.2f);
    // This troop stands one row further, in cell (12, 14) but in the same sector, so the query has
    // to compare cells after it has read the sector's list.
    Tropa(12.7f, 14.2f);
    mapa.BuscarTropasEnCasilla(TCasilla{12, 13}, &lista);
    EXPECT_EQ(Entes(lista), std::vector<CEnte*>{enCasilla});

    // Registered in another sector than its position's: the cell query reads only its own.
    CTropa* desplazada = Tropa(25.5f, 25.5f);
    // This moves the list entry from sector (2, 2) to (0, 2). The position set afterwards puts the
    // troop in cell (21, 25), back in sector (2, 2), so the list and the position now disagree.
    mapa.MoverTropaDeSector(desplazada->DarHandle(), CrearVector2D(25.5f, 25.5f),
                            CrearVector2D(5.0f, 25.0f));
    desplazada->PonerPosicion3D(CrearVector3(21.5f, 25.5f, 25.5f));
    mapa.BuscarTropasEnCasilla(TCasilla{21, 25}, &lista);
    EXPECT_EQ(lista.DarNumElementos(), 0);
    // The radius query trusts the sector list and ignores the position, so it finds the troop
    // around cell (5, 25), far from where it stands.
    mapa.BuscarTropasEnRadioCasilla(TCasilla{5, 25}, &lista, 0.0f);
    EXPECT_EQ(Entes(lista), std::vector<CEnte*>{desplazada});

    CUnidad aqui;
    CUnidad alLado;
    aqui.Init(&mundo);
    alLado.Init(&mundo);
    // The units get a current cell of their own as well as the registration below. Both are in
    // sector (0, 0), and (4.9, 4.1) truncates to cell (4, 4), so the neighbour at (5, 4) must be
    // filtered out.
    aqui.PonerCasillaActual(4, 4);
    alLado.PonerCasillaActual(5, 4);
    mapa.AnyadirUnidadACasilla(aqui.DarHandle(), TCasilla{4, 4});
    mapa.AnyadirUnidadACasilla(alLado.DarHandle(), TCasilla{5, 4});
    mapa.BuscarUnidadesBajoPunto(CrearVector2D(4.9f, 4.1f), &lista);
    EXPECT_EQ(Entes(lista), std::vector<CEnte*>{&aqui});

    CEstructura* estructura = Estructura(7.5f, 8.5f, 5);
    Estructura(8.5f, 8.5f, 5);
    EXPECT_EQ(mapa.DarEstructuraBajoCasilla(TCasilla{7, 8}, -1), estructura);
    EXPECT_EQ(mapa.DarEstructuraBajoPunto(CrearVector2D(7.1f, 8.9f), -1), estructura);
    // Cell (6, 8) is in the same sector as both structures but holds neither, and the
    // single-result form answers with a null pointer.
    EXPECT_EQ(mapa.DarEstructuraBajoCasilla(TCasilla{6, 8}, -1), nullptr);
    mapa.BuscarEstructurasBajoCasilla(TCasilla{8, 8}, &lista, -1);
    EXPECT_EQ(lista.DarNumElementos(), 1);
}

TEST_F(ConsultasMapaTest, CircleKeepsMachinesAndStandingStructuresStrictlyInside) {
    ASSERT_EQ(mapa.Init(&mundo, 40, 40), 0);
    CTropa* maquina = Tropa(13.0f, 10.0f);
    maquina->PonerIdMaquina(77);
    Tropa(11.0f, 10.0f);                       // no machine
    // It has a machine id, so distance is the one thing that can exclude it.
    CTropa* enBorde = Tropa(10.0f, 14.0f);     // exactly at the radius
    enBorde->PonerIdMaquina(78);
    CEstructura* enPie = Estructura(9.0f, 8.0f, 10);
    Estructura(10.5f, 10.5f, 0);               // fallen
    Estructura(10.0f, 17.0f, 10);              // too far
    // The centre is cut to cell (10, 10) before measuring. The troop at (10, 14) is then exactly 4
    // away and is excluded, though from the untruncated point it would be about 3.16 away and
    // inside. The machine is 3 away and the standing structure about 2.24.
    mapa.BuscarMaquinasYEstructurasEnCirculo(CrearVector2D(10.6f, 10.9f), &lista, -1, 4.0f);
    EXPECT_EQ(Entes(lista), (std::vector<CEnte*>{enPie, maquina})) << "sector (0, 0) first";
}

TEST_F(ConsultasMapaTest, ObstaclesNearAPointComeOwnSectorFirst) {
    ASSERT_EQ(mapa.Init(&mundo, 30, 30), 0);
    // Sector (sx, sy) holds id 10 * sx + sy + 100.
    for (int sx = 0; sx < 3; sx++) {
        for (int sy = 0; sy < 3; sy++) {
            // The id encodes its sector, so the order of the ids read back shows the order in
            // which the sectors were visited.
            ASSERT_EQ(mapa.DarSector(sx, sy)->obstaculos.Insertar(10 * sx + sy + 100, -1), 0);
        }
    }
    CListaIds ids;
    mapa.BuscarObstaculosCerca(CrearVector2D(15.0f, 15.0f), &ids);
    std::vector<int32_t> leidos;
    for (CListaIds::TNodo* nodo = ids.DarCabeza(); nodo; nodo = nodo->siguiente) {
        leidos.push_back(nodo->elemento);
    }
    // The point's own sector (1, 1) comes first. The rest follow column by column, with its own
    // column last: column 0, column 2, then the two remaining rows of column 1.
    EXPECT_EQ(leidos, (std::vector<int32_t>{111, 100, 101, 102, 120, 121, 122, 110, 112}));
    // In the corner sector just 4 of the 9 sectors in the block exist. The count also shows that
    // the ids of the previous query were cleared.
    mapa.BuscarObstaculosCerca(CrearVector2D(2.0f, 2.0f), &ids);
    EXPECT_EQ(ids.DarNumElementos(), 4);
    mapa.BuscarObstaculosCerca(CrearVector2D(30.0f, 2.0f), &ids);
    EXPECT_EQ(ids.DarNumElementos(), 0);
}

TEST_F(ConsultasMapaTest, TroopsCoveringAPointUseTheirTurnedFormation) {
    ASSERT_EQ(mapa.Init(&mundo, 40, 40), 0);
    for (int x = 0; x < 40; x++) {
        mapa.PonerCasilla(30, x, TCasillaLogica{{PalabraDeCaracter('m'), 0}});
    }
    // Depth 2 along local x, width 6 along local z, turned a quarter: 6 along x, 2 along z.
    CTropa* girada = Tropa(20.0f, 20.0f);
    // The first argument is the width and the second the depth. After the quarter turn the troop
    // reaches 3 cells along x and 1 along z: the first query, offset by (2.5, 0.5), is covered,
    // and the second, offset by (0.5, 2.5), is not.
    girada->PonerFormacion(6.0f, 2.0f);
    girada->PonerAngulo(1.5707964f);
    CTropa* enMuralla = Tropa(22.0f, 30.5f);
    // Its formation would span all the points queried in this test. It stands on the wall row
    // while the points are on the ground, so it must never be returned.
    enMuralla->PonerFormacion(40.0f, 40.0f);

    mapa.BuscarTropasQueCubrenPunto(CrearVector2D(22.5f, 20.5f), &lista, 0.0f, 0.0f, 0, 0, -1);
    EXPECT_EQ(Entes(lista), std::vector<CEnte*>{girada});
    mapa.BuscarTropasQueCubrenPunto(CrearVector2D(20.5f, 22.5f), &lista, 0.0f, 0.0f, 0, 0, -1);
    EXPECT_EQ(lista.DarNumElementos(), 0);
    // The two growth arguments are depth and width in local axes. Four more cells of depth make 6
    // along z, a reach of 3, enough for the 2.5 needed. Four more of width lengthen only x, so the
    // next query still misses.
    mapa.BuscarTropasQueCubrenPunto(CrearVector2D(20.5f, 22.5f), &lista, 4.0f, 0.0f, 0, 0, -1);
    EXPECT_EQ(Entes(lista), std::vector<CEnte*>{girada}) << "depth grown, turned onto z";
    mapa.BuscarTropasQueCubrenPunto(CrearVector2D(20.5f, 22.5f), &lista, 0.0f, 4.0f, 0, 0, -1);
    EXPECT_EQ(lista.DarNumElementos(), 0) << "width grown, turned onto x";
    // A block 4 cells across samples sectors 2 and 1; both blocks of sectors list the troop.
    mapa.BuscarTropasQueCubrenPunto(CrearVector2D(22.5f, 20.5f), &lista, 0.0f, 0.0f, 4, 0, -1);
    EXPECT_EQ(Entes(lista), (std::vector<CEnte*>{girada, girada}));
}

// Two wall sections along z = 30: A over x 0-20 and B over x 20-40, one walkway each, joined at
// x = 20.
TEST_F(ConsultasMapaTest, OnAWallTroopsCoverThePointWithinHalfTheirDepthAlongTheWalls) {
    ASSERT_EQ(mapa.Init(&mundo, 40, 40), 0);
    for (int x = 0; x < 40; x++) {
        mapa.PonerCasilla(30, x, TCasillaLogica{{PalabraDeCaracter('m'), 0}});
    }
    auto* fortaleza = new CFortaleza;
    fortaleza->Init(&mapa, 0, CrearVector2D(0, 29), CrearVector2D(40, 32));
    ASSERT_EQ(mapa.DarFortalezas().Insertar(fortaleza, -1), 0);
    CMuralla* secciones[2];
    for (int i = 0; i < 2; i++) {
        secciones[i] = new CMuralla;
        // The ids are 40 for section A and 41 for B. The queries below pass 41, the section under
        // their point.
        secciones[i]->id = 40 + i;
        float x0 = 20.0f * static_cast<float>(i);
        secciones[i]->esquinas[0] = CrearVector3(x0, 2.0f, 30.0f);
        secciones[i]->esquinas[1] = CrearVector3(x0 + 20.0f, 2.0f, 30.0f);
        secciones[i]->esquinas[2] = CrearVector3(x0 + 20.0f, 2.0f, 31.0f);
        secciones[i]->esquinas[3] = CrearVector3(x0, 2.0f, 31.0f);
        ASSERT_EQ(fortaleza->AnyadirMuralla(secciones[i]), 0);
    }
    // A second loop, because each segment's link points at the other section and both must exist
    // first.
    for (int i = 0; i < 2; i++) {
        auto* segmento = new CSegmentoMuralla;
        float x0 = 20.0f * static_cast<float>(i);
        segmento->PonerExtremos(CrearVector2D(x0, 30.5f), CrearVector2D(x0 + 20.0f, 30.5f));
        // Only the ends that meet at x = 20 are linked: the second end of A to B, and the first
        // end of B to A. The outer ends stay null, so the way along the walls stops there.
        segmento->murallaEnA = i == 1 ? secciones[0] : nullptr;
        segmento->murallaEnB = i == 0 ? secciones[1] : nullptr;
        ASSERT_EQ(secciones[i]->AnyadirSegmento(segmento), 0);
    }
    // From x = 12 on A: 8 to the joint, then 5 to the point.
    CTropa* alcanza = Tropa(12.0f, 30.5f);
    // Half of depth 26 is 13, exactly the 8 + 5 cells along the walls, so the limit is inclusive.
    // The next troop, with depth 25, reaches 12.5 and falls short. The width of 1 plays no part in
    // it.
    alcanza->PonerFormacion(1.0f, 26.0f);
    Tropa(12.0f, 30.5f)->PonerFormacion(1.0f, 25.0f);
    CTropa* misma = Tropa(22.0f, 30.5f);  // on B, 3 from the point
    // Half of 6 is 3, again exactly the distance from x = 22 to the point at x = 25.
    misma->PonerFormacion(1.0f, 6.0f);
    Tropa(22.0f, 25.0f)->PonerFormacion(40.0f, 40.0f);  // on the ground, covering it

    const TVector2D punto = CrearVector2D(25.0f, 30.5f);
    mapa.BuscarTropasQueCubrenPunto(punto, &lista, 0.0f, 0.0f, 0, 0, 41);
    EXPECT_EQ(Entes(lista), (std::vector<CEnte*>{alcanza, misma}));
    // Off the walls no troop is reached along them.
    mapa.BuscarTropasQueCubrenPunto(CrearVector2D(25.0f, 28.5f), &lista, 0.0f, 0.0f, 0, 0, 41);
    EXPECT_EQ(lista.DarNumElementos(), 0);
}

}  // namespace
