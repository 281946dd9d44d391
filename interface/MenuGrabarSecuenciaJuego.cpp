/*
 * Has the game mode's recorder write the sequence; only a result of 0 resumes play, and a missing
 * mode or recorder returns 1.
 */
#include "interface/MenuGrabarSecuenciaJuego.h"

#include "interface/ModoJuegoInterfaz.h"
#include "interface/ServiciosMenuJuego.h"

int32_t CMenuGrabarSecuenciaJuego::GrabarSecuencia(const char* ruta) {
    IModoJuegoInterfaz* modo = DarModoMenuJuego(this);
    CGrabadorReproductor* grabador = modo != nullptr ? modo->DarGrabadorReproductor() : nullptr;
    if (grabador == nullptr) return 1;
    const int32_t resultado = grabador->GuardarSecuencia(ruta);
    if (resultado == 0) modo->PedirVolverAlJuego();
    return resultado;
}
