#include "app/ServiciosPantalla.h"

#include "app/Aplicacion.h"
#include "app/Ventana.h"

void CServiciosPantalla::EmpezarPantallaRestauracion(int32_t total) {
    ++cuentas.empezadas;
    cuentas.ultimoTotal = total;
    enRestauracion = true;
}

void CServiciosPantalla::AvanzarPantallaRestauracion() {
    // Steps outside a restoration are not the restoration's.
    if (enRestauracion) {
        ++cuentas.pasos;
    }
}

void CServiciosPantalla::TerminarPantallaRestauracion() {
    ++cuentas.terminadas;
    enRestauracion = false;
}

// Every mode's operation for it is empty: the notice is only counted.
void CServiciosPantalla::AvisarModoAplicacion() {
    ++cuentas.avisos;
}

void CServiciosPantalla::SumarProgresoPantallaCarga(int32_t cantidad) {
    cuentas.progresoCarga += cantidad;
}

void CServiciosPantalla::AvanzarPantallaCarga() {
    ++cuentas.pasosCarga;
}

void CServiciosPantalla::EmpezarCargaMision(const char* fichero, int32_t dificultad) {
    ++cuentas.misionesEmpezadas;
    ultimaCarga = TCarga{fichero != nullptr ? fichero : "", dificultad};
}

void CServiciosPantalla::TerminarCargaMision() {
    ++cuentas.misionesTerminadas;
}

void CServiciosPantalla::EmpezarCargaPartida(const char* fichero, int32_t jugadores) {
    ++cuentas.partidasEmpezadas;
    ultimaCarga = TCarga{fichero != nullptr ? fichero : "", jugadores};
}

void CServiciosPantalla::TerminarCargaPartida() {
    ++cuentas.partidasTerminadas;
}

void CServiciosPantalla::RefrescarTeclasEspeciales() {
    ReaplicarTeclasEspeciales();
}

void CServiciosPantalla::MostrarCursorSistema(bool mostrar) {
    if (CVentana* ventana = DarVentana(); ventana->EstaCreada()) {
        ventana->MostrarCursor(mostrar);
    }
}

void CServiciosPantalla::Reiniciar() {
    cuentas = TCuentas{};
    ultimaCarga = TCarga{};
    enRestauracion = false;
}

CServiciosPantalla* DarServiciosPantalla() {
    static CServiciosPantalla servicios;
    return &servicios;
}
