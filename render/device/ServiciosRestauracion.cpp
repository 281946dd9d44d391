/*
 * Keeps one pointer to the installed services and forwards each free function to it, or returns
 * quietly while it is null. Order and number of calls pass through unchecked, so pairing the start
 * and end of a restoration is up to the callers.
 */
#include "render/device/ServiciosRestauracion.h"

namespace {

IServiciosRestauracion* instalados = nullptr;

}  // namespace

void InstalarServiciosRestauracion(IServiciosRestauracion* servicios) {
    // Replaces the previous object without deleting it: ownership stays with the installer.
    instalados = servicios;
}

void EmpezarPantallaRestauracion(int32_t total) {
    if (instalados) {
        instalados->EmpezarPantallaRestauracion(total);
    }
}

void AvanzarPantallaRestauracion() {
    if (instalados) {
        instalados->AvanzarPantallaRestauracion();
    }
}

void TerminarPantallaRestauracion() {
    if (instalados) {
        instalados->TerminarPantallaRestauracion();
    }
}

void AvisarModoAplicacion() {
    if (instalados) {
        instalados->AvisarModoAplicacion();
    }
}

void SumarProgresoPantallaCarga(int32_t cantidad) {
    if (instalados) {
        instalados->SumarProgresoPantallaCarga(cantidad);
    }
}

void AvanzarPantallaCarga() {
    if (instalados) {
        instalados->AvanzarPantallaCarga();
    }
}

void IndicarCargaEscenario(bool cargando) {
    if (instalados) {
        instalados->IndicarCargaEscenario(cargando);
    }
}
