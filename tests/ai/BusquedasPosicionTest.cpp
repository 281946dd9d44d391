// Position searches of the troop toolkit: the square spiral's order and limit, a troop's box
// avoided, turning lines, flight from clusters of enemies, the farthest reachable cell, path
// lengths and distances, a meeting point, fortress and wall tests and lengths along a route.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ai/analysis/AreaCeldas.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/map/EstructurasPrueba.h"
#include "tests/map/MapaAscii.h"
#include "map/AccesoFortaleza.h"
#include "map/Fortaleza.h"
#include "structures/Estructura.h"
#include "map/MapaLogico.h"
#include "defs/DefUnidad.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/HuecoEnemigo.h"
#include "troops/CerebroTropa.h"
#include "troops/Ruta.h"
#include "troops/Tropa.h"

namespace {

// Radians in one degree: angles are written in degrees and multiplied by this, because the turning
// search and the standard trigonometry take radians.
constexpr float kGrado = std::numbers::pi_v<float> / 180.0f;

// Gives the cell that holds a point, as column and row. std::floor is needed because a plain cast
// rounds towards zero: -0.5 would land in cell 0 instead of -1.
std::pair<int, int> Celda(const TVector2D& p) {
    return {int(std::floor(p.x)), int(std::floor(p.z))};
}

TEST(BusquedasPosicion, TheSpiralWalksEachRingFromItsTopLeftCornerClockwiseOnTheMap) {
    // Step 0 is the centre, steps 1 to 8 are ring 1, and step 9 opens ring 2 at (-2, 2). Ring r
    // therefore starts at step (2r - 1) squared: 1, 9, 25 and so on.
    const std::vector<std::pair<int, int>> esperados = {
        {0, 0},  {-1, 1}, {0, 1},  {1, 1},  {1, 0}, {1, -1},
        {0, -1}, {-1, -1}, {-1, 0}, {-2, 2}, {-1, 2}};
    for (size_t n = 0; n < esperados.size(); n++) {
        const TVector2D d = DesplazamientoEspiral(int32_t(n));
        EXPECT_EQ(std::make_pair(int(d.x), int(d.z)), esperados[n]) << n;
    }
    // Ring 2 ends one short of its corner; the search ends on the right edge of ring 40.
    const TVector2D finAnillo2 = DesplazamientoEspiral(24);
    EXPECT_EQ(std::make_pair(int(finAnillo2.x), int(finAnillo2.z)), std::make_pair(-2, 1));
    // By the same pattern ring 40 starts at step 79 x 79 = 6241 at (-40, 40). It needs 80 steps to
    // reach (40, 40) and 79 more down the right edge to (40, -39), which is step 6400.
    const TVector2D ultimo = DesplazamientoEspiral(kPasosCasillaAccesible);
    EXPECT_EQ(std::make_pair(int(ultimo.x), int(ultimo.z)), std::make_pair(40, -39));
}

TEST(BusquedasPosicion, APointMovesToTheFirstPassableCandidateOrStaysWhenThereIsNone) {
    CMapaLogico mapa;
    ASSERT_EQ(CargarMapaAscii(&mapa, nullptr,
                              {".....",
                               ".###.",
                               ".###.",
                               ".###.",
                               "....."}),
              0);
    // A point that is already on a passable cell is accepted as candidate 0 and comes back
    // unchanged, with true as the result.
    TVector2D punto = CrearVector2D(0.5f, 0.5f);
    EXPECT_TRUE(BuscarCasillaAccesibleCercana(FLAG_NOPASABLE, 0, false, mapa, &punto));
    EXPECT_EQ(punto.x, 0.5f);
    EXPECT_EQ(punto.z, 0.5f);
    // From the middle of the block the first ring is blocked; ring 2 starts at its top-left
    // corner (z grows with the rows).
    punto = CrearVector2D(2.5f, 2.5f);
    EXPECT_TRUE(BuscarCasillaAccesibleCercana(FLAG_NOPASABLE, 0, false, mapa, &punto));
    EXPECT_EQ(punto.x, 0.5f);
    EXPECT_EQ(punto.z, 4.5f);

    // The only passable cell lies on ring 50, beyond the 40 rings searched.
    CMapaLogico lejos;
    // The map is large enough for the search to run out of steps before it runs out of cells: from
    // column 60, the open cell at column 110 is 50 rings away.
    ASSERT_EQ(lejos.Init(nullptr, 120, 120), 0);
    for (int z = 0; z < 120; z++) {
        for (int x = 0; x < 120; x++) {
            const uint32_t palabra = (x == 110 && z == 60) ? 0u : uint32_t(FLAG_NOPASABLE);
            // PonerCasilla takes the row before the column, hence z before x.
            lejos.PonerCasilla(z, x, TCasillaLogica{{palabra, palabra}});
        }
    }
    // Fractions other than .5 are used on purpose: they would show it if a failed search moved the
    // point to the centre of its cell.
    punto = CrearVector2D(60.25f, 60.75f);
    EXPECT_FALSE(BuscarCasillaAccesibleCercana(FLAG_NOPASABLE, 0, false, lejos, &punto));
    EXPECT_EQ(punto.x, 60.25f);
    EXPECT_EQ(punto.z, 60.75f);
    EXPECT_FALSE(BuscarCasillaFueraDeRegiones(FLAG_NOPASABLE, 0, false, lejos, &punto, nullptr));
}

// Lines from (10.5, 30.5) at 20 cells: straight along +x is cut at its end.
TEST(BusquedasPosicion, AnApproachPointLeavesTheSpotsAlliesHeadToForTheNearestFreeOne) {
    CMapaLogico mapa;
    ASSERT_EQ(CargarMapaAscii(&mapa, nullptr,
                              {"........",
                               "........",
                               "........",
                               "...#....",
                               "........",
                               "........",
                               "........",
                               "........"}),
              0);
    TClaseMovimiento clase;
    // Only the wall's flag blocks here, so the single '#' above the point is the one spot the
    // terrain rules out.
    clase.mascaraCasilla = FLAG_NOPASABLE;
    const TVector2D punto = CrearVector2D(3.5f, 4.5f);
    const TVector2D propio = CrearVector2D(3.5f, 4.5f);
    struct TCaso {
        const char* nombre;
        std::vector<TVector2D> destinos;
        const TVector2D* propio;
        float separacion;
        bool movido;
        TVector2D esperado;
    };
    // Allies heading to the point and to every spot of ring 1 but the wall above it; then to
    // every spot within the two rings searched.
    std::vector<TVector2D> anillo1;
    std::vector<TVector2D> todos;
    // Steps 0 to 24 cover the point itself, ring 1 and ring 2, since (2 x 2 + 1) squared is 25
    // spots.
    for (int32_t n = 0; n <= 24; n++) {
        const TVector2D spot = punto.Sumar(DesplazamientoEspiral(n));
        // The spot on the wall is left out of anillo1, so it is the one place in ring 1 that no
        // ally heads to. The exact comparison of floats works because halves are represented
        // exactly.
        if (n <= 8 && !(spot.x == 3.5f && spot.z == 3.5f)) {
            anillo1.push_back(spot);
        }
        todos.push_back(spot);
    }
    const TCaso casos[] = {
        {"no ally", {}, nullptr, 1.0f, false, punto},
        {"an ally heading elsewhere", {CrearVector2D(6.5f, 4.5f)}, nullptr, 1.0f, false, punto},
        // Ring 1 starts at (-1, +1).
        {"an ally on the point", {punto}, nullptr, 1.0f, true, CrearVector2D(2.5f, 5.5f)},
        // The troop's own destination does not hold it; a second one equal to it does.
        {"only its own destination", {propio}, &propio, 1.0f, false, punto},
        {"its own and an ally's", {propio, propio}, &propio, 1.0f, true,
         CrearVector2D(2.5f, 5.5f)},
        // Two cells apart: all of ring 1 lies within reach of the ally; ring 2 starts at its
        // top-left corner, sqrt(8) away.
        {"a wider troop", {punto}, nullptr, 2.0f, true, CrearVector2D(1.5f, 6.5f)},
        // The wall nobody heads to is no place either.
        {"ring 1 held but for a wall", anillo1, nullptr, 1.0f, true, CrearVector2D(1.5f, 6.5f)},
        {"every nearby spot held", todos, nullptr, 1.0f, false, punto},
    };
    for (const TCaso& caso : casos) {
        CLista<TDestinoAliado> destinos;
        for (const TVector2D& d : caso.destinos) {
            destinos.Anyadir({d.x, d.z, -1});
        }
        // Each case starts from a fresh copy of the point, so an unmoved result can be compared
        // with the original.
        TVector2D salida = punto;
        EXPECT_EQ(ApartarDeDestinosAliados(destinos, caso.propio, caso.separacion, clase, mapa,
                                           &salida),
                  caso.movido)
            << caso.nombre;
        EXPECT_EQ(salida.x, caso.esperado.x) << caso.nombre;
        EXPECT_EQ(salida.z, caso.esperado.z) << caso.nombre;
    }
}

// An open map of 60 x 60 with a short wall across the end of the straight line. Each test turns a
// line of 20 cells about centro until it finds a free direction.
class GirarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mapa.Init(nullptr, 60, 60), 0);
        // Straight along +x the line ends at 10.5 + 20 = 30.5, in the middle of these three cells.
        // Turned by 5 degrees it ends at z = 30.5 + 20 · sin 5° = 32.24, clear of them.
        for (int x = 29; x <= 31; x++) {
            Bloquear(x, 30);
        }
    }
    void Bloquear(int x, int z) {
        // Row first, then column; a swapped pair would put the wall across another direction.
        mapa.PonerCasilla(z, x, TCasillaLogica{{FLAG_NOPASABLE, FLAG_NOPASABLE}});
    }

    CMapaLogico mapa;
    const TClaseMovimiento clase{FLAG_NOPASABLE, 0, 0};
    const TVector2D centro = CrearVector2D(10.5f, 30.5f);
};

TEST_F(GirarTest, TurningTriesPlusFiveDegreesBeforeMinusFive) {
    TVector2D punto;
    ASSERT_TRUE(BuscarPosicionGirando(centro, CrearVector2D(20.0f, 0.0f), 20.0f, 60.0f * kGrado,
                                      &punto, clase, mapa, true));
    // Both turns of five degrees are free on this map, so the sign of the offset tells which was
    // tried first: the other one would end at z = 28.76.
    EXPECT_NEAR(punto.z, 30.5f + 20.0f * std::sin(5.0f * kGrado), 1e-4f);
    EXPECT_NEAR(punto.x, 10.5f + 20.0f * std::cos(5.0f * kGrado), 1e-4f);
}

TEST_F(GirarTest, TurningNeverGoesSixtyDegreesFromTheFirstDirection) {
    // A wall round the centre at 4 to 6 cells, open only at 61 degrees and more on either side.
    for (int z = 0; z < 60; z++) {
        for (int x = 0; x < 60; x++) {
            // Angles and distances are taken from the centre of the cell, matching centro, which
            // is itself the centre of cell (10, 30).
            const float dx = float(x) + 0.5f - centro.x;
            const float dz = float(z) + 0.5f - centro.z;
            const float r = std::sqrt(dx * dx + dz * dz);
            // std::atan2 is 0 along +x, so its absolute value closes the same angle on both sides.
            // The ring is two cells thick so that a line cannot slip between diagonal neighbours.
            if (r >= 4.0f && r <= 6.0f && std::fabs(std::atan2(dz, dx)) < 61.0f * kGrado) {
                Bloquear(x, z);
            }
        }
    }
    // A position off the map marks the point as unwritten; it must still be there after the failed
    // search.
    TVector2D punto = CrearVector2D(-1.0f, -1.0f);
    // The wall's edge at 61 degrees lies beyond the limit of 60 given here and within the 90 of
    // the last call, so the limit alone decides between failure and success.
    EXPECT_FALSE(BuscarPosicionGirando(centro, CrearVector2D(20.0f, 0.0f), 20.0f, 60.0f * kGrado,
                                       &punto, clase, mapa, true));
    EXPECT_EQ(punto.x, -1.0f);
    // Without giving up the point is the last one reached straight ahead, which is passable.
    EXPECT_TRUE(BuscarPosicionGirando(centro, CrearVector2D(20.0f, 0.0f), 20.0f, 60.0f * kGrado,
                                      &punto, clase, mapa, false));
    // The wall begins 4 cells from the centre, so the last free point straight ahead is nearer
    // than that and still in the centre's row, 30.
    EXPECT_LT(punto.x, centro.x + 4.0f);
    EXPECT_EQ(Celda(punto).second, 30);
    // A wider turn finds the opening.
    EXPECT_TRUE(BuscarPosicionGirando(centro, CrearVector2D(20.0f, 0.0f), 20.0f, 90.0f * kGrado,
                                      &punto, clase, mapa, true));
    EXPECT_GE(std::fabs(std::atan2(punto.z - centro.z, punto.x - centro.x)), 61.0f * kGrado);
}

// Runs the searches against the map of the fixture's world, where tests block cells around troops
// that are already placed.
class BusquedasTropaTest : public TropasIAPrueba {
protected:
    void Bloquear(int x, int z) {
        mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{FLAG_NOPASABLE, FLAG_NOPASABLE}});
    }
    // Blocks the eight cells around the cell.
    void Encerrar(int cx, int cz) {
        for (int z = cz - 1; z <= cz + 1; z++) {
            for (int x = cx - 1; x <= cx + 1; x++) {
                // The middle cell stays open: a troop standing there is walled in, but not on
                // blocked ground itself.
                if (x != cx || z != cz) {
                    Bloquear(x, z);
                }
            }
        }
    }
};

TEST_F(BusquedasTropaTest, ThePointLeavesTheBoxOfTheTroopToAvoid) {
    CTropa* tropa = NuevaTropa(galia, 15.5f, 15.5f);
    ASSERT_NE(tropa, nullptr);
    TVector2D punto = CrearVector2D(15.5f, 15.5f);
    // Both masks are 0 and the map has no obstacles, so only the box of the troop passed last can
    // push the point away.
    EXPECT_TRUE(BuscarCasillaAccesibleCercana(0, 0, false, mundo.DarMapa(), &punto, tropa));
    EXPECT_FALSE(PuntoEnCajaTropa(tropa, punto));
    // Leaving the box is not enough; the new point must also be near, which a search outwards from
    // the start gives.
    EXPECT_LE(std::fabs(punto.x - 15.5f), 4.0f);
}

TEST_F(BusquedasTropaTest, FlightGoesStraightAwayFromOneClusterAndAcrossTwoOpposite) {
    CTropa* tropa = NuevaTropa(roma, 15.5f, 15.5f);
    ASSERT_NE(tropa, nullptr);
    CLista<TVector2D> enemigos;
    enemigos.Anyadir(CrearVector2D(20.5f, 15.5f));
    enemigos.Anyadir(CrearVector2D(20.5f, 16.0f));
    TVector2D punto;
    ASSERT_TRUE(BuscarPuntoHuida(tropa, enemigos, 8.0f, &punto, mundo.DarMapa()));
    // The two enemies average to (20.5, 15.75), which is (5, 0.25) from the troop. Flight takes
    // the opposite direction for 8 cells, so x ends near 15.5 - 7.99 = 7.51.
    EXPECT_NEAR(punto.x, 15.5f - 8.0f * std::cos(std::atan2(0.25f, 5.0f)), 1e-3f);

    // One enemy 5 cells to either side: fleeing from one would lead into the other, so the way out
    // is at right angles to the line between them.
    CLista<CTropa*> opuestos;
    opuestos.Anyadir(NuevaTropa(galia, 10.5f, 15.5f));
    opuestos.Anyadir(NuevaTropa(galia, 20.5f, 15.5f));
    ASSERT_TRUE(BuscarPuntoHuida(tropa, opuestos, 8.0f, &punto, mundo.DarMapa()));
    EXPECT_NEAR(punto.x, 15.5f, 1e-3f);
    // Both ways across are equally good, so only the distance of 8 is checked and not its sign.
    EXPECT_NEAR(std::fabs(punto.z - 15.5f), 8.0f, 1e-3f);

    CLista<TVector2D> ninguno;
    // With no enemies there is no direction to flee from, and the search reports failure.
    EXPECT_FALSE(BuscarPuntoHuida(tropa, ninguno, 8.0f, &punto, mundo.DarMapa()));
}

TEST_F(BusquedasTropaTest, TheFloodFindsTheCellFarthestFromTheSetOrStaysWhenWalledIn) {
    CTropa* tropa = NuevaTropa(roma, 15.5f, 15.5f, 1);
    ASSERT_NE(tropa, nullptr);
    CLista<TVector2D> puntos;
    puntos.Anyadir(CrearVector2D(25.0f, 15.0f));
    TVector2D mejor;
    EXPECT_TRUE(BuscarMejorCasillaAlcanzablePuntos(tropa, 10, puntos, &mejor));
    // The point to get away from lies at x = 25, to the right of the troop, so the farthest cell
    // reached must be on its left.
    EXPECT_LT(mejor.x, 15.0f);

    Encerrar(15, 15);
    EXPECT_FALSE(BuscarMejorCasillaAlcanzablePuntos(tropa, 10, puntos, &mejor));
    // mejor still held the answer of the first search, so this shows that a failed one overwrites
    // it with the troop's own cell.
    EXPECT_EQ(Celda(mejor), std::make_pair(15, 15));
    CLista<CTropa*> tropas;
    tropas.Anyadir(NuevaTropa(galia, 25.5f, 15.5f));
    // The overload that takes troops instead of points has to fail in the same way and give the
    // same cell.
    EXPECT_FALSE(BuscarMejorCasillaAlcanzable(tropa, 10, tropas, &mejor));
    EXPECT_EQ(Celda(mejor), std::make_pair(15, 15));
}

TEST_F(BusquedasTropaTest, PathLengthsAndDistancesToAnotherTroop) {
    CTropa* tropa = NuevaTropa(roma, 5.5f, 5.5f, 1);
    CTropa* objetivo = NuevaTropa(galia, 15.5f, 5.5f, 1);
    ASSERT_NE(tropa, nullptr);
    ASSERT_NE(objetivo, nullptr);
    bool encontrado = false;
    const float longitud =
        LongitudCaminoTropa(tropa, objetivo, mundo.DarMapa(), &encontrado, nullptr, nullptr);
    EXPECT_TRUE(encontrado);
    // The way is straight and open, 15.5 - 5.5 = 10 cells. The tolerance of one cell leaves room
    // for where the path starts and ends within its cells.
    EXPECT_NEAR(longitud, 10.0f, 1.0f);

    // A small troop whose target stands on a blocked cell.
    Bloquear(15, 5);
    // Set to true beforehand so that false afterwards proves the call wrote it; the same is done
    // before the next call.
    encontrado = true;
    // Without a path the distance is the largest float, so an unreachable target compares as
    // farther than a reachable one.
    EXPECT_EQ(DistanciaCaminoTropa({tropa, objetivo, &mundo.DarMapa(), &encontrado, nullptr}),
              3.4028235e38f);
    EXPECT_FALSE(encontrado);
    encontrado = true;
    // The length answers 0 in the same situation where the distance gives the largest float. A
    // caller must look at encontrado, because 0 on its own does not mean that the target is near.
    EXPECT_EQ(LongitudCaminoTropa(tropa, objetivo, mundo.DarMapa(), &encontrado, nullptr, nullptr),
              0.0f);
    EXPECT_FALSE(encontrado);
}

TEST_F(BusquedasTropaTest, TheMeetingPointIsTheFirstPositionEveryMemberReaches) {
    CLista<CTropa*> tropas;
    tropas.Anyadir(NuevaTropa(roma, 5.5f, 5.5f, 1));
    tropas.Anyadir(NuevaTropa(roma, 20.5f, 20.5f, 1));
    tropas.Anyadir(NuevaTropa(roma, 25.5f, 5.5f, 1));
    // Walls in the first member, which makes its place useless to the others and theirs useless to
    // it.
    Encerrar(5, 5);
    TVector2D punto;
    EXPECT_FALSE(BuscarPuntoReunion(&mundo, tropas, &punto, nullptr));
    // Without the walled-in troop the first member's place is taken, or the nearest to a
    // reference.
    tropas.Quitar(tropas.DarCabeza());
    ASSERT_TRUE(BuscarPuntoReunion(&mundo, tropas, &punto, nullptr));
    // With no reference point the order of the list decides, and this troop is now at its head.
    EXPECT_EQ(Celda(punto), std::make_pair(20, 20));
    // The reference is about 4.3 cells from the member at (25.5, 5.5) and about 20 from the one at
    // (20.5, 20.5), so the second in the list wins over the first.
    const TVector2D referencia = CrearVector2D(28.0f, 2.0f);
    ASSERT_TRUE(BuscarPuntoReunion(&mundo, tropas, &punto, &referencia));
    EXPECT_EQ(Celda(punto), std::make_pair(25, 5));
}

TEST_F(BusquedasTropaTest, FortressAndWallTests) {
    CTropa* dentro = NuevaTropa(roma, 12.5f, 12.5f, 1);
    CTropa* fuera = NuevaTropa(galia, 25.5f, 25.5f, 1);
    ASSERT_NE(dentro, nullptr);
    ASSERT_NE(fuera, nullptr);
    // Asked before the fortress is built: with no wall on the map, the line between the two troops
    // crosses nothing.
    EXPECT_FALSE(LineaCruzaMuralla(dentro, fuera, mundo.DarMapa()));
    Fortaleza(10, 10, 16, 16);
    const TVector2D interior = CrearVector2D(14.5f, 14.5f);
    // The troop at 12.5 is inside the fortress of 10 to 16 along with the point. The next check
    // uses the same point and differs only in the troop being outside.
    EXPECT_FALSE(PuntoDentroFortalezaYTropaFuera(dentro, interior));
    EXPECT_TRUE(PuntoDentroFortalezaYTropaFuera(fuera, interior));
    // A point off the map belongs to no fortress, so the answer is false even for the troop
    // outside.
    EXPECT_FALSE(PuntoDentroFortalezaYTropaFuera(fuera, CrearVector2D(-3.0f, 14.5f)));
}

TEST_F(BusquedasTropaTest, TheRoutePointsAheadEndAfterTheFirstOneBeyondTheDistance) {
    CTropa* tropa = NuevaTropa(roma, 2.5f, 5.5f, 1);
    ASSERT_NE(tropa, nullptr);
    CLista<TVector2D> puntos;
    bool alFinal = true;
    // The troop follows no route yet. The call returns false, and it also resets alFinal, which
    // was set to true for that purpose.
    EXPECT_FALSE(PuntosRutaPorDelante(tropa, 6.0f, &puntos, &alFinal));
    EXPECT_FALSE(alFinal);

    CLista<TVector2D> nodos;
    for (float x : {0.5f, 5.5f, 10.5f, 20.5f}) {
        nodos.Anyadir(CrearVector2D(x, 5.5f));
    }
    CRuta* ruta = CRuta::CrearDePuntos(nodos, 0);
    ASSERT_NE(ruta, nullptr);
    ASSERT_EQ(tropa->DarCerebro()->SeguirRutaDesde(CrearVector2D(20.5f, 5.5f), ruta, 0, 3), 0);
    // The troop stands at x = 2.5, past the first node, but the route is followed from node 0. The
    // lists below therefore go back to 0.5 before going on.
    ASSERT_EQ(tropa->DarCerebro()->DarNodoActual(), 0);
    struct Caso {
        float distancia;
        bool lejos, alFinal;
        std::vector<float> xs;
    };
    // In a straight line from the troop at 2.5, the nodes at 0.5 and 5.5 are 2 and 3 cells away.
    // The one at 10.5 is 8 away, the first beyond 6, and ends the list. None is beyond 100, so
    // that case runs to the last node and sets alFinal.
    const Caso casos[] = {
        {6.0f, true, false, {2.5f, 0.5f, 5.5f, 10.5f}},
        {100.0f, false, true, {2.5f, 0.5f, 5.5f, 10.5f, 20.5f}},
    };
    for (const Caso& caso : casos) {
        // The same list is used for both cases and matched exactly, so points left over from an
        // earlier call would show up as a failure.
        EXPECT_EQ(PuntosRutaPorDelante(tropa, caso.distancia, &puntos, &alFinal), caso.lejos);
        EXPECT_EQ(alFinal, caso.alFinal) << caso.distancia;
        std::vector<float> xs;
        for (const auto* nodo = puntos.DarCabeza(); nodo; nodo = nodo->siguiente) {
            xs.push_back(nodo->elemento.x);
        }
        EXPECT_EQ(xs, caso.xs) << caso.distancia;
    }
    EXPECT_FALSE(PuntosRutaPorDelante(tropa, 0.0f, &puntos, &alFinal));
    // The brain lets go of the route before the test, which owns it, deletes it; otherwise the
    // troop would be left with a pointer to freed memory.
    tropa->DarCerebro()->AbandonarRuta();
    delete ruta;
}

TEST_F(BusquedasTropaTest, AGroupMeetsWhereItsLiveMembersCanAllGo) {
    CBatallon batallon;
    ASSERT_EQ(batallon.Init(&mundo, &cerebro, roma), 0);
    // The dead member is put first on purpose: it must be passed over, and the first live one then
    // provides the meeting place.
    batallon.AnyadirTropa(HandleMuerto());
    batallon.AnyadirTropa(NuevaTropa(roma, 20.5f, 20.5f, 1)->DarHandle());
    batallon.AnyadirTropa(NuevaTropa(roma, 25.5f, 5.5f, 1)->DarHandle());
    TVector2D punto;
    ASSERT_TRUE(BuscarPuntoReunionBatallon(&mundo, &batallon, &punto, nullptr));
    EXPECT_EQ(Celda(punto), std::make_pair(20, 20));
    // Without a group there is nobody to gather, and the call answers false.
    EXPECT_FALSE(BuscarPuntoReunionBatallon(&mundo, nullptr, &punto, nullptr));
}

TEST_F(BusquedasTropaTest, TheCorridorIsFreeUnlessAnotherSlotsLiveTroopComesWithinTheRadius) {
    CTropa* a = NuevaTropa(roma, 5.5f, 15.5f);
    CTropa* b = NuevaTropa(galia, 25.5f, 15.5f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The radius is read from the troop, so the places below are multiples of it and stay just
    // inside or just outside whatever its size.
    const float r = DarRadioTropa(a);
    ASSERT_GT(r, 0.0f);
    // A circle of radius r around the troop meets the corridor of half-width r when its centre
    // is within 2r of the line from a to b, or within r of the corridor's ends.
    struct Caso {
        float x;
        float z;
        bool libre;
    };
    const Caso casos[] = {
        {15.5f, 15.5f, false},
        {15.5f, 15.5f + 1.9f * r, false},
        {15.5f, 15.5f - 1.9f * r, false},
        {15.5f, 15.5f + 2.1f * r, true},
        {25.5f + 0.9f * r, 15.5f, false},
        {25.5f + 1.1f * r, 15.5f, true},
        {5.5f - 1.1f * r, 15.5f, true},
    };
    for (const Caso& caso : casos) {
        CTropa* otra = NuevaTropa(galia, caso.x, caso.z, 1);
        ASSERT_NE(otra, nullptr);
        THuecoEnemigo huecos[3];
        // Slot 0 holds b, the far end of the corridor, and slot 1 a troop that no longer exists.
        // Neither may block, so the answer depends on slot 2 alone.
        huecos[0].idEnemigo = b->DarHandle();
        huecos[1].idEnemigo = HandleMuerto();
        huecos[2].idEnemigo = otra->DarHandle();
        EXPECT_EQ(PasilloLibreEntreTropas(a, b, huecos, 3, &mundo), caso.libre)
            << caso.x << ", " << caso.z;
        // Slots past the count are not looked at.
        EXPECT_TRUE(PasilloLibreEntreTropas(a, b, huecos, 2, &mundo));
        // The troop is removed so that the next case has its own as the only extra one in the
        // world.
        mundo.DestruirTropa(otra);
    }
    // b stands at the corridor's end: its own slot never blocks.
    THuecoEnemigo propio;
    propio.idEnemigo = b->DarHandle();
    EXPECT_TRUE(PasilloLibreEntreTropas(a, b, &propio, 1, &mundo));
}

TEST_F(BusquedasTropaTest, ANamedTypeTakesTheNearestCellWhereItFits) {
    // Loading a map marks its buildable cells; the blank map has none, where nothing fits.
    Bloquear(12, 12);
    // The marking comes after the cell is blocked, so that the blocked cell and its neighbours are
    // left out of the buildable ones.
    mundo.DarMapa().MarcarConstruibles();
    TDefUnidad* barco =
        CDefinicionesTropaPrueba::Unidad("BARCO", "INFANTERIA_LIGERA", -1, "CUADRO");
    // The mask names terrain the unit may not use. Its one bit is the terrain of the whole blank
    // map, which leaves the ship nowhere to go.
    barco->mascaraTerreno = 1u << NORMAL;
    struct Caso {
        const char* nombre;
        TVector2D inicio;
        bool hallado;
        TVector2D punto;
    };
    const Caso casos[] = {
        {"SOLDADO", {5.5f, 5.5f}, true, {5.5f, 5.5f}},
        // Neither the blocked cell nor its neighbours are buildable: the first candidate of the
        // spiral's second ring.
        {"SOLDADO", {12.5f, 12.5f}, true, {10.5f, 14.5f}},
        // Kept off the map's only terrain, it fits nowhere.
        {"BARCO", {12.5f, 12.5f}, false, {12.5f, 12.5f}},
        {"NO_EXISTE", {12.5f, 12.5f}, false, {12.5f, 12.5f}},
    };
    for (const Caso& caso : casos) {
        // Works on a copy of the start. In the two failing cases the expected point equals the
        // start, so a search that finds nothing must leave it alone.
        TVector2D punto = caso.inicio;
        EXPECT_EQ(BuscarPosicionCercanaParaTipo(caso.nombre, 0.0f, mundo.DarMapa(), &punto),
                  caso.hallado)
            << caso.nombre;
        EXPECT_EQ(punto.x, caso.punto.x) << caso.nombre;
        EXPECT_EQ(punto.z, caso.punto.z) << caso.nombre;
    }
}

TEST_F(BusquedasTropaTest, AnAssaultGoesToTheNearestMemberOfAFortressClosedToTheTroop) {
    CTropa* tropa = NuevaTropa(galia, 25.5f, 12.5f, 1);
    ASSERT_NE(tropa, nullptr);
    CMapaLogico& mapa = mundo.DarMapa();
    CFortaleza* fortaleza = Fortaleza(10, 10, 16, 16);
    TVector2D punto = CrearVector2D(3.5f, 3.5f);
    // The point at (3.5, 3.5) is outside the fortress of 10 to 16, so there is nothing to assault
    // there.
    EXPECT_FALSE(BuscarPuntoAsaltoFortaleza({tropa, &punto, &mapa, nullptr}));
    // Neither a way in nor a member structure.
    punto = CrearVector2D(12.5f, 12.5f);
    EXPECT_EQ(DarMiembroFortalezaCercano(fortaleza, tropa), nullptr);
    EXPECT_FALSE(BuscarPuntoAsaltoFortaleza({tropa, &punto, &mapa, nullptr}));
    EXPECT_EQ(punto.x, 12.5f);

    // From the troop at x = 25.5 this member is 15 cells away and the other one 10. The farther
    // one is added first, so taking the head of the list would give the wrong answer.
    CEstructura* lejos = CrearEstructuraEn<CEstructura>(&mundo, CrearVector2D(10.5f, 12.5f));
    CEstructura* cerca = CrearEstructuraEn<CEstructura>(&mundo, CrearVector2D(15.5f, 12.5f));
    EXPECT_GT(mapa.AnyadirEnganche(lejos, fortaleza->indice), 0);
    EXPECT_GT(mapa.AnyadirEnganche(cerca, fortaleza->indice), 0);
    EXPECT_EQ(DarMiembroFortalezaCercano(fortaleza, tropa), cerca);
    // No wall section stands at the member: the member's own point for the troop.
    TVector2D esperado;
    int idMuralla = -1;
    // The expected place is asked of the member itself, with the same troop, so the test does not
    // depend on how a structure picks its point.
    cerca->DarPosicion(tropa, &esperado, &idMuralla);
    EXPECT_TRUE(BuscarPuntoAsaltoFortaleza({tropa, &punto, &mapa, nullptr}));
    EXPECT_EQ(punto.x, esperado.x);
    EXPECT_EQ(punto.z, esperado.z);
}

TEST(BusquedasPosicion, RouteLengthsBeforeAndAfterTheNearestPoint) {
    // An L of two sides of 10 cells, 20 in all, so the two lengths should add up to 20 for a point
    // beside it.
    CLista<TVector2D> puntos;
    puntos.Anyadir(CrearVector2D(0.0f, 0.0f));
    puntos.Anyadir(CrearVector2D(10.0f, 0.0f));
    puntos.Anyadir(CrearVector2D(10.0f, 10.0f));
    CRuta* ruta = CRuta::CrearDePuntos(puntos, 0);
    ASSERT_NE(ruta, nullptr);
    float antes = -1.0f;
    float despues = -1.0f;
    // The nearest point of the route to (4, 1) is (4, 0) on the first side: 4 cells lie before it
    // and 6 + 10 = 16 after.
    LongitudesRutaAntesYDespues(ruta, CrearVector2D(4.0f, 1.0f), &antes, &despues);
    EXPECT_NEAR(antes, 4.0f, 1e-5f);
    EXPECT_NEAR(despues, 16.0f, 1e-5f);
    // (12, 7) falls on the second side at (10, 7). The whole first side counts as walked, giving
    // 10 + 7 = 17 before and 3 after.
    LongitudesRutaAntesYDespues(ruta, CrearVector2D(12.0f, 7.0f), &antes, &despues);
    EXPECT_NEAR(antes, 17.0f, 1e-5f);
    EXPECT_NEAR(despues, 3.0f, 1e-5f);
    // Without a route both lengths are written as 0, replacing the 17 and 3 of the call before.
    LongitudesRutaAntesYDespues(nullptr, CrearVector2D(4.0f, 1.0f), &antes, &despues);
    EXPECT_EQ(antes, 0.0f);
    EXPECT_EQ(despues, 0.0f);
    delete ruta;
}

}  // namespace
