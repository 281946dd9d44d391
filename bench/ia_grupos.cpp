// The AI troop group's fight decisions on a 256 x 256 world of sword fighters: one evaluation
// of the situation and one pass of the simple combat mode for a group of 12 troops facing 80
// seen enemy troops (the slot table full), and one update of 32 groups of 4 troops with no
// enemy in sight.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "TropaBanco.h"
#include "ai/groups/AccionBatallon.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/MovimientoGrupo.h"
#include "ai/strategies/CerebroIA.h"
#include "base/GestorMemoria.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Two benchmarks time CBatallon::Update, one with a single group in front of a block of enemies
// and one with many small groups and no enemies. EscenarioGrupos builds the world, two sides and a
// brain for the first side, and its Tropa and Grupo methods then fill the scene before timing
// starts. ConEscenario keeps the memory manager and the soldier definitions alive around the
// scenario. The scenario owns the groups, and the benchmark bodies work with plain pointers to
// them. The world itself is not stepped, so only the groups' own updates are measured.
constexpr int kLado = 256;
constexpr int kUnidadesTropa = 8;
constexpr int kTropasGrupo = 12;
constexpr int kGrupos = 32;
constexpr int kTropasPorGrupo = 4;
constexpr int kRadioVision = 40;

class EscenarioGrupos {
public:
    explicit EscenarioGrupos(const CDefFormacion* formacion) : formacion(formacion) {
        mundo = std::make_unique<CMundo>();
        listo = mundo->Reiniciar() == 0 && mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0;
        propia = listo ? mundo->CrearCivilizacion("Propia", nullptr, 0, "HUMANA") : nullptr;
        enemiga = listo ? mundo->CrearCivilizacion("Enemiga", nullptr, 0, "HUMANA") : nullptr;
        // From here on listo means that both sides exist; a failed world leaves both pointers null
        // and gives false as well.
        listo = propia && enemiga;
        if (listo) {
            propia->PonerJugador(0);
            enemiga->PonerJugador(1);
            cerebro.PonerMundo(mundo.get());
            cerebro.PonerCivilizacion(propia);
        }
    }
    // The groups are ended while the world and the brain they were initialised with still exist.
    ~EscenarioGrupos() {
        for (auto& grupo : grupos) {
            grupo->End();
        }
    }
    bool Listo() const { return listo; }

    CTropa* Tropa(CCivilizacion* civilizacion, float x, float z) {
        CTropa* tropa = CrearTropaFormadaBanco(mundo.get(), civilizacion, "SOLDADO",
                                               CrearVector3(x, 0.0f, z), kUnidadesTropa, formacion);
        if (tropa && civilizacion == enemiga) {
            // No visibility pass runs here, so enemy troops are marked as seen by hand. The mask
            // has one bit per player: the own side is player 0, so the value is 1u << 0 = 1.
            tropa->PonerMascaraVisibilidad(1u << propia->DarJugador());
        }
        return tropa;
    }
    // An offensive waiting group of n troops in a row from (x, z).
    CBatallon* Grupo(float x, float z, int n) {
        auto grupo = std::make_unique<CBatallon>();
        if (grupo->Init(mundo.get(), &cerebro, propia) != 0) {
            return nullptr;
        }
        for (int i = 0; i < n; i++) {
            // Troops stand 3 apart along x: 12 of them from x = 100 end at 133. One that cannot be
            // created is left out, so the group may hold fewer than n.
            if (CTropa* tropa = Tropa(propia, x + 3.0f * float(i), z)) {
                grupo->AnyadirTropa(tropa->DarHandle());
            }
        }
        grupo->Esperar(true);
        (void)grupo->DarMovimientoGrupo()->CambiarModoCombate(false);
        grupos.push_back(std::move(grupo));
        // The pointer is to the group itself, not to the vector's slot, so it stays valid when
        // later groups make the vector grow. It lasts as long as the scenario.
        return grupos.back().get();
    }
    CCivilizacion* DarEnemiga() { return enemiga; }

private:
    const CDefFormacion* formacion;
    std::unique_ptr<CMundo> mundo;
    CCerebroIA cerebro;
    CCivilizacion* propia = nullptr;
    CCivilizacion* enemiga = nullptr;
    std::vector<std::unique_ptr<CBatallon>> grupos;
    bool listo = false;
};

template <class F>
void ConEscenario(benchmark::State& state, F cuerpo) {
    if (DarGestorMemoria().Init(true) != 0) {
        state.SkipWithError("no memory manager");
        return;
    }
    {
        // Declared before the scenario, so destroyed after it: the scenario keeps a bare pointer
        // to the formation held here.
        CDefinicionesSoldadoBanco definiciones(1.0f, kRadioVision);
        auto escenario = std::make_unique<EscenarioGrupos>(definiciones.DarFormacion());
        if (!definiciones.Listo() || !escenario->Listo()) {
            state.SkipWithError("no world");
        } else {
            cuerpo(*escenario);
        }
    }
    DarGestorMemoria().End();
}

// The 16 ticks up to an evaluation, then the tick whose simple pass gives the orders.
void BM_EvaluacionYPasadaSimple(benchmark::State& state) {
    ConEscenario(state, [&](EscenarioGrupos& escenario) {
        CBatallon* grupo = escenario.Grupo(100.0f, 120.0f, kTropasGrupo);
        for (int i = 0; i < kHuecosEnemigo; i++) {
            // Rows of 16, 3 apart: i = 17 gives x = 95 + 3 * 1 = 98 and z = 130 + 3 * 1 = 133. The
            // block begins 10 in front of the group's row at z = 120.
            escenario.Tropa(escenario.DarEnemiga(), 95.0f + 3.0f * float(i % 16),
                            130.0f + 3.0f * float(i / 16));
        }
        if (!grupo) {
            state.SkipWithError("no group");
            return;
        }
        for (auto _ : state) {
            // The <= makes this kTicksEvaluacion + 1 updates, so the time reported for one
            // iteration is that of the whole cycle, not of one Update.
            for (int i = 0; i <= kTicksEvaluacion; i++) {
                grupo->Update();
            }
        }
        // Checked once after the timing: with fewer slots in use, the passes would have weighed
        // fewer enemies than intended.
        if (grupo->DarMovimientoGrupo()->DarHuecosUsados() != kHuecosEnemigo) {
            state.SkipWithError("the slots are not full");
        }
        state.SetItemsProcessed(state.iterations());
    });
}
BENCHMARK(BM_EvaluacionYPasadaSimple);

void BM_UpdateTreintaYDosGrupos(benchmark::State& state) {
    ConEscenario(state, [&](EscenarioGrupos& escenario) {
        std::vector<CBatallon*> grupos;
        for (int i = 0; i < kGrupos; i++) {
            // Four groups per row, eight rows: i = 31 starts at x = 10 + 60 * 3 = 190 and z = 10 +
            // 30 * 7 = 220, and its fourth troop stands at x = 199, still inside the map.
            grupos.push_back(escenario.Grupo(10.0f + 60.0f * float(i % 4),
                                             10.0f + 30.0f * float(i / 4), kTropasPorGrupo));
        }
        for (auto _ : state) {
            for (CBatallon* grupo : grupos) {
                // Grupo returns null when a group's Init fails, hence the test.
                if (grupo) grupo->Update();
            }
        }
        // An item is one group's update, so a pass over the list counts as 32.
        state.SetItemsProcessed(state.iterations() * kGrupos);
    });
}
BENCHMARK(BM_UpdateTreintaYDosGrupos);

}  // namespace
