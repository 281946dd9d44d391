#pragma once
// The interface's tutorial panel and tips as a mission script drives them: steps and tips are
// added by the keys of their texts (looked up again when the language is reloaded), the panel
// shows the current step, and its two buttons set the script's bool handles (kept by number).
// The interface implements it.
#include <cstdint>

class IPanelTutorial {
public:
    virtual ~IPanelTutorial() = default;

    // Makes the panel, hidden, with the handles of its skip and next-step buttons.
    virtual void CrearPanelTutorial(int32_t handleSaltar, int32_t handleSiguiente) = 0;
    virtual void DestruirPanelTutorial() = 0;
    virtual bool HayPanelTutorial() const = 0;
    virtual void OcultarPanelTutorial(bool ocultar) = 0;
    // A step or a tip from the keys of its text and title.
    virtual void AnyadirPasoTutorial(const char* claveTexto, const char* claveTitulo) = 0;
    virtual void AnyadirTip(const char* claveTexto, const char* claveTitulo) = 0;
    // The tip of that index, held to the tips, in the tips screen.
    virtual void MostrarTip(int32_t indice) = 0;
    // The step of that index, held to the steps, becomes current, raising the furthest step
    // reached; the panel shows unless a cut scene runs.
    virtual void IrAPasoTutorial(int32_t paso) = 0;
};
