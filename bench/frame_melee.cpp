// The frame of a melee of 320 soldiers in the view a player has in a big fight: the sample
// battle's field with its own troops taken off, and two armies put on the open west bank instead,
// Roman legionaries against Gallic warriors and German axemen, two lines of five troops of 16 a
// side, every troop sent against the one facing it. The world plays until the lines met and
// kCaidasCombate soldiers fell, so corpses lie among the fighters; then the frames are drawn as
// the game mode draws them (FrameBatallaBanco.h tells how, and what the counters give) with the
// camera at its standard zoom over the middle of the field. The same view with no soldier on the
// field is the second case, so that the cost of the soldiers reads as the ratio of the two.
// Arguments: soldiers on the field (1) or none (0); 1 waits for the renderer at every part's
// boundary to give each part's share. BM_FrameMelee draws at 1024 x 768, BM_FrameMelee1280x1024
// at the other screen size players play at, on a screen at least that large.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

#include "FrameBatallaBanco.h"

namespace {

using batalla_muestra::CPartidaBatalla;

// The field's middle, on the open west bank between the river and the forest, where the view
// looks; the lines stand kSeparacion apart across it, each of kFilas rows kFondoFilas deep and
// kTropasFila troops kPasoTropas apart.
constexpr float kCentroX = 12.0f;
constexpr float kCentroZ = 22.0f;
constexpr float kSeparacion = 8.0f;
constexpr int kFilas = 2;
constexpr float kFondoFilas = 5.0f;
constexpr int kTropasFila = 5;
constexpr float kPasoTropas = 4.5f;
constexpr int32_t kUnidadesTropa = 16;
// The armies fight once this many soldiers fell; the bound stops a battle that never does.
constexpr int32_t kCaidasCombate = 32;
constexpr int32_t kPasosMaximos = 3000;

struct TTipoTropa {
    const char* tipo;
    const char* formacion;
};
// The Romans' troop, and the Gauls' by turns.
constexpr TTipoTropa kRomana = {"LEGIONARIO", "LEGIONARIO_DEFAULT"};
constexpr TTipoTropa kGalas[2] = {{"GUERRERO_GALO", "GUERRERO_GALO_DEFAULT"},
                                  {"HACHERO_GERMANO", "HACHERO_GERMANO_DEFAULT"}};

using TEjercitos = std::array<std::vector<CTropa*>, 2>;

// Every troop of every side taken off the field but the armies' (a side left without troops would
// be beaten).
void Vaciar(CMundo& mundo, const TEjercitos& ejercitos) {
    std::vector<CTropa*> tropas;
    ParaCadaTropa(mundo.DarCivilizaciones(), [&](CTropa* tropa) {
        const auto esDe = [tropa](const std::vector<CTropa*>& ejercito) {
            return std::find(ejercito.begin(), ejercito.end(), tropa) != ejercito.end();
        };
        if (!esDe(ejercitos[0]) && !esDe(ejercitos[1])) {
            tropas.push_back(tropa);
        }
    });
    for (CTropa* tropa : tropas) {
        mundo.DestruirTropa(tropa);
    }
}

// The troops of a side, the front row first: the Romans (lado 0) south of the middle facing
// north, the Gauls north of it facing south. False when a troop cannot be made.
bool Formar(CMundo& mundo, int lado, std::vector<CTropa*>* tropas) {
    CCivilizacion* civilizacion = mundo.BuscarObjetoPorNombre(lado == 0 ? "Romanos" : "Barbaros");
    if (!civilizacion) {
        return false;
    }
    constexpr float kCuartoVuelta = 1.5707964f;
    const float sentido = lado == 0 ? -1.0f : 1.0f;
    for (int f = 0; f < kFilas; f++) {
        const float z = kCentroZ + sentido * (0.5f * kSeparacion + float(f) * kFondoFilas);
        for (int t = 0; t < kTropasFila; t++) {
            const float x = kCentroX + (float(t) - 0.5f * float(kTropasFila - 1)) * kPasoTropas;
            const TTipoTropa& tipo = lado == 0 ? kRomana : kGalas[t % 2];
            CTropa* tropa = mundo.CrearTropa(civilizacion, -sentido * kCuartoVuelta,
                                             CrearVector3(x, 0.0f, z), kUnidadesTropa, tipo.tipo,
                                             tipo.formacion, false);
            if (!tropa) {
                return false;
            }
            tropas->push_back(tropa);
        }
    }
    return true;
}

// Both armies on the field, every side seeing through its own map.
bool PonerEjercitos(CMundo& mundo, TEjercitos* ejercitos) {
    if (!Formar(mundo, 0, &(*ejercitos)[0]) || !Formar(mundo, 1, &(*ejercitos)[1])) {
        return false;
    }
    banco::VerPorMapasBanco(mundo);
    return true;
}

// Every troop sent against the one facing it.
bool Ordenar(const TEjercitos& ejercitos) {
    for (int lado = 0; lado < 2; lado++) {
        for (size_t t = 0; t < ejercitos[size_t(lado)].size(); t++) {
            if (!banco::OrdenarAtaqueBanco(ejercitos[size_t(lado)][t],
                                           ejercitos[size_t(1 - lado)][t])) {
                return false;
            }
        }
    }
    return true;
}

// The cases' frames on a display of that size.
void MedirMelee(benchmark::State& state, banco::TTamanoFrame tamano) {
    const bool soldados = state.range(0) != 0;
    TEjercitos ejercitos;
    const auto empezar = [&](CPartidaBatalla& partida) {
        if (const int32_t resultado = partida.Preparar(); resultado != 0) {
            return resultado;
        }
        if (const int32_t resultado = partida.Empezar(); resultado != 0) {
            return resultado;
        }
        const bool puestos = !soldados || PonerEjercitos(partida.Mundo(), &ejercitos);
        Vaciar(partida.Mundo(), ejercitos);
        return puestos ? 0 : 1;
    };
    banco::CBancoFrame banco(empezar, tamano);
    if (!banco.Listo(state)) {
        return;
    }
    if (soldados && (!Ordenar(ejercitos) ||
                     banco.JugarHastaCaidas(kCaidasCombate, kPasosMaximos) < kCaidasCombate)) {
        state.SkipWithError("the armies do not come to blows");
        return;
    }
    if (!banco.Mirar(CrearVector2D(kCentroX, kCentroZ))) {
        state.SkipWithError("the camera cannot look at the field");
        return;
    }
    banco.MedirFrames(state, state.range(1) != 0);
}

// The cases of a size: with soldiers and without, whole frames and then the parts.
void Casos(benchmark::internal::Benchmark* casos) {
    casos->ArgNames({"soldados", "partes"})
        ->Args({1, 0})
        ->Args({0, 0})
        ->Args({1, 1})
        ->Args({0, 1})
        ->Iterations(120)
        ->Unit(benchmark::kMillisecond);
}

void BM_FrameMelee(benchmark::State& state) {
    MedirMelee(state, banco::kFrame1024x768);
}
BENCHMARK(BM_FrameMelee)->Apply(Casos);

void BM_FrameMelee1280x1024(benchmark::State& state) {
    MedirMelee(state, banco::kFrame1280x1024);
}
BENCHMARK(BM_FrameMelee1280x1024)->Apply(Casos);

}  // namespace
