// The display's own pixel work at 1280 x 1024 in its format: the colour fill of a whole surface
// and the whole-surface conversions an OpenGL surface makes when its pixels go up to the card or
// come back (a display rebuild makes several). And what an unchanged menu frame costs now that it
// is only recorded and signed: a frame of screen quads with their textures and states.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/FrameRecord.h"
#include "platform/GfxRecording.h"

namespace {

using namespace plat;

constexpr uint32_t kAncho = 1280;
constexpr uint32_t kAlto = 1024;

SurfaceDesc Pantalla() {
    SurfaceDesc desc;
    desc.width = kAncho;
    desc.height = kAlto;
    desc.format = DisplayPixelFormat();
    return desc;
}

void BM_RellenarPantalla(benchmark::State& state) {
    MemorySurface superficie(Pantalla());
    uint32_t color = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            superficie.Blt(nullptr, nullptr, nullptr, kBltColorFill, 0xFF000000u | ++color));
    }
    state.SetItemsProcessed(state.iterations() * kAncho * kAlto);
}
BENCHMARK(BM_RellenarPantalla)->Unit(benchmark::kMillisecond);

void BM_LeerPantallaArgb(benchmark::State& state) {
    MemorySurface superficie(Pantalla());
    std::vector<uint32_t> filas(size_t(kAncho) * kAlto);
    for (auto _ : state) {
        superficie.ReadArgbPixels(filas.data());
        benchmark::DoNotOptimize(filas.data());
    }
    state.SetItemsProcessed(state.iterations() * kAncho * kAlto);
}
BENCHMARK(BM_LeerPantallaArgb)->Unit(benchmark::kMillisecond);

void BM_EscribirPantallaArgb(benchmark::State& state) {
    MemorySurface superficie(Pantalla());
    std::vector<uint32_t> filas(size_t(kAncho) * kAlto, 0xFF336699u);
    for (auto _ : state) {
        superficie.WriteArgbPixels(filas.data());
        benchmark::DoNotOptimize(superficie.Pixels());
    }
    state.SetItemsProcessed(state.iterations() * kAncho * kAlto);
}
BENCHMARK(BM_EscribirPantallaArgb)->Unit(benchmark::kMillisecond);

// A menu frame: a clear and state.range(0) textured quads, each from a pool buffer with its
// texture, recorded and signed but not drawn, as an unchanged menu frame is.
void BM_GrabarFrameMenu(benchmark::State& state) {
    constexpr uint32_t kFormato = 0x144;
    constexpr uint32_t kBytes = 28;
    SurfaceDesc desc = Pantalla();
    desc.caps = caps::OffscreenPlain | caps::Device3D;
    auto objetivo = std::make_shared<MemorySurface>(desc);
    auto dispositivo = std::make_shared<RecordingDevice>(DeviceDesc{}, objetivo);
    SurfaceDesc descTextura;
    descTextura.width = descTextura.height = 64;
    descTextura.format = DisplayPixelFormat();
    descTextura.caps = caps::Texture;
    std::vector<std::shared_ptr<GfxSurface>> texturas;
    for (int i = 0; i < 8; ++i) texturas.push_back(std::make_shared<MemorySurface>(descTextura));
    MemoryVertexBuffer vertices(VertexBufferDesc{kVbSystemMemory, kFormato, 4});
    void* datos = nullptr;
    (void)vertices.Lock(0, datos, nullptr);
    std::memset(datos, 0x3F, 4 * kBytes);
    (void)vertices.Unlock();
    const auto quads = int(state.range(0));
    FrameRecord grabacion;
    for (auto _ : state) {
        grabacion.Start(dispositivo);
        (void)grabacion.BeginScene();
        (void)grabacion.Clear({}, kClearTarget | kClearZBuffer, 0x008888FF, 1.0f, 0);
        for (int q = 0; q < quads; ++q) {
            (void)grabacion.SetRenderState(rs::AlphaBlendEnable, 1);
            (void)grabacion.SetTexture(0, texturas[size_t(q) % texturas.size()]);
            (void)grabacion.DrawPrimitiveVB(Primitive::TriangleStrip, vertices, 0, 4, 0);
        }
        (void)grabacion.EndScene();
        benchmark::DoNotOptimize(grabacion.Signature());
    }
    state.SetItemsProcessed(state.iterations() * quads);
}
BENCHMARK(BM_GrabarFrameMenu)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
