// The exploration grid: its cells' neighbour lists, the cells ahead of a heading, unreachable
// cells, scoring by distance and claims with ties drawn from the game generator, include and
// exclude rectangles, tracked routes and their claims, freshness from the side's vision, the
// size and freshness ranges, and the save record with its load faults.
#include "ai/tactics/RejillaExploracion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "ai/strategies/CerebroIA.h"
#include "map/MapaLogico.h"
#include "orders/Aleatorio.h"
#include "tests/ai/ConfiguracionJugadoresPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/map/MapaAscii.h"
#include "world/AlturasTerreno.h"
#include "structures/Pueblo.h"
#include "world/ContextoSerializacion.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

using TCeldaRejilla = std::pair<int32_t, int32_t>;

// Only the named weight counts.
TParametrosRejilla SoloFactorRejilla(int32_t factor, float valor) {
    // Starts from the default parameters, so cell size and maximum freshness keep their defaults
    // and only the weights change. Clearing them also removes the random weight, which would
    // otherwise blur the comparison between cells.
    TParametrosRejilla parametros;
    std::fill(std::begin(parametros.factores), std::end(parametros.factores), 0.0f);
    // A negative factor leaves all weights at 0, so cells are worth the same and only the draw
    // separates them.
    if (factor >= 0) {
        parametros.factores[factor] = valor;
    }
    return parametros;
}

// The low byte is the column and the high byte the row: 0x0305 gives (5, 3).
TCeldaRejilla CeldaRejilla(uint16_t empaquetada) { return {empaquetada & 0xFF, empaquetada >> 8}; }

// A standing structure of the kind the case needs.
class CEstructuraRejilla : public CPueblo {
public:
    // The kind decides which weight the structure answers to: a PUEBLO draws by FACTOR_PUEBLOS, an
    // ATACABLE by FACTOR_ESTRUCTURAS. The result is that of Init.
    int Iniciar(CMundo* mundo, bool pueblo) {
        const int resultado = Init(mundo);
        PonerTipoEstructura(pueblo ? PUEBLO : ATACABLE);
        return resultado;
    }
};

// Puts a grid over an open map of 100 by 100, which the default cell size of 10 divides into 10 by
// 10 cells; grid cell (3, 3) covers map cells 30 to 39 both ways. A test shapes the ground, starts
// the grid with the weights it wants, then asks for cells and turns the answered points back into
// cells. Ground that should mark cells unreachable has to be blocked before Iniciar. SetUp also
// prepares the context and the file path that saving and loading share.
class RejillaExploracionTest : public TropasIAPrueba {
protected:
    void SetUp() override {
        TropasIAPrueba::SetUp();
        Mapa(100, 100);
        cerebro.PonerMundo(&mundo);
        cerebro.PonerCivilizacion(roma);
        contexto.PonerMundo(&mundo);
        contexto.PonerCerebroIA(&cerebro);
        // The test's name is part of the path, so two tests do not write over each other's record.
        rutaRejilla = prueba::RutaTemporal(
            "rejilla_exploracion", ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // Open flat ground of that size, Roma seeing through its own visibility map.
    void Mapa(int ancho, int alto) {
        // The heights take the same size as the map. The range test calls this again to put a map
        // of another width in place of the first.
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, ancho, alto), 0);
        ASSERT_EQ(mundo.DarAlturasTerreno().Init(ancho, alto), 0);
        mundo.CrearMapasVisibilidad(true, 3);
    }
    // Map cells (x0, z0) to (x1, z1), both included, impassable for everyone.
    void Bloquear(int x0, int z0, int x1, int z1) {
        const uint32_t palabra = PalabraDeCaracter('#');
        for (int z = z0; z <= z1; z++) {
            for (int x = x0; x <= x1; x++) {
                // PonerCasilla takes the row first, (z, x), the reverse of the order used by the
                // helpers here. Both words of the cell are blocked.
                mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{palabra, palabra}});
            }
        }
    }
    // May be called again in the same test: Init starts the grid over, so cells marked as seen
    // earlier are unseen again.
    void Iniciar(const TParametrosRejilla& parametros = SoloFactorRejilla(-1, 0.0f)) {
        ASSERT_EQ(rejilla.Init(&cerebro, parametros), 0);
    }
    // The coordinates are narrowed to a byte, so they must lie in 0 to 255.
    TVector2D Centro(int32_t cx, int32_t cz) const {
        return rejilla.DarCentroCasilla(static_cast<uint8_t>(cx), static_cast<uint8_t>(cz));
    }
    // Undoes Centro, letting the tests compare cells instead of exact points.
    TCeldaRejilla CeldaDe(const TVector2D& punto) const {
        int32_t cx = 0;
        int32_t cz = 0;
        rejilla.DarCasillaDePunto(punto, &cx, &cz);
        return {cx, cz};
    }
    // Asks with the grid's full cell and terrain masks, so a forbidden bit in a cell's word counts
    // against it even when the movement class would cross it.
    static TExploradorRejilla Explorador(const TVector2D& punto) {
        return TExploradorRejilla{punto.x, punto.z, kMascaraCasillaRejilla,
                                  kMascaraTerrenoRejilla, 1};
    }
    // An explorer standing at the point, bound for the last route point.
    static std::unique_ptr<TExploradorSeguido> Seguido(int32_t id, const TVector2D& posicion,
                                                       std::initializer_list<TVector2D> ruta) {
        auto seguido = std::make_unique<TExploradorSeguido>();
        seguido->id = id;
        seguido->posicion = posicion;
        // With an empty route this stays the destination: the explorer is bound for the place
        // where it stands.
        seguido->destino = posicion;
        for (const TVector2D& punto : ruta) {
            EXPECT_NE(seguido->ruta.Anyadir(punto), nullptr);
            seguido->destino = punto;
        }
        return seguido;
    }
    bool Reclamada(int32_t cx, int32_t cz) const {
        return (rejilla.DarCasilla(cx, cz).flags & kCasillaReclamada) != 0;
    }
    std::vector<TCeldaRejilla> Vecinos(int32_t cx, int32_t cz) const {
        const TCasillaExploracion& casilla = rejilla.DarCasilla(cx, cz);
        std::vector<TCeldaRejilla> vecinos;
        // Only the first numVecinos entries are in use. They are copied in their stored order, so
        // a comparison checks the order too.
        for (int i = 0; i < casilla.numVecinos; i++) {
            vecinos.push_back(CeldaRejilla(casilla.vecinos[i]));
        }
        return vecinos;
    }

    // Serves both directions: writes the grid to the file or reads it back, with the world and the
    // brain given through the context. 0 means success.
    int Pasar(CRejillaExploracion* objeto, bool escribir) {
        return prueba::Pasar(rutaRejilla, escribir, [&](CArchivo* archivo) {
            return objeto->Serializar(archivo, &contexto);
        });
    }
    prueba::TBytesArchivo Guardar(CRejillaExploracion* objeto) {
        EXPECT_EQ(Pasar(objeto, true), 0);
        return prueba::Leer(rutaRejilla);
    }
    // Writes the bytes over the test's file before reading, so an altered record can be offered as
    // if it had been saved that way.
    int Cargar(CRejillaExploracion* objeto, const prueba::TBytesArchivo& bytes) {
        prueba::Escribir(rutaRejilla, bytes);
        return Pasar(objeto, false);
    }

    CRejillaExploracion rejilla;
    // A standing structure at the point that the map's searches find.
    void Estructura(const TVector2D& punto, bool pueblo) {
        // Position and centre are set before the structure joins a sector, because that call is
        // given only the structure and must take the place from it. It then goes into the map's
        // list, a sector and the world's ids.
        auto* estructura = new CEstructuraRejilla;
        ASSERT_EQ(estructura->Iniciar(&mundo, pueblo), 0);
        estructura->PonerPosicion3D(CrearVector3(punto.x, 0.0f, punto.z));
        estructura->PonerCentro(punto);
        estructura->PonerVida(100);
        ASSERT_GT(mundo.DarMapa().AnyadirPueblo(estructura), 0);
        mundo.DarMapa().AnyadirEstructuraASector(estructura);
        ASSERT_EQ(mundo.DarIdsEstructuras().Insertar(estructura->DarHandle(), -1), 0);
    }

    CContextoSerializacion contexto;
    std::string rutaRejilla;
};

TEST_F(RejillaExploracionTest, NeighbourListsFollowTheDirectionOrderInsideTheGrid) {
    Iniciar();
    ASSERT_EQ(rejilla.DarColumnas(), 10);
    ASSERT_EQ(rejilla.DarFilas(), 10);
    // First the 8 adjacent cells, starting at (1, 0) and turning towards (1, 1), then the 16 of
    // the outer ring from (2, 0) in the same turn. The stored lists must match entry by entry.
    const std::vector<TCeldaRejilla> desplazamientos = {
        {1, 0},  {1, 1},   {0, 1},   {-1, 1},  {-1, 0}, {-1, -1}, {0, -1}, {1, -1},
        {2, 0},  {2, 1},   {2, 2},   {1, 2},   {0, 2},  {-1, 2},  {-2, 2}, {-2, 1},
        {-2, 0}, {-2, -1}, {-2, -2}, {-1, -2}, {0, -2}, {1, -2},  {2, -2}, {2, -1}};
    struct TCaso {
        TCeldaRejilla celda;
        size_t esperados;
    };
    // An inner cell has 5 x 5 - 1 = 24 neighbours, the corner 3 x 3 - 1 = 8, and (9, 4), on the
    // last column, 3 x 5 - 1 = 14.
    for (const TCaso& caso : {TCaso{{5, 5}, 24}, TCaso{{0, 0}, 8}, TCaso{{9, 4}, 14}}) {
        SCOPED_TRACE(::testing::Message() << caso.celda.first << "," << caso.celda.second);
        std::vector<TCeldaRejilla> esperados;
        for (const TCeldaRejilla& d : desplazamientos) {
            const TCeldaRejilla c{caso.celda.first + d.first, caso.celda.second + d.second};
            if (c.first >= 0 && c.second >= 0 && c.first < 10 && c.second < 10) {
                esperados.push_back(c);
            }
        }
        // The expected list is checked against a count worked out by hand, so a slip in the table
        // above cannot go unnoticed.
        EXPECT_EQ(esperados.size(), caso.esperados);
        EXPECT_EQ(Vecinos(caso.celda.first, caso.celda.second), esperados);
    }
}

TEST_F(RejillaExploracionTest, AHeadingOffersTheFiveCellsAheadInTurn) {
    // Heading 0 faces (1, 0) and a quarter turn faces (0, 1). The offers start a quarter turn to
    // one side of the heading and sweep across it to the other side, so the cell straight ahead
    // comes third.
    struct TCaso {
        float rumbo;
        std::vector<TCeldaRejilla> orden;
    };
    const TCaso casos[] = {
        {0.0f, {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}}},
        {std::numbers::pi_v<float> / 2.0f, {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}},
        // A full turn more is the same heading.
        {2.0f * std::numbers::pi_v<float>, {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}}}};
    const TVector2D desde = Centro(5, 5);
    for (const TCaso& caso : casos) {
        // The first "libre" cells of the sweep are marked as seen, so the next one must be
        // offered. At 5 the whole sweep is seen and the call answers false.
        for (size_t libre = 0; libre <= caso.orden.size(); libre++) {
            SCOPED_TRACE(::testing::Message() << caso.rumbo << " first unseen " << libre);
            // Without a new start, the marks and claims of the previous pass would still be in the
            // grid.
            Iniciar();
            for (size_t i = 0; i < libre; i++) {
                rejilla.MarcarVisto(Centro(5 + caso.orden[i].first, 5 + caso.orden[i].second));
            }
            TVector2D punto;
            const bool elegida =
                rejilla.ElegirCasillaVecinaExplorador(Explorador(desde), caso.rumbo, &punto);
            ASSERT_EQ(elegida, libre < caso.orden.size());
            if (elegida) {
                const TCeldaRejilla esperada{5 + caso.orden[libre].first, 5 + caso.orden[libre].second};
                EXPECT_EQ(CeldaDe(punto), esperada);
                // The neighbour choice claims its cell at once, before any route is tracked.
                EXPECT_TRUE(Reclamada(esperada.first, esperada.second));
            }
        }
    }
}

TEST_F(RejillaExploracionTest, ACellWhoseCentreSnapsAwayIsUnreachableAndNeverOffered) {
    // Covers exactly grid cell (3, 3), so its centre has no open ground within the cell. It comes
    // before Iniciar because the mark is already expected right after it.
    Bloquear(30, 30, 39, 39);
    Iniciar(SoloFactorRejilla(FACTOR_DISTANCIA, -1.0f));
    EXPECT_NE(rejilla.DarCasilla(3, 3).flags & kCasillaInalcanzable, 0);
    EXPECT_EQ(rejilla.DarCasilla(3, 4).flags, 0);
    std::vector<uint16_t> orden;
    rejilla.OrdenarCasillas(Centro(3, 3), &orden);
    EXPECT_EQ(orden.size(), 99u);
    for (uint16_t casilla : orden) {
        EXPECT_NE(CeldaRejilla(casilla), TCeldaRejilla(3, 3));
    }
    TVector2D punto;
    ASSERT_TRUE(rejilla.ElegirMejorCasillaExplorador(Explorador(Centro(3, 2)), &punto));
    EXPECT_NE(CeldaDe(punto), TCeldaRejilla(3, 3));
    // Unreachable cells are left out of the explored share.
    rejilla.MarcarVisto(Centro(0, 0));
    EXPECT_FLOAT_EQ(rejilla.DarFraccionExplorada(), 1.0f / 99.0f);
}

TEST_F(RejillaExploracionTest, TheExplorersOwnCellWinsUntilARouteClaimsIt) {
    // A weight of -1 makes nearer better, so the explorer's own cell, at distance 0, is the best.
    Iniciar(SoloFactorRejilla(FACTOR_DISTANCIA, -1.0f));
    TVector2D punto;
    ASSERT_TRUE(rejilla.ElegirMejorCasillaExplorador(Explorador(Centro(5, 5)), &punto));
    EXPECT_EQ(CeldaDe(punto), TCeldaRejilla(5, 5));
    // Another explorer's route from (5, 2) through (5, 5) claims (5, 3) to (5, 5).
    rejilla.SeguirExplorador(Seguido(9, Centro(5, 2), {Centro(5, 5)}));
    // The cell where a route starts is not claimed, only those it goes on to.
    EXPECT_FALSE(Reclamada(5, 2));
    EXPECT_TRUE(Reclamada(5, 4));
    EXPECT_TRUE(Reclamada(5, 5));
    ASSERT_TRUE(rejilla.ElegirMejorCasillaExplorador(Explorador(Centro(5, 5)), &punto));
    const TCeldaRejilla elegida = CeldaDe(punto);
    // Distance is columns plus rows. With (5, 4) claimed, three cells at distance 1 tie and the
    // draw picks one, so the test fixes the distance and not the cell.
    EXPECT_EQ(std::abs(elegida.first - 5) + std::abs(elegida.second - 5), 1);
    // ElegirMejorCasillaExplorador does not claim what it answers, unlike
    // ElegirCasillaVecinaExplorador; the claim comes with the tracked route.
    EXPECT_FALSE(Reclamada(elegida.first, elegida.second));
}

TEST_F(RejillaExploracionTest, EachWeightDrawsTheExplorerToItsOwnBestCell) {
    // Roma's memory starts from a game setup with a player in cell (7, 1).
    CConfiguracionJugadores configuracion;
    configuracion.Anyadir(75.5f, 15.2f);
    mundo.PonerConfiguracion(&configuracion);
    // SetUp gave the brain its side before this setup existed. Changing to the other side and back
    // makes it take Roma anew with the setup in place.
    cerebro.PonerCivilizacion(galia);
    cerebro.PonerCivilizacion(roma);
    // A village in (2, 7), another structure in (8, 3).
    Estructura(Centro(2, 7), true);
    Estructura(Centro(8, 3), false);
    struct TCaso {
        int32_t factor;
        TCeldaRejilla mejor;
    };
    // Another explorer is bound for (0, 0); the one asking stands in (5, 5).
    const TCaso casos[] = {{FACTOR_DIST_OTROS, {9, 9}},
                           {FACTOR_PUEBLOS, {2, 7}},
                           {FACTOR_ESTRUCTURAS, {8, 3}},
                           {FACTOR_POS_INICIO, {7, 1}},
                           {FACTOR_DISTANCIA, {5, 5}}};
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.factor);
        // Only distance gets a negative weight, to make the nearest cell best. The others draw
        // with +10: away from the other explorer's goal at (0, 0), for example, the best is the
        // opposite corner (9, 9).
        Iniciar(SoloFactorRejilla(caso.factor, caso.factor == FACTOR_DISTANCIA ? -1.0f : 10.0f));
        rejilla.SeguirExplorador(Seguido(1, Centro(0, 0), {}));
        std::vector<uint16_t> orden;
        rejilla.OrdenarCasillas(Centro(5, 5), &orden);
        ASSERT_EQ(orden.size(), 100u);
        EXPECT_EQ(CeldaRejilla(orden.front()), caso.mejor);
        TVector2D punto;
        ASSERT_TRUE(rejilla.ElegirMejorCasillaExplorador(Explorador(Centro(5, 5)), &punto));
        EXPECT_EQ(CeldaDe(punto), caso.mejor);
    }
    // The setup is a local object and the world outlives this test body, so the pointer is taken
    // back before it dangles.
    mundo.PonerConfiguracion(nullptr);
}

TEST_F(RejillaExploracionTest, CellsTheExplorersCannotWalkToAreSkipped) {
    // A walled yard over cells (2, 2) to (3, 3); farther is better.
    Bloquear(19, 19, 40, 19);
    // The four walls run along 19 and 40, just outside the yard, so its four grid cells, map cells
    // 20 to 39, stay open.
    Bloquear(19, 40, 40, 40);
    Bloquear(19, 19, 19, 40);
    Bloquear(40, 19, 40, 40);
    Iniciar(SoloFactorRejilla(FACTOR_DISTANCIA, 1.0f));
    TVector2D punto;
    // The explorer stands in (3, 3). Cell (9, 9) is worth 12 and would win, but lies outside the
    // wall; within it the farthest is (2, 2), worth 2.
    ASSERT_TRUE(rejilla.ElegirMejorCasillaExplorador(Explorador(CrearVector2D(30.5f, 30.5f)),
                                                     &punto));
    EXPECT_EQ(CeldaDe(punto), TCeldaRejilla(2, 2));
    // Unreachable from the yard is not unreachable for everyone: no cell got the mark.
    for (int32_t cx = 0; cx < 10; cx++) {
        EXPECT_EQ(rejilla.DarCasilla(cx, 9).flags & kCasillaInalcanzable, 0);
    }
}

TEST_F(RejillaExploracionTest, ANeighbourUnderAForbiddenCellWordIsPassedOver) {
    Iniciar();
    // (6, 5) lies under bit 0x10000, which the movement class does not avoid.
    for (int z = 50; z < 60; z++) {
        for (int x = 60; x < 70; x++) {
            // Laid after Iniciar, so the cell carries no mark from the start: the choice itself
            // has to read the map.
            mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{0x10000, 0x10000}});
        }
    }
    rejilla.MarcarVisto(Centro(5, 4));
    // Heading 0 would offer (5, 4), (6, 4), (6, 5), (6, 6) in turn. Two are seen and the third is
    // forbidden, which leaves (6, 6).
    rejilla.MarcarVisto(Centro(6, 4));
    TVector2D punto;
    ASSERT_TRUE(rejilla.ElegirCasillaVecinaExplorador(Explorador(Centro(5, 5)), 0.0f, &punto));
    EXPECT_EQ(CeldaDe(punto), TCeldaRejilla(6, 6));
    // A cell that is passed over must not keep a claim, or it would be closed to other explorers.
    EXPECT_FALSE(Reclamada(6, 5));
}

TEST_F(RejillaExploracionTest, EqualValuesAreDecidedByTheGameGeneratorsDraw) {
    Iniciar();
    // Two cells, (0, 0) and (1, 0), both worth 0: the later one wins when the draw gives 0.
    const TRectanguloRejilla dos{0, 0, 20, 10};
    for (uint32_t semilla : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(semilla);
        PonerSemillaAleatorio(semilla);
        // Makes the draw ahead of time to learn its result. The seed is then set again so the
        // choice meets the same number, which requires that it draws once, with
        // AleatorioEntero(2), for the second cell.
        const TCeldaRejilla esperada = AleatorioEntero(2) == 0 ? TCeldaRejilla{1, 0} : TCeldaRejilla{0, 0};
        PonerSemillaAleatorio(semilla);
        TVector2D punto;
        ASSERT_TRUE(rejilla.ElegirMejorCasillaExplorador(Explorador(Centro(0, 0)), &punto, &dos));
        EXPECT_EQ(CeldaDe(punto), esperada);
    }
}

TEST_F(RejillaExploracionTest, AnIncludeRectangleNarrowerThanACellGivesNothingAndAllSeen) {
    Iniciar();
    // 19 - 10 = 9 map cells is less than a cell's 10, so no column fits, although the rows would.
    const TRectanguloRejilla estrecho{10, 10, 19, 40};
    bool todoVisto = false;
    TVector2D punto;
    EXPECT_FALSE(rejilla.ElegirMejorCasillaExplorador(Explorador(Centro(1, 1)), &punto,
                                                      &estrecho, &todoVisto));
    // Here the flag means that no unseen cell was left to consider, not that the ground has been
    // seen: nothing is marked in this test.
    EXPECT_TRUE(todoVisto);
    // A rectangle a cell wide covers unseen cells.
    const TRectanguloRejilla ancho{10, 10, 20, 40};
    EXPECT_TRUE(rejilla.ElegirMejorCasillaExplorador(Explorador(Centro(1, 1)), &punto, &ancho,
                                                     &todoVisto));
    // The same variable held true, so the call also has to set it back to false.
    EXPECT_FALSE(todoVisto);
    // Column 1 is the one that fits, while rows 1 to 3 tie and are left to the draw.
    EXPECT_EQ(CeldaDe(punto).first, 1);
}

TEST_F(RejillaExploracionTest, SortedCellsPutTheBestFirstAndLeaveTheExcludedOut) {
    Iniciar(SoloFactorRejilla(FACTOR_DISTANCIA, -1.0f));
    std::vector<uint16_t> orden;
    // Exclusion takes every cell the rectangle touches: 45 falls in column 4, which goes whole. An
    // include rectangle, by contrast, counts whole cells. Columns 5 to 9 remain, 5 x 10 = 50
    // cells.
    const TRectanguloRejilla excluir{0, 0, 45, 99};  // columns 0 to 4
    rejilla.OrdenarCasillas(Centro(7, 7), &orden, nullptr, &excluir);
    ASSERT_EQ(orden.size(), 50u);
    EXPECT_EQ(CeldaRejilla(orden.front()), TCeldaRejilla(7, 7));
    int32_t anterior = 0;
    for (uint16_t casilla : orden) {
        const TCeldaRejilla c = CeldaRejilla(casilla);
        EXPECT_GE(c.first, 5);
        const int32_t distancia = std::abs(c.first - 7) + std::abs(c.second - 7);
        // Cells at the same distance may come in any order, so the test only requires that
        // distance never falls along the list.
        EXPECT_GE(distancia, anterior);
        anterior = distancia;
    }
    // Nothing left: empty, with room for the next answer.
    const TRectanguloRejilla todo{0, 0, 99, 99};
    rejilla.OrdenarCasillas(Centro(7, 7), &orden, nullptr, &todo);
    EXPECT_TRUE(orden.empty());
    EXPECT_GE(orden.capacity(), 32u);
}

TEST_F(RejillaExploracionTest, TrackedRoutesClaimTheirCellsUntilMarkedAgain) {
    Iniciar();
    rejilla.SeguirExplorador(
        Seguido(1, Centro(1, 1), {Centro(4, 1), Centro(4, 3)}));
    // The route runs along row 1 to column 4, then down to (4, 3).
    for (int32_t cx = 2; cx <= 4; cx++) {
        EXPECT_TRUE(Reclamada(cx, 1)) << cx;
    }
    EXPECT_TRUE(Reclamada(4, 3));
    EXPECT_FALSE(Reclamada(1, 1));
    // Keeping no point empties the route; entering a claimed cell answers true and clears it.
    EXPECT_TRUE(rejilla.ActualizarExplorador(1, Centro(3, 1), 0));
    EXPECT_FALSE(Reclamada(3, 1));
    EXPECT_EQ(rejilla.BuscarExplorador(1)->ruta.DarNumElementos(), 0);
    // The claim on this cell was cleared by the previous call, so the same step now answers false.
    EXPECT_FALSE(rejilla.ActualizarExplorador(1, Centro(3, 1), 0));
    // An id that is not tracked answers false as well, so false alone does not tell the two cases
    // apart.
    EXPECT_FALSE(rejilla.ActualizarExplorador(7, Centro(3, 1), 0));
    // A forgotten explorer's claims stay until the routes are marked again.
    EXPECT_TRUE(rejilla.OlvidarExplorador(1));
    EXPECT_FALSE(rejilla.OlvidarExplorador(1));
    EXPECT_TRUE(Reclamada(4, 3));
    // Tracking any explorer marks the claims anew from those still tracked. Explorer 1 is gone, so
    // what it had left behind disappears.
    rejilla.SeguirExplorador(Seguido(2, Centro(8, 8), {}));
    EXPECT_FALSE(Reclamada(4, 3));
    EXPECT_EQ(rejilla.DarNumExploradores(), 1);
}

TEST_F(RejillaExploracionTest, ARouteKeepsOnlyThePointsStillAhead) {
    Iniciar();
    rejilla.SeguirExplorador(
        Seguido(3, Centro(0, 0), {Centro(0, 2), Centro(2, 2), Centro(2, 5)}));
    // The last argument is the number of points to keep, counted from the end: of three points the
    // first, (0, 2), is dropped. The answer is true because (0, 1) lies on the claimed way to that
    // point.
    EXPECT_TRUE(rejilla.ActualizarExplorador(3, Centro(0, 1), 2));
    const TExploradorSeguido* seguido = rejilla.BuscarExplorador(3);
    ASSERT_EQ(seguido->ruta.DarNumElementos(), 2);
    EXPECT_EQ(CeldaDe(seguido->ruta.DarCabeza()->elemento), TCeldaRejilla(2, 2));
    // The same id replaces the explorer.
    rejilla.SeguirExplorador(Seguido(3, Centro(9, 9), {}));
    EXPECT_EQ(rejilla.DarNumExploradores(), 1);
    EXPECT_EQ(CeldaDe(rejilla.BuscarExplorador(3)->posicion), TCeldaRejilla(9, 9));
}

TEST_F(RejillaExploracionTest, FreshnessFollowsTheSidesVisionOnlyWithTheAlreadySeenWeight) {
    // A brain without a strategy leads no vision grid: each refresh makes the brain's own anew
    // from what the side sees then.
    CMapaVisibilidad* visibilidad = roma->DarMapaVisibilidad();
    ASSERT_NE(visibilidad, nullptr);
    // Block (2, 3) of the brain's vision grid seen whole.
    for (int x = 20; x < 30; x++) {
        for (int z = 30; z < 40; z++) {
            // PonerCelda takes x first, unlike the map's PonerCasilla.
            visibilidad->PonerCelda(x, z, kCeldaVistaAhora | 1);
        }
    }
    // Weight 1 has to come last: the checks after the loop go on with that grid, whose cell stands
    // at 200.
    for (float vistaYa : {0.0f, 1.0f}) {
        SCOPED_TRACE(vistaYa);
        Iniciar(SoloFactorRejilla(FACTOR_VISTA_YA, vistaYa));
        // Stops one call short of a refresh, to show that freshness changes at the refresh and not
        // before.
        for (int i = 0; i < kCuentaRefrescoRejilla - 1; i++) {
            rejilla.Actualizar();
        }
        EXPECT_EQ(rejilla.DarCasilla(2, 3).frescura, 0);
        rejilla.Actualizar();
        EXPECT_EQ(rejilla.DarCasilla(2, 3).frescura, vistaYa != 0.0f ? 200 : 0);
        EXPECT_EQ(rejilla.DarCasilla(3, 3).frescura, 0);
    }
    // Out of sight, the cell counts down once per refresh.
    for (int x = 20; x < 30; x++) {
        for (int z = 30; z < 40; z++) {
            visibilidad->PonerCelda(x, z, 0);
        }
    }
    // Exactly one more refresh, so the cell goes from 200 to 199.
    for (int i = 0; i < kCuentaRefrescoRejilla; i++) {
        rejilla.Actualizar();
    }
    EXPECT_EQ(rejilla.DarCasilla(2, 3).frescura, 199);
    // A cell still counts as explored while its freshness runs down: 1 of 100.
    EXPECT_FLOAT_EQ(rejilla.DarFraccionExplorada(), 0.01f);
}

TEST_F(RejillaExploracionTest, SizeAndFreshnessAreKeptInTheirRanges) {
    struct TCaso {
        int ancho;
        int32_t resolucion;
        int32_t maxFrescura;
        int32_t tamanyo;
        int32_t columnas;
        int32_t frescura;
    };
    // Cell sizes below 1 become 1 and freshness is held to 0 to 255. At most 256 columns are
    // allowed, since a packed column is one byte: width 512 at size 1 is raised to size 2. A last
    // partial cell counts as a column, so 512 / 3 gives 171 and 95 / 10 gives 10.
    const TCaso casos[] = {{100, 10, 200, 10, 10, 200}, {100, 0, 300, 1, 100, 255},
                           {100, -4, -3, 1, 100, 0},     {512, 1, 200, 2, 256, 200},
                           {512, 3, 200, 3, 171, 200},   {95, 10, 200, 10, 10, 200}};
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(::testing::Message() << caso.ancho << " " << caso.resolucion);
        Mapa(caso.ancho, 20);
        TParametrosRejilla parametros = SoloFactorRejilla(-1, 0.0f);
        parametros.tamanyo = caso.resolucion;
        parametros.maxFrescura = caso.maxFrescura;
        Iniciar(parametros);
        EXPECT_EQ(rejilla.DarTamanyo(), caso.tamanyo);
        EXPECT_EQ(rejilla.DarColumnas(), caso.columnas);
        EXPECT_EQ(rejilla.DarMaxFrescura(), caso.frescura);
    }
}

TEST_F(RejillaExploracionTest, TheAttitudesDefaultsAreTheParameters) {
    TActitudIA actitud;
    PonerValoresPorDefecto(&actitud);
    // The defaults are written in two places, the attitude and the parameter struct. This
    // comparison fails if one is changed without the other.
    const TParametrosRejilla parametros = ParametrosRejillaDeActitud(actitud);
    const TParametrosRejilla defectos;
    EXPECT_EQ(parametros.tamanyo, 10);
    EXPECT_EQ(parametros.maxFrescura, 200);
    for (int i = 0; i < NUM_FACTORES_REJILLA; i++) {
        EXPECT_FLOAT_EQ(parametros.factores[i], defectos.factores[i]) << i;
    }
}

TEST_F(RejillaExploracionTest, TheDefaultWeightsGiveTheSameChoicesFromTheSameSeed) {
    // Random weight 10: one draw per scored cell decides among near values.
    std::vector<std::vector<uint16_t>> ordenes;
    std::vector<prueba::TBytesArchivo> guardados;
    for (int vez = 0; vez < 2; vez++) {
        // Both passes start from the same seed and make the same calls in the same order; an extra
        // draw anywhere would shift the later ones.
        PonerSemillaAleatorio(4242);
        Iniciar(TParametrosRejilla{});
        rejilla.SeguirExplorador(Seguido(1, Centro(1, 1), {Centro(5, 1)}));
        std::vector<uint16_t> orden;
        rejilla.OrdenarCasillas(Centro(3, 3), &orden);
        TVector2D punto;
        ASSERT_TRUE(rejilla.ElegirMejorCasillaExplorador(Explorador(Centro(3, 3)), &punto));
        // The point is copied into the explorer before the call writes its answer, so it can serve
        // as start and result. The heading is 1 radian.
        ASSERT_TRUE(rejilla.ElegirCasillaVecinaExplorador(Explorador(punto), 1.0f, &punto));
        orden.push_back(static_cast<uint16_t>(CeldaDe(punto).first));
        ordenes.push_back(orden);
        // The saved bytes are compared too, which catches anything the first pass left in the grid
        // that the choices do not show.
        guardados.push_back(Guardar(&rejilla));
    }
    EXPECT_EQ(ordenes[0], ordenes[1]);
    EXPECT_EQ(guardados[0], guardados[1]);
}

TEST_F(RejillaExploracionTest, ViewCountsAreMadeOnlyForAVisibilityWeight) {
    for (float visibilidad : {0.0f, 1.0f}) {
        SCOPED_TRACE(visibilidad);
        Iniciar(SoloFactorRejilla(FACTOR_VISIBILIDAD, visibilidad));
        // Without the weight the counts stay at 0.
        EXPECT_EQ(rejilla.DarCasilla(5, 5).vistas > 0, visibilidad != 0.0f);
        EXPECT_EQ(rejilla.DarCasilla(0, 9).vistas > 0, visibilidad != 0.0f);
    }
    // Open ground: the inner cell sees a whole circle, the cell in the corner only part of one.
    EXPECT_GT(rejilla.DarCasilla(5, 5).vistas, rejilla.DarCasilla(0, 9).vistas);
}

TEST_F(RejillaExploracionTest, SaveLoadSaveGivesTheSameBytes) {
    // The steps below give the record something in each part: view counts, an unreachable cell, a
    // trace level, explorers with and without a route, and a seen cell.
    TParametrosRejilla parametros;
    parametros.factores[FACTOR_VISIBILIDAD] = 1.0f;
    Bloquear(30, 30, 39, 39);
    Iniciar(parametros);
    rejilla.nivelTraza = 2;
    rejilla.SeguirExplorador(Seguido(4, Centro(1, 1), {Centro(6, 2), Centro(6, 7)}));
    rejilla.SeguirExplorador(Seguido(5, Centro(9, 9), {}));
    rejilla.MarcarVisto(Centro(0, 5));
    for (int i = 0; i < 4; i++) {
        rejilla.Actualizar();
    }
    const prueba::TBytesArchivo guardado = Guardar(&rejilla);
    CRejillaExploracion leida;
    ASSERT_EQ(Cargar(&leida, guardado), 0);
    EXPECT_TRUE(leida.EstaInicializada());
    EXPECT_EQ(leida.nivelTraza, 2);
    EXPECT_EQ(leida.DarNumExploradores(), 2);
    // Saving the loaded grid again and comparing bytes finds a lost field even where no getter
    // shows it.
    EXPECT_EQ(Guardar(&leida), guardado);
    // Both answer the same from the same seed.
    std::vector<std::pair<std::vector<uint16_t>, TCeldaRejilla>> respuestas;
    for (CRejillaExploracion* r : {&rejilla, &leida}) {
        // The default weights include the random one, so both grids need the same seed to be
        // comparable. One cell is blocked, hence 99 in the order.
        PonerSemillaAleatorio(77);
        std::vector<uint16_t> orden;
        r->OrdenarCasillas(Centro(2, 2), &orden);
        EXPECT_EQ(orden.size(), 99u);
        TVector2D punto;
        ASSERT_TRUE(r->ElegirMejorCasillaExplorador(Explorador(Centro(2, 2)), &punto));
        respuestas.emplace_back(orden, CeldaDe(punto));
    }
    EXPECT_EQ(respuestas[0], respuestas[1]);
}

TEST_F(RejillaExploracionTest, DamagedRecordsFailWithoutAnInitialisedGrid) {
    Iniciar();
    rejilla.SeguirExplorador(Seguido(4, Centro(1, 1), {Centro(6, 2)}));
    const prueba::TBytesArchivo guardado = Guardar(&rejilla);
    // 10 x 10 cells of 56 bytes after the two sizes, then the explorer count.
    const size_t celdas = 8;
    // 8 + 100 x 56 = 5608, where the explorer count is stored. The route count of the first
    // explorer follows at 5608 + 8 + 16 = 5632.
    const size_t seguidos = celdas + 100 * 56;
    // Writes the value lowest byte first, as the record holds it.
    auto Poner32 = [](prueba::TBytesArchivo* bytes, size_t en, uint32_t valor) {
        for (int i = 0; i < 4; i++) {
            (*bytes)[en + i] = static_cast<uint8_t>(valor >> (8 * i));
        }
    };
    struct TCaso {
        const char* nombre;
        size_t en;
        uint32_t valor;
        bool ancho;  // 4 bytes, else 1
    };
    // Several values sit one step past a limit: 257 columns where 256 is the most, 25 neighbours
    // where 24 is, and 0x0A00, which unpacks to column 0, row 10, in a grid with rows 0 to 9. Nine
    // columns are a valid size, but not the one this map gives. The large counts ask for more
    // entries than the bytes can hold, and 0xFFFFFFFF reads as -1.
    const TCaso casos[] = {
        {"no columns", 0, 0, true},
        {"257 columns", 0, 257, true},
        {"no rows", 4, 0, true},
        {"rows beyond the bytes", 4, 256, true},
        {"columns of another map", 0, 9, true},
        {"25 neighbours", celdas + 3, 25, false},
        {"23 entries", celdas + 4, 23, true},
        {"a neighbour off the grid", celdas + 8, 0x0A00, true},
        {"explorers beyond the bytes", seguidos, 1000000, true},
        {"route points beyond the bytes", seguidos + 8 + 16, 1000000, true},
        {"a negative route count", seguidos + 8 + 16, 0xFFFFFFFF, true},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A new copy for each case, so exactly one fault is tested at a time.
        prueba::TBytesArchivo danyado = guardado;
        if (caso.ancho) {
            Poner32(&danyado, caso.en, caso.valor);
        } else {
            danyado[caso.en] = static_cast<uint8_t>(caso.valor);
        }
        CRejillaExploracion leida;
        EXPECT_NE(Cargar(&leida, danyado), 0);
        EXPECT_FALSE(leida.EstaInicializada());
        // Explorers read before the fault was met must not stay in the grid either.
        EXPECT_EQ(leida.DarNumExploradores(), 0);
    }
    // Three bytes short, so the fault lies at the very end, after the cells have been read.
    prueba::TBytesArchivo cortado(guardado.begin(), guardado.end() - 3);
    CRejillaExploracion leida;
    EXPECT_NE(Cargar(&leida, cortado), 0);
    EXPECT_FALSE(leida.EstaInicializada());
    // Without a brain in the context nothing loads.
    contexto.PonerCerebroIA(nullptr);
    // The record is the undamaged one, so the refusal comes from the missing brain alone.
    EXPECT_NE(Cargar(&leida, guardado), 0);
}

}  // namespace
