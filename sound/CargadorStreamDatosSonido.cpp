/*
 * Keeps the started flag that Init sets and End clears, and deletes loaders of any kind through
 * their virtual destructor.
 */
#include "sound/CargadorStreamDatosSonido.h"

CCargadorStreamDatosSonido::~CCargadorStreamDatosSonido() {
    End();
}

TError CCargadorStreamDatosSonido::Init(const char* /*nombre*/, bool /*completo*/) {
    iniciado = true;
    return 0;
}

void CCargadorStreamDatosSonido::End() {
    iniciado = false;
}

void DestroyCargadorStreamDatosSonido(CCargadorStreamDatosSonido* cargador) {
    delete cargador;
}
