// The path object: way points leg by leg over the local A*, the exact ends, gates ahead, the
// shortcuts and the range goal; and the A* line test and save form around it.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "map/AEstrella.h"
#include "map/Camino.h"
#include "map/GestorCaminos.h"
#include "tests/map/CaminosPrueba.h"

namespace {

// Checks paths end to end: a text or random map is loaded into the world, the path manager is
// initialised over it, a path is prepared between two points, and repeated Avanzar calls hand out
// its way points in batches. Two answers come back from Avanzar, and the tests keep them apart:
// the return value says whether more is to come, ok says whether the step worked. The map must be
// complete before the manager's Init. Further tests save and load paths, spoil the saved bytes,
// and hold the legs against the line test LineaLibreCeldas.
constexpr TClaseMovimiento kClase{0x1080C1, 0x904, 0};

// Compares the coordinates exactly, without tolerance, so a start or goal moved to its cell's
// centre is caught. The size assertion keeps the loop inside both vectors, but a failed one leaves
// only this helper and the calling test goes on.
void EsperarPuntos(const CListaPuntosCamino& lista, const std::vector<TVector2D>& esperados) {
    std::vector<TVector2D> puntos = Puntos(lista);
    ASSERT_EQ(puntos.size(), esperados.size());
    for (size_t i = 0; i < puntos.size(); i++) {
        EXPECT_EQ(puntos[i].x, esperados[i].x) << i;
        EXPECT_EQ(puntos[i].z, esperados[i].z) << i;
    }
}

class CaminoTest : public ::testing::Test {
protected:
    // A failed assertion here makes googletest skip the test body, so no test runs on a world that
    // could not be reset.
    void SetUp() override { ASSERT_EQ(mundo.Reiniciar(), 0); }

    CMapaLogico& Mapa() { return mundo.DarMapa(); }
    // Map first, manager second: gestor.Init is given the filled map. A test that writes the cells
    // itself has to call gestor.Init itself afterwards.
    void Cargar(std::initializer_list<const char*> filas) {
        ASSERT_EQ(CargarMapaAscii(&Mapa(), &mundo, filas), 0);
        ASSERT_EQ(gestor.Init(&Mapa()), 0);
    }
    // True when a path was found and camino now holds it. With the default player of -1 the
    // request belongs to no particular player; the gate test passes real ones.
    bool Preparar(TVector2D inicio, TVector2D meta, int jugador = -1) {
        return gestor.PrepararCamino(&camino, inicio, meta, kClase.mascaraCasilla,
                                     kClase.mascaraTerreno, kClase.variante, jugador);
    }

    // True saves the object, false loads into it. Both directions share contexto, so a world set
    // on it stays in force for the loads that follow.
    int Pasar(bool escribir, CCamino* objeto) {
        return fichero.Pasar(escribir, objeto, &contexto);
    }

    CFicheroPrueba fichero{"camino"};
    // Members are destroyed in reverse order, so the path goes before the manager it refers to,
    // and the manager before the world whose map it was given.
    CMundo mundo;
    CGestorCaminos gestor;
    CCamino camino;
    CListaPuntosCamino puntos;
    CContextoSerializacion contexto;
};

TEST_F(CaminoTest, OneRegionRunsFromTheExactStartToTheExactGoal) {
    Cargar({"............", "............", "............", "............"});
    ASSERT_TRUE(Preparar(CrearVector2D(1.3f, 0.7f), CrearVector2D(9.6f, 3.2f)));
    // The batch that ends the path says so: false with ok set.
    bool ok = false;
    EXPECT_FALSE(camino.Avanzar(&puntos, &ok, nullptr));
    EXPECT_TRUE(ok);
    EsperarPuntos(puntos, {CrearVector2D(1.3f, 0.7f), CrearVector2D(9.6f, 3.2f)});
    // The single region was used up by the batch, which is why the call above had nothing more to
    // announce.
    EXPECT_EQ(camino.DarRegiones().DarNumElementos(), 0);
    // Used up: nothing more.
    EXPECT_FALSE(camino.Avanzar(&puntos, &ok, nullptr));
    // The list held two points before the call. Finding it empty shows that Avanzar clears it
    // first and does not append to the previous batch.
    EXPECT_EQ(puntos.DarNumElementos(), 0);
}

TEST_F(CaminoTest, EqualStartAndGoalCellsGiveTwoPoints) {
    Cargar({"......", "......", "......"});
    // Both points lie in cell (2, 1). There is no cell to step to, yet the troop still has to move
    // within the cell, so both exact points are expected.
    ASSERT_TRUE(Preparar(CrearVector2D(2.2f, 1.1f), CrearVector2D(2.9f, 1.8f)));
    bool ok = false;
    EXPECT_FALSE(camino.Avanzar(&puntos, &ok, nullptr));
    EXPECT_TRUE(ok);
    EsperarPuntos(puntos, {CrearVector2D(2.2f, 1.1f), CrearVector2D(2.9f, 1.8f)});
}

TEST_F(CaminoTest, TwoLegsShareTheirJunctionCellOnce) {
    // An L-shaped corridor: along row 1, then up column 9 into the upper leaves.
    std::vector<std::string> filas(16, std::string(16, '#'));
    // The two loops meet at cell (9, 1), the corner of the L. Everything else stays rock, so there
    // is just one way through.
    for (int x = 1; x <= 9; x++) {
        filas[1][x] = '.';
    }
    for (int y = 1; y <= 14; y++) {
        filas[y][9] = '.';
    }
    // Cargar takes only literal rows, so the map is built cell by cell here, and the manager's
    // Init has to follow by hand once the last cell is set.
    ASSERT_EQ(Mapa().Init(&mundo, 16, 16), 0);
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 16; x++) {
            uint32_t palabra = PalabraDeCaracter(filas[y][x]);
            Mapa().PonerCasilla(y, x, TCasillaLogica{{palabra, palabra}});
        }
    }
    ASSERT_EQ(gestor.Init(&Mapa()), 0);
    ASSERT_TRUE(Preparar(CrearVector2D(1.5f, 1.5f), CrearVector2D(9.5f, 14.2f)));
    ASSERT_EQ(camino.DarRegiones().DarNumElementos(), 3);
    bool ok = false;
    EXPECT_FALSE(camino.Avanzar(&puntos, &ok, nullptr));
    EXPECT_TRUE(ok);
    // The inner points are the centres of cells (8, 1) and (9, 2): the path takes the bend
    // diagonally, so the corner cell (9, 1) gives no point. The three regions fit in one batch,
    // and nowhere along column 9 does a join between legs leave an extra or doubled point.
    EsperarPuntos(puntos, {CrearVector2D(1.5f, 1.5f), CrearVector2D(8.5f, 1.5f),
                           CrearVector2D(9.5f, 2.5f), CrearVector2D(9.5f, 14.2f)});
}

TEST_F(CaminoTest, AGateAheadWaitsUntilTheTroopStandsBeforeIt) {
    CPuerta* puerta = CargarFortalezaConPuerta(&mundo, 1);
    puerta->PonerVista(2, kEstructuraVista, 100);
    // Init comes after the fortress and its gate are in the map, so the regions are built with
    // them in place.
    ASSERT_EQ(gestor.Init(&Mapa()), 0);

    // The start is on the open right side, the goal inside the fortress of player 1. The wall
    // fills column 8 except for the gate at (8, 8), so the owner's path has to go through it.
    ASSERT_TRUE(Preparar(CrearVector2D(12.5f, 9.5f), CrearVector2D(3.5f, 9.5f), 1));
    // For player 2 the same gate is another's, and no other way in exists.
    EXPECT_FALSE(Preparar(CrearVector2D(12.5f, 9.6f), CrearVector2D(3.5f, 9.5f), 2));
    // The refused request used the same path object, so the owner's path is prepared again before
    // it is advanced.
    ASSERT_TRUE(Preparar(CrearVector2D(12.5f, 9.5f), CrearVector2D(3.5f, 9.5f), 1));
    TVector2D lejos = CrearVector2D(12.5f, 3.5f);  // in the region below the gate's
    bool ok = false;
    // The third kind of answer: true with ok set and no points means wait and ask again. It is
    // neither the end of the path nor a failure.
    EXPECT_TRUE(camino.Avanzar(&puntos, &ok, &lejos));
    EXPECT_TRUE(ok);
    EXPECT_EQ(puntos.DarNumElementos(), 0);
    // Both regions are still there, so waiting used nothing up and a later call can go on from the
    // same place.
    EXPECT_EQ(camino.DarRegiones().DarNumElementos(), 2);
    // Standing before the gate, the troop gets the points through it.
    TVector2D antes = CrearVector2D(12.5f, 9.5f);
    EXPECT_FALSE(camino.Avanzar(&puntos, &ok, &antes));
    EXPECT_TRUE(ok);
    // Has to be fatal: an empty list would have no head or tail to read below.
    ASSERT_GE(puntos.DarNumElementos(), 2);
    EXPECT_EQ(puntos.DarCabeza()->elemento.x, 12.5f);
    EXPECT_EQ(puntos.DarCola()->elemento.x, 3.5f);
}

TEST_F(CaminoTest, ARangeGoalEndsAtTheFirstCellWithinTheHeightAdjustedRange) {
    // The target's own cell, column 11, is rock. A plain goal there could not be stood on, but a
    // range goal only needs a passable cell near enough.
    Cargar({"..........##"});
    // The world's ground rises 2 from column 7 on: the ground height and the range searches read
    // the same grid.
    ASSERT_EQ(mundo.DarAlturasTerreno().Init(12, 1), 0);
    for (int x = 7; x < 12; x++) {
        mundo.DarAlturasTerreno().PonerAlturaCasilla(x, 0, 2.0f);
    }
    // Column 6's last half slopes up to the raised cells' shared samples.
    EXPECT_EQ(Mapa().DarAlturaSuelo(CrearVector2D(6.4f, 0.5f)), 0.0f);
    // The slope climbs from 0 at 6.5 to 2 at 7.0, so at 6.9 it has done 0.4 of 0.5: 2 * 0.8 = 1.6.
    // The fraction is not exact in binary, hence the tolerant comparison.
    EXPECT_FLOAT_EQ(Mapa().DarAlturaSuelo(CrearVector2D(6.9f, 0.5f)), 1.6f);
    EXPECT_EQ(Mapa().DarAlturaSuelo(CrearVector2D(7.0f, 0.5f)), 2.0f);
    // Target 2 units up at (11.5, 0.5), range 3: from ground 2 high the reach is the full 3.
    auto preparar = [&](float altura) {
        return gestor.PrepararCaminoAlcance(&camino, CrearVector3(1.5f, 0.0f, 0.5f),
                                            CrearVector3(11.5f, altura, 0.5f),
                                            kClase.mascaraCasilla, kClase.mascaraTerreno,
                                            kClase.variante, -1, 3.0f);
    };
    ASSERT_TRUE(preparar(2.0f));
    bool ok = false;
    EXPECT_FALSE(camino.Avanzar(&puntos, &ok, nullptr));
    EXPECT_TRUE(ok);
    // Cell 8's centre at 8.5 is exactly 3 from the target and does not end the path yet; 9.5, at a
    // distance of 2, does. The end is a cell centre, as no exact goal point applies here.
    EsperarPuntos(puntos, {CrearVector2D(1.5f, 0.5f), CrearVector2D(9.5f, 0.5f)});
    // On flat ground the target stands 2 above: the reach shrinks to 1 and nothing is in range.
    // Standing 10 above, nothing is left of the range at all: no cell reaches it.
    mundo.DarAlturasTerreno().End();
    EXPECT_EQ(Mapa().DarAlturaSuelo(CrearVector2D(7.0f, 0.5f)), 0.0f);
    // The last passable centre, 9.5, is 2 away from the target. A height of 2 leaves a reach of 3
    // - 2 = 1, which is too short, and a height of 10 would make it negative.
    for (float altura : {2.0f, 10.0f}) {
        SCOPED_TRACE(altura);
        EXPECT_FALSE(preparar(altura));
    }
}

// A range goal with no range left to stop short is the goal itself, as the legs already take it:
// the path runs round the rocks to the exact goal point.
TEST_F(CaminoTest, ARangeGoalWithoutARangeRunsToTheGoalItself) {
    Cargar({"........", "..####..", "........"});
    // 5e-7 stands for a range that is not zero but too small to matter; it has to behave just like
    // 0.
    for (float alcance : {0.0f, 5e-7f}) {
        SCOPED_TRACE(alcance);
        ASSERT_TRUE(gestor.PrepararCaminoAlcance(
            &camino, CrearVector3(1.5f, 0.0f, 0.5f), CrearVector3(6.2f, 0.0f, 2.7f),
            kClase.mascaraCasilla, kClase.mascaraTerreno, kClase.variante, -1, alcance));
        bool ok = false;
        EXPECT_FALSE(camino.Avanzar(&puntos, &ok, nullptr));
        EXPECT_TRUE(ok);
        ASSERT_GE(puntos.DarNumElementos(), 2);
        EXPECT_EQ(puntos.DarCola()->elemento.x, 6.2f);
        EXPECT_EQ(puntos.DarCola()->elemento.z, 2.7f);
        // Drops the finished path, so the second range starts with an object that holds none.
        camino.Invalidar();
    }
}

TEST_F(CaminoTest, ALongPathComesInBatches) {
    Cargar({"............................................................",
            "............................................................"});
    ASSERT_TRUE(Preparar(CrearVector2D(0.5f, 0.5f), CrearVector2D(59.5f, 1.5f)));
    int llamadas = 0;
    bool ok = true;
    bool mas = true;
    TVector2D ultimo;
    // The limit of 20 calls ends the loop even if Avanzar kept promising more; the checks on the
    // last point would then fail instead of the test hanging.
    while (mas && llamadas < 20) {
        mas = camino.Avanzar(&puntos, &ok, nullptr);
        llamadas++;
        ASSERT_TRUE(ok);
        // No gate and no troop position are involved, so an empty batch cannot mean waiting here.
        // It also protects the read of the tail below.
        ASSERT_GT(puntos.DarNumElementos(), 0);
        ultimo = puntos.DarCola()->elemento;
        // The path's current point follows the last point handed out, which is where the next
        // batch has to carry on.
        EXPECT_EQ(camino.DarPuntoActual().x, ultimo.x);
    }
    EXPECT_GT(llamadas, 1);
    EXPECT_EQ(ultimo.x, 59.5f);
    EXPECT_EQ(ultimo.z, 1.5f);
}

TEST_F(CaminoTest, AValidPathSavesAndLoadsWithItsRegions) {
    Cargar({"................................"});
    ASSERT_TRUE(Preparar(CrearVector2D(0.5f, 0.5f), CrearVector2D(30.5f, 0.5f)));
    ASSERT_EQ(Pasar(true, &camino), 0);
    // Copied out now because the second save below writes to the same file.
    const std::vector<uint8_t> guardado = fichero.Contenido();
    CCamino leido;
    EXPECT_NE(Pasar(false, &leido), 0);  // no path manager to find its planner in
    leido.PonerGestor(&gestor);
    ASSERT_EQ(Pasar(false, &leido), 0);
    // Saving the loaded path again and comparing bytes covers every saved field, including those
    // without an accessor.
    ASSERT_EQ(Pasar(true, &leido), 0);
    EXPECT_EQ(fichero.Contenido(), guardado);
    EXPECT_TRUE(leido.EsValido());
    // The very same planner object is expected: loading looks it up in the manager and does not
    // build another.
    EXPECT_EQ(leido.DarPlanificador(), camino.DarPlanificador());
    ASSERT_EQ(leido.DarRegiones().DarNumElementos(), camino.DarRegiones().DarNumElementos());
    EXPECT_EQ(leido.DarRegiones().DarCola()->elemento, camino.DarRegiones().DarCola()->elemento);
    bool ok = false;
    leido.Avanzar(&puntos, &ok, nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(puntos.DarCabeza()->elemento.x, 0.5f);
    // Invalidar tells whether there was a valid path to drop, so the second call answers false.
    EXPECT_TRUE(camino.Invalidar());
    EXPECT_FALSE(camino.Invalidar());
}

TEST_F(CaminoTest, APathLoadedWithoutAManagerTakesTheWorldsAndGoesStaleWithItsRebuild) {
    ASSERT_EQ(CargarMapaAscii(&Mapa(), &mundo, {"................................"}), 0);
    // The path has to come from the world's own manager, since that is the one a load falls back
    // on; the fixture's gestor stays unused.
    ASSERT_EQ(mundo.PrepararCaminos(), 0);
    CGestorCaminos& delMundo = mundo.DarGestorCaminos();
    ASSERT_TRUE(delMundo.PrepararCamino(&camino, CrearVector2D(0.5f, 0.5f),
                                        CrearVector2D(30.5f, 0.5f), kClase.mascaraCasilla,
                                        kClase.mascaraTerreno, kClase.variante, -1));
    ASSERT_EQ(Pasar(true, &camino), 0);
    // The loaded object is given no manager of its own, so the world in the context is its only
    // way to one.
    contexto.PonerMundo(&mundo);
    CCamino leido;
    ASSERT_EQ(Pasar(false, &leido), 0);
    EXPECT_EQ(leido.DarGestor(), &delMundo);
    EXPECT_EQ(leido.DarPlanificador(), camino.DarPlanificador());
    EXPECT_TRUE(leido.EsValido());

    // After the rebuild neither path reads the old planners: both save as not valid.
    ASSERT_EQ(mundo.PrepararCaminos(), 0);
    // Nobody told the path about the rebuild; it finds out by itself when asked. Being stale
    // already, it also has nothing left for Invalidar to drop.
    EXPECT_FALSE(leido.EsValido());
    EXPECT_FALSE(leido.Invalidar());
    ASSERT_EQ(Pasar(true, &camino), 0);
    // A path that is not valid saves as its valid byte alone, 0, with no fields after it.
    EXPECT_EQ(fichero.Contenido(), std::vector<uint8_t>{0});
}

TEST_F(CaminoTest, ADamagedPathSaveFailsTheLoad) {
    Cargar({"................................"});
    ASSERT_TRUE(Preparar(CrearVector2D(0.5f, 0.5f), CrearVector2D(30.5f, 0.5f)));
    ASSERT_EQ(Pasar(true, &camino), 0);
    const std::vector<uint8_t> bytes = fichero.Contenido();
    struct Caso {
        const char* nombre;
        // The valid byte is at 0, so the goal point starts at 1, and its two 4-byte floats put the
        // current point at 9.
        size_t desplazamiento;  // after the valid byte: goal, current point, heights, cells...
        float valor;
        bool entero;
    };
    // The map is 32 x 1, so columns run from 0 to 31 and 32 is the first one off it. Each value
    // lands on one field that a load has to check before using it.
    const Caso casos[] = {
        {"goal point off the map", 1, -5.0f, false},
        {"current point off the map", 9, 40.0f, false},
        {"goal cell off the map", 25, 32.0f, true},
        {"start cell off the map", 33, -1.0f, true},
        {"a region cell off the map", 68, 99.0f, true},
        {"a class without a planner", 55, 1.0f, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A fresh copy for each case, so exactly one field is wrong at a time.
        std::vector<uint8_t> danyados = bytes;
        int32_t entero = static_cast<int32_t>(caso.valor);
        // Copied as bytes because offsets such as 1 and 9 are not aligned for a float or an int.
        std::memcpy(danyados.data() + caso.desplazamiento,
                    caso.entero ? static_cast<const void*>(&entero) : &caso.valor, 4);
        fichero.Escribir(danyados, danyados.size());
        CCamino leido;
        leido.PonerGestor(&gestor);
        EXPECT_NE(Pasar(false, &leido), 0);
        EXPECT_FALSE(leido.EsValido());
        // Even when the bad field comes after others that were read well, nothing half loaded may
        // stay behind.
        EXPECT_EQ(leido.DarRegiones().DarNumElementos(), 0);
    }
    // One byte short: each field present is good, but the last one cannot be read in full.
    fichero.Escribir(bytes, bytes.size() - 1);
    CCamino cortado;
    cortado.PonerGestor(&gestor);
    EXPECT_NE(Pasar(false, &cortado), 0);
    EXPECT_FALSE(cortado.EsValido());
}

TEST_F(CaminoTest, ADetourAroundARockKeepsItsApex) {
    // The rock sits on the corridor's middle row: the straight leg from the start would run
    // through it, so the cell the path turns at stays.
    Cargar({"........", "........", "...#....", "........", "........"});
    ASSERT_TRUE(Preparar(CrearVector2D(1.5f, 2.5f), CrearVector2D(5.5f, 2.5f)));
    bool ok = false;
    EXPECT_FALSE(camino.Avanzar(&puntos, &ok, nullptr));
    EXPECT_TRUE(ok);
    std::vector<TVector2D> ruta = Puntos(puntos);
    // Start, goal and at least one turning point between them; two points would be the straight
    // line through the rock at (3, 2).
    ASSERT_GE(ruta.size(), 3u);
    for (size_t i = 1; i < ruta.size(); i++) {
        EXPECT_TRUE(LineaLibreCeldas(&Mapa(), CasillaDeMapa(ruta[i - 1]), CasillaDeMapa(ruta[i]),
                                     kClase.mascaraCasilla, kClase.mascaraTerreno,
                                     kClase.variante))
            << "leg " << i;
    }
}

// Every leg of every path over maps with scattered rocks crosses only passable cells, and each
// path runs from the exact start to the exact goal.
TEST_F(CaminoTest, PathsOverScatteredRocksNeverCrossARock) {
    constexpr int kLado = 30;
    // Fixed seeds give the same rocks on each run, and the trace below names the seed and both
    // points of a failing path.
    for (uint32_t semilla : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        std::minstd_rand azar(semilla);
        ASSERT_EQ(Mapa().Init(&mundo, kLado, kLado), 0);
        for (int y = 0; y < kLado; y++) {
            for (int x = 0; x < kLado; x++) {
                // About one cell in five becomes rock: enough to force detours while most pairs
                // stay connected.
                uint32_t palabra = azar() % 100 < 20 ? FLAG_NOPASABLE : 0u;
                Mapa().PonerCasilla(y, x, TCasillaLogica{{palabra, palabra}});
            }
        }
        ASSERT_EQ(gestor.Init(&Mapa()), 0);
        for (int intento = 0; intento < 30; intento++) {
            // The fractions 0.3, 0.6, 0.8 and 0.2 keep both ends off the cell centres, so an end
            // rounded to a centre fails the exact comparisons below.
            TVector2D inicio = CrearVector2D(static_cast<float>(azar() % kLado) + 0.3f,
                                             static_cast<float>(azar() % kLado) + 0.6f);
            TVector2D meta = CrearVector2D(static_cast<float>(azar() % kLado) + 0.8f,
                                           static_cast<float>(azar() % kLado) + 0.2f);
            SCOPED_TRACE(testing::Message() << "seed " << semilla << " from " << inicio.x << ","
                                            << inicio.z << " to " << meta.x << "," << meta.z);
            // Random points may fall on rock or in a closed pocket. Such pairs are skipped, as
            // only paths that were found are judged here.
            if (!Mapa().EsPuntoTransitable(inicio, kClase.mascaraCasilla, kClase.mascaraTerreno,
                                           false) ||
                !Preparar(inicio, meta)) {
                continue;
            }
            std::vector<TVector2D> ruta;
            bool ok = true;
            bool mas = true;
            for (int lote = 0; mas && ok && lote < 100; lote++) {
                mas = camino.Avanzar(&puntos, &ok, nullptr);
                std::vector<TVector2D> nuevos = Puntos(puntos);
                // Each call replaces the list, so the batches are joined here. That way the leg
                // from one batch's last point to the next one's first is tested too.
                ruta.insert(ruta.end(), nuevos.begin(), nuevos.end());
            }
            if (!ok) {
                continue;  // the regions joined, but no cell path did
            }
            ASSERT_GE(ruta.size(), 2u);
            EXPECT_EQ(ruta.front().x, inicio.x);
            EXPECT_EQ(ruta.front().z, inicio.z);
            EXPECT_EQ(ruta.back().x, meta.x);
            EXPECT_EQ(ruta.back().z, meta.z);
            for (size_t i = 1; i < ruta.size(); i++) {
                EXPECT_TRUE(LineaLibreCeldas(&Mapa(), CasillaDeMapa(ruta[i - 1]),
                                             CasillaDeMapa(ruta[i]), kClase.mascaraCasilla,
                                             kClase.mascaraTerreno, kClase.variante))
                    << "leg " << i << " from " << ruta[i - 1].x << "," << ruta[i - 1].z << " to "
                    << ruta[i].x << "," << ruta[i].z;
            }
        }
    }
}

TEST_F(CaminoTest, StraightLinesMayPassACornerButNotCutOne) {
    Cargar({"....", ".#..", "...."});
    struct Caso {
        TCasilla a;
        TCasilla b;
        bool libre;
    };
    // The rock is at (1, 1). From (0, 0) to (3, 1) the line between centres crosses into row 1 at
    // x = 2.0, just touching the rock's corner, and is free; to (2, 1) it crosses at x = 1.5,
    // inside the rock, and is not. From (0, 1) to (1, 0) it passes the rock's corner diagonally,
    // which is allowed.
    const Caso casos[] = {
        {{0, 0}, {3, 0}, true},  {{0, 0}, {2, 2}, false}, {{0, 1}, {1, 0}, true},
        {{0, 0}, {3, 1}, true},  {{0, 1}, {3, 1}, false}, {{0, 0}, {2, 1}, false},
        {{2, 2}, {2, 2}, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.a.x << "," << caso.a.y << " -> " << caso.b.x
                                        << "," << caso.b.y);
        EXPECT_EQ(LineaLibreCeldas(&Mapa(), caso.a, caso.b, kClase.mascaraCasilla,
                                   kClase.mascaraTerreno, kClase.variante),
                  caso.libre);
        // The answer must not depend on direction, so each pair is tested backwards as well.
        EXPECT_EQ(LineaLibreCeldas(&Mapa(), caso.b, caso.a, kClase.mascaraCasilla,
                                   kClase.mascaraTerreno, kClase.variante),
                  caso.libre);
    }
}

}  // namespace
