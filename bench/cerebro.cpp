// The troop brains on a 256 x 256 world: 200 offensive troops of 16 soldiers with 50 enemy troops
// among them, each brain with enemies in its aggression range. Each run steps every brain 15
// ticks, so each makes one automatic target search; the fights it starts are called off between
// runs, outside the timing. Also the grouping of a civilization's 300 troops, 30 clusters of ten
// spread over the same map, into groups of troops that stand near each other.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "base/GestorMemoria.h"
#include "TropaBanco.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ConsultasMundo.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kLado = 256;
constexpr int kTropas = 200;
constexpr int kEnemigas = 50;
constexpr int kUnidadesTropa = 16;
constexpr int kTicks = 15;
// The brains' troops stand on a grid of 20 columns this far apart; an enemy stands at the middle
// of every second square of it, within the aggression range (about 11) of its four neighbours
// and more.
constexpr int kColumnas = 20;
constexpr float kPaso = 6.0f;
constexpr float kOrigen = 20.0f;

class EscenarioCerebros {
public:
    explicit EscenarioCerebros(const CDefFormacion* formacion) : formacion(formacion) {
        mundo = std::make_unique<CMundo>();
        listo = mundo->Reiniciar() == 0 && mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 &&
                Poblar();
    }
    bool Listo() const { return listo; }
    CCivilizacion& Propia() { return *propia; }

    // Every brain's fight ends, so the next run searches again.
    void Desenfrentar() {
        for (auto* n = propia->DarTropas().DarCabeza(); n; n = n->siguiente) {
            if (n->elemento->DarComportamiento()->EstaEnCombate()) {
                enfrentadas++;
            }
            n->elemento->DarComportamiento()->DejarDeAtacar(true);
        }
    }
    int64_t DarEnfrentadas() const { return enfrentadas; }

private:
    bool Poblar() {
        propia = Civilizacion("Propia", 0);
        CCivilizacion* enemiga = Civilizacion("Enemiga", 1);
        if (!propia || !enemiga) {
            return false;
        }
        for (int i = 0; i < kTropas; i++) {
            const float x = kOrigen + static_cast<float>(i % kColumnas) * kPaso;
            const float z = kOrigen + static_cast<float>(i / kColumnas) * kPaso;
            CTropa* tropa = CrearTropa(propia, CrearVector3(x, 0.0f, z));
            if (!tropa) {
                return false;
            }
            (void)tropa->DarCerebro()->PonerActitudOfensiva();
        }
        for (int i = 0; i < kEnemigas; i++) {
            const float x = kOrigen + kPaso * (0.5f + static_cast<float>(2 * (i % 10)));
            const float z = kOrigen + kPaso * (0.5f + static_cast<float>(2 * (i / 10)));
            if (!CrearTropa(enemiga, CrearVector3(x, 0.0f, z))) {
                return false;
            }
        }
        return true;
    }
    CCivilizacion* Civilizacion(const char* nombre, int jugador) {
        CCivilizacion* civilizacion = mundo->CrearCivilizacion(nombre, nullptr, jugador, "HUMANA");
        if (civilizacion) {
            civilizacion->PonerJugador(jugador);
        }
        return civilizacion;
    }
    CTropa* CrearTropa(CCivilizacion* civilizacion, const TVector3& punto) {
        CTropa* tropa = CrearTropaFormadaBanco(mundo.get(), civilizacion, "SOLDADO", punto,
                                               kUnidadesTropa, formacion);
        return tropa && tropa->DarCerebro() && tropa->DarComportamiento() ? tropa : nullptr;
    }

    const CDefFormacion* formacion;
    std::unique_ptr<CMundo> mundo;
    CCivilizacion* propia = nullptr;
    int64_t enfrentadas = 0;
    bool listo = false;
};

void BM_CerebrosBuscanObjetivo(benchmark::State& state) {
    if (DarGestorMemoria().Init(true) != 0) {
        state.SkipWithError("no memory manager");
        return;
    }
    {
        CDefinicionesSoldadoBanco definiciones;
        auto escenario = std::make_unique<EscenarioCerebros>(definiciones.DarFormacion());
        if (!definiciones.Listo() || !escenario->Listo()) {
            state.SkipWithError("no world");
        } else {
            CLista<CTropa*>& tropas = escenario->Propia().DarTropas();
            for (auto _ : state) {
                for (int tick = 0; tick < kTicks; tick++) {
                    for (auto* n = tropas.DarCabeza(); n; n = n->siguiente) {
                        n->elemento->DarCerebro()->Actualizar();
                    }
                }
                state.PauseTiming();
                escenario->Desenfrentar();
                state.ResumeTiming();
            }
            state.SetItemsProcessed(state.iterations() * kTropas);
            state.counters["enfrentadas_por_ronda"] =
                static_cast<double>(escenario->DarEnfrentadas()) /
                static_cast<double>(state.iterations());
        }
        escenario.reset();
    }
    DarGestorMemoria().End();
}
BENCHMARK(BM_CerebrosBuscanObjetivo)->Unit(benchmark::kMicrosecond);

// Troops of the grouping: 30 clusters 40 apart on a grid of six columns, each of ten troops 3
// apart in rows of four.
constexpr int kTropasAgrupadas = 300;
constexpr int kPorGrupo = 10;
constexpr int kColumnasGrupos = 6;
constexpr float kPasoGrupos = 40.0f;
constexpr float kPasoEnGrupo = 3.0f;

// A world whose one civilization has the troops of the grouping, without soldiers: only where
// they stand counts.
class EscenarioGrupos {
public:
    EscenarioGrupos() {
        mundo = std::make_unique<CMundo>();
        listo = mundo->Reiniciar() == 0 && mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 &&
                Poblar();
    }
    bool Listo() const { return listo; }
    CCivilizacion* DarCivilizacion() { return civilizacion; }

private:
    bool Poblar() {
        civilizacion = mundo->CrearCivilizacion("Propia", nullptr, 0, "HUMANA");
        for (int i = 0; civilizacion && i < kTropasAgrupadas; i++) {
            const int grupo = i / kPorGrupo;
            const int puesto = i % kPorGrupo;
            const float x = kOrigen + static_cast<float>(grupo % kColumnasGrupos) * kPasoGrupos +
                            static_cast<float>(puesto % 4) * kPasoEnGrupo;
            const float z = kOrigen + static_cast<float>(grupo / kColumnasGrupos) * kPasoGrupos +
                            static_cast<float>(puesto / 4) * kPasoEnGrupo;
            auto* tropa = new CTropa;
            if (tropa->Init(0.0f, "SOLDADO", CrearVector3(x, 0.0f, z), &mundo->DarMapa(),
                            mundo.get()) != 0 ||
                !civilizacion->AnyadirTropa(tropa)) {
                delete tropa;
                return false;
            }
        }
        return civilizacion != nullptr;
    }

    std::unique_ptr<CMundo> mundo;
    CCivilizacion* civilizacion = nullptr;
    bool listo = false;
};

void BM_AgruparTropasCercanas(benchmark::State& state) {
    if (DarGestorMemoria().Init(true) != 0) {
        state.SkipWithError("no memory manager");
        return;
    }
    {
        CDefinicionesSoldadoBanco definiciones;
        auto escenario = std::make_unique<EscenarioGrupos>();
        if (!definiciones.Listo() || !escenario->Listo()) {
            state.SkipWithError("no world");
        } else {
            CGruposTropas grupos;
            for (auto _ : state) {
                AgruparTropasDeCivilizacion(escenario->DarCivilizacion(), &grupos, -1.0f);
                benchmark::DoNotOptimize(grupos.DarNumElementos());
            }
            state.SetItemsProcessed(state.iterations() * kTropasAgrupadas);
            state.counters["grupos"] = static_cast<double>(grupos.DarNumElementos());
            LiberarListaDeListas(&grupos);
        }
        escenario.reset();
    }
    DarGestorMemoria().End();
}
BENCHMARK(BM_AgruparTropasCercanas)->Unit(benchmark::kMicrosecond);

}  // namespace
