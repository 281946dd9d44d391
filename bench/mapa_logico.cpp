// The logic map's hot paths on a 256 x 256 map: straight walks over the cells, as movement and
// the path finders run them, and the radius-10 proximity queries that combat and the AI run for
// every troop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Banco.h"
#include "base/GestorMemoria.h"
#include "map/MapaLogico.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

constexpr int kLado = 256;

// A small deterministic generator for the scenery, so every run measures the same map.
class Semilla {
public:
    uint32_t Siguiente() {
        estado = estado * 1664525u + 1013904223u;
        return estado >> 8;
    }
    float Coordenada() { return static_cast<float>(Siguiente() % (kLado * 16)) / 16.0f; }

private:
    uint32_t estado = 12345u;
};

// A world whose map has walls of structures and patches of deep water, and troops spread over it.
class EscenarioMapa {
public:
    EscenarioMapa(int numTropas, bool conMuros) {
        mundo = std::make_unique<CMundo>();
        CMapaLogico& mapa = mundo->DarMapa();
        listo = DarGestorMemoria().Init(true) == 0 && mundo->Reiniciar() == 0 &&
                mapa.Init(mundo.get(), kLado, kLado) == 0;
        if (!listo) {
            return;
        }
        for (int y = 0; y < kLado && conMuros; y++) {
            for (int x = 0; x < kLado; x++) {
                uint32_t palabra = FLAG_PLANO;
                if (x % 37 == 0 && y % 50 < 40) {
                    palabra = FLAG_ESTRUCTURA;
                } else if ((x / 16 + y / 16) % 7 == 0 && x % 16 < 5) {
                    palabra = PonerTipoTerreno(0, AGUA_PROFUNDA);
                }
                mapa.PonerCasilla(y, x, TCasillaLogica{{palabra, palabra}});
            }
        }
        mapa.DerivarPalabraExtra();
        mapa.MarcarConstruibles();
        for (int i = 0; i < numTropas; i++) {
            auto tropa = std::make_unique<CTropa>();
            tropa->Init(mundo.get());
            tropa->PonerPosicion3D(CrearVector3(semilla.Coordenada(), 0.0f, semilla.Coordenada()));
            tropa->PonerIdMaquina(i % 5 == 0 ? i : -1);
            mapa.AnyadirTropaASector(tropa->DarHandle(), tropa->DarPosicion2D());
            tropas.push_back(std::move(tropa));
        }
        for (int i = 0; i < 256; i++) {
            puntos.push_back(CrearVector2D(semilla.Coordenada(), semilla.Coordenada()));
        }
    }
    ~EscenarioMapa() {
        tropas.clear();
        mundo.reset();
        DarGestorMemoria().End();
    }

    CMapaLogico& Mapa() { return mundo->DarMapa(); }
    const std::vector<TVector2D>& Puntos() const { return puntos; }
    // Whether the world was made; a benchmark without it measures nothing.
    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no world"); }

private:
    bool listo = false;
    Semilla semilla;
    std::unique_ptr<CMundo> mundo;
    std::vector<std::unique_ptr<CTropa>> tropas;
    std::vector<TVector2D> puntos;
};

constexpr uint32_t kMascaraCasilla = FLAG_ESTRUCTURA | FLAG_PENDIENTE3;
constexpr uint32_t kMascaraTerreno = 1u << AGUA_PROFUNDA;

// Walks between pairs of scattered points: most stop at a wall or water on the way.
void BM_TrazarLinea(benchmark::State& state) {
    EscenarioMapa escenario(0, true);
    if (!escenario.Listo(state)) {
        return;
    }
    const std::vector<TVector2D>& puntos = escenario.Puntos();
    const bool permitirSalir = state.range(0) != 0;
    int alcanzadas = 0;
    for (auto _ : state) {
        for (size_t i = 0; i + 1 < puntos.size(); i++) {
            TVector2D salida;
            alcanzadas += escenario.Mapa().TrazarLinea(puntos[i], puntos[i + 1], kMascaraCasilla,
                                                       kMascaraTerreno, false, &salida,
                                                       permitirSalir);
            benchmark::DoNotOptimize(salida);
        }
    }
    state.SetItemsProcessed(state.iterations() * (puntos.size() - 1));
    state.counters["alcanzadas"] = alcanzadas / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TrazarLinea)->ArgName("salir")->Arg(0)->Arg(1);

// Walks over open ground from one point to the next, the whole way each time.
void BM_TrazarLineaLibre(benchmark::State& state) {
    EscenarioMapa escenario(0, false);
    if (!escenario.Listo(state)) {
        return;
    }
    const std::vector<TVector2D>& puntos = escenario.Puntos();
    for (auto _ : state) {
        for (size_t i = 0; i + 1 < puntos.size(); i++) {
            benchmark::DoNotOptimize(escenario.Mapa().TrazarLinea(
                puntos[i], puntos[i + 1], kMascaraCasilla, kMascaraTerreno, false, nullptr,
                false));
        }
    }
    state.SetItemsProcessed(state.iterations() * (puntos.size() - 1));
}
BENCHMARK(BM_TrazarLineaLibre);

// The troops of the 3 x 3 sectors around each point.
void BM_BuscarTropasEnRadio(benchmark::State& state) {
    EscenarioMapa escenario(static_cast<int>(state.range(0)), true);
    if (!escenario.Listo(state)) {
        return;
    }
    CListaEntes lista;
    int64_t encontradas = 0;
    for (auto _ : state) {
        for (const TVector2D& punto : escenario.Puntos()) {
            escenario.Mapa().BuscarTropasEnRadio(punto, &lista, 10.0f);
            encontradas += lista.DarNumElementos();
        }
    }
    state.SetItemsProcessed(state.iterations() * escenario.Puntos().size());
    state.counters["por_consulta"] =
        encontradas / static_cast<double>(state.iterations() * escenario.Puntos().size());
}
BENCHMARK(BM_BuscarTropasEnRadio)->ArgName("tropas")->Arg(1000)->Arg(8000);

// Machines strictly inside a radius-10 circle: the one proximity query that measures distances.
void BM_BuscarMaquinasEnCirculo(benchmark::State& state) {
    EscenarioMapa escenario(static_cast<int>(state.range(0)), true);
    if (!escenario.Listo(state)) {
        return;
    }
    CListaEntes lista;
    for (auto _ : state) {
        for (const TVector2D& punto : escenario.Puntos()) {
            escenario.Mapa().BuscarMaquinasYEstructurasEnCirculo(punto, &lista, -1, 10.0f);
            benchmark::DoNotOptimize(lista.DarNumElementos());
        }
    }
    state.SetItemsProcessed(state.iterations() * escenario.Puntos().size());
}
BENCHMARK(BM_BuscarMaquinasEnCirculo)->ArgName("tropas")->Arg(1000)->Arg(8000);

}  // namespace
