// A civilization's exploration grid and the explorer troops that walk it: the blocks over the map
// and their flags, the refresh from the visibility map, the enemies in sight, the choice of the
// next block and of a cell in it, the sightings, the flight from threats, the debug view and both
// saves.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ExploracionTropa.h"
#include "combat/MapaExploracion.h"
#include "map/IRenderContext.h"
#include "map/MapaLogico.h"
#include "orders/Aleatorio.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/map/MapaAscii.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

using prueba::TBytesArchivo;

// A render context that keeps the colours of the quads and counts the lines.
class CContextoDibujo : public IRenderContext {
public:
    // Lines are only tallied: the total, and how many had exactly the colour 0xFF000000. A test
    // that expects both counts to be equal thereby requires that no line used another colour.
    void DibujarLinea3D(const TVector3&, const TVector3&, uint32_t color) override {
        lineas++;
        negras += color == 0xFF000000 ? 1 : 0;
    }
    void DibujarCirculo3D(const TVector3&, float, const TCuaternion&, uint32_t) override {}
    // The number of points is ignored and puntos[2] is read, so the caller must pass at least
    // three. Both vectors grow together, so one index names the same quad in each until a test
    // clears one of them.
    void DibujarPoligono3D(int, const TVector3* puntos, uint32_t color) override {
        colores.push_back(color);
        esquinas.push_back(puntos[2]);
    }
    bool DarRayoPantalla(float, float, TVector3*, TVector3*) const override { return false; }

    std::vector<uint32_t> colores;
    std::vector<TVector3> esquinas;
    int lineas = 0;
    int negras = 0;
};

class ExploracionTest : public ::testing::Test {
protected:
    // The world is restarted before the unit types are made, and both types share the one
    // formation, estandar, which the troops are handed by address too.
    void SetUp() override {
        // Every test draws from the same state, whichever tests ran before it.
        PonerSemillaAleatorio(1);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        estandar.minimoUnidades = 1;
        estandar.flags = FLAG_MOVIBLE;
        explorador = CDefinicionesTropaPrueba::Unidad("EXPLORADOR", "EXPLORADOR", -1, "CUADRO");
        explorador->flags = FLAG_EXPLORADOR;
        // The class of the common foot path planner.
        explorador->flagsNoPasables =
            FLAG_NOPASABLE | FLAG_PENDIENTE2 | FLAG_PENDIENTE3 | FLAG_FIN_ESCENARIO;
        explorador->mascaraTerreno = 0x804;
        explorador->formacionEstandar = &estandar;
        soldado = CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA_LIGERA", -1, "CUADRO");
        soldado->formacionEstandar = &estandar;
    }
    // Runs before the members are destroyed, so the world is unloaded while the formation its
    // troops point to still exists. Many tests write no save, so the result of the removal is
    // ignored.
    void TearDown() override {
        mundo.Descargar();
        std::remove(ruta.c_str());
    }

    // A map of ancho x alto cells of the character, with the cells given drawn over it.
    struct TCeldaDibujada {
        int x;
        int z;
        char c;
    };
    // An ASSERT inside a helper returns from the helper alone: if Init fails, the test that called
    // it carries on. Call this before Bandos, because the sides take their grids from the map as
    // it is then.
    void Mapa(int ancho, int alto, char fondo = '.', std::vector<TCeldaDibujada> celdas = {}) {
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, ancho, alto), 0);
        for (int z = 0; z < alto; z++) {
            for (int x = 0; x < ancho; x++) {
                const uint32_t palabra = PalabraDeCaracter(fondo);
                // PonerCasilla takes the row z first and x second, the reverse of the order in
                // TCeldaDibujada. Both words of the cell get the same value.
                mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{palabra, palabra}});
            }
        }
        // Drawn after the background, so these cells replace it. With a '#' background the list
        // therefore names the only free cells of the map.
        for (const TCeldaDibujada& celda : celdas) {
            const uint32_t palabra = PalabraDeCaracter(celda.c);
            mundo.DarMapa().PonerCasilla(celda.z, celda.x, TCasillaLogica{{palabra, palabra}});
        }
    }
    // Sides on the map made so far, each its own player, with a visibility map each.
    void Bandos(int numero, const char* tipoUltimo = "HUMANA") {
        // Side i is player i and lands at bandos[i] as long as bandos was empty, which is why
        // tests that rebuild the world clear it first. Bandos(3, "NEUTRAL") gives two HUMANA sides
        // and one NEUTRAL.
        for (int i = 0; i < numero; i++) {
            const std::string nombre = "BANDO" + std::to_string(i);
            CCivilizacion* civ = mundo.CrearCivilizacion(nombre.c_str(), nullptr, i,
                                                         i == numero - 1 ? tipoUltimo : "HUMANA");
            ASSERT_NE(civ, nullptr);
            bandos.push_back(civ);
        }
        // The visibility maps come last, once all the sides exist, with the number of sides as
        // their count.
        mundo.CrearMapasVisibilidad(true, numero);
    }
    CMapaExploracion& Rejilla(int bando = 0) { return *bandos[bando]->DarMapaExploracion(); }
    // The troop is set up, given its formation and then added to its side; joining is the step
    // that gives an explorer its grid. x and z are in map cells. Nothing in the fixture deletes
    // the troop.
    CTropa* Tropa(int bando, const char* tipo, float x, float z) {
        auto* tropa = new CTropa;
        EXPECT_EQ(tropa->Init(0.0f, tipo, CrearVector3(x, 0.0f, z), &mundo.DarMapa(), &mundo), 0);
        tropa->PonerDefFormacion(&estandar);
        EXPECT_TRUE(bandos[bando]->AnyadirTropa(tropa));
        return tropa;
    }
    // Every cell of the side's visibility map seen by one troop (or by none).
    void Ver(int bando, bool visto) {
        // This changes the visibility map alone. The blocks of the grid keep their old nVisto
        // until the grid is next refreshed.
        CMapaVisibilidad* mapa = bandos[bando]->DarMapaVisibilidad();
        for (int z = 0; z < mapa->DarAlto(); z++) {
            for (int x = 0; x < mapa->DarAncho(); x++) {
                mapa->PonerCelda(x, z, visto ? 0x81 : 0);
            }
        }
    }
    void VerTodasLasCeldas(int bando, int32_t visto) {
        // Writes the blocks' counts directly, without the visibility map. An explorer considers
        // blocks at 0, so tests fill the grid with a non-zero count and then put back to 0 just
        // the blocks they want on offer.
        for (int i = 0; i < kDivisionesExploracion; i++) {
            for (int j = 0; j < kDivisionesExploracion; j++) {
                Rejilla(bando).DarCelda(i, j)->nVisto = visto;
            }
        }
    }
    // Moves the world's clock on. Tests still call the update of the side, the grid or the
    // explorer themselves to see its effect at a chosen tick.
    void AvanzarTicks(int n) {
        for (int i = 0; i < n; i++) {
            mundo.ActualizarEscenarioYScript();
        }
    }
    // The last move the troop's controller was asked for.
    static TVector2D UltimoDestino(const CTropa* tropa) {
        const TOrdenTropa& orden = tropa->DarControl().DarUltimaOrden();
        return CrearVector2D(orden.x, orden.z);
    }
    // Writes or reads through the same path, so a read gets whatever the last write or
    // prueba::Escribir left there. The context always carries the world, while side and troop may
    // be null. The tests expect 0 for success and 1 for a refused file.
    template <class T>
    int Pasar(T* objeto, bool escribir, CCivilizacion* civ = nullptr, CTropa* tropa = nullptr) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerCivilizacion(civ);
        contexto.PonerTropa(tropa);
        return prueba::PasarObjeto(ruta, escribir, objeto, &contexto);
    }

    CDefinicionesTropaPrueba definiciones;
    CMundo mundo;
    CDefFormacion estandar;
    TDefUnidad* explorador = nullptr;
    TDefUnidad* soldado = nullptr;
    std::vector<CCivilizacion*> bandos;
    std::string ruta = prueba::RutaTemporal("exploracion", "rejilla.sav");
};

// --- the grid ---

TEST_F(ExploracionTest, BlocksAreWholeTenthsOfTheMapWithRowsAlongX) {
    // 95 / 10 gives blocks 9 cells wide, so ten of them cover cells 0 to 89 and the last 5 cells
    // on each axis belong to no block.
    Mapa(95, 95);
    Bandos(1);
    CMapaExploracion& rejilla = Rejilla();
    EXPECT_EQ(rejilla.DarAnchoCelda(), 9);
    // Row 9 runs along x from 9 * 9 = 81, and column 2 along z from 2 * 9 = 18. The upper limits
    // 90 and 27 are exclusive.
    const TCeldaExploracion* ultima = rejilla.DarCelda(9, 2);
    ASSERT_NE(ultima, nullptr);
    EXPECT_EQ(ultima->nX0, 81);
    EXPECT_EQ(ultima->nX1, 90);
    EXPECT_EQ(ultima->nZ0, 18);
    EXPECT_EQ(ultima->nZ1, 27);
    EXPECT_EQ(ultima->nFila, 9);
    EXPECT_EQ(ultima->nColumna, 2);
    // The edges matter here: 89.9 is still in row 9 while 90.0 is outside, and 9.0 already belongs
    // to column 1. For -0.5, cutting -0.5 / 9 to a whole number would give row 0, so negative
    // points need their own rejection.
    const struct {
        float x, z;
        int fila, columna;  // -1: no block
    } casos[] = {
        {0.0f, 0.0f, 0, 0},   {8.9f, 9.0f, 0, 1},   {20.5f, 45.0f, 2, 5}, {89.9f, 0.0f, 9, 0},
        {90.0f, 0.0f, -1, -1}, {0.0f, 94.0f, -1, -1}, {-0.5f, 3.0f, -1, -1},
    };
    for (const auto& caso : casos) {
        const TCeldaExploracion* celda = rejilla.CeldaEnPunto(CrearVector2D(caso.x, caso.z));
        if (caso.fila < 0) {
            EXPECT_EQ(celda, nullptr) << caso.x << " " << caso.z;
        } else {
            EXPECT_EQ(celda, rejilla.DarCelda(caso.fila, caso.columna)) << caso.x << " " << caso.z;
        }
    }
}

TEST_F(ExploracionTest, WallAndFortressCellsFlagTheirBlocks) {
    // Blocks are 4 cells wide: (5, 5) falls in block (1, 1), (39, 0) in (9, 0), and both (12, 30)
    // and (13, 30) in (3, 7), where the two flags must add up instead of one replacing the other.
    Mapa(40, 40, '.', {{5, 5, 'm'}, {39, 0, 'I'}, {12, 30, 'm'}, {13, 30, 'I'}});
    Bandos(1);
    const struct {
        int fila, columna;
        int32_t flags;
    } casos[] = {
        {1, 1, kCeldaExploracionMuralla},
        {9, 0, kCeldaExploracionInterior},
        {3, 7, kCeldaExploracionMuralla | kCeldaExploracionInterior},
        {0, 0, 0},
    };
    // No refresh is called before this, so the flags must already be in place once the sides have
    // been made.
    for (const auto& caso : casos) {
        EXPECT_EQ(Rejilla().DarCelda(caso.fila, caso.columna)->nFlags, caso.flags)
            << caso.fila << " " << caso.columna;
    }
}

TEST_F(ExploracionTest, ABlockIsSeenWhileItsCentreIsVisibleThenCountsDown) {
    Mapa(40, 40);
    Bandos(1);
    CMapaExploracion& rejilla = Rejilla();
    TCeldaExploracion* celda = rejilla.DarCelda(1, 1);
    CMapaVisibilidad* vista = bandos[0]->DarMapaVisibilidad();
    // Block (1, 1) covers cells 4 to 7, so its centre is 4 + 4 / 2 = 6 on each axis. This one cell
    // decides for the whole block; its other 15 cells stay unseen.
    vista->PonerCelda(6, 6, 0x81);
    rejilla.Actualizar();
    EXPECT_EQ(celda->nVisto, kVistoExploracion);
    EXPECT_EQ(rejilla.DarCelda(1, 2)->nVisto, 0) << "an unseen block stays at 0";
    vista->PonerCelda(6, 6, 0x80);  // seen by nobody now
    rejilla.Actualizar();
    EXPECT_EQ(celda->nVisto, kVistoExploracion - 1);
    vista->PonerCelda(6, 6, 0x03);  // still fading: shown
    rejilla.Actualizar();
    EXPECT_EQ(celda->nVisto, kVistoExploracion);

    rejilla.PonerVisibilidad(nullptr);
    // With a visibility map attached, this cell would cost the block one count at the next
    // refresh. An unchanged count therefore shows that the refresh did nothing.
    vista->PonerCelda(6, 6, 0);
    rejilla.Actualizar();
    EXPECT_EQ(celda->nVisto, kVistoExploracion) << "without a visibility map nothing moves";
}

TEST_F(ExploracionTest, TheCivilizationRefreshesItsGridMoreThanThirtyTicksApart) {
    Mapa(40, 40);
    Bandos(1);
    Ver(0, true);
    // Everything is already visible, so a refresh at this point would show in the counts. At tick
    // 30 the gap is not yet more than 30; at 31 it is, and the side then notes 31 as the tick of
    // its last refresh.
    AvanzarTicks(30);
    bandos[0]->Actualizar();
    EXPECT_EQ(Rejilla().DarCelda(0, 0)->nVisto, 0);
    AvanzarTicks(1);
    bandos[0]->Actualizar();
    EXPECT_EQ(Rejilla().DarCelda(0, 0)->nVisto, kVistoExploracion);
    EXPECT_EQ(bandos[0]->DarTickPercepcion(), 31u);
}

TEST_F(ExploracionTest, EnemiesInSightAreTheVisibleOrThoseAttackingAnAlly) {
    Mapa(60, 60);
    Bandos(3, "NEUTRAL");
    // The mask holds one bit per player number, so this is the bit that makes a troop visible to
    // side 0.
    const int32_t vistaPor0 = 1 << bandos[0]->DarJugador();
    // The search is centred on (10, 10) with radius 5. The troops at distance 4 differ only in why
    // they count: vista by its mask, atacante by its target, oculta by neither. Lejos is visible
    // but 5.5 away, and neutral is visible and near but no enemy.
    CTropa* vista = Tropa(1, "SOLDADO", 14.0f, 10.0f);
    vista->PonerMascaraVisibilidad(vistaPor0);
    CTropa* oculta = Tropa(1, "SOLDADO", 10.0f, 14.0f);
    CTropa* atacante = Tropa(1, "SOLDADO", 6.0f, 10.0f);
    CTropa* propia = Tropa(0, "SOLDADO", 10.0f, 6.0f);
    propia->PonerMascaraVisibilidad(vistaPor0);
    atacante->DarComportamiento()->PonerObjetivoActual(propia->DarHandle(), false);
    CTropa* neutral = Tropa(2, "SOLDADO", 11.0f, 11.0f);
    neutral->PonerMascaraVisibilidad(vistaPor0);
    CTropa* lejos = Tropa(1, "SOLDADO", 10.0f, 15.5f);
    lejos->PonerMascaraVisibilidad(vistaPor0);

    CLista<int32_t> ids;
    (void)ids.Anyadir(99);
    // With false as the last argument the list is emptied first, so the 99 put in beforehand must
    // be gone from the result.
    Rejilla().BuscarTropasEnemigasVistas(CrearVector2D(10.0f, 10.0f), &ids, 5.0f, false);
    std::vector<int32_t> halladas;
    for (auto* nodo = ids.DarCabeza(); nodo; nodo = nodo->siguiente) {
        halladas.push_back(nodo->elemento);
    }
    // Both lists are sorted because the order in which troops are found is not part of what is
    // checked.
    std::sort(halladas.begin(), halladas.end());
    std::vector<int32_t> esperadas = {vista->DarHandle(), atacante->DarHandle()};
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(halladas, esperadas);
    // Neither troop was given a target, so vista is listed through its mask alone.
    EXPECT_FALSE(EsObjetivoAtaqueAliado(vista, bandos[0]));
    EXPECT_FALSE(EsObjetivoAtaqueAliado(oculta, bandos[0]));

    // Kept entries stay and none is listed twice.
    Rejilla().BuscarTropasEnemigasVistas(CrearVector2D(10.0f, 10.0f), &ids, 5.0f, true);
    EXPECT_EQ(ids.DarNumElementos(), 2);
    Rejilla().PonerVisibilidad(nullptr);
    // The same false that emptied the list above has no effect here: the missing visibility map
    // ends the search before the list is cleared.
    Rejilla().BuscarTropasEnemigasVistas(CrearVector2D(10.0f, 10.0f), &ids, 5.0f, false);
    EXPECT_EQ(ids.DarNumElementos(), 2) << "without a visibility map the list is left alone";
}

TEST_F(ExploracionTest, TheDebugViewColoursEachBlockByItsState) {
    Mapa(40, 40, '.', {{5, 5, 'm'}});
    Bandos(1);
    Rejilla().DarCelda(0, 0)->nVisto = 3;
    Rejilla().DarCelda(1, 1)->nVisto = 3;  // seen wins over the wall flag
    CContextoDibujo dibujo;
    Rejilla().DibujarDepuracion(&dibujo);
    // One quad for each of the 10 x 10 blocks, and four border lines for each quad, which makes
    // the 400 below.
    ASSERT_EQ(dibujo.colores.size(), 100u);
    EXPECT_EQ(dibujo.lineas, 400);
    EXPECT_EQ(dibujo.negras, 400);
    EXPECT_EQ(dibujo.colores[0], 0x770000FFu);
    // Quads come row by row, so index 11 is block (1, 1) and index 12 is block (1, 2).
    EXPECT_EQ(dibujo.colores[11], 0x770000FFu);
    EXPECT_EQ(dibujo.colores[12], 0x77FF0000u);
    // Block (1, 2) spans x 4 to 8 and z 8 to 12, so the third point of its quad is the corner with
    // both upper limits.
    EXPECT_EQ(dibujo.esquinas[12].x, 8.0f);
    EXPECT_EQ(dibujo.esquinas[12].z, 12.0f);
    Rejilla().DarCelda(1, 1)->nVisto = 0;
    // Cleared so that index 11 means block (1, 1) again in the second drawing.
    dibujo.colores.clear();
    Rejilla().DibujarDepuracion(&dibujo);
    EXPECT_EQ(dibujo.colores[11], 0x77FFFF00u);
}

TEST_F(ExploracionTest, TheGridRoundTripsAndRefusesOtherCountsAndBlocksOffTheMap) {
    Mapa(40, 40, '.', {{5, 5, 'm'}});
    Bandos(1);
    Rejilla().DarCelda(3, 4)->nVisto = 17;
    ASSERT_EQ(Pasar(&Rejilla(), true), 0);
    const TBytesArchivo guardado = prueba::Leer(ruta);
    // A grid that was never set up: its map, side and visibility map have to be found again
    // through the context, and the flags and limits of its blocks come from the file.
    CMapaExploracion leida;
    ASSERT_EQ(Pasar(&leida, false, bandos[0]), 0);
    EXPECT_TRUE(leida.EstaIniciado());
    EXPECT_EQ(leida.DarMapa(), &mundo.DarMapa());
    EXPECT_EQ(leida.DarCivilizacion(), bandos[0]);
    EXPECT_EQ(leida.DarVisibilidad(), bandos[0]->DarMapaVisibilidad());
    EXPECT_EQ(leida.DarCelda(3, 4)->nVisto, 17);
    EXPECT_EQ(leida.DarCelda(1, 1)->nFlags, kCeldaExploracionMuralla);
    EXPECT_EQ(leida.DarCelda(1, 1)->nX1, 8);
    // Saving the loaded grid must give the same bytes, which also covers fields that are not
    // compared one by one above.
    ASSERT_EQ(Pasar(&leida, true), 0);
    EXPECT_EQ(prueba::Leer(ruta), guardado);

    // Rows and columns lead the block; each block opens with its presence byte, then its flags
    // byte, its count seen and its first cell.
    constexpr size_t kBloque = 1 + 1 + 4 * 7;
    // Numbers are stored low byte first. The blocks start at 8, after the two counts; 8 + 2 + 4 is
    // the first cell of the first block, and 0x7F in its second byte turns 0 into 32512, far
    // beyond a map of 40. The last case lies just past the 100 blocks of 30 bytes.
    const struct {
        const char* caso;
        size_t posicion;
        uint8_t valor;
    } danyos[] = {
        {"9 rows", 0, 9},
        {"11 columns", 4, 11},
        {"a block past the map", 8 + 2 + 4 + 1, 0x7F},
        {"an unknown visibility map", 8 + 100 * kBloque + 1, 7},
    };
    // Each case starts from the intact bytes and a new grid, so a refusal can come only from the
    // one changed byte.
    for (const auto& danyo : danyos) {
        TBytesArchivo bytes = guardado;
        bytes[danyo.posicion] = danyo.valor;
        prueba::Escribir(ruta, bytes);
        CMapaExploracion otra;
        EXPECT_EQ(Pasar(&otra, false, bandos[0]), 1) << danyo.caso;
    }
    // 20 bytes hold both counts but only 12 of the 30 bytes of the first block, so reading must
    // fail partway through.
    prueba::Escribir(ruta, TBytesArchivo(guardado.begin(), guardado.begin() + 20));
    CMapaExploracion corta;
    EXPECT_EQ(Pasar(&corta, false, bandos[0]), 1);
}

TEST_F(ExploracionTest, TheCivilizationSavesItsGridInItsBlock) {
    Mapa(40, 40);
    Bandos(1);
    Rejilla().DarCelda(2, 2)->nVisto = 5;
    ASSERT_EQ(Pasar(bandos[0], true), 0);
    CCivilizacion leida;
    // No side is passed in the context, so the grid has to take its owner from the civilization
    // being read. The owner is then the new object and not the one that was saved.
    ASSERT_EQ(Pasar(&leida, false), 0);
    ASSERT_NE(leida.DarMapaExploracion(), nullptr);
    EXPECT_EQ(leida.DarMapaExploracion()->DarCelda(2, 2)->nVisto, 5);
    EXPECT_EQ(leida.DarMapaExploracion()->DarCivilizacion(), &leida);
}

// --- the explorer ---

TEST_F(ExploracionTest, AnExplorerTakesItsCivilizationsGridAndStepsOnlyWhileExploring) {
    Mapa(40, 40);
    Bandos(2);
    // Without the path planners no safe route can be planned, and the last check, which waits for
    // an order, could not hold.
    ASSERT_EQ(mundo.PrepararCaminos(), 0);
    CTropa* tropa = Tropa(0, "EXPLORADOR", 5.0f, 5.0f);
    ASSERT_NE(tropa->DarExploracion(), nullptr);
    EXPECT_EQ(tropa->DarExploracion()->DarMapaExploracion(), &Rejilla(0));
    // Leaving a side takes away the grid but does not destroy the troop, which goes on to join the
    // other side.
    bandos[0]->QuitarTropa(tropa);
    EXPECT_EQ(tropa->DarExploracion()->DarMapaExploracion(), nullptr);
    ASSERT_TRUE(bandos[1]->AnyadirTropa(tropa));
    EXPECT_EQ(tropa->DarExploracion()->DarMapaExploracion(), &Rejilla(1));

    const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
    tropa->Actualizar();
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes) << "not exploring: no step";
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EXPLORANDO);
    tropa->Actualizar();
    EXPECT_GT(tropa->DarControl().DarNumOrdenes(), ordenes);
}

TEST_F(ExploracionTest, ScoringDrawsOncePerScoredBlockAndFlaggedBlocksScoreNothing) {
    Mapa(40, 40, '.', {{5, 5, 'm'}});
    Bandos(1);
    CTropa* tropa = Tropa(0, "EXPLORADOR", 5.0f, 5.0f);
    CExploracionTropa* exploracion = tropa->DarExploracion();
    // Set after the troop is made, so that draws during its creation cannot disturb the count.
    PonerSemillaAleatorio(1234);
    EXPECT_EQ(exploracion->PuntuarCelda(*Rejilla().DarCelda(1, 1)), 0);
    EXPECT_EQ(DarSemillaAleatorio(), 1234u) << "a flagged block draws nothing";

    // Four blocks end up at 0, but (1, 1) is flagged and left out, so three are scored. The
    // generator must then stand exactly three steps past 1234, which also shows that the rest of
    // the choice draws nothing.
    VerTodasLasCeldas(0, 1);
    const int sinExplorar[][2] = {{0, 0}, {4, 7}, {9, 9}};
    for (const auto& celda : sinExplorar) {
        Rejilla().DarCelda(celda[0], celda[1])->nVisto = 0;
    }
    Rejilla().DarCelda(1, 1)->nVisto = 0;  // flagged: not listed
    TVector2D punto;
    int32_t idMuralla = 0;
    (void)exploracion->ElegirDestino(&punto, &idMuralla);
    uint32_t esperada = 1234;
    for (int i = 0; i < 3; i++) {
        esperada = SiguienteSemillaAleatorio(esperada);
    }
    EXPECT_EQ(DarSemillaAleatorio(), esperada);
}

TEST_F(ExploracionTest, AFarBlockWithUnexploredNeighboursScoresMore) {
    Mapa(100, 100);
    Bandos(1);
    // The distance is the sum over both axes: from (5, 5) to (95, 95) it is 90 + 90 = 180, not the
    // 127 or so of a straight line.
    CTropa* tropa = Tropa(0, "EXPLORADOR", 5.0f, 5.0f);
    CExploracionTropa* exploracion = tropa->DarExploracion();
    VerTodasLasCeldas(0, 1);
    // Block (9, 9): centre (95, 95), 180 cells away, no unexplored neighbour: 1 + random.
    Rejilla().DarCelda(9, 9)->nVisto = 0;
    // Block (1, 1): centre (15, 15), 20 away, its 8 neighbours unexplored: 16 + random.
    for (int i = 0; i <= 2; i++) {
        for (int j = 0; j <= 2; j++) {
            Rejilla().DarCelda(i, j)->nVisto = 0;
        }
    }
    // The draw adds 0 to 5, hence the ranges 1 to 6 and 16 to 21. They do not overlap, so the
    // surrounded block wins whatever the draw.
    for (uint32_t semilla : {1u, 77u, 4000u}) {
        PonerSemillaAleatorio(semilla);
        const int32_t lejos = exploracion->PuntuarCelda(*Rejilla().DarCelda(9, 9));
        EXPECT_GE(lejos, 1);
        EXPECT_LE(lejos, 6);
        const int32_t rodeada = exploracion->PuntuarCelda(*Rejilla().DarCelda(1, 1));
        EXPECT_GE(rodeada, 16);
        EXPECT_LE(rodeada, 21);
    }
}

TEST_F(ExploracionTest, CellsAreOfferedInWideningRowsRoundTheCentre) {
    // Block (1, 1) of a 40 x 40 map: cells 4..7 each way, centre (6, 6).
    const struct {
        const char* caso;
        std::vector<TCeldaDibujada> libres;
        bool hallado;
        int x, z;
    } casos[] = {
        {"row cz - 1 starts at cx + 1", {{7, 5, '.'}, {6, 5, '.'}}, true, 7, 5},
        {"then cx", {{6, 5, '.'}, {4, 6, '.'}}, true, 6, 5},
        {"row cz + 2 from cx - 2", {{4, 8, '.'}, {7, 8, '.'}}, false, 0, 0},
        {"row cz + 2 inside the block", {{5, 7, '.'}}, false, 0, 0},
        {"the centre row is not tried", {{6, 6, '.'}, {5, 6, '.'}}, false, 0, 0},
    };
    for (const auto& caso : casos) {
        // Each case needs its own map, so the world is rebuilt as in SetUp. Without clearing
        // bandos, index 0 would still be the side of the unloaded world.
        mundo.Descargar();
        bandos.clear();
        ASSERT_EQ(mundo.Reiniciar(), 0);
        // All is blocked except the cells of the case, so the cell returned shows which one was
        // reached first.
        Mapa(40, 40, '#', caso.libres);
        Bandos(1);
        CTropa* tropa = Tropa(0, "EXPLORADOR", 5.5f, 5.5f);
        TVector2D punto;
        // Starts at 0 so that the -1 expected for an ordinary cell must have been written by the
        // search.
        int32_t idMuralla = 0;
        const bool hallado =
            tropa->DarExploracion()->BuscarPuntoEnCelda(*Rejilla().DarCelda(1, 1), &punto, &idMuralla);
        EXPECT_EQ(hallado, caso.hallado) << caso.caso;
        if (hallado) {
            // The point is the cell's own whole coordinates, without the half that would put it in
            // the middle of the cell.
            EXPECT_EQ(punto.x, static_cast<float>(caso.x)) << caso.caso;
            EXPECT_EQ(punto.z, static_cast<float>(caso.z)) << caso.caso;
            EXPECT_EQ(idMuralla, -1);
        }
    }
}

// A block 6 cells wide is needed to reach this row: cz + 2 = 11 is its last one, whereas in the
// 4-wide block of the previous test 6 + 2 = 8 already lies outside.
TEST_F(ExploracionTest, RowCzPlusTwoIsWalkedFromCxMinusTwo) {
    // Block (1, 1) of a 60 x 60 map: cells 6..11 each way, centre (9, 9). Row 8 is blocked, row
    // 11 has cells 7 and 10 free: the walk from x = 7 takes 7.
    Mapa(60, 60, '#', {{7, 11, '.'}, {10, 11, '.'}});
    Bandos(1);
    CTropa* tropa = Tropa(0, "EXPLORADOR", 8.5f, 8.5f);
    TVector2D punto;
    int32_t idMuralla = 0;
    ASSERT_TRUE(
        tropa->DarExploracion()->BuscarPuntoEnCelda(*Rejilla().DarCelda(1, 1), &punto, &idMuralla));
    EXPECT_EQ(punto.x, 7.0f);
    EXPECT_EQ(punto.z, 11.0f);
}

TEST_F(ExploracionTest, AnIdleExplorerStaysWhenEveryBlockIsSeenOrFlagged) {
    Mapa(40, 40, '.', {{5, 5, 'm'}});
    Bandos(1);
    CTropa* tropa = Tropa(0, "EXPLORADOR", 20.0f, 20.0f);
    VerTodasLasCeldas(0, 5);
    Rejilla().DarCelda(1, 1)->nVisto = 0;  // the wall block alone is left
    // The flag is set so that the explorer really looks for a block. The unchanged order count
    // then means that it found none, not that it was not exploring.
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EXPLORANDO);
    const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
    tropa->Actualizar();
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes);
}

TEST_F(ExploracionTest, ABlockWithoutASafeRouteIsLeftAsideForThirtyRefreshes) {
    Mapa(40, 40);
    Bandos(1);
    CTropa* tropa = Tropa(0, "EXPLORADOR", 5.0f, 5.0f);
    VerTodasLasCeldas(0, 5);
    // The only candidate. It is near and has no unexplored neighbours, so its score leans on the
    // draw, and the fixed seed from SetUp keeps the outcome the same on every run.
    Rejilla().DarCelda(3, 3)->nVisto = 0;
    // No path planners were made: no route can be planned.
    TVector2D punto;
    int32_t idMuralla = 0;
    EXPECT_FALSE(tropa->DarExploracion()->ElegirDestino(&punto, &idMuralla));
    // An unseen block loses one count per refresh, so this value wears down to 0 and the block
    // becomes a candidate again by itself.
    EXPECT_EQ(Rejilla().DarCelda(3, 3)->nVisto, kVistoSinRuta);
}

TEST_F(ExploracionTest, AnIdleExplorerMovesToItsChosenBlockAlongASafeRoute) {
    // Block (9, 9), centre (95, 95), is far enough to score above 0 whatever the draw.
    Mapa(100, 100);
    Bandos(1);
    ASSERT_EQ(mundo.PrepararCaminos(), 0);
    CTropa* tropa = Tropa(0, "EXPLORADOR", 5.0f, 5.0f);
    VerTodasLasCeldas(0, 5);
    Rejilla().DarCelda(9, 9)->nVisto = 0;
    TVector2D punto;
    int32_t idMuralla = 0;
    ASSERT_TRUE(tropa->DarExploracion()->ElegirDestino(&punto, &idMuralla));
    // The centre of the block is (95, 95), and the first cell offered is (cx + 1, cz - 1) = (96,
    // 94), free on this open map.
    EXPECT_EQ(punto.x, 96.0f);
    EXPECT_EQ(punto.z, 94.0f);
    EXPECT_GT(tropa->DarExploracion()->DarPuntosRuta().DarNumElementos(), 0);

    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EXPLORANDO);
    // The choice above left its route in the list. It is emptied so that the update has to choose
    // for itself; with one block on offer it must reach the same cell.
    tropa->DarExploracion()->DarPuntosRuta().Init();
    tropa->Actualizar();
    EXPECT_EQ(tropa->DarControl().DarUltimaOrden().codigo, OT_MOVER);
    EXPECT_EQ(UltimoDestino(tropa).x, 96.0f);
    EXPECT_EQ(UltimoDestino(tropa).z, 94.0f);
}

TEST_F(ExploracionTest, SightingsAreKeptFor150TicksUnseen) {
    Mapa(60, 60);
    Bandos(2);
    CTropa* tropa = Tropa(0, "EXPLORADOR", 10.0f, 10.0f);
    CTropa* enemiga = Tropa(1, "SOLDADO", 30.0f, 10.0f);
    enemiga->PonerMascaraVisibilidad(1 << bandos[0]->DarJugador());
    CExploracionTropa* exploracion = tropa->DarExploracion();
    // Moves the clock off 0, so that the tick stored with the sighting can be told from an unset
    // one.
    AvanzarTicks(4);
    exploracion->ActualizarEnemigos(kRadioEnemigosRuta);
    ASSERT_EQ(exploracion->DarEnemigos().DarNumElementos(), 1);
    const TAvistamiento& avistada = exploracion->DarEnemigos().DarCabeza()->elemento;
    EXPECT_EQ(avistada.id, enemiga->DarHandle());
    EXPECT_EQ(avistada.tick, 4);
    EXPECT_EQ(avistada.x, 30.0f);

    // From here the sighting is no longer renewed and ages from tick 4: at tick 154 it is 150 old
    // and kept, at 155 it is 151 old and dropped.
    enemiga->PonerMascaraVisibilidad(0);
    AvanzarTicks(150);
    exploracion->ActualizarEnemigos(kRadioEnemigosRuta);
    EXPECT_EQ(exploracion->DarEnemigos().DarNumElementos(), 1) << "150 ticks old: kept";
    AvanzarTicks(1);
    exploracion->ActualizarEnemigos(kRadioEnemigosRuta);
    EXPECT_EQ(exploracion->DarEnemigos().DarNumElementos(), 0) << "151 ticks old: dropped";
}

TEST_F(ExploracionTest, AQuietExplorerFleesAnEnemyWithinTwentyEveryEightTicks) {
    const struct {
        float distancia;
        bool huye;
    } casos[] = {{19.0f, true}, {21.0f, false}};
    for (const auto& caso : casos) {
        mundo.Descargar();
        bandos.clear();
        ASSERT_EQ(mundo.Reiniciar(), 0);
        Mapa(60, 60);
        Bandos(2);
        CTropa* tropa = Tropa(0, "EXPLORADOR", 30.0f, 30.0f);
        CTropa* enemiga = Tropa(1, "SOLDADO", 30.0f + caso.distancia, 30.0f);
        enemiga->PonerMascaraVisibilidad(1 << bandos[0]->DarJugador());
        // With no block to explore, a move order can come only from the flight.
        VerTodasLasCeldas(0, 5);  // nothing to explore
        tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EXPLORANDO);
        // The world's clock does not move in this test; the ticks counted are the troop's own
        // updates. The eighth one runs the threat check and records 8, whether or not the troop
        // flees.
        for (int i = 0; i < 7; i++) {
            tropa->Actualizar();
        }
        CExploracionTropa* exploracion = tropa->DarExploracion();
        EXPECT_EQ(exploracion->DarFlags() & kExploracionHuyendo, 0) << "not yet 8 ticks";
        EXPECT_EQ(exploracion->DarTickAmenazas(), 0u);
        tropa->Actualizar();
        EXPECT_EQ((exploracion->DarFlags() & kExploracionHuyendo) != 0, caso.huye)
            << caso.distancia;
        EXPECT_EQ(exploracion->DarTickAmenazas(), 8u);
        if (caso.huye) {
            // The enemy stands at x = 49, so the flight goes 9 cells straight away from it: 30 - 9
            // = 21, with z unchanged.
            EXPECT_EQ(UltimoDestino(tropa).x, 21.0f);
            EXPECT_EQ(UltimoDestino(tropa).z, 30.0f);
        }
    }
}

TEST_F(ExploracionTest, TheControllerRoundTripsAndRefusesCountsBeyondItsBytes) {
    Mapa(40, 40);
    Bandos(1);
    CTropa* tropa = Tropa(0, "EXPLORADOR", 5.0f, 5.0f);
    CExploracionTropa* exploracion = tropa->DarExploracion();
    (void)exploracion->DarPuntosRuta().Anyadir(CrearVector2D(1.5f, 2.5f));
    (void)exploracion->DarPuntosRuta().Anyadir(CrearVector2D(3.0f, 4.0f));
    (void)exploracion->DarEnemigos().Anyadir(TAvistamiento{7.0f, 8.0f, 42, 99});
    exploracion->PonerFlags(kExploracionPuntosEnCola | kExploracionHuyendo);
    ASSERT_EQ(Pasar(exploracion, true), 0);
    const TBytesArchivo guardado = prueba::Leer(ruta);
    // 12 bytes come first, then a count with two points of 8 bytes, a count with one sighting of
    // 16 bytes, and 8 closing bytes: 60 in all.
    EXPECT_EQ(guardado.size(), 12u + 4 + 16 + 4 + 16 + 8);

    CTropa* otra = Tropa(0, "SOLDADO", 1.0f, 1.0f);
    CExploracionTropa leida;
    ASSERT_EQ(Pasar(&leida, false, nullptr, otra), 0);
    EXPECT_TRUE(leida.EstaIniciado());
    EXPECT_EQ(leida.DarTropa(), otra);
    // Reading does not fetch the grid, even though otra already belongs to a side.
    EXPECT_EQ(leida.DarMapaExploracion(), nullptr);
    EXPECT_FLOAT_EQ(leida.DarPesoVecinas(), 2.0f);
    EXPECT_EQ(leida.DarPuntosRuta().DarNumElementos(), 2);
    EXPECT_EQ(leida.DarEnemigos().DarCabeza()->elemento.tick, 99);
    EXPECT_EQ(leida.DarFlags(), kExploracionPuntosEnCola | kExploracionHuyendo);
    ASSERT_EQ(Pasar(&leida, true), 0);
    EXPECT_EQ(prueba::Leer(ruta), guardado);

    // These are the low bytes of the two counts. 200 points would need 1600 bytes where 44 remain,
    // and 200 sightings 3200 where 24 remain, so both files must be refused.
    for (size_t posicion : {size_t{12}, size_t{12 + 4 + 16}}) {
        TBytesArchivo bytes = guardado;
        bytes[posicion] = 200;
        prueba::Escribir(ruta, bytes);
        CExploracionTropa danyada;
        EXPECT_EQ(Pasar(&danyada, false, nullptr, otra), 1) << posicion;
    }
}

TEST(PuntoHuidaTest, RunsAwayFromTheSightingsAlongALineTheMapAllows) {
    CMundo mundo;
    ASSERT_EQ(mundo.Reiniciar(), 0);
    ASSERT_EQ(mundo.DarMapa().Init(&mundo, 50, 50), 0);
    CTropa tropa;
    ASSERT_EQ(tropa.Init(&mundo), 0);
    // In the third case a flight of 9 straight away ends at 3 - 9 = -6. Even turned by 60 degrees
    // it still covers 9 * 0.5 = 4.5 along x and ends at -1.5, outside the map, so no point is
    // found.
    const struct {
        float x, z;
        std::vector<TVector2D> amenazas;
        bool hay;
        float hx, hz;
    } casos[] = {
        {20.0f, 20.0f, {{30.0f, 20.0f}}, true, 11.0f, 20.0f},
        {20.0f, 20.0f, {{20.0f, 25.0f}, {20.0f, 25.5f}}, true, 20.0f, 11.0f},
        // Every line within 60 degrees of straight away leaves the map.
        {3.0f, 20.0f, {{10.0f, 20.0f}}, false, 0.0f, 0.0f},
        // Two sightings on opposite sides: across the line that joins them.
        {20.0f, 20.0f, {{10.0f, 20.0f}, {30.0f, 20.0f}}, true, 20.0f, 29.0f},
        {20.0f, 20.0f, {}, false, 0.0f, 0.0f},
    };
    for (const auto& caso : casos) {
        tropa.PonerPosicion3D(CrearVector3(caso.x, 0.0f, caso.z));
        // A new list for each case, so that no threat carries over into the next one.
        CLista<TVector2D> amenazas;
        for (const TVector2D& amenaza : caso.amenazas) {
            (void)amenazas.Anyadir(amenaza);
        }
        // A value no case expects. When there is no way out, the point must still hold it, which
        // shows that a failed search leaves the caller's point untouched.
        TVector2D punto = CrearVector2D(-7.0f, -7.0f);
        EXPECT_EQ(BuscarPuntoHuida(&tropa, amenazas, 9.0f, &punto, mundo.DarMapa()), caso.hay)
            << caso.x;
        EXPECT_NEAR(punto.x, caso.hay ? caso.hx : -7.0f, 1e-4f) << caso.x;
        EXPECT_NEAR(punto.z, caso.hay ? caso.hz : -7.0f, 1e-4f) << caso.x;
    }
    mundo.Descargar();
}

}  // namespace
