// The sector grid of the village analysis on maps drawn as text, in sectors of 3 x 3 cells: its
// connections, the spreads and their fronts, the boundary search, the cells of positive sectors
// and the saved form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ai/analysis/RejillaSectores2.h"
#include "base/Archivo.h"
#include "map/MapaAscii.h"
#include "map/MapaLogico.h"
#include "tests/ai/ContextoConTextos.h"
#include "tests/base/ArchivoPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

using Sectores = std::vector<std::pair<int32_t, int32_t>>;

constexpr int kTodas = kTodasLasVariantes;

Sectores Lista(const CListaSectores& lista) {
    Sectores sectores;
    for (int i = 0; i < lista.DarNumElementos(); i++) {
        sectores.emplace_back(lista[i].x, lista[i].z);
    }
    return sectores;
}

Sectores Lista(const CListaCeldas& lista) {
    Sectores celdas;
    for (auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        celdas.emplace_back(nodo->elemento.x, nodo->elemento.z);
    }
    return celdas;
}

// A map of rows drawn as text and a grid of 3-cell sectors over all of it.
class RejillaSectores2Test : public ::testing::Test {
protected:
    void Cargar(std::initializer_list<const char*> filas) {
        ASSERT_EQ(CargarMapaAscii(&mundo.DarMapa(), &mundo, filas), 0);
        ASSERT_EQ(rejilla.Init(3, 0.0f, 0.0f, TCasilla{0, 0}, TCasilla{1000, 1000},
                               &mundo.DarMapa(), nullptr, nullptr, nullptr, nullptr),
                  0);
    }
    // A map one sector tall: three rows of the same text.
    void CargarFila(const std::string& fila) {
        Cargar({fila.c_str(), fila.c_str(), fila.c_str()});
    }
    // Puts values on the sectors of the first row, one per column.
    void PonerValores(std::initializer_list<float> valores) {
        int32_t c = 0;
        for (float valor : valores) {
            rejilla.DarSector(c++, 0)->valor = valor;
        }
    }

    CMundo mundo;
    CRejillaSectores2 rejilla;
};

TEST_F(RejillaSectores2Test, ConnectionsFollowTheGroundAndTheEdgesOfTheGrid) {
    // One column of three sectors: whatever the bytes held, only the row links can remain.
    Cargar({"...", "...", "...", "...", "...", "...", "...", "...", "..."});
    ASSERT_EQ(rejilla.DarColumnas(), 1);
    ASSERT_EQ(rejilla.DarFilas(), 3);
    for (int32_t f = 0; f < 3; f++) {
        for (uint8_t& enlaces : rejilla.DarSector(0, f)->enlaces) {
            enlaces = 0xFF;
        }
    }
    rejilla.ConstruirEnlaces(kTodas);
    const uint8_t esperados[3] = {ENLACE_FILA_MAS, ENLACE_FILA_MAS | ENLACE_FILA_MENOS,
                                  ENLACE_FILA_MENOS};
    for (int32_t f = 0; f < 3; f++) {
        for (int k = 0; k < kNumVariantesEnlace; k++) {
            EXPECT_EQ(rejilla.DarSector(0, f)->enlaces[k], esperados[f]) << f << " " << k;
        }
    }

    // The middle sector's centre is walled in: no class links it, nor its neighbours to it.
    Cargar({".........", ".........", ".........", "...###...", "...#.#...", "...###...",
            ".........", ".........", "........."});
    rejilla.ConstruirEnlaces(kTodas);
    for (int k = 0; k < kNumVariantesEnlace; k++) {
        EXPECT_EQ(rejilla.DarSector(1, 1)->enlaces[k], 0) << k;
        EXPECT_EQ(rejilla.DarSector(0, 0)->enlaces[k] & ENLACE_COLUMNA_MAS_FILA_MAS, 0) << k;
        EXPECT_EQ(rejilla.DarSector(1, 0)->enlaces[k] & ENLACE_FILA_MAS, 0) << k;
        EXPECT_NE(rejilla.DarSector(1, 0)->enlaces[k] & ENLACE_COLUMNA_MAS, 0) << k;
        EXPECT_FALSE(rejilla.HayPaso({1, 1}, {1, 2}, k)) << k;
        EXPECT_TRUE(rejilla.HayPaso({0, 2}, {1, 2}, k)) << k;
    }
}

TEST_F(RejillaSectores2Test, ClassesDifferInTheForestAndShoreTheyCross) {
    // Two sectors split by a band of closed forest, two by one of shore.
    Cargar({"..F..o..", "..F..o..", "..F..o.."});
    struct Caso {
        TCelda desde;
        TCelda hacia;
        bool paso[kNumVariantesEnlace];
    };
    const Caso casos[] = {
        {{0, 0}, {1, 0}, {false, true, false, true}},
        {{1, 0}, {2, 0}, {false, false, true, true}},
    };
    for (const Caso& caso : casos) {
        for (int k = 0; k < kNumVariantesEnlace; k++) {
            EXPECT_EQ(rejilla.HayPaso(caso.desde, caso.hacia, k), caso.paso[k])
                << caso.desde.x << " " << k;
        }
    }
}

TEST_F(RejillaSectores2Test, PassagesKeepToTheCellsOfTheGrid) {
    // A grid over the first five columns: its last column of sectors is two cells wide. The wall
    // splits that column's two sectors; only the map's sixth column, outside the grid, goes round.
    ASSERT_EQ(CargarMapaAscii(&mundo.DarMapa(), &mundo,
                              {"......", "......", "...##.", "......", "......", "......"}),
              0);
    ASSERT_EQ(rejilla.Init(3, 0.0f, 0.0f, TCasilla{0, 0}, TCasilla{4, 5}, &mundo.DarMapa(),
                           nullptr, nullptr, nullptr, nullptr),
              0);
    ASSERT_EQ(rejilla.DarColumnas(), 2);
    rejilla.ConstruirEnlaces(kTodas);
    for (int k = 0; k < kNumVariantesEnlace; k++) {
        EXPECT_FALSE(rejilla.HayPaso({1, 0}, {1, 1}, k)) << k;
        EXPECT_EQ(rejilla.DarSector(1, 0)->enlaces[k] & ENLACE_FILA_MAS, 0) << k;
        EXPECT_TRUE(rejilla.HayPaso({0, 0}, {0, 1}, k)) << k;
    }
}

TEST_F(RejillaSectores2Test, SpreadsDecayAlongConnectionsAndMarkWhereTheyRunOut) {
    const float d = 0.75f;
    // The value at n steps: the start times the decay n times over, in single precision.
    auto valorA = [&](int pasos) {
        float v = 20.0f;
        for (int i = 0; i < pasos; i++) {
            v *= d;
        }
        return v;
    };
    struct Caso {
        const char* nombre;
        std::string fila;
        // Steps from sector 12 each sector is reached in; -1 for not reached.
        std::vector<int> pasos;
        Sectores frentes;
    };
    std::vector<int> abierta(25);
    for (int c = 0; c < 25; c++) {
        abierta[c] = std::abs(c - 12) <= 10 ? std::abs(c - 12) : -1;
    }
    // The value at 9 steps, decayed and diagonally decayed, is no longer above 1: 9 and 10
    // steps out are the front, on both sides, column + 1 before column - 1.
    const Sectores frentesAbierta = {{21, 0}, {3, 0}, {22, 0}, {2, 0}};
    // A wall down the first cells of sector 15 stops the spread at sector 14 with strength left:
    // that is no front.
    std::string muro(75, '.');
    muro[45] = '#';
    std::vector<int> cortada = abierta;
    for (int c = 15; c < 25; c++) {
        cortada[c] = -1;
    }
    const Caso casos[] = {
        {"open ground", std::string(75, '.'), abierta, frentesAbierta},
        {"a wall on the right", muro, cortada, {{3, 0}, {2, 0}}},
    };
    for (const Caso& caso : casos) {
        CargarFila(caso.fila);
        ASSERT_EQ(rejilla.DarColumnas(), 25);
        rejilla.ConstruirEnlaces(1 << VARIANTE_CAMINO);
        CListaSectores frentes;
        ASSERT_EQ(frentes.Init(8, 8), 0);
        ASSERT_EQ(rejilla.Propagar({12, 0}, 20.0f, d, FactorDiagonal(d), 1.0f, VARIANTE_CAMINO,
                                   PROPAGAR_SUMAR, &frentes),
                  0);
        for (int32_t c = 0; c < 25; c++) {
            const TSectorRejilla2& sector = *rejilla.DarSector(c, 0);
            const int pasos = caso.pasos[c];
            EXPECT_EQ(sector.valor, pasos < 0 ? 0.0f : valorA(pasos)) << caso.nombre << " " << c;
            EXPECT_EQ((sector.marcas & MARCA_SECTOR_FRENTE) != 0, pasos >= 9)
                << caso.nombre << " " << c;
        }
        EXPECT_EQ(Lista(frentes), caso.frentes) << caso.nombre;
    }
    EXPECT_NEAR(valorA(10), 1.126f, 0.001f);
}

TEST_F(RejillaSectores2Test, SpreadsTryTheirNeighboursInTheirOwnOrder) {
    Cargar({".........", ".........", ".........", ".........", ".........", ".........",
            ".........", ".........", "........."});
    rejilla.ConstruirEnlaces(kTodas);
    // Start 3, decay 0.5: the neighbours get 1.5 and run out there, so the fronts come in the
    // order the neighbours were queued.
    CListaSectores frentes;
    ASSERT_EQ(frentes.Init(8, 8), 0);
    ASSERT_EQ(rejilla.Propagar4({1, 1}, 3.0f, 0.5f, 1.0f, VARIANTE_CAMINO, PROPAGAR_SUMAR,
                                &frentes),
              0);
    EXPECT_EQ(Lista(frentes), (Sectores{{1, 2}, {1, 0}, {2, 1}, {0, 1}}));
    EXPECT_EQ(rejilla.DarSector(0, 0)->valor, 0.0f);

    // The eight-neighbour spread: sides, then corners with 1.5 times 0.5^0.414 (above 1).
    rejilla.Reiniciar();
    ASSERT_EQ(frentes.Init(8, 8), 0);
    ASSERT_EQ(rejilla.Propagar({1, 1}, 3.0f, 0.5f, FactorDiagonal(0.5f), 1.0f,
                               VARIANTE_CAMINO, PROPAGAR_RESTAR, &frentes),
              0);
    EXPECT_EQ(Lista(frentes), (Sectores{{1, 2},
                                        {2, 1},
                                        {0, 1},
                                        {1, 0},
                                        {2, 2},
                                        {2, 0},
                                        {0, 0},
                                        {0, 2}}));
    EXPECT_EQ(rejilla.DarSector(1, 1)->valor, -3.0f);
    EXPECT_EQ(rejilla.DarSector(0, 0)->valor, -1.5f * FactorDiagonal(0.5f));

    // A start not above the threshold, or outside the grid, changes nothing.
    rejilla.Reiniciar();
    ASSERT_EQ(rejilla.Propagar4({1, 1}, 1.0f, 0.5f, 1.0f, VARIANTE_CAMINO, PROPAGAR_SUMAR,
                                nullptr),
              0);
    ASSERT_EQ(rejilla.Propagar4({3, 1}, 5.0f, 0.5f, 1.0f, VARIANTE_CAMINO, PROPAGAR_SUMAR,
                                nullptr),
              0);
    EXPECT_EQ(rejilla.DarSector(1, 1)->valor, 0.0f);
}

TEST_F(RejillaSectores2Test, BoundarySectorsFaceTheOppositeSign) {
    struct Caso {
        const char* nombre;
        std::vector<std::vector<float>> valores;  // [column][row]
        bool maximos;
        bool diagonales;
        Sectores bordes;
    };
    const Caso casos[] = {
        {"maxima in a row", {{1}, {-1}, {1}}, true, false, {{0, 0}, {2, 0}}},
        {"minima in a row", {{1}, {-1}, {1}}, false, false, {{1, 0}}},
        {"a corner without diagonals", {{1, 1}, {1, -1}}, true, false, {{0, 1}, {1, 0}}},
        {"a corner with diagonals", {{1, 1}, {1, -1}}, true, true, {{0, 0}, {0, 1}, {1, 0}}},
    };
    for (const Caso& caso : casos) {
        Cargar({".........", ".........", ".........", ".........", ".........", "........."});
        for (int32_t c = 0; c < static_cast<int32_t>(caso.valores.size()); c++) {
            for (int32_t f = 0; f < static_cast<int32_t>(caso.valores[c].size()); f++) {
                rejilla.DarSector(c, f)->valor = caso.valores[c][f];
            }
        }
        // A mark left from before goes where the sector is no boundary any more.
        rejilla.DarSector(2, 1)->marcas = MARCA_SECTOR_BORDE;
        CListaSectores bordes;
        ASSERT_EQ(bordes.Init(8, 8), 0);
        ASSERT_EQ(rejilla.BuscarBordes(&bordes, caso.maximos, caso.diagonales), 0);
        EXPECT_EQ(Lista(bordes), caso.bordes) << caso.nombre;
        Sectores marcados;
        for (int32_t c = 0; c < rejilla.DarColumnas(); c++) {
            for (int32_t f = 0; f < rejilla.DarFilas(); f++) {
                if ((rejilla.DarSector(c, f)->marcas & MARCA_SECTOR_BORDE) != 0) {
                    marcados.emplace_back(c, f);
                }
            }
        }
        EXPECT_EQ(marcados, caso.bordes) << caso.nombre;
    }
}

// The connected form looks across the sides only, where the class connects the two sectors:
// closed forest splits the first pair for the classes without forest, shore the second pair.
TEST_F(RejillaSectores2Test, ConnectedBoundariesFollowTheClassesLinks) {
    struct Caso {
        int clase;
        bool maximos;
        Sectores bordes;
    };
    const Caso casos[] = {
        {VARIANTE_CAMINO, true, {}},
        {VARIANTE_BOSQUE, true, {{0, 0}}},
        {VARIANTE_ORILLA, true, {{2, 0}}},
        {VARIANTE_BOSQUE_ORILLA, true, {{0, 0}, {2, 0}}},
        {VARIANTE_BOSQUE_ORILLA, false, {{1, 0}}},
        {VARIANTE_ORILLA, false, {{1, 0}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(::testing::Message() << caso.clase << " " << caso.maximos);
        Cargar({"..F..o...", "..F..o...", "..F..o..."});
        rejilla.ConstruirEnlaces(kTodas);
        PonerValores({1.0f, -1.0f, 1.0f});
        rejilla.DarSector(1, 0)->marcas = MARCA_SECTOR_BORDE;
        CListaSectores bordes;
        ASSERT_EQ(bordes.Init(8, 8), 0);
        ASSERT_EQ(rejilla.BuscarBordes(&bordes, caso.maximos, caso.clase), 0);
        EXPECT_EQ(Lista(bordes), caso.bordes);
        for (int32_t c = 0; c < 3; c++) {
            const bool borde = std::find(caso.bordes.begin(), caso.bordes.end(),
                                         std::make_pair(c, 0)) != caso.bordes.end();
            EXPECT_EQ((rejilla.DarSector(c, 0)->marcas & MARCA_SECTOR_BORDE) != 0, borde) << c;
        }
    }
    CListaSectores bordes;
    ASSERT_EQ(bordes.Init(8, 8), 0);
    EXPECT_EQ(rejilla.BuscarBordes(&bordes, true, kNumVariantesEnlace), 1);
    EXPECT_EQ(rejilla.BuscarBordes(&bordes, true, -1), 1);
    EXPECT_EQ(bordes.DarNumElementos(), 0);
}

// The extremes come with the centre of the first sector holding them, columns outer; a grid
// without sectors answers the largest float and leaves the cell alone.
TEST_F(RejillaSectores2Test, ExtremesGiveTheFirstSectorHoldingThem) {
    Cargar({".........", ".........", ".........", ".........", ".........", "........."});
    const float valores[3][2] = {{0.0f, 2.0f}, {-3.0f, 2.0f}, {-3.0f, 1.0f}};
    for (int32_t c = 0; c < 3; c++) {
        for (int32_t f = 0; f < 2; f++) {
            rejilla.DarSector(c, f)->valor = valores[c][f];
        }
    }
    TCasilla celda{-1, -1};
    EXPECT_EQ(rejilla.DarMinimo(&celda), -3.0f);
    EXPECT_EQ(std::make_pair(celda.x, celda.y), std::make_pair(4, 1));
    EXPECT_EQ(rejilla.DarMaximo(&celda), 2.0f);
    EXPECT_EQ(std::make_pair(celda.x, celda.y), std::make_pair(1, 4));
    EXPECT_EQ(rejilla.DarMaximo(nullptr), 2.0f);

    CRejillaSectores2 vacia;
    celda = TCasilla{-1, -1};
    EXPECT_EQ(vacia.DarMinimo(&celda), 3.4028235e38f);
    EXPECT_EQ(vacia.DarMaximo(&celda), -3.4028235e38f);
    EXPECT_EQ(std::make_pair(celda.x, celda.y), std::make_pair(-1, -1));
}

// The debug view in each mode over three sectors: closed forest at x 2 parts the first two for
// the classes it blocks, shore at x 5 the last two. A context with the cursor on a map point.
class CContextoCursor : public CContextoConTextos {
public:
    bool DarPuntoCursor(TVector2D* punto) const override {
        *punto = cursor;
        return conCursor;
    }
    TVector2D cursor = CrearVector2D(1.5f, 1.5f);
    bool conCursor = true;
};

bool HayLinea(const CContextoGrabador& contexto, float x0, float z0, float x1, float z1,
              uint32_t color) {
    for (const CContextoGrabador::TTrazo& trazo : contexto.DeTipo(2)) {
        if (trazo.color == color && trazo.a.x == x0 && trazo.a.z == z0 && trazo.b.x == x1 &&
            trazo.b.z == z1) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> Textos(const CContextoConTextos& contexto) {
    std::vector<std::string> textos;
    for (const CContextoConTextos::TTexto& texto : contexto.textos) {
        textos.push_back(texto.texto);
    }
    return textos;
}

TEST_F(RejillaSectores2Test, TheDebugViewDrawsTheModesClassAndTheCellUnderTheCursor) {
    Cargar({"..F..o..", "..F..o..", "..F..o.."});
    rejilla.ConstruirEnlaces(kTodas);
    PonerValores({5.0f, -3.0f, 0.0f});
    struct Caso {
        int32_t modo;
        const char* clase;
        bool cortaBosque;  // no link across x 3
        bool cortaOrilla;  // no link across x 6
    };
    const Caso casos[] = {
        {1, "Camino", true, true},    {2, "Bosque", false, true}, {3, "Orilla", true, false},
        {4, "BosqueOrilla", false, false}, {7, "???", true, true},
    };
    constexpr uint32_t kNegro = 0xff000000;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.modo);
        PonerModoDepuracionInfluencia(caso.modo);
        CContextoCursor contexto;
        rejilla.DibujarDepuracion(&contexto);
        EXPECT_EQ(contexto.Contar(4, 0x60ff0000), 1);
        EXPECT_EQ(contexto.Contar(4, 0x600000ff), 1);
        EXPECT_EQ(contexto.Contar(2, 0xff808080), 3 * 4);
        EXPECT_EQ(contexto.carasAbajo, 0);
        EXPECT_EQ(HayLinea(contexto, 3, 0, 3, 3, kNegro), caso.cortaBosque);
        EXPECT_EQ(HayLinea(contexto, 6, 0, 6, 3, kNegro), caso.cortaOrilla);
        // The grid's outer sides never link, the linked side between them never has an edge.
        EXPECT_TRUE(HayLinea(contexto, 0, 0, 0, 3, kNegro));
        EXPECT_TRUE(HayLinea(contexto, 0, 0, 3, 0, kNegro));
        EXPECT_EQ(Textos(contexto),
                  (std::vector<std::string>{"Mapa (1, 1): 5.0", caso.clase}));
    }

    PonerModoDepuracionInfluencia(2);
    CContextoCursor fuera;
    fuera.cursor = CrearVector2D(20.0f, 1.0f);
    rejilla.DibujarDepuracion(&fuera);
    EXPECT_EQ(Textos(fuera), (std::vector<std::string>{"Mapa (20, 1): Fuera de rango", "Bosque"}));
    CContextoCursor sinCursor;
    sinCursor.conCursor = false;
    rejilla.DibujarDepuracion(&sinCursor);
    EXPECT_TRUE(sinCursor.textos.empty());
    EXPECT_FALSE(sinCursor.trazos.empty());

    PonerModoDepuracionInfluencia(0);
    CContextoCursor apagada;
    apagada.cursor = CrearVector2D(4.5f, 2.5f);
    rejilla.DibujarDepuracion(&apagada);
    EXPECT_TRUE(apagada.trazos.empty());
    EXPECT_EQ(Textos(apagada), (std::vector<std::string>{"Mapa (4, 2)"}));
    rejilla.DibujarDepuracion(nullptr);
    CRejillaSectores2 vacia;
    vacia.DibujarDepuracion(&apagada);
    EXPECT_EQ(apagada.textos.size(), 1u);
}

// Walling in the middle sector after the links were built: rebuilding around a point of
// another sector's block leaves the stale links, around a point in it gives what a full build
// gives. The change stamp rises with each invalidation and starts again with Init.
TEST_F(RejillaSectores2Test, ARebuildAroundAPointMendsItsNeighbourhood) {
    const std::initializer_list<const char*> abierto = {
        "...............", "...............", "...............", "...............",
        "...............", "...............", "...............", "...............",
        "...............", "...............", "...............", "...............",
        "...............", "...............", "..............."};
    const std::initializer_list<const char*> amurallado = {
        "...............", "...............", "...............", "...............",
        "...............", "...............", "......###......", "......#.#......",
        "......###......", "...............", "...............", "...............",
        "...............", "...............", "..............."};
    Cargar(abierto);
    EXPECT_EQ(rejilla.DarSello(), 0);
    rejilla.Invalidar();
    rejilla.Invalidar();
    EXPECT_EQ(rejilla.DarSello(), 2);
    rejilla.ConstruirEnlaces(kTodas);
    ASSERT_EQ(CargarMapaAscii(&mundo.DarMapa(), &mundo, amurallado), 0);

    rejilla.ConstruirEnlacesEnPunto(TCasilla{1, 1});
    rejilla.ConstruirEnlacesEnPunto(TCasilla{-1, 7});
    EXPECT_NE(rejilla.DarSector(2, 2)->enlaces[VARIANTE_CAMINO], 0) << "still the open links";

    rejilla.ConstruirEnlacesEnPunto(TCasilla{7, 8});
    CRejillaSectores2 completa;
    ASSERT_EQ(completa.Init(3, 0.0f, 0.0f, TCasilla{0, 0}, TCasilla{1000, 1000},
                            &mundo.DarMapa(), nullptr, nullptr, nullptr, nullptr),
              0);
    completa.ConstruirEnlaces(kTodas);
    for (int32_t c = 0; c < completa.DarColumnas(); c++) {
        for (int32_t f = 0; f < completa.DarFilas(); f++) {
            for (int k = 0; k < kNumVariantesEnlace; k++) {
                EXPECT_EQ(rejilla.DarSector(c, f)->enlaces[k], completa.DarSector(c, f)->enlaces[k])
                    << c << " " << f << " " << k;
            }
        }
    }
    EXPECT_EQ(rejilla.DarSector(2, 2)->enlaces[VARIANTE_CAMINO], 0);

    Cargar(abierto);
    EXPECT_EQ(rejilla.DarSello(), 0);
}

TEST_F(RejillaSectores2Test, PositiveSectorsGiveTheirCentresAndTheirPassableCells) {
    // Sector 0 holds an impassable cell, deep water and closed forest; sector 1 is a boundary
    // sector, sector 2 positive, sector 3 negative.
    Cargar({".#.......F..", "F~.......F..", "..........#."});
    PonerValores({2.0f, 1.0f, 0.5f, -1.0f});
    rejilla.DarSector(1, 0)->marcas = MARCA_SECTOR_BORDE;
    CListaCeldas celdas;
    ASSERT_EQ(rejilla.CasillasPositivas(&celdas), 0);
    EXPECT_EQ(Lista(celdas), (Sectores{{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2},
                                       {6, 0}, {7, 0}, {8, 0}, {6, 1}, {7, 1}, {8, 1}, {6, 2},
                                       {7, 2}, {8, 2}}));
    ASSERT_EQ(rejilla.ListaSectores(true, &celdas), 0);
    EXPECT_EQ(Lista(celdas), (Sectores{{1, 1}, {4, 1}, {7, 1}}));
    rejilla.PonerValor(true, -5.0f);
    ASSERT_EQ(rejilla.ListaSectores(false, &celdas), 0);
    EXPECT_EQ(Lista(celdas), (Sectores{{1, 1}, {4, 1}, {7, 1}, {10, 1}}));
    EXPECT_EQ(rejilla.DarSector(0, 0)->valor, -5.0f);
    EXPECT_EQ(rejilla.DarSector(3, 0)->valor, -1.0f);
}

TEST_F(RejillaSectores2Test, ASectorLargerThanTheMapGivesTheMapsCells) {
    Cargar({".#.", "..."});
    ASSERT_EQ(rejilla.Init(1 << 20, 0.0f, 0.0f, TCasilla{0, 0}, TCasilla{2, 1}, &mundo.DarMapa(),
                           nullptr, nullptr, nullptr, nullptr),
              0);
    ASSERT_EQ(rejilla.DarColumnas(), 1);
    rejilla.DarSector(0, 0)->valor = 1.0f;
    CListaCeldas celdas;
    ASSERT_EQ(rejilla.CasillasPositivas(&celdas), 0);
    EXPECT_EQ(Lista(celdas), (Sectores{{0, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
}

class RejillaSectores2GuardadoTest : public RejillaSectores2Test {
protected:
    void TearDown() override {
        for (const char* nombre : {"a", "b"}) {
            std::remove(Ruta(nombre).c_str());
        }
    }
    static std::string Ruta(const char* nombre) {
        return prueba::RutaTemporal("rejilla_sectores2", nombre);
    }
    int Guardar(CRejillaSectores2* grid, const char* nombre) {
        return prueba::Pasar(Ruta(nombre), true,
                             [&](CArchivo* a) { return grid->Serializar(a, &contexto); });
    }
    int Cargar(CRejillaSectores2* grid, const char* nombre) {
        return prueba::Pasar(Ruta(nombre), false,
                             [&](CArchivo* a) { return grid->Serializar(a, &contexto); });
    }

    CContextoSerializacion contexto;
};

TEST_F(RejillaSectores2GuardadoTest, SaveLoadSaveGivesTheSameBytes) {
    RejillaSectores2Test::Cargar({"..F..o....", "..F..o....", "..F..o....", "...#......"});
    ASSERT_EQ(rejilla.Init(3, 0.75f, 1.0f, TCasilla{0, 0}, TCasilla{9, 3}, &mundo.DarMapa(),
                           nullptr, nullptr, nullptr, nullptr),
              0);
    rejilla.ConstruirEnlaces(kTodas);
    ASSERT_EQ(rejilla.Propagar({0, 0}, 20.0f, 0.75f, FactorDiagonal(0.75f), 1.0f,
                               VARIANTE_BOSQUE_ORILLA, PROPAGAR_SUMAR, nullptr),
              0);
    rejilla.DarSector(3, 1)->valor = -2.0f;
    CListaSectores bordes;
    ASSERT_EQ(bordes.Init(8, 8), 0);
    ASSERT_EQ(rejilla.BuscarBordes(&bordes, true, true), 0);
    ASSERT_EQ(Guardar(&rejilla, "a"), 0);
    // 70 bytes of header, the table's size, 8 sectors of 9 bytes and an empty boundary array.
    EXPECT_EQ(prueba::Leer(Ruta("a")).size(), 70u + 8u + 8u * 9u + 4u);

    contexto.PonerMundo(&mundo);
    CRejillaSectores2 cargada;
    ASSERT_EQ(Cargar(&cargada, "a"), 0);
    EXPECT_TRUE(cargada.EstaInicializada());
    ASSERT_EQ(Guardar(&cargada, "b"), 0);
    EXPECT_EQ(prueba::Leer(Ruta("a")), prueba::Leer(Ruta("b")));
    // The loaded grid works on the context's map.
    for (int k = 0; k < kNumVariantesEnlace; k++) {
        EXPECT_EQ(cargada.HayPaso({0, 0}, {1, 0}, k), rejilla.HayPaso({0, 0}, {1, 0}, k)) << k;
    }
}

TEST_F(RejillaSectores2GuardadoTest, ALoadRefusesSizesNoGridOverTheMapCouldHave) {
    RejillaSectores2Test::Cargar({"......", "......", "......"});
    ASSERT_EQ(Guardar(&rejilla, "a"), 0);
    const prueba::TBytesArchivo bytes = prueba::Leer(Ruta("a"));
    // Byte offsets of the header's fields: the corners, the step, the grid's column count, and
    // the table's column count after the 70 bytes of header.
    constexpr size_t kCeldaMinX = 12;
    constexpr size_t kCeldaMaxX = 20;
    constexpr size_t kPaso = 28;
    constexpr size_t kColumnas = 40;
    constexpr size_t kColumnasTabla = 70;
    struct Caso {
        const char* nombre;
        std::vector<std::pair<size_t, uint32_t>> cambios;
    };
    const Caso casos[] = {
        {"a table of another size than the grid", {{kColumnasTabla, 1u}}},
        {"a table larger than the bytes left",
         {{kColumnas, 0x10000000u}, {kColumnasTabla, 0x10000000u}}},
        {"a negative table", {{kColumnas, 0xFFFFFFFFu}, {kColumnasTabla, 0xFFFFFFFFu}}},
        // Steps and corners no grid over the map could have send the cell walks far beyond it.
        {"a step the column count does not follow from", {{kPaso, 0x40000000u}}},
        {"corners beyond the map", {{kCeldaMinX, 6u}, {kCeldaMaxX, 11u}}},
    };
    contexto.PonerMundo(&mundo);
    for (const Caso& caso : casos) {
        prueba::TBytesArchivo danado = bytes;
        for (const auto& [posicion, valor] : caso.cambios) {
            for (int i = 0; i < 4; i++) {
                danado[posicion + i] = static_cast<uint8_t>(valor >> (8 * i));
            }
        }
        prueba::Escribir(Ruta("b"), danado);
        CRejillaSectores2 cargada;
        EXPECT_EQ(Cargar(&cargada, "b"), 1) << caso.nombre;
        EXPECT_FALSE(cargada.EstaInicializada()) << caso.nombre;
    }
}

}  // namespace
