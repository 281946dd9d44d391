#include "orders/GrabadorReproductor.h"

int32_t CGrabadorReproductor::Init(CMundo* nuevoMundo, IModoJuego* nuevoModo) {
    End();
    mundo = nuevoMundo;
    modo = nuevoModo;
    return 0;
}

void CGrabadorReproductor::End() {
    mundo = nullptr;
    modo = nullptr;
    grabando = false;
    ordenesGrabadas = 0;
}

int32_t CGrabadorReproductor::EmpezarGrabacion() {
    grabando = true;
    ordenesGrabadas = 0;
    return 0;
}

void CGrabadorReproductor::GrabarOrden(int32_t /*tipo*/, const TValoresOrden& /*valores*/,
                                       TListaSeleccion* /*seleccion*/) {
    if (grabando) {
        ++ordenesGrabadas;
    }
}

int32_t CGrabadorReproductor::CargarPartida(const char* /*fichero*/) {
    return 1;
}

int32_t CGrabadorReproductor::ReproducirSecuencia(const char* /*fichero*/) {
    return 1;
}
