// The route group actions on a 256 x 256 world of open ground with scattered rocks (3 x 3
// blocks): planning the cell route of a group of 12 troops through 3 waypoints across the map,
// and stepping a 1,000-point working route to its end.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "TropaBanco.h"
#include "ai/groups/AccionMoverPorRuta.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/CerebroIA.h"
#include "base/GestorMemoria.h"
#include "map/MapaLogico.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

constexpr int kLado = 256;
constexpr int kUnidadesTropa = 8;
constexpr int kTropasGrupo = 12;
// One rock in about this many cells.
constexpr int kCeldasPorRoca = 120;
constexpr int kPuntosRuta = 1000;

class CDefinicionesRutas : public CDefinicionesEspadaBanco {
public:
    // The && chain fixes the order: the definitions are reset first, the soldier type joins the
    // list only if that worked and the type exists, and FormarEspada runs last. A failure at any
    // link leaves listo false, which ConEscenario checks before it measures.
    CDefinicionesRutas() {
        TDefUnidad* tipo = NuevoSoldado();
        listo = ReiniciarDefiniciones() == 0 && tipo &&
                DarListaDefUnidades()->Anyadir(tipo) != nullptr && FormarEspada(1.0f);
    }
};

// A linear congruential step modulo 2^32 that keeps its state in the caller's variable. The low 8
// bits are dropped because in such a generator they repeat with very short periods, which would
// show in the small remainders taken by PonerRocas.
uint32_t SiguienteAleatorio(uint32_t* estado) {
    *estado = *estado * 1103515245u + 12345u;
    return *estado >> 8;
}

// The world with its rocks, cleared where the group stands, and a group of 12 troops in two
// rows on a type-6 move.
class EscenarioRutas {
public:
    // Any failed step leaves listo false, and the later ones are skipped through the short
    // circuits and the early return. The caller must ask Listo() before it uses Accion().
    explicit EscenarioRutas(const CDefFormacion* formacion) {
        mundo = std::make_unique<CMundo>();
        listo = mundo->Reiniciar() == 0 && mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0;
        propia = listo ? mundo->CrearCivilizacion("Propia", nullptr, 0, "HUMANA") : nullptr;
        listo = propia && grupo.Init(mundo.get(), &cerebro, propia) == 0;
        if (!listo) {
            return;
        }
        propia->PonerJugador(0);
        cerebro.PonerMundo(mundo.get());
        cerebro.PonerCivilizacion(propia);
        PonerRocas();
        for (int i = 0; i < kTropasGrupo; i++) {
            // Six troops to a row, 3 cells apart, with the rows 4 cells apart: i = 7 stands at x =
            // 13, z = 14. All 12 fit inside the corner that PonerRocas keeps open.
            const float x = 10.0f + 3.0f * float(i % 6);
            const float z = 10.0f + 4.0f * float(i / 6);
            CTropa* tropa = CrearTropaFormadaBanco(mundo.get(), propia, "SOLDADO",
                                                   CrearVector3(x, 0.0f, z), kUnidadesTropa,
                                                   formacion);
            // A troop that could not be made is passed over here; the count below then turns the
            // whole scenario down.
            if (tropa) {
                grupo.AnyadirTropa(tropa->DarHandle());
            }
        }
        grupo.MoverPorRuta(CrearVector2D(128.5f, 128.5f), E_ACTITUD_OFENSIVA);
        // The check on the action's type is what makes the static_cast in Accion() valid.
        listo = grupo.NumTropas() == kTropasGrupo &&
                grupo.DarTipoAccion() == ACCION_BATALLON_MOVER_POR_RUTA;
    }
    // The group is ended while the world and the brain it was given still exist.
    ~EscenarioRutas() { grupo.End(); }
    bool Listo() const { return listo; }
    CAccionBatallonMoverPorRuta* Accion() {
        return static_cast<CAccionBatallonMoverPorRuta*>(grupo.DarAccion());
    }

private:
    void PonerRocas() {
        CMapaLogico& mapa = mundo->DarMapa();
        // The fixed seed gives the same rocks on every run, so timings stay comparable.
        uint32_t estado = 777;
        // 65536 / 120 makes 546 tries. Fewer blocks may stand, as some tries are skipped and
        // blocks may overlap.
        for (int i = 0; i < kLado * kLado / kCeldasPorRoca; i++) {
            // The remainder by 253 gives corners from 0 to 252, so a block ends at cell 254 at the
            // latest and stays on the map.
            const int x0 = static_cast<int>(SiguienteAleatorio(&estado) % (kLado - 3));
            const int z0 = static_cast<int>(SiguienteAleatorio(&estado) % (kLado - 3));
            // The group's corner and the waypoints stay open.
            if ((x0 < 40 && z0 < 30) || Cerca(x0, z0, 128, 128) || Cerca(x0, z0, 240, 30) ||
                Cerca(x0, z0, 240, 240)) {
                continue;
            }
            for (int z = z0; z < z0 + 3; z++) {
                for (int x = x0; x < x0 + 3; x++) {
                    mapa.PonerCasilla(z, x, TCasillaLogica{{FLAG_NOPASABLE, FLAG_NOPASABLE}});
                }
            }
        }
    }
    // Compares the block's lowest corner, not its centre. Around 128, corners 123 to 133 on both
    // axes are refused, so cells 125 to 133 stay open.
    static bool Cerca(int x0, int z0, int x, int z) {
        return std::abs(x0 - x) < 6 && std::abs(z0 - z) < 6;
    }

    // Members are destroyed in reverse order, so the group goes before the brain and the world it
    // points to. Keep mundo first.
    std::unique_ptr<CMundo> mundo;
    CCerebroIA cerebro;
    CCivilizacion* propia = nullptr;
    CBatallon grupo;
    bool listo = false;
};

template <class F>
void ConEscenario(benchmark::State& state, F cuerpo) {
    if (DarGestorMemoria().Init(true) != 0) {
        state.SkipWithError("no memory manager");
        return;
    }
    {
        // The inner block destroys the scenario, then the definitions, before the memory manager
        // is ended. The definitions come first because the scenario's troops use their formation.
        CDefinicionesRutas definiciones;
        auto escenario = std::make_unique<EscenarioRutas>(definiciones.DarFormacion());
        if (!definiciones.Listo() || !escenario->Listo()) {
            state.SkipWithError("no world");
        } else {
            cuerpo(*escenario->Accion());
        }
    }
    DarGestorMemoria().End();
}

// The waypoints are set again outside the timing: planning empties them.
void BM_PlanificarRutaTresPuntos(benchmark::State& state) {
    ConEscenario(state, [&](CAccionBatallonMoverPorRuta& accion) {
        CLista<TVector2D> puntos;
        (void)puntos.Anyadir(CrearVector2D(128.5f, 128.5f));
        (void)puntos.Anyadir(CrearVector2D(240.5f, 30.5f));
        (void)puntos.Anyadir(CrearVector2D(240.5f, 240.5f));
        for (auto _ : state) {
            state.PauseTiming();
            accion.PonerRuta(puntos);
            state.ResumeTiming();
            accion.PlanificarRuta();
        }
        // Looks only at the plan of the last round, after the timing.
        if (!accion.RutaValida() || accion.DarRutaTrabajo().DarNumElementos() < 3) {
            state.SkipWithError("no route");
        }
        state.SetItemsProcessed(state.iterations());
    });
}
BENCHMARK(BM_PlanificarRutaTresPuntos)->Unit(benchmark::kMillisecond);

// A zigzag of 1,000 points, each 1.5 cells on, copied outside the timing.
void BM_RecorrerRutaMilPuntos(benchmark::State& state) {
    ConEscenario(state, [&](CAccionBatallonMoverPorRuta& accion) {
        CLista<TVector2D> original;
        for (int i = 0; i < kPuntosRuta; i++) {
            // Rows of 100 points, with every odd point one cell further in z: i = 101 gives x =
            // 22, z = 23.5. At each new row x jumps back from 169 to 20.5.
            const float x = 20.5f + 1.5f * float(i % 100);
            const float z = 20.5f + 2.0f * float(i / 100) + float(i % 2);
            (void)original.Anyadir(CrearVector2D(x, z));
        }
        accion.PlanificarRuta();
        CLista<TVector2D> ruta;
        int64_t pasos = 0;
        for (auto _ : state) {
            state.PauseTiming();
            // Emptied first, so that each round steps exactly the 1,000 points whatever the last
            // one left behind.
            ruta.Vaciar();
            for (const auto* nodo = original.DarCabeza(); nodo; nodo = nodo->siguiente) {
                (void)ruta.Anyadir(nodo->elemento);
            }
            state.ResumeTiming();
            TVector2D punto;
            while (accion.AvanzarRuta(&punto, &ruta, nullptr)) {
                ++pasos;
            }
        }
        // Items are single route steps, not rounds; the call that answers false and ends a round
        // is not counted.
        state.SetItemsProcessed(pasos);
    });
}
BENCHMARK(BM_RecorrerRutaMilPuntos)->Unit(benchmark::kMicrosecond);

}  // namespace
