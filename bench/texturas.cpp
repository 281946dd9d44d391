// The procedural and animated textures' per-tick work on the recording graphics backend, so what
// is measured is their own: a fire texture's step and upload, a ripple texture's step and smoothed
// output, and an animated picture's frame decoded into its texture.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../tools/TexturasFxMuestra.h"
#include "base/SistemaFicheros.h"
#include "platform/GfxRecording.h"
#include "render/device/RenderBuffer.h"
#include "render/device/RenderDevice.h"
#include "render/textures/ImagenAnimadaDXT.h"
#include "render/textures/TexturaFuego.h"
#include "render/textures/TexturaRuido.h"

namespace {

constexpr uint32_t kMsTick = 66;

// A render device on the recording backend over a 640x480 render buffer, and a data root of its
// own holding the sample palette and ripple pictures.
class Banco {
public:
    Banco() {
        raiz = std::filesystem::temp_directory_path() /
               ("varnholt-bench-texturas-" + std::to_string(getpid()));
        std::string error;
        plat::SetGfxBackend(&plat::RecordingGfxBackend());
        plat::RecordingGfx::Reset();
        listo = texturasfx::GenerarTexturas(raiz.string(), error) &&
                plat::CreateGfxSystem(nullptr, sistema) == plat::gfxerr::Ok &&
                destino.Crear(sistema.get(), 640, 480) == 0 &&
                device.Init(sistema.get(), plat::kGuidTnLHalDevice, destino.DarSuperficie(),
                            nullptr, 0) == 0;
        PonerRaizDatos(raiz.string().c_str());
    }
    ~Banco() {
        device.End();
        plat::SetGfxBackend(nullptr);
        PonerRaizDatos("");
        std::error_code ec;
        std::filesystem::remove_all(raiz, ec);
    }

    std::filesystem::path raiz;
    std::shared_ptr<plat::GfxSystem> sistema;
    CRenderBuffer destino;
    CRenderDevice device;
    bool listo = false;
};

// One step of a fire texture that is drawn every frame: source row, cold spots, the rise of the
// heat and the upload of 128 x 64 palette colours.
void BM_ActualizarTexturaFuego(benchmark::State& state) {
    Banco banco;
    CTexturaFuego fuego;
    if (!banco.listo || fuego.Init(&banco.device, banco.sistema.get()) != 0) {
        state.SkipWithError("no fire texture");
        return;
    }
    uint32_t tiempo = 0;
    for (auto _ : state) {
        (void)fuego.DarTextura()->DarSuperficie();  // drawn since the last step
        fuego.Actualizar(tiempo += kMsTick);
        plat::RecordingGfx::Log().clear();  // the upload's log line
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ActualizarTexturaFuego);

// The rivers' read of a ripple texture and the step it asks for, at both sizes.
template <class TRuido>
void BM_PasoTexturaRuido(benchmark::State& state) {
    Banco banco;
    TRuido ruido;
    if (!banco.listo || ruido.Init() != 0) {
        state.SkipWithError("no ripple pictures");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ruido.DarSalida());
        ruido.Paso();
    }
    state.SetItemsProcessed(state.iterations() * ruido.DarLado() * ruido.DarLado());
}
BENCHMARK(BM_PasoTexturaRuido<CTexturaRuido128>);
BENCHMARK(BM_PasoTexturaRuido<CTexturaRuido256>);

// One frame of a 256 x 256 animated picture decoded into its texture.
void BM_ActualizarImagenAnimada(benchmark::State& state) {
    Banco banco;
    TSecuenciaDXT secuencia;
    secuencia.duracionFrame = 100;
    secuencia.numFrames = 4;
    secuencia.ancho = secuencia.alto = 256;
    std::string bloques;
    for (uint32_t i = 0; i < 4 * 256 * 256 / kBytesBloqueDXT3; i++) {
        bloques += texturasfx::BloqueDXT3(uint16_t(i * 2654435761u), uint16_t(i), 9, 2);
    }
    secuencia.datos.assign(bloques.begin(), bloques.end());
    CImagenAnimadaDXT imagen;
    if (!banco.listo || imagen.Init(&secuencia, &banco.device, banco.sistema.get()) != 0) {
        state.SkipWithError("no animated picture");
        return;
    }
    for (auto _ : state) {
        imagen.Tick();
        imagen.Actualizar(0.5f);
        plat::RecordingGfx::Log().clear();
    }
    imagen.End();
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_ActualizarImagenAnimada);

}  // namespace
