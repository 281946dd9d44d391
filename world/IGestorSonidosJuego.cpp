/*
 * Keeps the one pointer that the setter replaces and the getter returns.
 */
#include "world/IGestorSonidosJuego.h"

namespace {

IGestorSonidosJuego* servicioSonidos = nullptr;

}  // namespace

// The replaced manager is not deleted here.
void PonerServicioSonidosJuego(IGestorSonidosJuego* gestor) { servicioSonidos = gestor; }

IGestorSonidosJuego* DarServicioSonidosJuego() { return servicioSonidos; }
