// A troop's formation geometry: building the rows of a 45-soldier troop and assigning every
// soldier a slot, which every formation change and re-forming repeats.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "base/GestorMemoria.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kLado = 64;
constexpr int kUnidades = 45;
constexpr float kColumnas = 9.0f;

// A headless world with one troop of kUnidades soldiers in a formation of kColumnas columns.
class EscenarioFormacion {
public:
    EscenarioFormacion() {
        listo = DarGestorMemoria().Init(true) == 0 && ReiniciarDefiniciones() == 0;
        formacion.funcion = static_cast<float*>(Reservar(2 * sizeof(float)));
        formacion.funcion[0] = static_cast<float>(OPERACION_CONST);
        formacion.funcion[1] = kColumnas;
        formacion.longitudFuncion = 2;
        formacion.amplitudC = 1.0f;
        formacion.amplitudF = 1.2f;
        auto* definicion = CrearDefinicion<TDefUnidad>();
        std::snprintf(definicion->tipo, sizeof(definicion->tipo), "LEGIONARIO");
        definicion->base = InternarNombre("INFANTERIA_PESADA");
        definicion->vida = 10;
        definicion->formacionEstandar = &formacion;
        listo = listo && DarListaDefUnidades()->Anyadir(definicion) != nullptr;
        mundo = std::make_unique<CMundo>();
        listo = listo && mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 && Poblar();
    }
    ~EscenarioFormacion() {
        tropa.reset();
        mundo.reset();
        LiberarDefiniciones();
        DarGestorMemoria().End();
    }
    CTropa& Tropa() { return *tropa; }
    const CDefFormacion* Formacion() const { return &formacion; }
    bool Listo(benchmark::State& state) const {
        if (!listo) {
            state.SkipWithError("no world");
        }
        return listo;
    }

private:
    bool Poblar() {
        const TVector3 punto = CrearVector3(32.0f, 0.0f, 32.0f);
        tropa = std::make_unique<CTropa>();
        if (tropa->Init(0.0f, "LEGIONARIO", punto, &mundo->DarMapa(), mundo.get()) != 0) {
            return false;
        }
        for (int i = 0; i < kUnidades; i++) {
            auto* unidad = new CUnidad;
            // Scattered round the point, as a troop that has just been made or has merged.
            const TVector3 sitio = CrearVector3(punto.x + static_cast<float>(i % 7) - 3.0f, 0.0f,
                                                punto.z + static_cast<float>(i / 7) - 3.0f);
            if (unidad->Init("LEGIONARIO", sitio, 0.0f, mundo.get()) != 0 ||
                !tropa->AnyadirUnidad(unidad)) {
                delete unidad;
                return false;
            }
        }
        return true;
    }

    CDefFormacion formacion;
    std::unique_ptr<CMundo> mundo;
    std::unique_ptr<CTropa> tropa;
    bool listo = false;
};

void BM_CrearFilasYAsignarPuestos(benchmark::State& state) {
    EscenarioFormacion escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        escenario.Tropa().CrearFilas(escenario.Formacion());
        escenario.Tropa().AsignarPuestos();
        benchmark::DoNotOptimize(escenario.Tropa().DarNumFilas());
    }
    state.SetItemsProcessed(state.iterations() * kUnidades);
}
BENCHMARK(BM_CrearFilasYAsignarPuestos)->Unit(benchmark::kMicrosecond);

}  // namespace
