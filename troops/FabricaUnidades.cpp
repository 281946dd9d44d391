/*
 * Turns a save-game class code into a new empty object, using std::nothrow so that a failed
 * allocation gives null.
 */
#include "troops/FabricaUnidades.h"

#include <new>

#include "troops/Critter.h"
#include "world/Ente.h"

CUnidad* CrearUnidadPorTipo(int32_t codigo) {
    switch (codigo) {
    case kCodigoClaseUnidad:
        return new (std::nothrow) CUnidad;
    case kCodigoClaseCritter:
        return new (std::nothrow) CCritter;
    default:
        return nullptr;
    }
}
