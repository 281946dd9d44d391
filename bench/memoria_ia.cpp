// A computer player's memory on a 256 x 256 world against 700 enemy troops of 8 soldiers, all in
// its sight: 70 clusters of ten troops, 25 apart on a grid of ten columns, so the memory keeps a
// zone on each cluster and prunes none of them. Each run is one working update of the memory
// (the 16 calls that only count come with it): the remembered troops aged, every enemy troop
// offered to every zone, the zones revised and the records refilled.
#include <benchmark/benchmark.h>

#include <memory>

#include "TropaBanco.h"
#include "ai/strategies/MemoriaIA.h"
#include "base/GestorMemoria.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

constexpr int kLado = 256;
constexpr int kTropas = 700;
constexpr int kPorGrupo = 10;
constexpr int kUnidadesTropa = 8;
constexpr int kColumnas = 10;
constexpr float kPasoGrupos = 25.0f;
constexpr float kPasoEnGrupo = 2.0f;
constexpr float kOrigen = 10.0f;

// The memory's civilization and the enemy's troops, every one visible to it.
class EscenarioMemoria {
public:
    explicit EscenarioMemoria(const CDefFormacion* formacion) : formacion(formacion) {
        mundo = std::make_unique<CMundo>();
        listo = mundo->Reiniciar() == 0 && mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 &&
                Poblar();
    }
    bool Listo() const { return listo; }
    CMundo* DarMundo() const { return mundo.get(); }
    CCivilizacion* DarPropia() const { return propia; }

private:
    bool Poblar() {
        propia = Civilizacion("Propia", 0);
        CCivilizacion* enemiga = Civilizacion("Enemiga", 1);
        if (!propia || !enemiga) {
            return false;
        }
        for (int i = 0; i < kTropas; i++) {
            const int grupo = i / kPorGrupo;
            const int puesto = i % kPorGrupo;
            const float x = kOrigen + static_cast<float>(grupo % kColumnas) * kPasoGrupos +
                            static_cast<float>(puesto % 5) * kPasoEnGrupo;
            const float z = kOrigen + static_cast<float>(grupo / kColumnas) * kPasoGrupos +
                            static_cast<float>(puesto / 5) * kPasoEnGrupo;
            CTropa* tropa = CrearTropaFormadaBanco(mundo.get(), enemiga, "SOLDADO",
                                                   CrearVector3(x, 0.0f, z), kUnidadesTropa,
                                                   formacion);
            if (!tropa) {
                return false;
            }
            tropa->PonerMascaraVisibilidad(static_cast<uint16_t>(1u << propia->DarJugador()));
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

    const CDefFormacion* formacion;
    std::unique_ptr<CMundo> mundo;
    CCivilizacion* propia = nullptr;
    bool listo = false;
};

void BM_MemoriaActualizacionCompleta700(benchmark::State& state) {
    if (DarGestorMemoria().Init(true) != 0) {
        state.SkipWithError("no memory manager");
        return;
    }
    {
        CDefinicionesSoldadoBanco definiciones;
        auto escenario = std::make_unique<EscenarioMemoria>(definiciones.DarFormacion());
        if (!definiciones.Listo() || !escenario->Listo()) {
            state.SkipWithError("no world");
        } else {
            CMemoriaIA memoria;
            memoria.Init(escenario->DarMundo(), escenario->DarPropia());
            for (auto _ : state) {
                for (int i = 0; i <= kEsperaMemoria; i++) {
                    memoria.Actualizar();
                }
            }
            if (memoria.DarTropasVistas().size() != kTropas) {
                state.SkipWithError("the memory did not see every troop");
            }
            state.SetItemsProcessed(state.iterations() * kTropas);
            state.counters["zonas"] = static_cast<double>(memoria.DarElementos().size());
            memoria.End();
        }
        escenario.reset();
    }
    DarGestorMemoria().End();
}
BENCHMARK(BM_MemoriaActualizacionCompleta700)->Unit(benchmark::kMicrosecond);

}  // namespace
