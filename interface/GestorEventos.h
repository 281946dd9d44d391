#pragma once
// The window's input while a game runs, until the interface's own input work lands: it is the
// receiver the game mode installs in the window, bound to the in-game interface, and it counts
// the keys and mouse buttons the player presses, which the stand-in interface has no use for.
#include <cstdint>

#include "frontend/ReceptorEventos.h"

class CInterfazJuego;

class CGestorEventos : public CReceptorEventos {
public:
    // Receives for that interface. 0, or 1 without an interface.
    [[nodiscard]] int32_t Init(CInterfazJuego* nuevaInterfaz);
    void End() override;

    void TeclaPulsada(uint32_t /*tecla*/, uint32_t /*datos*/) override { ++pulsaciones; }
    void BotonIzqPulsado(uint32_t /*botones*/, uint32_t /*posicion*/) override { ++pulsaciones; }
    void BotonDerPulsado(uint32_t /*botones*/, uint32_t /*posicion*/) override { ++pulsaciones; }

    CInterfazJuego* DarInterfaz() const { return interfaz; }
    int32_t DarPulsaciones() const { return pulsaciones; }

private:
    CInterfazJuego* interfaz = nullptr;
    int32_t pulsaciones = 0;
};
