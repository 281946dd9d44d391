// The computer players' troop toolkit, on a 64 x 64 world of the sword fighters. The toolkit's
// queries run for every troop of a group in each AI decision: the half extent of a troop of 16
// soldiers that carries a machine (its formation slots and the machine's box).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "TropaBanco.h"
#include "ai/analysis/ConsultasTropa.h"
#include "base/GestorMemoria.h"
#include "map/Obstaculo.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

constexpr int kLado = 64;
constexpr int kUnidadesTropa = 16;

// The sword, the formation that holds it (four soldiers a row) and the soldier's type.
class CDefinicionesHerramientas : public CDefinicionesEspadaBanco {
public:
    CDefinicionesHerramientas() {
        listo = ReiniciarDefiniciones() == 0 && Tipo() && FormarEspada(4.0f);
    }

private:
    static bool Tipo() {
        TDefUnidad* tipo = NuevoSoldado();
        return tipo && DarListaDefUnidades()->Anyadir(tipo) != nullptr;
    }
};

// One side's troops on the world; more troops join as the benchmarks need them.
class EscenarioHerramientas {
public:
    explicit EscenarioHerramientas(const CDefFormacion* formacion) : formacion(formacion) {
        mundo = std::make_unique<CMundo>();
        listo = mundo->Reiniciar() == 0 && mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0;
        civilizacion = listo ? mundo->CrearCivilizacion("Propia", nullptr, 0, "HUMANA") : nullptr;
        listo = civilizacion != nullptr;
    }
    bool Listo() const { return listo; }

    // A formed troop of kUnidadesTropa at the point, heading a quarter turn, that carries a
    // machine: a soldier of the world whose 2 x 1 box stands 3 cells ahead of the troop.
    CTropa* TropaConMaquina(const TVector3& punto) {
        CTropa* tropa = listo ? CrearTropaFormadaBanco(mundo.get(), civilizacion, "SOLDADO", punto,
                                                       kUnidadesTropa, formacion)
                              : nullptr;
        auto* maquina = new CUnidad;
        if (!tropa || maquina->Init("SOLDADO", punto, 0.0f, mundo.get()) != 0) {
            delete maquina;
            return nullptr;
        }
        maquinas.emplace_back(maquina);
        auto* obstaculo = new CObstaculo;
        obstaculo->id = mundo->DarTablaObstaculos().DarSiguienteId();
        obstaculo->tipo = OBSTACULO_CAJA;
        obstaculo->centro = CrearVector2D(punto.x, punto.z + 3.0f);
        obstaculo->mitadX = 1.0f;
        obstaculo->mitadZ = 0.5f;
        obstaculo->radio = 1.2f;
        if (mundo->DarTablaObstaculos().Insertar(obstaculo->id, obstaculo) != 0) {
            delete obstaculo;
            return nullptr;
        }
        maquina->PonerIdObstaculo(obstaculo->id);
        tropa->PonerIdMaquina(maquina->DarHandle());
        tropa->PonerAngulo(1.5707963f);
        return tropa;
    }

private:
    const CDefFormacion* formacion;
    std::unique_ptr<CMundo> mundo;
    // The machines stand in the world's table apart from any troop; they go before the world.
    std::vector<std::unique_ptr<CUnidad>> maquinas;
    CCivilizacion* civilizacion = nullptr;
    bool listo = false;
};

void BM_DarRadioTropaConMaquina(benchmark::State& state) {
    if (DarGestorMemoria().Init(true) != 0) {
        state.SkipWithError("no memory manager");
        return;
    }
    {
        CDefinicionesHerramientas definiciones;
        auto escenario = std::make_unique<EscenarioHerramientas>(definiciones.DarFormacion());
        CTropa* tropa = definiciones.Listo() && escenario->Listo()
                            ? escenario->TropaConMaquina(CrearVector3(32.0f, 0.0f, 32.0f))
                            : nullptr;
        if (!tropa) {
            state.SkipWithError("no world");
        } else {
            for (auto _ : state) {
                benchmark::DoNotOptimize(DarRadioTropa(tropa));
            }
            state.SetItemsProcessed(state.iterations());
        }
    }
    DarGestorMemoria().End();
}
BENCHMARK(BM_DarRadioTropaConMaquina);

}  // namespace
