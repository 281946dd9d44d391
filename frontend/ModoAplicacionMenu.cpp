#include "frontend/ModoAplicacionMenu.h"

#include <new>

#include "render/DisplayDevice.h"

void CModoAplicacionMenu::Render() {
    if (dispositivo_ != nullptr) {
        dispositivo_->DibujarFrameVacio();
    }
}

CModoAplicacion* CrearModoAplicacionMenu(CDisplayDevice* dispositivo) {
    return new (std::nothrow) CModoAplicacionMenu(dispositivo);
}
