// The cell grid: creation and clamping, the two passes after loading, sector registration, the
// per-tick step, release and the debug vocabulary.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "map/MapaAscii.h"
#include "map/MapaLogico.h"
#include "map/Obstaculo.h"
#include "structures/Estructura.h"
#include "world/ITerrenoVisual.h"
#include "world/Mundo.h"

namespace {

class MapaLogicoTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(mundo.Reiniciar(), 0); }

    CMundo mundo;
    // Bound once, when the fixture is built, and used after Reiniciar, so the world has to keep
    // the same map object when it restarts. It must stay declared after mundo.
    CMapaLogico& mapa = mundo.DarMapa();
};

// The last argument of DarPalabra picks the word: true reads word 1, the extra word, and false
// reads word 0.
uint32_t Palabra1(const CMapaLogico& mapa, int x, int y) {
    return mapa.DarPalabra(x, y, true);
}

// Counts instead of searching, because a sector list may hold the same handle more than once. Each
// comparison adds 0 or 1.
int Contar(const CVectorDinamico<int32_t>& lista, int32_t valor) {
    int veces = 0;
    for (int i = 0; i < lista.DarNumElementos(); i++) {
        veces += lista[i] == valor;
    }
    return veces;
}

TEST_F(MapaLogicoTest, SectorsAcrossAndDownRoundUp) {
    // A sector is 10 cells wide, and a partly filled one counts as whole: 25 cells need 3 sectors
    // across, 10 need 1.
    ASSERT_EQ(mapa.Init(&mundo, 25, 10), 0);
    EXPECT_EQ(mapa.DarSectoresAncho(), 3);
    EXPECT_EQ(mapa.DarSectoresAlto(), 1);
    EXPECT_NE(mapa.DarSector(2, 0), nullptr);
    EXPECT_EQ(mapa.DarSector(3, 0), nullptr);
    EXPECT_EQ(mapa.DarSector(0, 1), nullptr);

    ASSERT_EQ(mapa.Init(&mundo, 30, 30), 0);
    // The last column of cells, 29, falls in sector 29 / 10 = 2.
    mapa.AnyadirCritterACasilla(7, TCasilla{29, 0});
    EXPECT_EQ(Contar(mapa.DarSector(2, 0)->critters, 7), 1);
}

TEST_F(MapaLogicoTest, InitRefusesEmptyAndHugeGrids) {
    EXPECT_NE(mapa.Init(&mundo, 0, 10), 0);
    EXPECT_NE(mapa.Init(&mundo, 10, -1), 0);
    // 2^20 x 2^20 is 2^40 cells, a product that wraps to 0 in 32 bits, so the size has to be
    // checked without relying on that product.
    EXPECT_NE(mapa.Init(&mundo, 1 << 20, 1 << 20), 0);
    EXPECT_FALSE(mapa.EstaInicializado());
}

TEST_F(MapaLogicoTest, NewCellsAreZeroAndPonerCasillaStoresTheTerrainByte) {
    ASSERT_EQ(mapa.Init(&mundo, 12, 11), 0);
    EXPECT_EQ(mapa.DarPalabra(11, 10, false), 0u);
    EXPECT_EQ(mapa.DarPalabra(11, 10, true), 0u);
    uint32_t agua = PonerTipoTerreno(FLAG_PLANO, AGUA_PROFUNDA);
    // PonerCasilla takes the row first while DarPalabra takes the column first, so what is stored
    // at (10, 3) is read back at (3, 10). On a 12 x 11 map a mix-up of the two shows.
    mapa.PonerCasilla(10, 3, TCasillaLogica{{agua, FLAG_NOPASABLE}});
    EXPECT_EQ(mapa.DarPalabra(3, 10, false), agua);
    EXPECT_EQ(mapa.DarPalabra(3, 10, true), static_cast<uint32_t>(FLAG_NOPASABLE));
    // The type comes from word 0; word 1 was given no water.
    EXPECT_EQ(mapa.DarTerreno(3, 10), AGUA_PROFUNDA);
}

TEST_F(MapaLogicoTest, AjustarPuntoClampsEachAxisIntoTheMap) {
    ASSERT_EQ(mapa.Init(&mundo, 20, 12), 0);
    // Points on the map keep their fraction: 19.5 on a 20-wide map stays. Points past the end go
    // to the start of the last cell, so 20.0 becomes 19.0 and not a value just below 20.
    struct Caso {
        float x, z, xEsperada, zEsperada;
    } casos[] = {
        {-0.5f, 3.0f, 0.0f, 3.0f},   {23.0f, 3.0f, 19.0f, 3.0f}, {19.5f, 11.5f, 19.5f, 11.5f},
        {20.0f, 12.0f, 19.0f, 11.0f}, {4.0f, -7.0f, 4.0f, 0.0f},  {4.0f, 15.0f, 4.0f, 11.0f},
        {std::nanf(""), std::nanf(""), 0.0f, 0.0f},  // no number is no place: the first cell
    };
    for (const Caso& caso : casos) {
        TVector2D punto = CrearVector2D(caso.x, caso.z);
        mapa.AjustarPunto(&punto);
        EXPECT_EQ(punto.x, caso.xEsperada) << caso.x << ", " << caso.z;
        EXPECT_EQ(punto.z, caso.zEsperada) << caso.x << ", " << caso.z;
    }
    TVector3 punto3 = CrearVector3(-1.0f, 5.0f, 40.0f);
    // The height is left alone; x and z are clamped as in the flat version, 40 becoming 11 on 12
    // rows.
    mapa.AjustarPunto3D(&punto3);
    EXPECT_EQ(punto3.x, 0.0f);
    EXPECT_EQ(punto3.y, 5.0f);
    EXPECT_EQ(punto3.z, 11.0f);
    TCasilla casilla{-3, 12};
    // The cell passed in is changed in place and also returned, which is why both are checked.
    TCasilla ajustada = mapa.AjustarCasilla(&casilla);
    EXPECT_EQ(ajustada.x, 0);
    EXPECT_EQ(ajustada.y, 11);
    EXPECT_EQ(casilla.x, 0);
}

// Word 1 of the centre cell of a 3 x 3 picture after the extra-word pass.
struct CasoPalabraExtra {
    // Shown by SCOPED_TRACE when a check of this case fails.
    const char* nombre;
    // Row y of the picture, read from x = 0. The cell under test is the middle character of the
    // middle row.
    const char* filas[3];
    uint32_t tipoEsperado;
    uint32_t pendienteEsperada;  // the slope flags word 1 keeps
};

// The pass lets a cell take a harder type or slope from its eight neighbours, and what it may take
// depends on its own kind.
TEST_F(MapaLogicoTest, ExtraWordRaisesTerrainAndSlopeFromTheNeighbours) {
    // Plain ground takes the first neighbour of another type, skipping walls: with "s~." above it,
    // it becomes sand and not deep water. Slopes follow the steepest neighbour instead: flat
    // ground with slope 1 and slope 3 around it becomes slope 3. A cell without any slope mark
    // takes none, even among slopes.
    const CasoPalabraExtra casos[] = {
        {"normal takes its first odd neighbour", {"s~.", "...", "..."}, ARENA, 0},
        {"normal ignores wall neighbours", {"m..", ".._", "..f"}, BOSQUE_LIGERO, 0},
        {"shore next to deep water floods", {"...", ".o.", "..~"}, AGUA_PROFUNDA, 0},
        {"light forest next to dense forest", {"F..", ".f.", "..."}, BOSQUE_CERRADO, 0},
        {"dense forest next to deep water", {"...", ".F~", "..."}, AGUA_PROFUNDA, 0},
        {"sand stays sand", {"~~~", "~s~", "~~~"}, ARENA, 0},
        {"wall stays wall", {"sss", "sms", "sss"}, MURALLA, 0},
        {"flat next to slope 2", {"...", "._/", "..."}, NORMAL, FLAG_PENDIENTE2},
        {"flat rises to the steepest", {"1..", "._.", "..3"}, NORMAL, FLAG_PENDIENTE3},
        {"slope 1 next to slope 2", {"...", ".1.", "/.."}, NORMAL, FLAG_PENDIENTE2},
        {"slope 2 ignores slope 1", {"1..", "./.", "..."}, NORMAL, FLAG_PENDIENTE2},
        {"no slope gets none", {"/3/", "3.3", "/3/"}, NORMAL, 0},
    };
    // Word 1 can hold other flags too, so the comparison is limited to the four slope marks, flat
    // included.
    constexpr uint32_t kPendientes = FLAG_PLANO | FLAG_PENDIENTE1 | FLAG_PENDIENTE2 |
                                     FLAG_PENDIENTE3;
    for (const CasoPalabraExtra& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Loading anew for each case clears what the pass wrote into word 1 for the one before.
        ASSERT_EQ(CargarMapaAscii(&mapa, &mundo, {caso.filas[0], caso.filas[1], caso.filas[2]}),
                  0);
        // Read before the pass, so that the check below can show word 0 is unchanged.
        uint32_t palabra0 = mapa.DarPalabra(1, 1, false);
        mapa.DerivarPalabraExtra();
        EXPECT_EQ(DarTipoTerreno(Palabra1(mapa, 1, 1)), caso.tipoEsperado);
        EXPECT_EQ(Palabra1(mapa, 1, 1) & kPendientes, caso.pendienteEsperada);
        EXPECT_EQ(mapa.DarPalabra(1, 1, false), palabra0) << "word 0 is never written";
        // The stored terrain must keep following word 0, even where word 1 took another type.
        EXPECT_EQ(mapa.DarTerreno(1, 1), DarTipoTerreno(palabra0));
    }
}

TEST_F(MapaLogicoTest, ExtraWordLeavesMeadowCellsAsLoaded) {
    ASSERT_EQ(CargarMapaAscii(&mapa, &mundo, {"~/~", "~p~", "~~~"}), 0);
    uint32_t cargada = PonerTipoTerreno(FLAG_PLANO | FLAG_PUENTE, NIEVE);
    // The two words differ on purpose: word 0 says meadow and word 1 flat snow with a bridge mark.
    // Slope and deep water lie all round, so an update of word 1 would show.
    mapa.PonerCasilla(1, 1, TCasillaLogica{{PalabraDeCaracter('p'), cargada}});
    mapa.DerivarPalabraExtra();
    EXPECT_EQ(Palabra1(mapa, 1, 1), cargada);
}

TEST_F(MapaLogicoTest, BuildablePassNeedsACleanCellAndCleanNeighbours) {
    ASSERT_EQ(CargarMapaAscii(&mapa, &mundo, {
                                                 "B.....",
                                                 "......",
                                                 "......",
                                                 "m....~",
                                             }),
              0);
    // This pass has to run first, because the marking below also reads word 1.
    mapa.DerivarPalabraExtra();
    mapa.MarcarConstruibles();
    // The mark is looked for in word 0, the word that MarcarConstruibles writes.
    auto construible = [&](int x, int y) {
        return (mapa.DarPalabra(x, y, false) & FLAG_CONSTRUIBLE) != 0;
    };
    EXPECT_FALSE(construible(1, 1)) << "a diagonal bridge neighbour";
    EXPECT_FALSE(construible(0, 0)) << "the bridge itself";
    // Neighbours that lie off the map do not count against a border cell.
    EXPECT_TRUE(construible(3, 0)) << "border cell with clean neighbours";
    EXPECT_TRUE(construible(2, 1));
    // Plain ground ignores walls in the extra-word pass, so word 1 of (1, 2) is still plain. It is
    // the look at the neighbours themselves that refuses the cell.
    EXPECT_FALSE(construible(1, 2)) << "a wall below-left";
    EXPECT_FALSE(construible(0, 3)) << "the wall itself";
    // Cell (4, 2) is plain in word 0, but its diagonal neighbour (5, 3) is deep water, which the
    // first pass copied into word 1.
    EXPECT_FALSE(construible(4, 2)) << "its word 1 took the water's type";
    EXPECT_FALSE(construible(5, 3)) << "deep water";
    EXPECT_EQ(mapa.DarPalabra(3, 0, true) & FLAG_CONSTRUIBLE, 0u) << "word 1 is not marked";
}

TEST_F(MapaLogicoTest, SectorListsKeepDuplicatesAndRemoveOneAtATime) {
    ASSERT_EQ(mapa.Init(&mundo, 40, 40), 0);
    TVector2D punto = CrearVector2D(12.5f, 3.5f);
    mapa.AnyadirTropaASector(9, punto);
    mapa.AnyadirTropaASector(9, punto);
    mapa.AnyadirTropaASector(4, punto);
    // The point (12.5, 3.5) lies in sector (12 / 10, 3 / 10) = (1, 0).
    const CVectorDinamico<int32_t>& tropas = mapa.DarSector(1, 0)->tropas;
    EXPECT_EQ(Contar(tropas, 9), 2);
    // One removal takes out one entry, so a handle added twice must also be removed twice.
    mapa.QuitarTropaDeSector(9, punto);
    EXPECT_EQ(Contar(tropas, 9), 1);
    EXPECT_EQ(Contar(tropas, 4), 1);
    // Removing a handle the sector does not hold changes nothing: one 9 and the 4 remain.
    mapa.QuitarTropaDeSector(33, punto);
    EXPECT_EQ(tropas.DarNumElementos(), 2);
}

TEST_F(MapaLogicoTest, ListsGrowPastTheirFirstCapacity) {
    ASSERT_EQ(mapa.Init(&mundo, 10, 10), 0);
    // A hundred entries in one sector make the list grow, and the last check shows that the
    // handles keep the order in which they were added.
    for (int handle = 0; handle < 100; handle++) {
        mapa.AnyadirUnidadACasilla(handle, TCasilla{5, 5});
    }
    const CVectorDinamico<int32_t>& unidades = mapa.DarSector(0, 0)->unidades;
    ASSERT_EQ(unidades.DarNumElementos(), 100);
    EXPECT_EQ(unidades[99], 99);
}

// Critters and units are accepted by the cell their point falls in, troops by the point itself.
TEST_F(MapaLogicoTest, AddChecksTheCellForSoldiersAndThePointForTroops) {
    ASSERT_EQ(mapa.Init(&mundo, 30, 30), 0);
    // Truncation turns x = -0.5 into cell 0, which is on the map, so the critter and the unit go
    // in. The troop is refused because -0.5 itself is below 0.
    TVector2D justoFuera = CrearVector2D(-0.5f, 4.0f);
    mapa.AnyadirCritterASector(1, justoFuera);
    mapa.AnyadirUnidadASector(2, justoFuera);
    mapa.AnyadirTropaASector(3, justoFuera);
    TSectorMapa* sector = mapa.DarSector(0, 0);
    EXPECT_EQ(Contar(sector->critters, 1), 1);
    EXPECT_EQ(Contar(sector->unidades, 2), 1);
    EXPECT_EQ(sector->tropas.DarNumElementos(), 0);
    // A 30-wide map ends at cell 29. Neither this cell nor the point below is clamped into the
    // last sector; both are dropped.
    mapa.AnyadirCritterACasilla(5, TCasilla{30, 0});
    mapa.AnyadirTropaASector(6, CrearVector2D(30.0f, 2.0f));
    EXPECT_EQ(mapa.DarSector(2, 0)->critters.DarNumElementos(), 0);
    EXPECT_EQ(mapa.DarSector(2, 0)->tropas.DarNumElementos(), 0);
}

TEST_F(MapaLogicoTest, MovesBetweenSectorsTruncatingTowardZero) {
    ASSERT_EQ(mapa.Init(&mundo, 30, 30), 0);
    TVector2D inicio = CrearVector2D(15.0f, 5.0f);
    mapa.AnyadirTropaASector(8, inicio);
    // References to the live lists, so the checks below see each move without asking for the
    // sectors again.
    const CVectorDinamico<int32_t>& columna1 = mapa.DarSector(1, 0)->tropas;
    const CVectorDinamico<int32_t>& columna0 = mapa.DarSector(0, 0)->tropas;

    mapa.MoverTropaDeSector(8, inicio, CrearVector2D(19.9f, 9.9f));
    EXPECT_EQ(Contar(columna1, 8), 1) << "a move inside one sector changes nothing";

    // -5 / 10 is -0.5, which truncates to 0. A move goes by the sector and not by the map's edge,
    // so the troop lands in column 0 although AnyadirTropaASector would refuse that point.
    mapa.MoverTropaDeSector(8, inicio, CrearVector2D(-5.0f, 5.0f));
    EXPECT_EQ(Contar(columna1, 8), 0);
    EXPECT_EQ(Contar(columna0, 8), 1) << "x = -5 truncates into column 0";

    // -12 / 10 truncates to -1, which is no sector: the troop leaves its old list and enters no
    // other.
    mapa.MoverTropaDeSector(8, CrearVector2D(-5.0f, 5.0f), CrearVector2D(-12.0f, 5.0f));
    EXPECT_EQ(Contar(columna0, 8), 0) << "x = -12 is in no sector";
    for (int sx = 0; sx < 3; sx++) {
        for (int sy = 0; sy < 3; sy++) {
            EXPECT_EQ(Contar(mapa.DarSector(sx, sy)->tropas, 8), 0);
        }
    }
    // With no old sector to leave, the move still adds the troop to the new one, 25 / 10 = 2 on
    // both axes.
    mapa.MoverTropaDeSector(8, CrearVector2D(-12.0f, 5.0f), CrearVector2D(25.0f, 25.0f));
    EXPECT_EQ(Contar(mapa.DarSector(2, 2)->tropas, 8), 1) << "from nowhere into a sector";
}

// Moves by cell and moves by point work on the same sector lists, so handles entered either way
// end up side by side.
TEST_F(MapaLogicoTest, EveryListMovesByItsOwnOperations) {
    ASSERT_EQ(mapa.Init(&mundo, 30, 30), 0);
    // Cell (2, 2) is in sector (0, 0) and cell (22, 12) in sector (2, 1); the two points below lie
    // in those same cells.
    TCasilla antes{2, 2};
    TCasilla despues{22, 12};
    TVector2D pAntes = CrearVector2D(2.5f, 2.5f);
    TVector2D pDespues = CrearVector2D(22.5f, 12.5f);
    mapa.AnyadirCritterACasilla(1, antes);
    mapa.AnyadirUnidadACasilla(2, antes);
    mapa.MoverCritterDeCasilla(1, antes, despues);
    mapa.MoverUnidadDeCasilla(2, antes, despues);
    mapa.AnyadirCritterASector(3, pAntes);
    mapa.MoverCritterDeSector(3, pAntes, pDespues);
    mapa.AnyadirUnidadASector(4, pAntes);
    mapa.MoverUnidadDeSector(4, pAntes, pDespues);
    TSectorMapa* destino = mapa.DarSector(2, 1);
    TSectorMapa* origen = mapa.DarSector(0, 0);
    EXPECT_EQ(Contar(destino->critters, 1) + Contar(destino->critters, 3), 2);
    EXPECT_EQ(Contar(destino->unidades, 2) + Contar(destino->unidades, 4), 2);
    EXPECT_EQ(origen->critters.DarNumElementos() + origen->unidades.DarNumElementos(), 0);
    mapa.QuitarCritterDeCasilla(1, despues);
    mapa.QuitarCritterDeSector(3, pDespues);
    mapa.QuitarUnidadDeCasilla(2, despues);
    mapa.QuitarUnidadDeSector(4, pDespues);
    EXPECT_EQ(destino->critters.DarNumElementos() + destino->unidades.DarNumElementos(), 0);
    // Column 2 runs from x = 20 up to but not including 30, and row 1 from z = 10 up to 20.
    EXPECT_TRUE(mapa.MismoSector(CrearVector2D(20.0f, 10.0f), CrearVector2D(29.9f, 19.9f)));
    // 19.9 and 20.0 are 0.1 apart but fall in columns 1 and 2.
    EXPECT_FALSE(mapa.MismoSector(CrearVector2D(19.9f, 10.0f), CrearVector2D(20.0f, 10.0f)));
}

TEST_F(MapaLogicoTest, ObstaclesRegisterAtTheirCentreAndMoveWithIt) {
    ASSERT_EQ(mapa.Init(&mundo, 30, 30), 0);
    CObstaculo obstaculo;
    obstaculo.id = 41;
    obstaculo.centro = CrearVector2D(3.5f, 4.5f);
    // MoverObstaculo gets an id and finds the obstacle in this table; without the entry it would
    // move nothing.
    ASSERT_EQ(mundo.DarTablaObstaculos().Insertar(41, &obstaculo), 0);
    mapa.AnyadirObstaculoASector(&obstaculo);
    EXPECT_EQ(Contar(mapa.DarSector(0, 0)->obstaculos, 41), 1);

    // The id goes from the old point's sector to the new one's, (25, 14) being in sector (2, 1),
    // and the obstacle's own centre is updated too.
    mapa.MoverObstaculo(41, obstaculo.centro, CrearVector2D(25.0f, 14.0f));
    EXPECT_EQ(Contar(mapa.DarSector(0, 0)->obstaculos, 41), 0);
    EXPECT_EQ(Contar(mapa.DarSector(2, 1)->obstaculos, 41), 1);
    EXPECT_EQ(obstaculo.centro.x, 25.0f);
    EXPECT_EQ(obstaculo.centro.z, 14.0f);

    mapa.MoverObstaculo(42, obstaculo.centro, CrearVector2D(1.0f, 1.0f));
    mapa.MoverObstaculo(-1, obstaculo.centro, CrearVector2D(1.0f, 1.0f));
    EXPECT_EQ(Contar(mapa.DarSector(2, 1)->obstaculos, 41), 1) << "unknown ids move nothing";
    mapa.QuitarObstaculoDeSector(41, obstaculo.centro);
    EXPECT_EQ(mapa.DarSector(2, 1)->obstaculos.DarNumElementos(), 0);
    // The obstacle lives on the stack, so it leaves the world's table before it goes out of scope.
    mundo.DarTablaObstaculos().Quitar(41);
}

// A structure that records its steps and its destruction.
class EstructuraQueCuenta : public CEstructura {
public:
    EstructuraQueCuenta(std::vector<int>* pasos, int* destruidas, int numero)
        : pasos(pasos), destruidas(destruidas), numero(numero) {}
    // The counter belongs to the test and must still exist when the map destroys the structure.
    ~EstructuraQueCuenta() override { ++*destruidas; }
    void Actualizar() override { pasos->push_back(numero); }

private:
    // Shared by the three structures, so the order of their steps can be read from one list.
    std::vector<int>* pasos;
    int* destruidas;
    int numero;
};

TEST_F(MapaLogicoTest, StepsOwnedStructuresInOrderAndEndDestroysThem) {
    ASSERT_EQ(mapa.Init(&mundo, 20, 20), 0);
    std::vector<int> pasos;
    int destruidas = 0;
    for (int numero = 1; numero <= 3; numero++) {
        auto* estructura = new EstructuraQueCuenta(&pasos, &destruidas, numero);
        // Init enters the structure in the world's table of live entities, which is what makes the
        // count below 3.
        ASSERT_EQ(estructura->Init(&mundo), 0);
        // Position -1 appends. From here on the map owns the structure, and End destroys it.
        ASSERT_EQ(mapa.DarEstructuras().Insertar(estructura, -1), 0);
    }
    mapa.Actualizar();
    EXPECT_EQ(pasos, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(mundo.DarTablaEntes().DarNumVivos(), 3);
    mapa.End();
    EXPECT_EQ(destruidas, 3);
    // Destroying the structures must also take them out of the world's table.
    EXPECT_EQ(mundo.DarTablaEntes().DarNumVivos(), 0);
    EXPECT_FALSE(mapa.EstaInicializado());
    mapa.End();
}

TEST_F(MapaLogicoTest, EndKeepsTheTypedListsForTheNextInit) {
    ASSERT_EQ(mapa.Init(&mundo, 20, 20), 0);
    // It lives on the stack, so the map must not destroy what these five lists hold. They point at
    // structures without owning them.
    CEstructura estructura;
    CVectorDinamico<CEstructura*>* listas[] = {&mapa.DarPueblos(), &mapa.DarPuentes(),
                                               &mapa.DarTorresDefensa(), &mapa.DarAndamios(),
                                               &mapa.DarBarracones()};
    for (CVectorDinamico<CEstructura*>* lista : listas) {
        ASSERT_EQ(lista->Insertar(&estructura, -1), 0);
    }
    mapa.End();
    for (CVectorDinamico<CEstructura*>* lista : listas) {
        EXPECT_EQ(lista->DarNumElementos(), 1);
    }
    // End left the entries in place; it is the next Init that empties the lists.
    ASSERT_EQ(mapa.Init(&mundo, 20, 20), 0);
    for (CVectorDinamico<CEstructura*>* lista : listas) {
        EXPECT_EQ(lista->DarNumElementos(), 0);
        // Filled again so that the map's destructor meets lists that are not empty.
        ASSERT_EQ(lista->Insertar(&estructura, -1), 0);
    }
    mapa.End();
    // The map's destructor frees what End left; LeakSanitizer watches.
}

TEST_F(MapaLogicoTest, RayHitsTheGroundOnlyOnTheMap) {
    ASSERT_EQ(mapa.Init(&mundo, 20, 10), 0);
    TVector3 punto;
    // The ray drops 1 for each step and starts at height 10, so it meets the ground after 10
    // steps: x = 2 + 10 = 12, z = 2 + 5 = 7, on the 20 x 10 map.
    EXPECT_TRUE(mapa.IntersectarRayoSuelo(CrearVector3(2.0f, 10.0f, 2.0f),
                                          CrearVector3(1.0f, -1.0f, 0.5f), &punto));
    EXPECT_FLOAT_EQ(punto.x, 12.0f);
    EXPECT_FLOAT_EQ(punto.z, 7.0f);
    EXPECT_FALSE(mapa.IntersectarRayoSuelo(CrearVector3(2.0f, 10.0f, 2.0f),
                                           CrearVector3(1.0f, -1.0f, 1.0f), &punto))
        << "z = 12 is off the map";
    // A level ray does not meet the ground at all, and its zero height step must not be divided
    // by.
    EXPECT_FALSE(mapa.IntersectarRayoSuelo(CrearVector3(2.0f, 10.0f, 2.0f),
                                           CrearVector3(1.0f, 0.0f, 0.0f), &punto));
    // A rising ray would meet the ground at step -10, behind its start, which does not count.
    EXPECT_FALSE(mapa.IntersectarRayoSuelo(CrearVector3(2.0f, 10.0f, 2.0f),
                                           CrearVector3(0.0f, 1.0f, 0.0f), &punto));
}

// A visual terrain of revealed bits, one per cell, that counts its changed marks.
class CTerrenoPrueba : public ITerrenoVisual {
public:
    CTerrenoPrueba(int numColumnas, int numFilas)
        : columnas(numColumnas), filas(numFilas), reveladas(numColumnas * numFilas, 0) {}
    int DarColumnas() const override { return columnas; }
    int DarFilas() const override { return filas; }
    // The range check makes the test fail if the map walks past the terrain's edge, which would
    // also write outside the vector.
    void PonerCeldaVisible(int x, int z, bool revelada) override {
        ASSERT_TRUE(x >= 0 && x < columnas && z >= 0 && z < filas) << x << ", " << z;
        reveladas[z * columnas + x] = revelada;
    }
    void MarcarCambiado() override { cambios++; }
    // Each entry is 0 or 1, so the sum is the number of revealed cells.
    int Reveladas() const {
        int n = 0;
        for (char r : reveladas) {
            n += r;
        }
        return n;
    }

    int columnas;
    int filas;
    std::vector<char> reveladas;
    int cambios = 0;
};

TEST_F(MapaLogicoTest, TerrainVisibilityWalksTheLinkedVisualTerrain) {
    ASSERT_EQ(mapa.Init(&mundo, 6, 4), 0);
    mapa.MarcarVisibilidadTerreno(true);  // nothing linked: nothing to do
    CTerrenoPrueba terreno(5, 5);         // one column short of the map, one row more
    mapa.PonerTerrenoVisual(&terreno);
    mapa.MarcarVisibilidadTerreno(true);
    // One mark for the whole walk, not one per cell.
    EXPECT_EQ(terreno.cambios, 1);
    EXPECT_EQ(terreno.Reveladas(), 5 * 4);  // the cells both have
    // Index 4 x 5 is the first cell of row 4, which the terrain has and the 4-row map does not.
    EXPECT_FALSE(terreno.reveladas[4 * 5]);
    mapa.MarcarVisibilidadTerreno(false);
    EXPECT_EQ(terreno.cambios, 2);
    EXPECT_EQ(terreno.Reveladas(), 0);
}

std::string TextoFlags(uint32_t palabra, int tam = 512) {
    // Filled with 'z' so that a missing terminator would show as extra letters in the returned
    // text.
    std::vector<char> buffer(tam, 'z');
    DarTextoFlagsCasilla(palabra, buffer.data(), tam);
    return buffer.data();
}

TEST(TextosCasilla, FlagNamesAreJoinedByDashesAndEndInASpace) {
    // Each name is written with a dash behind it, and the last dash becomes a space.
    EXPECT_EQ(TextoFlags(FLAG_PLANO | FLAG_ESTRUCTURA), "FLAG_PLANO-FLAG_ESTRUCTURA ");
    EXPECT_EQ(TextoFlags(FLAG_PIE_MURALLA), "FLAG_PIE_MURALLA ");
    // These bits have no name in the list, so the text is empty, without even the closing space.
    EXPECT_EQ(TextoFlags(FLAG_MURALLA_IMPASABLE | FLAG_INTERIOR_FORTALEZA | 0x4000), "");
    // "FLAG_NOPASABLE-" takes 15 characters: with 16 it fits, the longer next name is skipped,
    // and a shorter later one would still be tried.
    EXPECT_EQ(TextoFlags(FLAG_NOPASABLE | FLAG_ESTRUCTURA_PLANA, 16), "FLAG_NOPASABLE ");
    // "FLAG_PLANO-" takes 11 characters and the terminator makes 12, an exact fit. The longer
    // name, 22 with its dash, is skipped.
    EXPECT_EQ(TextoFlags(FLAG_ESTRUCTURA_PLANA | FLAG_PLANO, 12), "FLAG_PLANO ");
    char buffer[64];
    // Bit n of the mask stands for terrain type n. Type 20 has no name and is passed over.
    DarTextoMascaraTerreno((1u << ARENA) | (1u << NO_USADO) | (1u << 20), buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "ARENA-NO USADO ");
}

TEST(TextosCasilla, TerrainNamesAndColours) {
    EXPECT_STREQ(DarNombreTerreno(PonerTipoTerreno(FLAG_PLANO, NO_USADO)), "NO USADO");
    // A number without a type of its own gets the fallback name and not a null pointer.
    EXPECT_STREQ(DarNombreTerreno(PonerTipoTerreno(0, 12)), "Desconocido");
    EXPECT_STREQ(DarNombreTerreno(PonerTipoTerreno(0, BOSQUE_CERRADO)), "BOSQUE_CERRADO");
    EXPECT_EQ(CMapaLogico::DarColorDepuracion(PonerTipoTerreno(0, AGUA_PROFUNDA), true),
              0x7F0000FFu);
    // The end of the scenario has no colour here, whereas the reduced map's table gives it one.
    EXPECT_EQ(CMapaLogico::DarColorDepuracion(PonerTipoTerreno(0, FIN_ESCENARIO), true), 0u);
    EXPECT_EQ(CMapaLogico::DarColorDepuracion(FLAG_NOPASABLE | FLAG_PLANO, false), 0x7FFFFF00u);
    EXPECT_EQ(CMapaLogico::DarColorDepuracion(FLAG_FIN_ESCENARIO, false), 0u);
}

TEST_F(MapaLogicoTest, DebugModeCyclesAndNamesItself) {
    ASSERT_EQ(mapa.Init(&mundo, 10, 10), 0);
    EXPECT_EQ(mapa.CambiarModoDepuracion(), 1);
    EXPECT_EQ(mapa.CambiarModoDepuracion(), 2);
    char nombre[32] = {};
    mapa.DarNombreModoDepuracion(nombre, sizeof nombre);
    EXPECT_STREQ(nombre, "Terreno");
    EXPECT_EQ(mapa.CambiarModoDepuracion(), 3);
    // The fourth call answers 4 although the mode is back at 0: the return value is the count
    // before it wraps.
    EXPECT_EQ(mapa.CambiarModoDepuracion(), 4);
    EXPECT_EQ(mapa.DarModoDepuracion(), 0);
    char corto[4] = {'x', 'x', 'x', 'x'};
    // With room for 3 the name is cut to "Fla" and no terminator is written. The fourth letter
    // stays 'x', so the check builds its string from an explicit length.
    mapa.DarNombreModoDepuracion(corto, 3);
    EXPECT_EQ(std::string(corto, 4), "Flax");
}

TEST_F(MapaLogicoTest, CellTestsReadTheChosenWordAndAnswerFalseWithoutAMap) {
    ASSERT_EQ(CargarMapaAscii(&mapa, &mundo, {".~", "_."}), 0);
    mapa.DerivarPalabraExtra();
    EXPECT_TRUE(EsTerrenoCasilla(&mapa, 1, 0, AGUA_PROFUNDA, false));
    EXPECT_FALSE(EsTerrenoCasilla(&mapa, 0, 0, AGUA_PROFUNDA, false));
    // Word 1 of the plain cell (0, 0) took deep water from its neighbour (1, 0), while word 0,
    // tested just above, did not.
    EXPECT_TRUE(EsTerrenoCasilla(&mapa, 0, 0, AGUA_PROFUNDA, true));
    EXPECT_TRUE(TieneFlagsCasilla(&mapa, 0, 1, FLAG_PLANO | FLAG_NOPASABLE, false));
    EXPECT_FALSE(NoTieneFlagsCasilla(&mapa, 0, 1, FLAG_PLANO, false));
    EXPECT_TRUE(NoTieneFlagsCasilla(&mapa, 1, 1, FLAG_PLANO, false));
    EXPECT_FALSE(EsTerrenoCasilla(nullptr, 0, 0, NORMAL, false));
    EXPECT_FALSE(TieneFlagsCasilla(nullptr, 0, 0, ~0u, false));
    // Without a map this also answers false, so it is not simply the opposite of
    // TieneFlagsCasilla.
    EXPECT_FALSE(NoTieneFlagsCasilla(nullptr, 0, 0, ~0u, false));
}

}  // namespace
