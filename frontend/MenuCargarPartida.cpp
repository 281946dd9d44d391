/*
 * Reads a saved game's header for the preview and, to load the game, leaves the request with the
 * shell before switching the application mode.
 */
#include "frontend/MenuCargarPartida.h"

#include "frontend/ServiciosShell.h"

int32_t CMenuCargarPartida::LeerCabecera(const char* fichero, TCabeceraPartida* cabecera) {
    return DarLectorCabeceras().LeerCabeceraPartida(fichero, cabecera);
}

int32_t CMenuCargarPartida::CargarPartida(const char* ruta) {
    IServiciosShell* shell = DarServiciosShell();
    shell->PedirCargarPartida(ruta);
    shell->CambiarModoAplicacion(1);
    DarConfiguracion()->TipoPartida = kPartidaMision;
    return 0;
}
