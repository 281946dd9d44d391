#include "frontend/ModoAplicacionMenu.h"

#include "app/Aplicacion.h"
#include "render/DisplayDevice.h"

namespace {
bool g_simularFalloInit = false;
}

void CModoAplicacionMenu::SimularFalloInit(bool fallar) {
    g_simularFalloInit = fallar;
}

CModoAplicacionMenu::~CModoAplicacionMenu() {
    End();
}

int32_t CModoAplicacionMenu::Init(int32_t argumento) {
    CModoAplicacion::Init(argumento);
    framesDibujados_ = 0;
    if (g_simularFalloInit) {
        End();
        return 1;
    }
    return 0;
}

bool CModoAplicacionMenu::End() {
    return CModoAplicacion::End();
}

bool CModoAplicacionMenu::Actualizar(uint32_t /*tiempo*/) {
    return true;
}

void CModoAplicacionMenu::Interpolar(float /*fraccion*/) {}

void CModoAplicacionMenu::Render() {
    if (CDisplayDevice* dispositivo = DarDisplayDevice()) {
        dispositivo->DibujarFrameVacio();
    }
    ++framesDibujados_;
}
