#pragma once
// A people a player can lead: the units it recruits, the structures it builds, its centurion's
// promotion levels, its limits on troops, units, explorers and medics, and starting packs of
// troops. Found by its *NOMBRE_RAZA.
#include <cstdint>

#include "base/LectorDatos.h"
#include "base/VectorDinamico.h"
#include "defs/LecturaDefiniciones.h"

struct TDefEstructura;
struct TDefUnidad;

// Race flags: which sound set the race's troops use.
enum : uint32_t {
    FLAG_SONIDO_ROMANO = 0x1,
    FLAG_SONIDO_BARBARO = 0x2,
    FLAG_SONIDO_EGIPCIO = 0x4,
};

// A promotion of the centurion: the experience it needs and the ability it brings.
struct TNivelCenturion {
    int32_t experiencia = 0;
    char habilidad[kLongitudTextoDefinicion] = {};
};

// One line of a starting pack: so many troops of a unit type.
struct TEntradaPack {
    char tropa[kLongitudTextoDefinicion] = {};
    int32_t cantidad = 0;
};

using CPack = CVectorDinamico<TEntradaPack*>;

struct TDefRaza {
    TDefRaza() = default;
    TDefRaza(const TDefRaza&) = delete;
    TDefRaza& operator=(const TDefRaza&) = delete;

    // Reads the record's block. Returns the block's open status, or 1 when out of memory.
    [[nodiscard]] int Leer(CLectorDatos* lector);
    // Whether the structure's *NOMBRE is one of the race's *CONSTRUYE names (without regard to
    // case).
    bool PuedeConstruir(const TDefEstructura* estructura) const;
    // Frees the packs, strings and levels and the storage of the vectors; the units belong to
    // the unit list.
    void Liberar();

    char nombre[kLongitudTextoDefinicion] = {};
    char nombreTraducible[kLongitudTextoDefinicion] = {};
    char guarnicion[kLongitudTextoDefinicion] = {};
    CVectorDinamico<char*> tienda;         // owned strings
    CVectorDinamico<char*> construye;      // owned strings
    CVectorDinamico<TDefUnidad*> genera;   // the units belong to their list
    CVectorDinamico<TNivelCenturion*> nivelesCenturion;  // owned
    TDefUnidad* unidadDegradacion = nullptr;
    TDefUnidad* unidadCenturion = nullptr;
    int32_t maxTropas = 50;
    int32_t maxUnidades = 500;
    int32_t maxExploradores = 5;
    int32_t maxMedicos = 2;
    int32_t cambioPuntosExperiencia = 0;
    int32_t incrementoManaCenturion = 0;
    int32_t incrementoVidaCenturion = 0;
    CVectorDinamico<CPack*> packs;  // owned, with their entries
    // How many transformation effects the race's troops play (the race file lists none yet).
    int32_t numEfectosTransformacion = 0;
    uint32_t flags = 0;

private:
    [[nodiscard]] int LeerClave(int32_t id, CLectorDatos* lector);
    [[nodiscard]] int AnyadirPack(CLectorDatos* lector);
};

// Reads a *RAZA record and lists it. Returns 0, or the failure (the record is then freed).
[[nodiscard]] int LeerDefRaza(CLectorDatos* lector);
// Re-creates the levels and reads the *NIVEL blocks into them. Returns 0, or the status of the
// first level that failed (which ends the list).
[[nodiscard]] int LeerNivelesCenturion(CVectorDinamico<TNivelCenturion*>* niveles,
                                       CLectorDatos* lector);
// Re-creates the pack and appends one entry per *TROPA line. Returns the block's open status.
[[nodiscard]] int LeerPack(CPack* pack, CLectorDatos* lector);
// Frees a race with what it owns; null is ignored.
void LiberarDefRaza(TDefRaza* raza);
