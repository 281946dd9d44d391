// The area finder on maps drawn as text ('F' closed forest, '.' open ground), in blocks of 2 x 2
// cells from cell (0, 0): which patches it reports, their centres and sizes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <tuple>
#include <vector>

#include "ai/analysis/BuscadorAreas.h"
#include "map/MapaAscii.h"
#include "map/MapaLogico.h"

namespace {

using TAreas = std::vector<std::tuple<int32_t, int32_t, int32_t>>;

TAreas Areas(const CBuscadorAreas& buscador) {
    CLista<TArea> lista;
    EXPECT_EQ(buscador.BuscarAreas(&lista), 0);
    TAreas areas;
    for (auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        areas.emplace_back(nodo->elemento.x, nodo->elemento.y, nodo->elemento.tamano);
    }
    return areas;
}

TAreas Buscar(std::initializer_list<const char*> filas, int32_t areaMinima, int32_t areaMaxima,
             TCelda desde = {0, 0}, TCelda hasta = {100, 100}) {
    CMapaLogico mapa;
    EXPECT_EQ(CargarMapaAscii(&mapa, nullptr, filas), 0);
    CBuscadorAreas buscador;
    EXPECT_EQ(
        buscador.InitPorTerreno(BOSQUE_CERRADO, 2, desde, hasta, areaMinima, areaMaxima, &mapa),
        0);
    return Areas(buscador);
}

// Closed forest over the blocks of columns 1 to 3 and rows 2 to 5.
const std::initializer_list<const char*> kParche = {
    "............", "............", "............", "............", "..FFFFFF....",
    "..FFFFFF....", "..FFFFFF....", "..FFFFFF....", "..FFFFFF....", "..FFFFFF....",
    "..FFFFFF....", "..FFFFFF....", "............", "............"};

TEST(BuscadorAreas, PatchesAreReportedByTheirMeanBlockWhenLargerThanTheMinimum) {
    struct Caso {
        const char* nombre;
        std::initializer_list<const char*> mapa;
        int32_t areaMinima;
        int32_t areaMaxima;
        TAreas esperadas;
    };
    const Caso casos[] = {
        // Mean column 24 / 12 = 2, mean row 42 / 12 = 3: cell (2·2 + 1, 2·3 + 1).
        {"a 3 x 4 patch, minimum 10", kParche, 10, -1, {{5, 7, 12}}},
        {"a 3 x 4 patch, minimum 12", kParche, 12, -1, {}},
        {"two patches touching at a corner",
         {"FFFF....", "FFFF....", "FFFF....", "FFFF....", "....FFFF", "....FFFF", "....FFFF",
          "....FFFF"},
         0,
         -1,
         {{1, 1, 4}, {5, 5, 4}}},
        {"one open cell inside a block", {"FFFFFF", "FF.FFF"}, 0, -1, {{1, 1, 1}, {5, 1, 1}}},
        // The fill stops at three blocks; the rest starts a patch of its own.
        {"a strip of five blocks, at most 3", {"FFFFFFFFFF", "FFFFFFFFFF"}, 0, 3,
         {{3, 1, 3}, {7, 1, 2}}},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(Buscar(caso.mapa, caso.areaMinima, caso.areaMaxima), caso.esperadas)
            << caso.nombre;
    }
}

TEST(BuscadorAreas, TheRectangleIsClampedIntoTheMapAndAnEmptyOneFindsNothing) {
    // From (-4, -4) the rectangle starts at (0, 0): the same blocks as the whole map.
    EXPECT_EQ(Buscar(kParche, 10, -1, {-4, -4}, {11, 13}), (TAreas{{5, 7, 12}}));
    EXPECT_EQ(Buscar(kParche, 0, -1, {8, 8}, {4, 4}), TAreas{});

    CBuscadorAreas buscador;
    CLista<TArea> lista;
    EXPECT_EQ(buscador.BuscarAreas(&lista), 1);
    EXPECT_EQ(buscador.InitPorTerreno(BOSQUE_CERRADO, 2, {0, 0}, {4, 4}, 0, -1, nullptr), 1);
}

// By passability a block passes when every cell may be walked under the masks: closed forest
// and impassable cells break the open ground. Seeds limit the search to their blocks: only the
// patches holding one, cut to the seeded blocks; seeds off the rectangle count for nothing, and
// a search without them again finds everything.
TEST(BuscadorAreas, PassableGroundAndSeedsLimitWhatIsFound) {
    CMapaLogico mapa;
    ASSERT_EQ(CargarMapaAscii(&mapa, nullptr,
                              {"....FF......", "....FF......", "....##......", "....##......"}),
              0);
    const TClaseMovimiento pasabilidad{0, 1u << BOSQUE_CERRADO, 0};
    CBuscadorAreas buscador;
    ASSERT_EQ(buscador.InitPorPaso(pasabilidad, 2, {0, 0}, {100, 100}, 0, -1, &mapa), 0);
    // Blocks 0-1 and 3-5 of two rows; block column 2 is forest over rock.
    EXPECT_EQ(Areas(buscador), (TAreas{{1, 1, 4}, {9, 1, 6}}));

    CLista<TCelda> semillas;
    for (const TCelda& semilla : std::initializer_list<TCelda>{
             {7, 0}, {11, 3}, {6, 1}, {4, 0}, {-1, 0}, {0, -1}, {40, 0}}) {
        semillas.Anyadir(semilla);
    }
    ASSERT_EQ(buscador.PonerSemillas(&semillas), 0);
    // Blocks (3, 0) and (5, 1) are seeded but not joined; (2, 0) is forest.
    EXPECT_EQ(Areas(buscador), (TAreas{{7, 1, 1}, {11, 3, 1}}));
    ASSERT_EQ(buscador.PonerSemillas(nullptr), 0);
    EXPECT_EQ(Areas(buscador), (TAreas{{1, 1, 4}, {9, 1, 6}}));

    // A new Init forgets the seeds.
    ASSERT_EQ(buscador.PonerSemillas(&semillas), 0);
    ASSERT_EQ(buscador.InitPorPaso(pasabilidad, 2, {0, 0}, {100, 100}, 0, -1, &mapa), 0);
    EXPECT_EQ(Areas(buscador), (TAreas{{1, 1, 4}, {9, 1, 6}}));
    EXPECT_EQ(buscador.InitPorPaso(pasabilidad, 0, {0, 0}, {4, 4}, 0, -1, &mapa), 1);
}

}  // namespace
