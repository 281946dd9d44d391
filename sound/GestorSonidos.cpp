#include "sound/GestorSonidos.h"

#include <new>

TError CGestorSonidos::Init(CCargadorWAVs* /*cargador*/, CSoundDevice* /*dispositivo*/) {
    iniciado_ = true;
    return 0;
}

void CGestorSonidos::End() {
    iniciado_ = false;
}

CGestorSonidos* CreateGestorSonidos() {
    return new (std::nothrow) CGestorSonidos();
}

void DestroyGestorSonidos(CGestorSonidos* gestor) {
    if (gestor != nullptr) {
        gestor->End();
        delete gestor;
    }
}
