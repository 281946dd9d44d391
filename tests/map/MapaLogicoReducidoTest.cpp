// The reduced map: block words from their four cells, bridges on structure cells, the debug
// colours and triangles, and the saved block with its checks on sizes.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "map/MapaLogicoReducido.h"
#include "structures/Puente.h"
#include "tests/map/CaminosPrueba.h"
#include "tests/map/ContextoGrabador.h"
#include "tests/map/EstructurasPrueba.h"

namespace {

// Writes each value as four bytes, lowest first, so that saved data can be given as plain numbers:
// 0x10000 becomes 0, 0, 1, 0. The cast to unsigned comes before the shifts, so that -1 gives four
// 0xFF bytes.
std::vector<uint8_t> Enteros(std::initializer_list<int32_t> valores) {
    std::vector<uint8_t> bytes;
    for (int32_t valor : valores) {
        auto u = static_cast<uint32_t>(valor);
        for (int i = 0; i < 4; i++) {
            bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
        }
    }
    return bytes;
}

class MapaLogicoReducidoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        // Loading finds its map through this context, so the world must be set before any call to
        // Pasar.
        contexto.PonerMundo(&mundo);
    }

    CMapaLogico& Mapa() { return mundo.DarMapa(); }
    // Builds the map from the picture, then the blocks from the map. The order matters, since Init
    // reads the cells. A failed ASSERT leaves this helper but not the test that called it.
    void Cargar(std::initializer_list<const char*> filas) {
        ASSERT_EQ(CargarMapaAscii(&Mapa(), &mundo, filas), 0);
        ASSERT_EQ(reducido.Init(&Mapa()), 0);
    }
    // PonerCasilla takes the row z before the column x. Both words get the same value, so the
    // result does not hang on which of them the blocks are built from. The blocks keep their old
    // values until Construir or Init runs.
    void PonerPalabra(int x, int z, uint32_t palabra) {
        Mapa().PonerCasilla(z, x, TCasillaLogica{{palabra, palabra}});
    }
    // Saves when escribir is true and loads otherwise. The tests below expect 0 for success and 1
    // for data that is refused.
    int Pasar(bool escribir, CMapaLogicoReducido* objeto) {
        return fichero.Pasar(escribir, objeto, &contexto);
    }

    CFicheroPrueba fichero{"reducido"};
    CMundo mundo;
    CContextoSerializacion contexto;
    // Declared last and so destroyed first, while the world that owns its map still exists.
    CMapaLogicoReducido reducido;
};

// Each picture is 2 x 2 cells and so makes one block. The terrain type is chosen by rank among the
// four cells, while the flags are joined, except that one slope mark at most survives.
TEST_F(MapaLogicoReducidoTest, BlockWordsFollowTheirFourCells) {
    struct TCaso {
        const char* nombre;
        const char* filas[2];
        uint32_t esperado;
    };
    // The rank is not the order of the type numbers: plain ground loses to blocked cells and walls
    // but beats light forest, which beats snow, which beats sand. For slopes, "13" over "_." holds
    // slope 1, slope 3 and flat, and keeps slope 3 alone.
    const TCaso casos[] = {
        {"plain ground", {"..", ".."}, 0},
        {"one blocked cell among plain ones", {".x", ".."}, PonerTipoTerreno(0, BLOQUEADO)},
        {"a wall beats plain ground", {"mm", "m."}, PonerTipoTerreno(0, MURALLA)},
        {"deep water beats dense forest", {"F~", "FF"}, PonerTipoTerreno(0, AGUA_PROFUNDA)},
        {"plain ground beats light forest", {"ff", "f."}, NORMAL},
        {"light forest beats snow and sand", {"fn", "sn"}, PonerTipoTerreno(0, BOSQUE_LIGERO)},
        {"snow beats sand", {"ns", "ss"}, PonerTipoTerreno(0, NIEVE)},
        {"sand alone", {"ss", "ss"}, PonerTipoTerreno(0, ARENA)},
        {"steepest slope kept", {"13", "_."}, FLAG_PENDIENTE3},
        {"middle slope clears the gentler marks", {"1/", "_."}, FLAG_PENDIENTE2},
        {"gentle slope clears flat", {"1_", ".."}, FLAG_PENDIENTE1},
        {"impassable cells leave no mark", {"##", "#G"}, FLAG_PUERTA},
        {"flags are joined", {"GI", "W."},
         FLAG_PUERTA | FLAG_INTERIOR_FORTALEZA | FLAG_MURALLA_IMPASABLE},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Cargar({caso.filas[0], caso.filas[1]});
        ASSERT_EQ(reducido.DarFilas(), 1);
        ASSERT_EQ(reducido.DarColumnas(), 1);
        EXPECT_EQ(reducido.DarBloque(0, 0), caso.esperado);
    }
}

// Four cells of type 20 give an empty word, not type 20, because a type outside the ranking cannot
// win a block.
TEST_F(MapaLogicoReducidoTest, TerrainTypesAboveTheNamedOnesGiveWayToTheListedOnes) {
    Cargar({"..", ".."});
    PonerPalabra(0, 0, PonerTipoTerreno(0, 20));
    PonerPalabra(1, 0, PonerTipoTerreno(0, 20));
    PonerPalabra(0, 1, PonerTipoTerreno(0, 20));
    PonerPalabra(1, 1, PonerTipoTerreno(0, 20));
    reducido.Construir();
    EXPECT_EQ(reducido.DarBloque(0, 0), 0u);
    // One listed cell among three of type 20 is enough to give the block its type, and its flag
    // comes along.
    PonerPalabra(1, 1, PonerTipoTerreno(FLAG_FIN_ESCENARIO, FIN_ESCENARIO));
    reducido.Construir();
    EXPECT_EQ(reducido.DarBloque(0, 0), PonerTipoTerreno(FLAG_FIN_ESCENARIO, FIN_ESCENARIO));
}

TEST_F(MapaLogicoReducidoTest, OddSizesRoundUpAndMissingCellsArePlainGround) {
    Cargar({"....s", "....s", "...._"});
    // The picture is 5 cells wide and 3 deep. Five cells along x make (5 + 1) / 2 = 3 rows, and
    // three along z make 2 columns.
    EXPECT_EQ(reducido.DarFilas(), 3);
    EXPECT_EQ(reducido.DarColumnas(), 2);
    // Rows run along x: the last row sees only column x = 4, its other cells plain ground.
    EXPECT_EQ(reducido.DarBloque(2, 0), NORMAL);
    // Block (2, 1) covers x 4 to 5 and z 2 to 3. The one cell of it on the map is the flat one at
    // (4, 2), whose mark is kept.
    EXPECT_EQ(reducido.DarBloque(2, 1), FLAG_PLANO);
    EXPECT_EQ(reducido.DarBloque(1, 1), 0u);
}

// A blocked structure cell counts as plain ground when a bridge stands close to it. Without the
// bridge it keeps its blocked type.
TEST_F(MapaLogicoReducidoTest, StructureCellsNearABridgeAreGround) {
    ASSERT_EQ(mundo.DarMapa().Init(&mundo, 20, 20), 0);
    const uint32_t estructura = PonerTipoTerreno(FLAG_ESTRUCTURA, BLOQUEADO);
    const uint32_t tablero = PonerTipoTerreno(FLAG_ESTRUCTURA | FLAG_PUENTE, AGUA_PROFUNDA);
    // Cell (7, 6) falls in block (3, 3), since 7 / 2 = 3 and 6 / 2 = 3.
    PonerPalabra(7, 6, estructura);
    for (int x = 10; x < 12; x++) {
        PonerPalabra(x, 10, tablero);
        PonerPalabra(x, 11, tablero);
    }
    ASSERT_EQ(reducido.Init(&Mapa()), 0);
    EXPECT_EQ(reducido.DarBloque(3, 3), PonerTipoTerreno(FLAG_ESTRUCTURA, BLOQUEADO));
    // Marked as a bridge: ground only where one of its cells is plain ground.
    EXPECT_EQ(reducido.DarBloque(5, 5), tablero);
    // One cell of the marked block turns to plain ground, and the block loses its deep water but
    // keeps both flags.
    PonerPalabra(11, 11, FLAG_ESTRUCTURA | FLAG_PUENTE);
    reducido.Construir();
    EXPECT_EQ(reducido.DarBloque(5, 5), FLAG_ESTRUCTURA | FLAG_PUENTE);

    // The bridge stands in cell (8, 6), one cell from (7, 6) along x, so the squared distance is 1
    // + 0.
    CPuente* puente = CrearEstructuraEn<CPuente>(&mundo, CrearVector2D(8.2f, 6.9f));
    ASSERT_GT(Mapa().AnyadirPuente(puente), 0);
    Mapa().AnyadirEstructuraASector(puente);
    reducido.Construir();
    EXPECT_EQ(reducido.DarBloque(3, 3), FLAG_ESTRUCTURA);
    // Two cells off on one axis is too far: (8, 8) from (7, 6) gives 1 + 4.
    puente->PonerPosicion3D(CrearVector3(8.5f, 0.0f, 8.5f));
    // The new position lies in the same 10 x 10 sector as the old one, so the bridge's sector
    // entry still holds and a rebuild is enough.
    reducido.Construir();
    EXPECT_EQ(reducido.DarBloque(3, 3), PonerTipoTerreno(FLAG_ESTRUCTURA, BLOQUEADO));
}

TEST_F(MapaLogicoReducidoTest, DebugColoursByTerrainAndByFlags) {
    struct TCaso {
        uint32_t palabra;
        bool porTerreno;
        uint32_t color;
    };
    // Flag colours are joined bit by bit: a bridge on slope 3 gives 0x9F0000FF | 0x7F7F007F =
    // 0xFF7F00FF. A zero colour means there is nothing to draw, as for a word without flags, a
    // flag without a colour or an unlisted type.
    const TCaso casos[] = {
        {0, true, 0x7FC0C000},
        {PonerTipoTerreno(0, PRADERA), true, 0x7F00C896},
        {PonerTipoTerreno(0, BLOQUEADO), true, 0x7FFF0000},
        {PonerTipoTerreno(0, FIN_ESCENARIO), true, 0x7FFF0000},
        {0x60000000, true, 0},
        {0, false, 0},
        {FLAG_PLANO, false, 0x7FC0C0C0},
        {FLAG_PUENTE | FLAG_PENDIENTE3, false, 0x9F0000FF | 0x7F7F007F},
        {FLAG_CONSTRUIBLE, false, 0},
    };
    for (const TCaso& caso : casos) {
        EXPECT_EQ(CMapaLogicoReducido::ColorDepuracion(caso.palabra, caso.porTerreno), caso.color)
            << std::hex << caso.palabra << " " << caso.porTerreno;
    }
}

TEST_F(MapaLogicoReducidoTest, DebugViewDrawsTwoTrianglesPerBlock) {
    Cargar({"..__", "..__"});
    CContextoGrabador grabador;
    reducido.Dibujar(&grabador);
    // A null context draws nothing, so the count below stays at 3.
    reducido.Dibujar(nullptr);
    // Block 0 has no flags: its terrain triangle only. Block 1 (x 2 to 4) has both.
    ASSERT_EQ(grabador.trazos.size(), 3u);
    EXPECT_EQ(grabador.Contar(3, 0x7FC0C000), 2);
    EXPECT_EQ(grabador.Contar(3, 0x7FC0C0C0), 1);
    // Within a block the flag triangle is drawn before the terrain one, so entry 1 is the flags of
    // block 1 and entry 2 its terrain. Their second corners differ: (4, 2) against (4, 0).
    const CContextoGrabador::TTrazo& flags = grabador.trazos[1];
    EXPECT_EQ(flags.a.x, 2.0f);
    EXPECT_EQ(flags.a.z, 0.0f);
    EXPECT_EQ(flags.b.x, 4.0f);
    EXPECT_EQ(flags.b.z, 2.0f);
    const CContextoGrabador::TTrazo& terreno = grabador.trazos[2];
    EXPECT_EQ(terreno.b.x, 4.0f);
    EXPECT_EQ(terreno.b.z, 0.0f);
}

TEST_F(MapaLogicoReducidoTest, SaveLoadSaveGivesTheSameBytes) {
    Cargar({"x.1..", "3.~_.", "GG#ss"});
    ASSERT_EQ(Pasar(true, &reducido), 0);
    std::vector<uint8_t> primero = fichero.Contenido();
    // Two 4-byte sizes come first, then one 4-byte word per block: 8 + 24 = 32 bytes.
    ASSERT_EQ(primero.size(), 8u + 3 * 2 * 4);

    // Init is not called on this one: loading alone must give it its sizes, its words and the
    // world's map.
    CMapaLogicoReducido cargado;
    ASSERT_EQ(Pasar(false, &cargado), 0);
    EXPECT_TRUE(cargado.EstaInicializado());
    EXPECT_EQ(cargado.DarMapa(), &Mapa());
    ASSERT_EQ(cargado.DarFilas(), 3);
    ASSERT_EQ(cargado.DarColumnas(), 2);
    for (int fila = 0; fila < 3; fila++) {
        for (int columna = 0; columna < 2; columna++) {
            EXPECT_EQ(cargado.DarBloque(fila, columna), reducido.DarBloque(fila, columna));
        }
    }
    ASSERT_EQ(Pasar(true, &cargado), 0);
    EXPECT_EQ(fichero.Contenido(), primero);
}

TEST_F(MapaLogicoReducidoTest, SizesTheArchiveCannotHoldFailBeforeAnyAllocation) {
    Cargar({"..", ".."});
    struct TCaso {
        const char* nombre;
        std::vector<uint8_t> bytes;
    };
    // The first two numbers are rows and columns, the rest are block words. Sizes -2 and -2
    // multiply to 4 and four words follow, so the signs need their own check. 0x10000 x 0x10000 is
    // 2^32, which would wrap to 0 in 32 bits. A single zero size is refused too, although its
    // product asks for no words.
    const TCaso casos[] = {
        {"negative rows", Enteros({-1, 1, 0})},
        {"negative columns", Enteros({1, -1, 0})},
        {"both negative", Enteros({-2, -2, 0, 0, 0, 0})},
        {"more words than bytes left", Enteros({3, 1, 0, 0})},
        {"a huge block", Enteros({0x10000, 0x10000, 0})},
        {"many rows without columns", Enteros({0x30000000, 0, 0})},
        {"one row without columns", Enteros({1, 0})},
        {"columns without rows", Enteros({0, 2, 0, 0})},
        {"no sizes", {}},
        {"half a size", {1, 0, 0}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        fichero.Escribir(caso.bytes, caso.bytes.size());
        EXPECT_EQ(Pasar(false, &reducido), 1);
        // The blocks built before are untouched.
        EXPECT_EQ(reducido.DarFilas(), 1);
        EXPECT_EQ(reducido.DarColumnas(), 1);
    }
    // Zero rows with zero columns is the one empty form accepted, and it replaces the blocks held
    // before.
    const std::vector<uint8_t> vacio = Enteros({0, 0});
    fichero.Escribir(vacio, vacio.size());
    EXPECT_EQ(Pasar(false, &reducido), 0);
    EXPECT_EQ(reducido.DarFilas(), 0);
}

TEST_F(MapaLogicoReducidoTest, EndFreesTheBlocksAndInitReusesThem) {
    Cargar({"....", "....", "....", "...."});
    reducido.End();
    EXPECT_FALSE(reducido.EstaInicializado());
    EXPECT_EQ(reducido.DarFilas(), 0);
    ASSERT_EQ(reducido.Init(&Mapa()), 0);
    EXPECT_TRUE(reducido.EstaInicializado());
    EXPECT_EQ(reducido.DarFilas(), 2);
    // The second End finds nothing left to free and must leave it at that.
    reducido.End();
    reducido.End();
}

}  // namespace
