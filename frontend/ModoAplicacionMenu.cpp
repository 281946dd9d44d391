#include "frontend/ModoAplicacionMenu.h"

#include <new>

#include "frontend/FrameVacio.h"
#include "frontend/IGestorCursores.h"
#include "world/IGestorSonidosJuego.h"

CModoAplicacionMenu::CModoAplicacionMenu(CDisplayDevice* dispositivo)
    : dispositivo_(dispositivo), frame_(std::make_unique<CFrameVacio>()) {}

CModoAplicacionMenu::~CModoAplicacionMenu() {
    End();
}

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
    IniciarCursores();
    return 0;
}

// The menus draw their colour cursors themselves, whatever the game's settings say.
void CModoAplicacionMenu::IniciarCursores() {
    IGestorCursores* cursores = DarServicioCursores();
    if (cursores == nullptr) {
        return;
    }
    cursores->PonerFlags(0);
    // Without a cursor object the menus still run; no cursor is drawn.
    static_cast<void>(cursores->PonerImagenCursor(&lectorCursores_));
    cursores->CargarFichero(kFicheroCursores);
    cursores->PonerCursor(kCursorMenu);
}

bool CModoAplicacionMenu::End() {
    if (!EstaActivo()) {
        return CModoAplicacion::End();
    }
    if (IGestorCursores* cursores = DarServicioCursores()) {
        static_cast<void>(cursores->PonerImagenCursor(nullptr));
    }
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
    frame_->Dibujar([](CRenderContext* contexto) {
        if (IGestorCursores* cursores = DarServicioCursores()) {
            cursores->Dibujar(contexto);
        }
    });
}

CModoAplicacion* CrearModoAplicacionMenu(CDisplayDevice* dispositivo) {
    return new (std::nothrow) CModoAplicacionMenu(dispositivo);
}
