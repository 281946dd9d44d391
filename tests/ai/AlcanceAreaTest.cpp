// The reach search of a cell area: the even cells within a cost on open ground, the toll of
// enemy influence, the cap on nodes taken, and searches that stay right after the stamp wraps.
#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/AlcanceArea.h"
#include "ai/analysis/MapaInfluenciaArea.h"
#include "base/Celda.h"
#include "tests/ai/MapaMitadPrueba.h"

namespace {

constexpr uint32_t kSoloBloqueado = 1u << BLOQUEADO;

using TPunto = std::tuple<int32_t, int32_t, float>;

std::vector<TPunto> Puntos(const std::vector<TPuntoCoste>& salida) {
    std::vector<TPunto> puntos;
    for (const TPuntoCoste& punto : salida) {
        puntos.emplace_back(punto.x, punto.y, punto.coste);
    }
    return puntos;
}
std::vector<TPunto> Ordenados(const std::vector<TPuntoCoste>& salida) {
    std::vector<TPunto> puntos = Puntos(salida);
    std::sort(puntos.begin(), puntos.end());
    return puntos;
}

class AlcanceAreaTest : public MapaMitadPrueba {
protected:
    void Iniciar(int lado) {
        CrearMapa(lado);
        ASSERT_EQ(influencia.Iniciar(&reducido, TCelda{0, 0}, lado, lado), 0);
        influencia.Limpiar();
        ASSERT_EQ(alcance.Iniciar(&reducido, &influencia, TCelda{0, 0}, lado, lado), 0);
    }
    std::vector<TPuntoCoste> Buscar(CAlcanceArea* busqueda, const TCelda& inicio, float maximo) {
        std::vector<TPuntoCoste> salida{{1, 1, 1.0f}};
        busqueda->BuscarAlcance(inicio, &salida, 0, kSoloBloqueado, maximo);
        return salida;
    }
    float CosteEn(const std::vector<TPuntoCoste>& salida, int32_t x, int32_t y) {
        for (const TPuntoCoste& punto : salida) {
            if (punto.x == x && punto.y == y) {
                return punto.coste;
            }
        }
        ADD_FAILURE() << "(" << x << ", " << y << ") not reached";
        return -1.0f;
    }

    CMapaInfluenciaArea influencia;
    CAlcanceArea alcance;
};

TEST_F(AlcanceAreaTest, OpenGroundListsTheEvenCellsWithinTheCost) {
    Iniciar(64);
    const std::vector<TPunto> esperado = {
        {16, 20, 4.0f}, {20, 16, 4.0f}, {20, 20, 0.0f}, {20, 24, 4.0f}, {24, 20, 4.0f}};
    EXPECT_EQ(Ordenados(Buscar(&alcance, TCelda{20, 20}, 4.0f)), esperado);
}

TEST_F(AlcanceAreaTest, StartOutsideTheTableGivesNothing) {
    Iniciar(64);
    for (const TCelda& inicio : {TCelda{-2, 20}, TCelda{20, 64}, TCelda{70, 70}}) {
        EXPECT_TRUE(Buscar(&alcance, inicio, 30.0f).empty()) << inicio.x << ", " << inicio.z;
    }
}

// A corridor of value cells along v = 10; two enemies of 1000, each held by its class in a
// single cell of it, put -1000 on cells 12 and 14 and nothing elsewhere.
TEST_F(AlcanceAreaTest, EnemyInfluenceOfMinus1000Costs20PerCellEntered) {
    Iniciar(64);
    LlenarMapa(BLOQUEADO);
    for (int32_t u = 0; u < 32; u++) {
        PonerBloque(u, 10, u == 12 || u == 14 ? ARENA : NORMAL);
    }
    reducido.Construir();
    const TClaseMovimiento soloArena{0, kSoloBloqueado | (1u << NORMAL), 0};
    for (int32_t x : {24, 28}) {
        influencia.Esparcir(1000.0f, 0.2f, TCelda{x, 20}, soloArena, 0, false);
    }
    ASSERT_EQ(influencia.DarValorCelda(13, 10), 0.0f);
    const std::vector<TPuntoCoste> salida = Buscar(&alcance, TCelda{16, 20}, 100.0f);
    struct TCaso {
        int32_t x;
        float coste;
    };
    for (const TCaso& caso : {TCaso{12, 4.0f}, TCaso{20, 4.0f}, TCaso{24, 8.0f + 20.0f},
                              TCaso{28, 12.0f + 40.0f}, TCaso{32, 16.0f + 40.0f}}) {
        EXPECT_FLOAT_EQ(CosteEn(salida, caso.x, 20), caso.coste) << caso.x;
    }
}

// A one-cell-wide path winding through the area, cost rising along it, so that the nodes are
// taken in its order.
TEST_F(AlcanceAreaTest, SearchEndsWithThe1001stNodeTaken) {
    Iniciar(128);
    LlenarMapa(BLOQUEADO);
    std::vector<TCelda> camino;
    for (int32_t banda = 0; banda < 16; banda++) {
        const bool ida = banda % 2 == 0;
        for (int32_t i = 0; i < 64; i++) {
            camino.push_back({ida ? i : 63 - i, 3 * banda});
        }
        for (int32_t paso = 1; paso <= 2; paso++) {
            camino.push_back({ida ? 63 : 0, 3 * banda + paso});
        }
    }
    for (const TCelda& celda : camino) {
        PonerBloque(celda.x, celda.z, NORMAL);
    }
    reducido.Construir();
    std::vector<TCelda> esperado;
    for (size_t i = 0; i < 1001; i++) {
        if (camino[i].x % 2 == 0 && camino[i].z % 2 == 0) {
            esperado.push_back({2 * camino[i].x, 2 * camino[i].z});
        }
    }
    std::vector<TCelda> listado;
    for (const TPuntoCoste& punto : Buscar(&alcance, TCelda{0, 0}, 1e9f)) {
        listado.push_back({punto.x, punto.y});
    }
    EXPECT_EQ(listado, esperado);
}

// A wide search, then narrow ones near it, and the wide one again 256 searches later: with a byte
// stamp that came round again, the nodes only the first one reached would pass for its own.
TEST_F(AlcanceAreaTest, ThreeHundredSearchesMatchAFreshArea) {
    Iniciar(64);
    PonerBloque(12, 12, BLOQUEADO);
    PonerBloque(13, 12, BLOQUEADO);
    reducido.Construir();
    struct TBusqueda {
        TCelda inicio;
        float maximo;
    };
    const TBusqueda busquedas[] = {{{20, 20}, 12.0f}, {{30, 22}, 4.0f}, {{24, 30}, 4.0f}};
    std::vector<TPunto> referencias[3];
    for (int i = 0; i < 3; i++) {
        CAlcanceArea fresca;
        ASSERT_EQ(fresca.Iniciar(&reducido, &influencia, TCelda{0, 0}, 64, 64), 0);
        referencias[i] = Puntos(Buscar(&fresca, busquedas[i].inicio, busquedas[i].maximo));
        ASSERT_GT(referencias[i].size(), 1u);
    }
    for (int numero = 0; numero < 300; numero++) {
        const int i = numero % 256 == 0 ? 0 : 1 + numero % 2;
        ASSERT_EQ(Puntos(Buscar(&alcance, busquedas[i].inicio, busquedas[i].maximo)),
                  referencias[i])
            << "search " << numero;
    }
}

}  // namespace
