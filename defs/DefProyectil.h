#pragma once
// A thrown object (arrow, bolt, stone, pilum, net...): its kind, what its hit does, its look,
// life, defence, shadow and behaviour flags.
#include <cstdint>

#include "defs/Danyo.h"

class CLectorDatos;

// Projectile kinds.
enum : int32_t {
    TIPO_FLECHA = 0,
    TIPO_FLECHA_BALLESTA = 1,
    TIPO_FLECHA_FUEGO = 2,
    TIPO_PIEDRA_CATAPULTA = 3,
    TIPO_PILUM = 4,
    TIPO_FRANCISCA = 5,
    TIPO_RED = 6,
    TIPO_BOLEADORA = 7,
    TIPO_PIEDRA_HONDERO = 8,
};
// What a hit does.
enum : int32_t { TIPO_ACCION_DANYAR = 0, TIPO_ACCION_ATRAPAR = 1 };
// Projectile flags.
enum : uint32_t {
    FLAG_PERMANECER_ESCENARIO = 0x1,
    FLAG_PERSIGUE_TROPA = 0x2,
    FLAG_BOSQUE_INACCESIBLE = 0x4,
    FLAG_REDUCCION_SUELO = 0x8,
};

struct TDefProyectil {
    // Reads the record's block. Returns the block's open status.
    [[nodiscard]] int Leer(CLectorDatos* lector);

    char nombre[kLongitudTextoDefinicion] = {};
    char visual[kLongitudTextoDefinicion] = {};
    char particulas[kLongitudTextoDefinicion] = {};
    float cantidadParticulas = 0.0f;
    int32_t tipo = 0;
    int32_t accion = 0;
    int32_t vidaInicial = 0;
    int32_t tiempoVida = 0;  // logic ticks
    int32_t idSombra = 0;
    float anchoSombra = 0.0f;
    float altoSombra = 0.0f;
    TDanyo* defensa = nullptr;  // owned
    uint32_t flags = 0;
};

// Reads a *PROYECTIL record and lists it. Returns 0, or the failure (nothing listed).
[[nodiscard]] int LeerDefProyectil(CLectorDatos* lector);

// Frees a projectile and what it owns; null is ignored.
void LiberarDefProyectil(TDefProyectil* proyectil);
