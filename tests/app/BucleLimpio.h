#pragma once
// What the main loop reads of the program's globals, clean for a test that counts its steps and
// put back when the test ends: no resynchronisation pending (a game started or loaded in an
// earlier test without a loop to take it would cut a frame's steps to one) and an empty options
// word ("nonStop" or a recording left by an earlier run would change every frame's steps).
#include <cstdint>

#include "app/Aplicacion.h"
#include "app/BucleAplicacion.h"

class CBucleLimpio {
public:
    CBucleLimpio() : opciones_(DarOpcionesAplicacion()) {
        static_cast<void>(TomarResincronizacion());
        PonerOpcionesAplicacion(0);
    }
    ~CBucleLimpio() { PonerOpcionesAplicacion(opciones_); }
    CBucleLimpio(const CBucleLimpio&) = delete;
    CBucleLimpio& operator=(const CBucleLimpio&) = delete;

private:
    uint32_t opciones_;
};
