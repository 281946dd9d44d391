// The cell search: straight views, ways around walls, blocked starts, diagonals between touching
// corners, enclosed goals, shortcuts and the step limit, on maps drawn as pictures.
#include <vector>

#include <gtest/gtest.h>

#include "map/BuscadorCasillas.h"
#include "map/MapaAscii.h"

namespace {

constexpr uint32_t kCasillas = 705;
constexpr uint32_t kTerrenos = 324;
constexpr uint32_t kSinLimite = 0xFFFFFFFFu;

TCasilla Celda(const TVector2D& p) {
    return TCasilla{static_cast<int>(p.x), static_cast<int>(p.z)};
}

class BuscadorCasillasTest : public ::testing::Test {
protected:
    void Cargar(std::initializer_list<const char*> filas) {
        ASSERT_EQ(CargarMapaAscii(&mapa, nullptr, filas), 0);
        ASSERT_EQ(buscador.Init(&mapa), 0);
    }
    bool Buscar(float x0, float z0, float x1, float z1, bool atajar = false,
                uint32_t limite = kSinLimite) {
        completo = 0xEE;
        return buscador.BuscarCamino(CrearVector2D(x0, z0), CrearVector2D(x1, z1), &camino,
                                     kCasillas, kTerrenos, 0, atajar, limite, &completo);
    }
    bool LineaLibre(const TVector2D& a, const TVector2D& b, bool permitirSalir = false) const {
        return mapa.TrazarLinea(a, b, kCasillas, kTerrenos, false, nullptr, permitirSalir);
    }
    // Every leg of the path is a walk the map allows (the first may leave a blocked start) and
    // has a length: where a branch starts from its parent's last cell no point repeats.
    void EsperarTramosLibres() const {
        std::vector<TVector2D> p = Puntos(camino);
        for (size_t i = 1; i < p.size(); i++) {
            EXPECT_FALSE(p[i].x == p[i - 1].x && p[i].z == p[i - 1].z) << "point " << i;
            EXPECT_TRUE(LineaLibre(p[i - 1], p[i], i == 1))
                << "leg " << i << " (" << p[i - 1].x << ", " << p[i - 1].z << ") -> (" << p[i].x
                << ", " << p[i].z << ")";
        }
    }
    char CaracterEn(const std::vector<const char*>& filas, const TVector2D& p) const {
        TCasilla c = Celda(p);
        return filas[c.y][c.x];
    }

    CMapaLogico mapa;
    CBuscadorCasillas buscador;
    CListaPuntos camino;
    uint8_t completo = 0;
};

TEST_F(BuscadorCasillasTest, GoalInStraightViewGivesStartAndGoal) {
    Cargar({
        "..........",
        "..........",
        "..........",
    });
    EXPECT_TRUE(Buscar(0.25f, 0.75f, 8.6f, 2.1f));
    std::vector<TVector2D> p = Puntos(camino);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].x, 0.25f);
    EXPECT_EQ(p[0].z, 0.75f);
    EXPECT_EQ(p[1].x, 8.6f);
    EXPECT_EQ(p[1].z, 2.1f);
    EXPECT_EQ(completo, 1);
}

TEST_F(BuscadorCasillasTest, WayAroundAWallEndsAtTheExactGoal) {
    Cargar({
        "..........",
        "..........",
        ".....#....",
        ".....#....",
        ".....#....",
        "..........",
        "..........",
    });
    ASSERT_TRUE(Buscar(2.5f, 3.5f, 8.5f, 3.5f));
    std::vector<TVector2D> p = Puntos(camino);
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(p.front().x, 2.5f);
    EXPECT_EQ(p.back().x, 8.5f);
    EXPECT_EQ(p.back().z, 3.5f);
    for (size_t i = 1; i + 1 < p.size(); i++) {
        // Turning points are cell centres.
        EXPECT_EQ(p[i].x - static_cast<float>(Celda(p[i]).x), 0.5f);
        EXPECT_EQ(p[i].z - static_cast<float>(Celda(p[i]).y), 0.5f);
    }
    EsperarTramosLibres();
}

TEST_F(BuscadorCasillasTest, ImpassableGoalFailsAtOnceWithAnEmptyPath) {
    Cargar({
        "......",
        "....#.",
    });
    EXPECT_FALSE(Buscar(0.5f, 0.5f, 4.5f, 1.5f));
    EXPECT_EQ(camino.DarNumElementos(), 0);
    EXPECT_EQ(completo, 1);
    // Off the map is impassable too.
    EXPECT_FALSE(Buscar(0.5f, 0.5f, 9.5f, 1.5f));
    EXPECT_EQ(camino.DarNumElementos(), 0);
}

// A start inside a slope patch may cross cells of that same slope until it first stands on a
// passable cell; after that a second patch of the same kind is an obstacle like any other.
TEST_F(BuscadorCasillasTest, BlockedStartCrossesOnlyCellsBlockedLikeIt) {
    const std::vector<const char*> filas = {
        "..............",
        ".///..........",
        ".///....////..",
        ".///....////..",
        "........////..",
        "..............",
    };
    Cargar({filas[0], filas[1], filas[2], filas[3], filas[4], filas[5]});
    ASSERT_TRUE(Buscar(2.5f, 2.5f, 12.5f, 3.5f));
    std::vector<TVector2D> p = Puntos(camino);
    ASSERT_GE(p.size(), 3u) << "the second patch is in the way";
    for (size_t i = 1; i < p.size(); i++) {
        EXPECT_NE(CaracterEn(filas, p[i]), '/') << "point " << i;
    }
    EsperarTramosLibres();
}

TEST_F(BuscadorCasillasTest, BlockedStartDoesNotCrossOtherBlockedKinds) {
    // The slope patch is closed by impassable cells: no way out.
    Cargar({
        "#####....",
        "#///#....",
        "#///#....",
        "#####....",
    });
    EXPECT_FALSE(Buscar(2.5f, 1.5f, 7.5f, 1.5f));
    std::vector<TVector2D> p = Puntos(camino);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p[0].x, 2.5f);
    for (const TVector2D& punto : p) {
        EXPECT_LT(punto.x, 4.0f);
    }
}

// The only opening of the room is where two of its wall cells touch at a corner, and it opens
// toward +x, +z. From inside, every straight walk toward the goal heads to -x, so only an outline
// step could slip through.
TEST_F(BuscadorCasillasTest, NoDiagonalStepBetweenWallsTouchingAtACorner) {
    Cargar({
        "..........",
        "..#####...",
        "..#...#...",
        "..#...#...",
        "..#...#...",
        "..####....",
        "......#...",
        "..........",
        "..........",
    });
    EXPECT_FALSE(Buscar(3.5f, 2.5f, 0.5f, 8.5f));
    EXPECT_FALSE(Buscar(4.5f, 3.5f, 0.5f, 7.5f));
    // With the corner open the way out is found.
    mapa.PonerCasilla(5, 5, TCasillaLogica{{0, 0}});
    EXPECT_TRUE(Buscar(3.5f, 2.5f, 0.5f, 8.5f));
}

TEST_F(BuscadorCasillasTest, EnclosedGoalGivesTheWayToTheNearestCell) {
    Cargar({
        "............",
        "............",
        "......###...",
        "......#.#...",
        "......###...",
        "............",
        "............",
    });
    EXPECT_FALSE(Buscar(1.5f, 3.5f, 7.5f, 3.5f));
    std::vector<TVector2D> p = Puntos(camino);
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(p[0].x, 1.5f);
    EXPECT_EQ(p[0].z, 3.5f);
    // The nearest cells reached are the wall's orthogonal neighbours, one cell from the goal's
    // wall ring: at squared distance 4.
    TCasilla ultima = Celda(p.back());
    int dx = ultima.x - 7;
    int dz = ultima.y - 3;
    EXPECT_EQ(dx * dx + dz * dz, 4);
    EXPECT_EQ(completo, 1);
    EsperarTramosLibres();
}

TEST_F(BuscadorCasillasTest, ShortcutsKeepOnlyTheCornersNeeded) {
    Cargar({
        "................",
        "................",
        "......####......",
        "......####......",
        "......####......",
        "......####......",
        "................",
        "................",
    });
    ASSERT_TRUE(Buscar(1.5f, 3.5f, 14.5f, 4.5f, false));
    size_t sinAtajos = Puntos(camino).size();
    ASSERT_TRUE(Buscar(1.5f, 3.5f, 14.5f, 4.5f, true));
    std::vector<TVector2D> p = Puntos(camino);
    EXPECT_LE(p.size(), sinAtajos);
    ASSERT_GE(p.size(), 3u);
    EXPECT_LE(p.size(), 4u);
    EsperarTramosLibres();
    // Every corner left is needed: the line past it is blocked.
    for (size_t i = 1; i + 1 < p.size(); i++) {
        EXPECT_FALSE(LineaLibre(p[i - 1], p[i + 1], i == 1)) << "corner " << i;
    }
}

TEST_F(BuscadorCasillasTest, StepLimitEndsWithAStraightJumpToTheGoal) {
    Cargar({
        "..........",
        ".....#....",
        ".....#....",
        ".....#....",
        ".....#....",
        "..........",
    });
    EXPECT_TRUE(Buscar(2.5f, 2.5f, 8.5f, 2.5f, false, 0));
    EXPECT_EQ(completo, 0);
    std::vector<TVector2D> p = Puntos(camino);
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(p.back().x, 8.5f);
    EXPECT_EQ(p.back().z, 2.5f);
}

TEST_F(BuscadorCasillasTest, WorksWithoutAnOutputListAndAcrossSearches) {
    Cargar({
        "..........",
        ".....#....",
        ".....#....",
        "..........",
    });
    EXPECT_TRUE(buscador.BuscarCamino(CrearVector2D(2.5f, 1.5f), CrearVector2D(8.5f, 1.5f),
                                      nullptr, kCasillas, kTerrenos, 0, true, kSinLimite,
                                      nullptr));
    for (int vez = 0; vez < 2; vez++) {
        EXPECT_TRUE(Buscar(2.5f, 1.5f, 8.5f, 1.5f));
        EXPECT_TRUE(Buscar(8.5f, 2.5f, 2.5f, 2.5f));
    }
    EsperarTramosLibres();
}

TEST_F(BuscadorCasillasTest, ReadsTheCellWordOfTheVariant) {
    Cargar({
        "........",
        "........",
        "........",
    });
    // Word 1 blocks a column that word 0 leaves open.
    for (int z = 0; z < 3; z++) {
        TCasillaLogica& c = mapa.DarCasilla(4, z);
        c.palabra[1] = FLAG_NOPASABLE;
    }
    EXPECT_TRUE(buscador.BuscarCamino(CrearVector2D(0.5f, 1.5f), CrearVector2D(7.5f, 1.5f),
                                      &camino, kCasillas, kTerrenos, 0, false, kSinLimite,
                                      nullptr));
    EXPECT_FALSE(buscador.BuscarCamino(CrearVector2D(0.5f, 1.5f), CrearVector2D(7.5f, 1.5f),
                                       &camino, kCasillas, kTerrenos, 1, false, kSinLimite,
                                       nullptr));
}

}  // namespace
