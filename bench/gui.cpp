// A screen of 100 widgets with text drawn through the screen stack on the recording graphics
// backend, so what is measured is the toolkit's own work: walking the window tree, clipping each
// widget, filling its background and laying out and writing its text with the sample font. The
// font and a layout with the widgets' styles are written into a temporary data root first.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../tests/render/draw/PantallaPrueba.h"
#include "../tools/FuentesMuestra.h"
#include "base/SistemaFicheros.h"
#include "gui/BotonGUI.h"
#include "gui/CheckBoxGUI.h"
#include "gui/EditBoxGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/LectorGUI.h"
#include "gui/ListBoxGUI.h"
#include "gui/StaticGUI.h"

namespace {

constexpr int32_t kColumnas = 10;
constexpr int32_t kFilas = 10;
constexpr int32_t kAnchoCelda = 64;
constexpr int32_t kAltoCelda = 48;

// One style for every widget: a filled background and the small sample font, wrapping.
const char kLayout[] =
    "{\r\n"
    "*ESTILO \"Banco\" { *CLRBACK 0xff303840 *CLRTEXT 0xffe8e0c8 *CLRSELBACK 0xff5a6480\r\n"
    "    *FONTNAME \"Arial_10\" *PADX 0x2 *PADY 0x2 *FLAGS { F_TEXTWRAP } }\r\n"
    "}\r\n";

// A 640 x 480 display on the recording backend and a stack whose one screen holds the widgets,
// ten by ten, the five kinds with text in turn.
class Banco {
public:
    Banco() {
        raiz = std::filesystem::temp_directory_path() / "varnholt_bench_gui";
        std::string error;
        if (!fuentes_muestra::GenerarFuentes(raiz.string(), error)) {
            return;
        }
        std::filesystem::create_directories(raiz / "GUI");
        std::ofstream(raiz / "GUI" / "Banco.GUI", std::ios::binary) << kLayout;
        PonerRaizDatos(raiz.string().c_str());
        listo = pantalla.IniciarGrabacion(640, 480) == 0 &&
                lector.Cargar("GUI\\Banco.GUI", nullptr, nullptr) == 0 &&
                recursos.Init(&lector, pantalla.DarRenderDevice(),
                              pantalla.display.DarDirectDraw()) == 0 &&
                pila.Init(&recursos) == 0 && CrearPantalla();
    }
    ~Banco() {
        pila.End();
        recursos.End();
        lector.End();
        PonerRaizDatos("");
        std::error_code ec;
        std::filesystem::remove_all(raiz, ec);
    }
    // What the recording device kept of the last frame.
    static void Vaciar() {
        prueba::Dibujos().clear();
        plat::RecordingGfx::Log().clear();
    }

    std::filesystem::path raiz;
    prueba::CPantallaPrueba pantalla;
    CLectorGUI lector;
    CGestorRecursosGUI recursos;
    CGestorPantallas pila;
    bool listo = false;

private:
    bool CrearPantalla() {
        auto* pantallaGUI = new CVentanaGUI;
        const int32_t rect[4] = {0, 0, 640, 480};
        if (pantallaGUI->Init(&pila, Desc(nullptr, rect), ST_NORMAL | F_PANTALLA, nullptr) != 0) {
            delete pantallaGUI;
            return false;
        }
        pila.Apilar(pantallaGUI);
        for (int32_t i = 0; i < kColumnas * kFilas; i++) {
            if (!AnyadirWidget(pantallaGUI, i)) {
                return false;
            }
        }
        return true;
    }
    static TDescControlGUI Desc(CVentanaGUI* padre, const int32_t* rect) {
        TDescControlGUI desc;
        desc.padre = padre;
        desc.rect = rect;
        desc.nombre = "w";
        desc.nombreEstilo = "Banco";
        return desc;
    }
    static CControlGUI* NuevoWidget(int32_t tipo) {
        switch (tipo) {
            case 0: return new CBotonGUI;
            case 1: return new CCheckBoxGUI;
            case 2: return new CEditBoxGUI;
            case 3: return new CStaticGUI;
            default: return new CListBoxGUI;
        }
    }
    static bool AnyadirWidget(CVentanaGUI* padre, int32_t i) {
        const int32_t rect[4] = {(i % kColumnas) * kAnchoCelda + 2,
                                 (i / kColumnas) * kAltoCelda + 2, kAnchoCelda - 4,
                                 kAltoCelda - 4};
        CControlGUI* widget = NuevoWidget(i % 5);
        if (widget->Init(Desc(padre, rect), ST_NORMAL, nullptr) != 0) {
            delete widget;
            return false;
        }
        padre->AnyadirHijo(widget);
        if (auto* lista = dynamic_cast<CListBoxGUI*>(widget)) {
            for (const char16_t* linea : {u"Norte", u"Puente", u"Colina"}) {
                lista->AnyadirLinea(CrearLineaListBox(linea, nullptr, 0));
            }
        } else {
            widget->PonerTextoW(u"Tropas 120");
        }
        return true;
    }
};

// One frame of the whole screen.
void BM_DibujarCienWidgets(benchmark::State& state) {
    Banco banco;
    if (!banco.listo) {
        state.SkipWithError("no display, font or screen");
        return;
    }
    for (auto _ : state) {
        banco.pila.Dibujar(&banco.pantalla.contexto);
        Banco::Vaciar();
    }
    state.SetItemsProcessed(state.iterations() * kColumnas * kFilas);
    // The draw calls of one frame, to tell batching changes from the toolkit's own speed.
    banco.pila.Dibujar(&banco.pantalla.contexto);
    state.counters["llamadas"] = double(prueba::Dibujos().size());
    Banco::Vaciar();
}
BENCHMARK(BM_DibujarCienWidgets);

}  // namespace
