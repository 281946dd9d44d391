/*
 * Holds one unowned pointer to the installed loading screen and forwards progress steps to it,
 * doing nothing while it is null.
 */
#include "world/IPantallaCarga.h"

namespace {

IPantallaCarga* servicioPantalla = nullptr;

}  // namespace

void PonerServicioPantallaCarga(IPantallaCarga* pantalla) {
    servicioPantalla = pantalla;
}

IPantallaCarga* DarServicioPantallaCarga() {
    return servicioPantalla;
}

void AvanzarPasoCargaMundo() {
    if (servicioPantalla != nullptr) {
        servicioPantalla->AvanzarPantallaCarga();
    }
}
