#pragma once
// A scenery climate: smoke and forest colours, ground textures, birds, rain, snow or sand storms
// and lightning. Found by its *TIPO.
#include <cstdint>

#include "base/LectorDatos.h"
#include "base/VectorDinamico.h"
#include "defs/LecturaDefiniciones.h"

// Forest colours by forest kind.
constexpr int kNumColoresBosque = 9;

// Weather kinds.
enum : int32_t { CLIMA_LLUVIA = 0, CLIMA_NIEVE = 1, CLIMA_VENTISCA_DESIERTO = 2 };

// Kinds of the smoke trail that walking troops raise.
enum : int32_t {
    TIPO_HUMO_RASTRO_TIERRA = 0,
    TIPO_HUMO_RASTRO_ARENA = 1,
    TIPO_HUMO_RASTRO_NIEVE = 2,
};

struct TTexturaTerreno {
    char nombre[kLongitudTextoDefinicion] = {};
    int32_t valor = 0;
};

struct TDefTipoTerreno {
    TDefTipoTerreno() = default;
    TDefTipoTerreno(const TDefTipoTerreno&) = delete;
    TDefTipoTerreno& operator=(const TDefTipoTerreno&) = delete;

    // Reads the record's block with its defaults. Returns the block's open status, or 1 when
    // out of memory.
    [[nodiscard]] int Leer(CLectorDatos* lector);
    // The value of the last ground texture of that name (without regard to case); 0 when none.
    int32_t BuscarTextura(const char* nombre) const;
    // Frees the colours, textures and bird names and the storage of the vectors.
    void Liberar();

    char tipo[kLongitudTextoDefinicion] = {};
    char tipoPuente[kLongitudTextoDefinicion] = {};
    uint32_t colorHumo = 0;
    uint32_t colorBosqueDefecto = 0;
    uint32_t* coloresBosque = nullptr;           // owned, kNumColoresBosque colours
    CVectorDinamico<TTexturaTerreno*> texturas;  // owned
    CVectorDinamico<char*> pajaros;              // owned names
    int32_t minPajaros = 15;
    int32_t maxPajaros = 25;
    int32_t periodoPajaros = 2000;  // logic ticks
    float probabilidadPajaros = 0.1f;
    int32_t clima = CLIMA_LLUVIA;
    int32_t tiempoMinConLluvia = 900;
    int32_t tiempoMaxConLluvia = 1350;
    int32_t tiempoMinSinLluvia = 900;
    int32_t tiempoMaxSinLluvia = 1350;
    int32_t cantidadRelampagos = 100;
    int32_t tipoHumoRastro = TIPO_HUMO_RASTRO_TIERRA;

private:
    [[nodiscard]] int PonerValoresPorDefecto();
    [[nodiscard]] int LeerClave(int32_t id, CLectorDatos* lector);
    void LeerColorEnBosque(CLectorDatos* lector);
    void LeerHumoRastro(CLectorDatos* lector);
    [[nodiscard]] int AnyadirTextura(CLectorDatos* lector);
    [[nodiscard]] int AnyadirPajaro(CLectorDatos* lector);
};

// Reads a *TIPO_TERRENO record and lists it. Returns 0, or the failure (the record is then
// freed).
[[nodiscard]] int LeerDefTipoTerreno(CLectorDatos* lector);
// Frees a terrain type with what it owns; null is ignored.
void LiberarDefTipoTerreno(TDefTipoTerreno* tipoTerreno);
