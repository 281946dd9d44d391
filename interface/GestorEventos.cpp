#include "interface/GestorEventos.h"

#include "gui/ControlGUI.h"
#include "gui/GestorPantallas.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/InterfazJuego.h"
#include "platform/KeyCodes.h"
#include "platform/Window.h"

namespace {

// A mouse message's point: x in the low word, y in the high one, both signed.
int32_t X(uint32_t posicion) {
    return int16_t(posicion & 0xFFFF);
}
int32_t Y(uint32_t posicion) {
    return int16_t(posicion >> 16);
}

}  // namespace

int32_t CGestorEventos::Init(CInterfazJuego* nuevaInterfaz, IModoJuegoInterfaz* nuevoModo) {
    if (nuevaInterfaz == nullptr) {
        return 1;
    }
    const int32_t resultado = CReceptorEventos::Init();
    interfaz = nuevaInterfaz;
    modo = nuevoModo;
    pulsaciones = 0;
    return resultado;
}

void CGestorEventos::End() {
    CReceptorEventos::End();
    interfaz = nullptr;
    modo = nullptr;
}

CGestorPantallas* CGestorEventos::DarMenu() const {
    return interfaz != nullptr ? interfaz->DarDestinoEntrada() : nullptr;
}

void CGestorEventos::TeclaPulsada(uint32_t tecla, uint32_t datos) {
    ++pulsaciones;
    if (CGestorPantallas* menu = DarMenu()) {
        static_cast<void>(menu->TeclaPulsada(tecla, datos));
        return;
    }
    const bool repetida = (datos & plat::kKeyDataWasDown) != 0;
    if ((tecla == plat::VK_ESCAPE || tecla == plat::VK_F10) && !repetida && modo != nullptr &&
        modo->HayMundoCargado()) {
        // A menu that cannot open leaves the game as it was.
        static_cast<void>(modo->AbrirMenuJuego(kMenuTeclas));
    }
}

void CGestorEventos::TeclaSoltada(uint32_t tecla, uint32_t datos) {
    if (CGestorPantallas* menu = DarMenu()) {
        static_cast<void>(menu->TeclaSoltada(tecla, datos));
    }
}

void CGestorEventos::Caracter(uint32_t caracter, uint32_t datos) {
    if (CGestorPantallas* menu = DarMenu()) {
        static_cast<void>(menu->Caracter(caracter, datos));
    }
}

void CGestorEventos::MovimientoRaton(uint32_t botones, uint32_t posicion) {
    if (CGestorPantallas* menu = DarMenu()) {
        static_cast<void>(menu->MovimientoRaton(X(posicion), Y(posicion), botones));
    }
}

void CGestorEventos::BotonMenu(uint32_t posicion, uint32_t pulsado, int32_t boton) {
    if (CGestorPantallas* menu = DarMenu()) {
        static_cast<void>(menu->BotonRaton(X(posicion), Y(posicion), pulsado, boton));
    }
}

void CGestorEventos::BotonIzqPulsado(uint32_t, uint32_t posicion) {
    ++pulsaciones;
    BotonMenu(posicion, 1, kBotonIzquierdo);
}

void CGestorEventos::BotonIzqSoltado(uint32_t, uint32_t posicion) {
    BotonMenu(posicion, 0, kBotonIzquierdo);
}

void CGestorEventos::BotonDerPulsado(uint32_t, uint32_t posicion) {
    ++pulsaciones;
    BotonMenu(posicion, 1, kBotonDerecho);
}

void CGestorEventos::BotonDerSoltado(uint32_t, uint32_t posicion) {
    BotonMenu(posicion, 0, kBotonDerecho);
}
