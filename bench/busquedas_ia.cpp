// The computer players' place searches over a 128 x 128 world of sword fighters. The nearest
// passable cell from the middle of a blocked square 30 rings wide; a flight point from three
// clusters of enemy positions; the farthest reachable cell in a 20-cell window from the
// positions of three troops; an A* across a 40 x 40 window with six troops to keep clear of;
// and 1,000 cells blocked in the map and put back with Reiniciar.
#include <benchmark/benchmark.h>

#include <memory>

#include "TropaBanco.h"
#include "ai/analysis/AreaBusqueda.h"
#include "ai/analysis/BloqueosTemporales.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/PlanMovimiento.h"
#include "base/GestorMemoria.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

constexpr int kLado = 128;
constexpr int kUnidadesTropa = 16;
// With 29 rings blocked around the centre, the first free cells lie on ring 30.
constexpr int kAnillos = 30;
// Laid out as ten rows of 100 cells, so no cell is blocked twice in one pass.
constexpr int kBloqueos = 1000;

// Holds one world with a single civilization for a benchmark to fill with troops. The constructor
// only records whether the set-up worked, so check Listo() before using the map.
class EscenarioBusquedas {
public:
    explicit EscenarioBusquedas(const CDefFormacion* formacion) : formacion(formacion) {
        mundo = std::make_unique<CMundo>();
        // The && stops at the first failure, so the map is only made in a world that was reset,
        // and the civilization only when both steps succeeded.
        listo = mundo->Reiniciar() == 0 && mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0;
        civilizacion = listo ? mundo->CrearCivilizacion("Propia", nullptr, 0, "HUMANA") : nullptr;
        listo = civilizacion != nullptr;
    }
    bool Listo() const { return listo; }
    CMundo* DarMundo() { return mundo.get(); }
    CMapaLogico& DarMapa() { return mundo->DarMapa(); }

    // Null when the world is not ready; otherwise whatever the shared helper returns for a troop
    // of 16 at that point.
    CTropa* Tropa(float x, float z) {
        return listo ? CrearTropaFormadaBanco(mundo.get(), civilizacion, "SOLDADO",
                                              CrearVector3(x, 0.0f, z), kUnidadesTropa, formacion)
                     : nullptr;
    }
    // Blocks the square of cells at most `anillos` rings from the centre.
    void BloquearCuadrado(int cx, int cz, int anillos) {
        // The square is not clipped to the map, so the caller must choose one that fits: centre 64
        // with 29 rings covers cells 35 to 93 of 0 to 127.
        for (int z = cz - anillos; z <= cz + anillos; z++) {
            for (int x = cx - anillos; x <= cx + anillos; x++) {
                // Both words of the cell get the flag, and OR keeps the flags already there.
                DarMapa().DarCasilla(x, z).palabra[0] |= FLAG_NOPASABLE;
                DarMapa().DarCasilla(x, z).palabra[1] |= FLAG_NOPASABLE;
            }
        }
    }

private:
    // Borrowed from the definitions, which must outlive this object.
    const CDefFormacion* formacion;
    std::unique_ptr<CMundo> mundo;
    CCivilizacion* civilizacion = nullptr;
    bool listo = false;
};

// Sets up the memory manager, definitions and world, runs the body only if all are ready, and
// tears everything down afterwards. A body may therefore return early without any cleanup of its
// own.
template <class F>
void ConEscenario(benchmark::State& state, F cuerpo) {
    if (DarGestorMemoria().Init(true) != 0) {
        state.SkipWithError("no memory manager");
        return;
    }
    {
        // Declared before the scenario so that it is destroyed after it, since the scenario keeps
        // a pointer to its formation. The enclosing block ends both before the memory manager is
        // closed.
        CDefinicionesSoldadoBanco definiciones;
        auto escenario = std::make_unique<EscenarioBusquedas>(definiciones.DarFormacion());
        if (!definiciones.Listo() || !escenario->Listo()) {
            state.SkipWithError("no world");
        } else {
            cuerpo(*escenario);
        }
    }
    DarGestorMemoria().End();
}

void BM_BuscarCasillaAccesibleCercana(benchmark::State& state) {
    ConEscenario(state, [&](EscenarioBusquedas& escenario) {
        escenario.BloquearCuadrado(64, 64, kAnillos - 1);
        for (auto _ : state) {
            // Set again on each pass because the search receives its address; a point moved by one
            // pass would change the work of the next.
            TVector2D punto = CrearVector2D(64.5f, 64.5f);
            benchmark::DoNotOptimize(BuscarCasillaAccesibleCercana(
                FLAG_NOPASABLE, 0, false, escenario.DarMapa(), &punto));
        }
        state.SetItemsProcessed(state.iterations());
    });
}
BENCHMARK(BM_BuscarCasillaAccesibleCercana);

void BM_BuscarPuntoHuidaTresGrupos(benchmark::State& state) {
    ConEscenario(state, [&](EscenarioBusquedas& escenario) {
        CTropa* tropa = escenario.Tropa(64.0f, 64.0f);
        CLista<TVector2D> enemigos;
        // Each centre is exactly 10 from the troop at (64, 64): the second is offset by (-6, 8).
        // Four positions 0.5 apart in x make up each cluster.
        for (const TVector2D& centro : {CrearVector2D(74.0f, 64.0f), CrearVector2D(58.0f, 72.0f),
                                        CrearVector2D(58.0f, 56.0f)}) {
            for (int i = 0; i < 4; i++) {
                enemigos.Anyadir(CrearVector2D(centro.x + 0.5f * float(i), centro.z));
            }
        }
        for (auto _ : state) {
            TVector2D punto;
            benchmark::DoNotOptimize(
                BuscarPuntoHuida(tropa, enemigos, 9.0f, &punto, escenario.DarMapa()));
        }
        state.SetItemsProcessed(state.iterations());
    });
}
BENCHMARK(BM_BuscarPuntoHuidaTresGrupos);

void BM_BuscarMejorCasillaAlcanzable(benchmark::State& state) {
    ConEscenario(state, [&](EscenarioBusquedas& escenario) {
        CTropa* tropa = escenario.Tropa(64.0f, 64.0f);
        CLista<CTropa*> enemigos;
        // The three troops stand 6 cells away, at greater x, greater z and smaller x, leaving the
        // side of smaller z open.
        enemigos.Anyadir(escenario.Tropa(70.0f, 64.0f));
        enemigos.Anyadir(escenario.Tropa(64.0f, 70.0f));
        enemigos.Anyadir(escenario.Tropa(58.0f, 64.0f));
        for (auto _ : state) {
            TVector2D mejor;
            benchmark::DoNotOptimize(BuscarMejorCasillaAlcanzable(tropa, 20, enemigos, &mejor));
        }
        state.SetItemsProcessed(state.iterations());
    });
}
BENCHMARK(BM_BuscarMejorCasillaAlcanzable);

void BM_AreaBusquedaSeisTropas(benchmark::State& state) {
    ConEscenario(state, [&](EscenarioBusquedas& escenario) {
        CPlanEvitarTropas plan;
        CAreaBusqueda area;
        // The window covers cells 40 to 79 on both axes, so the ends of the search, 41 and 78, lie
        // one cell inside its border.
        if (plan.Init(escenario.DarMundo(), nullptr, {40, 40, 40, 40}) != 0 ||
            area.Init(&escenario.DarMapa()) != 0) {
            state.SkipWithError("no plan");
            return;
        }
        for (int i = 0; i < 6; i++) {
            // Runs from (50, 46) to (70, 71), crossing the straight diagonal between start and
            // goal; the fifth troop, at (66, 66), stands right on it.
            CTropa* tropa = escenario.Tropa(50.0f + 4.0f * float(i), 46.0f + 5.0f * float(i));
            plan.AnyadirTropa(tropa ? tropa->DarHandle() : -1);
        }
        // Rebuilt once after all the troops are added and before the loop, so the timing covers
        // the search alone.
        static_cast<void>(plan.Reconstruir());
        const TClaseMovimiento clase{FLAG_NOPASABLE, 0, 0};
        CLista<TCelda> camino;
        for (auto _ : state) {
            benchmark::DoNotOptimize(area.Buscar({41, 41}, {78, 78}, &plan, clase, &camino, true));
        }
        state.SetItemsProcessed(state.iterations());
    });
}
BENCHMARK(BM_AreaBusquedaSeisTropas);

void BM_BloquearMilCasillasYReiniciar(benchmark::State& state) {
    ConEscenario(state, [&](EscenarioBusquedas& escenario) {
        CBloqueosTemporales bloqueos;
        if (bloqueos.Init(&escenario.DarMapa()) != 0) {
            state.SkipWithError("no blocks");
            return;
        }
        for (auto _ : state) {
            for (int i = 0; i < kBloqueos; i++) {
                bloqueos.BloquearCasilla(i % 100, i / 100);
            }
            // Part of the timed work, and it also lets the next pass start from the unblocked map.
            bloqueos.Reiniciar();
        }
        // Counts blocked cells rather than passes, so the reported rate is per cell, with its
        // share of the restore included.
        state.SetItemsProcessed(state.iterations() * kBloqueos);
    });
}
BENCHMARK(BM_BloquearMilCasillasYReiniciar);

}  // namespace
