// Feeds arbitrary bytes to the .GUI layout reader through a file, then builds every screen it
// kept, draws it on a display that shows nothing, sends it a few keys and mouse events, and asks
// for every style it kept: reading, building, drawing and handling must end without a crash, a
// sanitizer report or a runaway screen.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FicheroTemporal.h"
#include "gui/ControlGUI.h"
#include "gui/FabricaGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/LectorGUI.h"
#include "gui/VentanaGUI.h"
#include "platform/GfxRecording.h"
#include "platform/KeyCodes.h"
#include "platform/Window.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderBuffer.h"
#include "render/draw/RenderContext.h"
#include "render/draw/Vista.h"

namespace {

constexpr int kAnchoPantalla = 640;
constexpr int kAltoPantalla = 480;

// A plain control for every word, so that every control description is built.
class CFabricaControlesFuzz : public CFabricaGUI {
public:
    CControlGUI* Crear(const char*) override { return new CControlGUI; }
};

// A display on the recording backend: draws reach a device that keeps only a log of them.
class CPantallaFuzz {
public:
    CPantallaFuzz() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        plat::SetGfxBackend(&plat::RecordingGfxBackend());
        lista = ventana.Create("fuzz", kAnchoPantalla, kAltoPantalla) == 0 &&
                display.Init(&ventana, nullptr, plat::kGuidTnLHalDevice, nullptr, 0, 15) == 0 &&
                contexto.Init(&display, display.DarBackBuffer(),
                              CrearVistaPorDefecto(float(kAltoPantalla) / kAnchoPantalla)) == 0 &&
                display.BeginScene() == 0 && contexto.Activar(true, 0xFF000000, true, 1.0f) == 0;
    }
    // Null when the display could not be had.
    CRenderContext* Contexto() {
        plat::RecordingGfx::Log().clear();
        return lista ? &contexto : nullptr;
    }

private:
    plat::Window ventana;
    CDisplayDevice display;
    CRenderContext contexto;
    bool lista = false;
};

// The keys and buttons that move widgets to their ends and through their pages.
void EnviarEventos(CGestorPantallas* gestor) {
    for (uint32_t tecla : {plat::VK_END, plat::VK_RIGHT, plat::VK_DOWN, plat::VK_NEXT,
                           plat::VK_PRIOR, plat::VK_HOME, plat::VK_LEFT, plat::VK_UP,
                           plat::VK_TAB, plat::VK_RETURN}) {
        (void)gestor->TeclaPulsada(tecla, 0);
        (void)gestor->TeclaSoltada(tecla, 0);
    }
    for (int32_t paso = 0; paso < 4; paso++) {
        const int32_t px = paso * kAnchoPantalla / 3;
        const int32_t py = paso * kAltoPantalla / 3;
        (void)gestor->MovimientoRaton(px, py, 0);
        (void)gestor->BotonRaton(px, py, 1, kBotonIzquierdo);
        (void)gestor->MovimientoRaton(kAnchoPantalla - px, py, 1);
        (void)gestor->BotonRaton(kAnchoPantalla - px, py, 0, kBotonIzquierdo);
        (void)gestor->RuedaRaton(px, py, 0, paso % 2 ? 120 : -120);
    }
    gestor->Tick(1000);
}

// Builds the screen, draws it, handles the events and draws it again.
void Ejercitar(CLectorGUI* lector, const char* nombre, CRenderContext* contexto) {
    CGestorPantallas gestor;
    if (gestor.Init(nullptr) != 0) {
        return;
    }
    CVentanaGUI* pantalla = lector->CrearPantalla(&gestor, nombre, nullptr);
    if (pantalla != nullptr) {
        gestor.Apilar(pantalla);
        if (contexto != nullptr) {
            gestor.Dibujar(contexto);
        }
        EnviarEventos(&gestor);
        gestor.Actualizar(1.0f, 1.0f);
        if (contexto != nullptr) {
            gestor.Dibujar(contexto);
        }
    }
    gestor.End();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static CPantallaFuzz pantalla;
    const std::string ruta = fuzz::EscribirTemporal("layout.GUI", datos, tamano);
    if (ruta.empty()) {
        return 0;
    }
    // Odd-sized inputs build plain controls, even-sized ones the toolkit's widgets with their
    // parameter texts.
    CFabricaControlesFuzz controles;
    CLectorGUI lector;
    if (lector.Cargar(ruta.c_str(), nullptr, (tamano & 1) ? &controles : nullptr) == 0) {
        for (auto* nodo = lector.DarPantallas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            const char* nombre = nodo->elemento->nombre;
            Ejercitar(&lector, nombre != nullptr ? nombre : "", pantalla.Contexto());
        }
        for (auto* nodo = lector.DarEstilos().DarCabeza(); nodo; nodo = nodo->siguiente) {
            TDescEstiloGUI estilo;
            (void)lector.DarDescEstilo(&estilo, nodo->elemento->nombre);
        }
        char salida[16];
        (void)lector.RutaFuente(salida, ruta.c_str(), sizeof salida);
        (void)lector.RutaImagen(salida, ruta.c_str(), sizeof salida);
    }
    lector.End();
    std::remove(ruta.c_str());
    return 0;
}
