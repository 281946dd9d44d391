// The stand-alone searches: the sector map's quadtrees and neighbour leaves, the search over
// them, the window-limited cell A*, the early contour followers and the next-turn route query.
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "map/BordeoObstaculo.h"
#include "map/BordeoObstaculo2.h"
#include "map/BuscadorCasillasVentana.h"
#include "map/BuscadorSectores.h"
#include "map/MapaSectores.h"
#include "tests/map/ContextoGrabador.h"
#include "tests/map/MapaAscii.h"
#include "tests/map/PuntoPrueba.h"
#include "world/Mundo.h"

namespace {

// Base of the tests here that need a map. The world owns the map, while the sector map is shared
// state reached through free functions, so TearDown must release it: otherwise the next test could
// meet leaves built from a map that is gone.
class VariantesBusquedaTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(mundo.Reiniciar(), 0); }
    void TearDown() override { LiberarMapaSectores(); }

    CMapaLogico& Mapa() { return mundo.DarMapa(); }
    // Each string is a row of constant z and each character a column x. The first row sets the
    // width, so the list can't be empty and the rows should be equally long. PonerCasilla takes
    // the row before the column, the reverse of the x, z order used elsewhere.
    void Cargar(const std::vector<std::string>& filas) {
        ASSERT_EQ(Mapa().Init(&mundo, static_cast<int>(filas[0].size()),
                              static_cast<int>(filas.size())),
                  0);
        for (size_t z = 0; z < filas.size(); z++) {
            for (size_t x = 0; x < filas[z].size(); x++) {
                uint32_t palabra = PalabraDeCaracter(filas[z][x]);
                Mapa().PonerCasilla(static_cast<int>(z), static_cast<int>(x),
                                    TCasillaLogica{{palabra, palabra}});
            }
        }
    }
    void Llano(int ancho, int alto) {
        Cargar(std::vector<std::string>(alto, std::string(ancho, '.')));
    }
    // The leaves are built from the cells as they are now, so Cargar or Llano has to come first. A
    // null result is reported with EXPECT because ASSERT can't be used in a function that returns
    // a value.
    const CMapaSectores* Sectores() {
        const CMapaSectores* sectores = CrearMapaSectores(&Mapa());
        EXPECT_NE(sectores, nullptr);
        return sectores;
    }

    CMundo mundo;
};

// Keeps the order of the list, which the neighbour tests rely on when they index the result.
std::vector<TRectanguloCasillas> Rectangulos(const CListaNodosSector& lista) {
    std::vector<TRectanguloCasillas> rectangulos;
    for (auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        rectangulos.push_back(nodo->elemento->rectangulo);
    }
    return rectangulos;
}

void EsperarRectangulo(const TRectanguloCasillas& r, int x, int z, int ancho, int alto) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.z, z);
    EXPECT_EQ(r.ancho, ancho);
    EXPECT_EQ(r.alto, alto);
}

// --- sector map ---

TEST_F(VariantesBusquedaTest, SectorsOfIdenticalCellsAreSingleLeaves) {
    // Sectors are 8 x 8 cells, so 16 x 16 cells make two columns and two rows. Cell (12, 3) falls
    // in the sector at (8, 0), whose centre is 8 + 4 = 12 across and 0 + 4 = 4 down.
    Llano(16, 16);
    const CMapaSectores* sectores = Sectores();
    EXPECT_EQ(sectores->DarColumnas(), 2);
    EXPECT_EQ(sectores->DarFilas(), 2);
    EXPECT_EQ(sectores->DarNumHojas(), 4);
    const TNodoSector* hoja = sectores->DarHoja(12, 3);
    ASSERT_NE(hoja, nullptr);
    EsperarRectangulo(hoja->rectangulo, 8, 0, 8, 8);
    EXPECT_EQ(hoja->centroX, 12);
    EXPECT_EQ(hoja->centroZ, 4);
    EXPECT_EQ(hoja->marcaBusqueda, -1);
}

TEST_F(VariantesBusquedaTest, OneClosedCellSplitsItsSectorDownToSingleCells) {
    std::vector<std::string> filas(8, std::string(8, '.'));
    // Only the quarter holding the odd cell is divided again at each step, 8 to 4 to 2 to 1, so
    // the leaves grow larger with distance from (0, 0).
    filas[0][0] = 'x';
    Cargar(filas);
    const CMapaSectores* sectores = Sectores();
    // Three 4 x 4 quarters, three 2 x 2 ones and four single cells.
    EXPECT_EQ(sectores->DarNumHojas(), 10);
    EsperarRectangulo(sectores->DarHoja(0, 0)->rectangulo, 0, 0, 1, 1);
    EsperarRectangulo(sectores->DarHoja(1, 1)->rectangulo, 1, 1, 1, 1);
    EsperarRectangulo(sectores->DarHoja(3, 1)->rectangulo, 2, 0, 2, 2);
    EsperarRectangulo(sectores->DarHoja(5, 5)->rectangulo, 4, 4, 4, 4);
    EXPECT_EQ(sectores->DarHoja(0, 0)->palabra, PonerTipoTerreno(0, BLOQUEADO));
    EXPECT_EQ(sectores->DarHoja(0, 0)->terreno, BLOQUEADO);
}

TEST_F(VariantesBusquedaTest, ClosedCellsOfEitherKindAreEquivalent) {
    std::vector<std::string> filas(8, std::string(8, 'x'));
    // This cell is closed in another way than its neighbours. If the words were compared bit by
    // bit, the sector would split down to single cells here and give 10 leaves, not 1.
    filas[3][5] = '3';
    Cargar(filas);
    EXPECT_EQ(Sectores()->DarNumHojas(), 1);
    EXPECT_TRUE(PalabrasEquivalentes(FLAG_PENDIENTE3 | FLAG_PLANO, PonerTipoTerreno(0, BLOQUEADO)));
    EXPECT_FALSE(PalabrasEquivalentes(FLAG_PLANO, 0));
}

TEST_F(VariantesBusquedaTest, CellsPastTheLastWholeSectorBelongToNone) {
    // 20 / 8 gives 2 columns and 9 / 8 gives 1 row, so x 16 to 19 and z 8 are left over. Cell (15,
    // 7) is the last one covered, and callers must expect null for map cells beyond it.
    Llano(20, 9);
    const CMapaSectores* sectores = Sectores();
    EXPECT_EQ(sectores->DarColumnas(), 2);
    EXPECT_EQ(sectores->DarFilas(), 1);
    EXPECT_NE(sectores->DarHoja(15, 7), nullptr);
    EXPECT_EQ(sectores->DarHoja(16, 0), nullptr);
    EXPECT_EQ(sectores->DarHoja(3, 8), nullptr);
    EXPECT_EQ(sectores->DarHoja(-1, 0), nullptr);
    EXPECT_EQ(sectores->DarSector(2, 0), nullptr);
}

TEST_F(VariantesBusquedaTest, NeighbourLeavesOnEachSideCrossIntoTheNextSector) {
    std::vector<std::string> filas(8, std::string(16, '.'));
    filas[0][0] = 'x';
    Cargar(filas);
    const CMapaSectores* sectores = Sectores();
    CContextoGrabador grabador;
    CListaNodosSector lista;

    // Cell (5, 5) lies in the 4 x 4 leaf at (4, 4), which touches the sector's east edge. The
    // answer is the next sector's only leaf, larger than the one asked about.
    sectores->VecinasEste(5, 5, &lista, &grabador);
    std::vector<TRectanguloCasillas> este = Rectangulos(lista);
    ASSERT_EQ(este.size(), 1u);
    EsperarRectangulo(este[0], 8, 0, 8, 8);
    // The leaf asked about outlined in blue, the neighbour in red: four sides each.
    EXPECT_EQ(grabador.Contar(2, kColorHojaConsultada), 4);
    EXPECT_EQ(grabador.Contar(2, kColorHojaVecina), 4);

    // The list is emptied between questions so that each count covers one question alone.
    lista.Init();
    // Cell (2, 5) lies in the 4 x 4 leaf at (0, 4). North is towards lower z, where two 2 x 2
    // leaves touch row 3; they are listed from east to west.
    sectores->VecinasNorte(2, 5, &lista, nullptr);
    std::vector<TRectanguloCasillas> norte = Rectangulos(lista);
    ASSERT_EQ(norte.size(), 2u);
    EsperarRectangulo(norte[0], 2, 2, 2, 2);
    EsperarRectangulo(norte[1], 0, 2, 2, 2);

    lista.Init();
    sectores->VecinasOeste(8, 0, &lista, nullptr);
    EXPECT_EQ(lista.DarNumElementos(), 2);  // the two 4 x 4 quarters at x 4 to 7
    lista.Init();
    // Three questions share one list. Below (0, 0) is the single cell (0, 1); north of row 0 there
    // is nothing, and x 20 is off the 16-cell map, so only the first adds a leaf.
    sectores->VecinasSur(0, 0, &lista, nullptr);
    sectores->VecinasNorte(9, 0, &lista, nullptr);
    sectores->VecinasEste(20, 0, &lista, nullptr);
    ASSERT_EQ(lista.DarNumElementos(), 1);
    EsperarRectangulo(lista.DarCabeza()->elemento->rectangulo, 0, 1, 1, 1);
}

TEST_F(VariantesBusquedaTest, SectorMapDebugViewOutlinesEveryLeaf) {
    std::vector<std::string> filas(8, std::string(8, '.'));
    filas[0][0] = 'x';
    Cargar(filas);
    CContextoGrabador grabador;
    Sectores()->Dibujar(&grabador);
    // Ten leaves with four sides each give 40 strokes, and the total below shows that nothing else
    // was drawn.
    EXPECT_EQ(grabador.Contar(2, kColorHojaSector), 40);
    EXPECT_EQ(grabador.trazos.size(), 40u);
}

// --- sector search ---

TEST_F(VariantesBusquedaTest, SectorSearchWithinOneCellIsTrueWithoutExpanding) {
    Llano(16, 16);
    // Called for its effect: the search is given only the logical map and works on the shared
    // sector map, which must exist by then.
    Sectores();
    CBuscadorSectores buscador;
    buscador.Init(&Mapa());
    CListaPuntosSector puntos;
    // A marker put in beforehand. Both points are in cell (3, 4), so the search succeeds without
    // touching the list; a caller gets neither start nor goal from it in this case.
    puntos.Anyadir(P(99, 99));
    EXPECT_TRUE(buscador.BuscarCaminoSectores(P(3.2f, 4.1f), P(3.9f, 4.8f), &puntos));
    EXPECT_EQ(buscador.DarNumExpandidos(), 0);
    ASSERT_EQ(puntos.DarNumElementos(), 1);
    EXPECT_EQ(puntos.DarCabeza()->elemento.x, 99.0f);
}

TEST_F(VariantesBusquedaTest, SectorSearchRefusesAClosedGoalAtOnce) {
    std::vector<std::string> filas(16, std::string(16, '.'));
    filas[10][10] = 'x';
    filas[11][11] = '#';
    Cargar(filas);
    Sectores();
    CBuscadorSectores buscador;
    buscador.Init(&Mapa());
    CListaPuntosSector puntos;
    // The three goals are an 'x' cell, a '#' cell and a point past the 16-cell width. Each is
    // refused before the search opens up any leaf, hence the zero count below.
    EXPECT_FALSE(buscador.BuscarCaminoSectores(P(1.5f, 1.5f), P(10.5f, 10.5f), &puntos));
    EXPECT_FALSE(buscador.BuscarCaminoSectores(P(1.5f, 1.5f), P(11.5f, 11.5f), &puntos));
    EXPECT_FALSE(buscador.BuscarCaminoSectores(P(1.5f, 1.5f), P(40.5f, 1.5f), &puntos));
    EXPECT_EQ(buscador.DarNumExpandidos(), 0);
}

TEST_F(VariantesBusquedaTest, SectorSearchGoesRoundAWallThroughItsGap) {
    std::vector<std::string> filas(16, std::string(16, '.'));
    // The wall at x 8 covers rows 0 to 13, which leaves rows 14 and 15 as the only way across.
    for (int z = 0; z < 14; z++) {
        filas[z][8] = 'x';
    }
    Cargar(filas);
    Sectores();
    CBuscadorSectores buscador;
    buscador.Init(&Mapa());
    // The second round uses the same searcher and the same leaves, so marks left by the first must
    // not hide leaves from it. The search number tells the rounds apart and ends at 2.
    for (int vez = 0; vez < 2; vez++) {
        SCOPED_TRACE(vez);
        CListaPuntosSector puntos;
        ASSERT_TRUE(buscador.BuscarCaminoSectores(P(2.5f, 2.25f), P(13.5f, 2.75f), &puntos));
        EXPECT_TRUE(buscador.EsCompleto());
        std::vector<TVector2D> camino = Puntos(puntos);
        ASSERT_GE(camino.size(), 3u);
        EXPECT_EQ(camino.front().x, 2.5f);
        EXPECT_EQ(camino.front().z, 2.25f);
        EXPECT_EQ(camino.back().x, 13.5f);
        EXPECT_EQ(camino.back().z, 2.75f);
        bool porElHueco = false;
        for (const TVector2D& p : camino) {
            // This checks the points of the path, not the ground between them. Passing through the
            // gap is shown by some point having z of 14 or more.
            EXPECT_TRUE(Mapa().EsPuntoTransitable(p, 0, 1u << BLOQUEADO, false))
                << p.x << "," << p.z;
            porElHueco = porElHueco || (p.z >= 14.0f);
        }
        EXPECT_TRUE(porElHueco);
    }
    EXPECT_EQ(buscador.DarNumeroBusqueda(), 2);
}

TEST_F(VariantesBusquedaTest, SectorSearchFailsWhenAWallClosesTheGoalOff) {
    std::vector<std::string> filas(16, std::string(16, '.'));
    // With no gap left, the search has to use up the near side before it can fail: leaves are
    // expanded, unlike with a closed goal, and the list stays empty.
    for (int z = 0; z < 16; z++) {
        filas[z][8] = 'x';
    }
    Cargar(filas);
    Sectores();
    CBuscadorSectores buscador;
    buscador.Init(&Mapa());
    CListaPuntosSector puntos;
    EXPECT_FALSE(buscador.BuscarCaminoSectores(P(2.5f, 2.5f), P(13.5f, 2.5f), &puntos));
    EXPECT_EQ(puntos.DarNumElementos(), 0);
    EXPECT_GT(buscador.DarNumExpandidos(), 0);
}

TEST_F(VariantesBusquedaTest, SectorDebugViewRunsTheTestSearchAndDrawsItsPath) {
    Llano(16, 32);
    Sectores();
    CContextoGrabador grabador;
    TEntradaDepuracionSectores entrada;
    entrada.ratonX = 125.0f;  // the recorder's camera: cell (12, 4)
    entrada.ratonY = 45.0f;
    entrada.buscar = true;
    DepurarMapaSectores(&grabador, entrada);
    // Twelve strokes are three outlines of four sides each.
    EXPECT_EQ(grabador.Contar(2, kColorHojaConsultada), 12);
    EXPECT_GT(DarCaminoDepuracionSectores().DarNumElementos(), 1);
    // This call ran the search and kept the path, but mostrar was not yet set, so no stroke in the
    // path's colour is drawn.
    EXPECT_EQ(grabador.Contar(2, 0xFF00FFFF), 0);
    entrada.buscar = false;
    entrada.mostrar = true;
    DepurarMapaSectores(&grabador, entrada);
    // With buscar off, the path kept from the earlier call is drawn: a path of n points takes n -
    // 1 strokes.
    EXPECT_EQ(grabador.Contar(2, 0xFF00FFFF), DarCaminoDepuracionSectores().DarNumElementos() - 1);
    // The path outlives the test, so it is emptied here for whichever test runs next. The null
    // context after it has only to be tolerated; there is no result to check.
    DarCaminoDepuracionSectores().Init();
    DepurarMapaSectores(nullptr, entrada);
}

}  // namespace

// --- window search ---

namespace {

// The same two masks go to the searches and to the map checks made on their results. If they
// differed, a correct path could look blocked or a wrong one free.
constexpr uint32_t kMascaraCasilla = 705;
constexpr uint32_t kMascaraTerreno = 452;

class BuscadorVentanaTest : public VariantesBusquedaTest {
protected:
    // The defaults, 0 nodes and cost -1, are the values under which the open goals below are
    // found. Small positive limits such as 2 nodes or cost 3 make the same kind of search fail.
    bool Buscar(TVector2D inicio, TVector2D meta, int nodos = 0, int coste = -1) {
        return buscador.BuscarCamino(inicio, meta, &puntos, kMascaraCasilla, kMascaraTerreno, 0,
                                     nodos, coste, &estadisticas);
    }
    CBuscadorCasillasVentana buscador;
    CListaPuntos puntos;
    TEstadisticasVentana estadisticas;
};

TEST_F(BuscadorVentanaTest, StartAndGoalInOneCellGiveBothPoints) {
    Llano(6, 6);
    buscador.Init(&Mapa());
    // Both points are in cell (2, 3), so the path is just the two of them and no cell is closed.
    // The sector search leaves its list alone in the same case.
    ASSERT_TRUE(Buscar(P(2.2f, 3.1f), P(2.8f, 3.9f)));
    std::vector<TVector2D> camino = Puntos(puntos);
    ASSERT_EQ(camino.size(), 2u);
    EXPECT_EQ(camino[0].x, 2.2f);
    EXPECT_EQ(camino[1].z, 3.9f);
    EXPECT_EQ(estadisticas.cerrados, 0);
}

TEST_F(BuscadorVentanaTest, GoesRoundAWallAndStraightensItsWay) {
    Cargar({"..........",
            "..........",
            "....#.....",
            "....#.....",
            "....#.....",
            "....#.....",
            ".........."});
    buscador.Init(&Mapa());
    // The wall fills x 4 in rows 2 to 5, right across the straight line along z 3.5. The path
    // needs at least one bend between its ends, hence three points or more.
    ASSERT_TRUE(Buscar(P(1.5f, 3.5f), P(8.5f, 3.5f)));
    std::vector<TVector2D> camino = Puntos(puntos);
    ASSERT_GE(camino.size(), 3u);
    EXPECT_EQ(camino.front().x, 1.5f);
    EXPECT_EQ(camino.back().x, 8.5f);
    // Every leg is a free straight line.
    for (size_t i = 1; i < camino.size(); i++) {
        EXPECT_TRUE(Mapa().TrazarLinea(camino[i - 1], camino[i], kMascaraCasilla, kMascaraTerreno,
                                       false, nullptr, false))
            << i;
    }
    EXPECT_GT(estadisticas.cerrados, 0);
}

TEST_F(BuscadorVentanaTest, FailsOnAClosedGoalOutsideTheWindowOrPastTheLimits) {
    Cargar({"..........",
            "....#.....",
            "....#.....",
            "....#.....",
            ".........."});
    buscador.Init(&Mapa());
    // The goal is the wall cell (4, 2) itself. The next two goals are open, six columns away
    // behind the wall, and fail on the cost limit of 3 and then on the node limit of 2.
    EXPECT_FALSE(Buscar(P(1.5f, 2.5f), P(4.5f, 2.5f)));
    EXPECT_FALSE(Buscar(P(1.5f, 2.5f), P(7.5f, 2.5f), 0, 3));
    EXPECT_FALSE(Buscar(P(1.5f, 2.5f), P(7.5f, 2.5f), 2));
    // This window starts at row 1 and leaves out row 4, so the two ways round the wall are both
    // outside it. The next window covers the whole map, and there a cost limit of 12 is enough.
    buscador.PonerVentana(0, 1, 10, 3);
    EXPECT_FALSE(Buscar(P(1.5f, 2.5f), P(7.5f, 2.5f)));
    buscador.PonerVentana(0, 0, 10, 5);
    EXPECT_TRUE(Buscar(P(1.5f, 2.5f), P(7.5f, 2.5f), 0, 12));
}

TEST_F(BuscadorVentanaTest, StepwiseSearchEndsLikeTheOneShotOne) {
    Cargar({"......",
            "..##..",
            "..#...",
            "......"});
    buscador.Init(&Mapa());
    ASSERT_TRUE(Buscar(P(1.5f, 2.5f), P(4.5f, 1.5f)));
    std::vector<TVector2D> deUnaVez = Puntos(puntos);
    CListaPuntos otros;
    // Takes the same masks and limits as Buscar's defaults, so any difference in the path would
    // come from running step by step.
    TEstadoVentana estado = buscador.Empezar(P(1.5f, 2.5f), P(4.5f, 1.5f), &otros,
                                             kMascaraCasilla, kMascaraTerreno, 0, 0, -1);
    int pasos = 0;
    while (estado == VENTANA_BUSCANDO) {
        estado = buscador.Paso();
        pasos++;
    }
    EXPECT_EQ(estado, VENTANA_ENCONTRADO);
    // More than one step shows that the work really was spread over calls and not finished inside
    // Empezar or the first Paso.
    EXPECT_GT(pasos, 1);
    std::vector<TVector2D> aPasos = Puntos(otros);
    ASSERT_EQ(aPasos.size(), deUnaVez.size());
    for (size_t i = 0; i < aPasos.size(); i++) {
        // The coordinates are compared exactly: both ways of running must yield the same points,
        // not merely similar ones.
        EXPECT_EQ(aPasos[i].x, deUnaVez[i].x);
        EXPECT_EQ(aPasos[i].z, deUnaVez[i].z);
    }
    // The end state is reported once. A further step on a finished search answers failed, so the
    // caller has to keep the result that ended its loop.
    EXPECT_EQ(buscador.Paso(), VENTANA_FALLIDO);
}

}  // namespace

// --- early contour follower ---

namespace {

TEST_F(VariantesBusquedaTest, ContourFollowerOnAFreeLineMarksNothing) {
    Llano(30, 30);
    CBordeoObstaculo bordeo;
    ASSERT_EQ(bordeo.Init(&Mapa()), 0);
    EXPECT_TRUE(bordeo.Probar(P(2.5f, 2.5f), P(27.5f, 20.5f)));
    // With nothing in the way no contour is started, so the search number stays 0 and no cell
    // carries a mark.
    EXPECT_EQ(bordeo.DarNumeroBusqueda(), 0);
    EXPECT_EQ(bordeo.DarRastro().DarNumElementos(), 0);
    for (int z = 0; z < 30; z++) {
        for (int x = 0; x < 30; x++) {
            // ASSERT stops at the first marked cell; EXPECT could report up to 900 of them.
            ASSERT_EQ(bordeo.DarMarca(x, z), 0) << x << "," << z;
        }
    }
}

TEST_F(VariantesBusquedaTest, ContourFollowerKeepsItsHandOnTheWallItMeets) {
    std::vector<std::string> filas(30, std::string(30, '.'));
    for (int z = 10; z < 30; z++) {
        filas[z][23] = 'x';
    }
    Cargar(filas);
    CBordeoObstaculo bordeo;
    ASSERT_EQ(bordeo.Init(&Mapa()), 0);
    // The line along row 20 meets the wall at x 23, so the last free cell is (22, 20). It is
    // marked with the number of this search, 1.
    EXPECT_FALSE(bordeo.Probar(P(20.5f, 20.5f), P(26.5f, 20.5f)));
    EXPECT_EQ(bordeo.DarNumeroBusqueda(), 1);
    EXPECT_EQ(bordeo.DarMarca(22, 20), 1);
    const CListaCandidatosBordeo& rastro = bordeo.DarRastro();
    ASSERT_GT(rastro.DarNumElementos(), 0);
    // Along the wall's west face: each cell followed keeps the wall one step east.
    const TCandidatoBordeo& primero = rastro.DarCabeza()->elemento;
    // dx and dz point from the followed cell to the wall beside it: (22, z) plus (1, 0) is the
    // wall cell (23, z).
    EXPECT_EQ(primero.x, 22);
    EXPECT_EQ(primero.dx, 1);
    EXPECT_EQ(primero.dz, 0);
    for (auto* c = rastro.DarCabeza(); c; c = c->siguiente) {
        EXPECT_TRUE(Mapa().EsCasillaTransitable(c->elemento.x, c->elemento.z, 705, 452, false));
        EXPECT_EQ(bordeo.DarMarca(c->elemento.x, c->elemento.z), 1);
    }
    // The candidates are a list shared between followers, separate from this one's trail, and may
    // hold cells the trail never took. It is emptied at the end so the next test doesn't count
    // them.
    EXPECT_GE(DarCandidatosBordeo().DarNumElementos(), rastro.DarNumElementos());
    // The test entry makes no path: only the candidates are outlined.
    CContextoGrabador grabador;
    bordeo.Dibujar(&grabador);
    EXPECT_EQ(grabador.Contar(2, 0xFF00FFFF), 4 * DarCandidatosBordeo().DarNumElementos());
    DarCandidatosBordeo().Init();
}

// Maps for the goal searches: 'A' the start, 'Z' the goal, both on ordinary ground. Whether the
// first follower and the best-first one reach the goal.
struct TCasoBordeo {
    const char* nombre;
    std::vector<std::string> filas;
    bool llega;
    bool llega2;
};

// In each map the row is z and the column x. A map needs exactly one A and one Z, and the names
// must still differ once spaces and hyphens are dropped, since they become test names.
const TCasoBordeo kCasosBordeo[] = {
    {"free line",
     {"..........",
      ".A......Z.",
      ".........."},
     true, true},
    {"round a wall",
     {"..........",
      "....x.....",
      ".A..x...Z.",
      "....x.....",
      ".........."},
     true, true},
    // The first follower keeps to blocked cells within one cell of its last obstacle, so an
    // inner corner ends its wall; the outline steps of the best-first one turn it.
    {"out of a pocket open away from the goal",
     {"............",
      "..xxxxx.....",
      "......x.....",
      "...A..x..Z..",
      "......x.....",
      "..xxxxx.....",
      "............"},
     false, true},
    {"to a walled-in goal",
     {"..........",
      "......xxx.",
      ".A....xZx.",
      "......xxx.",
      ".........."},
     false, false},
};

class BordeoObjetivoTest : public VariantesBusquedaTest,
                           public ::testing::WithParamInterface<TCasoBordeo> {
protected:
    // Loads the case's map with its marks as ordinary ground and finds them.
    void CargarCaso() {
        // The parameter is shared by the tests and constant, so the marks are replaced in a copy.
        // For the A in the "free line" map, inicio becomes x 1, row 1.
        std::vector<std::string> filas = GetParam().filas;
        for (int z = 0; z < static_cast<int>(filas.size()); z++) {
            for (int x = 0; x < static_cast<int>(filas[z].size()); x++) {
                char& c = filas[z][x];
                if (c == 'A' || c == 'Z') {
                    (c == 'A' ? inicio : meta) = TCasilla{x, z};
                    c = '.';
                }
            }
        }
        Cargar(filas);
    }
    // TCasilla keeps the row in y, which is the map's z.
    bool Libre(const TCasilla& c) {
        return Mapa().EsCasillaTransitable(c.x, c.y, kMascaraCasilla, kMascaraTerreno, false);
    }
    // Every cell a leg crosses, corners cut aside, is ground a troop can stand on.
    void EsperarTramoLibre(const TCasilla& a, const TCasilla& b) {
        // The walk moves the cell it is given, so it works on a copy. Cells reported as corners
        // are let through without a check, because a leg may pass a blocked cell's corner.
        TCasilla c = a;
        RecorrerCasillasRecta(&c, b, [&](const TCasilla& casilla, bool esquina) {
            EXPECT_TRUE(esquina || Libre(casilla)) << casilla.x << "," << casilla.y;
            return true;
        });
    }

    TCasilla inicio;
    TCasilla meta;
};

TEST_P(BordeoObjetivoTest, GoalSearchReachesWhatIsOpenAndEndsOtherwise) {
    CargarCaso();
    CBordeoObstaculo bordeo;
    ASSERT_EQ(bordeo.Init(&Mapa()), 0);
    // The marks of one search never leak into the next.
    for (int vez = 1; vez <= 2; vez++) {
        SCOPED_TRACE(vez);
        // The same follower searches twice. The search number goes up each time, and the marks of
        // the trail are compared with it, so marks from round 1 don't count as visited in round 2.
        EXPECT_EQ(bordeo.BuscarObjetivo(inicio, meta), GetParam().llega);
        EXPECT_EQ(bordeo.DarNumeroBusqueda(), vez);
        std::vector<TCasilla> camino;
        for (auto* c = bordeo.DarCamino().DarCabeza(); c; c = c->siguiente) {
            camino.push_back(c->elemento);
        }
        // Even a failed search leaves a path that begins at the start cell; only a successful one
        // is required to end at the goal.
        ASSERT_FALSE(camino.empty());
        EXPECT_EQ(camino.front().x, inicio.x);
        EXPECT_EQ(camino.front().y, inicio.y);
        if (GetParam().llega) {
            EXPECT_EQ(camino.back().x, meta.x);
            EXPECT_EQ(camino.back().y, meta.y);
            for (size_t i = 1; i < camino.size(); i++) {
                EsperarTramoLibre(camino[i - 1], camino[i]);
            }
        }
        for (auto* c = bordeo.DarRastro().DarCabeza(); c; c = c->siguiente) {
            const TCandidatoBordeo& celda = c->elemento;
            EXPECT_TRUE(Libre(TCasilla{celda.x, celda.z}));
            EXPECT_EQ(bordeo.DarMarca(celda.x, celda.z), vez);
        }
        // A walk stopped at each wall met, and only there.
        for (auto* c = bordeo.DarDepuracion().DarCabeza(); c; c = c->siguiente) {
            EXPECT_FALSE(Libre(c->elemento));
        }
        // The two lists go together: on a free line both are empty, and once a wall has been met
        // there is both a stop and a trail along it.
        EXPECT_EQ(bordeo.DarRastro().DarNumElementos() == 0,
                  bordeo.DarDepuracion().DarNumElementos() == 0);
    }
    DarCandidatosBordeo().Init();
}

TEST_P(BordeoObjetivoTest, BestFirstContourSearchReachesWhatIsOpenAndEndsOtherwise) {
    CargarCaso();
    CBordeoObstaculo2 bordeo;
    ASSERT_EQ(bordeo.Init(&Mapa()), 0);
    // Half a cell is added to get the centre: cell (1, 2) gives the point (1.5, 2.5). Buscar takes
    // the goal both as a point and as a cell, and here the two agree.
    const TVector2D desde = P(inicio.x + 0.5f, inicio.y + 0.5f);
    const TVector2D hasta = P(meta.x + 0.5f, meta.y + 0.5f);
    for (int vez = 1; vez <= 2; vez++) {
        SCOPED_TRACE(vez);
        EXPECT_EQ(bordeo.Buscar(desde, hasta, meta.x, meta.y), GetParam().llega2);
        const CListaCandidatosBordeo& salida = bordeo.DarSalida();
        // The output holds one entry for each closed cell, so its last entry is the cell from
        // which the goal was seen.
        ASSERT_EQ(salida.DarNumElementos(), bordeo.DarCerrados().DarNumElementos());
        if (GetParam().llega2) {
            // The last closed cell sees the goal along a free line.
            ASSERT_NE(salida.DarCola(), nullptr);
            const TCandidatoBordeo& ultimo = salida.DarCola()->elemento;
            EsperarTramoLibre(TCasilla{ultimo.x, ultimo.z}, meta);
        } else {
            // Failure means that the open list has run out, not that the search gave up early, and
            // at least one cell was closed on the way.
            EXPECT_EQ(bordeo.DarAbiertos().DarNumElementos(), 0);
            EXPECT_GT(salida.DarNumElementos(), 0);
        }
        for (auto* c = salida.DarCabeza(); c; c = c->siguiente) {
            const TCandidatoBordeo& cerrado = c->elemento;
            EXPECT_TRUE(Libre(TCasilla{cerrado.x, cerrado.z}));
            EXPECT_EQ(bordeo.DarMarca(cerrado.x, cerrado.z), vez);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Mapas, BordeoObjetivoTest, ::testing::ValuesIn(kCasosBordeo),
                         [](const ::testing::TestParamInfo<TCasoBordeo>& info) {
                             std::string nombre;
                             // GoogleTest doesn't accept spaces or hyphens in parameter names, so
                             // "round a wall" becomes "roundawall".
                             for (const char* c = info.param.nombre; *c; c++) {
                                 if (*c != ' ' && *c != '-') {
                                     nombre += *c;
                                 }
                             }
                             return nombre;
                         });

TEST_F(VariantesBusquedaTest, GoalSearchDebugViewOutlinesCandidatesAndStopsAndJoinsThePath) {
    Cargar({"..........",
            "....x.....",
            "....x.....",
            "....x.....",
            ".........."});
    CBordeoObstaculo bordeo;
    ASSERT_EQ(bordeo.Init(&Mapa()), 0);
    ASSERT_TRUE(bordeo.BuscarObjetivo(TCasilla{1, 2}, TCasilla{8, 2}));
    // The walk from (1, 2) along row 2 stops at the wall cell (4, 2). After going round it the way
    // to the goal is free, so there is a single stop.
    ASSERT_EQ(bordeo.DarDepuracion().DarNumElementos(), 1);
    EXPECT_EQ(bordeo.DarDepuracion().DarCabeza()->elemento.x, 4);
    EXPECT_EQ(bordeo.DarDepuracion().DarCabeza()->elemento.y, 2);
    CContextoGrabador grabador;
    bordeo.Dibujar(&grabador);
    // Candidates and path share one colour, so the count adds four sides per candidate and one
    // stroke for each pair of neighbouring path cells. The stop has its own colour and four sides.
    EXPECT_EQ(grabador.Contar(2, 0xFF00FFFF), 4 * DarCandidatosBordeo().DarNumElementos() +
                                                  bordeo.DarCamino().DarNumElementos() - 1);
    EXPECT_EQ(grabador.Contar(2, 0xFFFF0000), 4);
    bordeo.Dibujar(nullptr);
    DarCandidatosBordeo().Init();
}

TEST_F(VariantesBusquedaTest, GoalSearchRefusesCellsOffTheMap) {
    Llano(5, 5);
    CBordeoObstaculo bordeo;
    // Without Init the follower has no map and must refuse even cells that would be valid.
    EXPECT_FALSE(bordeo.BuscarObjetivo(TCasilla{0, 0}, TCasilla{4, 4}));
    ASSERT_EQ(bordeo.Init(&Mapa()), 0);
    // On a 5 x 5 map x 5 is the first column outside. Refused searches use up no number, so the
    // count below is still 0.
    EXPECT_FALSE(bordeo.BuscarObjetivo(TCasilla{0, 0}, TCasilla{5, 4}));
    EXPECT_FALSE(bordeo.BuscarObjetivo(TCasilla{-1, 0}, TCasilla{4, 4}));
    EXPECT_EQ(bordeo.DarNumeroBusqueda(), 0);
    CBordeoObstaculo2 bordeo2;
    ASSERT_EQ(bordeo2.Init(&Mapa()), 0);
    // The goal point (4.5, 4.5) is on the map, but the goal cell (5, 4) is not, which is enough
    // for a refusal. Contornear takes no cell and refuses the point at x 7.5.
    EXPECT_FALSE(bordeo2.Buscar(P(0.5f, 0.5f), P(4.5f, 4.5f), 5, 4));
    EXPECT_FALSE(bordeo2.Contornear(P(0.5f, 0.5f), P(7.5f, 4.5f)));
    EXPECT_EQ(bordeo2.DarSalida().DarNumElementos(), 0);
}

TEST_F(VariantesBusquedaTest, ContourRunOnAFreeLineOpensNothing) {
    Llano(10, 10);
    CBordeoObstaculo2 bordeo;
    ASSERT_EQ(bordeo.Init(&Mapa()), 0);
    // True means that the straight line reached the end; with no wall to follow, neither list gets
    // an entry.
    EXPECT_TRUE(bordeo.Contornear(P(1.5f, 1.5f), P(8.5f, 6.5f)));
    EXPECT_EQ(bordeo.DarAbiertos().DarNumElementos(), 0);
    EXPECT_EQ(bordeo.DarSalida().DarNumElementos(), 0);
}

TEST_F(VariantesBusquedaTest, ContourRunStartsBothWaysAndFollowsOneHandAlongTheWall) {
    Cargar({"..........",
            "....x.....",
            "....x.....",
            "....x.....",
            "....x.....",
            ".........."});
    CBordeoObstaculo2 bordeo;
    ASSERT_EQ(bordeo.Init(&Mapa()), 0);
    // The line along row 2 is stopped by the wall at (4, 2), so the run returns false even though
    // there is a way round. What matters here is the starts and steps it leaves behind.
    EXPECT_FALSE(bordeo.Contornear(P(1.5f, 2.5f), P(8.5f, 2.5f)));
    // The starts lie beside the wall at (4, 2), one each way along it.
    const CListaCandidatosBordeo& abiertos = bordeo.DarAbiertos();
    ASSERT_GE(abiertos.DarNumElementos(), 2);
    ASSERT_LE(abiertos.DarNumElementos(), 4);
    bool haciaArriba = false;
    bool haciaAbajo = false;
    for (auto* c = abiertos.DarCabeza(); c; c = c->siguiente) {
        const TCandidatoBordeo& inicioContorno = c->elemento;
        // The starts stand in column 3 with the wall one step east. They must lie both above and
        // below row 2, or the contour could be followed in one direction only.
        EXPECT_EQ(inicioContorno.x, 3);
        EXPECT_EQ(inicioContorno.dx, 1);
        EXPECT_EQ(inicioContorno.dz, 0);
        haciaArriba = haciaArriba || inicioContorno.z < 2;
        haciaAbajo = haciaAbajo || inicioContorno.z > 2;
    }
    EXPECT_TRUE(haciaArriba);
    EXPECT_TRUE(haciaAbajo);
    // Each step goes to a neighbour, keeping an orthogonal wall cell at its side.
    const CListaCandidatosBordeo& salida = bordeo.DarSalida();
    ASSERT_GT(salida.DarNumElementos(), 2);
    // The steps are checked as a chain that begins at the head of the open list, so the first
    // output cell must be a neighbour of that start.
    TCandidatoBordeo anterior = abiertos.DarCabeza()->elemento;
    for (auto* c = salida.DarCabeza(); c; c = c->siguiente) {
        const TCandidatoBordeo& paso = c->elemento;
        EXPECT_LE(std::abs(paso.x - anterior.x), 1);
        EXPECT_LE(std::abs(paso.z - anterior.z), 1);
        // Exactly one of dx and dz is 1 or -1. Adding them to the step's cell must give a blocked
        // cell, also where the contour turns round the wall's end.
        EXPECT_EQ(std::abs(paso.dx) + std::abs(paso.dz), 1);
        EXPECT_FALSE(Mapa().EsCasillaTransitable(paso.x + paso.dx, paso.z + paso.dz,
                                                 kMascaraCasilla, kMascaraTerreno, false));
        anterior = paso;
    }
}

// --- the next turn of a route ---

TEST(SiguienteGiroRutaTest, FindsTheFirstTurnAheadOfWhereItStarts) {
    // The turns are at places 1 and 4; the expected answers in the table refer to these positions.
    const int32_t tipos[] = {TRAMO_RECTO, TRAMO_GIRO, TRAMO_PUNTO, TRAMO_RECTO, TRAMO_GIRO,
                             TRAMO_RECTO};
    // The vector gets its full size at once, because the list keeps the addresses of its elements.
    std::vector<TTramoRuta> tramos(std::size(tipos));
    CLista<TTramoRuta*> ruta;
    std::vector<const TNodoTramo*> nodos;
    for (size_t i = 0; i < tramos.size(); i++) {
        tramos[i].nTipo = tipos[i];
        nodos.push_back(ruta.Anyadir(&tramos[i]));
    }
    struct TCaso {
        const char* nombre;
        int actual;     // index of the link being followed, -1 none
        int delCamino;  // index of the link the path object names, -1 none
        int giro;       // index of the answer, -1 none
    };
    // In the fourth case the followed link is 0, whose next turn is 1, but the path names link 3,
    // so the answer is 4. In the second case the search starts on turn 1 and must go past it to 4.
    const TCaso casos[] = {
        {"from a straight section", 0, -1, 1},
        {"a turn passes itself over", 1, -1, 4},
        {"waypoints and straights are walked past", 2, -1, 4},
        {"the path object's section comes first", 0, 3, 4},
        {"no turn ahead", 4, -1, -1},
        {"the last link", 5, -1, -1},
        {"nothing to start from", -1, -1, -1},
    };
    // Turns -1 into a null link, so a missing start and a missing answer are written the same way
    // in the table.
    auto nodo = [&nodos](int i) { return i < 0 ? nullptr : nodos[static_cast<size_t>(i)]; };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(DarSiguienteGiroRuta(nodo(caso.actual), nodo(caso.delCamino)), nodo(caso.giro));
    }
}

}  // namespace
