/*
 * Takes the preview header from the sequence file itself and starts playback through the shell's
 * alternative replay request, made before the mode change.
 */
#include "frontend/MenuCargarSecuenciaSIN.h"

#include "frontend/ServiciosShell.h"

int32_t CMenuCargarSecuenciaSIN::LeerCabecera(const char* fichero, TCabeceraPartida* cabecera) {
    return DarLectorCabeceras().LeerCabeceraSecuencia(fichero, cabecera);
}

int32_t CMenuCargarSecuenciaSIN::CargarSecuencia(const char* ruta) {
    IServiciosShell* shell = DarServiciosShell();
    shell->PedirReproducirSecuenciaAlt(ruta);
    shell->CambiarModoAplicacion(1);
    DarConfiguracion()->TipoPartida = kTipoPartidaSecuencia;
    return 0;
}
