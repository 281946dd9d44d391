#include "interface/MenuGrabarSecuenciaJuego.h"

#include "interface/ModoJuegoInterfaz.h"
#include "interface/ServiciosMenuJuego.h"

int32_t CMenuGrabarSecuenciaJuego::GrabarSecuencia(const char* ruta) {
    IModoJuegoInterfaz* modo = DarModoMenuJuego(this);
    if (modo == nullptr) return 1;
    modo->PedirVolverAlJuego();
    if (CGrabadorReproductor* grabador = modo->DarGrabadorReproductor()) {
        grabador->GuardarSecuencia(ruta);
    }
    return 0;
}
