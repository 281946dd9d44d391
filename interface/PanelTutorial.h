#pragma once
// The tutorial panel "PanelTutorial" of the floating screen: it shows one step of the tutorial
// data the interface holds (the text in "Hyper", "n/m title" in "Indice"), lets the player browse
// back and forth up to the furthest step reached, sets the script's skip and next-step handles
// from its "SkipTutorial" and "NextStep" buttons, and folds down to its title frame with "Min".
#include <cstdint>

#include "gui/VentanaGUI.h"

class CMundo;
struct TDatosTutorial;

class CPanelTutorial : public CVentanaGUI {
public:
    static constexpr const char* kTipo = "PanelTutorial";

    // The data shown (the interface keeps it) and the world whose script holds the handles.
    void PonerDatos(TDatosTutorial* nuevos, CMundo* nuevoMundo) {
        datos = nuevos;
        mundo = nuevoMundo;
    }
    TDatosTutorial* DarDatos() const { return datos; }
    // Forgets the data.
    void Soltar() { datos = nullptr; }

    void Refrescar();
    void Minimizar(bool minimizar, bool forzar);
    bool NotificarEvento(const TEventoGUI& evento) override;
    // Keeps to the right edge of the parent's new width.
    void Redimensionar(int32_t ancho, int32_t alto) override;
    // Shows the step (held to the steps) unfolded.
    void IrAPaso(int32_t paso);
    // The texts again from their keys, after the language was reloaded.
    void Reconstruir();

private:
    void PonerHandle(int32_t numero) const;
    void Deshabilitar(const char* nombre, bool deshabilitar) const;

    TDatosTutorial* datos = nullptr;
    CMundo* mundo = nullptr;
};
