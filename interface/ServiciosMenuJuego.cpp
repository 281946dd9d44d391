/*
 * Each helper starts from a window and climbs to the menu controller, from it to the game mode and
 * from there to the interface. A missing link ends the climb with null, or with 1 for a request.
 */
#include "interface/ServiciosMenuJuego.h"

#include "gui/VentanaGUI.h"
#include "interface/ControladorMenusJuego.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "platform/Window.h"

IModoJuegoInterfaz* DarModoMenuJuego(const CVentanaGUI* ventana) {
    const CControladorMenusJuego* controlador = CControladorMenusJuego::De(ventana);
    return controlador != nullptr ? controlador->DarModoJuego() : nullptr;
}

CInterfazJuego* DarInterfazMenuJuego(const CVentanaGUI* ventana) {
    IModoJuegoInterfaz* modo = DarModoMenuJuego(ventana);
    return modo != nullptr ? dynamic_cast<CInterfazJuego*>(modo->DarInterfaz()) : nullptr;
}

int32_t PedirAlJuego(const CVentanaGUI* ventana, int32_t peticion, const char* ruta) {
    IModoJuegoInterfaz* modo = DarModoMenuJuego(ventana);
    if (modo == nullptr) return 1;
    modo->PedirVolverAlJuego();
    // The answer is dropped, so 0 from here means that a game mode was found, not that it accepted
    // the request.
    static_cast<void>(modo->PonerPeticion(peticion, ruta, 0));
    return 0;
}

bool CerrarConTecla(CVentanaGUI* ventana, uint32_t tecla, uint32_t datos, uint32_t cierre) {
    // Combinations with Alt are left alone: with F4 as the closing key, Alt+F4 is not taken here.
    if (tecla != cierre || (datos & plat::kKeyDataAltDown) != 0) return false;
    static_cast<void>(ventana->NotificarEvento({ventana, kEventoCancelar, 1}));
    return true;
}
