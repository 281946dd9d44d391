// The frame of the sample battle at the ford: the recorded battle played until the armies fight,
// the fight in view of the player's camera at its standard zoom (the battle holds far fewer
// soldiers than 200), then frames drawn as the game mode draws them (FrameBatallaBanco.h tells
// how, and what the counters give).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "FrameBatallaBanco.h"

namespace {

// The armies fight once this many soldiers fell; the bound stops a battle that never does.
constexpr int32_t kCaidasCombate = 3;
constexpr int kPasosMaximos = 3000;

// The middle of the living soldiers, in map x and z: the median of each axis, so that a few far
// from the fight do not pull the view off it.
TVector2D CentroCombate(CMundo& mundo) {
    std::vector<float> xs, zs;
    ParaCadaTropa(mundo.DarCivilizaciones(), [&](CTropa* tropa) {
        for (auto* u = tropa->DarUnidades().DarCabeza(); u; u = u->siguiente) {
            if (u->elemento->DarVida() > 0) {
                xs.push_back(u->elemento->DarPosicion2D().x);
                zs.push_back(u->elemento->DarPosicion2D().z);
            }
        }
    });
    if (xs.empty()) {
        return CrearVector2D(0.0f, 0.0f);
    }
    std::nth_element(xs.begin(), xs.begin() + xs.size() / 2, xs.end());
    std::nth_element(zs.begin(), zs.begin() + zs.size() / 2, zs.end());
    return CrearVector2D(xs[xs.size() / 2], zs[zs.size() / 2]);
}

// The argument: 0 measures whole frames, 1 waits for the renderer at every part's boundary.
void BM_FrameBatallaMuestra(benchmark::State& state) {
    banco::CBancoFrame banco([](batalla_muestra::CPartidaBatalla& partida) {
        return partida.Reproducir();
    });
    if (!banco.Listo(state)) {
        return;
    }
    const int32_t caidas = banco.JugarHastaCaidas(kCaidasCombate, kPasosMaximos);
    if (caidas < kCaidasCombate || !banco.Mirar(CentroCombate(banco.partida->Mundo()))) {
        state.SkipWithError("the sample battle does not come to blows");
        return;
    }
    banco.MedirFrames(state, state.range(0) != 0);
}
BENCHMARK(BM_FrameBatallaMuestra)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

}  // namespace
