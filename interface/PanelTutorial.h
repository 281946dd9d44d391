#pragma once
// The tutorial panel "PanelTutorial" of the floating screen and its data, until the interface's
// screens land: it keeps the steps and tips, the current and furthest step, whether the panel
// exists and is hidden, and sets the script's handles when its buttons are pressed. The panel's
// look is left to the screens.
#include <cstdint>
#include <string>
#include <vector>

#include "world/IPanelTutorial.h"

class CEntornoScript;

class CPanelTutorial : public IPanelTutorial {
public:
    struct TPaso {
        std::u16string titulo;
        std::u16string texto;
    };

    void CrearPanel(int32_t handleSaltar, int32_t handleSiguiente) override;
    void DestruirPanel() override { hayPanel = false; }
    bool HayPanel() const override { return hayPanel; }
    void OcultarPanel(bool ocultar) override;
    void IntroducirPaso(const char16_t* titulo, const char16_t* texto) override;
    void IntroducirTip(const char16_t* titulo, const char16_t* texto) override;
    void SeleccionarTip(int32_t indice) override;
    void AvanzarPaso(int32_t paso) override;

    // The buttons "SkipTutorial" and "NextStep": their handle in the environment becomes TRUE
    // (a disposed one is skipped). "NextStep" does nothing once the furthest step is the last.
    void PulsarSaltar(CEntornoScript* entorno) const;
    void PulsarSiguientePaso(CEntornoScript* entorno) const;
    // "Next" and "Prev" browse from the first step to the furthest reached.
    void Siguiente();
    void Anterior();
    // "%d/%d %s": the current step plus one, the step count and its title.
    std::u16string DarIndice() const;

    bool EstaOculto() const { return oculto; }
    const std::vector<TPaso>& DarPasos() const { return pasos; }
    const std::vector<TPaso>& DarTips() const { return tips; }
    int32_t DarPasoActual() const { return actual; }
    int32_t DarPasoMaximo() const { return maximo; }
    int32_t DarTipElegido() const { return tipElegido; }
    void Vaciar() { *this = CPanelTutorial(); }

private:
    bool hayPanel = false;
    bool oculto = true;
    int32_t handleSaltar = -1;
    int32_t handleSiguiente = -1;
    std::vector<TPaso> pasos;
    std::vector<TPaso> tips;
    int32_t actual = 0;
    int32_t maximo = 0;
    int32_t tipElegido = -1;
};
