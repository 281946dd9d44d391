// The local path searches on their worst ground: a 256 x 256 maze, corner to corner, and a goal
// sealed off so that the search must exhaust everything it can reach. The callers pass no step
// cap, so these times are the budget one call can take; an open field with scattered rocks shows
// the common case.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "map/BuscadorCasillas.h"
#include "map/BusquedaCamino.h"
#include "map/MapaLogico.h"

namespace {

constexpr int kLado = 256;
constexpr uint32_t kCasillas = 705;
constexpr uint32_t kTerrenos = 452;
constexpr uint32_t kSinTope = 0xFFFFFFFFu;

uint32_t SiguienteAleatorio(uint32_t* estado) {
    *estado = *estado * 1664525u + 1013904223u;
    return *estado >> 8;
}

void Bloquear(CMapaLogico* mapa, int x, int z, bool bloqueada) {
    uint32_t w = bloqueada ? static_cast<uint32_t>(FLAG_NOPASABLE) : 0u;
    mapa->PonerCasilla(z, x, TCasillaLogica{{w, w}});
}

// A perfect maze carved by a depth-first walk: corridors on odd coordinates, walls between.
void CrearLaberinto(CMapaLogico* mapa) {
    mapa->Init(nullptr, kLado, kLado);
    for (int z = 0; z < kLado; z++) {
        for (int x = 0; x < kLado; x++) {
            Bloquear(mapa, x, z, true);
        }
    }
    const int celdas = (kLado - 1) / 2;
    std::vector<bool> visto(static_cast<size_t>(celdas) * celdas, false);
    std::vector<std::pair<int, int>> pila{{0, 0}};
    visto[0] = true;
    Bloquear(mapa, 1, 1, false);
    uint32_t estado = 12345;
    const int dx[4] = {1, -1, 0, 0};
    const int dz[4] = {0, 0, 1, -1};
    while (!pila.empty()) {
        auto [cx, cz] = pila.back();
        int opciones[4];
        int n = 0;
        for (int d = 0; d < 4; d++) {
            int nx = cx + dx[d], nz = cz + dz[d];
            if (nx >= 0 && nz >= 0 && nx < celdas && nz < celdas && !visto[nz * celdas + nx]) {
                opciones[n++] = d;
            }
        }
        if (n == 0) {
            pila.pop_back();
            continue;
        }
        int d = opciones[SiguienteAleatorio(&estado) % n];
        int nx = cx + dx[d], nz = cz + dz[d];
        visto[nz * celdas + nx] = true;
        Bloquear(mapa, 2 * cx + 1 + dx[d], 2 * cz + 1 + dz[d], false);
        Bloquear(mapa, 2 * nx + 1, 2 * nz + 1, false);
        pila.emplace_back(nx, nz);
    }
}

// Open ground with one rock (a 3 x 3 block) in about every 60 cells.
void CrearCampo(CMapaLogico* mapa) {
    mapa->Init(nullptr, kLado, kLado);
    uint32_t estado = 777;
    for (int i = 0; i < kLado * kLado / 60; i++) {
        int x0 = static_cast<int>(SiguienteAleatorio(&estado) % (kLado - 3));
        int z0 = static_cast<int>(SiguienteAleatorio(&estado) % (kLado - 3));
        for (int z = z0; z < z0 + 3; z++) {
            for (int x = x0; x < x0 + 3; x++) {
                Bloquear(mapa, x, z, true);
            }
        }
    }
    Bloquear(mapa, 2, 2, false);
    Bloquear(mapa, kLado - 3, kLado - 3, false);
}

const TVector2D kEsquina = {1.5f, 1.5f};
const TVector2D kEsquinaOpuesta = {kLado - 2.5f, kLado - 2.5f};

void BM_BusquedaCaminoLaberinto(benchmark::State& state) {
    CMapaLogico mapa;
    CrearLaberinto(&mapa);
    CBusquedaCamino busqueda;
    busqueda.Init(&mapa);
    CListaPuntos puntos;
    for (auto _ : state) {
        benchmark::DoNotOptimize(busqueda.BuscarCamino(kEsquina, kEsquinaOpuesta, &puntos,
                                                       kCasillas, kTerrenos, 0, kSinTope,
                                                       nullptr, 0));
    }
    state.counters["puntos"] = puntos.DarNumElementos();
}
BENCHMARK(BM_BusquedaCaminoLaberinto)->Unit(benchmark::kMillisecond);

void BM_ExisteCaminoLaberinto(benchmark::State& state) {
    CMapaLogico mapa;
    CrearLaberinto(&mapa);
    CBusquedaCamino busqueda;
    busqueda.Init(&mapa);
    for (auto _ : state) {
        benchmark::DoNotOptimize(busqueda.ExisteCamino(kEsquina, kEsquinaOpuesta, kCasillas,
                                                       kTerrenos, 0, kSinTope, nullptr, 0));
    }
}
BENCHMARK(BM_ExisteCaminoLaberinto)->Unit(benchmark::kMillisecond);

// The goal's corridor cell is walled in: every reachable outline is followed before the answer.
void BM_ExisteCaminoLaberintoCerrado(benchmark::State& state) {
    CMapaLogico mapa;
    CrearLaberinto(&mapa);
    const int g = kLado - 3;
    for (int z = g - 1; z <= g + 1; z++) {
        for (int x = g - 1; x <= g + 1; x++) {
            Bloquear(&mapa, x, z, x != g || z != g);
        }
    }
    CBusquedaCamino busqueda;
    busqueda.Init(&mapa);
    for (auto _ : state) {
        benchmark::DoNotOptimize(busqueda.ExisteCamino(kEsquina, kEsquinaOpuesta, kCasillas,
                                                       kTerrenos, 0, kSinTope, nullptr, 0));
    }
}
BENCHMARK(BM_ExisteCaminoLaberintoCerrado)->Unit(benchmark::kMillisecond);

void BM_BuscadorCasillasLaberinto(benchmark::State& state) {
    CMapaLogico mapa;
    CrearLaberinto(&mapa);
    CBuscadorCasillas buscador;
    buscador.Init(&mapa);
    CListaPuntos puntos;
    for (auto _ : state) {
        benchmark::DoNotOptimize(buscador.BuscarCamino(kEsquina, kEsquinaOpuesta, &puntos,
                                                       kCasillas, 324, 0, state.range(0) != 0,
                                                       kSinTope, nullptr));
    }
    state.counters["puntos"] = puntos.DarNumElementos();
}
BENCHMARK(BM_BuscadorCasillasLaberinto)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BusquedaCaminoCampo(benchmark::State& state) {
    CMapaLogico mapa;
    CrearCampo(&mapa);
    CBusquedaCamino busqueda;
    busqueda.Init(&mapa);
    CListaPuntos puntos;
    const TVector2D a = {2.5f, 2.5f};
    const TVector2D b = {kLado - 2.5f, kLado - 2.5f};
    for (auto _ : state) {
        benchmark::DoNotOptimize(busqueda.BuscarCamino(a, b, &puntos, kCasillas, kTerrenos, 0,
                                                       kSinTope, nullptr, 0));
    }
    state.counters["puntos"] = puntos.DarNumElementos();
}
BENCHMARK(BM_BusquedaCaminoCampo)->Unit(benchmark::kMicrosecond);

void BM_BuscadorCasillasCampo(benchmark::State& state) {
    CMapaLogico mapa;
    CrearCampo(&mapa);
    CBuscadorCasillas buscador;
    buscador.Init(&mapa);
    CListaPuntos puntos;
    const TVector2D a = {2.5f, 2.5f};
    const TVector2D b = {kLado - 2.5f, kLado - 2.5f};
    for (auto _ : state) {
        benchmark::DoNotOptimize(buscador.BuscarCamino(a, b, &puntos, kCasillas, 324, 0, true,
                                                       kSinTope, nullptr));
    }
    state.counters["puntos"] = puntos.DarNumElementos();
}
BENCHMARK(BM_BuscadorCasillasCampo)->Unit(benchmark::kMicrosecond);

}  // namespace
