/*
 * Keeps one function pointer that makes cinematic players; swapping it returns the previous one,
 * so a caller can restore it.
 */
#include "world/IReproductorCinematica.h"

namespace {

TCrearReproductorCinematica creador = nullptr;

}  // namespace

TCrearReproductorCinematica PonerCreadorReproductorCinematica(TCrearReproductorCinematica crear) {
    const TCrearReproductorCinematica anterior = creador;
    creador = crear;
    return anterior;
}

IReproductorCinematica* CrearReproductorCinematica() {
    return creador ? creador() : nullptr;
}
