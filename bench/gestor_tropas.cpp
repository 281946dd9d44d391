// A computer player's troop manager on a 256 x 256 world: 200 troops of 16 soldiers held by 20
// objectives, ten each standing together, the objectives spread over the map and each giving up
// every troop at a value of 0 to 2. The reserve of every troop its holders would give up, made,
// grouped by holder and by place and ended; and 50 assignments that each move a troop to the next
// objective, asking its holder first (the troops go round, so every run moves troops that are
// held).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "TropaBanco.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaDefensiva.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/ReservaTropas.h"
#include "base/GestorMemoria.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

constexpr int kLado = 256;
constexpr int kObjetivos = 20;
constexpr int kTropasPorObjetivo = 10;
constexpr int kTropas = kObjetivos * kTropasPorObjetivo;
constexpr int kUnidadesTropa = 16;
constexpr int kAsignaciones = 50;
// The objectives stand on a grid of five columns this far apart; their troops 3 apart in rows
// of five around them.
constexpr int kColumnas = 5;
constexpr float kPaso = 45.0f;
constexpr float kPasoTropas = 3.0f;
constexpr float kOrigen = 20.0f;

// An objective that gives up every troop, at a value its handle gives (0, 1 or 2).
class CObjetivoBanco : public CObjetivo {
public:
    void Preparar() override {}
    void Comenzar() override {}
    int32_t GetTipo() const override { return OBJETIVO_ATACAR_PUNTO; }
    int32_t PotenciaDeseada() const override { return 0; }
    void ListarTropasLibres(std::vector<TTropaLibreListada>*) override {}
    bool PuedeCederTropa(int32_t idTropa, float* valor) override {
        if (valor) {
            *valor = static_cast<float>(idTropa % 3);
        }
        return true;
    }
};

// One computer player with its defensive strategy, its objectives and its troops, each given to
// its objective.
class EscenarioGestor {
public:
    explicit EscenarioGestor(const CDefFormacion* formacion) : formacion(formacion) {
        mundo = std::make_unique<CMundo>();
        listo = mundo->Reiniciar() == 0 && mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 &&
                Poblar();
    }
    bool Listo() const { return listo; }
    CGestorTropasIA* DarGestor() const { return gestor; }
    CObjetivo* DarObjetivo(int i) const { return objetivos[size_t(i % kObjetivos)]; }
    int32_t DarHandle(int i) const { return handles[size_t(i % kTropas)]; }

private:
    bool Poblar() {
        CCivilizacion* civilizacion = mundo->CrearCivilizacion("Propia", nullptr, 0, "HUMANA");
        auto* estrategia = new CEstrategiaDefensiva;
        if (!civilizacion || estrategia->Init(mundo.get()) != 0) {
            delete estrategia;
            return false;
        }
        civilizacion->PonerEstrategia(estrategia, 1);
        estrategia->IniciarCerebro();
        gestor = estrategia->DarGestorTropas();
        if (!gestor) {
            return false;
        }
        for (int i = 0; i < kObjetivos; i++) {
            auto* objetivo = new CObjetivoBanco;
            (void)objetivo->Init(estrategia->DarCerebro());
            estrategia->AnyadirObjetivo(objetivo, true);
            objetivos.push_back(objetivo);
        }
        for (int i = 0; i < kTropas; i++) {
            const int objetivo = i / kTropasPorObjetivo;
            const int puesto = i % kTropasPorObjetivo;
            const float x = kOrigen + static_cast<float>(objetivo % kColumnas) * kPaso +
                            static_cast<float>(puesto % 5) * kPasoTropas;
            const float z = kOrigen + static_cast<float>(objetivo / kColumnas) * kPaso +
                            static_cast<float>(puesto / 5) * kPasoTropas;
            CTropa* tropa = CrearTropaFormadaBanco(mundo.get(), civilizacion, "SOLDADO",
                                                   CrearVector3(x, 0.0f, z), kUnidadesTropa,
                                                   formacion);
            if (!tropa) {
                return false;
            }
            handles.push_back(tropa->DarHandle());
            gestor->AsignarTropa(tropa->DarHandle(), objetivos[size_t(objetivo)], true);
        }
        return true;
    }

    const CDefFormacion* formacion;
    std::unique_ptr<CMundo> mundo;
    CGestorTropasIA* gestor = nullptr;
    std::vector<CObjetivo*> objetivos;  // the strategy's
    std::vector<int32_t> handles;
    bool listo = false;
};

// Runs the body over a fresh scene; the memory manager and the definitions live as long.
template <class F>
void ConEscenario(benchmark::State& state, F&& cuerpo) {
    if (DarGestorMemoria().Init(true) != 0) {
        state.SkipWithError("no memory manager");
        return;
    }
    {
        CDefinicionesSoldadoBanco definiciones;
        auto escenario = std::make_unique<EscenarioGestor>(definiciones.DarFormacion());
        if (!definiciones.Listo() || !escenario->Listo()) {
            state.SkipWithError("no world");
        } else {
            cuerpo(*escenario);
        }
        escenario.reset();
    }
    DarGestorMemoria().End();
}

void BM_ConstruirReserva(benchmark::State& state) {
    ConEscenario(state, [&state](EscenarioGestor& escenario) {
        int64_t pares = 0;
        for (auto _ : state) {
            CReservaTropas reserva;
            escenario.DarGestor()->ConstruirReserva(&reserva, nullptr);
            pares += reserva.DarPares().DarNumElementos();
            benchmark::DoNotOptimize(reserva.DarCumulos().DarNumElementos());
            reserva.End();
        }
        state.SetItemsProcessed(state.iterations() * kTropas);
        state.counters["pares_por_ronda"] =
            static_cast<double>(pares) / static_cast<double>(state.iterations());
    });
}
BENCHMARK(BM_ConstruirReserva)->Unit(benchmark::kMicrosecond);

void BM_AsignarTropa50(benchmark::State& state) {
    ConEscenario(state, [&state](EscenarioGestor& escenario) {
        // Troop i moves to the objective after the one it was given; the next round of the 200
        // moves each one on again.
        CGestorTropasIA* gestor = escenario.DarGestor();
        int siguiente = 0;
        int vuelta = 1;
        CObjetivo* destino = nullptr;
        for (auto _ : state) {
            for (int i = 0; i < kAsignaciones; i++) {
                const int tropa = siguiente;
                destino = escenario.DarObjetivo(tropa / kTropasPorObjetivo + vuelta);
                gestor->AsignarTropa(escenario.DarHandle(tropa), destino, false);
                if (++siguiente == kTropas) {
                    siguiente = 0;
                    vuelta++;
                }
            }
        }
        const int ultima = (siguiente + kTropas - 1) % kTropas;
        if (gestor->DarObjetivoDeTropa(escenario.DarHandle(ultima)) != destino) {
            state.SkipWithError("the troops did not move");
        }
        state.SetItemsProcessed(state.iterations() * kAsignaciones);
    });
}
BENCHMARK(BM_AsignarTropa50)->Unit(benchmark::kMicrosecond);

}  // namespace
