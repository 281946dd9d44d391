/*
 * Turns the calls of the restore, window and loading-screen interfaces, and a few of its own, into
 * calls of the shell's functions. Totals, steps and phases go straight on, and the object stores
 * none of them. The system cursor is the one request that goes to the window object itself.
 */
#include "app/ServiciosPantalla.h"

#include "app/Aplicacion.h"
#include "app/ModoAplicacion.h"
#include "app/PantallaCarga.h"
#include "app/Ventana.h"

void CServiciosPantalla::EmpezarPantallaRestauracion(int32_t total) {
    IniciarPantallaRestaurar(total);
}

void CServiciosPantalla::AvanzarPantallaRestauracion() {
    AvanzarPantallaRestaurar();
}

void CServiciosPantalla::TerminarPantallaRestauracion() {
    TerminarPantallaRestaurar();
}

void CServiciosPantalla::AvisarModoAplicacion() {
    AvisarCargaModo();
}

void CServiciosPantalla::SumarProgresoPantallaCarga(int32_t cantidad) {
    SumarProgresoBarra(cantidad);
}

void CServiciosPantalla::AvanzarPantallaCarga() {
    AvanzarProgresoCarga();
}

void CServiciosPantalla::IndicarCargaEscenario(bool cargando) {
    PermitirPantallaRestaurar(cargando);
}

// The body needs its leading ::, since the plain name would find this method first and call itself
// without end.
void CServiciosPantalla::CambiarFaseCargaPartida() {
    ::CambiarFaseCargaPartida();
}

void CServiciosPantalla::AvanzarJugadorCarga() {
    ::AvanzarJugadorCarga();
}

void CServiciosPantalla::EmpezarCargaMision(const char* fichero, int32_t variante) {
    IniciarCargaMision(fichero, variante);
}

void CServiciosPantalla::TerminarCargaMision() {
    ::TerminarCargaMision();
}

void CServiciosPantalla::EmpezarCargaPartida(const char* fichero, int32_t jugadores) {
    IniciarCargaPartida(fichero, jugadores);
}

void CServiciosPantalla::TerminarCargaPartida() {
    ::TerminarCargaPartida();
}

void CServiciosPantalla::RefrescarTeclasEspeciales() {
    ReaplicarTeclasEspeciales();
}

void CServiciosPantalla::MostrarCursorSistema(bool mostrar) {
    // Without a created window the request is dropped, not kept for later.
    if (CVentana* ventana = DarVentana(); ventana->EstaCreada()) {
        ventana->MostrarCursor(mostrar);
    }
}

void CServiciosPantalla::Reiniciar() {
    // Ended before it is started again, so the new start does not run on top of the old state.
    TerminarPantallaCargaModulo();
    IniciarPantallaCargaModulo();
}

CServiciosPantalla* DarServiciosPantalla() {
    static CServiciosPantalla servicios;
    return &servicios;
}
