#pragma once
// A weapon: one way a unit type attacks in one of its states, with its ranges, rate, damage,
// area effect, ammunition and projectile flight.
#include <cstdint>

#include "defs/Danyo.h"

class CLectorDatos;
class CDefFormacion;

// How the damage of a weapon is dealt.
enum : int32_t { DANYO_AREA = 0, DANYO_MOVIMIENTO = 1, DANYO_FINAL = 2 };
// Weapon types.
enum : int32_t { TIPO_CC = 0, TIPO_DISTANCIA = 1 };
// Damage typologies.
enum : int32_t { CUERPO_A_CUERPO = 0, IMPACTO = 1, PROYECTIL = 2, FUEGO = 3 };

// Weapon flags.
enum : uint32_t {
    FLAG_ARMA_FUEGO = 0x1,
    FLAG_ARMA_DESMANTELAR = 0x2,
    FLAG_ARMA_CUERPO_A_CUERPO = 0x4,
    FLAG_ARMA_DEFENSA_MAQUINA = 0x8,
    FLAG_ARMA_METRALLA = 0x10,
    FLAG_ARMA_NOCARGA = 0x20,
    FLAG_ARMA_CONTENEDOR = 0x40,
    FLAG_ARMA_CALCULAR_ALTURA = 0x80,
};

// Logic ticks per second of the weapon rate: one tick is 66 ms.
constexpr float kTicksPorSegundoRitmo = 15.151515f;
// Seconds between attacks of a weapon that does not give its *RITMO.
constexpr float kRitmoPorDefecto = 1.0f;

struct TDefArma {
    // Reads the record's block. Returns 0, or the status that failed it.
    [[nodiscard]] int Leer(CLectorDatos* lector);
    // Damage of one tick of continuous attack, fire left out; 0 when below 1.
    int32_t DanyoPorTick() const;

    bool fuegoAliado = false;
    bool infinito = false;
    char estado[kLongitudTextoDefinicion] = {};
    char municion[kLongitudTextoDefinicion] = {};
    char objeto[kLongitudTextoDefinicion] = {};
    char tipoVuelo[kLongitudTextoDefinicion] = {};
    char unidad[kLongitudTextoDefinicion] = {};
    char raza[kLongitudTextoDefinicion] = {};
    float coefAreaA = 0.0f;
    float coefAreaB = 0.0f;
    float distanciaEmbestida = 0.0f;
    float mult = 0.0f;
    float radioArea = 0.0f;
    float rangoMax = 0.0f;
    float rangoMin = 0.0f;
    float ritmo = 0.0f;    // attacks per tick
    float periodo = 0.0f;  // ticks between attacks
    int32_t precision = 0;
    int32_t tipoDanyo = 0;
    int32_t usos = 0;
    int32_t tipo = 0;
    int32_t velVuelo = 0;
    int32_t zonaInf = 0;
    int32_t tipologiaDanyo = 0;
    TDanyo danyo = {};
    uint32_t flags = 0;
};

// Reads an *ARMA record and registers the weapon with its unit type. Returns 0, or the failure
// (the weapon is then discarded).
[[nodiscard]] int LeerDefArma(CLectorDatos* lector);

// Reads a weapon flag name (as *FLAG of a weapon takes it) and ORs its value into the flags; an
// unknown name adds nothing and shows the warning. Returns whether the name was known.
bool LeerFlagArma(CLectorDatos* lector, const char* aviso, uint32_t* flags);

// The damage of a weapon against a defence, each side with its formation's bonuses (either may
// be null); per tick scales it by the weapon's rate. 0 when below 1.
int32_t CalcularDanyoArmaContraDefensa(const TDefArma& arma, const CDefFormacion* atacante,
                                       const TDanyo& defensa, const CDefFormacion* defensor,
                                       bool porTick);
