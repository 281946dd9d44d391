// The local path searches on their worst ground: a 256 x 256 maze, corner to corner, and a goal
// sealed off so that the search must exhaust everything it can reach. The callers pass no step
// cap, so these times are the budget one call can take; an open field with scattered rocks shows
// the common case. The counter "llega" tells whether the goal was reached: on a maze the outline
// following prunes ways it takes for covered and may give up, after exhausting what it reaches.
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
// False when the map could not be made.
bool CrearLaberinto(CMapaLogico* mapa) {
    if (mapa->Init(nullptr, kLado, kLado) != 0) {
        return false;
    }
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
    return true;
}

// Open ground with one rock (a 3 x 3 block) in about every celdasPorRoca cells. False when the
// map could not be made.
bool CrearCampo(CMapaLogico* mapa, int celdasPorRoca) {
    if (mapa->Init(nullptr, kLado, kLado) != 0) {
        return false;
    }
    uint32_t estado = 777;
    for (int i = 0; i < kLado * kLado / celdasPorRoca; i++) {
        int x0 = static_cast<int>(SiguienteAleatorio(&estado) % (kLado - 3));
        int z0 = static_cast<int>(SiguienteAleatorio(&estado) % (kLado - 3));
        for (int z = z0; z < z0 + 3; z++) {
            for (int x = x0; x < x0 + 3; x++) {
                Bloquear(mapa, x, z, true);
            }
        }
    }
    // Clear ground around both ends.
    for (int d = 0; d < 25; d++) {
        Bloquear(mapa, d % 5, d / 5, false);
        Bloquear(mapa, kLado - 1 - d % 5, kLado - 1 - d / 5, false);
    }
    return true;
}

const TVector2D kEsquina = {1.5f, 1.5f};
const TVector2D kEsquinaOpuesta = {kLado - 2.5f, kLado - 2.5f};
const TVector2D kInicioCampo = {2.5f, 2.5f};
const TVector2D kFinCampo = {kLado - 2.5f, kLado - 2.5f};

// Times one search call and records whether it reached the goal, and how many points it gave.
template <class TBuscar>
void Medir(benchmark::State& state, const CListaPuntos* puntos, TBuscar buscar) {
    bool llega = false;
    for (auto _ : state) {
        llega = buscar();
        benchmark::DoNotOptimize(llega);
    }
    state.counters["llega"] = llega;
    if (puntos) {
        state.counters["puntos"] = puntos->DarNumElementos();
    }
}

// The goal's 3 x 3 corner of ground walled in.
void EncerrarMeta(CMapaLogico* mapa) {
    for (int d = 0; d < 25; d++) {
        Bloquear(mapa, kLado - 1 - d % 5, kLado - 1 - d / 5, d % 5 == 4 || d / 5 == 4);
    }
}

void MedirBusquedaCamino(benchmark::State& state, const CMapaLogico& mapa, const TVector2D& a,
                         const TVector2D& b) {
    CBusquedaCamino busqueda;
    busqueda.Init(&mapa);
    CListaPuntos puntos;
    Medir(state, &puntos, [&] {
        return busqueda.BuscarCamino(a, b, &puntos, kCasillas, kTerrenos, 0, kSinTope, nullptr,
                                     0);
    });
}

void MedirExisteCamino(benchmark::State& state, const CMapaLogico& mapa, const TVector2D& a,
                       const TVector2D& b) {
    CBusquedaCamino busqueda;
    busqueda.Init(&mapa);
    Medir(state, nullptr, [&] {
        return busqueda.ExisteCamino(a, b, kCasillas, kTerrenos, 0, kSinTope, nullptr, 0);
    });
}

void MedirBuscadorCasillas(benchmark::State& state, const CMapaLogico& mapa, const TVector2D& a,
                           const TVector2D& b, bool atajar) {
    CBuscadorCasillas buscador;
    buscador.Init(&mapa);
    CListaPuntos puntos;
    Medir(state, &puntos, [&] {
        return buscador.BuscarCamino(a, b, &puntos, kCasillas, 324, 0, atajar, kSinTope, nullptr);
    });
}

void BM_BusquedaCaminoLaberinto(benchmark::State& state) {
    CMapaLogico mapa;
    if (!CrearLaberinto(&mapa)) {
        state.SkipWithError("no map");
        return;
    }
    MedirBusquedaCamino(state, mapa, kEsquina, kEsquinaOpuesta);
}
BENCHMARK(BM_BusquedaCaminoLaberinto)->Unit(benchmark::kMillisecond);

void BM_ExisteCaminoLaberinto(benchmark::State& state) {
    CMapaLogico mapa;
    if (!CrearLaberinto(&mapa)) {
        state.SkipWithError("no map");
        return;
    }
    MedirExisteCamino(state, mapa, kEsquina, kEsquinaOpuesta);
}
BENCHMARK(BM_ExisteCaminoLaberinto)->Unit(benchmark::kMillisecond);

void BM_ExisteCaminoLaberintoCerrado(benchmark::State& state) {
    CMapaLogico mapa;
    if (!CrearLaberinto(&mapa)) {
        state.SkipWithError("no map");
        return;
    }
    EncerrarMeta(&mapa);
    MedirExisteCamino(state, mapa, kEsquina, kEsquinaOpuesta);
}
BENCHMARK(BM_ExisteCaminoLaberintoCerrado)->Unit(benchmark::kMillisecond);

// Arg: with shortcuts.
void BM_BuscadorCasillasLaberinto(benchmark::State& state) {
    CMapaLogico mapa;
    if (!CrearLaberinto(&mapa)) {
        state.SkipWithError("no map");
        return;
    }
    MedirBuscadorCasillas(state, mapa, kEsquina, kEsquinaOpuesta, state.range(0) != 0);
}
BENCHMARK(BM_BuscadorCasillasLaberinto)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arg: cells per rock.
void BM_BusquedaCaminoCampo(benchmark::State& state) {
    CMapaLogico mapa;
    if (!CrearCampo(&mapa, static_cast<int>(state.range(0)))) {
        state.SkipWithError("no map");
        return;
    }
    MedirBusquedaCamino(state, mapa, kInicioCampo, kFinCampo);
}
BENCHMARK(BM_BusquedaCaminoCampo)->Arg(60)->Arg(20)->Unit(benchmark::kMicrosecond);

// The goal walled in on rocky ground: every rock the search meets is followed round.
void BM_ExisteCaminoCampoCerrado(benchmark::State& state) {
    CMapaLogico mapa;
    if (!CrearCampo(&mapa, static_cast<int>(state.range(0)))) {
        state.SkipWithError("no map");
        return;
    }
    EncerrarMeta(&mapa);
    MedirExisteCamino(state, mapa, kInicioCampo, kFinCampo);
}
BENCHMARK(BM_ExisteCaminoCampoCerrado)->Arg(60)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_BuscadorCasillasCampo(benchmark::State& state) {
    CMapaLogico mapa;
    if (!CrearCampo(&mapa, static_cast<int>(state.range(0)))) {
        state.SkipWithError("no map");
        return;
    }
    MedirBuscadorCasillas(state, mapa, kInicioCampo, kFinCampo, true);
}
BENCHMARK(BM_BuscadorCasillasCampo)->Arg(60)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
