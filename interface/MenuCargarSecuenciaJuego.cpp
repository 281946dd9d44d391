#include "interface/MenuCargarSecuenciaJuego.h"

#include "interface/ModoJuegoInterfaz.h"
#include "interface/ServiciosMenuJuego.h"

int32_t CMenuCargarSecuenciaJuego::CargarSecuencia(const char* ruta) {
    IModoJuegoInterfaz* modo = DarModoMenuJuego(this);
    if (modo == nullptr) return 1;
    modo->PedirVolverAlJuego();
    static_cast<void>(modo->PonerPeticion(kPeticionSecuencia, ruta, 0));
    return 0;
}
