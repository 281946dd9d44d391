#pragma once
// A particle generator of the mission (chimney smoke, a fire): where it stands, its size and kind,
// and the effect instance that plays it.
#include <cstdint>

#include "base/Vector3.h"

enum TTipoGenerador : int32_t {
    GENERADOR_HUMO_CHIMENEA = 0,
    GENERADOR_FUEGO = 1,
};

struct TGeneradorParticulas {
    TVector3 posicion;
    float escala = 1.0f;
    int32_t tipo = GENERADOR_HUMO_CHIMENEA;
    int32_t valor = -1;
    int32_t idEfecto = -1;  // -1: no effect plays it
    uint8_t flag = 0;
};
