// The zone a start reaches: what it excludes and what it leaves to the search, the bound past
// which it excludes nothing, and that the contour search never reaches a cell it excludes.
#include <gtest/gtest.h>

#include "map/BusquedaCamino.h"
#include "map/MapaAscii.h"
#include "map/ZonaAlcanzable.h"

namespace {

constexpr TClaseMovimiento kClase{705, 452, 0};
constexpr uint32_t kSinTope = 0xFFFFFFFFu;

// Two chambers sealed off from the open ground on the right, touching only at a corner.
const std::initializer_list<const char*> kBolsa = {
    "######........",
    "#..###........",
    "#..###........",
    "###..#........",
    "###..#..~~....",
    "######........",
};

TVector2D Centro(int x, int y) { return CrearVector2D(float(x) + 0.5f, float(y) + 0.5f); }

TEST(ZonaAlcanzableTest, ExcludesOnlyPassableCellsOutsideAClosedZone) {
    CMapaLogico mapa;
    ASSERT_EQ(CargarMapaAscii(&mapa, nullptr, kBolsa), 0);
    CZonaAlcanzable zona;
    const TVector2D inicio = Centro(1, 1);
    EXPECT_FALSE(zona.Excluye(inicio, kClase, Centro(10, 2))) << "nothing explored yet";
    zona.Explorar(mapa, inicio, kClase);
    struct Caso {
        const char* nombre;
        TVector2D inicio;
        TClaseMovimiento clase;
        TVector2D meta;
        bool excluye;
    };
    const Caso casos[] = {
        {"open ground", inicio, kClase, Centro(10, 2), true},
        {"the same chamber", inicio, kClase, Centro(2, 2), false},
        {"the chamber touching at a corner", inicio, kClase, Centro(4, 4), false},
        {"a rock cell", inicio, kClase, Centro(0, 0), false},
        {"deep water", inicio, kClase, Centro(8, 4), false},
        {"off the map", inicio, kClase, Centro(20, 2), false},
        {"another start cell", Centro(2, 1), kClase, Centro(10, 2), false},
        {"another point of the start cell", CrearVector2D(1.9f, 1.1f), kClase, Centro(10, 2),
         true},
        {"another class", inicio, TClaseMovimiento{705, 452, 1}, Centro(10, 2), false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(zona.Excluye(caso.inicio, caso.clase, caso.meta), caso.excluye);
    }
}

TEST(ZonaAlcanzableTest, ExcludesNothingFromABlockedStartOrPastItsBound) {
    CMapaLogico mapa;
    ASSERT_EQ(CargarMapaAscii(&mapa, nullptr, kBolsa), 0);
    CZonaAlcanzable zona;
    zona.Explorar(mapa, Centro(0, 0), kClase);
    EXPECT_FALSE(zona.Excluye(Centro(0, 0), kClase, Centro(10, 2)));

    // Open ground larger than the bound, a pocket sealed off in its corner.
    const int lado = 130;
    ASSERT_GT(lado * lado, CZonaAlcanzable::kMaxCeldas);
    ASSERT_EQ(mapa.Init(nullptr, lado, lado), 0);
    for (int i = 0; i < 4; i++) {
        mapa.PonerCasilla(i, 3, TCasillaLogica{{FLAG_NOPASABLE, FLAG_NOPASABLE}});
        mapa.PonerCasilla(3, i, TCasillaLogica{{FLAG_NOPASABLE, FLAG_NOPASABLE}});
    }
    zona.Explorar(mapa, Centro(100, 100), kClase);
    EXPECT_FALSE(zona.Excluye(Centro(100, 100), kClase, Centro(1, 1)));
    // From the pocket it closes.
    zona.Explorar(mapa, Centro(1, 1), kClase);
    EXPECT_TRUE(zona.Excluye(Centro(1, 1), kClase, Centro(100, 100)));
}

// Whatever the zone of a start excludes, the contour search from that start does not reach,
// with or without a search area.
TEST(ZonaAlcanzableTest, TheContourSearchNeverReachesAnExcludedCell) {
    CMapaLogico mapa;
    ASSERT_EQ(CargarMapaAscii(&mapa, nullptr,
                              {"######..#.....", "#..###.#.#....", "#..#.#..##....",
                               "###.##.#......", "#..#.#..~~.##.", "######...#.#.."}),
              0);
    CBusquedaCamino busqueda;
    ASSERT_EQ(busqueda.Init(&mapa), 0);
    CListaPuntos camino;
    int excluidas = 0;
    for (int sy = 0; sy < mapa.DarAlto(); sy++) {
        for (int sx = 0; sx < mapa.DarAncho(); sx++) {
            CZonaAlcanzable zona;
            zona.Explorar(mapa, Centro(sx, sy), kClase);
            for (int y = 0; y < mapa.DarAlto(); y++) {
                for (int x = 0; x < mapa.DarAncho(); x++) {
                    if (!zona.Excluye(Centro(sx, sy), kClase, Centro(x, y))) {
                        continue;
                    }
                    excluidas++;
                    EXPECT_FALSE(busqueda.BuscarCamino(Centro(sx, sy), Centro(x, y), &camino,
                                                       kClase.mascaraCasilla,
                                                       kClase.mascaraTerreno, kClase.variante,
                                                       kSinTope, nullptr, 0))
                        << sx << "," << sy << " -> " << x << "," << y;
                }
            }
        }
    }
    EXPECT_GT(excluidas, 0);
}

}  // namespace
