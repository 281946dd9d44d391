#include "frontend/ReceptorEventos.h"

namespace {

FSoltarReceptor g_soltar = nullptr;

void Soltar(CReceptorEventos* receptor) {
    if (g_soltar != nullptr) g_soltar(receptor);
}

}  // namespace

void PonerSoltarReceptor(FSoltarReceptor soltar) {
    g_soltar = soltar;
}

CReceptorEventos::~CReceptorEventos() {
    // A receiver that goes away must not stay the window's receiver.
    Soltar(this);
}

int32_t CReceptorEventos::Init() {
    End();
    activo_ = true;
    return 0;
}

void CReceptorEventos::End() {
    if (!activo_) return;
    Soltar(this);
    activo_ = false;
}
