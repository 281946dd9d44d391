// Visibility maps: which rows each tick ages, how fading cells hide the terrain, the debug
// switches, and the saved block with its checks.

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "tests/base/ArchivoPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/ITerrenoVisual.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"
#include "world/ServiciosPrueba.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Each switch is paired with the active bit, because a switch passed without it has no effect, as
// the test on showing everything checks.
constexpr uint32_t kVerTodo = kDepuracionActiva | kDepuracionVerTodo;
constexpr uint32_t kTerrenoDescubierto = kDepuracionActiva | kDepuracionTerrenoDescubierto;

// A terrain that keeps its revealed cells and counts its changed marks.
class CTerrenoPrueba : public ITerrenoVisual {
public:
    CTerrenoPrueba(int columnas, int filas) : columnas(columnas), filas(filas) {}
    int DarColumnas() const override { return columnas; }
    int DarFilas() const override { return filas; }
    // Cells are kept as {column, row}, and a set ignores repeats, so the tests see the final state
    // of the terrain and not how often a cell was written.
    void PonerCeldaVisible(int x, int z, bool revelada) override {
        if (revelada) {
            reveladas.insert({x, z});
        } else {
            reveladas.erase({x, z});
        }
    }
    void MarcarCambiado() override { cambios++; }
    bool Revelada(int x, int z) const { return reveladas.count({x, z}) != 0; }

    int columnas;
    int filas;
    std::set<std::pair<int, int>> reveladas;
    int cambios = 0;
};

// Gives all cells one known value, so that whatever differs afterwards was changed by the call
// under test.
void Llenar(CMapaVisibilidad* mapa, uint8_t valor) {
    for (int z = 0; z < mapa->DarAlto(); z++) {
        for (int x = 0; x < mapa->DarAncho(); x++) {
            mapa->PonerCelda(x, z, valor);
        }
    }
}

// The rows whose first cell changed from the value.
std::vector<int> FilasCambiadas(const CMapaVisibilidad& mapa, uint8_t antes) {
    std::vector<int> filas;
    for (int z = 0; z < mapa.DarAlto(); z++) {
        // Looking at the first cell is enough because these tests fill whole rows with one value
        // and expect whole rows to change together.
        if (mapa.DarCelda(0, z) != antes) {
            filas.push_back(z);
        }
    }
    return filas;
}

// The end is left out: Rango(2, 4) gives rows 2 and 3, and equal bounds would give an empty list.
std::vector<int> Rango(int primera, int ultima) {
    std::vector<int> filas;
    for (int z = primera; z < ultima; z++) {
        filas.push_back(z);
    }
    return filas;
}

// Rows per phase are the height divided by 7, rounded down. With 20 rows that is 2, so phases 0 to
// 5 cover rows 0 to 11 and phase 6 takes 12 to 19. With 5 rows it is 0, and the last phase does
// all the work.
TEST(MapaVisibilidadTest, EachPhaseAgesItsSeventhAndTheLastTakesTheRowsLeftOver) {
    struct TCaso {
        int alto;
        std::vector<std::vector<int>> filasPorFase;  // phases 0 to 6
    };
    const TCaso casos[] = {
        {20,
         {Rango(0, 2), Rango(2, 4), Rango(4, 6), Rango(6, 8), Rango(8, 10), Rango(10, 12),
          Rango(12, 20)}},
        {7, {{0}, {1}, {2}, {3}, {4}, {5}, {6}}},
        {5, {{}, {}, {}, {}, {}, {}, Rango(0, 5)}},
    };
    for (const TCaso& caso : casos) {
        CMapaVisibilidad mapa;
        // Init returns true when it fails, the reverse of the calls that return 0 for success,
        // hence ASSERT_FALSE.
        ASSERT_FALSE(mapa.Init(nullptr, 3, caso.alto, 0, 0));
        for (int fase = 0; fase < kFasesVisibilidad; fase++) {
            // Refilled before each phase, so a row that differs from 5 was aged by this phase and
            // not by an earlier one.
            Llenar(&mapa, 5);
            EXPECT_EQ(mapa.DarFase(), fase);
            mapa.Actualizar(0);
            EXPECT_EQ(FilasCambiadas(mapa, 5), caso.filasPorFase[fase])
                << caso.alto << " rows, phase " << fase;
        }
        EXPECT_EQ(mapa.DarFase(), 0) << "the phase wraps";
    }
}

class MapaVisibilidadTerrenoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Seven rows make one row per phase, so a full round touches each row exactly once and a
        // cell's value is the number of rounds it has left.
        ASSERT_FALSE(mapa.Init(&terreno, 4, 7, 2, 0));
        mapa.PonerControlaTerreno(true);
    }
    // A full round of phases: every cell ages once.
    void Vuelta(uint32_t depuracion = 0) {
        for (int i = 0; i < kFasesVisibilidad; i++) {
            mapa.Actualizar(depuracion);
        }
    }

    // Declared before the map, which holds a pointer to it, so the terrain is destroyed after the
    // map.
    CTerrenoPrueba terreno{4, 7};
    CMapaVisibilidad mapa;
};

TEST_F(MapaVisibilidadTerrenoTest, SeenCellsKeepAndFadingCellsHideTheTerrainWhenTheyRunOut) {
    // The high bit marks a cell as seen now and stops its ageing. The 0x02 beside it has no such
    // bit and lasts two rounds: 2 to 1 keeps the terrain shown, 1 to 0 hides it and reports one
    // change.
    mapa.PonerCelda(1, 1, 0x81);
    mapa.PonerCelda(2, 3, 0x02);
    terreno.PonerCeldaVisible(1, 1, true);
    terreno.PonerCeldaVisible(2, 3, true);
    Vuelta();
    EXPECT_EQ(mapa.DarCelda(2, 3), 0x01);
    EXPECT_TRUE(terreno.Revelada(2, 3));
    EXPECT_EQ(terreno.cambios, 0);
    Vuelta();
    EXPECT_EQ(mapa.DarCelda(2, 3), 0x00);
    EXPECT_FALSE(terreno.Revelada(2, 3)) << "hidden at the second pass";
    EXPECT_EQ(terreno.cambios, 1);
    // Two more rounds make sure that an empty cell stays at 0 and does not wrap to 0xFF, which
    // would read as seen.
    Vuelta();
    Vuelta();
    EXPECT_EQ(mapa.DarCelda(1, 1), 0x81) << "a seen cell never ages";
    EXPECT_TRUE(terreno.Revelada(1, 1));
    EXPECT_EQ(mapa.DarCelda(2, 3), 0x00);
}

// Rows wider than a machine word, with every kind of cell value at each place of the row: a pass
// ages exactly the fading cells and hides exactly those that run out.
TEST(MapaVisibilidadTest, APassAgesEveryFadingCellOfAWideRowAndOnlyThose) {
    // 37 cells are four words of eight and a tail of five, so the moving column visits each place
    // in a word and in the tail.
    constexpr int kAncho = 37;
    // The values sit at the edges of the rule: empty, running out, fading, the largest fading
    // value 0x7F, and the seen ones from 0x80 up.
    const uint8_t valores[] = {0x00, 0x01, 0x02, 0x7F, 0x80, 0x81, 0xFF, 0x40};
    for (uint8_t valor : valores) {
        for (int columna = 0; columna < kAncho; columna++) {
            CTerrenoPrueba terreno(kAncho, kFasesVisibilidad);
            CMapaVisibilidad mapa;
            ASSERT_FALSE(mapa.Init(&terreno, kAncho, kFasesVisibilidad, 0, 0));
            mapa.PonerControlaTerreno(true);
            // One seen cell in every row keeps the words round the tested cell from being empty.
            for (int z = 0; z < kFasesVisibilidad; z++) {
                // Nine columns further on, wrapping at 37, is always a column other than the
                // tested one, so the seen cell is never overwritten by the value set below.
                mapa.PonerCelda((columna + 9) % kAncho, z, 0x81);
            }
            mapa.PonerCelda(columna, 3, valor);
            terreno.PonerCeldaVisible(columna, 3, true);
            for (int i = 0; i < kFasesVisibilidad; i++) {
                mapa.Actualizar(0);
            }
            // Only a value with the seen bit clear and something left to count down is aged: 0x40
            // becomes 0x3F, while 0x00 and 0x80 stay as they are.
            const bool desvanece = (valor & kCeldaVistaAhora) == 0 && valor != 0;
            const uint8_t esperado = desvanece ? static_cast<uint8_t>(valor - 1) : valor;
            EXPECT_EQ(mapa.DarCelda(columna, 3), esperado)
                << "value " << int{valor} << " at column " << columna;
            // The cell was revealed by hand, so an initial 0x00 must stay revealed: the pass hides
            // a cell at the step from 1 to 0, not because it is empty. From the list, only 0x01
            // does that.
            EXPECT_EQ(terreno.Revelada(columna, 3), !(desvanece && esperado == 0))
                << "value " << int{valor} << " at column " << columna;
            // The neighbours must come through unchanged, which would catch a count-down in one
            // cell that borrows from the next cell of the same word.
            for (int z = 0; z < kFasesVisibilidad; z++) {
                EXPECT_EQ(mapa.DarCelda((columna + 9) % kAncho, z), 0x81);
            }
        }
    }
}

TEST_F(MapaVisibilidadTerrenoTest, TheTerrainIsLeftAloneByAMapThatDoesNotDriveItOrWhenUncovered) {
    const struct {
        bool controla;
        uint32_t depuracion;
    } casos[] = {{false, 0}, {true, kTerrenoDescubierto}};
    // Both cases take the cell from 1 to 0, the step that would normally hide the terrain. The
    // cell and the terrain are set again each time because the first case has already run the cell
    // out.
    for (const auto& caso : casos) {
        mapa.PonerControlaTerreno(caso.controla);
        mapa.PonerCelda(0, 0, 0x01);
        terreno.PonerCeldaVisible(0, 0, true);
        Vuelta(caso.depuracion);
        EXPECT_EQ(mapa.DarCelda(0, 0), 0x00) << "the cell still fades";
        EXPECT_TRUE(terreno.Revelada(0, 0));
        EXPECT_EQ(terreno.cambios, 0);
    }
}

TEST_F(MapaVisibilidadTerrenoTest, ShowingEverythingFillsWithOnesAndStopsFading) {
    ASSERT_FALSE(mapa.Init(&terreno, 4, 7, 2, kVerTodo));
    // An empty result means that no row differs from 1. A value of 1 would fade to 0 within one
    // round, so finding it again after the round shows that ageing has stopped.
    EXPECT_EQ(FilasCambiadas(mapa, 1), std::vector<int>{});
    EXPECT_EQ(mapa.DarCelda(3, 6), 1);
    Vuelta(kVerTodo);
    EXPECT_EQ(FilasCambiadas(mapa, 1), std::vector<int>{});
    EXPECT_EQ(mapa.DarFase(), 0) << "not even the phase moves";
    // The debug bit alone, or the switch without it, changes nothing.
    ASSERT_FALSE(mapa.Init(&terreno, 4, 7, 2, kDepuracionVerTodo));
    EXPECT_EQ(mapa.DarCelda(0, 0), 0);
}

TEST_F(MapaVisibilidadTerrenoTest, ResettingClearsOrMarksEveryCellSeenOnceWhenThereIsATerrain) {
    Llenar(&mapa, 0x03);
    // With a terrain, false marks each cell 0x81, which is seen with a count of 1, and true
    // empties the map. Without a terrain, false leaves the old 0x03 in place, as checked below.
    mapa.Reiniciar(false);
    EXPECT_EQ(FilasCambiadas(mapa, 0x81), std::vector<int>{});
    mapa.Reiniciar(true);
    EXPECT_EQ(FilasCambiadas(mapa, 0x00), std::vector<int>{});

    CMapaVisibilidad sinTerreno;
    ASSERT_FALSE(sinTerreno.Init(nullptr, 2, 2, 0, 0));
    Llenar(&sinTerreno, 0x03);
    sinTerreno.Reiniciar(false);
    EXPECT_EQ(FilasCambiadas(sinTerreno, 0x03), std::vector<int>{});
}

TEST_F(MapaVisibilidadTerrenoTest, RefreshingShowsFadingCellsOrTheWholeUncoveredTerrain) {
    mapa.PonerCelda(1, 2, 0x03);
    mapa.PonerCelda(2, 2, 0x82);
    // Reveals the fading cell at column 1, row 2 but not the 0x82 beside it: seen cells are not
    // shown by this call.
    mapa.RefrescarTerreno(&terreno, 0);
    EXPECT_EQ(terreno.reveladas, (std::set<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(terreno.cambios, 1);

    mapa.RefrescarTerreno(&terreno, kTerrenoDescubierto);
    EXPECT_EQ(terreno.reveladas.size(), 4u * 7u);

    mapa.RefrescarTerreno(&terreno, kVerTodo);
    EXPECT_EQ(mapa.DarCelda(2, 2), 1) << "every byte becomes 1 first";
}

TEST(MapaVisibilidadTest, ABadSizeLeavesTheMapInvalid) {
    CMapaVisibilidad mapa;
    // A negative side makes Init report failure with true. Zero by zero is accepted, and its
    // updates simply have no rows to age.
    EXPECT_TRUE(mapa.Init(nullptr, -1, 4, 0, 0));
    EXPECT_FALSE(mapa.EsValida());
    mapa.Actualizar(0);  // harmless on an invalid map
    EXPECT_FALSE(mapa.Init(nullptr, 0, 0, 0, 0)) << "an empty map is valid";
    mapa.Actualizar(0);
}

// --- saved block ---

using prueba::Pasar;
using prueba::Leer;
using prueba::Escribir;
using prueba::Anyadir32;

std::string Ruta(const char* nombre) {
    return prueba::RutaTemporal("visibilidad", nombre);
}

// The marker is stored as one length byte followed by that many bytes. The block carries it twice,
// after the civilization and after the terrain flag.
void AnyadirMarca(TBytes* bytes) {
    bytes->push_back(sizeof kMarcaArchivo);
    bytes->insert(bytes->end(), kMarcaArchivo, kMarcaArchivo + sizeof kMarcaArchivo);
}

// The block by hand: header, sizes, then the cells as {row, column, byte}, then the end marker.
TBytes Bloque(int32_t fase, int32_t filasPorFase, int32_t filas, int32_t columnas,
              const std::vector<std::vector<int32_t>>& celdas, bool conFin = true) {
    TBytes bytes;
    Anyadir32(&bytes, fase);
    Anyadir32(&bytes, filasPorFase);
    Anyadir32(&bytes, 3);  // civilization
    AnyadirMarca(&bytes);
    bytes.push_back(1);  // drives the terrain
    AnyadirMarca(&bytes);
    Anyadir32(&bytes, filas);
    Anyadir32(&bytes, columnas);
    for (const std::vector<int32_t>& celda : celdas) {
        // The file puts the row before the column, the reverse of PonerCelda, which takes the
        // column first.
        Anyadir32(&bytes, celda[0]);
        Anyadir32(&bytes, celda[1]);
        bytes.push_back(static_cast<uint8_t>(celda[2]));
    }
    // A pair of -1 ends the cells, since no count is written ahead of them. Leaving it out gives a
    // block that stops in the middle of the list.
    if (conFin) {
        Anyadir32(&bytes, -1);
        Anyadir32(&bytes, -1);
    }
    return bytes;
}

class GuardadoVisibilidadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        // The world has 5 columns and 14 rows, and a loaded block must match it. Fourteen rows
        // also mean two per phase, the figure the good blocks carry.
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 5, 14), 0);
        escenario.cargado = "escenario";
        // The terrain is not part of the saved block. A loaded map takes it from the scenery in
        // the context, so that has to be set before loading.
        escenario.terreno = &terreno;
        contexto.PonerMundo(&mundo);
        contexto.PonerEscenarioVisual(&escenario);
    }
    void TearDown() override { std::remove(ruta.c_str()); }

    int Guardar(CMapaVisibilidad* mapa) {
        return Pasar(ruta, true, [&](CArchivo* a) { return mapa->Serializar(a, &contexto); });
    }
    int Cargar(CMapaVisibilidad* mapa) {
        return Pasar(ruta, false, [&](CArchivo* a) { return mapa->Serializar(a, &contexto); });
    }

    CMundo mundo;
    CContextoSerializacion contexto;
    CTerrenoPrueba terreno{5, 14};
    CEscenarioVisualPrueba escenario;
    std::string ruta = Ruta("mapa.sav");
};

TEST_F(GuardadoVisibilidadTest, OnlyFadingCellsTravelAndTheMapSavesBackTheSame) {
    CMapaVisibilidad original;
    ASSERT_FALSE(original.Init(&terreno, 5, 14, 3, 0));
    original.PonerControlaTerreno(true);
    // Two updates move the phase to 2 before the cells are set, so the saved phase is not the
    // default 0 and the cells have not aged yet when they are saved.
    original.Actualizar(0);
    original.Actualizar(0);
    original.PonerCelda(4, 13, 0x02);
    original.PonerCelda(0, 0, 0x7F);
    original.PonerCelda(2, 5, 0x85);  // seen now: comes back with its viewers
    ASSERT_EQ(Guardar(&original), 0);
    TBytes primero = Leer(ruta);
    // The cells come out by row, although the last row was set first, and the seen 0x85 is
    // missing.
    EXPECT_EQ(primero, Bloque(2, 2, 14, 5, {{0, 0, 0x7F}, {13, 4, 0x02}}));

    CMapaVisibilidad leido;
    ASSERT_EQ(Cargar(&leido), 0);
    EXPECT_EQ(leido.DarTerreno(), &terreno) << "the scenery's terrain";
    EXPECT_TRUE(leido.EstaInicializada());
    EXPECT_EQ(leido.DarFase(), 2);
    EXPECT_EQ(leido.DarIndiceCivilizacion(), 3);
    EXPECT_TRUE(leido.ControlaTerreno());
    EXPECT_EQ(leido.DarCelda(4, 13), 0x02);
    EXPECT_EQ(leido.DarCelda(0, 0), 0x7F);
    EXPECT_EQ(leido.DarCelda(2, 5), 0x00) << "seen until its viewers reveal again";
    EXPECT_EQ(terreno.reveladas, (std::set<std::pair<int, int>>{{0, 0}, {4, 13}}))
        << "a map that drives the terrain shows its fading cells again";

    // The seen cell was already left out of the first file, so losing it on load does not change
    // the second one.
    ASSERT_EQ(Guardar(&leido), 0);
    EXPECT_EQ(Leer(ruta), primero);

    // The loaded cells fade on as the saved ones would: two rounds run out the last row's cell.
    for (int tick = 0; tick < 2 * kFasesVisibilidad; tick++) {
        leido.Actualizar(0);
    }
    EXPECT_EQ(leido.DarCelda(4, 13), 0x00);
    EXPECT_EQ(leido.DarCelda(0, 0), 0x7D);
}

// Nineteen columns: two whole words of eight cells and a tail of three. Fading cells at either
// end of a word and in the tail travel in row order; seen ones, alone in a word or beside a
// fading one, do not.
TEST_F(GuardadoVisibilidadTest, FadingCellsTravelInRowOrderWhereverTheyStandInARow) {
    CTerrenoPrueba ancho{19, 14};
    CMapaVisibilidad mapa;
    ASSERT_FALSE(mapa.Init(&ancho, 19, 14, 3, 0));
    mapa.PonerControlaTerreno(true);
    const std::vector<std::vector<int32_t>> desvaneciendo = {
        {0, 0, 0x01}, {0, 7, 0x7F}, {1, 8, 0x10}, {1, 15, 0x02}, {13, 16, 0x03}, {13, 18, 0x04}};
    for (const std::vector<int32_t>& celda : desvaneciendo) {
        // The table lists row, column and value as the block does, so the first two are swapped
        // for the setter.
        mapa.PonerCelda(celda[1], celda[0], static_cast<uint8_t>(celda[2]));
    }
    // Seen cells are placed beside fading ones in rows 0 and 1, alone in row 6 and in the tail of
    // row 13, and none of them may appear in the file.
    mapa.PonerCelda(1, 0, 0x81);
    mapa.PonerCelda(9, 1, 0x85);
    mapa.PonerCelda(3, 6, 0x81);
    mapa.PonerCelda(17, 13, 0x82);
    ASSERT_EQ(Guardar(&mapa), 0);
    EXPECT_EQ(Leer(ruta), Bloque(0, 2, 14, 19, desvaneciendo));
}

TEST_F(GuardadoVisibilidadTest, BadBlocksFailWithoutTouchingMemoryOutsideTheMap) {
    // The cell cases and the phase case spoil one thing in a block that fits the 5 by 14 world.
    // The huge size carries matching rows per phase, so the size itself must be refused. Seen and
    // empty cells are refused too, because a save writes fading cells only.
    const struct {
        const char* caso;
        TBytes bloque;
    } casos[] = {
        {"a row outside the map", Bloque(0, 2, 14, 5, {{14, 0, 1}})},
        {"a negative column", Bloque(0, 2, 14, 5, {{0, -2, 1}})},
        {"a column outside the map", Bloque(0, 2, 14, 5, {{0, 5, 1}})},
        {"a cell seen now", Bloque(0, 2, 14, 5, {{0, 0, 0x81}})},
        {"an empty cell", Bloque(0, 2, 14, 5, {{0, 0, 0}})},
        {"a size other than the world's", Bloque(0, 2, 14, 6, {})},
        {"a huge size", Bloque(0, 0x7FFFFFF / 7, 0x7FFFFFF, 0x7FFFFFF, {})},
        {"a negative size", Bloque(0, 0, -14, 5, {})},
        {"a phase out of range", Bloque(7, 2, 14, 5, {})},
        {"rows per phase that do not match", Bloque(0, 3, 14, 5, {})},
        {"no end marker", Bloque(0, 2, 14, 5, {{1, 1, 2}}, false)},
    };
    for (const auto& caso : casos) {
        Escribir(ruta, caso.bloque);
        CMapaVisibilidad mapa;
        EXPECT_EQ(Cargar(&mapa), 1) << caso.caso;
    }
}

TEST_F(GuardadoVisibilidadTest, WithoutAWorldAnySizeUpToTheLimitLoads) {
    // Clearing the context takes away both the world to compare sizes with and the scenery to take
    // a terrain from.
    contexto.Limpiar();
    // Phase 6 is the last valid one, and 3 rows divided by 7 give 0 rows per phase. The cell is
    // row 2, column 1, read back below as DarCelda(1, 2).
    Escribir(ruta, Bloque(6, 0, 3, 2, {{2, 1, 4}}));
    CMapaVisibilidad mapa;
    // Started with a terrain on purpose, so the null after the load shows that the load replaced
    // the pointer.
    ASSERT_FALSE(mapa.Init(&terreno, 2, 3, 0, 0));
    ASSERT_EQ(Cargar(&mapa), 0);
    EXPECT_EQ(mapa.DarTerreno(), nullptr) << "no scenery, no terrain";
    EXPECT_EQ(mapa.DarAlto(), 3);
    EXPECT_EQ(mapa.DarAncho(), 2);
    EXPECT_EQ(mapa.DarCelda(1, 2), 4);
    // The 1000 rows per phase agree with 7000 rows, so the block is consistent and fails only
    // because the height is over the limit.
    Escribir(ruta, Bloque(0, 1000, 7000, 2, {}));
    EXPECT_EQ(Cargar(&mapa), 1);
}

}  // namespace
