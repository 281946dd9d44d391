// The spiral ring walk: the ring order, its end, the cells outside the grid it skips, steps of
// more than one cell and the half-plane filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "ai/analysis/IteradorEspiral.h"

namespace {

using Casillas = std::vector<std::pair<int32_t, int32_t>>;

// Every cell the walk offers, taken the way its callers take them.
Casillas Recorrer(CIteradorEspiral* espiral) {
    Casillas casillas;
    while (!espiral->HaTerminado() && casillas.size() < 1000) {
        int32_t x = -1;
        int32_t y = -1;
        espiral->DarCasillaActual(&x, &y);
        casillas.emplace_back(x, y);
        espiral->Siguiente();
    }
    return casillas;
}

Casillas Espiral(int32_t ancho, int32_t alto, int32_t x, int32_t y, int32_t paso,
                 uint32_t ladoMaximo) {
    CIteradorEspiral espiral;
    EXPECT_EQ(espiral.Init(ancho, alto, x, y, paso, ladoMaximo), 0);
    return Recorrer(&espiral);
}

Casillas Filtradas(const Casillas& casillas, bool (*conservar)(int32_t, int32_t)) {
    Casillas resultado;
    for (const auto& [x, y] : casillas) {
        if (conservar(x, y)) {
            resultado.emplace_back(x, y);
        }
    }
    return resultado;
}

TEST(IteradorEspiral, RingsRunFromTheirCornerClockwiseAndEndPastTheMaximumSide) {
    struct Caso {
        const char* nombre;
        int32_t paso;
        uint32_t ladoMaximo;
        Casillas esperadas;
    };
    const Caso casos[] = {
        {"one ring", 1, 4,
         {{10, 10}, {9, 11}, {10, 11}, {11, 11}, {11, 10}, {11, 9}, {10, 9}, {9, 9}, {9, 10}}},
        {"the centre alone", 1, 1, {{10, 10}}},
        {"two rings of step 2",
         2,
         9,
         {{10, 10}, {8, 12},  {10, 12}, {12, 12}, {12, 10}, {12, 8},  {10, 8},
          {8, 8},   {8, 10},  {6, 14},  {8, 14},  {10, 14}, {12, 14}, {14, 14},
          {14, 12}, {14, 10}, {14, 8},  {14, 6},  {12, 6},  {10, 6},  {8, 6},
          {6, 6},   {6, 8},   {6, 10},  {6, 12}}},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(Espiral(30, 30, 10, 10, caso.paso, caso.ladoMaximo), caso.esperadas)
            << caso.nombre;
    }
}

TEST(IteradorEspiral, CellsOutsideTheGridAreSkippedAndTheWalkEndsAtTheSameRing) {
    // Two rings around the middle of a large grid, moved onto corner (0, 0) of a small one.
    Casillas enMedio = Espiral(30, 30, 10, 10, 1, 5);
    for (auto& [x, y] : enMedio) {
        x -= 10;
        y -= 10;
    }
    const Casillas enEsquina =
        Filtradas(enMedio, [](int32_t x, int32_t y) { return x >= 0 && y >= 0; });
    EXPECT_EQ(enEsquina.size(), 9u);
    EXPECT_EQ(Espiral(5, 5, 0, 0, 1, 5), enEsquina);
    // And onto the far corner (4, 4) of the same grid.
    const Casillas enEsquinaLejana = Filtradas(enMedio, [](int32_t x, int32_t y) {
        return x <= 0 && y <= 0;
    });
    Casillas lejana = Espiral(5, 5, 4, 4, 1, 5);
    for (auto& [x, y] : lejana) {
        x -= 4;
        y -= 4;
    }
    EXPECT_EQ(lejana, enEsquinaLejana);
}

TEST(IteradorEspiral, TheFilterKeepsOneSideOfALineATenthOfACellOffTheCentre) {
    const Casillas todas = Espiral(30, 30, 10, 10, 1, 5);
    struct Caso {
        const char* nombre;
        TVector2D direccion;
        bool conservar;
        Casillas esperadas;
    };
    // The line along x lies at y = 10.4: rows 10 and up are on the kept side, the centre's
    // row included. A zero direction puts every cell on the line, which is not the kept side.
    const TVector2D haciaX = CrearVector2D(3.0f, 0.0f);
    Casillas filasDesde10 = Filtradas(todas, [](int32_t, int32_t y) { return y >= 10; });
    Casillas filasHasta9 = Filtradas(todas, [](int32_t, int32_t y) { return y <= 9; });
    filasHasta9.insert(filasHasta9.begin(), {10, 10});
    const Caso casos[] = {
        {"direction (1, 0), keep side", haciaX, true, filasDesde10},
        {"direction (1, 0), other side", haciaX, false, filasHasta9},
        {"zero direction, keep side", TVector2D{}, true, {{10, 10}}},
        {"zero direction, other side", TVector2D{}, false, todas},
    };
    for (const Caso& caso : casos) {
        CIteradorEspiral espiral;
        ASSERT_EQ(espiral.Init(30, 30, 10, 10, 1, 5), 0);
        espiral.PonerDireccion(&caso.direccion, caso.conservar);
        EXPECT_EQ(Recorrer(&espiral), caso.esperadas) << caso.nombre;
    }
}

TEST(IteradorEspiral, ResetWalksAgainWithTheFilterAndANullDirectionChangesNothing) {
    CIteradorEspiral espiral;
    ASSERT_EQ(espiral.Init(30, 30, 10, 10, 1, 5), 0);
    const TVector2D haciaX = CrearVector2D(1.0f, 0.0f);
    espiral.PonerDireccion(&haciaX, true);
    espiral.PonerDireccion(nullptr, false);
    const Casillas primera = Recorrer(&espiral);
    espiral.Reset();
    EXPECT_EQ(Recorrer(&espiral), primera);
    EXPECT_TRUE(std::all_of(primera.begin(), primera.end(),
                            [](const auto& c) { return c.second >= 10; }));
}

TEST(IteradorEspiral, ACentreOutsideTheGridFails) {
    // A negative coordinate, or a step that would never leave its ring, leaves the walk ended.
    for (auto [x, y, paso] : {std::tuple{-1, 3, 1}, std::tuple{3, -1, 1}, std::tuple{3, 3, 0}}) {
        CIteradorEspiral espiral;
        EXPECT_EQ(espiral.Init(10, 10, x, y, paso, 5), 1);
        EXPECT_TRUE(espiral.HaTerminado());
        EXPECT_FALSE(espiral.EstaActivo());
        int32_t cx = 77;
        int32_t cy = 77;
        espiral.DarCasillaActual(&cx, &cy);
        EXPECT_EQ(std::make_pair(cx, cy), std::make_pair(77, 77));
    }
    // Beyond the last column the walk is not active but still offers the in-grid ring cells.
    CIteradorEspiral espiral;
    EXPECT_EQ(espiral.Init(10, 10, 10, 5, 1, 3), 1);
    EXPECT_FALSE(espiral.EstaActivo());
    EXPECT_EQ(Recorrer(&espiral), (Casillas{{10, 5}, {9, 6}, {9, 4}, {9, 5}}));
}

}  // namespace
