#pragma once
// The list of display devices and the modes they offer. The program draws through OpenGL in its
// SDL window, so the list holds one device: the display the window lives on. Until the renderer
// lands it enumerates nothing: that device is always chosen, in the main window's size, and the
// modes it offers are asked of SDL when a full-screen mode is wanted.
#include <cstdint>

// One display mode.
struct TModoPantalla {
    int32_t ancho = 0;
    int32_t alto = 0;
    int32_t bpp = 0;
};

// What the start of the display device needs: the driver, the device and the mode to start in.
struct TDispositivoElegido {
    int32_t driver = 0;
    int32_t dispositivo = 0;
    TModoPantalla modo;
};

class CRenderDeviceEnum {
public:
    // Makes the one device available; 0 on success.
    [[nodiscard]] int32_t Init();
    // The device to start and its first mode (the main window's size); 1 when none is usable.
    [[nodiscard]] int32_t ElegirDispositivo(TDispositivoElegido& eleccion) const;
    // Whether the display offers ancho x alto at bpp bits per pixel. Without a list of modes
    // (a headless display) every mode counts as offered.
    bool HayModo(int32_t ancho, int32_t alto, int32_t bpp) const;

private:
    bool iniciado_ = false;
};
