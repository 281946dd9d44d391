#pragma once
// What two runs of a skirmish compare: the world's saved block without what only this machine's
// player keeps, then the game generator's seed; and the world's ticks up to a tick.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "orders/Aleatorio.h"
#include "tests/app/SumaMundo.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "world/Mundo.h"

namespace prueba {

// The block is written through the file at ruta.
inline TBytesArchivo HuellaEscaramuza(CMundo& mundo, const std::string& ruta) {
    TBytesArchivo bytes;
    {
        suma_mundo::CSinVistaLocal sinVistaLocal(mundo);
        bytes = GuardarMundo(&mundo, ruta);
    }
    EXPECT_FALSE(bytes.empty()) << "the world refused its own save";
    const uint32_t semilla = DarSemillaAleatorio();
    for (int b = 0; b < 4; b++) {
        bytes.push_back(static_cast<uint8_t>(semilla >> (8 * b)));
    }
    return bytes;
}

// Ticks of the world from where it stands up to the tick.
inline void JugarEscaramuza(CMundo& mundo, int hasta) {
    while (mundo.DarTicks() < hasta) {
        mundo.Actualizar();
    }
}

}  // namespace prueba
