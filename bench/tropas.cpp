// The troops' hot paths: one civilization step over 200 troops of 16 soldiers, which the world
// runs for every civilization each tick, and a soldier leaving its troop and joining it again,
// which splits, merges, deaths and crews repeat.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "base/GestorMemoria.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kLado = 256;
constexpr int kTropas = 200;
constexpr int kUnidadesTropa = 16;
constexpr int kParesUnidad = 10000;

// A headless world with one civilization of kTropas troops of kUnidadesTropa soldiers each,
// spread over the map.
class EscenarioTropas {
public:
    EscenarioTropas() {
        listo = DarGestorMemoria().Init(true) == 0 && ReiniciarDefiniciones() == 0;
        auto* definicion = CrearDefinicion<TDefUnidad>();
        std::snprintf(definicion->tipo, sizeof(definicion->tipo), "LEGIONARIO");
        definicion->base = InternarNombre("INFANTERIA_PESADA");
        definicion->vida = 10;
        listo = listo && DarListaDefUnidades()->Anyadir(definicion) != nullptr;
        // The world's blocks come from the memory manager just started.
        mundo = std::make_unique<CMundo>();
        listo = listo && mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 && Poblar();
    }
    ~EscenarioTropas() {
        mundo.reset();
        LiberarDefiniciones();
        DarGestorMemoria().End();
    }

    CCivilizacion& Civilizacion() { return *civilizacion; }
    CTropa& PrimeraTropa() { return *civilizacion->DarTropas().DarCabeza()->elemento; }
    bool Listo(benchmark::State& state) const {
        if (!listo) {
            state.SkipWithError("no world");
        }
        return listo;
    }

private:
    bool Poblar() {
        civilizacion = mundo->CrearCivilizacion("Roma", nullptr, 0, "HUMANA");
        if (!civilizacion) {
            return false;
        }
        for (int i = 0; i < kTropas; i++) {
            const TVector3 punto = CrearVector3(static_cast<float>(5 + i % 20 * 12), 0.0f,
                                                static_cast<float>(5 + i / 20 * 12));
            if (!CrearTropa(punto)) {
                return false;
            }
        }
        return true;
    }
    // The troop in the civilization, then its soldiers.
    bool CrearTropa(const TVector3& punto) {
        auto* tropa = new CTropa;
        if (tropa->Init(0.0f, "LEGIONARIO", punto, &mundo->DarMapa(), mundo.get()) != 0 ||
            !civilizacion->AnyadirTropa(tropa)) {
            delete tropa;
            return false;
        }
        for (int j = 0; j < kUnidadesTropa; j++) {
            auto* unidad = new CUnidad;
            if (unidad->Init("LEGIONARIO", punto, 0.0f, mundo.get()) != 0 ||
                !tropa->AnyadirUnidad(unidad)) {
                delete unidad;
                return false;
            }
        }
        return true;
    }

    std::unique_ptr<CMundo> mundo;
    CCivilizacion* civilizacion = nullptr;
    bool listo = false;
};

void BM_PasoCivilizacion(benchmark::State& state) {
    EscenarioTropas escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        escenario.Civilizacion().Actualizar();
    }
    state.SetItemsProcessed(state.iterations() * kTropas * kUnidadesTropa);
}
BENCHMARK(BM_PasoCivilizacion)->Unit(benchmark::kMicrosecond);

void BM_QuitarYAnyadirUnidad(benchmark::State& state) {
    EscenarioTropas escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    CTropa& tropa = escenario.PrimeraTropa();
    for (auto _ : state) {
        for (int i = 0; i < kParesUnidad; i++) {
            CUnidad* unidad = tropa.DarUnidad(i % kUnidadesTropa);
            tropa.QuitarUnidad(unidad);
            benchmark::DoNotOptimize(tropa.AnyadirUnidad(unidad));
        }
    }
    state.SetItemsProcessed(state.iterations() * kParesUnidad);
}
BENCHMARK(BM_QuitarYAnyadirUnidad)->Unit(benchmark::kMicrosecond);

}  // namespace
