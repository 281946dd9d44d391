#include "app/ReceptorEventos.h"

#include "app/Ventana.h"

CReceptorEventos::~CReceptorEventos() {
    // A receiver that goes away must not stay the window's receiver.
    if (DarVentana()->DarReceptor() == this) DarVentana()->PonerReceptor(nullptr);
}

int32_t CReceptorEventos::Init() {
    End();
    activo_ = true;
    return 0;
}

void CReceptorEventos::End() {
    if (!activo_) return;
    if (DarVentana()->DarReceptor() == this) DarVentana()->PonerReceptor(nullptr);
    activo_ = false;
}
