#pragma once
// One value of an ability: an absolute amount, or a percentage of a base amount that the caller
// supplies (for example a troop's maximum mana).
#include <cstdint>

class CLectorDatos;

// Where the base amount of a percentage comes from.
enum : int32_t {
    ORIGEN_NINGUNO = 0,
    ORIGEN_MAXIMO_MANA_TROPA = 1,
    ORIGEN_MAXIMO_MANA_TROPA_ENTERA = 2,
    ORIGEN_MAXIMO_MANA_UNIDAD = 3,
};

struct TValorHabilidad {
    // Reads *VALOR ("25" absolute, "%25" percentage), *ORIGEN and *SI_ES_CERO; fields that the
    // block does not name keep their values. Returns the block's open status.
    [[nodiscard]] int Leer(CLectorDatos* lector);
    // The value for a base amount, truncated toward zero.
    int32_t Calcular(float base) const;
    // The value for a base amount.
    float CalcularReal(float base) const;

    bool absoluto = false;
    float valor = 0.0f;
    int32_t siEsCero = 0;
    int32_t origen = 0;
};

// The damage values of an ability; note building before blow.
struct TValoresDanyo {
    TValorHabilidad melee = {};
    TValorHabilidad proyectil = {};
    TValorHabilidad incendio = {};
    TValorHabilidad edificio = {};
    TValorHabilidad golpe = {};
};

// Reads a block of *MELEE, *PROYECTIL, *INCENDIO, *EDIFICIO and *GOLPE value blocks. Returns the
// block's open status.
[[nodiscard]] int LeerValoresDanyo(TValoresDanyo* valores, CLectorDatos* lector);

// A decimal float from the start of a text (sign, digits, point, fraction, exponent), 0 when it
// starts with none; always in the C locale, whatever the user's locale.
float LeerFloatDeTexto(const char* texto);
