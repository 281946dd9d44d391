// The sample battle at the ford played whole from its recorded orders, each side seeing through
// its own visibility map as in a game: the game's steps (world, then the orders of the tick) from
// the mission's start until its script ends the game. Counters: the mean and the worst step, the
// steps, the soldiers that fell and whether the script ended the game. The sample data must be
// built (the target sample_data writes the scenario and the recording).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "../tools/BatallaMuestra.h"
#include "MisionMuestraBanco.h"
#include "base/GestorMemoria.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"

namespace {

using batalla_muestra::CPartidaBatalla;
using batalla_muestra::kPasosMaximos;
using batalla_muestra::SoldadosVivos;

void BM_BatallaMuestra(benchmark::State& state) {
    if (DarGestorMemoria().Init(true) != 0) {
        state.SkipWithError("no memory manager");
        return;
    }
    if (banco::CargarDefinicionesMuestra()) {
        double total = 0.0;
        double peor = 0.0;
        int64_t pasos = 0;
        int32_t caidas = 0;
        bool finalizada = true;
        for (auto _ : state) {
            state.PauseTiming();
            auto partida = std::make_unique<CPartidaBatalla>();
            if (partida->Reproducir() != 0) {
                state.SkipWithError("the sample battle does not play (build sample_data)");
                state.ResumeTiming();
                break;
            }
            const int32_t alInicio = SoldadosVivos(partida->Mundo());
            state.ResumeTiming();
            while (!partida->Finalizada() && partida->Mundo().DarTicks() < kPasosMaximos) {
                const auto inicio = std::chrono::steady_clock::now();
                partida->Paso();
                const std::chrono::duration<double, std::milli> paso =
                    std::chrono::steady_clock::now() - inicio;
                total += paso.count();
                peor = std::max(peor, paso.count());
                pasos++;
            }
            state.PauseTiming();
            caidas = alInicio - SoldadosVivos(partida->Mundo());
            finalizada = finalizada && partida->Finalizada();
            partida.reset();
            state.ResumeTiming();
        }
        const double vueltas = std::max<double>(1.0, double(state.iterations()));
        state.counters["media_tick_ms"] = pasos > 0 ? total / static_cast<double>(pasos) : 0.0;
        state.counters["peor_tick_ms"] = peor;
        state.counters["pasos"] = static_cast<double>(pasos) / vueltas;
        state.counters["caidas"] = caidas;
        state.counters["fin_por_script"] = finalizada ? 1 : 0;
    } else {
        state.SkipWithError("the sample definitions do not load");
    }
    LiberarDefiniciones();
    LiberarFormaciones();
    DarGestorMemoria().End();
}
BENCHMARK(BM_BatallaMuestra)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
