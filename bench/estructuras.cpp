// Structures' per-tick work on a 256 x 256 map: 300 structures stepped once (what each of 8
// civilizations sees of them through its visibility map, and their fire), and their 4 x 4
// footprints stamped on the logic map and restored.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "base/GestorMemoria.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/MapaLogico.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kLado = 256;
constexpr int kEstructuras = 300;
constexpr int kCivilizaciones = 8;
constexpr int kCasillasLado = 4;

// A world with 8 civilizations whose maps each see a band of the map, and 300 structures of a
// 4 x 4 footprint in rows across it.
class EscenarioEstructuras {
public:
    EscenarioEstructuras() {
        listo = DarGestorMemoria().Init(true) == 0 && ReiniciarDefiniciones() == 0 &&
                Definir() && mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 && Poblar();
    }
    ~EscenarioEstructuras() {
        for (CEstructura* estructura : estructuras) {
            delete estructura;
        }
        mundo.reset();
        LiberarDefiniciones();
        DarGestorMemoria().End();
    }
    bool Listo(benchmark::State& state) const {
        if (!listo) {
            state.SkipWithError("no world");
        }
        return listo;
    }

    std::vector<CEstructura*> estructuras;

private:
    static bool Definir() {
        auto* definicion = CrearDefinicion<TDefEstructura>();
        if (!definicion || definicion->PonerValoresPorDefecto() != 0) {
            return false;
        }
        std::strcpy(definicion->nombre, "FUERTE");
        definicion->tipo = InternarNombre("ATACABLE");
        definicion->vida = 500;
        const float m = kCasillasLado / 2.0f;
        for (TPuntoSuperficie p : {TPuntoSuperficie{-m, 0, -m}, TPuntoSuperficie{m, 0, -m},
                                   TPuntoSuperficie{m, 0, m}, TPuntoSuperficie{-m, 0, m}}) {
            if (definicion->puntosSuperficie.Insertar(p, -1) != 0) {
                return false;
            }
        }
        definicion->CalcularSuperficie();
        if (definicion->casillas.Init(kCasillasLado, kCasillasLado) != 0 ||
            definicion->terrenos.Init(kCasillasLado, kCasillasLado) != 0) {
            return false;
        }
        for (int i = 0; i < kCasillasLado; i++) {
            for (int j = 0; j < kCasillasLado; j++) {
                definicion->casillas[i][j] = true;
                definicion->terrenos[i][j] = (31u << kBitTerreno) | FLAG_NOPASABLE;
            }
        }
        DarListaDefEstructuras()->Anyadir(definicion);
        return true;
    }
    bool Poblar() {
        for (int i = 0; i < kCivilizaciones; i++) {
            CCivilizacion* civilizacion = mundo->NuevaCivilizacion(i == 0 ? "A" : "B");
            if (!civilizacion) {
                return false;
            }
            civilizacion->PonerJugador(i);
            if (!mundo->AnyadirCivilizacion(civilizacion)) {
                delete civilizacion;
                return false;
            }
        }
        mundo->CrearMapasVisibilidad(true, kCivilizaciones);
        for (int i = 0; i < kCivilizaciones; i++) {
            CMapaVisibilidad* mapa = mundo->DarMapaVisibilidad(i);
            for (int z = 0; mapa && z < kLado; z++) {
                for (int x = 0; x < kLado; x++) {
                    mapa->PonerCelda(x, z, (x / 32) % kCivilizaciones == i ? 0x7F : 0);
                }
            }
        }
        for (int i = 0; i < kEstructuras; i++) {
            auto* estructura = new CEstructura;
            const float x = 8.0f + static_cast<float>((i % 20) * 12);
            const float z = 8.0f + static_cast<float>((i / 20) * 16);
            if (estructura->Init(CrearVector3(x, 0.0f, z), 0.0f, "FUERTE", "", mundo.get(), false) !=
                0) {
                delete estructura;
                return false;
            }
            estructuras.push_back(estructura);
        }
        return true;
    }

    bool listo = false;
    std::unique_ptr<CMundo> mundo = std::make_unique<CMundo>();
};

void BM_ActualizarEstructuras(benchmark::State& state) {
    EscenarioEstructuras escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        for (CEstructura* estructura : escenario.estructuras) {
            estructura->Actualizar();
        }
    }
    state.SetItemsProcessed(state.iterations() * kEstructuras);
}
BENCHMARK(BM_ActualizarEstructuras);

void BM_MarcarYDesmarcar(benchmark::State& state) {
    EscenarioEstructuras escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        for (CEstructura* estructura : escenario.estructuras) {
            estructura->DesmarcarDeMapa();
            estructura->MarcarEnMapa();
        }
    }
    state.SetItemsProcessed(state.iterations() * kEstructuras);
}
BENCHMARK(BM_MarcarYDesmarcar);

}  // namespace
