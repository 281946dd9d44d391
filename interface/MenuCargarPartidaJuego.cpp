/*
 * Passes the save's path to PedirAlJuego and returns its result unchanged.
 */
#include "interface/MenuCargarPartidaJuego.h"

#include "interface/ServiciosMenuJuego.h"

int32_t CMenuCargarPartidaJuego::CargarPartida(const char* ruta) {
    return PedirAlJuego(this, kPeticionCargarPartida, ruta);
}
