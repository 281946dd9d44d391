/*
 * Previews a sequence from the header of the saved game beside it and requests its replay before
 * the mode change; when that save's path cannot be built, no header is read.
 */
#include "frontend/MenuCargarSecuencia.h"

#include "frontend/ServiciosShell.h"

int32_t CMenuCargarSecuencia::LeerCabecera(const char* fichero, TCabeceraPartida* cabecera) {
    char partida[kTamTextoPartida];
    if (!RutaConExtension(fichero, ".gam", partida, sizeof partida)) {
        return 1;
    }
    return DarLectorCabeceras().LeerCabeceraPartida(partida, cabecera);
}

int32_t CMenuCargarSecuencia::CargarSecuencia(const char* ruta) {
    IServiciosShell* shell = DarServiciosShell();
    shell->PedirReproducirSecuencia(ruta);
    shell->CambiarModoAplicacion(1);
    DarConfiguracion()->TipoPartida = kTipoPartidaSecuencia;
    return 0;
}
