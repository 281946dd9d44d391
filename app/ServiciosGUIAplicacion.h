#pragma once
// What the GUI asks of the shell, answered by the shell: tooltips through the cursor manager, the
// developer switch of the settings, the main window's mouse capture and the drawable size.
#include <cstdint>

#include "gui/ServiciosGUI.h"

class CServiciosGUIAplicacion final : public IServiciosGUI {
public:
    int32_t PonerTooltip(const char16_t* texto, int32_t x, int32_t y, uint32_t colorFondo,
                         uint32_t colorMarco, uint32_t colorTexto) override;
    void QuitarTooltip(int32_t id) override;
    void PonerFuenteTooltip(CFuente* fuente) override;
    void PonerVidaTooltip(int32_t actualizaciones) override;
    bool ModoDesarrollador() const override;
    void CapturarRatonSistema(bool capturar) override;
    void DarTamanoPantalla(int32_t* ancho, int32_t* alto) const override;
};

// The shell's one instance, plugged in by the application start.
CServiciosGUIAplicacion* DarServiciosGUIAplicacion();
