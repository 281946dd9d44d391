#pragma once
// The confirmation screen of the menus ("Dialogo"): a window with a text child "Texto" that it
// makes itself, over which the popups of the confirmations open. Enter counts as its
// "AceptarDialogo" and Escape as its "CancelarDialogo"; every event goes on to the listener.
#include <cstdint>

#include "gui/VentanaGUI.h"

class CStaticGUI;

class CDialogoMenu : public CVentanaGUI {
public:
    // The text keeps these margins inside the window, left and right, top and bottom.
    static constexpr int32_t kMargenX = 30;
    static constexpr int32_t kMargenY = 100;

    // The window, then its text; 1 (ended) when either fails.
    [[nodiscard]] int32_t Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                               uint32_t flags, const char* parametros) override;
    using CVentanaGUI::Init;
    void End() override;
    void PonerTexto(const char* texto) override;
    void PonerTextoW(const char16_t* texto) override;
    bool NotificarEvento(const TEventoGUI& evento) override;

    CStaticGUI* DarTextoHijo() const { return texto; }

private:
    CStaticGUI* texto = nullptr;
};
