#pragma once
// The set-ups game code gives the fire and smoke effects it launches, each with the values an
// effect of that type starts with when it is given none. The 3D engine turns them into the
// particles' own settings.
#include <cstdint>

// Fire: rise per tick, flame size, emission rate, the spawn ring's width and inner radius, a
// life factor, and the spawn rectangle used instead of the ring when rectangular is non-zero.
struct TParamsEfectoFuego {
    float subida = 0.18f;
    float tamano = 0.8f;
    float ritmo = 7.0f;  // at least 0.01
    float anchoAnillo = 0.5f;
    float duracion = 0.55f;
    float radioMinimo = 0.0f;
    int32_t rectangular = 0;
    float fondo = 1.0f;
    float ancho = 1.0f;
};

// Arrow smoke: opacity time factor, rise per tick, and a third value kept with them.
struct TParamsHumoFlecha {
    float duracion = 1.0f;
    float subida = 0.01f;
    float tercero = 1.0f;
};

// Impact puffs: one burst of numero puffs on a ring.
struct TParamsHumoImpacto {
    float radioMinimo = 0.3f;
    float opacidad = 1.0f;
    float tamano = 0.25f;
    float crecimiento = 0.6f;
    uint32_t numero = 40;
    float subida = 0.035f;
    float anchoAnillo = 0.0f;
};

// Black smoke: opacity in seconds, rise per tick, ring width, growth, and the spawn rectangle
// used instead of the ring when rectangular is non-zero.
struct TParamsEfectoHumo {
    float opacidad = 0.1f;
    float subida = 0.1f;
    float anchoAnillo = 0.6f;
    float crecimiento = 0.6f;
    int32_t rectangular = 0;
    float fondo = 1.0f;
    float ancho = 1.0f;
};

// The smoke trail of moving things: its size, and clase 1 for the second puff texture.
struct TParamsHumoRastro {
    float tamano = 1.0f;
    int32_t clase = 0;
};

