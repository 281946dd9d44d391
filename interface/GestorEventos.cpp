#include "interface/GestorEventos.h"

int32_t CGestorEventos::Init(CInterfazJuego* nuevaInterfaz) {
    if (nuevaInterfaz == nullptr) {
        return 1;
    }
    const int32_t resultado = CReceptorEventos::Init();
    interfaz = nuevaInterfaz;
    pulsaciones = 0;
    return resultado;
}

void CGestorEventos::End() {
    CReceptorEventos::End();
    interfaz = nullptr;
}
