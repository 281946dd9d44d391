#pragma once
// What only the presentation asks of the running game, beside what the world asks (IModoJuego):
// the render context, the event and surface managers, the recorder, the mode's state byte, the
// end of the mission, requests for the next logic step, the in-game menu and the end of the game.
// The shell's game mode implements it; the interface cannot reach the shell directly.
#include <cstdint>

#include "world/IModoJuego.h"

class CGestorEventos;
class CGestorSuperficies;
class CGrabadorReproductor;
class CRenderContext;

class IModoJuegoInterfaz : public IModoJuego {
public:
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
    // The player confirmed leaving the program: it leaves through the menus' closing screen, or
    // at once when a network lobby started it.
    virtual void ConfirmarSalida() = 0;

    // The mode's render context; null before the display is set up.
    virtual CRenderContext* DarContextoRender() { return nullptr; }
    virtual CGestorEventos* DarGestorEventos() const { return nullptr; }
    virtual CGestorSuperficies* DarGestorSuperficies() { return nullptr; }
    virtual CGrabadorReproductor* DarGrabadorReproductor() const { return nullptr; }
    // The mode's state word; bit 0 stands the game still.
    virtual uint32_t DarFlagsModo() const { return 0; }
    virtual void PonerFlagsModo(uint32_t /*flags*/) {}
    // A network game is connected, so losing the focus does not pause it.
    virtual bool HayPartidaRed() const { return false; }
    // The mission has ended and waits for the way out.
    virtual bool MisionTerminada() const { return false; }
    // A request for the next logic step (kind, name, value), replacing one not yet carried out;
    // the bytes of the name kept.
    virtual int32_t PonerPeticion(int32_t /*tipo*/, const char* /*nombre*/, int32_t /*valor*/) {
        return 0;
    }
    virtual void PonerFlagsDepuracion(uint32_t /*flags*/) {}
    // The inline colour code of a player colour index (empty: none).
    virtual const char16_t* DarCodigoColorJugador(int32_t /*indice*/) const { return u""; }
};
