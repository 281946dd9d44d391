/*
 * Holds one two-value notice: setting it first discards any waiting one, even when the new one is
 * refused; taking it lowers only the flag.
 */
#include "ai/tactics/AvisoPendiente.h"

void TAvisoPendiente::Reiniciar() {
    pendiente = false;
    primero = 0;
    segundo = 0;
}

int TAvisoPendiente::Poner(int32_t nuevoPrimero, int32_t nuevoSegundo) {
    Reiniciar();
    if (nuevoPrimero == 0 || nuevoSegundo == 0) {
        return 1;
    }
    primero = nuevoPrimero;
    segundo = nuevoSegundo;
    pendiente = true;
    return 0;
}

bool TAvisoPendiente::Tomar() {
    const bool habia = pendiente;
    pendiente = false;
    return habia;
}
