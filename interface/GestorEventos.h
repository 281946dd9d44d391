#pragma once
// The window's input while a game runs, until the interface's own input work lands: it is the
// receiver the game mode installs in the window, bound to the in-game interface. While a menu
// takes the input (the interface's input target) keys, characters and mouse go to the menu's
// screens; otherwise Escape or F10, pressed with a mission loaded, open the in-game menu, once
// however long they are held. It counts the keys and buttons the player presses.
#include <cstdint>

#include "frontend/ReceptorEventos.h"

class CGestorPantallas;
class CInterfazJuego;
class IModoJuegoInterfaz;

class CGestorEventos : public CReceptorEventos {
public:
    static constexpr const char* kMenuTeclas = "MenuInGame";

    // Receives for that interface and game (null: no menu opens). 0, or 1 without an interface.
    [[nodiscard]] int32_t Init(CInterfazJuego* nuevaInterfaz, IModoJuegoInterfaz* nuevoModo);
    void End() override;

    void TeclaPulsada(uint32_t tecla, uint32_t datos) override;
    void TeclaSoltada(uint32_t tecla, uint32_t datos) override;
    void Caracter(uint32_t caracter, uint32_t datos) override;
    void MovimientoRaton(uint32_t botones, uint32_t posicion) override;
    void BotonIzqPulsado(uint32_t botones, uint32_t posicion) override;
    void BotonIzqSoltado(uint32_t botones, uint32_t posicion) override;
    void BotonDerPulsado(uint32_t botones, uint32_t posicion) override;
    void BotonDerSoltado(uint32_t botones, uint32_t posicion) override;

    CInterfazJuego* DarInterfaz() const { return interfaz; }
    int32_t DarPulsaciones() const { return pulsaciones; }

private:
    // The menu's screens while they take the input; null otherwise.
    CGestorPantallas* DarMenu() const;
    void BotonMenu(uint32_t posicion, uint32_t pulsado, int32_t boton);

    CInterfazJuego* interfaz = nullptr;
    IModoJuegoInterfaz* modo = nullptr;
    int32_t pulsaciones = 0;
};
