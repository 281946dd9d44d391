#pragma once
// The small tables that give a unit type's base (an interned name, compared by its pointer) the
// number of a class: behaviours, soldier bodies. The first entry naming the base decides.
#include <cstddef>
#include <cstdint>

#include "world/NombresInternos.h"

struct TTipoPorBase {
    const char* base;
    int32_t tipo;
};

// The number of the first entry whose interned name is the base; -1 for none or no base.
template <size_t N>
int32_t BuscarTipoPorBase(const TTipoPorBase (&tabla)[N], const char* base) {
    for (const TTipoPorBase& entrada : tabla) {
        if (base && InternarNombre(entrada.base) == base) {
            return entrada.tipo;
        }
    }
    return -1;
}
