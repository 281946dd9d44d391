// The smart combat mode of the AI troop groups on a 256 x 256 plain world of the sample
// definitions, with the half-resolution map a scenario load gives:
// - one smart pass of a group of 20 troops (6 of them archers) against 40 seen enemy troops,
//   with its costliest tick ("tick_max_us") and its whole span ("pasada_us") as counters;
// - the logic step of 8 computer sides, each with 4 groups of 6 troops in contact with the
//   groups of another side: one world step with the groups' updates, and one without them, so
//   the AI groups' share of the step is the difference.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Banco.h"
#include "MapaReducidoBanco.h"
#include "MisionMuestraBanco.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/ModoCombateListo.h"
#include "ai/groups/MovimientoGrupo.h"
#include "ai/strategies/CerebroIA.h"
#include "base/GestorMemoria.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "orders/Aleatorio.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

using Reloj = std::chrono::steady_clock;

constexpr int kLado = 256;
constexpr int kUnidades = 8;
// The single pass.
constexpr int kPropias = 20;
constexpr int kArqueras = 6;
constexpr int kEnemigas = 40;
// The logic step.
constexpr int kLados = 8;
constexpr int kGruposLado = 4;
constexpr int kTropasGrupo = 6;

struct TTipoBanco {
    const char* tipo;
    const char* formacion;
};
constexpr TTipoBanco kLegionario = {"LEGIONARIO", "LEGIONARIO_LINEA"};
constexpr TTipoBanco kSagitario = {"SAGITARIO", "SAGITARIO_DEFAULT"};
constexpr TTipoBanco kGalo = {"GUERRERO_GALO", "GUERRERO_GALO_LINEA"};
constexpr TTipoBanco kArqueroBarbaro = {"ARQUERO_BARBARO", "ARQUERO_BARBARO_DEFAULT"};

// One computer side: a brain of its own and its groups.
struct TLadoBanco {
    CCivilizacion* civilizacion = nullptr;
    CCerebroIA cerebro;
    std::vector<std::unique_ptr<CBatallon>> grupos;
};

// The plain world with the sample definitions, every side seeing through its own map.
class EscenarioCombate {
public:
    explicit EscenarioCombate(int numLados) {
        PonerSemillaAleatorio(4242);
        listo = DarGestorMemoria().Init(true) == 0 && banco::CargarDefinicionesMuestra() &&
                mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 &&
                mundo->PrepararCaminos() == 0;
        for (int j = 0; listo && j < numLados; j++) {
            auto lado = std::make_unique<TLadoBanco>();
            lado->civilizacion = mundo->CrearCivilizacion(
                "Lado", j % 2 == 0 ? "Romanos" : "Barbaros", j, "HUMANA");
            listo = lado->civilizacion != nullptr;
            if (listo) {
                lado->civilizacion->PonerJugador(j);
                lado->cerebro.PonerMundo(mundo.get());
                lado->cerebro.PonerCivilizacion(lado->civilizacion);
                ladosBanco.push_back(std::move(lado));
            }
        }
    }
    ~EscenarioCombate() {
        for (auto& lado : ladosBanco) {
            for (auto& grupo : lado->grupos) {
                grupo->End();
            }
        }
        ladosBanco.clear();
        mundo.reset();
        LiberarDefiniciones();
        LiberarFormaciones();
        DarGestorMemoria().End();
    }
    EscenarioCombate(const EscenarioCombate&) = delete;
    EscenarioCombate& operator=(const EscenarioCombate&) = delete;

    // After the troops are placed: the sides' visibility and the half-resolution map.
    bool Preparar() {
        if (listo) {
            banco::VerPorMapasBanco(*mundo);
            listo = DarMapaReducidoBanco(mundo.get());
        }
        return listo;
    }
    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no world"); }

    CTropa* Tropa(int lado, const TTipoBanco& tipo, float x, float z) {
        CTropa* tropa = mundo->CrearTropa(ladosBanco[lado]->civilizacion, 0.0f,
                                          CrearVector3(x, 0.0f, z), kUnidades, tipo.tipo,
                                          tipo.formacion, false);
        listo = listo && tropa != nullptr;
        return tropa;
    }
    // An offensive waiting group of the side in its default (smart) mode.
    CBatallon* Grupo(int lado, const std::vector<CTropa*>& tropas) {
        auto grupo = std::make_unique<CBatallon>();
        listo = listo && grupo->Init(mundo.get(), &ladosBanco[lado]->cerebro,
                                     ladosBanco[lado]->civilizacion) == 0;
        for (CTropa* tropa : tropas) {
            if (tropa) grupo->AnyadirTropa(tropa->DarHandle());
        }
        grupo->Esperar(true);
        ladosBanco[lado]->grupos.push_back(std::move(grupo));
        return ladosBanco[lado]->grupos.back().get();
    }
    void ActualizarGrupos() {
        for (auto& lado : ladosBanco) {
            for (auto& grupo : lado->grupos) {
                grupo->Update();
            }
        }
    }
    CMundo& Mundo() { return *mundo; }

private:
    std::unique_ptr<CMundo> mundo = std::make_unique<CMundo>();
    std::vector<std::unique_ptr<TLadoBanco>> ladosBanco;
    bool listo = false;
};

// --- one smart pass ---

void BM_PasadaLista(benchmark::State& state) {
    EscenarioCombate escenario(2);
    std::vector<CTropa*> propias;
    for (int i = 0; i < kPropias; i++) {
        const bool arquera = i >= kPropias - kArqueras;
        const float x = arquera ? 110.0f : 116.0f;
        propias.push_back(escenario.Tropa(0, arquera ? kSagitario : kLegionario, x,
                                          100.0f + 4.0f * float(i % 14)));
    }
    // The slots the evaluation would fill: every enemy, seen.
    auto huecos = std::make_unique<THuecoEnemigo[]>(kHuecosEnemigo);
    for (int i = 0; i < kEnemigas; i++) {
        CTropa* enemiga =
            escenario.Tropa(1, i % 5 == 4 ? kArqueroBarbaro : kGalo,
                            126.0f + 4.0f * float(i / 10), 100.0f + 5.0f * float(i % 10));
        huecos[i].indice = i;
        huecos[i].idEnemigo = enemiga ? enemiga->DarHandle() : -1;
        huecos[i].visible = 1;
    }
    CBatallon* grupo = escenario.Grupo(0, propias);
    if (!escenario.Preparar() || !escenario.Listo(state)) {
        return;
    }
    // The pass runs on the group's mode directly.
    auto* modo = static_cast<CModoCombateListo*>(grupo->DarMovimientoGrupo()->DarModo());
    CLista<TMiembroEntrada> entrada;
    for (const auto* nodo = grupo->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)entrada.Anyadir(TMiembroEntrada{nodo->elemento->idTropa, nodo->elemento});
    }
    // One pass first: the area and the placement are made once, as in a game's first fight.
    const auto pasada = [&](auto&& medir) {
        bool hecha = false;
        while (!hecha) {
            bool conOrdenes = false;
            const auto antes = Reloj::now();
            hecha = modo->Actualizar(&entrada, huecos.get(), kEnemigas, 0, &conOrdenes);
            medir(std::chrono::duration<double, std::micro>(Reloj::now() - antes).count());
        }
    };
    pasada([](double) {});
    double sumaMaximos = 0.0;
    double total = 0.0;
    int64_t ticks = 0;
    for (auto _ : state) {
        double maximo = 0.0;
        pasada([&](double us) {
            maximo = std::max(maximo, us);
            total += us;
            ticks++;
        });
        sumaMaximos += maximo;
    }
    state.counters["tick_max_us"] = sumaMaximos / double(state.iterations());
    state.counters["pasada_us"] = total / double(state.iterations());
    state.counters["ticks"] = double(ticks) / double(state.iterations());
}
BENCHMARK(BM_PasadaLista)->Unit(benchmark::kMillisecond);

// --- the logic step of eight computer sides ---

// Side j's groups face side j ^ 1's, 5 cells apart, each pair in a strip of its own.
std::unique_ptr<EscenarioCombate> EscenarioPaso() {
    auto escenario = std::make_unique<EscenarioCombate>(kLados);
    for (int j = 0; j < kLados; j++) {
        const float base = 32.0f * float(j / 2) + 8.0f;
        const float x = j % 2 == 0 ? 100.0f : 105.0f;
        for (int g = 0; g < kGruposLado; g++) {
            std::vector<CTropa*> tropas;
            for (int t = 0; t < kTropasGrupo; t++) {
                const bool arquera = t >= kTropasGrupo - 2;
                const TTipoBanco& tipo = j % 2 == 0 ? (arquera ? kSagitario : kLegionario)
                                                    : (arquera ? kArqueroBarbaro : kGalo);
                const float atras = (j % 2 == 0 ? -4.0f : 4.0f) * float(t / 4);
                tropas.push_back(escenario->Tropa(j, tipo, x + atras,
                                                  base + 6.0f * float(g) + 1.5f * float(t % 4)));
            }
            escenario->Grupo(j, tropas);
        }
    }
    (void)escenario->Preparar();
    return escenario;
}

// One world step and every group's update after it, as the game steps its AI after the world;
// "parte_grupos" is the groups' share of that step, timed apart in the same run (the world
// without the groups' orders fights less, so the other benchmark's step is cheaper).
void BM_PasoLogicoConGrupos(benchmark::State& state) {
    auto escenario = EscenarioPaso();
    if (!escenario->Listo(state)) {
        return;
    }
    double mundo = 0.0;
    double grupos = 0.0;
    for (auto _ : state) {
        const auto antes = Reloj::now();
        escenario->Mundo().Actualizar();
        const auto medio = Reloj::now();
        escenario->ActualizarGrupos();
        mundo += std::chrono::duration<double>(medio - antes).count();
        grupos += std::chrono::duration<double>(Reloj::now() - medio).count();
    }
    state.counters["parte_grupos"] = grupos / (mundo + grupos);
}
BENCHMARK(BM_PasoLogicoConGrupos)->Unit(benchmark::kMillisecond);

// The same world's step without the groups, for the share.
void BM_PasoLogicoSinGrupos(benchmark::State& state) {
    auto escenario = EscenarioPaso();
    if (!escenario->Listo(state)) {
        return;
    }
    for (auto _ : state) {
        escenario->Mundo().Actualizar();
    }
}
BENCHMARK(BM_PasoLogicoSinGrupos)->Unit(benchmark::kMillisecond);

}  // namespace
