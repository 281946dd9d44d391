#include "frontend/ModoAplicacionMenu.h"

#include <new>

#include "frontend/FrameVacio.h"

#include "world/IGestorSonidosJuego.h"

CModoAplicacionMenu::CModoAplicacionMenu(CDisplayDevice* dispositivo)
    : dispositivo_(dispositivo), frame_(std::make_unique<CFrameVacio>()) {}

CModoAplicacionMenu::~CModoAplicacionMenu() = default;

int32_t CModoAplicacionMenu::Init(int32_t argumento) {
    if (CModoAplicacion::Init(argumento) != 0) {
        return 1;
    }
    // Nothing of a game that ended goes on sounding in the menus.
    if (IGestorSonidosJuego* sonidos = DarServicioSonidosJuego()) {
        sonidos->PararTodos();
    }
    // Without a display to draw on the menus still run; they show nothing.
    static_cast<void>(frame_->Init(dispositivo_));
    return 0;
}

bool CModoAplicacionMenu::End() {
    frame_->End();
    return CModoAplicacion::End();
}

bool CModoAplicacionMenu::Actualizar(uint32_t tiempo) {
    // Menu sounds end, fade and duck as in a game.
    if (IGestorSonidosJuego* sonidos = DarServicioSonidosJuego()) {
        sonidos->Actualizar(tiempo);
    }
    return CModoAplicacion::Actualizar(tiempo);
}

void CModoAplicacionMenu::Render() {
    frame_->Dibujar();
}

CModoAplicacion* CrearModoAplicacionMenu(CDisplayDevice* dispositivo) {
    return new (std::nothrow) CModoAplicacionMenu(dispositivo);
}
