#include "frontend/ModoAplicacionMenu.h"

#include "app/Aplicacion.h"
#include "render/DisplayDevice.h"

namespace {
bool g_simularFalloInit = false;
}

void CModoAplicacionMenu::SimularFalloInit(bool fallar) {
    g_simularFalloInit = fallar;
}

int32_t CModoAplicacionMenu::Init(int32_t argumento) {
    CModoAplicacion::Init(argumento);
    if (g_simularFalloInit) {
        End();
        return 1;
    }
    return 0;
}

void CModoAplicacionMenu::Render() {
    if (CDisplayDevice* dispositivo = DarDisplayDevice()) {
        dispositivo->DibujarFrameVacio();
    }
}
