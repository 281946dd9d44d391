// A battle on a 256 x 256 world: eight civilizations of 25 troops of 16 soldiers, each troop
// touching a troop of the next civilization and ordered to attack it. Each run steps the world
// 300 ticks from a fresh battle; the counters give the mean and the worst tick of one world step
// and the soldiers still alive and fallen at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
#include "map/MapaLogico.h"
#include "orders/Aleatorio.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kLado = 256;
constexpr int kCivilizaciones = 8;
constexpr int kTropas = 25;
constexpr int kUnidadesTropa = 16;
constexpr int kTicks = 300;
// Deep water, blocked ground and the map's edge.
constexpr uint32_t kMascaraTerrenoPie = 0x804;
// Four rows of four, one cell apart, four wide with the soldiers' own width; a pair of troops
// stands this far apart, centre to centre, so that their outlines overlap a little, and pairs lie
// on a grid of this pitch.
constexpr float kColumnas = 4.0f;
constexpr float kSeparacionPar = 3.8f;
constexpr float kPaso = 20.0f;

// The sword, the four-by-four formation that holds it and the NORMAL defence, and the soldier's
// type, made in code.
class CDefinicionesBatalla : public CDefinicionesEspadaBanco {
public:
    CDefinicionesBatalla() {
        listo = ReiniciarDefiniciones() == 0 && Tipo() && Formacion();
    }

private:
    static bool Tipo() {
        TDefUnidad* tipo = NuevoSoldado();
        auto* normal = CrearDefinicion<TDanyoNombrado>();
        if (!tipo || !normal) {
            return false;
        }
        tipo->maxPesoAtacantes = 3;
        tipo->pesoPropioAtacante = 1;
        tipo->experienciaPorMuerte = 10;
        // A foot soldier's ground, which one of the world's path planners answers: without it
        // no approach order finds a path.
        tipo->flagsNoPasables = FLAG_NOPASABLE | FLAG_PENDIENTE2 | FLAG_PENDIENTE3 |
                                FLAG_FIN_ESCENARIO;
        tipo->mascaraTerreno = kMascaraTerrenoPie;
        std::snprintf(normal->nombre, sizeof(normal->nombre), "NORMAL");
        normal->danyo = TDanyo{100, 100, 100, 100, 100};
        return tipo->danyosEstado.Anyadir(normal) && DarListaDefUnidades()->Anyadir(tipo);
    }
    bool Formacion() {
        espada.danyo.melee = 30;
        formacion.movilidad = MOVILIDAD_MOVIL;
        std::snprintf(formacion.defensa, sizeof(formacion.defensa), "NORMAL");
        return FormarEspada(kColumnas);
    }
};

// A fresh headless battle.
class EscenarioBatalla {
public:
    explicit EscenarioBatalla(const CDefinicionesBatalla& definiciones)
        : formacion(definiciones.DarFormacion()) {
        PonerSemillaAleatorio(12345);
        mundo = std::make_unique<CMundo>();
        listo = mundo->Reiniciar() == 0 && mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 &&
                Poblar() && mundo->PrepararCaminos() == 0 && Ordenar();
    }

    CMundo& Mundo() { return *mundo; }
    bool Listo() const { return listo; }
    int32_t UnidadesVivas() {
        int32_t vivas = 0;
        ParaCadaTropa(mundo->DarCivilizaciones(), [&](CTropa* tropa) {
            for (auto* n = tropa->DarUnidades().DarCabeza(); n; n = n->siguiente) {
                vivas += n->elemento->DarVida() > 0 ? 1 : 0;
            }
        });
        return vivas;
    }

private:
    bool Poblar() {
        for (int c = 0; c < kCivilizaciones; c++) {
            char nombre[16];
            std::snprintf(nombre, sizeof(nombre), "Civ%d", c);
            CCivilizacion* civilizacion = mundo->CrearCivilizacion(nombre, nullptr, c, "HUMANA");
            if (!civilizacion) {
                return false;
            }
            civilizacion->PonerJugador(c);
            for (int t = 0; t < kTropas; t++) {
                if (!CrearTropa(civilizacion, Punto(c, t))) {
                    return false;
                }
            }
        }
        return true;
    }
    // Civilizations pair up (0 with 1, 2 with 3, ...); pair p's troop t stands beside the other
    // side's troop t.
    static TVector3 Punto(int civilizacion, int tropa) {
        const int par = civilizacion / 2 * kTropas + tropa;
        const float x = 6.0f + static_cast<float>(par % 12) * kPaso +
                        static_cast<float>(civilizacion % 2) * kSeparacionPar;
        const float z = 6.0f + static_cast<float>(par / 12) * kPaso;
        return CrearVector3(x, 0.0f, z);
    }
    bool CrearTropa(CCivilizacion* civilizacion, const TVector3& punto) {
        return CrearTropaFormadaBanco(mundo.get(), civilizacion, "SOLDADO", punto, kUnidadesTropa,
                                      formacion) != nullptr;
    }
    // Each troop is ordered to attack the troop beside it.
    bool Ordenar() {
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
        for (int c = 0; c < kCivilizaciones; c++) {
            auto* propia = civilizaciones[c]->DarTropas().DarCabeza();
            auto* rival = civilizaciones[c ^ 1]->DarTropas().DarCabeza();
            for (; propia && rival; propia = propia->siguiente, rival = rival->siguiente) {
                propia->elemento->DarComportamiento()->Atacar(rival->elemento->DarHandle(), false);
            }
        }
        return true;
    }

    const CDefFormacion* formacion;
    std::unique_ptr<CMundo> mundo;
    bool listo = false;
};

void BM_Batalla(benchmark::State& state) {
    if (DarGestorMemoria().Init(true) != 0) {
        state.SkipWithError("no memory manager");
        return;
    }
    {
        CDefinicionesBatalla definiciones;
        double total = 0.0;
        double peor = 0.0;
        int64_t pasos = 0;
        int32_t vivas = 0;
        int32_t caidas = 0;
        for (auto _ : state) {
            state.PauseTiming();
            auto batalla = std::make_unique<EscenarioBatalla>(definiciones);
            if (!definiciones.Listo() || !batalla->Listo()) {
                state.SkipWithError("no battle");
                state.ResumeTiming();
                break;
            }
            state.ResumeTiming();
            for (int tick = 0; tick < kTicks; tick++) {
                const auto inicio = std::chrono::steady_clock::now();
                batalla->Mundo().Actualizar();
                const std::chrono::duration<double, std::milli> paso =
                    std::chrono::steady_clock::now() - inicio;
                total += paso.count();
                peor = std::max(peor, paso.count());
                pasos++;
            }
            state.PauseTiming();
            vivas = batalla->UnidadesVivas();
            caidas = kCivilizaciones * kTropas * kUnidadesTropa - vivas;
            batalla.reset();
            state.ResumeTiming();
        }
        state.counters["media_tick_ms"] = pasos > 0 ? total / static_cast<double>(pasos) : 0.0;
        state.counters["peor_tick_ms"] = peor;
        state.counters["vivas_al_final"] = vivas;
        state.counters["caidas"] = caidas;
    }
    DarGestorMemoria().End();
}
BENCHMARK(BM_Batalla)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
