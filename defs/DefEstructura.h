#pragma once
// A building or fortification: its kind (one of the program's fixed names), model, life and
// defences, its footprint (cell and terrain grids), the walkable surface (flat, or arched like a
// bridge), entry, exit and annex points, shadow, and the buttons that build it.
#include <cstdint>

#include "base/LectorDatos.h"
#include "base/Matriz2D.h"
#include "base/VectorDinamico.h"
#include "defs/Danyo.h"
#include "defs/DefUnidad.h"
#include "defs/LecturaDefiniciones.h"

// Structure flags. Names shared with the map's cell flags carry a suffix here; the data files
// keep the plain keywords.
enum : uint32_t {
    FLAG_EMBESTIBLE = 0x1,
    FLAG_ESQUIVABLE_ESTRUCTURA = 0x2,
    FLAG_CONSTRUIBLE_ESTRUCTURA = 0x4,
    FLAG_PERMANECE_AL_DESTRUIR = 0x8,
    FLAG_CONTENEDOR_ESTRUCTURA = 0x10,
    FLAG_DEJA_RUINAS = 0x20,
    FLAG_USA_ENTRADA = 0x40,
    FLAG_USA_SALIDA = 0x80,
    FLAG_USA_ANEXO = 0x100,
    FLAG_ROTABLE = 0x200,
    FLAG_NO_ATACABLE = 0x400,
};

// Shapes of the walkable surface.
enum : int32_t { FUNCION_PLANA = 0, FUNCION_PARABOLICA = 1 };

// Bonus of every kind of a structure that states none.
constexpr int32_t kBonusDefensaEstructura = 90;

struct TPuntoSuperficie {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct TDefEstructura {
    TDefEstructura() = default;
    TDefEstructura(const TDefEstructura&) = delete;
    TDefEstructura& operator=(const TDefEstructura&) = delete;

    // Reads the record's block with its defaults and works out its surface. Returns the
    // block's open status, or 1 when out of memory.
    [[nodiscard]] int Leer(CLectorDatos* lector);
    // Defaults of every field; the damage records are made when missing, the grids emptied and
    // the two vectors re-created. Returns 1 when out of memory.
    [[nodiscard]] int PonerValoresPorDefecto();
    // Corners, width and, for an arched surface, the parabola through its surface points.
    void CalcularSuperficie();
    // Height of the walkable surface at x measured from its first corner.
    float DarAlturaSuperficie(float x) const;
    // Square of the surround radius: from the two widths when both are set, else the single one.
    float DarRadioRodeo2() const;
    // The name of a structure flag; null when the value is none of them.
    static const char* DarNombreFlag(uint32_t flag);
    // Frees the damage records, grids and vectors.
    void Liberar();

    char nombre[kLongitudTextoDefinicion] = {};
    const char* tipo = nullptr;  // interned
    char representacion[kLongitudTextoDefinicion] = {};
    char nombreTraducible[kLongitudTextoDefinicion] = {};
    CVectorDinamico<TParFloat> posiciones;
    CVectorDinamico<TPuntoSuperficie> puntosSuperficie;
    CMatriz2D<uint8_t> sombra;
    CMatriz2D<uint32_t> terrenos;
    CMatriz2D<bool> casillas;
    float centroRodeo[2] = {};
    TParFloat esquinasSuperficie[4] = {};
    float puntoEntrada[3] = {};
    float puntoSalida[3] = {};
    float puntoAnexo[3] = {};
    uint32_t flags = 0;
    int32_t vida = 1;
    int32_t maxReparar = 15;
    int32_t maxConstruir = 30;
    int32_t funcionSuperficie = FUNCION_PLANA;
    float anchoSuperficie = 0.0f;
    float anchoRodeo = 0.0f;
    float factorConstruccion = 0.0f;
    float factorReparacion = 50.0f;
    float altoPiso = 0.0f;
    float altoSuperficie = 0.0f;
    TDanyo* defensas = nullptr;      // owned
    TDanyo* bonusDefensa = nullptr;  // owned
    int32_t coordIcono[2] = {};
    int32_t idTexIcono = 0;
    int32_t coordPIcono[2] = {};
    int32_t idTexPIcono = 0;
    int32_t coordConstruir[2] = {};
    int32_t idTexConstruir = 0;
    int32_t coordPConstruir[2] = {};
    int32_t idTexPConstruir = 0;
    int32_t capacidadCarga = 0;
    int32_t maxTropas = 0;
    int32_t idSombra = -1;
    float anchoSombra = 0.0f;
    float altoSombra = 0.0f;
    float desplSombra[3] = {};
    float ejeAjusteX = 0.0f;
    float ejeAjusteY = 0.0f;
    float anchoRodeoX = 0.0f;
    float anchoRodeoY = 0.0f;
    float bonusVision = 0.0f;
    float factorDispersion = 0.0f;
    float parabola[3] = {};  // a, b, c of a x^2 + b x + c
    float valorFuncion = 0.0f;

private:
    int LeerClave(int32_t id, CLectorDatos* lector);
    bool LeerCampoSimple(int32_t id, CLectorDatos* lector);
};

// Reads an *ESTRUCTURA record and lists it. Returns 0, or the failure
// (the record is then freed).
[[nodiscard]] int LeerDefEstructura(CLectorDatos* lector);
// Frees a structure with what it owns; null is ignored.
void LiberarDefEstructura(TDefEstructura* estructura);
