// The contour search: its table of edge cases (same cell, free line, blocked start, arrival
// radius, cap, enclosed goal, ties), the search area and its clipping, the reachable-point and
// existence questions, smoothing and path lengths.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "map/BusquedaCamino.h"
#include "map/MapaAscii.h"

namespace {

constexpr uint32_t kCasillas = 705;
constexpr uint32_t kTerrenos = 452;
constexpr uint32_t kSinTope = 0xFFFFFFFFu;

class BusquedaCaminoTest : public ::testing::Test {
protected:
    void Cargar(std::initializer_list<const char*> filas) {
        ASSERT_EQ(CargarMapaAscii(&mapa, nullptr, filas), 0);
        ASSERT_EQ(busqueda.Init(&mapa), 0);
    }
    bool Buscar(TVector2D a, TVector2D b, uint32_t tope = kSinTope, int32_t radio2 = 0) {
        dentroTope = 0xEE;
        return busqueda.BuscarCamino(a, b, &camino, kCasillas, kTerrenos, 0, tope, &dentroTope,
                                     radio2);
    }
    bool Existe(TVector2D a, TVector2D b) {
        return busqueda.ExisteCamino(a, b, kCasillas, kTerrenos, 0, kSinTope, nullptr, 0);
    }

    CMapaLogico mapa;
    CBusquedaCamino busqueda;
    CListaPuntos camino;
    uint8_t dentroTope = 0;
};

// The cases the search's callers rely on, each on its own small map: the result, the cap byte
// and the whole path.
TEST_F(BusquedaCaminoTest, EdgeCaseTable) {
    struct Caso {
        const char* nombre;
        std::initializer_list<const char*> filas;
        TVector2D inicio, fin;
        uint32_t tope;
        int32_t radio2;
        bool resultado;
        uint8_t dentro;
        std::vector<TVector2D> puntos;
    };
    const std::initializer_list<const char*> llano = {
        "................", "................", "................",
        "................", "................", "................",
    };
    const Caso casos[] = {
        {"same cell", llano, {3.2f, 3.7f}, {3.9f, 3.1f}, kSinTope, 0, true, 1,
         {{3.2f, 3.7f}, {3.5f, 3.5f}}},
        {"free line", llano, {0.3f, 0.6f}, {14.2f, 5.9f}, kSinTope, 0, true, 1,
         {{0.3f, 0.6f}, {14.5f, 5.5f}}},
        // Out of the slope patch along the line, then on through open ground.
        {"blocked start",
         {"........", ".///....", ".///....", "........"},
         {1.5f, 1.5f}, {7.5f, 2.5f}, kSinTope, 0, true, 1,
         {{1.5f, 1.5f}, {7.5f, 2.5f}}},
        // The goal cell is a wall: a cell beside it, squared distance 1 or 2, will do.
        {"arrival radius squared 2",
         {"........", "......#.", "........"},
         {0.5f, 1.5f}, {6.5f, 1.5f}, kSinTope, 2, true, 1,
         {{0.5f, 1.5f}, {5.5f, 1.5f}}},
        {"cap 0", llano, {0.5f, 0.5f}, {9.5f, 4.5f}, 0, 0, false, 0, {{0.5f, 0.5f}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Cargar(caso.filas);
        EXPECT_EQ(Buscar(caso.inicio, caso.fin, caso.tope, caso.radio2), caso.resultado);
        EXPECT_EQ(dentroTope, caso.dentro);
        std::vector<TVector2D> p = Puntos(camino);
        ASSERT_EQ(p.size(), caso.puntos.size());
        for (size_t i = 0; i < p.size(); i++) {
            EXPECT_EQ(p[i].x, caso.puntos[i].x) << "point " << i;
            EXPECT_EQ(p[i].z, caso.puntos[i].z) << "point " << i;
        }
    }
}

TEST_F(BusquedaCaminoTest, EnclosedGoalIsUnreachableAndThePathEndsNearest) {
    Cargar({
        "............",
        "............",
        "......###...",
        "......#.#...",
        "......###...",
        "............",
    });
    EXPECT_FALSE(Existe(CrearVector2D(1.5f, 3.5f), CrearVector2D(7.5f, 3.5f)));
    EXPECT_FALSE(Buscar(CrearVector2D(1.5f, 3.5f), CrearVector2D(7.5f, 3.5f)));
    EXPECT_EQ(dentroTope, 1);
    std::vector<TVector2D> p = Puntos(camino);
    ASSERT_GE(p.size(), 2u);
    int dx = static_cast<int>(p.back().x) - 7;
    int dz = static_cast<int>(p.back().z) - 3;
    EXPECT_EQ(dx * dx + dz * dz, 4);
    // The way out of the ring reaches its outside at the same distance.
    EXPECT_TRUE(Existe(CrearVector2D(1.5f, 3.5f), CrearVector2D(10.5f, 3.5f)));
}

// A goal far off the map behind a wall: the branches' estimates toward it must not overflow,
// and the path still runs round the wall on the map.
TEST_F(BusquedaCaminoTest, FarGoalOffTheMapBehindAWall) {
    Cargar({
        "...#..",
        "...#..",
        "......",
    });
    EXPECT_FALSE(Buscar(CrearVector2D(1.5f, 0.5f), CrearVector2D(9e8f, 0.5f)));
    std::vector<TVector2D> p = Puntos(camino);
    ASSERT_GE(p.size(), 2u);
    EXPECT_GT(p.back().x, 3.0f) << "past the wall";
    EXPECT_LT(p.back().x, 6.0f);
}

// A wall cell in the middle of the line: both ways round cost the same, and the follower queued
// first wins the tie: the one turning from east on to south-east and south.
TEST_F(BusquedaCaminoTest, TiesGoToTheBranchQueuedFirst) {
    Cargar({
        "...........",
        "...........",
        "...........",
        ".....#.....",
        "...........",
        "...........",
        "...........",
    });
    ASSERT_TRUE(Buscar(CrearVector2D(1.5f, 3.5f), CrearVector2D(9.5f, 3.5f)));
    std::vector<TVector2D> p = Puntos(camino);
    ASSERT_GE(p.size(), 3u);
    bool alSur = false;
    for (size_t i = 1; i + 1 < p.size(); i++) {
        EXPECT_LE(p[i].z, 3.5f) << "point " << i << " is on the north side";
        alSur = alSur || p[i].z < 3.5f;
    }
    EXPECT_TRUE(alSur);
}

TEST_F(BusquedaCaminoTest, WayAroundAWallKeepsToOpenCells) {
    Cargar({
        "..............",
        "..............",
        "......#.......",
        "......#.......",
        "......#.......",
        "......#.......",
        "..............",
    });
    ASSERT_TRUE(Buscar(CrearVector2D(2.5f, 4.5f), CrearVector2D(11.5f, 3.5f)));
    std::vector<TVector2D> p = Puntos(camino);
    ASSERT_GE(p.size(), 3u);
    for (size_t i = 1; i < p.size(); i++) {
        EXPECT_TRUE(mapa.TrazarLinea(p[i - 1], p[i], kCasillas, kTerrenos, false, nullptr, false))
            << "leg " << i;
        EXPECT_FALSE(p[i].x == p[i - 1].x && p[i].z == p[i - 1].z) << "point " << i;
    }
    EXPECT_EQ(p.back().x, 11.5f);
    EXPECT_EQ(p.back().z, 3.5f);
}

TEST_F(BusquedaCaminoTest, PreconditionsOfTheThreeSearches) {
    Cargar({
        "..........",
        "....#.....",
        "..........",
    });
    TVector2D punto = CrearVector2D(-1.0f, -1.0f);
    // A blocked goal: no existence answer, no reachable point without a radius...
    EXPECT_FALSE(Existe(CrearVector2D(0.5f, 1.5f), CrearVector2D(4.5f, 1.5f)));
    EXPECT_FALSE(busqueda.BuscarPuntoAlcanzable(CrearVector2D(0.5f, 1.5f),
                                                CrearVector2D(4.5f, 1.5f), kCasillas, kTerrenos,
                                                0, &punto, kSinTope, nullptr, 0));
    EXPECT_EQ(punto.x, -1.0f);
    // ...but with one, the nearest cell of the radius is the point.
    EXPECT_TRUE(busqueda.BuscarPuntoAlcanzable(CrearVector2D(0.5f, 1.5f),
                                               CrearVector2D(4.5f, 1.5f), kCasillas, kTerrenos,
                                               0, &punto, kSinTope, nullptr, 1));
    EXPECT_EQ(punto.x, 3.5f);
    EXPECT_EQ(punto.z, 1.5f);
    // The path search runs to the best point it finds.
    EXPECT_FALSE(Buscar(CrearVector2D(0.5f, 1.5f), CrearVector2D(4.5f, 1.5f)));
    EXPECT_GE(camino.DarNumElementos(), 2);
}

TEST_F(BusquedaCaminoTest, PonerAreaClipsEachAxisByItself) {
    Cargar({
        "....................",
        "....................",
        "....................",
        "....................",
        "....................",
        "....................",
        "....................",
        "....................",
        "....................",
        "....................",
        "....................",
        "....................",
    });
    struct Caso {
        int x0, z0, x1, z1;
        int ex0, ez0, ex1, ez1;
        bool vacia;
    } casos[] = {
        {3, 2, 8, 6, 3, 2, 8, 6, false},
        {-5, -3, 8, 6, 0, 0, 8, 6, false},
        {3, 2, 40, 50, 3, 2, 20, 12, false},
        {-5, 2, -1, 6, 0, 2, -1, 6, true},  // both ends below 0
        {25, 2, 30, 6, 25, 2, 20, 6, true},  // starts beyond the width
        {3, 14, 8, 16, 3, 14, 8, 12, true},  // starts beyond the height
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x0 << ", " << c.z0 << ", " << c.x1 << ", " << c.z1);
        busqueda.PonerArea(c.x0, c.z0, c.x1, c.z1);
        EXPECT_EQ(busqueda.DarAreaX0(), c.ex0);
        EXPECT_EQ(busqueda.DarAreaZ0(), c.ez0);
        EXPECT_EQ(busqueda.DarAreaX1(), c.ex1);
        EXPECT_EQ(busqueda.DarAreaZ1(), c.ez1);
        // A start outside the area is refused with an empty path.
        bool dentro = Buscar(CrearVector2D(4.5f, 3.5f), CrearVector2D(5.5f, 3.5f));
        EXPECT_EQ(dentro, !c.vacia);
        EXPECT_EQ(camino.DarNumElementos() == 0, c.vacia);
    }
    busqueda.PonerAreaCentrada(CrearVector2D(10.7f, 6.2f), 7, 5);
    EXPECT_EQ(busqueda.DarAreaX0(), 7);
    EXPECT_EQ(busqueda.DarAreaZ0(), 4);
    EXPECT_EQ(busqueda.DarAreaX1(), 13);
    EXPECT_EQ(busqueda.DarAreaZ1(), 8);
    busqueda.QuitarArea();
    EXPECT_EQ(busqueda.DarAreaX1(), 20);
    EXPECT_EQ(busqueda.DarAreaZ1(), 12);
}

// The area bounds the search: a way round that leaves it does not count.
TEST_F(BusquedaCaminoTest, TheAreaBoundsTheWayRound) {
    Cargar({
        "..........",
        "..........",
        ".....#....",
        ".....#....",
        ".....#....",
        "..........",
        "..........",
    });
    TVector2D a = CrearVector2D(2.5f, 3.5f);
    TVector2D b = CrearVector2D(8.5f, 3.5f);
    EXPECT_TRUE(Existe(a, b));
    busqueda.PonerArea(0, 2, 10, 5);
    EXPECT_FALSE(Existe(a, b));
    busqueda.PonerArea(0, 1, 10, 5);
    EXPECT_TRUE(Existe(a, b));
}

TEST_F(BusquedaCaminoTest, SmoothingDropsNeedlessPoints) {
    Cargar({
        "............",
        "............",
        "......##....",
        "......##....",
        "............",
    });
    ASSERT_TRUE(busqueda.BuscarCaminoSuavizado(CrearVector2D(1.5f, 2.5f),
                                               CrearVector2D(10.5f, 3.5f), &camino, kCasillas,
                                               kTerrenos, 0, kSinTope, nullptr, 0));
    std::vector<TVector2D> p = Puntos(camino);
    ASSERT_GE(p.size(), 3u);
    for (size_t i = 1; i + 1 < p.size(); i++) {
        EXPECT_FALSE(mapa.TrazarLinea(p[i - 1], p[i + 1], kCasillas, kTerrenos, false, nullptr,
                                      false))
            << "point " << i << " is needless";
    }
    // A straight list loses its middle point; coinciding neighbours go too.
    CListaPuntos recta;
    recta.Anyadir(CrearVector2D(0.5f, 0.5f));
    recta.Anyadir(CrearVector2D(3.5f, 0.5f));
    recta.Anyadir(CrearVector2D(6.5f, 0.5f));
    EXPECT_TRUE(busqueda.SuavizarCamino(&recta, kCasillas, kTerrenos, 0));
    EXPECT_EQ(recta.DarNumElementos(), 2);
    EXPECT_FALSE(busqueda.SuavizarCamino(&recta, kCasillas, kTerrenos, 0));
}

TEST_F(BusquedaCaminoTest, InitGivesDefaultMasksAndSearchesKeepTheirOwn) {
    Cargar({"....", "...."});
    EXPECT_EQ(busqueda.DarClase().mascaraCasilla, 705u);
    EXPECT_EQ(busqueda.DarClase().mascaraTerreno, 452u);
    EXPECT_EQ(busqueda.DarClase().variante, 0);
    busqueda.ExisteCamino(CrearVector2D(0.5f, 0.5f), CrearVector2D(3.5f, 1.5f), 193, 2404, 1,
                          kSinTope, nullptr, 0);
    EXPECT_EQ(busqueda.DarClase().mascaraCasilla, 193u);
    EXPECT_EQ(busqueda.DarClase().mascaraTerreno, 2404u);
    EXPECT_EQ(busqueda.DarClase().variante, 1);
    CBuscadorCasillas casillas;
    casillas.Init(&mapa);
    EXPECT_EQ(casillas.DarClase().mascaraCasilla, 705u);
    EXPECT_EQ(casillas.DarClase().mascaraTerreno, 324u);
}

TEST_F(BusquedaCaminoTest, PathLengths) {
    CListaPuntos p;
    EXPECT_EQ(LongitudCamino(&p), 0.0f);
    p.Anyadir(CrearVector2D(0.0f, 0.0f));
    EXPECT_EQ(LongitudCamino(&p), 0.0f);
    p.Anyadir(CrearVector2D(3.0f, 4.0f));
    p.Anyadir(CrearVector2D(3.0f, 6.0f));
    EXPECT_FLOAT_EQ(LongitudCamino(&p), 7.0f);
    EXPECT_FLOAT_EQ(LongitudCaminoCuadrado(&p), 49.0f);
    EXPECT_FLOAT_EQ(LongitudCaminoManhattan(&p), 9.0f);
}

TEST_F(BusquedaCaminoTest, ContourStartTurnsByTheGoalsQuadrant) {
    Cargar({
        ".......",
        ".......",
        "...#...",
        ".......",
        ".......",
    });
    TPasoContorno paso;
    // The wall is east of the cell: the start keeps to it either way.
    ASSERT_TRUE(busqueda.BuscarInicioContornoLado(TCasilla{2, 2}, TCasilla{6, 2}, &paso));
    EXPECT_EQ(paso.casilla.x, 2);
    EXPECT_EQ(paso.casilla.y, 2);
    EXPECT_EQ(paso.muro.x, 3);
    EXPECT_EQ(paso.muro.y, 2);
    // No wall next to the cell and none near: no start.
    EXPECT_FALSE(busqueda.BuscarInicioContornoLado(TCasilla{0, 0}, TCasilla{0, 4}, &paso));
}

}  // namespace
