// The render device's hot paths on the recording graphics backend, so what is measured is the
// device's own work: the state cache that drawing code calls before every primitive, and a frame's
// worth of screen quads written into the 0x144 pool and drawn with the quad index table.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/GfxRecording.h"
#include "render/device/RenderBuffer.h"
#include "render/device/RenderDevice.h"

namespace {

constexpr int32_t kQuads = 4000;

// A render device started on the recording backend over a 640x480 render buffer; a second buffer
// stands for the texture of the state requests (the cache only compares and binds surfaces).
class Banco {
public:
    Banco() {
        plat::SetGfxBackend(&plat::RecordingGfxBackend());
        plat::RecordingGfx::Reset();
        listo = plat::CreateGfxSystem(nullptr, sistema) == plat::gfxerr::Ok &&
                destino.Crear(sistema.get(), 640, 480) == 0 &&
                textura.Crear(sistema.get(), 64, 64) == 0 &&
                device.Init(sistema.get(), plat::kGuidTnLHalDevice, destino.DarSuperficie(),
                            nullptr, 0) == 0 &&
                device.BeginScene() == 0;
        plat::RecordingGfx::Log().clear();
    }
    ~Banco() {
        device.End();
        plat::SetGfxBackend(nullptr);
    }

    std::shared_ptr<plat::GfxSystem> sistema;
    CRenderBuffer destino;
    CRenderBuffer textura;
    CRenderDevice device;
    bool listo = false;
};

// The same request again: the flag word and the texture match the cache.
void BM_PonerEstadoCacheado(benchmark::State& state) {
    Banco banco;
    if (!banco.listo) {
        state.SkipWithError("no device");
        return;
    }
    const TEstadoRender estado{&banco.textura, nullptr, kEstadoPantalla};
    banco.device.PonerEstado(estado);
    for (auto _ : state) {
        banco.device.PonerEstado(estado);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PonerEstadoCacheado);

// Writes the quads' vertices as the render context does (four corners, colour and texture
// coordinates), moves them for the sub-pixel mode and draws them in one indexed call.
void BM_QuadsPantalla(benchmark::State& state) {
    Banco banco;
    if (!banco.listo) {
        state.SkipWithError("no device");
        return;
    }
    CRenderDevice& device = banco.device;
    for (auto _ : state) {
        void* datos = nullptr;
        CBufferVertices* buffer = nullptr;
        if (device.BloquearVertices(kFormatoPantalla, 4 * kQuads, &datos, &buffer) != 0) {
            state.SkipWithError("no lock");
            break;
        }
        auto* v = static_cast<TVerticePantalla*>(datos);
        for (int32_t q = 0; q < kQuads; ++q, v += 4) {
            const auto x = static_cast<float>(q % 80) * 8.0f;
            const auto y = static_cast<float>(q / 80) * 8.0f;
            v[0] = {x + 8.0f, y, 0.0f, 1.0f, 0xFFFFFFFFu, 1.0f, 0.0f};
            v[1] = {x + 8.0f, y + 8.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 1.0f, 1.0f};
            v[2] = {x, y, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
            v[3] = {x, y + 8.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 1.0f};
        }
        device.AjustarSubpixel(static_cast<TVerticePantalla*>(datos), 4 * kQuads);
        plat::GfxVertexBuffer* vb = nullptr;
        if (device.DesbloquearVertices(buffer, &vb) != 0 ||
            device.DarDispositivo()->DrawIndexedPrimitiveVB(
                plat::Primitive::TriangleList, *vb, 0, 4 * kQuads, device.DarIndicesQuads(),
                6 * kQuads, 0) != plat::gfxerr::Ok) {
            state.SkipWithError("no draw");
            break;
        }
        plat::RecordingGfx::Log().clear();  // the recording backend logs every draw
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_QuadsPantalla);

}  // namespace
