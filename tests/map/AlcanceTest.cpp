// Properties of the cell search and the contour search on random 64 x 64 maps with fixed seeds.
//
// The connectivity rule the searches use: a cell joins its eight neighbours; a diagonal step
// needs one of its two corner cells open. Their straight walks do not test every corner cell of a
// diagonal move, so the maps made here never let two blocked cells touch at a corner only: then
// every diagonal move between open cells has an open corner, and the walks, the outline steps and
// the breadth-first search below all obey the same rule.
//
// The searches follow outlines and prune what they have followed; they are exact on ground of
// separate obstacles (solid blocks, and rooms with or without a doorway), where the first
// property asks that they find the goal exactly when a breadth-first search does. On crowded
// ground, where obstacles touch and a walk can stop beside one obstacle while another blocked it,
// they may miss a way; the second property asks only that a goal they reach is reachable.
#include <cstdint>
#include <deque>
#include <vector>

#include <gtest/gtest.h>

#include "map/BuscadorCasillas.h"
#include "map/BusquedaCamino.h"
#include "map/MapaLogico.h"

namespace {

constexpr int kLado = 64;
constexpr uint32_t kCasillas = 705;
constexpr uint32_t kTerrenosCasillas = 324;
constexpr uint32_t kTerrenosCamino = 452;
constexpr uint32_t kSinLimite = 0xFFFFFFFFu;

// A small generator of the test's own, so the maps never change with the game's.
class CGeneradorPrueba {
public:
    explicit CGeneradorPrueba(uint32_t semilla) : estado(semilla * 2654435761u + 1u) {}
    // 0 .. n-1.
    int Siguiente(int n) {
        estado = estado * 1664525u + 1013904223u;
        return static_cast<int>((estado >> 8) % static_cast<uint32_t>(n));
    }

private:
    uint32_t estado;
};

using TRejilla = std::vector<std::vector<bool>>;  // [z][x], true = blocked

bool Bloqueada(const TRejilla& r, int x, int z) {
    return x < 0 || z < 0 || x >= kLado || z >= kLado || r[z][x];
}

// Blocks one open cell of every window whose blocked cells touch at a corner only, until none is
// left.
void QuitarContactosDiagonales(TRejilla* r) {
    for (bool cambiado = true; cambiado;) {
        cambiado = false;
        for (int z = 0; z + 1 < kLado; z++) {
            for (int x = 0; x + 1 < kLado; x++) {
                bool a = (*r)[z][x], b = (*r)[z][x + 1], c = (*r)[z + 1][x], d = (*r)[z + 1][x + 1];
                if ((a && d && !b && !c) || (b && c && !a && !d)) {
                    (*r)[z][a ? x + 1 : x] = true;
                    cambiado = true;
                }
            }
        }
    }
}

TRejilla RejillaVacia() {
    return TRejilla(kLado, std::vector<bool>(kLado, false));
}

// Crowded ground: blocks of any size that may touch and overlap.
TRejilla CrearRejillaDensa(uint32_t semilla) {
    CGeneradorPrueba g(semilla);
    TRejilla r = RejillaVacia();
    int bloques = 150 + g.Siguiente(100);
    for (int i = 0; i < bloques; i++) {
        int ancho = 1 + g.Siguiente(g.Siguiente(2) ? 2 : 12);
        int alto = 1 + g.Siguiente(ancho > 2 ? 2 : 12);
        int x0 = g.Siguiente(kLado);
        int z0 = g.Siguiente(kLado);
        for (int z = z0; z < z0 + alto && z < kLado; z++) {
            for (int x = x0; x < x0 + ancho && x < kLado; x++) {
                r[z][x] = true;
            }
        }
    }
    QuitarContactosDiagonales(&r);
    return r;
}

// Whether the rectangle grown by two cells lies inside the map's inner frame and touches nothing.
bool HuecoLibre(const TRejilla& r, int x0, int z0, int ancho, int alto) {
    if (x0 < 2 || z0 < 2 || x0 + ancho > kLado - 2 || z0 + alto > kLado - 2) {
        return false;
    }
    for (int z = z0 - 2; z < z0 + alto + 2; z++) {
        for (int x = x0 - 2; x < x0 + ancho + 2; x++) {
            if (r[z][x]) {
                return false;
            }
        }
    }
    return true;
}

// Separate obstacles: solid blocks and rooms (a one-cell wall ring, half of them with a doorway
// two cells wide in one side), two open cells apart from each other and from the map's edge.
TRejilla CrearRejillaSeparada(uint32_t semilla) {
    CGeneradorPrueba g(semilla);
    TRejilla r = RejillaVacia();
    for (int intento = 0; intento < 400; intento++) {
        int ancho = 1 + g.Siguiente(14);
        int alto = 1 + g.Siguiente(14);
        int x0 = g.Siguiente(kLado);
        int z0 = g.Siguiente(kLado);
        if (!HuecoLibre(r, x0, z0, ancho, alto)) {
            continue;
        }
        bool sala = ancho >= 4 && alto >= 4 && g.Siguiente(5) != 0;
        int puerta = sala && g.Siguiente(2) ? 1 + g.Siguiente(ancho - 3) : -1;
        for (int z = z0; z < z0 + alto; z++) {
            for (int x = x0; x < x0 + ancho; x++) {
                bool borde = z == z0 || x == x0 || z == z0 + alto - 1 || x == x0 + ancho - 1;
                bool hueco = puerta > 0 && z == z0 && (x == x0 + puerta || x == x0 + puerta + 1);
                r[z][x] = !sala || (borde && !hueco);
            }
        }
    }
    return r;
}

// Cells reachable from the start under the searches' rule.
TRejilla Alcanzables(const TRejilla& r, int x0, int z0) {
    TRejilla visto(kLado, std::vector<bool>(kLado, false));
    std::deque<std::pair<int, int>> cola{{x0, z0}};
    visto[z0][x0] = true;
    while (!cola.empty()) {
        auto [x, z] = cola.front();
        cola.pop_front();
        for (int dz = -1; dz <= 1; dz++) {
            for (int dx = -1; dx <= 1; dx++) {
                int nx = x + dx, nz = z + dz;
                if ((dx == 0 && dz == 0) || Bloqueada(r, nx, nz) || visto[nz][nx]) {
                    continue;
                }
                if (dx != 0 && dz != 0 && Bloqueada(r, nx, z) && Bloqueada(r, x, nz)) {
                    continue;
                }
                visto[nz][nx] = true;
                cola.emplace_back(nx, nz);
            }
        }
    }
    return visto;
}

std::pair<int, int> CeldaAbierta(const TRejilla& r, CGeneradorPrueba* g) {
    while (true) {
        int x = g->Siguiente(kLado);
        int z = g->Siguiente(kLado);
        if (!r[z][x]) {
            return {x, z};
        }
    }
}

void CargarRejilla(const TRejilla& r, CMapaLogico* mapa) {
    ASSERT_EQ(mapa->Init(nullptr, kLado, kLado), 0);
    for (int z = 0; z < kLado; z++) {
        for (int x = 0; x < kLado; x++) {
            uint32_t w = r[z][x] ? static_cast<uint32_t>(FLAG_NOPASABLE) : 0u;
            mapa->PonerCasilla(z, x, TCasillaLogica{{w, w}});
        }
    }
}

// What both searches answered for one pair of cells.
struct TRespuestas {
    bool casillas = false;
    bool contorno = false;
};

class AlcanceTest : public ::testing::Test {
protected:
    void Preparar(const TRejilla& r) {
        CargarRejilla(r, &mapa);
        ASSERT_EQ(casillas.Init(&mapa), 0);
        ASSERT_EQ(camino.Init(&mapa), 0);
    }
    TRespuestas Preguntar(int xa, int za, int xb, int zb) {
        TVector2D a = CrearVector2D(xa + 0.5f, za + 0.5f);
        TVector2D b = CrearVector2D(xb + 0.5f, zb + 0.5f);
        TRespuestas r;
        r.casillas = casillas.BuscarCamino(a, b, &puntos, kCasillas, kTerrenosCasillas, 0, false,
                                           kSinLimite, nullptr);
        r.contorno = camino.ExisteCamino(a, b, kCasillas, kTerrenosCamino, 0, kSinLimite,
                                         nullptr, 0);
        return r;
    }

    CMapaLogico mapa;
    CBuscadorCasillas casillas;
    CBusquedaCamino camino;
    CListaPuntos puntos;
};

TEST_F(AlcanceTest, OnSeparateObstaclesSearchesAgreeWithBreadthFirstSearch) {
    int alcanzables = 0;
    int inalcanzables = 0;
    for (uint32_t semilla = 1; semilla <= 30; semilla++) {
        TRejilla r = CrearRejillaSeparada(semilla);
        Preparar(r);
        CGeneradorPrueba g(semilla + 1000);
        for (int par = 0; par < 24; par++) {
            auto [xa, za] = CeldaAbierta(r, &g);
            auto [xb, zb] = CeldaAbierta(r, &g);
            bool esperado = Alcanzables(r, xa, za)[zb][xb];
            (esperado ? alcanzables : inalcanzables)++;
            SCOPED_TRACE(testing::Message() << "seed " << semilla << " from (" << xa << ", " << za
                                            << ") to (" << xb << ", " << zb << ")");
            TRespuestas respuestas = Preguntar(xa, za, xb, zb);
            EXPECT_EQ(respuestas.casillas, esperado) << "cell search";
            EXPECT_EQ(respuestas.contorno, esperado) << "contour search";
        }
    }
    // The maps must give both answers for the property to mean anything.
    EXPECT_GT(alcanzables, 100) << inalcanzables;
    EXPECT_GT(inalcanzables, 30) << alcanzables;
}

TEST_F(AlcanceTest, OnCrowdedGroundAGoalReachedIsReachable) {
    int encontrados = 0;
    for (uint32_t semilla = 1; semilla <= 30; semilla++) {
        TRejilla r = CrearRejillaDensa(semilla);
        Preparar(r);
        CGeneradorPrueba g(semilla + 2000);
        for (int par = 0; par < 16; par++) {
            auto [xa, za] = CeldaAbierta(r, &g);
            auto [xb, zb] = CeldaAbierta(r, &g);
            bool esperado = Alcanzables(r, xa, za)[zb][xb];
            SCOPED_TRACE(testing::Message() << "seed " << semilla << " from (" << xa << ", " << za
                                            << ") to (" << xb << ", " << zb << ")");
            TRespuestas respuestas = Preguntar(xa, za, xb, zb);
            EXPECT_TRUE(esperado || !respuestas.casillas) << "cell search";
            EXPECT_TRUE(esperado || !respuestas.contorno) << "contour search";
            encontrados += respuestas.casillas;
        }
    }
    EXPECT_GT(encontrados, 100);
}

}  // namespace
