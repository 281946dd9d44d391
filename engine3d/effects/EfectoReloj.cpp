/*
 * Turns elapsed milliseconds into as many emissions as are due, then passes the tick to the base
 * effect.
 */
#include "engine3d/effects/EfectoReloj.h"

void CEfectoReloj::ReiniciarReloj() {
    reiniciar = true;
    ultima = 0;
    siguiente = 0;
}

void CEfectoReloj::Actualizar(uint32_t tiempoMs) {
    if (activo && !parando) {
        if (reiniciar) {
            ultima = tiempoMs;
            reiniciar = false;
        }
        // After a restart both sides are 0, so the first emission waits for a later tick.
        while (tiempoMs - ultima > siguiente) {
            Emitir();
            ultima += siguiente;
            siguiente = SiguienteIntervalo();
        }
    }
    CEfecto::Actualizar(tiempoMs);
}

void CEfectoReloj::Activar(bool activar) {
    if (activar && !activo) {
        reiniciar = true;
    }
    CEfecto::Activar(activar);
}
