// A mass order no troop can carry out: 200 troops of 16 sample legionaries on a 256 x 256 world
// strewn with short rock strokes, all selected and sent in one order, given as the player gives
// it, to a point inside a pocket of ground sealed by a ring of rock. Every troop's path search
// must find out that nothing it reaches leads there: the group planner when it lays out and checks
// the troops' places, every troop when it plans its first leg. Each run gives the order to a fresh
// world and plays kTicks steps from it; the counters give the worst step (wall clock and this
// thread's processor time, apart from waits for a core on a busy machine) and the step it fell in.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Banco.h"
#include "MisionMuestraBanco.h"
#include "base/GestorMemoria.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "orders/Aleatorio.h"
#include "orders/GestorRedJuegoLocal.h"
#include "orders/InterfazRed.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

constexpr int kLado = 256;
constexpr int kTropas = 200;
constexpr int kPorFila = 20;
constexpr float kPasoX = 12.0f;
constexpr float kPasoZ = 10.0f;
constexpr float kOrigen = 8.0f;
constexpr int kUnidadesTropa = 16;
// The troops stand in the rows z < kFinSalida, kept clear of rock.
constexpr int kFinSalida = 112;
// The pocket: the cells within kRadioBolsa of its centre are ground, the ring kGrosorAnillo
// thick around them is rock.
constexpr int kCentroBolsa = 210;
constexpr int kRadioBolsa = 5;
constexpr int kGrosorAnillo = 2;
// One rock stroke of three cells for about this many cells of the map.
constexpr int kCeldasPorTrazo = 24;
// Long enough for the troops to take their marching formation and plan their first leg.
constexpr int kTicks = 60;

class ModoBanco : public IModoJuego {
public:
    uint32_t DarFlagsDepuracion() const override { return 0; }
    ICamara* DarCamara() override { return nullptr; }
    IInterfazJuego* DarInterfaz() override { return nullptr; }
    void ReiniciarTemporizacion() override {}
    CMundo* DarMundoJuego() override { return mundo; }
    CMundo* mundo = nullptr;
};

uint32_t SiguienteAleatorio(uint32_t* estado) {
    *estado = *estado * 1664525u + 1013904223u;
    return *estado >> 8;
}

double MilisegundosHilo() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1.0e6;
}

// A fresh world over the sample definitions already loaded, with the troops and the manager that
// takes the player's orders.
class EscenarioOrdenMasiva {
public:
    EscenarioOrdenMasiva() {
        PonerSemillaAleatorio(12345);
        mundo = std::make_unique<CMundo>();
        modo.mundo = mundo.get();
        mundo->PonerModoJuego(&modo);
        listo = mundo->Reiniciar() == 0 && mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0;
        if (listo) {
            PonerRocas();
            SellarBolsa();
        }
        listo = listo && Poblar() && mundo->PrepararCaminos() == 0 && gestor.Init(&modo) == 0;
    }
    ~EscenarioOrdenMasiva() {
        gestor.End();
        mundo->Cerrar();
    }
    EscenarioOrdenMasiva(const EscenarioOrdenMasiva&) = delete;
    EscenarioOrdenMasiva& operator=(const EscenarioOrdenMasiva&) = delete;

    bool Listo() const { return listo; }
    CMundo& Mundo() { return *mundo; }

    // Every troop, selected, sent to the middle of the pocket.
    void Ordenar() {
        TListaSeleccion seleccion;
        for (int32_t id : ids) {
            (void)seleccion.Anyadir(new TEntradaSeleccion{id, ENTRADA_TROPA});
        }
        const float centro = float(kCentroBolsa) + 0.5f;
        gestor.DarOrdenMoverTropas(CrearVector2D(centro, centro), 0, -1, 0.0f, 1.0f, &seleccion);
        CCodificadorOrdenes::LiberarSeleccion(&seleccion);
    }
    // One step of the game: the orders given since the last, then the world.
    void Paso() {
        gestor.Actualizar();
        mundo->Actualizar();
    }

private:
    void Bloquear(int x, int z, bool roca) {
        const uint32_t w = roca ? static_cast<uint32_t>(FLAG_NOPASABLE) : 0u;
        mundo->DarMapa().PonerCasilla(z, x, TCasillaLogica{{w, w}});
    }
    static bool EnBolsa(int x, int z, int radio) {
        const int dx = x - kCentroBolsa;
        const int dz = z - kCentroBolsa;
        return dx * dx + dz * dz <= radio * radio;
    }
    // Short strokes of rock everywhere but where the troops stand and around the pocket.
    void PonerRocas() {
        uint32_t estado = 4242;
        for (int i = 0; i < kLado * kLado / kCeldasPorTrazo; i++) {
            const int x = static_cast<int>(SiguienteAleatorio(&estado) % kLado);
            const int z = static_cast<int>(SiguienteAleatorio(&estado) % kLado);
            const bool horizontal = (SiguienteAleatorio(&estado) & 1) != 0;
            for (int k = 0; k < 3; k++) {
                const int cx = horizontal ? x + k : x;
                const int cz = horizontal ? z : z + k;
                const bool libre = cz < kFinSalida ||
                                   EnBolsa(cx, cz, kRadioBolsa + kGrosorAnillo + 2);
                if (cx < kLado && cz < kLado && !libre) {
                    Bloquear(cx, cz, true);
                }
            }
        }
    }
    void SellarBolsa() {
        for (int z = kCentroBolsa - kRadioBolsa - kGrosorAnillo;
             z <= kCentroBolsa + kRadioBolsa + kGrosorAnillo; z++) {
            for (int x = kCentroBolsa - kRadioBolsa - kGrosorAnillo;
                 x <= kCentroBolsa + kRadioBolsa + kGrosorAnillo; x++) {
                if (EnBolsa(x, z, kRadioBolsa + kGrosorAnillo)) {
                    Bloquear(x, z, !EnBolsa(x, z, kRadioBolsa));
                }
            }
        }
    }
    bool Poblar() {
        CCivilizacion* civilizacion = mundo->CrearCivilizacion("Roma", "Romanos", 0, "HUMANA");
        if (!civilizacion) {
            return false;
        }
        civilizacion->PonerJugador(0);
        for (int t = 0; t < kTropas; t++) {
            const TVector3 punto = CrearVector3(kOrigen + float(t % kPorFila) * kPasoX, 0.0f,
                                                kOrigen + float(t / kPorFila) * kPasoZ);
            CTropa* tropa = mundo->CrearTropa(civilizacion, 0.0f, punto, kUnidadesTropa,
                                              "LEGIONARIO", "LEGIONARIO_LINEA", false);
            if (!tropa) {
                return false;
            }
            ids.push_back(tropa->DarHandle());
        }
        return true;
    }

    ModoBanco modo;
    std::unique_ptr<CMundo> mundo;
    CGestorRedJuegoLocal gestor;
    std::vector<int32_t> ids;
    bool listo = false;
};

void BM_OrdenInalcanzable(benchmark::State& state) {
    if (DarGestorMemoria().Init(true) != 0) {
        state.SkipWithError("no memory manager");
        return;
    }
    if (banco::CargarDefinicionesMuestra()) {
        double peorMs = 0.0;
        double peorCpuMs = 0.0;
        int pasoPeor = -1;
        // The step that takes the order, and the worst of those after it.
        double ordenCpuMs = 0.0;
        double peorTrasOrdenCpuMs = 0.0;
        for (auto _ : state) {
            state.PauseTiming();
            auto escenario = std::make_unique<EscenarioOrdenMasiva>();
            if (!escenario->Listo()) {
                state.SkipWithError("the sample troops do not take the field");
                state.ResumeTiming();
                break;
            }
            escenario->Ordenar();
            state.ResumeTiming();
            for (int tick = 0; tick < kTicks; tick++) {
                const auto inicio = std::chrono::steady_clock::now();
                const double inicioCpu = MilisegundosHilo();
                escenario->Paso();
                const double cpu = MilisegundosHilo() - inicioCpu;
                const std::chrono::duration<double, std::milli> pared =
                    std::chrono::steady_clock::now() - inicio;
                if (cpu > peorCpuMs) {
                    peorCpuMs = cpu;
                    pasoPeor = tick;
                }
                if (tick == 0) {
                    ordenCpuMs = std::max(ordenCpuMs, cpu);
                } else {
                    peorTrasOrdenCpuMs = std::max(peorTrasOrdenCpuMs, cpu);
                }
                peorMs = std::max(peorMs, pared.count());
            }
            state.PauseTiming();
            escenario.reset();
            state.ResumeTiming();
        }
        state.counters["peor_paso_ms"] = peorMs;
        state.counters["peor_cpu_ms"] = peorCpuMs;
        state.counters["paso_del_peor"] = pasoPeor;
        state.counters["orden_cpu_ms"] = ordenCpuMs;
        state.counters["tras_orden_cpu_ms"] = peorTrasOrdenCpuMs;
    } else {
        state.SkipWithError("the sample definitions do not load");
    }
    LiberarDefiniciones();
    LiberarFormaciones();
    DarGestorMemoria().End();
}
BENCHMARK(BM_OrdenInalcanzable)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
