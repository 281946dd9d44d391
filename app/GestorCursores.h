#pragma once
// The mouse cursors and tooltips. Until they land no cursor is drawn; the manager keeps the
// mouse position the main loop hands it.
#include <cstdint>

class CGestorCursores {
public:
    // Starts the manager with the option flags; 0 on success.
    [[nodiscard]] int32_t Init(uint32_t flags);
    void End();
    bool EstaIniciado() const { return iniciado_; }

    // Whether the manager follows the mouse; the main loop then hands it the position.
    bool SigueRaton() const { return iniciado_ && sigueRaton_; }
    void PonerPosicion(int32_t x, int32_t y);
    int32_t DarX() const { return x_; }
    int32_t DarY() const { return y_; }
    // One logic step of the timed tooltip.
    void ContarTooltip() {}

private:
    bool iniciado_ = false;
    bool sigueRaton_ = false;
    uint32_t flags_ = 0;
    int32_t x_ = 0;
    int32_t y_ = 0;
};

CGestorCursores* DarGestorCursores();
