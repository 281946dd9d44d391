/*
 * Holds the one access point through which the GUI reaches the services of its shell.
 * DarServiciosGUI returns the implementation plugged in with PonerServiciosGUI or, without one, a
 * built-in default that works on the current platform window.
 */
#include "gui/ServiciosGUI.h"

#include "platform/Window.h"

namespace {

// Until the shell plugs its own in: the platform window's capture and size, no tooltips, the
// developer switch off.
class CServiciosGUIPorDefecto final : public IServiciosGUI {
public:
    int32_t PonerTooltip(const char16_t*, int32_t, int32_t, uint32_t, uint32_t,
                         uint32_t) override {
        // No tooltip is shown, so there is no id to give.
        return -1;
    }
    void QuitarTooltip(int32_t) override {}
    void PonerFuenteTooltip(CFuente*) override {}
    void PonerVidaTooltip(int32_t) override {}
    bool ModoDesarrollador() const override { return false; }

    void CapturarRatonSistema(bool capturar) override {
        plat::Window* ventana = plat::Window::Current();
        if (ventana == nullptr) {
            return;
        }
        capturar ? ventana->CaptureMouse() : ventana->ReleaseMouse();
    }

    void DarTamanoPantalla(int32_t* ancho, int32_t* alto) const override {
        // The fallback stands unless a created window overwrites it, so both outputs are set in
        // either case.
        int w = kAnchoSinVentana, h = kAltoSinVentana;
        const plat::Window* ventana = plat::Window::Current();
        if (ventana != nullptr && ventana->IsCreated()) {
            ventana->ClientSize(w, h);
        }
        *ancho = w;
        *alto = h;
    }

private:
    // The smallest display the game runs on.
    static constexpr int kAnchoSinVentana = 640;
    static constexpr int kAltoSinVentana = 480;
};

CServiciosGUIPorDefecto g_porDefecto;
IServiciosGUI* g_servicios = nullptr;

}  // namespace

// Only the pointer is kept: the caller still owns the object and must unplug it before destroying
// it.
void PonerServiciosGUI(IServiciosGUI* servicios) {
    g_servicios = servicios;
}

IServiciosGUI* DarServiciosGUI() {
    return g_servicios != nullptr ? g_servicios : &g_porDefecto;
}
