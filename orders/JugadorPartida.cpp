/*
 * Allocates and frees player arrays whose entries own their start troops, so an array needs its
 * true count until it is freed.
 */
#include "orders/JugadorPartida.h"

#include <cstring>

#include "base/GestorMemoria.h"

TJugadorPartida* NuevoArrayJugadores(int32_t cuenta) {
    if (cuenta < 1 || cuenta > kMaxJugadoresPartida) {
        return nullptr;
    }
    const size_t tam = sizeof(TJugadorPartida) * size_t(cuenta);
    auto* jugadores = static_cast<TJugadorPartida*>(Reservar(tam));
    if (jugadores != nullptr) {
        std::memset(static_cast<void*>(jugadores), 0, tam);
    }
    return jugadores;
}

void LiberarArrayJugadores(TJugadorPartida*& jugadores, int32_t& cuenta) {
    if (jugadores != nullptr) {
        // Troops go first: their pointers live in the array freed next, unreadable afterwards.
        for (int32_t i = 0; i < cuenta; ++i) {
            Liberar(jugadores[i].tropas);
        }
        Liberar(jugadores);
    }
    jugadores = nullptr;
    cuenta = 0;
}
