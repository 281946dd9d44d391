#pragma once
// What the in-game menus and the window's input ask of the running game, which the shell's game
// mode answers: opening and closing the menu, leaving or restarting the game, confirming the
// quit. The interface cannot reach the shell directly, so the game mode hands itself over as this.
#include <cstdint>

class IModoAplicacionJuego {
public:
    virtual ~IModoAplicacionJuego() = default;

    // Opens the in-game menu on that screen (null: the dialog screen); 0, or the menu's failure.
    virtual int32_t AbrirMenuJuego(const char* nombre) = 0;
    // Closes the menu at the next logic step and resumes play.
    virtual void PedirVolverAlJuego() = 0;
    // A mission is loaded, so there is a game to pause.
    virtual bool HayMundoCargado() const = 0;
    // The result of the mission as it stands.
    virtual bool DarVictoria() const = 0;
    // Records the game's result; with volverMenus the program goes back to the menus. 0.
    virtual int32_t FinalizarPartida(bool victoria, bool volverMenus) = 0;
    // Starts the same game again.
    virtual void ReiniciarPartida() = 0;
    // The player confirmed leaving the program: the window is closed again, now for good.
    virtual void ConfirmarSalida() = 0;
};
