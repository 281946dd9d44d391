#include "sound/CargadorStreamOGG.h"

CCargadorStreamDatosSonido* CreateCargadorStreamOGGs() {
    return nullptr;
}

void DestroyCargadorStreamOGGs(CCargadorStreamDatosSonido* cargador) {
    DestroyCargadorStreamDatosSonido(cargador);
}
