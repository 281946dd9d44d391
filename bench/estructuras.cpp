// Structures' per-tick work on a 256 x 256 map: 300 structures stepped once (what each of 8
// civilizations sees of them through its visibility map, and their fire), their 4 x 4
// footprints stamped on the logic map and restored, and 20 villages stepped with 50 villagers
// each walking their routes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/GestorMemoria.h"
#include "defs/DefEstructura.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/FicheroDefiniciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/MapaLogico.h"
#include "orders/Aleatorio.h"
#include "structures/Estructura.h"
#include "structures/Pueblo.h"
#include "troops/Civilizacion.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kLado = 256;
constexpr int kEstructuras = 300;
constexpr int kCivilizaciones = 8;
constexpr int kCasillasLado = 4;
constexpr int kPueblos = 20;
constexpr int kAldeanos = 50;

// A world with 8 civilizations whose maps each see a band of the map, and 300 structures of a
// 4 x 4 footprint in rows across it.
class EscenarioEstructuras {
public:
    EscenarioEstructuras() {
        listo = DarGestorMemoria().Init(true) == 0 && ReiniciarDefiniciones() == 0 &&
                Definir("FUERTE", "ATACABLE") && Definir("ALDEA", "PUEBLO") && DefinirPueblo() &&
                mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 && Poblar();
    }
    ~EscenarioEstructuras() {
        for (CEstructura* estructura : estructuras) {
            delete estructura;
        }
        for (CPueblo* pueblo : pueblos) {
            delete pueblo;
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

    // Villages of 50 inhabitants over 50 routes: one villager on each.
    bool Aldear() {
        PonerSemillaAleatorio(1);
        for (int i = 0; i < kPueblos; i++) {
            auto* pueblo = new CPueblo;
            const float x = 20.0f + static_cast<float>((i % 5) * 48);
            const float z = 20.0f + static_cast<float>((i / 5) * 60);
            if (pueblo->Init(CrearVector3(x, 0.0f, z), 0.0f, "ALDEA", "", mundo.get(), kAldeanos,
                             kAldeanos, -1, nullptr, "ALDEA_BANCO") != 0) {
                delete pueblo;
                return false;
            }
            pueblos.push_back(pueblo);
            pueblo->Actualizar();
        }
        return true;
    }

    std::vector<CEstructura*> estructuras;
    std::vector<CPueblo*> pueblos;

private:
    // The villagers' critter and a village whose 50 routes each walk back and forth across it.
    static bool DefinirPueblo() {
        auto* aldeano = CrearDefinicion<TDefUnidad>();
        if (!aldeano) {
            return false;
        }
        std::strcpy(aldeano->tipo, "ALDEANO");
        aldeano->base = InternarNombre("ALDEANO");
        aldeano->vida = 10;
        aldeano->velocidad = 0.2f;
        aldeano->velocidadGiro = 1.0f;
        DarListaDefUnidades()->Anyadir(aldeano);
        std::string texto = "{\r\n*PUEBLO\r\n{\r\n*TIPO ALDEA_BANCO\r\n*GRUPO_INDIVIDUOS\r\n{\r\n"
                            "*INDIVIDUO ALDEANO\r\n";
        for (int r = 0; r < kAldeanos; r++) {
            const std::string z = std::to_string(r % 10 - 5);
            texto += "*ORDEN { *TELETRANSPORTAR -8 " + z + " *IR_A_PUNTO 8 " + z +
                     " 0 ir *IR_A_PUNTO -8 " + z + " 0 volver *IR_A_PUNTO 8 " + z + " 0 ir }\r\n";
        }
        texto += "}\r\n}\r\n}\r\n";
        const std::filesystem::path ruta =
            std::filesystem::temp_directory_path() / "varnholt_bench_pueblos.dat";
        std::FILE* fichero = std::fopen(ruta.c_str(), "wb");
        if (!fichero) {
            return false;
        }
        std::fputs(texto.c_str(), fichero);
        std::fclose(fichero);
        const bool leido = CargarFicheroDefiniciones(ruta.c_str()) == 0;
        std::filesystem::remove(ruta);
        return leido;
    }
    static bool Definir(const char* nombre, const char* tipo) {
        auto* definicion = CrearDefinicion<TDefEstructura>();
        if (!definicion || definicion->PonerValoresPorDefecto() != 0) {
            return false;
        }
        std::strcpy(definicion->nombre, nombre);
        definicion->tipo = InternarNombre(tipo);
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

// One tick of 20 villages whose 50 villagers each walk their routes.
void BM_ActualizarPueblos(benchmark::State& state) {
    EscenarioEstructuras escenario;
    if (!escenario.Listo(state) || !escenario.Aldear()) {
        state.SkipWithError("no villages");
        return;
    }
    for (auto _ : state) {
        for (CPueblo* pueblo : escenario.pueblos) {
            pueblo->Actualizar();
        }
    }
    state.SetItemsProcessed(state.iterations() * kPueblos * kAldeanos);
}
BENCHMARK(BM_ActualizarPueblos);

}  // namespace
