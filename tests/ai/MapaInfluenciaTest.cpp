// The computer player's influence map: how troop power spreads over the sectors and fades, who
// counts, the front, the lazy rebuild, the extremes, the sector path and its costs, what the
// region planner reads, and the saved form with the loads that must fail.
#include "ai/analysis/MapaInfluencia.h"

#include <cfloat>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ai/objectives/Objetivo.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaDefensiva.h"
#include "ai/strategies/MemoriaIA.h"
#include "base/Lista.h"
#include "movement/MovimientoTropa.h"
#include "orders/Diplomacia.h"
#include "tests/ai/MapaInfluenciaPrueba.h"
#include "tests/ai/ObjetivoPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "world/ContextoSerializacion.h"

namespace {

// 150 x 0.6 ^ 0.41421354: one orthogonal step of 250, then a diagonal one.
constexpr float kDiagonal150 = 121.40f;
// The same for a source of 300: its side sectors get 300 x 0.6 = 180, and the rest of a diagonal
// step takes that down by 0.6 ^ 0.41421354, about 0.8093.
constexpr float kDiagonal180 = 145.67f;
// Absolute, and wide enough for the two diagonal constants above, which are rounded to two
// decimals.
constexpr float kTolerancia = 0.01f;

// Points of a sector path, compared whole.
std::pair<float, float> Par(const TVector2D& punto) {
    // A pair brings its own equality, so a failed EXPECT_EQ compares both coordinates at once.
    // Exact comparison holds because sector centres such as 45.0 have no rounding.
    return {punto.x, punto.z};
}

// A sector's expected value.
struct TValorSector {
    int c;
    int f;
    float valor;
};

// The sector and its four sides, or its four diagonals, at (c, f).
std::vector<TValorSector> Lados(int c, int f, float valor) {
    // Nothing is clipped to the grid: (c, f) has to lie at least one sector inside the border, or
    // a listed sector falls outside the table EsperarValores indexes. The corner case lists its
    // sectors by hand for that reason.
    return {{c, f + 1, valor}, {c + 1, f, valor}, {c - 1, f, valor}, {c, f - 1, valor}};
}
std::vector<TValorSector> Diagonales(int c, int f, float valor) {
    return {{c + 1, f + 1, valor}, {c + 1, f - 1, valor}, {c - 1, f - 1, valor},
            {c - 1, f + 1, valor}};
}
// Joins the lists in order without merging. A sector listed twice would keep its last value in
// EsperarValores, not the sum.
std::vector<TValorSector> Unir(std::initializer_list<std::vector<TValorSector>> partes) {
    std::vector<TValorSector> todos;
    for (const auto& parte : partes) {
        todos.insert(todos.end(), parte.begin(), parte.end());
    }
    return todos;
}

// Adds a comparison of the whole grid to the fixture, so a spread that reaches one sector too many
// fails just as one that stops short.
class MapaInfluenciaTest : public MapaInfluenciaPrueba {
protected:
    // Every sector holds the value listed for it, and 0 when none is.
    void EsperarValores(const std::vector<TValorSector>& esperados) {
        std::vector<std::vector<float>> valores(kSectores, std::vector<float>(kSectores, 0.0f));
        for (const TValorSector& v : esperados) {
            // Indexed unchecked: column and row must be 0 to 9.
            valores[v.c][v.f] = v.valor;
        }
        for (int c = 0; c < kSectores; c++) {
            for (int f = 0; f < kSectores; f++) {
                EXPECT_NEAR(mapa.DarValor(c, f), valores[c][f], kTolerancia)
                    << "sector (" << c << ", " << f << ")";
            }
        }
    }
};

// The cases share one map and one world. Each one places its troops, forces a rebuild, compares
// all 100 sectors and then removes what it placed, so the order of the cases does not matter.
TEST_F(MapaInfluenciaTest, PowerSpreadsOverTheLinksFadingToTheThresholdAndEnemiesSubtract) {
    // The setup is a function because it must run inside the loop, after IniciarMapa. Troops made
    // while the table is being filled would all stand on the map together.
    const struct {
        const char* que;
        std::function<void()> preparar;
        std::vector<TValorSector> esperados;
    } casos[] = {
        {"one own troop of 250",
         [this] { TropaConPotencia(roma, 4, 4, 250); },
         Unir({{{4, 4, 250.0f}}, Lados(4, 4, 150.0f), Diagonales(4, 4, kDiagonal150)})},
        {"a power of exactly the threshold",
         [this] { TropaConPotencia(roma, 4, 4, 100); },
         {}},
        {"two of 150 in one sector with one passability spread as one of 300",
         [this] {
             // Spread apart, each 150 would stop at once, since 150 x 0.6 = 90 is under 100.
             // Joined they give 300, 180, 108, and stop before 64.8. The diagonals end there too:
             // 145.67 x 0.6 is about 87.
             TropaConPotencia(roma, 4, 4, 150);
             TropaConPotencia(roma, 4, 4, 150);
         },
         Unir({{{4, 4, 300.0f}, {4, 6, 108.0f}, {6, 4, 108.0f}, {2, 4, 108.0f}, {4, 2, 108.0f}},
               Lados(4, 4, 180.0f), Diagonales(4, 4, kDiagonal180)})},
        {"two of 150 in one sector with different passability spread apart",
         [this] {
             // A different terrain mask keeps the two powers from being joined. Both land in (4,
             // 4), which adds up to 300, but neither reaches a neighbour with its own 90.
             TropaConPotencia(roma, 4, 4, 150);
             CTropa* otra = TropaConPotencia(roma, 4, 4, 150);
             otra->DarMovimiento()->PonerMascaraTerrenos(1u << BOSQUE_CERRADO);
         },
         {{4, 4, 300.0f}}},
        {"an allied troop counts as the own side",
         [this] { TropaConPotencia(etruria, 4, 4, 250); },
         Unir({{{4, 4, 250.0f}}, Lados(4, 4, 150.0f), Diagonales(4, 4, kDiagonal150)})},
        {"an enemy troop the memory does not hold weighs nothing",
         [this] { TropaConPotencia(galia, 4, 4, 250); },
         {}},
        {"a remembered enemy seen 900 ticks ago weighs half; one seen 1801 ago nothing",
         [this] {
             // At age 900 the 400 counts as 200, so the sides get 120. The diagonals would get 120
             // x 0.8093, about 97, which is under the threshold, so none are listed.
             Recordar(4, 4, 400, 900);
             Recordar(7, 7, 400, 1801);
         },
         Unir({{{4, 4, -200.0f}}, Lados(4, 4, -120.0f)})},
        {"a familiar troop weighs nothing",
         [this] {
             // The flag is added to the ones the troop already has. It is the only difference from
             // the first case, where the same 250 spreads.
             CTropa* familiar = TropaConPotencia(roma, 4, 4, 250);
             familiar->PonerFlags(familiar->DarFlags() | FLAG_TROPA_SIN_RESALTE);
         },
         {}},
        {"at the map's corner the spread keeps to the grid",
         [this] { TropaConPotencia(roma, 0, 0, 250); },
         {{0, 0, 250.0f}, {1, 0, 150.0f}, {0, 1, 150.0f}, {1, 1, kDiagonal150}}},
    };
    // A failed ASSERT inside a helper only leaves that helper. This wrapper ends the test as well,
    // before it uses a map that was not set up.
    ASSERT_NO_FATAL_FAILURE(IniciarMapa());
    // This factor is applied on top of a side step: 0.6 x 0.8093 = 0.4856, which is 0.6 to the
    // power of the square root of 2, the length of a diagonal.
    EXPECT_NEAR(mapa.DarDecaimientoDiagonal(), 0.80931f, 0.0001f);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.que);
        caso.preparar();
        // Each case asks for the same options, so without this the map would keep the values of
        // the case before.
        mapa.Invalidar();
        mapa.Actualizar(true, true);
        EsperarValores(caso.esperados);
        // The next case starts from an empty side and memory.
        while (CTropa* tropa = roma->DarTropas().DarCabeza() ? roma->DarTropas().DarCabeza()->elemento
                                                             : nullptr) {
            // The loop reads the head of the list again on each turn instead of following nodes,
            // because it counts on the destroyed troop leaving its side's list.
            mundo.DestruirTropa(tropa);
        }
        for (CCivilizacion* lado : {galia, etruria}) {
            while (lado->DarTropas().DarCabeza()) {
                mundo.DestruirTropa(lado->DarTropas().DarCabeza()->elemento);
            }
        }
        // Remembered enemies are records in the brain's memory, not troops of Galia, so destroying
        // troops does not remove them.
        cerebro.DarMemoria()->DarTropasVistas().clear();
    }
}

// The powers and sectors are the same in both passes, and only the ground between them changes.
// Opposite signs side by side are not enough for a front: the two sectors must also be linked.
TEST_F(MapaInfluenciaTest, TheFrontIsTheOwnSideWhereItTouchesTheEnemyOverALink) {
    // Open ground goes first because the wall is never taken away again.
    for (bool cerrado : {false, true}) {
        SCOPED_TRACE(cerrado ? "a wall between the two sectors" : "open ground");
        if (cerrado) {
            // Cell columns 9 and 10 are the last of sector (0, 0) and the first of sector (1, 0).
            // Blocking both along rows 0 to 9 closes their whole shared border.
            Rellenar(9, 0, 10, 9, '~');
        }
        // This must follow the wall, since the sector grid is built from the map as it stands at
        // this moment.
        ASSERT_NO_FATAL_FAILURE(IniciarMapa());
        // A power of 150 fades to 90 in one step, under the threshold, so neither side leaks into
        // the other's sector and both keep their exact value.
        TropaConPotencia(roma, 0, 0, 150);
        Recordar(1, 0, 150, 0);
        mapa.Actualizar(true, true);
        EXPECT_FLOAT_EQ(mapa.DarValor(0, 0), 150.0f);
        EXPECT_FLOAT_EQ(mapa.DarValor(1, 0), -150.0f);
        if (cerrado) {
            EXPECT_EQ(mapa.DarFrente().DarNumElementos(), 0);
            EXPECT_EQ(mapa.DarMarca(0, 0) & kMarcaFrente, 0);
        } else {
            ASSERT_EQ(mapa.DarFrente().DarNumElementos(), 1);
            EXPECT_EQ(mapa.DarFrente()[0], (TCelda{0, 0}));
            EXPECT_EQ(mapa.DarMarca(0, 0) & kMarcaFrente, kMarcaFrente);
            // The enemy sector of the pair is never part of the front. The mask picks out the
            // front bit alone, whatever else the mark holds.
            EXPECT_EQ(mapa.DarMarca(1, 0) & kMarcaFrente, 0);
        }
        cerebro.DarMemoria()->DarTropasVistas().clear();
        mundo.DestruirTropa(roma->DarTropas().DarCabeza()->elemento);
    }
}

// The map changes its values only when it has been invalidated or is asked for other options.
// Moving a troop without telling the map makes a reused result visible: the old sector keeps its
// 250.
TEST_F(MapaInfluenciaTest, TheMapIsRebuiltOncePerBrainUpdateForTheSameOptions) {
    ASSERT_NO_FATAL_FAILURE(IniciarMapa());
    CTropa* propia = TropaConPotencia(roma, 2, 2, 250);
    TropaConPotencia(etruria, 7, 7, 250);
    mapa.Actualizar(true, true);
    EXPECT_FLOAT_EQ(mapa.DarValor(2, 2), 250.0f);

    propia->PonerPosicion3D(CrearVector3(Centro(5), 0.0f, Centro(5)));
    mapa.Actualizar(true, true);
    EXPECT_FLOAT_EQ(mapa.DarValor(2, 2), 250.0f) << "asked again in the same update";
    EXPECT_FLOAT_EQ(mapa.DarValor(5, 5), 0.0f);

    // The second argument brings in the allies. Turning it off changes the options, which is
    // enough for a rebuild without Invalidar, and Etruria's 250 at (7, 7) goes.
    mapa.Actualizar(true, false);
    EXPECT_FLOAT_EQ(mapa.DarValor(5, 5), 250.0f) << "other options rebuild";
    EXPECT_FLOAT_EQ(mapa.DarValor(7, 7), 0.0f) << "without the allies";
    EXPECT_EQ(mapa.DarOpcionesConstruidas(), INFLUENCIA_TROPAS | INFLUENCIA_PROPIAS);

    // The options are the same as in the last build, so the troop's new place stays unseen until
    // Invalidar.
    propia->PonerPosicion3D(CrearVector3(Centro(8), 0.0f, Centro(1)));
    mapa.Actualizar(true, false);
    EXPECT_FLOAT_EQ(mapa.DarValor(5, 5), 250.0f);
    mapa.Invalidar();
    mapa.Actualizar(true, false);
    EXPECT_FLOAT_EQ(mapa.DarValor(5, 5), 0.0f) << "a new update rebuilds";
    EXPECT_FLOAT_EQ(mapa.DarValor(8, 1), 250.0f);
}

// Here the brain's own map is tested, not the fixture's, so only the grid is built and mapa is
// never set up. Asking the brain for its map also updates it, with at most one rebuild until the
// brain invalidates it.
TEST_F(MapaInfluenciaTest, TheBrainSetsItsMapUpOnTheGridAndBringsItUpToDate) {
    EXPECT_EQ(cerebro.DarMapaInfluencia(), nullptr) << "no world yet";
    ASSERT_NO_FATAL_FAILURE(ConstruirRejilla());
    TropaConPotencia(roma, 3, 3, 250);
    TropaConPotencia(etruria, 6, 6, 250);
    CMapaInfluencia* influencia = cerebro.DarMapaInfluencia();
    ASSERT_NE(influencia, nullptr);
    EXPECT_FLOAT_EQ(influencia->DarUmbral(), kUmbral);
    EXPECT_FLOAT_EQ(influencia->DarValor(3, 3), 250.0f);
    EXPECT_FLOAT_EQ(influencia->DarValor(6, 6), 250.0f) << "allies count";

    TropaConPotencia(roma, 8, 8, 250);
    EXPECT_FLOAT_EQ(cerebro.DarMapaInfluencia()->DarValor(8, 8), 0.0f) << "the same update";
    cerebro.InvalidarMapaInfluencia();
    EXPECT_FLOAT_EQ(cerebro.DarMapaInfluencia()->DarValor(8, 8), 250.0f);
}

// The objectives belong to the strategy's own brain, so the map is set up on that one. The
// fixture's brain has no objectives to count.
TEST_F(MapaInfluenciaTest, ObjectivesTroopsCountUnlessLeftOutOrUnflagged) {
    ASSERT_NO_FATAL_FAILURE(ConstruirRejilla());
    CEstrategiaDefensiva estrategia;
    int32_t a = -1;
    int32_t b = -1;
    ASSERT_NO_FATAL_FAILURE(ObjetivosConTropas(&estrategia, &a, &b));
    CCerebroIA& suyo = *estrategia.DarCerebro();
    ASSERT_EQ(mapa.Init(kDecaimiento, kUmbral, roma, suyo.DarMemoria(), &suyo), 0);

    // The troop in (5, 5) belongs to Roma but to no objective, so this form leaves it out, while
    // Actualizar would count it.
    mapa.ActualizarConObjetivos(false, {});
    EXPECT_FLOAT_EQ(mapa.DarValor(2, 2), 150.0f);
    EXPECT_FLOAT_EQ(mapa.DarValor(7, 7), 150.0f);
    EXPECT_FLOAT_EQ(mapa.DarValor(5, 5), 0.0f);

    mapa.ActualizarConObjetivos(false, {b});
    EXPECT_FLOAT_EQ(mapa.DarValor(2, 2), 150.0f);
    EXPECT_FLOAT_EQ(mapa.DarValor(7, 7), 0.0f) << "left out";
    // Leaving objectives out sets an option bit of its own, so this build is not taken for the
    // full one before it.
    EXPECT_EQ(mapa.DarOpcionesConstruidas(), INFLUENCIA_PROPIAS | INFLUENCIA_EXCLUIDOS);

    // With true, only objectives the strategy flags are counted, and here that is none of them.
    mapa.ActualizarConObjetivos(true, {});
    EXPECT_FLOAT_EQ(mapa.DarValor(2, 2), 0.0f) << "the base strategy flags none";
    EXPECT_EQ(mapa.DarOpcionesConstruidas(), INFLUENCIA_MARCADOS);
}

TEST_F(MapaInfluenciaTest, TheExtremesGiveTheFirstSectorsCentre) {
    // Before Init there are no sectors, and each search returns the value it starts from. A null
    // cell pointer asks for the value alone.
    EXPECT_EQ(mapa.DarMinimo(nullptr), FLT_MAX) << "no sector";
    EXPECT_EQ(mapa.DarMaximo(nullptr), -FLT_MAX);
    ASSERT_NO_FATAL_FAILURE(IniciarMapa());
    // Powers whose first step falls below the threshold: each stays in its sector.
    TropaConPotencia(roma, 2, 6, 150);
    // Both own troops tie at 150, and the lower column wins: (2, 6) over (3, 1), giving the cell
    // (25, 65). A scan row by row would find (3, 1) first.
    TropaConPotencia(roma, 3, 1, 150);
    Recordar(8, 2, 150, 0);
    // Entered second but found first, since column 6 comes before column 8. The order of the
    // memory does not decide the tie.
    Recordar(6, 4, 150, 0);
    mapa.Actualizar(true, true);
    TCasilla celda;
    EXPECT_FLOAT_EQ(mapa.DarMaximo(&celda), 150.0f);
    EXPECT_EQ(celda.x, 25);
    EXPECT_EQ(celda.y, 65);
    EXPECT_FLOAT_EQ(mapa.DarMinimo(&celda), -150.0f);
    EXPECT_EQ(celda.x, 65);
    EXPECT_EQ(celda.y, 45);
}

TEST_F(MapaInfluenciaTest, APathAvoidsEnemyGroundAndCostsWhatItEnters) {
    ASSERT_NO_FATAL_FAILURE(IniciarMapa());
    CLista<TVector2D> camino;
    float coste = -1.0f;
    mapa.Actualizar(true, true);

    // Within one sector: its centre twice, for nothing.
    ASSERT_TRUE(mapa.BuscarCamino(CrearVector2D(41.0f, 42.0f), CrearVector2D(48.0f, 47.0f),
                                  &camino, &coste, 0, 0, 0));
    // Start and end are both replaced by the centre of their sector, so the path still has two
    // points even when they coincide.
    ASSERT_EQ(camino.DarNumElementos(), 2);
    EXPECT_EQ(Par(camino.DarCabeza()->elemento), Par(CrearVector2D(45.0f, 45.0f)));
    EXPECT_EQ(Par(camino.DarCola()->elemento), Par(CrearVector2D(45.0f, 45.0f)));
    EXPECT_EQ(coste, 0.0f);

    // Outside the grid.
    EXPECT_FALSE(mapa.BuscarCamino(CrearVector2D(45.0f, 45.0f), CrearVector2D(100.5f, 45.0f),
                                   &camino, &coste, 0, 0, 0));
    // A failed search empties the list, which still held the two points of the path before.
    EXPECT_EQ(camino.DarNumElementos(), 0);
    // Just below zero is the delicate side: -0.5 / 10 cut to an integer gives 0, a valid column,
    // so the sign has to be checked before the conversion.
    EXPECT_FALSE(mapa.BuscarCamino(CrearVector2D(-0.5f, 45.0f), CrearVector2D(45.0f, 45.0f),
                                   &camino, &coste, 0, 0, 0));

    const struct {
        const char* que;
        bool enemigo;
        int32_t potencia;
        float coste;
    } pasos[] = {
        {"into own ground of 600", false, 600, 200.0f},
        {"into enemy ground of 300", true, 300, 1000.0f},
    };
    // The path is a single step from (4, 5) into (5, 5), so the cost is the price of one sector.
    // The start sector has influence as well, 360 or -180 from the spread, but is not charged.
    for (const auto& paso : pasos) {
        SCOPED_TRACE(paso.que);
        if (paso.enemigo) {
            Recordar(5, 5, paso.potencia, 0);
        } else {
            TropaConPotencia(roma, 5, 5, paso.potencia);
        }
        // The options never change between the cases, so the map has to be told that the troops
        // did.
        mapa.Invalidar();
        mapa.Actualizar(true, true);
        ASSERT_TRUE(mapa.BuscarCamino(CrearVector2D(Centro(4), Centro(5)),
                                      CrearVector2D(Centro(5), Centro(5)), &camino, &coste, 0, 0,
                                      0));
        EXPECT_FLOAT_EQ(coste, paso.coste);
        EXPECT_EQ(camino.DarNumElementos(), 2);
        cerebro.DarMemoria()->DarTropasVistas().clear();
        while (roma->DarTropas().DarCabeza()) {
            mundo.DestruirTropa(roma->DarTropas().DarCabeza()->elemento);
        }
    }
}

TEST_F(MapaInfluenciaTest, APathGoesAroundEnemiesAndWaterItCannotCross) {
    // A river along column 5 with no bridge: a troop that shore blocks (variant 0 and 2) cannot
    // cross it, as neither can any other, for deep water blocks every variant.
    Rellenar(50, 0, 59, kLado - 1, '~');
    // The river is drawn before the grid is built, so the links across column 5 are never made. It
    // runs from edge to edge, which leaves no way round.
    ASSERT_NO_FATAL_FAILURE(IniciarMapa());
    mapa.Actualizar(true, true);
    CLista<TVector2D> camino;
    // The cost is optional: a null pointer asks for the path only.
    EXPECT_FALSE(mapa.BuscarCamino(CrearVector2D(5.0f, 5.0f), CrearVector2D(95.0f, 95.0f), &camino,
                                   nullptr, 0, 0, 0));
    EXPECT_EQ(camino.DarNumElementos(), 0);
}

TEST_F(MapaInfluenciaTest, APathGoesAroundRememberedEnemies) {
    ASSERT_NO_FATAL_FAILURE(IniciarMapa());
    // Strong enemies on the straight way from (0, 4) to (8, 4).
    Recordar(4, 4, 5000, 0);
    // 5000 fades slowly, and after four steps it is still 648, so the whole straight row from (0,
    // 4) to (8, 4) is enemy ground and dearest at (4, 4).
    mapa.Actualizar(true, true);
    CLista<TVector2D> camino;
    float coste = 0.0f;
    ASSERT_TRUE(mapa.BuscarCamino(CrearVector2D(Centro(0), Centro(4)),
                                  CrearVector2D(Centro(8), Centro(4)), &camino, &coste, 0, 0, 0));
    EXPECT_EQ(Par(camino.DarCabeza()->elemento), Par(CrearVector2D(Centro(0), Centro(4))));
    EXPECT_EQ(Par(camino.DarCola()->elemento), Par(CrearVector2D(Centro(8), Centro(4))));
    // The first and last points are sectors (0, 4) and (8, 4), so the whole list can be checked
    // without an exception for its ends.
    for (const auto* nodo = camino.DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_NE(Par(nodo->elemento), Par(CrearVector2D(Centro(4), Centro(4))))
            << "through the enemy";
    }
    // Eight steps at 200, the price of entering own ground above, are what the straight row would
    // cost at that rate. Enemy ground must cost more.
    EXPECT_GT(coste, 8 * 200.0f);
}

// The planner has no sector of its own to ask for. It subtracts the origin from a cell and divides
// by the cell size, so these three public fields must match the grid: (47, 53) gives (4, 5).
TEST_F(MapaInfluenciaTest, TheRegionPlannerReadsTheSectorHoldingTheCell) {
    ASSERT_NO_FATAL_FAILURE(IniciarMapa());
    TropaConPotencia(roma, 4, 5, 250);
    mapa.Actualizar(true, true);
    EXPECT_EQ(mapa.origenX, 0);
    EXPECT_EQ(mapa.origenY, 0);
    EXPECT_EQ(mapa.tamCelda, 10);
    // The first two cells are opposite corners of sector (4, 5), and the third lies inside it.
    for (const TCasilla celda : {TCasilla{40, 50}, TCasilla{49, 59}, TCasilla{47, 53}}) {
        EXPECT_FLOAT_EQ(mapa.DarValor((celda.x - mapa.origenX) / mapa.tamCelda,
                                      (celda.y - mapa.origenY) / mapa.tamCelda),
                        250.0f);
    }
    // Outside the grid the value is 0, so a caller need not check its sector first.
    EXPECT_FLOAT_EQ(mapa.DarValor(-1, 0), 0.0f);
    EXPECT_FLOAT_EQ(mapa.DarValor(0, kSectores), 0.0f);
}

// Saves and loads go through one file, which each write replaces and TearDown removes. A test that
// needs the first save later keeps its bytes in memory.
class MapaInfluenciaGuardadoTest : public MapaInfluenciaTest {
protected:
    void TearDown() override {
        std::remove(fichero.c_str());
        MapaInfluenciaTest::TearDown();
    }
    int Pasar(CMapaInfluencia* objeto, bool escribir, CCerebroIA* conCerebro) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        // With a null brain the context holds the world only, which is how the load without a
        // brain is made.
        if (conCerebro) {
            contexto.PonerCerebroIA(conCerebro);
        }
        return prueba::Pasar(fichero, escribir, [&](CArchivo* archivo) {
            return objeto->Serializar(archivo, &contexto);
        });
    }
    // A built map with a front, saved.
    prueba::TBytesArchivo Guardar() {
        // The ASSERT form returns without a value, so it cannot be used in a function that returns
        // the bytes.
        EXPECT_NO_FATAL_FAILURE(IniciarMapa());
        TropaConPotencia(roma, 3, 3, 250);
        // The two spreads overlap on purpose: (3, 3) ends at 250 - 144 = 106 and (4, 3) at 150 -
        // 240 = -90, so linked neighbours of opposite sign give a front to save.
        Recordar(5, 3, 400, 0);
        mapa.Actualizar(true, true);
        EXPECT_GT(mapa.DarFrente().DarNumElementos(), 0);
        EXPECT_EQ(Pasar(&mapa, true, &cerebro), 0);
        return prueba::Leer(fichero);
    }

    std::string fichero = prueba::RutaTemporal("influencia", "mapa.sav");
};

TEST_F(MapaInfluenciaGuardadoTest, SavingALoadedMapGivesTheSameBytes) {
    const prueba::TBytesArchivo guardado = Guardar();
    CMapaInfluencia cargado;
    ASSERT_EQ(Pasar(&cargado, false, &cerebro), 0);
    EXPECT_TRUE(cargado.EstaInicializado());
    EXPECT_EQ(Valores(cargado), Valores(mapa));
    EXPECT_EQ(cargado.DarFrente().DarNumElementos(), mapa.DarFrente().DarNumElementos());
    // The build stamp is saved too, so the loaded map knows which update its values belong to.
    EXPECT_EQ(cargado.DarSelloConstruido(), mapa.DarSelloConstruido());
    EXPECT_EQ(cargado.tamCelda, 10);
    ASSERT_EQ(Pasar(&cargado, true, &cerebro), 0);
    EXPECT_EQ(prueba::Leer(fichero), guardado);

    // Loaded, it rebuilds from the brain's troops and memory like the map it was saved from.
    cargado.Invalidar();
    mapa.Invalidar();
    cargado.Actualizar(true, true);
    mapa.Actualizar(true, true);
    EXPECT_EQ(Valores(cargado), Valores(mapa));
}

TEST_F(MapaInfluenciaGuardadoTest, ADamagedSaveOrAMissingBrainLoadsNothing) {
    const prueba::TBytesArchivo guardado = Guardar();
    // Three stamps and three floats, then the values' table, the marks' table and the front.
    constexpr size_t kDecaimiento = 12;
    // The table of values starts at 3 x 4 + 3 x 4 = 24 with its two sizes.
    constexpr size_t kColumnas = 24;
    constexpr size_t kFilas = 28;
    // 28 + 4 + 400 = 432: the values are 10 x 10 floats of four bytes.
    constexpr size_t kMarcas = kFilas + 4 + 4 * 100;
    // 432 + 8 + 100 = 540: the marks have two sizes of their own and take one byte each. The
    // front's count comes next and its first sector starts at 544.
    constexpr size_t kFrente = kMarcas + 8 + 100;
    constexpr size_t kPrimerFrente = kFrente + 4;
    // Makes sure that at least one front sector, two numbers of four bytes, is in the file, or the
    // case that damages it would write past the end.
    ASSERT_GT(guardado.size(), kPrimerFrente + 8);
    // Writes the same 32-bit value, lowest byte first, at each position of a fresh copy, so no
    // damage carries over from one case to another.
    auto con32 = [&](std::initializer_list<size_t> posiciones, uint32_t valor) {
        prueba::TBytesArchivo bytes = guardado;
        for (size_t posicion : posiciones) {
            for (size_t i = 0; i < 4; i++) {
                bytes[posicion + i] = static_cast<uint8_t>(valor >> (8 * i));
            }
        }
        return bytes;
    };
    // Each case breaks one rule. Two sizes of -1 multiply to 1, so the sign must be checked on
    // each. A front of 101 exceeds the 100 sectors, while 50 is a possible count that the file
    // does not hold. Column 10 is the first one outside the table.
    const struct {
        const char* que;
        prueba::TBytesArchivo bytes;
        bool conCerebro;
    } casos[] = {
        {"no brain in the context", guardado, false},
        {"a decay that is no number", con32({kDecaimiento}, 0x7FC00000), true},
        {"a table of another size than the grid's", con32({kColumnas}, 9), true},
        {"a table far beyond the file", con32({kColumnas, kFilas}, 0x7FFFFFFF), true},
        {"a negative table", con32({kColumnas, kFilas}, 0xFFFFFFFF), true},
        {"marks of another size", con32({kMarcas}, 11), true},
        {"a front larger than the table", con32({kFrente}, 101), true},
        {"a front beyond the file", con32({kFrente}, 50), true},
        {"a negative front", con32({kFrente}, 0xFFFFFFFF), true},
        {"a front sector outside the table", con32({kPrimerFrente}, 10), true},
        {"a cut file", prueba::TBytesArchivo(guardado.begin(), guardado.end() - 3), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        prueba::Escribir(fichero, c.bytes);
        CMapaInfluencia cargado;
        EXPECT_EQ(Pasar(&cargado, false, c.conCerebro ? &cerebro : nullptr), 1);
        // A failed load leaves the map as if never set up, with no table, even when the damage
        // comes after values that were read correctly.
        EXPECT_FALSE(cargado.EstaInicializado());
        EXPECT_EQ(cargado.DarColumnas(), 0);
    }
}

// The mode is shared by the whole program, so it is set to 0 first, whatever ran before, and put
// back to 0 at the end. Six changes from 0 pass through 1 to 4, return to 0 and start again at 1.
TEST(ModoDepuracionInfluenciaTest, TheModeCyclesThroughTheFourVariantsAndOff) {
    PonerModoDepuracionInfluencia(0);
    std::vector<int32_t> vistos;
    for (int i = 0; i < 6; i++) {
        CambiarModoDepuracionInfluencia();
        vistos.push_back(DarModoDepuracionInfluencia());
    }
    EXPECT_EQ(vistos, (std::vector<int32_t>{1, 2, 3, 4, 0, 1}));
    PonerModoDepuracionInfluencia(0);
}

}  // namespace
