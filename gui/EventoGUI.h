#pragma once
// What a control tells the windows above it: the control, what happened and a value. Windows pass
// it upwards until a screen hands it to its stack's listener.
#include <cstdint>

class CControlGUI;

// Kinds of an event.
constexpr int32_t kEventoWidget = 0;          // a widget's own notification; the value is its own
constexpr int32_t kEventoCerrarPantalla = 3;  // close the top screen (the stack does it)
constexpr int32_t kEventoAceptar = 5;         // Enter fired the default control
constexpr int32_t kEventoCancelar = 6;        // Escape fired the cancel control
// Control+K in a root screen: clear of the kinds the in-game widgets report their clicks with
// (100 to 104 and 255), so a game screen never reads it as a right click.
constexpr int32_t kEventoControlK = 110;

struct TEventoGUI {
    CControlGUI* origen = nullptr;
    int32_t tipo = kEventoWidget;
    int32_t valor = 0;
};
