/*
 * Fills one fixed block of cell offsets and hands them back in order: Crear has to succeed first,
 * Anadir then appends, and Siguiente consumes each point once, with no way back short of another
 * Crear.
 */
#include "base/Celda.h"

#include <cstddef>

#include "base/GestorMemoria.h"

int CPuntosCelda::Crear(int nuevaCapacidad) {
    Destruir();
    if (nuevaCapacidad <= 0) {
        return 1;
    }
    puntos = static_cast<TCelda*>(Reservar(sizeof(TCelda) * static_cast<size_t>(nuevaCapacidad)));
    if (!puntos) {
        return 1;
    }
    capacidad = nuevaCapacidad;
    return 0;
}

void CPuntosCelda::Destruir() {
    Liberar(puntos);
    puntos = nullptr;
    capacidad = num = leidos = 0;
}

void CPuntosCelda::Anadir(int32_t x, int32_t z) {
    // With capacidad 0, as Destruir or a failed Crear leaves it, every point is dropped here.
    if (num < capacidad) {
        puntos[num++] = {x, z};
    }
}

bool CPuntosCelda::Siguiente(const TCelda& centro, TCelda* out) {
    if (leidos >= num) {
        return false;
    }
    const TCelda& p = puntos[leidos++];
    *out = {centro.x + p.x, centro.z + p.z};
    return true;
}
