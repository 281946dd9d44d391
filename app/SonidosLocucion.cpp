/*
 * Plays a voice line by its code and stops it by handle; without a manager or a readable length,
 * Tocar returns false, plays nothing and leaves both outputs unwritten.
 */
#include "app/SonidosLocucion.h"

#include "app/Aplicacion.h"
#include "app/GestorSonidosJuego.h"

bool CSonidosLocucion::Tocar(const char* codigo, int32_t* sonido, int32_t* milisegundos) {
    CGestorSonidosJuego* gestor = DarGestorSonidosJuego();
    int32_t duracion = 0;
    if (gestor == nullptr || gestor->DarDuracionSample(codigo, &duracion, 0) != 0) {
        return false;
    }
    *sonido = int32_t(gestor->TocarNombre(codigo, 1.0f, 0, 0));
    *milisegundos = duracion;
    return true;
}

void CSonidosLocucion::Parar(int32_t sonido) {
    if (CGestorSonidosJuego* gestor = DarGestorSonidosJuego()) {
        // Turns the integer given out by Tocar back into a handle.
        gestor->Parar(THandleSonido(sonido));
    }
}
