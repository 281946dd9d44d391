/*
 * Answers the GUI's requests by passing each to the object that holds the matter: the cursor
 * manager, the settings or the main window. It keeps no data of its own and looks its target up
 * again on each call, so it has no stored pointer to renew.
 */
#include "app/ServiciosGUIAplicacion.h"

#include "frontend/Configuracion.h"
#include "app/GestorCursores.h"
#include "app/Ventana.h"

int32_t CServiciosGUIAplicacion::PonerTooltip(const char16_t* texto, int32_t x, int32_t y,
                                              uint32_t colorFondo, uint32_t colorMarco,
                                              uint32_t colorTexto) {
    return DarGestorCursores()->PonerTooltip(texto, x, y, colorFondo, colorMarco, colorTexto);
}

void CServiciosGUIAplicacion::QuitarTooltip(int32_t id) {
    // The interface returns nothing here, so the cursor manager's result is dropped and the GUI
    // does not learn it.
    static_cast<void>(DarGestorCursores()->QuitarTooltip(id));
}

void CServiciosGUIAplicacion::PonerFuenteTooltip(CFuente* fuente) {
    DarGestorCursores()->PonerFuenteTooltip(fuente);
}

void CServiciosGUIAplicacion::PonerVidaTooltip(int32_t actualizaciones) {
    DarGestorCursores()->PonerVidaTooltip(actualizaciones);
}

bool CServiciosGUIAplicacion::ModoDesarrollador() const {
    return DarConfiguracion()->modoDesarrollador != 0;
}

void CServiciosGUIAplicacion::CapturarRatonSistema(bool capturar) {
    CVentana* ventana = DarVentana();
    capturar ? ventana->CapturarRaton() : ventana->LiberarRaton();
}

void CServiciosGUIAplicacion::DarTamanoPantalla(int32_t* ancho, int32_t* alto) const {
    // Both outputs are written without a check, so neither pointer may be null.
    const CVentana* ventana = DarVentana();
    *ancho = ventana->DarAncho();
    *alto = ventana->DarAlto();
}

CServiciosGUIAplicacion* DarServiciosGUIAplicacion() {
    static CServiciosGUIAplicacion servicios;
    return &servicios;
}
