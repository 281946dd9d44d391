// Models on the recording graphics backend, so what is measured is the engine's own work:
// loading every sample model, and one frame of 3,200 walking soldiers (each advanced a tick,
// posed and drawn as a bone skin into the dynamic pool).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tools/ModelosMuestra.h"
#include "Banco.h"
#include "engine3d/models/DespachoMallas.h"
#include "engine3d/models/LectorPTX.h"
#include "engine3d/models/Modelo.h"
#include "engine3d/models/ObjetoGrafico.h"
#include "platform/GfxRecording.h"
#include "render/device/RenderBuffer.h"
#include "render/draw/Vista.h"
#include "render/textures/CacheTexturas.h"

namespace {

constexpr int32_t kSoldados = 3200;
constexpr uint32_t kTick = 66;

// A recording display with a context in a scene, the model texture cache and the sample models
// written into a folder of the run's own.
class Banco : public CCarpetaBanco, public CPantallaBanco {
public:
    Banco() : CCarpetaBanco("modelos", false), CPantallaBanco(false) {
        std::string error;
        listo = modelos_muestra::GenerarModelos(raiz, error) &&
                AbrirPantalla("modelos", 640, 480, 0xFF000000) &&
                cache.Init(&lector, display.DarRenderDevice(), display.DarDirectDraw(), 0) == 0;
        carpeta = (raiz / modelos_muestra::kCarpetaModelos).string() + "/";
        plat::RecordingGfx::Log().clear();
    }
    ~Banco() { cache.End(); }

    int Cargar(CModelo* modelo, const char* nombre) {
        return CargarModeloPBA(modelo, carpeta.c_str(), nombre, &cache, display.DarRenderDevice(),
                               display.DarDirectDraw(), nullptr, 0);
    }

    std::string carpeta;
    CLectorPTX lector;
    CCacheTexturas cache;
    bool listo = false;
};

void BM_CargarModelosMuestra(benchmark::State& state) {
    Banco banco;
    if (!banco.listo) {
        state.SkipWithError("no display");
        return;
    }
    CModelo modelo;
    for (auto _ : state) {
        for (const modelos_muestra::TModeloMuestra& m : modelos_muestra::Modelos()) {
            if (banco.Cargar(&modelo, m.nombre) != 0) {
                state.SkipWithError(m.nombre);
                return;
            }
        }
        plat::RecordingGfx::Log().clear();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(modelos_muestra::Modelos().size()));
}
BENCHMARK(BM_CargarModelosMuestra)->Unit(benchmark::kMillisecond);

// The soldiers stand in rows in front of the camera, each at its own point of the walk.
void BM_PosarYDibujarSoldados(benchmark::State& state) {
    Banco banco;
    CModelo modelo;
    if (!banco.listo || banco.Cargar(&modelo, "legionario") != 0) {
        state.SkipWithError("no display or model");
        return;
    }
    std::vector<std::unique_ptr<CObjetoGrafico>> soldados;
    for (int32_t i = 0; i < kSoldados; i++) {
        auto soldado = std::make_unique<CObjetoGrafico>();
        (void)soldado->Init(&modelo, nullptr);
        soldado->PonerTransformacion(TCuaternion{},
                                     CrearVector3(float(i % 80) - 40.0f, 0.0f, 10.0f + float(i / 80)));
        soldado->PonerAnimacionPorNombre("ANDAR", i % 660, true, 1.0f);
        soldados.push_back(std::move(soldado));
    }
    for (auto _ : state) {
        for (auto& soldado : soldados) {
            soldado->ActualizarAnimacion(kTick);
            DibujarInstancia(&soldado->DarInstancia(), &banco.contexto, kFiltroTodas);
        }
        plat::RecordingGfx::Log().clear();
    }
    for (auto& soldado : soldados) {
        soldado->DarInstancia().End();
    }
    state.SetItemsProcessed(state.iterations() * kSoldados);
}
BENCHMARK(BM_PosarYDibujarSoldados)->Unit(benchmark::kMillisecond);

}  // namespace
