// The village analysis grid's influence builds for a brain (own and allied troops, the
// objectives' troops, the enemies; remembered enemies and the boundary of their ground; the lazy
// rebuild) and its path searches over the sectors, as sector centres and walked cell by cell.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/RejillaSectores2.h"
#include "ai/strategies/MemoriaIA.h"
#include "tests/ai/ContextoConTextos.h"
#include "tests/ai/MapaInfluenciaPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "world/ContextoSerializacion.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"

namespace {

// 250 x 0.6 and then x 0.6 ^ 0.41421354: a side step, and a diagonal one.
constexpr float kLado250 = 150.0f;
constexpr float kDiagonal250 = 121.40f;
// Wide enough for the rounding in kDiagonal250: 150 x 0.8093 is about 121.394, which the constant
// gives as 121.40.
constexpr float kTolerancia = 0.01f;
constexpr int kTodasLasClases = 15;

// Drops the height and gives a type that compares with == and that gtest can print, so whole paths
// can be checked at once.
std::pair<float, float> Par(const TVector2D& punto) { return {punto.x, punto.z}; }

// The base fixture supplies the world, the civilizations and the troop helpers; this one adds the
// grid under test. gtest builds a new fixture for each test, so no influence carries over from one
// to the next.
class RejillaSectores2InfluenciaTest : public MapaInfluenciaPrueba {
protected:
    // Sectors of 10 cells over the whole map for the brain, with every class's links.
    void Iniciar(CCerebroIA* suyo) {
        // The brain must have its world before the tests that load or build through it; the load
        // test later expects the world's own terrain heights in the loaded grid.
        suyo->PonerMundo(&mundo);
        // Both corner cells are included, hence kLado - 1. A failed ASSERT only leaves this
        // helper, not the test, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(rejilla.Init(10, kDecaimiento, kUmbral, TCasilla{0, 0},
                               TCasilla{kLado - 1, kLado - 1}, &mundo.DarMapa(),
                               &mundo.DarAlturasTerreno(), roma, suyo->DarMemoria(), suyo),
                  0);
        // Links are built from the map as it stands now, so a test that changes terrain has to do
        // it before calling Iniciar.
        rejilla.ConstruirEnlaces(kTodasLasClases);
    }
    // Column first, then row. The sector pointer is not checked, so both must lie inside the grid.
    float Valor(int c, int f) const { return rejilla.DarSector(c, f)->valor; }

    CRejillaSectores2 rejilla;
};

TEST_F(RejillaSectores2InfluenciaTest, OwnAndAlliedTroopsSpreadAndTheBuildWaitsForAChange) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(&cerebro));
    EXPECT_EQ(rejilla.DarCivilizacion(), roma);
    EXPECT_EQ(rejilla.DarCerebro(), &cerebro);
    TropaConPotencia(roma, 3, 3, 250);
    TropaConPotencia(etruria, 6, 6, 250);
    TropaConPotencia(galia, 8, 8, 250);

    // The second flag asks for allies. The exact zeros below also need Rome's spread from (3, 3)
    // to die out before it reaches (6, 6) and (8, 8).
    ASSERT_EQ(rejilla.ConstruirInfluenciaTropas(true, false), 0);
    EXPECT_NEAR(Valor(3, 3), 250.0f, kTolerancia);
    EXPECT_NEAR(Valor(3, 4), kLado250, kTolerancia);
    EXPECT_NEAR(Valor(4, 4), kDiagonal250, kTolerancia);
    EXPECT_EQ(Valor(6, 6), 0.0f) << "allies not asked";
    EXPECT_EQ(Valor(8, 8), 0.0f) << "enemies never add";

    // Changing the allies flag is enough to make the grid build again; no Invalidar is needed.
    ASSERT_EQ(rejilla.ConstruirInfluenciaTropas(true, true), 0);
    EXPECT_NEAR(Valor(6, 6), 250.0f, kTolerancia) << "other options rebuild";

    // Two troops of one sector and class are one source: their sum reaches the sides.
    TropaConPotencia(roma, 3, 3, 150);
    // Same options as the last build, so the old values stay although a troop has been added
    // since.
    ASSERT_EQ(rejilla.ConstruirInfluenciaTropas(true, true), 0);
    EXPECT_NEAR(Valor(3, 3), 250.0f, kTolerancia) << "no change, no build";
    // Marks the influence as stale, so the next call with equal options builds: 250 + 150 = 400 at
    // the source and 400 x 0.6 = 240 beside it.
    rejilla.Invalidar();
    ASSERT_EQ(rejilla.ConstruirInfluenciaTropas(true, true), 0);
    EXPECT_NEAR(Valor(3, 3), 400.0f, kTolerancia);
    EXPECT_NEAR(Valor(3, 4), 240.0f, kTolerancia);
}

// The third and fourth arguments of Recordar are power and age: of 1000, 500 is left at age 900
// and nothing at 1801. Rome's 400 provides the positive ground that a boundary needs on its other
// side.
TEST_F(RejillaSectores2InfluenciaTest, RememberedEnemiesSubtractAndTheirGroundsEdgeIsTheBoundary) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(&cerebro));
    TropaConPotencia(roma, 3, 3, 400);
    Recordar(8, 1, 1000, 900);  // half its power left
    Recordar(0, 9, 1000, 1801);  // forgotten
    ASSERT_EQ(rejilla.ConstruirInfluenciaTropas(true, false), 0);
    EXPECT_NEAR(Valor(8, 1), -500.0f, kTolerancia);
    EXPECT_EQ(Valor(0, 9), 0.0f);

    const CListaSectores& bordes = rejilla.DarBordes();
    // Without this an empty boundary would skip the loop and the test would pass with nothing
    // checked.
    ASSERT_GT(bordes.DarNumElementos(), 0);
    for (int i = 0; i < bordes.DarNumElementos(); i++) {
        const TCelda s = bordes[i];
        SCOPED_TRACE(testing::Message() << "sector (" << s.x << ", " << s.z << ")");
        EXPECT_LT(Valor(s.x, s.z), 0.0f);
        EXPECT_NE(rejilla.DarSector(s.x, s.z)->marcas & MARCA_SECTOR_BORDE, 0);
        bool vecinoPositivo = false;
        // Looks at the 3 x 3 block around the sector, diagonals included. The sector itself is in
        // the block but cannot satisfy the test, being negative.
        for (int dc = -1; dc <= 1; dc++) {
            for (int df = -1; df <= 1; df++) {
                // A boundary sector at the map's edge has neighbours off the grid, such as column
                // -1, so the pointer is tested before its value is read.
                const TSectorRejilla2* vecino = rejilla.DarSector(s.x + dc, s.z + df);
                vecinoPositivo = vecinoPositivo || (vecino && vecino->valor > 0.0f);
            }
        }
        EXPECT_TRUE(vecinoPositivo);
    }
}

TEST_F(RejillaSectores2InfluenciaTest, TheDebugViewFillsTheBoundaryInYellow) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(&cerebro));
    TropaConPotencia(roma, 3, 3, 400);
    Recordar(8, 1, 1000, 0);
    ASSERT_EQ(rejilla.ConstruirInfluenciaTropas(true, false), 0);
    const int bordes = rejilla.DarBordes().DarNumElementos();
    ASSERT_GT(bordes, 0);
    // The mode is not set through the grid object, so it goes back to 0 straight after the one
    // drawing, before any check.
    PonerModoDepuracionInfluencia(1);
    CContextoConTextos contexto;
    rejilla.DibujarDepuracion(&contexto);
    PonerModoDepuracionInfluencia(0);
    // One stroke of type 4 in half-transparent yellow is expected for each boundary sector, no
    // more and no fewer.
    EXPECT_EQ(contexto.Contar(4, 0x80ffff00), bordes);
    const TCelda primero = rejilla.DarBordes()[0];
    bool dibujado = false;
    // A stroke starts at the sector's low corner, index times 10 cells: sector (6, 2) would start
    // at (60, 20).
    for (const CContextoGrabador::TTrazo& trazo : contexto.DeTipo(4)) {
        dibujado = dibujado || (trazo.color == 0x80ffff00 && trazo.a.x == primero.x * 10.0f &&
                                trazo.a.z == primero.z * 10.0f);
    }
    EXPECT_TRUE(dibujado);
}

TEST_F(RejillaSectores2InfluenciaTest, ObjectivesTroopsCountUnlessLeftOutOrUnflagged) {
    CEstrategiaDefensiva estrategia;
    int32_t a = -1;
    int32_t b = -1;
    ASSERT_NO_FATAL_FAILURE(ObjetivosConTropas(&estrategia, &a, &b));
    // The grid takes the strategy's own brain, not the fixture's, because the objectives holding
    // the troops belong to that strategy.
    ASSERT_NO_FATAL_FAILURE(Iniciar(estrategia.DarCerebro()));

    ASSERT_EQ(rejilla.ConstruirInfluenciaGrupos(false, nullptr), 0);
    EXPECT_EQ(Valor(2, 2), 150.0f);
    EXPECT_EQ(Valor(7, 7), 150.0f);
    EXPECT_EQ(Valor(5, 5), 0.0f);

    // Exclusion goes by objective id. Leaving out b empties (7, 7) and keeps (2, 2), and the new
    // list takes effect without a call to Invalidar.
    const std::vector<int32_t> excluidos = {b};
    ASSERT_EQ(rejilla.ConstruirInfluenciaGrupos(false, &excluidos), 0);
    EXPECT_EQ(Valor(2, 2), 150.0f);
    EXPECT_EQ(Valor(7, 7), 0.0f) << "left out";

    // With true only flagged objectives count, so (2, 2) falls from 150 to 0.
    ASSERT_EQ(rejilla.ConstruirInfluenciaGrupos(true, nullptr), 0);
    EXPECT_EQ(Valor(2, 2), 0.0f) << "the base strategy flags none";
}

TEST_F(RejillaSectores2InfluenciaTest, EnemiesSubtractAllOrOnlyThoseTheSideSees) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(&cerebro));
    CTropa* vista = TropaConPotencia(galia, 2, 2, 250);
    CTropa* oculta = TropaConPotencia(galia, 7, 7, 250);
    TropaConPotencia(roma, 5, 5, 250);
    // All sixteen low bits make this troop visible to the side; the other one's empty mask hides
    // it.
    vista->PonerMascaraVisibilidad(0xFFFF);
    oculta->PonerMascaraVisibilidad(0);

    // With true the visibility mask is ignored and both enemies subtract their full 250.
    ASSERT_EQ(rejilla.ConstruirInfluenciaEnemiga(true), 0);
    EXPECT_NEAR(Valor(2, 2), -250.0f, kTolerancia);
    EXPECT_NEAR(Valor(7, 7), -250.0f, kTolerancia);
    EXPECT_EQ(Valor(5, 5), 0.0f) << "own troops do not count";

    ASSERT_EQ(rejilla.ConstruirInfluenciaEnemiga(false), 0);
    EXPECT_NEAR(Valor(2, 2), -250.0f, kTolerancia);
    EXPECT_EQ(Valor(7, 7), 0.0f) << "unseen";
}

TEST_F(RejillaSectores2InfluenciaTest, BuildsWithoutABrainOrCivilizationTakeNothing) {
    // Init is called directly because Iniciar always passes a brain. It still succeeds with no
    // heights, civilization, memory or brain.
    ASSERT_EQ(rejilla.Init(10, kDecaimiento, kUmbral, TCasilla{0, 0}, TCasilla{99, 99},
                           &mundo.DarMapa(), nullptr, nullptr, nullptr, nullptr),
              0);
    TropaConPotencia(roma, 3, 3, 250);
    ASSERT_EQ(rejilla.ConstruirInfluenciaTropas(true, true), 0);
    ASSERT_EQ(rejilla.ConstruirInfluenciaGrupos(false, nullptr), 0);
    ASSERT_EQ(rejilla.ConstruirInfluenciaEnemiga(true), 0);
    // A highest and a lowest value of 0 together show that no sector holds any influence.
    EXPECT_EQ(rejilla.DarMaximo(nullptr), 0.0f);
    EXPECT_EQ(rejilla.DarMinimo(nullptr), 0.0f);
}

TEST_F(RejillaSectores2InfluenciaTest, ASectorPathFollowsTheLinksAndPaysForWeakGround) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(&cerebro));
    const TClaseMovimiento clase{kMascaraCasillasRejilla, kMascaraTerrenosRejilla, 1};
    CLista<TVector2D> camino;

    // Within one sector: its centre twice.
    ASSERT_TRUE(rejilla.BuscarCaminoSectores(CrearVector2D(41.0f, 42.0f),
                                             CrearVector2D(48.0f, 47.0f), &camino, clase));
    // Both points fall in sector (4, 4), cells 40 to 49 on each axis, whose centre is (45, 45).
    ASSERT_EQ(camino.DarNumElementos(), 2);
    EXPECT_EQ(Par(camino.DarCabeza()->elemento), Par(CrearVector2D(45.0f, 45.0f)));
    EXPECT_EQ(Par(camino.DarCola()->elemento), Par(CrearVector2D(45.0f, 45.0f)));

    // Outside the covered cells: nothing.
    for (const TVector2D& fuera : {CrearVector2D(100.5f, 45.0f), CrearVector2D(-0.5f, 45.0f)}) {
        // The list still holds points from the search before, so a failed search has to empty it.
        // The -0.5 case matters because plain truncation would turn it into cell 0, which is
        // covered.
        EXPECT_FALSE(rejilla.BuscarCaminoSectores(CrearVector2D(45.0f, 45.0f), fuera, &camino,
                                                  clase));
        EXPECT_EQ(camino.DarNumElementos(), 0);
    }

    // On open ground the straight row is cheapest.
    ASSERT_TRUE(rejilla.BuscarCaminoSectores(CrearVector2D(5.0f, 45.0f),
                                             CrearVector2D(95.0f, 45.0f), &camino, clase));
    // The expected path has every sector centre of the row from (5, 45) to (95, 45), both ends
    // included.
    std::vector<std::pair<float, float>> recta;
    for (int c = 0; c < kSectores; c++) {
        recta.push_back({Centro(c), 45.0f});
    }
    std::vector<std::pair<float, float>> puntos;
    for (auto* nodo = camino.DarCabeza(); nodo; nodo = nodo->siguiente) {
        puntos.push_back(Par(nodo->elemento));
    }
    EXPECT_EQ(puntos, recta);

    // Strong remembered enemies on that row: the path bends around them.
    Recordar(5, 4, 5000, 0);
    // The search weighs the influence stored in the sectors, so the remembered enemy has no effect
    // on it until a build has run.
    ASSERT_EQ(rejilla.ConstruirInfluenciaTropas(true, false), 0);
    ASSERT_TRUE(rejilla.BuscarCaminoSectores(CrearVector2D(5.0f, 45.0f),
                                             CrearVector2D(95.0f, 45.0f), &camino, clase));
    // (55, 45) is the centre of sector (5, 4), where the enemy is remembered. Only that point is
    // ruled out; the detour itself is left open.
    for (auto* nodo = camino.DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_NE(Par(nodo->elemento), Par(CrearVector2D(55.0f, 45.0f)));
    }
}

TEST_F(RejillaSectores2InfluenciaTest, NoPathCrossesDeepWater) {
    // Fills cells 50 to 59 over the full depth of the map, a whole column of sectors, so there is
    // no way round between the two corners. It comes before Iniciar so that the links see the
    // water.
    Rellenar(50, 0, 59, kLado - 1, '~');
    ASSERT_NO_FATAL_FAILURE(Iniciar(&cerebro));
    const TClaseMovimiento clase{kMascaraCasillasRejilla, kMascaraTerrenosRejilla, 1};
    CLista<TVector2D> camino;
    EXPECT_FALSE(rejilla.BuscarCaminoSectores(CrearVector2D(5.0f, 5.0f),
                                              CrearVector2D(95.0f, 95.0f), &camino, clase));
    EXPECT_EQ(camino.DarNumElementos(), 0);
    EXPECT_FALSE(rejilla.BuscarCaminoSectoresDetallado(CrearVector2D(5.0f, 5.0f),
                                                       CrearVector2D(95.0f, 95.0f), &camino,
                                                       clase));
    EXPECT_EQ(camino.DarNumElementos(), 0);
}

TEST_F(RejillaSectores2InfluenciaTest, ADetailedPathWalksFreeCellsFromSectorToSector) {
    // A block on the centre of sector (2, 4): its point moves to a free cell beside it.
    Rellenar(24, 44, 26, 46, '#');
    ASSERT_NO_FATAL_FAILURE(Iniciar(&cerebro));
    const TClaseMovimiento clase{kMascaraCasillasRejilla, kMascaraTerrenosRejilla, 1};
    CLista<TVector2D> camino;
    ASSERT_TRUE(rejilla.BuscarCaminoSectoresDetallado(CrearVector2D(5.0f, 45.0f),
                                                      CrearVector2D(45.0f, 45.0f), &camino,
                                                      clase));
    ASSERT_GE(camino.DarNumElementos(), 2);
    // The detailed path starts at the very point asked for, while its end is held only to within
    // one cell on each axis.
    EXPECT_EQ(Par(camino.DarCabeza()->elemento), Par(CrearVector2D(5.0f, 45.0f)));
    const TVector2D fin = camino.DarCola()->elemento;
    EXPECT_LE(std::abs(fin.x - 45.0f), 1.0f);
    EXPECT_LE(std::abs(fin.z - 45.0f), 1.0f);
    for (auto* nodo = camino.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Truncation gives the cell a point lies in, which holds here because map coordinates are
        // not negative.
        const int x = int(nodo->elemento.x);
        const int z = int(nodo->elemento.z);
        EXPECT_TRUE(mundo.DarMapa().EsCasillaTransitable(x, z, kMascaraCasillasRejilla,
                                                         kMascaraTerrenosRejilla, true))
            << "(" << x << ", " << z << ")";
    }
}

TEST_F(RejillaSectores2InfluenciaTest, ALoadTakesTheSideFromTheContextsBrain) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(&cerebro));
    const std::string ruta = prueba::RutaTemporal("rejilla_sectores2_influencia", "a");
    CContextoSerializacion contexto;
    // Saved before the context has a brain; the brain is set only for the load, so the loaded grid
    // must take its side from there.
    ASSERT_EQ(prueba::Pasar(ruta, true,
                            [&](CArchivo* a) { return rejilla.Serializar(a, &contexto); }),
              0);
    contexto.PonerCerebroIA(&cerebro);
    // Never given to Init: whatever it holds comes from the file and the context.
    CRejillaSectores2 cargada;
    ASSERT_EQ(prueba::Pasar(ruta, false,
                            [&](CArchivo* a) { return cargada.Serializar(a, &contexto); }),
              0);
    std::remove(ruta.c_str());
    EXPECT_EQ(cargada.DarCerebro(), &cerebro);
    EXPECT_EQ(cargada.DarCivilizacion(), roma);
    // Compared by address: the loaded grid must point at the brain's memory and the world's
    // heights, not at copies.
    EXPECT_EQ(cargada.DarMemoria(), cerebro.DarMemoria());
    EXPECT_EQ(cargada.DarAlturas(), &mundo.DarAlturasTerreno());
    // The loaded grid must also work: it finds the new Roman troop without Init, ConstruirEnlaces
    // or Invalidar being called on it.
    TropaConPotencia(roma, 3, 3, 250);
    ASSERT_EQ(cargada.ConstruirInfluenciaTropas(true, false), 0);
    EXPECT_EQ(cargada.DarSector(3, 3)->valor, 250.0f);
}

}  // namespace
