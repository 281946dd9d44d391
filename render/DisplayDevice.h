#pragma once
// The display device: the OpenGL context in the main window, the display mode (windowed or full
// screen) and the frame's begin, end and present. Until the renderer lands it clears the frame
// and presents it. On SDL's headless "dummy" video driver there is no GL: the device then runs
// without a context and every drawing call does nothing.
#include <cstdint>

#include "render/RenderDeviceEnum.h"

class CGestorTexturas;
namespace plat {
class Window;
}

class CDisplayDevice {
public:
    CDisplayDevice() = default;
    ~CDisplayDevice();
    CDisplayDevice(const CDisplayDevice&) = delete;
    CDisplayDevice& operator=(const CDisplayDevice&) = delete;

    // Starts the device in the window with the chosen device and mode; opcionInicio is 0 or 4
    // (system key combinations kept away), valor the device's start value. 0 on success; on
    // failure the device has released what it took.
    [[nodiscard]] int32_t Init(plat::Window* ventana, const TDispositivoElegido& eleccion,
                               int32_t opcionInicio, int32_t valor);
    void End();
    bool EstaIniciado() const { return ventana_ != nullptr; }

    // True while the device cannot draw (not started).
    bool IsInactivo() const { return ventana_ == nullptr; }
    // Begins a frame and clears it; 0 on success.
    [[nodiscard]] int32_t BeginScene();
    void EndScene();
    // Shows the finished frame and applies a mode change recorded for it; 0 on success.
    [[nodiscard]] int32_t Presentar(bool esperar);

    // A full-screen video draws into the window meanwhile: the device lets go of it and takes
    // it back afterwards.
    void LiberarParaVideo() {}
    void RestaurarTrasVideo() {}

    // A cleared frame, shown: what a mode draws while it has nothing of its own.
    void DibujarFrameVacio();

    // The window's client size changed: the drawable follows it.
    void ComprobarTamanoVentana();
    // The lost-device test: 0 while the device is usable. A GL context is never lost, so this
    // only counts a failure when the device is not started.
    [[nodiscard]] int32_t ComprobarPerdido();
    int32_t DarFallosRestauracion() const { return fallosRestauracion_; }
    void PonerFallosRestauracion(int32_t fallos) { fallosRestauracion_ = fallos; }

    // Changes the display mode now, or records it for the next Presentar; nothing happens when
    // size, depth and full-screen state already match.
    void CambiarModo(int32_t ancho, int32_t alto, int32_t bpp, bool pantallaCompleta);
    void PedirCambioModo(int32_t ancho, int32_t alto, int32_t bpp, bool pantallaCompleta);

    bool EsVentana() const { return !pantallaCompleta_; }
    int32_t DarAnchoModo() const { return modo_.ancho; }
    int32_t DarAltoModo() const { return modo_.alto; }
    int32_t DarBppModo() const { return modo_.bpp; }
    int32_t DarOpcionInicio() const { return opcionInicio_; }

    // The Direct3D start flags of the settings; kept for the renderer.
    void AplicarFlagsInicio(uint32_t flags) { flagsInicio_ = flags; }
    uint32_t DarFlagsInicio() const { return flagsInicio_; }

    CGestorTexturas* DarGestorTexturas() const;
    // Whether frames are really drawn (false on a headless display).
    bool TieneContexto() const { return contexto_ != nullptr; }

private:
    bool ModoIgual(int32_t ancho, int32_t alto, int32_t bpp, bool pantallaCompleta) const;

    plat::Window* ventana_ = nullptr;
    void* contexto_ = nullptr;
    TModoPantalla modo_;
    bool pantallaCompleta_ = false;
    int32_t opcionInicio_ = 0;
    uint32_t flagsInicio_ = 0;
    int32_t fallosRestauracion_ = 0;
    bool cambioPendiente_ = false;
    TModoPantalla modoPendiente_;
    bool pantallaCompletaPendiente_ = false;
};
