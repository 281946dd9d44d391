// The troop movement's hot paths: one tick of 200 troops of 16 soldiers in four rows following
// their routes across a 256 x 256 map, and a move order across the map with the first 20 ticks
// of its leg planning. Both run on one core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "base/GestorMemoria.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/MapaLogico.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kLado = 256;
constexpr int kTropas = 200;
constexpr int kFilas = 4;
constexpr int kPorFila = 4;
constexpr int kTicksPlanificacion = 20;

// A headless world with one civilization of kTropas troops of kFilas x kPorFila soldiers each,
// spread over the map, with a path manager for their legs.
class EscenarioMovimiento {
public:
    EscenarioMovimiento() {
        listo = DarGestorMemoria().Init(true) == 0 && ReiniciarDefiniciones() == 0;
        formacion.velocidad = 0.1f;
        formacion.velocidadCorrer = 0.2f;
        formacion.maximoUnidades = kFilas * kPorFila;
        auto* definicion = CrearDefinicion<TDefUnidad>();
        std::snprintf(definicion->tipo, sizeof(definicion->tipo), "LEGIONARIO");
        definicion->base = InternarNombre("INFANTERIA_PESADA");
        definicion->vida = 10;
        definicion->formacionEstandar = &formacion;
        // A foot troop's masks, which one of the world's planners answers.
        definicion->flagsNoPasables =
            FLAG_NOPASABLE | FLAG_PENDIENTE2 | FLAG_PENDIENTE3 | FLAG_FIN_ESCENARIO;
        definicion->mascaraTerreno = 0x804;
        listo = listo && DarListaDefUnidades()->Anyadir(definicion) != nullptr;
        mundo = std::make_unique<CMundo>();
        listo = listo && mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 &&
                mundo->PrepararCaminos() == 0 && Poblar();
    }
    ~EscenarioMovimiento() {
        mundo.reset();
        LiberarDefiniciones();
        DarGestorMemoria().End();
    }

    bool Listo(benchmark::State& state) const {
        if (!listo) {
            state.SkipWithError("no world");
        }
        return listo;
    }
    const std::vector<CTropa*>& Tropas() const { return tropas; }
    // Across the map from where the troop stands.
    static TVector2D Enfrente(const CTropa* tropa) {
        const TVector2D aqui = tropa->DarPosicion2D();
        return CrearVector2D(kLado - aqui.x, kLado - 1.0f - aqui.z * 0.5f);
    }

private:
    bool Poblar() {
        civilizacion = mundo->CrearCivilizacion("Roma", nullptr, 0, "HUMANA");
        for (int i = 0; civilizacion && i < kTropas; i++) {
            const TVector3 punto = CrearVector3(static_cast<float>(5 + i % 20 * 12), 0.0f,
                                                static_cast<float>(5 + i / 20 * 12));
            if (!CrearTropa(punto)) {
                return false;
            }
        }
        return civilizacion != nullptr;
    }
    bool CrearTropa(const TVector3& punto) {
        auto* tropa = new CTropa;
        if (tropa->Init(0.0f, "LEGIONARIO", punto, &mundo->DarMapa(), mundo.get()) != 0 ||
            !civilizacion->AnyadirTropa(tropa)) {
            delete tropa;
            return false;
        }
        tropa->PonerDefFormacion(&formacion);
        tropa->PonerFormacion(static_cast<float>(kPorFila), static_cast<float>(kFilas));
        auto* filas = new CFilaFormacion[kFilas];
        for (int f = 0; f < kFilas; f++) {
            if (filas[f].Init(tropa, f, kPorFila, formacion.velocidad) != 0) {
                delete[] filas;
                return false;
            }
            for (int c = 0; c < kPorFila; c++) {
                auto* unidad = new CUnidad;
                const TVector3 sitio = CrearVector3(punto.x - f, 0.0f, punto.z + c - 1.5f);
                if (unidad->Init("LEGIONARIO", sitio, 0.0f, mundo.get()) != 0 ||
                    !tropa->AnyadirUnidad(unidad)) {
                    delete unidad;
                    delete[] filas;
                    return false;
                }
                filas[f].DarPosiciones()[c] = CrearVector2D(sitio.x, sitio.z);
                filas[f].DarIdsUnidades()[c] = unidad->DarHandle();
            }
        }
        tropa->PonerFilas(filas, kFilas);
        tropas.push_back(tropa);
        return true;
    }

    CDefFormacion formacion;
    std::unique_ptr<CMundo> mundo;
    CCivilizacion* civilizacion = nullptr;
    std::vector<CTropa*> tropas;
    bool listo = false;
};

void BM_TickRutas(benchmark::State& state) {
    EscenarioMovimiento escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (CTropa* tropa : escenario.Tropas()) {
        (void)tropa->DarMovimiento()->IrA(EscenarioMovimiento::Enfrente(tropa), -1, false, true);
    }
    for (auto _ : state) {
        for (CTropa* tropa : escenario.Tropas()) {
            CMovimientoTropa* movimiento = tropa->DarMovimiento();
            // A troop that got there sets off back across the map.
            if (movimiento->DarEstado() == MOVIMIENTO_PARADO && !movimiento->TieneTramoActual()) {
                (void)movimiento->IrA(EscenarioMovimiento::Enfrente(tropa), -1, false, true);
            }
            // The troop's whole tick: its soldiers, its movement and the controller that
            // resumes the route after a turn at a corner.
            tropa->Actualizar();
        }
    }
    state.SetItemsProcessed(state.iterations() * kTropas);
}
BENCHMARK(BM_TickRutas)->Unit(benchmark::kMicrosecond);

void BM_IrAYPlanificar(benchmark::State& state) {
    EscenarioMovimiento escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    CTropa* tropa = escenario.Tropas().front();
    const TVector3 inicio = tropa->DarPosicion3D();
    for (auto _ : state) {
        CMovimientoTropa* movimiento = tropa->DarMovimiento();
        movimiento->Parar();
        tropa->Colocar(CrearVector2D(inicio.x, inicio.z), true);
        benchmark::DoNotOptimize(
            movimiento->IrA(EscenarioMovimiento::Enfrente(tropa), -1, false, true));
        for (int tick = 0; tick < kTicksPlanificacion; tick++) {
            tropa->Actualizar();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IrAYPlanificar)->Unit(benchmark::kMicrosecond);

}  // namespace
