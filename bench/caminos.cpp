// Path finding at mission scale: a 256 x 256 map crossed by a river with four fords, two wall
// lines with ten gates each and scattered rocks. Building the ten region planners is the load-time
// cost; 200 path objects each asking for their next way points is one busy logic step.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "map/Camino.h"
#include "map/Fortaleza.h"
#include "map/GestorCaminos.h"
#include "map/MapaLogico.h"
#include "structures/Puerta.h"
#include "world/Mundo.h"

namespace {

constexpr int kLado = 256;
constexpr int kCaminos = 200;
constexpr int kJugador = 0;
constexpr TClaseMovimiento kClase{0x1080C1, 0x90C, 0};

uint32_t SiguienteAleatorio(uint32_t* estado) {
    *estado = *estado * 1664525u + 1013904223u;
    return *estado >> 8;
}

uint32_t Palabra(uint32_t flags, uint32_t terreno) { return flags | (terreno << kBitTerreno); }

void Poner(CMapaLogico* mapa, int x, int z, uint32_t palabra) {
    mapa->PonerCasilla(z, x, TCasillaLogica{{palabra, palabra}});
}

bool EsVado(int x) { return (x / 8) % 8 == 3; }

// The world with its map, the fortress that owns the gates and the gates; null when it could not
// be made.
std::unique_ptr<CMundo> CrearMundo() {
    auto mundo = std::make_unique<CMundo>();
    CMapaLogico* mapa = &mundo->DarMapa();
    if (mundo->Reiniciar() != 0 || mapa->Init(mundo.get(), kLado, kLado) != 0) {
        return nullptr;
    }
    uint32_t estado = 7;
    for (int z = 0; z < kLado; z++) {
        for (int x = 0; x < kLado; x++) {
            uint32_t palabra = SiguienteAleatorio(&estado) % 20 == 0 ? FLAG_NOPASABLE : 0u;
            if (z >= 120 && z < 128 && !EsVado(x)) {
                palabra = Palabra(0, AGUA_PROFUNDA);
            } else if ((z == 119 || z == 128) && !EsVado(x)) {
                palabra = Palabra(0, ORILLA);
            }
            Poner(mapa, x, z, palabra);
        }
    }
    CFortaleza* fortaleza = new CFortaleza;
    fortaleza->Init(mapa, 0, CrearVector2D(0, 0), CrearVector2D(64, kLado));
    fortaleza->duenyo = kJugador;
    if (mapa->DarFortalezas().Insertar(fortaleza, -1) != 0) {
        delete fortaleza;
        return nullptr;
    }
    for (int x : {64, 192}) {
        for (int z = 0; z < kLado; z++) {
            Poner(mapa, x, z, Palabra(FLAG_MURALLA_IMPASABLE, MURALLA));
        }
        for (int i = 0; i < 10; i++) {
            int z = 6 + i * 25;
            Poner(mapa, x, z, Palabra(FLAG_PUERTA, NORMAL));
            CPuerta* puerta = new CPuerta;
            puerta->Init(mundo.get());
            puerta->PonerPosicion3D(CrearVector3(x + 0.5f, 0.0f, z + 0.5f));
            puerta->PonerVida(1000);
            puerta->PonerFortaleza(fortaleza);
            if (mapa->DarEstructuras().Insertar(puerta, -1) != 0) {
                delete puerta;
                return nullptr;
            }
        }
    }
    return mundo;
}

// The map of the shared world; null, with the benchmark skipped, when it could not be made.
CMapaLogico* Mapa(benchmark::State& state) {
    static std::unique_ptr<CMundo> mundo = CrearMundo();
    if (!mundo) {
        state.SkipWithError("no world");
        return nullptr;
    }
    return &mundo->DarMapa();
}

void BM_ConstruirDiezPlanificadores(benchmark::State& state) {
    CMapaLogico* mapa = Mapa(state);
    if (!mapa) {
        return;
    }
    CGestorCaminos gestor;
    for (auto _ : state) {
        if (gestor.Init(mapa) != 0) {
            state.SkipWithError("no planners");
            return;
        }
        benchmark::DoNotOptimize(gestor.DarNumPlanificadores());
    }
    state.counters["regiones"] = static_cast<double>(
        gestor.BuscarPlanificadorClase(kClase)->DarNumRegiones());
}
BENCHMARK(BM_ConstruirDiezPlanificadores)->Unit(benchmark::kMillisecond);

struct TViaje {
    TVector2D inicio;
    TVector2D meta;
};

TVector2D PuntoLibre(const CMapaLogico& mapa, uint32_t* estado) {
    while (true) {
        int x = static_cast<int>(SiguienteAleatorio(estado) % kLado);
        int z = static_cast<int>(SiguienteAleatorio(estado) % kLado);
        if (mapa.EsCasillaTransitable(x, z, kClase)) {
            return CrearVector2D(x + 0.5f, z + 0.5f);
        }
    }
}

// One logic step: every path object asks for its next batch; a finished one starts over.
void BM_AvanzarDoscientosCaminos(benchmark::State& state) {
    CMapaLogico* mapa = Mapa(state);
    if (!mapa) {
        return;
    }
    CGestorCaminos gestor;
    if (gestor.Init(mapa) != 0) {
        state.SkipWithError("no planners");
        return;
    }
    std::vector<TViaje> viajes;
    std::vector<std::unique_ptr<CCamino>> caminos;
    uint32_t estado = 99;
    while (static_cast<int>(caminos.size()) < kCaminos) {
        TViaje viaje{PuntoLibre(*mapa, &estado), PuntoLibre(*mapa, &estado)};
        auto camino = std::make_unique<CCamino>();
        if (gestor.PrepararCamino(camino.get(), viaje.inicio, viaje.meta, kClase.mascaraCasilla,
                                  kClase.mascaraTerreno, kClase.variante, kJugador)) {
            viajes.push_back(viaje);
            caminos.push_back(std::move(camino));
        }
    }
    CListaPuntosCamino puntos;
    int64_t reinicios = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCaminos; i++) {
            bool ok = false;
            // A trip that ran out starts over; one that cannot start again stays spent.
            if (!caminos[i]->Avanzar(&puntos, &ok, nullptr) &&
                caminos[i]->Init(viajes[i].inicio, viajes[i].meta, caminos[i]->DarPlanificador(),
                                 kJugador) == 0) {
                reinicios++;
            }
        }
    }
    state.counters["reinicios_por_paso"] =
        benchmark::Counter(static_cast<double>(reinicios), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AvanzarDoscientosCaminos)->Unit(benchmark::kMicrosecond);

}  // namespace
