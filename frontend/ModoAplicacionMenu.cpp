#include "frontend/ModoAplicacionMenu.h"

#include <new>

#include "render/DisplayDevice.h"
#include "world/IGestorSonidosJuego.h"

int32_t CModoAplicacionMenu::Init(int32_t argumento) {
    if (CModoAplicacion::Init(argumento) != 0) {
        return 1;
    }
    // Nothing of a game that ended goes on sounding in the menus.
    if (IGestorSonidosJuego* sonidos = DarServicioSonidosJuego()) {
        sonidos->PararTodos();
    }
    return 0;
}

bool CModoAplicacionMenu::Actualizar(uint32_t tiempo) {
    // Menu sounds end, fade and duck as in a game.
    if (IGestorSonidosJuego* sonidos = DarServicioSonidosJuego()) {
        sonidos->Actualizar(tiempo);
    }
    return CModoAplicacion::Actualizar(tiempo);
}

void CModoAplicacionMenu::Render() {
    if (dispositivo_ != nullptr) {
        dispositivo_->DibujarFrameVacio();
    }
}

CModoAplicacion* CrearModoAplicacionMenu(CDisplayDevice* dispositivo) {
    return new (std::nothrow) CModoAplicacionMenu(dispositivo);
}
