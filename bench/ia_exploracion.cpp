// The exploration grid on a 256 x 256 world of open flat ground, cells of 10 map cells (26 x 26).
//
// Init with the visibility weight 0 (neighbour lists and the unreachable test of every cell)
// and 1 (a view count of every cell besides); the best cell for one explorer at the centre with
// the attitude's default weights (every cell scored with a random draw, then path searches for
// the best); every cell sorted by value from the centre; and one update of the walking explorers'
// tactic with 8 explorers of the sample definitions spread over the map, the world stepped
// between updates outside the timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Banco.h"
#include "MisionMuestraBanco.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/tactics/RejillaExploracion.h"
#include "ai/tactics/TacticaExploracion3.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "base/GestorMemoria.h"
#include "map/MapaLogico.h"
#include "orders/Aleatorio.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/AlturasTerreno.h"
#include "world/Mundo.h"

namespace {

// Four benchmarks run on worlds built by two scenario classes, whose constructors stop at the
// first setup step that fails and report the outcome through Listo(). The grid benchmarks share
// EscenarioExploracion through ConEscenario, which hands the ready scenario to a lambda holding
// the timed loop. The tactic benchmark has its own scenario and repeats the same bracket by hand.
// In both cases the memory manager is started before the scenario is built and ended after its
// destructor has run. A failed setup or an unexpected result marks the run as skipped with an
// error, so it yields no timing.
constexpr int kLado = 256;

// The world, its one side and that side's brain.
class EscenarioExploracion {
public:
    EscenarioExploracion() {
        mundo = std::make_unique<CMundo>();
        // The && chain stops at the first step that does not return 0, so the map is not
        // initialised on a world that failed to restart.
        listo = mundo->Reiniciar() == 0 && mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 &&
                mundo->DarAlturasTerreno().Init(kLado, kLado) == 0;
        CCivilizacion* propia =
            listo ? mundo->CrearCivilizacion("Propia", nullptr, 0, "HUMANA") : nullptr;
        // Null covers both cases: an earlier step failed and no side was asked for, or the side
        // itself could not be created.
        if (!propia) {
            listo = false;
            return;
        }
        propia->PonerJugador(0);
        mundo->CrearMapasVisibilidad(true, 1);
        cerebro.PonerMundo(mundo.get());
        cerebro.PonerCivilizacion(propia);
    }
    // Teardown runs against the order of setup: the grid was initialised with the brain and the
    // brain points to the world, so each goes before what it uses. It also runs after a failed
    // setup, when the grid has had no Init.
    ~EscenarioExploracion() {
        rejilla.End();
        cerebro.End();
        if (mundo) {
            mundo->Descargar();
        }
    }
    bool Listo() const { return listo; }
    CCerebroIA* Cerebro() { return &cerebro; }
    CRejillaExploracion& Rejilla() { return rejilla; }

private:
    // Members are destroyed in reverse order, so being declared first keeps the world object alive
    // until the grid and the brain are gone.
    std::unique_ptr<CMundo> mundo;
    CCerebroIA cerebro;
    CRejillaExploracion rejilla;
    bool listo = false;
};

// Runs the body on a ready scenario, with the memory manager running around it.
template <class F>
void ConEscenario(benchmark::State& state, F cuerpo) {
    if (!ListoBanco(state, DarGestorMemoria().Init(true) == 0, "no memory manager")) {
        return;
    }
    {
        // The inner block makes the scenario's destructor run before the memory manager's End()
        // below.
        EscenarioExploracion escenario;
        if (ListoBanco(state, escenario.Listo(), "no world")) {
            cuerpo(escenario);
        }
    }
    DarGestorMemoria().End();
}

// Init is repeated on the same grid with no End() between, so from the second iteration on the
// time is that of rebuilding a grid already in place.
void BM_RejillaInit(benchmark::State& state) {
    ConEscenario(state, [&state](EscenarioExploracion& escenario) {
        TParametrosRejilla parametros;
        parametros.factores[FACTOR_VISIBILIDAD] = static_cast<float>(state.range(0));
        for (auto _ : state) {
            if (escenario.Rejilla().Init(escenario.Cerebro(), parametros) != 0) {
                // SkipWithError only marks the run as failed; the break is what leaves the timed
                // loop.
                state.SkipWithError("no grid");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations());
    });
}
BENCHMARK(BM_RejillaInit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RejillaElegirMejorCasilla(benchmark::State& state) {
    ConEscenario(state, [&state](EscenarioExploracion& escenario) {
        if (escenario.Rejilla().Init(escenario.Cerebro(), TParametrosRejilla{}) != 0) {
            state.SkipWithError("no grid");
            return;
        }
        // Seeded once per run, after Init, so the draws start from the same point whatever Init
        // did. The sequence is not restarted between iterations, so successive choices may differ.
        PonerSemillaAleatorio(1);
        // On a side of 256 the point 128.5 is the middle of map cell 128. With grid cells of 10 it
        // falls in the one covering 120 to 129, the 13th of 26 along each axis.
        const TExploradorRejilla explorador{128.5f, 128.5f, kMascaraCasillaRejilla,
                                            kMascaraTerrenoRejilla, 1};
        TVector2D punto;
        for (auto _ : state) {
            if (!escenario.Rejilla().ElegirMejorCasillaExplorador(explorador, &punto)) {
                state.SkipWithError("no cell");
                break;
            }
            benchmark::DoNotOptimize(punto);
        }
        state.SetItemsProcessed(state.iterations());
    });
}
BENCHMARK(BM_RejillaElegirMejorCasilla)->Unit(benchmark::kMicrosecond);

void BM_RejillaOrdenarCasillas(benchmark::State& state) {
    ConEscenario(state, [&state](EscenarioExploracion& escenario) {
        if (escenario.Rejilla().Init(escenario.Cerebro(), TParametrosRejilla{}) != 0) {
            state.SkipWithError("no grid");
            return;
        }
        PonerSemillaAleatorio(1);
        // Kept outside the loop so that the passes share one vector and its storage can be reused.
        std::vector<uint16_t> casillas;
        for (auto _ : state) {
            escenario.Rejilla().OrdenarCasillas(CrearVector2D(128.5f, 128.5f), &casillas);
            benchmark::DoNotOptimize(casillas.data());
        }
        // 256 / 10 is 25.6, rounded up to 26 per side, hence 676 cells. As the vector is shared by
        // the passes, this also catches a list that grows from pass to pass instead of being
        // refilled.
        if (casillas.size() != 26u * 26u) {
            state.SkipWithError("cells missing");
        }
        state.SetItemsProcessed(state.iterations());
    });
}
BENCHMARK(BM_RejillaOrdenarCasillas)->Unit(benchmark::kMicrosecond);

// The same plain world with the sample definitions and 8 explorers on the walking tactic.
class EscenarioExploradores {
public:
    EscenarioExploradores() {
        PonerSemillaAleatorio(4242);
        // The definitions come first because the troops created below are looked up by their
        // definition names.
        listo = banco::CargarDefinicionesMuestra() && mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 &&
                mundo->PrepararCaminos() == 0;
        CCivilizacion* propia =
            listo ? mundo->CrearCivilizacion("Propia", "Romanos", 0, "HUMANA") : nullptr;
        if (!propia) {
            listo = false;
            return;
        }
        propia->PonerJugador(0);
        banco::VerPorMapasBanco(*mundo);
        cerebro.PonerMundo(mundo.get());
        cerebro.PonerCivilizacion(propia);
        listo = tactica.Init(&cerebro) == 0;
        // Testing listo in the loop condition stops at the first troop that cannot be created, and
        // the && after the loop then keeps the tactic from starting.
        for (int i = 0; listo && i < kExploradores; i++) {
            // Four columns and two rows: i = 5 gives x = 32 + 64 * 1 = 96 and z = 64 + 128 * 1 =
            // 192. The integer division i / 4 picks the row.
            const float x = 32.0f + 64.0f * float(i % 4);
            const float z = 64.0f + 128.0f * float(i / 4);
            CTropa* tropa = mundo->CrearTropa(propia, 0.0f, CrearVector3(x, 0.0f, z), 1,
                                              "EXPLORADOR_ROMANO", "EXPLORADOR_ROMANO_DEFAULT",
                                              false);
            listo = tropa != nullptr;
            if (listo) {
                tropa->LlenarMana();
                tactica.AddTropa(tropa->DarHandle(), nullptr);
            }
        }
        listo = listo && tactica.Start();
    }
    ~EscenarioExploradores() {
        tactica.End();
        cerebro.End();
        // The world is dropped by hand because its troops were built from the definitions released
        // next; left to the member destructor, it would outlive them.
        mundo.reset();
        LiberarDefiniciones();
        LiberarFormaciones();
    }
    // The destructor releases definition lists that are shared by the whole program, so a second
    // owner would release them twice.
    EscenarioExploradores(const EscenarioExploradores&) = delete;
    EscenarioExploradores& operator=(const EscenarioExploradores&) = delete;

    bool Listo() const { return listo; }
    CMundo& Mundo() { return *mundo; }
    CTacticaExploracion3& Tactica() { return tactica; }

private:
    static constexpr int kExploradores = 8;
    std::unique_ptr<CMundo> mundo = std::make_unique<CMundo>();
    CCerebroIA cerebro;
    CTacticaExploracion3 tactica;
    bool listo = false;
};

void BM_TacticaExploracion3Update(benchmark::State& state) {
    if (!ListoBanco(state, DarGestorMemoria().Init(true) == 0, "no memory manager")) {
        return;
    }
    {
        EscenarioExploradores escenario;
        if (ListoBanco(state, escenario.Listo(), "no world")) {
            for (auto _ : state) {
                // The world step gives the explorers a new state for each Update without being
                // counted. Stopping and restarting the timer has a cost of its own, which weighs
                // more the shorter the Update is.
                state.PauseTiming();
                escenario.Mundo().Actualizar();
                state.ResumeTiming();
                escenario.Tactica().Update();
            }
            // The 8 must match kExploradores, which is private to the scenario. With fewer
            // explorers left, the time would describe a lighter load.
            if (escenario.Tactica().DarExploradores().size() != 8u) {
                state.SkipWithError("explorers lost");
            }
            state.SetItemsProcessed(state.iterations());
        }
    }
    DarGestorMemoria().End();
}
BENCHMARK(BM_TacticaExploracion3Update)->Unit(benchmark::kMicrosecond);

}  // namespace
