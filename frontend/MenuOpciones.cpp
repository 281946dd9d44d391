/*
 * Refreshes the sound options button's enabled state on each activation.
 */
#include "frontend/MenuOpciones.h"

#include "frontend/ServiciosShell.h"

void CMenuOpciones::Activar() {
    CMenuVentana::Activar();
    HabilitarHijo("OpcionesSonido", DarServiciosShell()->SonidoIniciado());
}
