/*
 * Hands the chosen sequence's path to the running game as a request.
 */
#include "interface/MenuCargarSecuenciaJuego.h"

#include "interface/ServiciosMenuJuego.h"

int32_t CMenuCargarSecuenciaJuego::CargarSecuencia(const char* ruta) {
    return PedirAlJuego(this, kPeticionSecuencia, ruta);
}
