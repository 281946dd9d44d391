/*
 * Each call takes a fresh snapshot; a record kept by the caller does not follow later changes.
 */
#include "app/DatosAplicacion.h"

#include "app/Aplicacion.h"
#include "app/GestorCursores.h"

TDatosAplicacion DarDatosAplicacion() {
    TDatosAplicacion datos;
    datos.displayDevice = DarDisplayDevice();
    datos.cursorHardware = DarGestorCursores()->DarCursorHardware() != nullptr;
    return datos;
}
