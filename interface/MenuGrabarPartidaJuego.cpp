/*
 * Saves the game in play through the game mode's recorder, and asks the mode to resume only when
 * the recorder returns 0.
 */
#include "interface/MenuGrabarPartidaJuego.h"

#include "interface/ModoJuegoInterfaz.h"
#include "interface/ServiciosMenuJuego.h"

int32_t CMenuGrabarPartidaJuego::LeerCabecera(const char* fichero, TCabeceraPartida* cabecera) {
    return DarLectorCabeceras().LeerCabeceraPartida(fichero, cabecera);
}

int32_t CMenuGrabarPartidaJuego::GrabarPartida(const char* ruta) {
    IModoJuegoInterfaz* modo = DarModoMenuJuego(this);
    CGrabadorReproductor* grabador = modo != nullptr ? modo->DarGrabadorReproductor() : nullptr;
    // No mode or no recorder counts as a failed save.
    if (grabador == nullptr) return 1;
    const int32_t resultado = grabador->SerializarPartida(ruta, true, false);
    if (resultado == 0) modo->PedirVolverAlJuego();
    return resultado;
}
