#pragma once
// The single-player manager: every order issued during a frame runs at the next logic step, in
// issue order, through the manager's own controller, also while the game is paused.
#include "orders/GestorRedJuego.h"

class CGestorRedJuegoLocal : public CGestorRedJuego {
public:
    // The base start; the game mode's controller stays the mode's. 0, or the failing step's code.
    [[nodiscard]] int Init(IModoJuego* modo);
    // Runs and frees every outgoing order, oldest first, then counts the step.
    void Actualizar() override;
    // The common start, a visibility map per civilization and the local civilization.
    void IniciarPartida() override;
};
