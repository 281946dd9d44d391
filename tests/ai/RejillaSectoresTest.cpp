// The computer players' sector grid: its size, which neighbours each sector links to under the
// four passability variants, the crossings of bridges, the loading screen it advances, and its
// saved form, which a load takes as it is.
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/RejillaSectores.h"
#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "structures/Puente.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/map/MapaAscii.h"
#include "world/ContextoSerializacion.h"
#include "world/IPantallaCarga.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// One bit per neighbour, so this is the byte of a sector that links to all eight of them. The
// tests start from it and clear the groups of bits that point off the grid.
constexpr uint8_t kTodosLosEnlaces = 0xFF;

// A loading screen that counts the steps it is asked for.
class CPantallaContadora : public IPantallaCarga {
public:
    void AvanzarPantallaCarga() override { pasos++; }
    void CambiarFaseCargaPartida() override {}
    void AvanzarJugadorCarga() override {}

    int pasos = 0;
};

// Each test draws the map first with MapaAbierto, Rellenar, CerrarCruz and Puente, and calls
// Construir last, because the links and the crossings are worked out from the map as it stands at
// that moment. A later change to the map needs another Construir to show in the grid.
class RejillaSectoresTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ReiniciarDefiniciones(), 0);
        ASSERT_EQ(mundo.Reiniciar(), 0);
    }
    // Takes things down in the reverse order of their dependence: the grid was given the world's
    // map, and the bridges on that map were made from the definitions. The file is removed whether
    // or not the test saved one, so the result of the removal is ignored.
    void TearDown() override {
        rejilla.End();
        mundo.Descargar();
        LiberarDefiniciones();
        std::remove(fichero.c_str());
    }

    CMapaLogico& Mapa() { return mundo.DarMapa(); }
    // An open map of plain ground.
    void MapaAbierto(int ancho, int alto) {
        ASSERT_EQ(Mapa().Init(&mundo, ancho, alto), 0);
        Rellenar(0, 0, ancho - 1, alto - 1, '.');
    }
    // The cells x0..x1, y0..y1 (inclusive) made of the kind MapaAscii.h draws with that letter.
    void Rellenar(int x0, int y0, int x1, int y1, char tipo) {
        const uint32_t palabra = PalabraDeCaracter(tipo);
        for (int y = y0; y <= y1; y++) {
            for (int x = x0; x <= x1; x++) {
                // PonerCasilla takes the row before the column, while DarCasilla takes x first.
                // Both words of the cell get the same value.
                Mapa().PonerCasilla(y, x, TCasillaLogica{{palabra, palabra}});
            }
        }
    }
    // The cross through the centre of a sector of 10, to its sides, made of that kind.
    void CerrarCruz(int columna, int fila, char tipo) {
        // The centre of a sector of ten lies at offset 5, which leaves five cells before it and
        // four after. Sector (2, 2) has its centre at (25, 25) and arms over 20 to 29 both ways.
        // The four corner blocks of the sector keep their ground.
        const int x = columna * 10 + 5;
        const int y = fila * 10 + 5;
        Rellenar(x - 5, y, x + 4, y, tipo);
        Rellenar(x, y - 5, x, y + 4, tipo);
    }
    int Construir() {
        // The last cell is inclusive, so a map 101 cells wide passes 100 and gets an eleventh
        // column of sectors.
        const TCasilla ultima{Mapa().DarAncho() - 1, Mapa().DarAlto() - 1};
        return rejilla.Init(10, TCasilla{0, 0}, ultima, &Mapa());
    }
    // A buildable bridge of rows x columns cells, every one of them deck, placed at the point
    // with the heading; the map owns it.
    CPuente* Puente(float x, float z, float rumbo, int filas, int columnas) {
        // The counter keeps the names apart when a test lays bridges in a loop: the definitions
        // stay in the list until TearDown, and a bridge is tied to its own only by this name.
        const std::string nombre = "PUENTE_" + std::to_string(numPuentes++);
        auto* definicion = CrearDefinicion<TDefEstructura>();
        EXPECT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, nombre.c_str());
        definicion->tipo = InternarNombre("PUENTE");
        definicion->vida = 800;
        definicion->flags = FLAG_CONSTRUIBLE_ESTRUCTURA;
        EXPECT_EQ(definicion->casillas.Init(filas, columnas), 0);
        EXPECT_EQ(definicion->terrenos.Init(filas, columnas), 0);
        for (int i = 0; i < filas; i++) {
            for (int j = 0; j < columnas; j++) {
                definicion->casillas[i][j] = true;
                // The terrain flags end up in the second word of the map's cells, where the river
                // test looks for FLAG_PUENTE.
                definicion->terrenos[i][j] = FLAG_PUENTE | FLAG_PLANO;
            }
        }
        // The definition has to be in the list before the bridge's Init, which receives just its
        // name. The checks here are EXPECT, not ASSERT, because ASSERT can't be used in a function
        // that returns a value.
        DarListaDefEstructuras()->Anyadir(definicion);
        auto* puente = new CPuente;
        EXPECT_EQ(puente->Init(CrearVector3(x, 0.0f, z), rumbo, nombre.c_str(), "Paso", &mundo,
                               false),
                  0);
        EXPECT_GT(Mapa().AnyadirPuente(puente), 0);
        return puente;
    }
    std::vector<TCrucePuente> Cruces(int columna, int fila) const {
        std::vector<TCrucePuente> cruces;
        const CListaCrucesPuente* lista = rejilla.DarPuentes(columna, fila);
        // A sector may have no list at all, which counts as having no crossings.
        for (auto* nodo = lista ? lista->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
            cruces.push_back(nodo->elemento);
        }
        return cruces;
    }
    // Adds up the records, not the bridges: a crossing between two sectors is recorded in both and
    // counts as 2.
    int ContarCruces() const {
        int total = 0;
        for (int c = 0; c < rejilla.DarColumnas(); c++) {
            for (int f = 0; f < rejilla.DarFilas(); f++) {
                total += static_cast<int>(Cruces(c, f).size());
            }
        }
        return total;
    }
    // Writes or reads through the same Serializar, with a new context for each pass so that
    // nothing carries over from a save to the load after it.
    int Pasar(CRejillaSectores* objeto, bool escribir) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        return prueba::Pasar(fichero, escribir, [&](CArchivo* archivo) {
            return objeto->Serializar(archivo, &contexto);
        });
    }
    // Every link byte of the grid, sector by sector.
    static std::vector<uint8_t> Enlaces(const CRejillaSectores& de) {
        // The order is fixed, columns outside, then rows, then variants, so the lists of two grids
        // of the same size can be compared directly.
        std::vector<uint8_t> enlaces;
        for (int c = 0; c < de.DarColumnas(); c++) {
            for (int f = 0; f < de.DarFilas(); f++) {
                for (int v = 0; v < kNumVariantesEnlace; v++) {
                    enlaces.push_back(de.DarEnlaces(c, f, v));
                }
            }
        }
        return enlaces;
    }

    CMundo mundo;
    CRejillaSectores rejilla;
    int numPuentes = 0;
    // One path serves the whole test, so a second save overwrites the first. A test that needs the
    // earlier bytes must read them before saving again.
    std::string fichero = prueba::RutaTemporal("rejilla", "sectores.sav");
};

TEST_F(RejillaSectoresTest, SectorsOfTenCellsCoverTheMapAndTheLastOneMayBeNarrower) {
    const struct {
        int ancho, alto, columnas, filas;
    } casos[] = {{100, 100, 10, 10}, {101, 100, 11, 10}, {9, 31, 1, 4}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.ancho) + " x " + std::to_string(c.alto));
        MapaAbierto(c.ancho, c.alto);
        ASSERT_EQ(Construir(), 0);
        EXPECT_TRUE(rejilla.EstaInicializada());
        EXPECT_EQ(rejilla.DarColumnas(), c.columnas);
        EXPECT_EQ(rejilla.DarFilas(), c.filas);
        EXPECT_EQ(rejilla.DarMascaraCasillas(), kMascaraCasillasRejilla)
            << "the bridge mark is off";
    }
}

TEST_F(RejillaSectoresTest, AGridNeedsAMapAndAStepOfACellOrMore) {
    MapaAbierto(30, 30);
    EXPECT_EQ(rejilla.Init(0, TCasilla{0, 0}, TCasilla{29, 29}, &Mapa()), 1);
    EXPECT_FALSE(rejilla.EstaInicializada());
    EXPECT_EQ(rejilla.Init(10, TCasilla{0, 0}, TCasilla{29, 29}, nullptr), 1);
    EXPECT_FALSE(rejilla.EstaInicializada());
    EXPECT_EQ(rejilla.DarSector(0, 0), nullptr);
    // Corners beyond the map are clamped into it.
    ASSERT_EQ(rejilla.Init(10, TCasilla{-5, -5}, TCasilla{99, 99}, &Mapa()), 0);
    // Clamped to 0 to 29 the grid has three columns; the 105 cells from -5 to 99 would have given
    // eleven.
    EXPECT_EQ(rejilla.DarColumnas(), 3);
    EXPECT_EQ(rejilla.DarCeldaMax().x, 29);
}

TEST_F(RejillaSectoresTest, OnOpenGroundEverySectorLinksToEveryNeighbourItHas) {
    // The width of 101 makes the last column of sectors one cell wide, and it has to link just
    // like the full ones.
    MapaAbierto(101, 100);
    ASSERT_EQ(Construir(), 0);
    const int ultimaColumna = rejilla.DarColumnas() - 1;
    const int ultimaFila = rejilla.DarFilas() - 1;
    for (int c = 0; c <= ultimaColumna; c++) {
        for (int f = 0; f <= ultimaFila; f++) {
            // Each edge the sector touches removes the group of links across it. Sector (0, 0)
            // loses both minus groups and keeps its links to (1, 0), (0, 1) and (1, 1). The groups
            // share a diagonal, which may be cleared twice without harm.
            uint8_t esperados = kTodosLosEnlaces;
            esperados &= c == 0 ? ~kEnlacesColumnaMenos : kTodosLosEnlaces;
            esperados &= f == 0 ? ~kEnlacesFilaMenos : kTodosLosEnlaces;
            esperados &= c == ultimaColumna ? ~kEnlacesColumnaMas : kTodosLosEnlaces;
            esperados &= f == ultimaFila ? ~kEnlacesFilaMas : kTodosLosEnlaces;
            for (int v = 0; v < kNumVariantesEnlace; v++) {
                EXPECT_EQ(rejilla.DarEnlaces(c, f, v), esperados)
                    << "sector " << c << ", " << f << ", variant " << v;
            }
        }
    }
}

TEST_F(RejillaSectoresTest, ASectorWhoseCrossIsClosedHasNoLinksInTheVariantsItBlocks) {
    // Which variants the cross's ground closes: walls all, closed forest the path and shore ones,
    // shore the path and forest ones.
    const struct {
        char tipo;
        // Indexed by variant: path, forest, shore, then forest and shore together.
        bool abierta[kNumVariantesEnlace];
    } casos[] = {{'#', {false, false, false, false}},
                 {'F', {false, true, false, true}},
                 {'o', {false, false, true, true}}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(1, caso.tipo));
        // Seven sectors a side leave (2, 2) and (5, 5) with all eight neighbours, and put (5, 5)
        // out of reach of the closed cross.
        MapaAbierto(70, 70);
        CerrarCruz(2, 2, caso.tipo);
        ASSERT_EQ(Construir(), 0);
        for (int v = 0; v < kNumVariantesEnlace; v++) {
            SCOPED_TRACE(DarNombreVariante(v));
            // The corner blocks of the sector are still open ground, yet it must lose its links:
            // what counts is the cross.
            EXPECT_EQ(rejilla.DarEnlaces(2, 2, v), caso.abierta[v] ? kTodosLosEnlaces : 0);
            // A closed sector must also be refused from the other end, here from the left
            // neighbour and, below, from a diagonal one.
            EXPECT_EQ((rejilla.DarEnlaces(1, 2, v) & ENLACE_COLUMNA_MAS) != 0, caso.abierta[v]);
            EXPECT_EQ((rejilla.DarEnlaces(3, 3, v) & ENLACE_COLUMNA_MENOS_FILA_MENOS) != 0,
                      caso.abierta[v]);
            EXPECT_EQ(rejilla.DarEnlaces(5, 5, v), kTodosLosEnlaces) << "the others still link";
        }
    }
}

TEST_F(RejillaSectoresTest, ABridgeRecordsACrossingTowardsTheNearerSideAlongItsHeading) {
    const struct {
        float x, z, rumbo;
        // Holds the step in columns and rows, then the bridge's cell. The heading only chooses the
        // axis: 3.1 and 6.25 run along x, 1.6 and -1.6 along z. The sign comes from the cell's
        // place in its sector: 21 is one cell from the low side and gives -1, while 25 has five
        // cells before it and four after and gives 1.
        TCrucePuente propio;
        int columnaOtro, filaOtro;  // -1: no other sector
    } casos[] = {
        // Cell (25, 25) is in the middle of sector (2, 2): the far side wins.
        {25.5f, 25.5f, 3.1f, {1, 0, 25, 25}, 3, 2},
        {25.5f, 25.5f, 1.6f, {0, 1, 25, 25}, 2, 3},
        {21.5f, 23.5f, 0.05f, {-1, 0, 21, 23}, 1, 2},
        {22.5f, 21.5f, -1.6f, {0, -1, 22, 21}, 2, 1},
        // In the last column, nearer the far side: nothing lies there.
        {48.5f, 25.5f, 6.25f, {1, 0, 48, 25}, -1, -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.z) + " at " +
                     std::to_string(c.rumbo));
        MapaAbierto(50, 50);
        Puente(c.x, c.z, c.rumbo, 1, 1);
        ASSERT_EQ(Construir(), 0);
        const int columna = c.propio.x / 10;
        const int fila = c.propio.y / 10;
        EXPECT_EQ(Cruces(columna, fila), std::vector<TCrucePuente>{c.propio});
        if (c.columnaOtro >= 0) {
            // The neighbour records the same bridge cell with the step reversed: {1, 0, 25, 25} in
            // sector (2, 2) comes back as {-1, 0, 25, 25} in (3, 2).
            const TCrucePuente vuelta{-c.propio.dx, -c.propio.dy, c.propio.x, c.propio.y};
            EXPECT_EQ(Cruces(c.columnaOtro, c.filaOtro), std::vector<TCrucePuente>{vuelta});
        }
        // The total rules out stray records in sectors the checks above don't look at.
        EXPECT_EQ(ContarCruces(), c.columnaOtro >= 0 ? 2 : 1);
        Mapa().End();
    }
}

TEST_F(RejillaSectoresTest, ARiverCrossedOnlyByABridgeLinksNoBanksButRecordsOneCrossingPair) {
    // Deep water across the map on rows 17 to 22, between sector rows 1 and 2; a bridge 4 cells
    // wide and 10 long turned to run along z spans it at x 24 to 27.
    MapaAbierto(40, 40);
    Rellenar(0, 17, 39, 22, '~');
    Puente(25.5f, 20.5f, 1.5707963f, 4, 10);
    for (int x = 24; x <= 27; x++) {
        // Makes sure the deck really lies over the water; without it the missing links below would
        // prove nothing about bridges.
        ASSERT_NE(Mapa().DarCasilla(x, 20).palabra[1] & FLAG_PUENTE, 0u) << "bridge cell " << x;
    }
    ASSERT_EQ(Construir(), 0);
    for (int c = 0; c < rejilla.DarColumnas(); c++) {
        for (int v = 0; v < kNumVariantesEnlace; v++) {
            SCOPED_TRACE("column " + std::to_string(c) + ", " + DarNombreVariante(v));
            // The deck doesn't count as ground for the links in any variant; the way over it shows
            // up only as a crossing.
            EXPECT_EQ(rejilla.DarEnlaces(c, 1, v) & kEnlacesFilaMas, 0);
            EXPECT_EQ(rejilla.DarEnlaces(c, 2, v) & kEnlacesFilaMenos, 0);
            // The centres of sector rows 0 and 1 lie on cell rows 5 and 15, both short of the
            // water at 17.
            EXPECT_NE(rejilla.DarEnlaces(c, 0, v) & ENLACE_FILA_MAS, 0) << "one bank links itself";
        }
    }
    // The crossing is at cell (25, 20), in the first row of sector (2, 2), so the nearer side is
    // towards row 1. The bridge's 40 cells still give a single pair.
    EXPECT_EQ(Cruces(2, 2), (std::vector<TCrucePuente>{{0, -1, 25, 20}}));
    EXPECT_EQ(Cruces(2, 1), (std::vector<TCrucePuente>{{0, 1, 25, 20}}));
    EXPECT_EQ(ContarCruces(), 2);
    for (int x = 24; x <= 27; x++) {
        EXPECT_EQ(Mapa().DarCasilla(x, 20).palabra[1] & kMarcaPuenteRejilla, 0u)
            << "the bridge's mark is lifted again";
    }
}

TEST_F(RejillaSectoresTest, EveryNeighbourTestedAdvancesTheLoadingScreenOnce) {
    CPantallaContadora pantalla;
    PonerServicioPantallaCarga(&pantalla);
    MapaAbierto(100, 100);
    const int resultado = Construir();
    // The service is taken away before the check, since a failing ASSERT leaves the function and
    // would keep the service pointing at a destroyed local.
    PonerServicioPantallaCarga(nullptr);
    ASSERT_EQ(resultado, 0);
    // Per sector: the row below, the two diagonals to the right and the column to the right.
    EXPECT_EQ(pantalla.pasos, 10 * 9 + 9 * 9 + 9 * 10 + 9 * 9);
}

TEST_F(RejillaSectoresTest, PointsMoveToAPassableCellOfTheirSector) {
    MapaAbierto(50, 50);
    CerrarCruz(2, 2, '#');
    Rellenar(30, 5, 39, 5, '#');
    Rellenar(35, 0, 35, 9, '#');
    // Reopens one cell of the cross of sector (3, 0), right beside its centre, as the only place a
    // point can go.
    Rellenar(36, 5, 36, 5, '.');
    ASSERT_EQ(Construir(), 0);
    TVector2D punto = CrearVector2D(25.7f, 25.2f);
    // The corner blocks of sector (2, 2) are passable, but the search stays on the cross, so it
    // fails and leaves the point as it was.
    EXPECT_FALSE(rejilla.AjustarACasillaTransitable(&punto)) << "the whole cross is closed";
    EXPECT_FLOAT_EQ(punto.x, 25.7f);
    punto = CrearVector2D(35.0f, 5.0f);
    ASSERT_TRUE(rejilla.AjustarACasillaTransitable(&punto));
    EXPECT_FLOAT_EQ(punto.x, 36.0f);
    EXPECT_FLOAT_EQ(punto.z, 5.0f);

    // To the centre (35, 5) of the sector, then along its cross to the nearest open cell.
    punto = CrearVector2D(31.2f, 8.9f);
    rejilla.LlevarACentroSector(&punto, kMascaraCasillasRejilla, kMascaraTerrenosRejilla);
    EXPECT_FLOAT_EQ(punto.x, 36.0f);
    EXPECT_FLOAT_EQ(punto.z, 5.0f);
    // With the centre itself open, the point stops there.
    punto = CrearVector2D(41.0f, 41.0f);
    rejilla.LlevarACentroSector(&punto, kMascaraCasillasRejilla, kMascaraTerrenosRejilla);
    EXPECT_FLOAT_EQ(punto.x, 45.0f);
    EXPECT_FLOAT_EQ(punto.z, 45.0f);
}

TEST_F(RejillaSectoresTest, SavingALoadedGridGivesTheSameBytes) {
    MapaAbierto(40, 40);
    Rellenar(0, 17, 39, 22, '~');
    CerrarCruz(0, 3, 'F');
    Puente(25.5f, 20.5f, 1.5707963f, 4, 10);
    ASSERT_EQ(Construir(), 0);
    ASSERT_EQ(Pasar(&rejilla, true), 0);
    // Read now, because saving the loaded grid below writes to the same path.
    const prueba::TBytesArchivo guardado = prueba::Leer(fichero);

    CRejillaSectores cargada;
    ASSERT_EQ(Pasar(&cargada, false), 0);
    EXPECT_TRUE(cargada.EstaInicializada());
    EXPECT_EQ(Enlaces(cargada), Enlaces(rejilla));
    ASSERT_NE(cargada.DarPuentes(2, 2), nullptr);
    EXPECT_EQ(cargada.DarPuentes(2, 2)->DarNumElementos(), 1);
    ASSERT_EQ(Pasar(&cargada, true), 0);
    EXPECT_EQ(prueba::Leer(fichero), guardado);
}

TEST_F(RejillaSectoresTest, ALoadedGridKeepsItsLinksAfterTheMapChanges) {
    MapaAbierto(40, 40);
    ASSERT_EQ(Construir(), 0);
    const std::vector<uint8_t> antes = Enlaces(rejilla);
    ASSERT_EQ(Pasar(&rejilla, true), 0);
    // With walls everywhere, links worked out again during the load would all be zero and differ
    // from the saved ones.
    Rellenar(0, 0, 39, 39, '#');
    CRejillaSectores cargada;
    ASSERT_EQ(Pasar(&cargada, false), 0);
    EXPECT_EQ(Enlaces(cargada), antes) << "a load searches no path";
}

TEST_F(RejillaSectoresTest, ADamagedSaveLoadsNothing) {
    MapaAbierto(30, 20);
    Puente(15.5f, 15.5f, 0.0f, 1, 1);
    ASSERT_EQ(Construir(), 0);
    ASSERT_EQ(Pasar(&rejilla, true), 0);
    const prueba::TBytesArchivo guardado = prueba::Leer(fichero);
    // The header's fields, then the table's dimensions and its sectors.
    constexpr size_t kPaso = 16;
    // The column count is stored twice, in the header here and in the table's dimensions at 46.
    // Damage to just one is caught by comparing them, so the cases for huge and negative tables
    // write both.
    constexpr size_t kColumnas = 29;
    constexpr size_t kDimensiones = 46;
    constexpr size_t kSectores = kDimensiones + 8;
    // Sectors are saved column by column, so with two rows (1, 1) comes fourth. The three before
    // it have no crossings and take 5 bytes each, four of links and a flag. Its own 5 bytes follow
    // and then the count: 54 + 15 + 5 = 74.
    constexpr size_t kCuentaCruces = kSectores + 3 * 5 + 5;
    ASSERT_EQ(guardado[kSectores + 3 * 5 + 4], 1) << "sector (1, 1) has its crossing";
    // The save with a 32-bit value written at each of the positions.
    auto con32 = [&](std::initializer_list<size_t> posiciones, uint32_t valor) {
        prueba::TBytesArchivo bytes = guardado;
        for (size_t posicion : posiciones) {
            for (size_t i = 0; i < 4; i++) {
                // Lowest byte first: 0x10000000 is written as 00 00 00 10.
                bytes[posicion + i] = static_cast<uint8_t>(valor >> (8 * i));
            }
        }
        return bytes;
    };
    const struct {
        const char* que;
        prueba::TBytesArchivo bytes;
    } casos[] = {
        {"a step of no cells", con32({kPaso}, 0)},
        {"a table of another size than the grid's", con32({kDimensiones}, 4)},
        {"a table far beyond the file", con32({kColumnas, kDimensiones}, 0x7FFFFFFF)},
        {"a negative table", con32({kColumnas, kDimensiones}, 0xFFFFFFFF)},
        {"more crossings than bytes", con32({kCuentaCruces}, 0x10000000)},
        {"a cut file", prueba::TBytesArchivo(guardado.begin(), guardado.end() - 3)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        prueba::Escribir(fichero, c.bytes);
        // A new grid for each case, so that being uninitialised afterwards is the result of this
        // load alone.
        CRejillaSectores cargada;
        EXPECT_EQ(Pasar(&cargada, false), 1);
        EXPECT_FALSE(cargada.EstaInicializada());
        // A refused load must not leave a partly filled table behind either.
        EXPECT_EQ(cargada.DarSector(0, 0), nullptr);
    }
}

}  // namespace
