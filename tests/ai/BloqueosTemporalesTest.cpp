// Cells blocked in the logic map for one search: which words a mark records, marks that leave no
// record, the grid search seeing the marks, and every cell word restored exactly afterwards.
#include <gtest/gtest.h>

#include <vector>

#include "ai/analysis/BloqueosTemporales.h"
#include "tests/map/MapaAscii.h"

namespace {

// Copies row by row, so cell (x, z) lands at z * width + x and two copies of one map can be
// compared index by index.
std::vector<TCasillaLogica> CopiarCasillas(const CMapaLogico& mapa) {
    std::vector<TCasillaLogica> casillas;
    for (int z = 0; z < mapa.DarAlto(); z++) {
        for (int x = 0; x < mapa.DarAncho(); x++) {
            casillas.push_back(mapa.DarCasilla(x, z));
        }
    }
    return casillas;
}

// Both words of a cell count: a mark can change one and leave the other. Copies of different
// length are unequal at once, which also keeps the loop within both.
bool MismasCasillas(const std::vector<TCasillaLogica>& a, const std::vector<TCasillaLogica>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); i++) {
        if (a[i].palabra[0] != b[i].palabra[0] || a[i].palabra[1] != b[i].palabra[1]) {
            return false;
        }
    }
    return true;
}

// A map 6 wide and 5 high whose only blocked cell is (2, 2), with the marks attached to it.
class BloqueosTemporalesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CargarMapaAscii(&mapa, nullptr,
                                  {"......",
                                   "......",
                                   "..#...",
                                   "......",
                                   "......"}),
                  0);
        ASSERT_EQ(bloqueos.Init(&mapa), 0);
    }

    // The map is declared before the marks that point to it, so it is destroyed after them and is
    // still there if they have cells to restore.
    CMapaLogico mapa;
    CBloqueosTemporales bloqueos;
};

TEST_F(BloqueosTemporalesTest, AMarkRecordsOnlyTheWordsItBlockedAndUndoingKeepsTheOthers) {
    // PonerCasilla takes the row first, so this is cell (3, 1), which the other calls name by x
    // and then z. Its first word is already blocked, its second is not.
    mapa.PonerCasilla(1, 3, TCasillaLogica{{FLAG_NOPASABLE | FLAG_PLANO, FLAG_PLANO}});
    bloqueos.BloquearCasilla(3, 1);
    ASSERT_EQ(bloqueos.DarBloqueos().num, 1);
    EXPECT_EQ(bloqueos.DarBloqueos().cabeza->flags, uint32_t(BLOQUEO_PALABRA1));
    // The key holds x in the low 16 bits and z above them: 3 + 65536 = 65539 for this cell.
    EXPECT_EQ(bloqueos.DarBloqueos().cabeza->clave, 3u | (1u << 16));
    EXPECT_EQ(mapa.DarCasilla(3, 1).palabra[1], FLAG_NOPASABLE | FLAG_PLANO);

    bloqueos.Reiniciar();
    // The first word was blocked before the mark, so undoing must leave it blocked; clearing both
    // words would open a cell that was closed from the start.
    EXPECT_EQ(mapa.DarCasilla(3, 1).palabra[0], FLAG_NOPASABLE | FLAG_PLANO);
    EXPECT_EQ(mapa.DarCasilla(3, 1).palabra[1], uint32_t(FLAG_PLANO));
    EXPECT_EQ(bloqueos.DarBloqueos().num, 0);
}

// The records are what undoing works from, so a mark that changed nothing must not add one, or the
// undo would open a cell it never closed.
TEST_F(BloqueosTemporalesTest, MarksThatFindTheCellBlockedOrOutsideTheMapLeaveNoRecord) {
    struct Caso {
        const char* nombre;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // marks as its argument.
        void (*bloquear)(CBloqueosTemporales*);
        int32_t registros;
    };
    const Caso casos[] = {
        {"the same cell twice",
         [](CBloqueosTemporales* b) {
             b->BloquearCasilla(1, 1);
             b->BloquearCasilla(1, 1);
         },
         1},
        {"a cell blocked in both words", [](CBloqueosTemporales* b) { b->BloquearCasilla(2, 2); },
         0},
        {"a disc of radius 0", [](CBloqueosTemporales* b) { b->BloquearDisco({3, 3}, 0); }, 0},
        {"cells outside the map",
         [](CBloqueosTemporales* b) {
             // These cells lie just past an edge: x may go from 0 to 5 and z from 0 to 4. In the
             // list below only (0, 0) is inside, hence the single record.
             b->BloquearCasilla(-1, 0);
             b->BloquearCasilla(6, 0);
             b->BloquearCasilla(0, 5);
             CLista<TCelda> celdas;
             celdas.Anyadir({-1, 2});
             celdas.Anyadir({2, -1});
             celdas.Anyadir({0, 0});
             b->BloquearPuntos(celdas);
         },
         1},
    };
    for (const Caso& caso : casos) {
        caso.bloquear(&bloqueos);
        EXPECT_EQ(bloqueos.DarBloqueos().num, caso.registros) << caso.nombre;
        // Starts the next case with no records and the map as loaded; otherwise the counts would
        // add up from case to case.
        bloqueos.Reiniciar();
    }
}

TEST_F(BloqueosTemporalesTest, ADiscBlocksEachRowFromItsFirstCellUpToItsLast) {
    bloqueos.BloquearDisco({1, 1}, 1);
    // The middle row spans x 0 to 2 and keeps its last cell free; the rows above and below
    // hold a single cell, so nothing of them. (2, 2) was blocked before.
    for (int z = 0; z < 5; z++) {
        for (int x = 0; x < 6; x++) {
            // Every cell is checked and not only the marked ones, so a disc that spilled over
            // would fail too.
            const bool bloqueada = (x < 2 && z == 1) || (x == 2 && z == 2);
            EXPECT_EQ((mapa.DarCasilla(x, z).palabra[0] & FLAG_NOPASABLE) != 0, bloqueada)
                << x << ", " << z;
        }
    }
}

// Blocking x 3 in all five rows cuts the map in two, with the start on one side and the goal on
// the other.
TEST_F(BloqueosTemporalesTest, TheGridSearchSeesTheMarksUntilTheyAreUndone) {
    for (int z = 0; z < 5; z++) {
        bloqueos.BloquearCasilla(3, z);
    }
    CListaPuntos puntos;
    const TVector2D desde = CrearVector2D(0.5f, 0.5f);
    const TVector2D hasta = CrearVector2D(5.5f, 0.5f);
    EXPECT_FALSE(bloqueos.BuscarCamino(desde, hasta, &puntos, 0, 0, 0, 1000, nullptr, 0));
    bloqueos.Reiniciar();
    // The same search now succeeds, so only the marks stood in its way, and the undo reached the
    // data the search reads.
    EXPECT_TRUE(bloqueos.BuscarCamino(desde, hasta, &puntos, 0, 0, 0, 1000, nullptr, 0));
}

TEST(BloqueosTemporales, EndAfterAThousandMarksRestoresEveryCellWord) {
    CMapaLogico mapa;
    ASSERT_EQ(mapa.Init(nullptr, 50, 50), 0);
    for (int z = 0; z < 50; z++) {
        for (int x = 0; x < 50; x++) {
            // Some cells blocked in one word or both beforehand.
            const uint32_t palabra0 = (x % 7 == 0) ? FLAG_NOPASABLE : uint32_t(x & 0x30);
            // The extra bit 0x40 sits beside the block in the same word and must come through the
            // undo unchanged. At (0, 0) both words start blocked, at (7, 1) only the first.
            const uint32_t palabra1 = (z % 5 == 0) ? FLAG_NOPASABLE | 0x40u : 0u;
            mapa.PonerCasilla(z, x, TCasillaLogica{{palabra0, palabra1}});
        }
    }
    const std::vector<TCasillaLogica> antes = CopiarCasillas(mapa);
    CBloqueosTemporales bloqueos;
    ASSERT_EQ(bloqueos.Init(&mapa), 0);
    for (int i = 0; i < 1000; i++) {
        // The pattern repeats every 50 steps: i = 0 and i = 50 both give (0, 0). The thousand
        // calls therefore reach 50 different cells, 20 times each, and test repeated marks as
        // well.
        bloqueos.BloquearCasilla((i * 7) % 50, (i * 13) % 50);
    }
    bloqueos.BloquearDisco({25, 25}, 12);
    // Without a visible change here, the equality after End would prove nothing.
    EXPECT_FALSE(MismasCasillas(CopiarCasillas(mapa), antes));
    bloqueos.End();
    // End alone has to undo the marks, as Reiniciar is not called in this test.
    EXPECT_TRUE(MismasCasillas(CopiarCasillas(mapa), antes));
    EXPECT_FALSE(bloqueos.EstaInicializado());
}

}  // namespace
