// A saved game of the sample map with 4 civilizations of 50 troops each, every troop sent against
// its match on the neighbouring side: the recorder's save of the whole ".gam" file (header,
// random state, diplomacy, world, recording, preview) and its load into a fresh world, with the
// file's bytes as a counter. No game mode: its block is empty.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "MisionMuestraBanco.h"
#include "base/GestorMemoria.h"
#include "defs/Definiciones.h"
#include "orders/GrabadorReproductor.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCivilizaciones = 4;
constexpr int kTropas = 50;
constexpr int kUnidadesTropa = 4;
constexpr int kTicks = 50;
constexpr const char* kTipo = "LEGIONARIO";
constexpr const char* kFormacion = "LEGIONARIO_LINEA";
constexpr const char* kRazas[] = {"Romanos", "Barbaros"};

// The sample mission with the four crowded sides, in a data root of the benchmark's own.
class PartidaBanco : public banco::CMisionMuestraBanco {
public:
    PartidaBanco() : CMisionMuestraBanco("partidas") {
        listo = listo &&
                (fs::create_directories(fs::path(raiz) / "Savegame") ||
                 fs::is_directory(fs::path(raiz) / "Savegame")) &&
                Poblar() && Ordenar() && grabador.Init(mundo.get(), nullptr) == 0 &&
                grabador.EmpezarGrabacion() == 0;
        for (int i = 0; listo && i < kTicks; i++) {
            mundo->Actualizar();
        }
        listo = listo && grabador.GuardarPartida(DarRuta().c_str()) == 0;
    }
    ~PartidaBanco() override { grabador.End(); }

    CGrabadorReproductor& Grabador() { return grabador; }
    std::string DarRuta() const { return raiz + "/Savegame/partida.gam"; }
    bool Listo(benchmark::State& state) const {
        return CMisionMuestraBanco::Listo(
            state, "the sample map does not take its four sides armed and ordered to fight");
    }

private:
    // Each side's troops stand in a block of rows of its own quarter of the map.
    bool Poblar() {
        const float ancho = float(mundo->DarMapa().DarAncho());
        const float alto = float(mundo->DarMapa().DarAlto());
        for (int c = 0; c < kCivilizaciones; c++) {
            char nombre[16];
            std::snprintf(nombre, sizeof nombre, "Lado%d", c);
            CCivilizacion* civilizacion =
                mundo->CrearCivilizacion(nombre, kRazas[c % 2], c, "HUMANA");
            if (!civilizacion) {
                return false;
            }
            for (int t = 0; t < kTropas; t++) {
                const float x = (c % 2 == 0 ? 0.1f : 0.55f) * ancho + float(t % 10) * 0.035f * ancho;
                const float z = (c / 2 == 0 ? 0.1f : 0.55f) * alto + float(t / 10) * 0.07f * alto;
                if (!mundo->CrearTropa(civilizacion, 0.0f, CrearVector3(x, 0.0f, z),
                                       kUnidadesTropa, kTipo, kFormacion, false)) {
                    return false;
                }
            }
        }
        banco::VerPorMapasBanco(*mundo);
        return true;
    }
    // Sides 0 and 1, and 2 and 3, face each other across the map; each troop is sent against
    // the troop of the same place on the other side.
    bool Ordenar() {
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
        const int primera = civilizaciones.DarNumElementos() - kCivilizaciones;
        for (int c = 0; c < kCivilizaciones; c++) {
            auto* propia = civilizaciones[primera + c]->DarTropas().DarCabeza();
            auto* rival = civilizaciones[primera + (c ^ 1)]->DarTropas().DarCabeza();
            for (; propia && rival; propia = propia->siguiente, rival = rival->siguiente) {
                if (!banco::OrdenarAtaqueBanco(propia->elemento, rival->elemento)) {
                    return false;
                }
            }
        }
        return true;
    }
    CGrabadorReproductor grabador;
};

PartidaBanco& Partida() {
    static PartidaBanco partida;
    return partida;
}

void BM_GuardarPartida(benchmark::State& state) {
    PartidaBanco& partida = Partida();
    if (!partida.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        if (partida.Grabador().GuardarPartida(partida.DarRuta().c_str()) != 0) {
            state.SkipWithError("the game does not save");
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(partida.DarRuta()));
}
BENCHMARK(BM_GuardarPartida)->Unit(benchmark::kMillisecond);

void BM_CargarPartida(benchmark::State& state) {
    PartidaBanco& partida = Partida();
    if (!partida.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        CMundo cargado;
        CGrabadorReproductor grabador;
        if (grabador.Init(&cargado, nullptr) != 0 ||
            grabador.CargarPartida(partida.DarRuta().c_str()) != 0) {
            state.SkipWithError("the saved game does not load");
            return;
        }
        grabador.End();
        cargado.Cerrar();
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(partida.DarRuta()));
}
BENCHMARK(BM_CargarPartida)->Unit(benchmark::kMillisecond);

}  // namespace
