#pragma once
// What the GUI asks of the shell above it: the cursor manager's tooltips, the developer switch of
// the settings, the operating-system mouse capture of the main window and the display's size. The
// shell plugs its implementation in at start; until then a default one captures through the
// platform window, shows no tooltip and keeps the developer switch off.
#include <cstdint>

class CFuente;

class IServiciosGUI {
public:
    virtual ~IServiciosGUI() = default;

    // Shows a copy of the text beside the cursor at (x, y), replacing a shown tooltip, with its
    // back, frame and text colours; the tooltip's id.
    virtual int32_t PonerTooltip(const char16_t* texto, int32_t x, int32_t y, uint32_t colorFondo,
                                 uint32_t colorMarco, uint32_t colorTexto) = 0;
    // Removes the tooltip when the id matches (-1: any).
    virtual void QuitarTooltip(int32_t id) = 0;
    // The font tooltips are drawn in.
    virtual void PonerFuenteTooltip(CFuente* fuente) = 0;
    // Makes the shown tooltip go by itself after that many cursor-manager updates.
    virtual void PonerVidaTooltip(int32_t actualizaciones) = 0;

    // The run-time developer switch (never stored).
    virtual bool ModoDesarrollador() const = 0;

    // Takes (true) or frees (false) the operating-system mouse capture of the main window.
    virtual void CapturarRatonSistema(bool capturar) = 0;

    // The display's size in pixels: the parent size of a top-level screen.
    virtual void DarTamanoPantalla(int32_t* ancho, int32_t* alto) const = 0;
};

// Plugs the shell's services in (null: the default ones again).
void PonerServiciosGUI(IServiciosGUI* servicios);
// Never null.
IServiciosGUI* DarServiciosGUI();
