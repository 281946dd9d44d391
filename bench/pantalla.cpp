// The display's own pixel work at 1280 x 1024 in its format: the colour fill of a whole surface
// and the whole-surface conversions an OpenGL surface makes when its pixels go up to the card or
// come back (a display rebuild makes several). What an unchanged menu frame costs now that it
// is only recorded and signed: a frame of screen quads with their textures and states. And what
// an idle menu's blink costs on OpenGL (run under Xvfb with Mesa's software renderer, as the
// program): a frame whose edit box's caret went on or off, drawn whole or only where it changed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../tests/render/draw/PantallaPrueba.h"
#include "Banco.h"
#include "gui/BotonGUI.h"
#include "gui/EditBoxGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/LectorGUI.h"
#include "gui/ListBoxGUI.h"
#include "gui/StaticGUI.h"
#include "gui/VentanaGUI.h"
#include "gui/WidgetsGUI.h"
#include "platform/FrameRecord.h"
#include "platform/GfxRecording.h"
#include "tests/CarpetasPrueba.h"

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

// A menu as the first one looks at 1280 x 1024, in the sample styles: a panel of text, a list,
// a focused edit box with its text and buttons in the middle of a cleared screen.
class CMenuBanco {
public:
    CMenuBanco() {
        raizAnterior = DarRaizDatos() != nullptr ? DarRaizDatos() : "";
        PonerRaizDatos(VARNHOLT_DATA);
        listo = pantalla.IniciarGl(int(kAncho), int(kAlto)) == 0 && TerminarEscena() &&
                lector.Cargar("GUI\\Estilos.GUI", nullptr, nullptr) == 0 &&
                recursos.Init(&lector, pantalla.DarRenderDevice(),
                              pantalla.display.DarDirectDraw()) == 0 &&
                pila.Init(&recursos) == 0 && CrearMenu();
    }
    ~CMenuBanco() {
        FijarTiempoParpadeoGUI(nullptr);
        pila.End();
        recursos.End();
        lector.End();
        PonerRaizDatos(raizAnterior.c_str());
    }
    CMenuBanco(const CMenuBanco&) = delete;
    CMenuBanco& operator=(const CMenuBanco&) = delete;

    // The frame at that blink time, drawn as the menus draw theirs.
    TFrameGrabado Frame(uint32_t tiempo) {
        FijarTiempoParpadeoGUI(&tiempo);
        edit->Tick(tiempo);
        CRenderContext& contexto = pantalla.contexto;
        return pantalla.display.DibujarSiCambia([&] {
            (void)contexto.Activar(true, 0xFF8888FF, true, 1.0f);
            pila.Dibujar(&contexto);
            contexto.Desactivar();
        });
    }

    prueba::CPantallaPrueba pantalla;
    bool listo = false;

private:
    // The frames begin their own scenes.
    bool TerminarEscena() {
        pantalla.contexto.Desactivar();
        return pantalla.display.EndScene() == 0;
    }
    template <class T>
    T* Nuevo(CVentanaGUI* padre, const char* estilo, int32_t x, int32_t y, int32_t ancho,
             int32_t alto) {
        auto* widget = new T;
        const int32_t rect[4] = {x, y, ancho, alto};
        TDescControlGUI desc;
        desc.padre = padre;
        desc.rect = rect;
        desc.nombre = "w";
        desc.nombreEstilo = estilo;
        if (widget->Init(desc, ST_NORMAL, nullptr) != 0) {
            delete widget;
            return nullptr;
        }
        padre->AnyadirHijo(widget);
        return widget;
    }
    bool CrearMenu() {
        auto* raiz = new CVentanaGUI;
        const int32_t pantallaEntera[4] = {0, 0, int32_t(kAncho), int32_t(kAlto)};
        TDescControlGUI desc;
        desc.rect = pantallaEntera;
        desc.nombre = "menu";
        if (raiz->Init(&pila, desc, ST_NORMAL | F_PANTALLA | F_DIALOG, nullptr) != 0) {
            delete raiz;
            return false;
        }
        pila.Apilar(raiz);
        const int32_t x = int32_t(kAncho) / 2 - 220, y = int32_t(kAlto) / 2 - 210;
        auto* titulo = Nuevo<CStaticGUI>(raiz, "EstiloStatic", x + 20, y + 20, 400, 32);
        auto* lista = Nuevo<CListBoxGUI>(raiz, "EstiloListBox", x + 20, y + 70, 250, 200);
        edit = Nuevo<CEditBoxGUI>(raiz, "EstiloEditBox", x + 20, y + 300, 250, 18);
        auto* nuevo = Nuevo<CBotonGUI>(raiz, "EstiloBoton", x + 300, y + 70, 120, 24);
        auto* aceptar = Nuevo<CBotonGUI>(raiz, "EstiloBoton", x + 110, y + 370, 220, 24);
        if (titulo == nullptr || lista == nullptr || edit == nullptr || nuevo == nullptr ||
            aceptar == nullptr)
            return false;
        titulo->PonerTextoW(u"Escribe el nombre del jugador o elige uno");
        lista->AnyadirLinea(CrearLineaListBox(u"Jugador", nullptr, 0));
        edit->PonerTextoW(u"Varnholt");
        edit->AnyadirFlags(F_HASFOCUS);
        nuevo->PonerTexto("Nuevo jugador");
        aceptar->PonerTexto("Entrar al juego");
        return true;
    }

    std::string raizAnterior;
    CLectorGUI lector;
    CGestorRecursosGUI recursos;
    CGestorPantallas pila;
    CEditBoxGUI* edit = nullptr;
};

// One blink of the caret a frame: state.range(0) 0 draws each frame whole, as the display did
// before it could draw a frame only where it changed; 1 lets it. The CPU time is the process's,
// the software renderer's threads with it.
void BM_FrameParpadeoMenu(benchmark::State& state) {
    CMenuBanco menu;
    if (!ListoBanco(state, menu.listo, "no display or no sample styles")) return;
    const bool parcial = state.range(0) != 0;
    uint32_t tiempo = 0;
    // The frame on screen that the first blink changes.
    (void)menu.Frame(tiempo);
    int64_t parciales = 0;
    for (auto _ : state) {
        tiempo ^= 0x100;
        if (!parcial) menu.pantalla.display.OlvidarPantalla();
        parciales += menu.Frame(tiempo) == TFrameGrabado::Parcial ? 1 : 0;
    }
    state.counters["parciales"] = double(parciales) / double(state.iterations());
}
BENCHMARK(BM_FrameParpadeoMenu)
    ->ArgName("parcial")
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
