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


// Debris: numero pieces a burst, their size, upward speed and fall factors, the spawn ring's
// width, the spread of their cone and their life in units of two seconds.
struct TParamsPiezasRotas {
    uint32_t numero = 14;
    float tamano = 0.1f;
    float subida = 1.0f;
    float gravedad = 1.0f;
    float anchoAnillo = 0.1f;
    float dispersion = 1.4f;
    float duracion = 1.0f;
};

// Destruction dust: ticks until the burst (counted down in place), the ring's width, the puffs'
// base and random lives in milliseconds, how many a burst adds, and the ring's inner radius.
struct TParamsHumoDestruccion {
    uint32_t espera = 1;
    float anchoAnillo = 1.2f;
    uint32_t vidaBase = 500;
    uint32_t vidaAzar = 700;
    uint32_t numero = 40;
    float radioInterior = 0.0f;
};

// Meadow flames: rise per tick, flame size, rate (40 / rate ms between emissions at the least),
// a life factor, and the spawn rectangle around each burning spot.
struct TParamsFuegoPradera {
    float subida = 0.18f;
    float tamano = 0.8f;
    float ritmo = 7.0f;
    float duracion = 0.55f;
    float fondo = 1.0f;
    float ancho = 1.0f;
};

// Meadow smoke: opacity in seconds, rise per tick, growth, rate as for the flames, and the spawn
// rectangle around each burning spot.
struct TParamsHumoPradera {
    float opacidad = 0.1f;
    float subida = 0.1f;
    float crecimiento = 0.6f;
    float ritmo = 1.0f;
    float fondo = 1.0f;
    float ancho = 1.0f;
};

// Water rings: soloEmisor non-zero for an instance that only feeds another one's rings, a value
// kept with them, and the rings' life factor.
struct TParamsOndaAgua {
    int32_t soloEmisor = 0;
    float conservado = 1.0f;
    float duracion = 3.7f;
};

// Magic sparks: clase picks texture, life, size and motion (1, 2, 3 or any other); size, rate and
// scale of the emission; the spawn rectangle used instead of the sources when rectangular is
// non-zero. The second and sixth words are forced to 0.04 and 1.5 when applied; they and the
// seventh are kept unread.
struct TParamsMagia {
    int32_t clase = 0;
    float segundo = 0.18f;
    float tamano = 0.8f;
    float ritmo = 7.0f;
    float escala = 0.5f;
    float sexto = 0.55f;
    float septimo = 0.0f;
    int32_t rectangular = 0;
    float fondo = 1.0f;
    float ancho = 1.0f;
};
