#include "base/CursorEspera.h"

bool EsperarMensaje() {
    plat::Message mensaje;
    plat::WaitMessage(mensaje);
    if (mensaje.id == plat::msg::Quit) return false;
    plat::DispatchMessage(mensaje);
    return true;
}
