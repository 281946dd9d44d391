// Eight skirmish computer players on a 256 x 256 world, each with 20 troops (an explorer, a
// centurion, legionaries and archers of 16; two of them hold its two villages), 16 villages free
// among them, on the sample definitions: 600 world steps. The eight strategies' Update is timed
// inside each step: per step (all eight), and per call, the calls that plan (one in 31) apart
// from the others, with the strategies' share of the world step. The objectives the players made
// are counted by kind, so that a run whose players plan nothing shows, and so are the conquests
// that came to hold their village.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "../tests/ai/MundoEscaramuzaPrueba.h"
#include "Banco.h"
#include "MisionMuestraBanco.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/EstrategiaEscaramuza.h"
#include "base/GestorMemoria.h"
#include "base/SistemaFicheros.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "orders/Aleatorio.h"
#include "world/Mundo.h"

namespace {

constexpr int kTicks = 600;

using Reloj = std::chrono::steady_clock;

double Microsegundos(Reloj::duration duracion) {
    return std::chrono::duration<double, std::micro>(duracion).count();
}

// The skirmish strategy with its Update timed; it keeps the skirmish name, so the world treats
// it as one.
class CEstrategiaCronometrada : public CEstrategiaEscaramuza {
public:
    void Update() override {
        const int32_t antes = DarCuentaAtras();
        const Reloj::time_point inicio = Reloj::now();
        CEstrategiaEscaramuza::Update();
        ultima = Reloj::now() - inicio;
        // The countdown restarts only when the rules were evaluated.
        planifico = antes <= 0 && DarCuentaAtras() == kTicksPlanificacion;
    }
    Reloj::duration DarUltima() const { return ultima; }
    bool DarPlanifico() const { return planifico; }

private:
    Reloj::duration ultima{};
    bool planifico = false;
};

struct TMedidas {
    double tickTotal = 0.0;
    double tickPeor = 0.0;
    double mundoTotal = 0.0;
    double planTotal = 0.0;
    double planPeor = 0.0;
    int64_t planes = 0;
    double restoTotal = 0.0;
    double restoPeor = 0.0;
    int64_t restos = 0;
    int64_t ticks = 0;
    // The objectives made, each once (player, id), by kind.
    std::set<std::pair<int, int32_t>> objetivos[kNumTiposObjetivo];
    // The conquests that came to hold their village.
    std::set<std::pair<int, int32_t>> pueblosTomados;
};

void AnotarObjetivos(CMundo& mundo, TMedidas* medidas) {
    prueba::CMundoEscaramuzaIA::ParaCadaObjetivo(mundo, [&](int jugador, const CObjetivo& o) {
        if (o.GetTipo() >= 0 && o.GetTipo() < kNumTiposObjetivo) {
            medidas->objetivos[o.GetTipo()].insert({jugador, o.DarId()});
        }
        if (o.GetTipo() == OBJETIVO_CONQUISTA_PUEBLO2 && o.EstaAsentado()) {
            medidas->pueblosTomados.insert({jugador, o.DarId()});
        }
    });
}

void Medir(prueba::CMundoEscaramuzaIA* escaramuza,
           const std::vector<CEstrategiaCronometrada*>& estrategias, TMedidas* medidas) {
    for (int tick = 0; tick < kTicks; tick++) {
        const Reloj::time_point inicio = Reloj::now();
        escaramuza->Mundo().Actualizar();
        medidas->mundoTotal += Microsegundos(Reloj::now() - inicio);
        double enTick = 0.0;
        for (const CEstrategiaCronometrada* estrategia : estrategias) {
            const double us = Microsegundos(estrategia->DarUltima());
            enTick += us;
            if (estrategia->DarPlanifico()) {
                medidas->planTotal += us;
                medidas->planPeor = std::max(medidas->planPeor, us);
                medidas->planes++;
            } else {
                medidas->restoTotal += us;
                medidas->restoPeor = std::max(medidas->restoPeor, us);
                medidas->restos++;
            }
        }
        medidas->tickTotal += enTick;
        medidas->tickPeor = std::max(medidas->tickPeor, enTick);
        medidas->ticks++;
        AnotarObjetivos(escaramuza->Mundo(), medidas);
    }
}

// The skirmish built from seed 1 with timed strategies.
std::unique_ptr<prueba::CMundoEscaramuzaIA> Escaramuza(
    std::vector<CEstrategiaCronometrada*>* estrategias) {
    PonerSemillaAleatorio(1);
    estrategias->clear();
    return std::make_unique<prueba::CMundoEscaramuzaIA>(
        prueba::TRepartoEscaramuza{}, [estrategias] {
            estrategias->push_back(new CEstrategiaCronometrada);
            return estrategias->back();
        });
}

void BM_EscaramuzaOchoJugadores(benchmark::State& state) {
    TMedidas medidas;
    // The map's file goes into a data root of the run's own, beside the AI data's files.
    CCarpetaBanco carpeta("ia", true);
    const bool definiciones = DarGestorMemoria().Init(true) == 0 &&
                              banco::PrepararRaizMisionMuestra(carpeta.raiz.string()) &&
                              banco::CargarDefinicionesMuestra();
    PonerRaizDatos(carpeta.raiz.string().c_str());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CEstrategiaCronometrada*> estrategias;
        auto escaramuza = Escaramuza(&estrategias);
        state.ResumeTiming();
        if (!ListoBanco(state, definiciones && escaramuza->Listo(), "no world")) {
            break;
        }
        Medir(escaramuza.get(), estrategias, &medidas);
        state.PauseTiming();
        escaramuza.reset();
        state.ResumeTiming();
    }
    LiberarDefiniciones();
    LiberarFormaciones();
    DarGestorMemoria().End();
    const auto media = [](double total, int64_t n) { return n > 0 ? total / double(n) : 0.0; };
    state.counters["estrategias_tick_media_us"] = media(medidas.tickTotal, medidas.ticks);
    state.counters["estrategias_tick_peor_us"] = medidas.tickPeor;
    state.counters["cuota_del_mundo_pct"] =
        medidas.mundoTotal > 0.0 ? 100.0 * medidas.tickTotal / medidas.mundoTotal : 0.0;
    state.counters["update_planifica_media_us"] = media(medidas.planTotal, medidas.planes);
    state.counters["update_planifica_peor_us"] = medidas.planPeor;
    state.counters["update_resto_media_us"] = media(medidas.restoTotal, medidas.restos);
    state.counters["update_resto_peor_us"] = medidas.restoPeor;
    size_t hechos = 0;
    for (int tipo = 0; tipo < kNumTiposObjetivo; tipo++) {
        hechos += medidas.objetivos[tipo].size();
    }
    const auto cuenta = [&](int tipo) { return double(medidas.objetivos[tipo].size()); };
    state.counters["objetivos_conquista"] = cuenta(OBJETIVO_CONQUISTA_PUEBLO2);
    state.counters["objetivos_exploracion"] = cuenta(OBJETIVO_EXPLORACION);
    state.counters["objetivos_ataque"] = cuenta(OBJETIVO_ATACAR_ZONA2);
    state.counters["conquistas_asentadas"] = double(medidas.pueblosTomados.size());
    state.counters["objetivos_todos"] = double(hechos);
    if (hechos == 0) {
        state.SkipWithError("the players made no objective");
    }
}
BENCHMARK(BM_EscaramuzaOchoJugadores)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
