#pragma once
// The main window's input while the menus run: keys, characters and the mouse go to the menus'
// screen stack as they come, with the packed pointer position taken apart; the program coming back
// to the front is told to the shell.
#include <cstdint>

#include "frontend/ReceptorEventos.h"

class CGestorPantallas;
class CModoAplicacionMenu;

class CReceptorEventosMenu : public CReceptorEventos {
public:
    // Ends itself, starts, and keeps the mode and the stack (neither owned). 0.
    int32_t Init(CModoAplicacionMenu* modo, CGestorPantallas* pantallas);
    int32_t Init() override;

    void TeclaPulsada(uint32_t tecla, uint32_t datos) override;
    void TeclaSoltada(uint32_t tecla, uint32_t datos) override;
    void MovimientoRaton(uint32_t botones, uint32_t posicion) override;
    void RuedaRaton(uint32_t botonesYDelta, int32_t x, int32_t y) override;
    void BotonIzqPulsado(uint32_t botones, uint32_t posicion) override;
    void BotonDerPulsado(uint32_t botones, uint32_t posicion) override;
    void BotonCenPulsado(uint32_t botones, uint32_t posicion) override;
    void DobleClickIzq(uint32_t botones, uint32_t posicion) override;
    void DobleClickDer(uint32_t botones, uint32_t posicion) override;
    void DobleClickCen(uint32_t botones, uint32_t posicion) override;
    void BotonIzqSoltado(uint32_t botones, uint32_t posicion) override;
    void BotonDerSoltado(uint32_t botones, uint32_t posicion) override;
    void BotonCenSoltado(uint32_t botones, uint32_t posicion) override;
    void Caracter(uint32_t caracter, uint32_t datos) override;
    void Activar(bool activada) override;
    // The window lost what it showed: the menus draw their frame again.
    void Pintar(const TInfoPintar& pintura) override;

    CModoAplicacionMenu* DarModo() const { return modo; }

private:
    void Boton(uint32_t posicion, bool pulsado, int32_t boton);
    void Doble(uint32_t posicion, int32_t boton);

    CModoAplicacionMenu* modo = nullptr;
    CGestorPantallas* pantallas = nullptr;
};

// The signed x (low 16 bits) and y (high 16 bits) of a packed pointer position.
int32_t PosicionX(uint32_t posicion);
int32_t PosicionY(uint32_t posicion);
