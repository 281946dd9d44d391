#pragma once
// The interface's tutorial panel and its data as a mission script drives them: steps and tips,
// the current step and the furthest one reached, and the two bool handles its buttons set (kept
// by script number). The interface implements it.
#include <cstdint>

// Longest title and body of a step, in wide characters.
constexpr int kLongitudTituloTutorial = 255;
constexpr int kLongitudTextoTutorial = 4095;

class IPanelTutorial {
public:
    virtual ~IPanelTutorial() = default;

    // Makes the panel, hidden, with the handles of its skip and next-step buttons.
    virtual void CrearPanel(int32_t handleSaltar, int32_t handleSiguiente) = 0;
    virtual void DestruirPanel() = 0;
    virtual bool HayPanel() const = 0;
    virtual void OcultarPanel(bool ocultar) = 0;
    // A step or a tip with its localized title and body, cut to their longest.
    virtual void IntroducirPaso(const char16_t* titulo, const char16_t* texto) = 0;
    virtual void IntroducirTip(const char16_t* titulo, const char16_t* texto) = 0;
    // The tip of that index, clamped to the list, opening the tips menu.
    virtual void SeleccionarTip(int32_t indice) = 0;
    // The step of that index, clamped to the steps, becomes current, raising the furthest step
    // reached; the panel shows. Nothing without a panel or before any step.
    virtual void AvanzarPaso(int32_t paso) = 0;
};
