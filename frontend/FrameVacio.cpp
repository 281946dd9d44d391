#include "frontend/FrameVacio.h"

#include "render/device/DisplayDevice.h"
#include "render/device/RenderBuffer.h"

namespace {

constexpr uint32_t kNegroOpaco = 0xFF000000;

}  // namespace

int32_t CFrameVacio::Init(CDisplayDevice* nuevoDisplay) {
    End();
    if (nuevoDisplay == nullptr || nuevoDisplay->DarBackBuffer() == nullptr ||
        nuevoDisplay->DarAncho() == 0) {
        return 1;
    }
    const float aspecto = float(nuevoDisplay->DarAlto()) / float(nuevoDisplay->DarAncho());
    if (contexto.Init(nuevoDisplay, nuevoDisplay->DarBackBuffer(),
                      CrearVistaPorDefecto(aspecto)) != 0) {
        return 1;
    }
    display = nuevoDisplay;
    return 0;
}

void CFrameVacio::End() {
    contexto.End();
    display = nullptr;
}

void CFrameVacio::Dibujar(const std::function<void(CRenderContext*)>& encima) {
    if (display == nullptr || display->IsInactivo()) {
        return;
    }
    if (display->BeginScene() != 0) {
        // A scene that cannot begin may come from a window whose size changed.
        display->ComprobarTamanoVentana();
        return;
    }
    DibujarEscena(encima);
    static_cast<void>(display->EndScene());
    static_cast<void>(display->Presentar(kPresentarEsperar));
}

void CFrameVacio::DibujarSiCambia(const std::function<void(CRenderContext*)>& encima) {
    if (display == nullptr || display->IsInactivo()) {
        return;
    }
    static_cast<void>(display->DibujarSiCambia([&] { DibujarEscena(encima); }));
}

void CFrameVacio::DibujarEscena(const std::function<void(CRenderContext*)>& encima) {
    // The whole back buffer, whatever size a resize or mode change gave it. A frame that cannot
    // be cleared or shown is lost; the next one tries again.
    static_cast<void>(contexto.PonerViewport(0, 0, int32_t(display->DarAncho()),
                                             int32_t(display->DarAlto())));
    static_cast<void>(contexto.Activar(true, kNegroOpaco, true, 1.0f));
    if (encima) {
        encima(&contexto);
    }
    contexto.Desactivar();
}
