// The troop and soldier movements' hot paths: one tick of 200 troops of 16 soldiers in four rows
// following their routes across a 256 x 256 map with every soldier walking after its slot, a move
// order across the map with the first 20 ticks of its leg planning, and one tick of 2,000
// soldiers crossing one another's ways in a 40 x 40 area among box obstacles and blocked cells.
// All run on one core.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "Banco.h"
#include "base/GestorMemoria.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/MapaLogico.h"
#include "map/Obstaculo.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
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
// The crossing: troops of 16 in a square of kLadoCruce cells with its corner at kOrigenCruce,
// each soldier walking to the point mirrored through the square's centre.
constexpr int kTropasCruce = 125;
constexpr float kOrigenCruce = 8.0f;
constexpr float kLadoCruce = 40.0f;
constexpr int kObstaculosCruce = 30;
constexpr int kCasillasBloqueadas = 40;

// A headless world with one civilization of kTropas troops of kFilas x kPorFila soldiers each,
// spread over the map, with a path manager for their legs.
class EscenarioMovimiento {
public:
    EscenarioMovimiento() {
        listo = DarGestorMemoria().Init(true) == 0 && ReiniciarDefiniciones() == 0;
        // A marching formation: at a corner the troop pauses to wheel instead of halting.
        formacion.flags = FLAG_MOVIBLE;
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

    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no world"); }
    const std::vector<CTropa*>& Tropas() const { return tropas; }
    CMundo& Mundo() { return *mundo; }
    // Across the map from where the troop stands.
    static TVector2D Enfrente(const CTropa* tropa) {
        const TVector2D aqui = tropa->DarPosicion2D();
        return CrearVector2D(kLado - aqui.x, kLado - 1.0f - aqui.z * 0.5f);
    }

    // Troops whose soldiers stand spread over the crossing square instead of across the map,
    // box obstacles and blocked cells among them.
    bool PrepararCruce() {
        for (int i = 0; i < kCasillasBloqueadas; i++) {
            const int x = static_cast<int>(kOrigenCruce) + (i * 7) % 40;
            const int z = static_cast<int>(kOrigenCruce) + (i * 13) % 40;
            mundo->DarMapa().PonerCasilla(z, x, TCasillaLogica{{FLAG_NOPASABLE, FLAG_NOPASABLE}});
        }
        for (int i = 0; i < kObstaculosCruce; i++) {
            if (!AnyadirCaja(CrearVector2D(kOrigenCruce + 3.5f + (i % 6) * 6.5f,
                                           kOrigenCruce + 4.5f + (i / 6) * 7.5f))) {
                return false;
            }
        }
        int n = 0;
        for (int t = 0; t < kTropasCruce; t++) {
            CTropa* tropa = tropas[t];
            tropa->Colocar(CrearVector2D(kOrigenCruce + (t % 11) * 3.5f, kOrigenCruce + (t / 11) * 3.5f),
                           false);
            tropa->ActualizarObstaculosCercanos();
            for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado();
                 it.Siguiente(), n++) {
                it.DarElemento()->Colocar(kOrigenCruce + 0.5f + (n * 37) % 40,
                                          kOrigenCruce + 0.5f + (n * 11) % 40);
                it.DarElemento()->DarMovimiento()->PonerVelocidad(0.11f);
            }
        }
        return true;
    }
    // The point mirrored through the crossing square's centre.
    static TVector2D Espejo(const TVector2D& punto) {
        return CrearVector2D(2.0f * kOrigenCruce + kLadoCruce - punto.x,
                             2.0f * kOrigenCruce + kLadoCruce - punto.z);
    }

private:
    bool AnyadirCaja(const TVector2D& centro) {
        auto* caja = new CObstaculo;
        caja->tipo = OBSTACULO_CAJA;
        caja->centro = centro;
        caja->mitadX = 1.0f;
        caja->mitadZ = 0.6f;
        caja->radio = 1.17f;
        caja->id = mundo->DarTablaObstaculos().DarSiguienteId();
        if (mundo->DarTablaObstaculos().Insertar(caja->id, caja) != 0) {
            delete caja;
            return false;
        }
        return mundo->AnyadirObstaculo(caja) >= 0;
    }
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
                unidad->PonerPuesto(static_cast<int16_t>(f), static_cast<int16_t>(c));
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

// Each idle soldier sets off after its slot, as its row sends it.
void SeguirPuestos(CTropa* tropa) {
    for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
        CUnidad* unidad = it.DarElemento();
        CMovimientoUnidad* movimiento = unidad->DarMovimiento();
        if (movimiento->DarEstado() == MOVIMIENTO_PARADO) {
            (void)movimiento->MoverA(
                tropa->DarPosicionValidaFormacion(unidad->DarFila(), unidad->DarColumna()), -1);
        }
    }
}

void BM_TickRutas(benchmark::State& state) {
    EscenarioMovimiento escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (CTropa* tropa : escenario.Tropas()) {
        (void)tropa->DarMovimiento()->IrA(EscenarioMovimiento::Enfrente(tropa), -1, false, true);
    }
    int64_t ordenes = 0;
    for (auto _ : state) {
        for (CTropa* tropa : escenario.Tropas()) {
            CMovimientoTropa* movimiento = tropa->DarMovimiento();
            // A troop that got there sets off back across the map.
            if (movimiento->DarEstado() == MOVIMIENTO_PARADO && !movimiento->TieneTramoActual()) {
                (void)movimiento->IrA(EscenarioMovimiento::Enfrente(tropa), -1, false, true);
                ordenes++;
            }
            // The troop's whole tick: its soldiers, its movement and the controller that
            // resumes the route after a turn at a corner.
            tropa->Actualizar();
            SeguirPuestos(tropa);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTropas);
    // A crossing takes over 2,500 steps: orders given again far more often than that mean troops
    // halting on the way, and a step that times their re-planning rather than their march.
    state.counters["ordenes_por_tropa"] = static_cast<double>(ordenes) / kTropas;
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

void BM_TickCruceUnidades(benchmark::State& state) {
    EscenarioMovimiento escenario;
    if (!escenario.Listo(state) || !escenario.PrepararCruce()) {
        state.SkipWithError("no crossing");
        return;
    }
    const std::vector<CTropa*>& tropas = escenario.Tropas();
    for (auto _ : state) {
        for (int t = 0; t < kTropasCruce; t++) {
            for (CIteradorLista<CUnidad*> it(&tropas[t]->DarUnidades()); !it.Terminado();
                 it.Siguiente()) {
                CUnidad* unidad = it.DarElemento();
                CMovimientoUnidad* movimiento = unidad->DarMovimiento();
                // One that got there walks back across the square.
                if (movimiento->DarEstado() == MOVIMIENTO_PARADO) {
                    (void)movimiento->MoverA(
                        EscenarioMovimiento::Espejo(unidad->DarPosicion2D()), -1);
                }
                movimiento->Actualizar();
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kTropasCruce * kFilas * kPorFila);
}
BENCHMARK(BM_TickCruceUnidades)->Unit(benchmark::kMicrosecond);

}  // namespace
