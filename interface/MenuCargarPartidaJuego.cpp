#include "interface/MenuCargarPartidaJuego.h"

#include "interface/ModoJuegoInterfaz.h"
#include "interface/ServiciosMenuJuego.h"

// The request follows the resume, which it replaces: the game loads instead of going on.
int32_t CMenuCargarPartidaJuego::CargarPartida(const char* ruta) {
    IModoJuegoInterfaz* modo = DarModoMenuJuego(this);
    if (modo == nullptr) return 1;
    modo->PedirVolverAlJuego();
    static_cast<void>(modo->PonerPeticion(kPeticionCargarPartida, ruta, 0));
    return 0;
}
