#pragma once
// Troop types as the computer players think of them: for one race, named groups of unit
// definitions, each unit with its share of the group; and troop blocks, required mixes of such
// groups. Read from "Def\defTipoTropas.dat" into the mission's AI data.
#include <cstdint>

#include "base/Lista.h"
#include "base/TablaHash.h"
#include "defs/LecturaDefiniciones.h"

class CGrupoTipoTropa;
class CTropa;
struct TDefRaza;
struct TDefUnidad;

// Unit entry flags.
enum : uint8_t { FLAG_NO_ENTRENABLE = 0x1 };
// Block entry flags.
enum : int32_t { FLAG_BLOQUE_NECESARIO = 0x1, FLAG_BLOQUE_UNICO = 0x2 };

constexpr int kCubetasGruposTipoTropa = 100;

// A unit of a group with its share (count) and its power.
struct TUnidadTipoTropa {
    TDefUnidad* unidad = nullptr;
    int32_t cantidad = 0;
    bool maquina = false;
    int32_t potencia = 0;
    uint8_t flags = 0;
    bool disponible = false;  // scratch of ElegirUnidadEntrenable
    CGrupoTipoTropa* grupo = nullptr;
};

// The unit's *INCREMENTO_ENTRENAMIENTO: how many soldiers one training adds.
int32_t DarIncrementoEntrenamiento(const TUnidadTipoTropa* entrada);

class CGrupoTipoTropa {
public:
    CGrupoTipoTropa() = default;
    ~CGrupoTipoTropa();
    CGrupoTipoTropa(const CGrupoTipoTropa&) = delete;
    CGrupoTipoTropa& operator=(const CGrupoTipoTropa&) = delete;

    // Whether an entry has the troop's unit definition.
    bool ContieneTropa(const CTropa* tropa) const;
    // The first entry whose unit's stored type is that very pointer (DarNombreTipoUnidad).
    TUnidadTipoTropa* BuscarPorTipo(const char* tipo);
    // The first entry whose unit's race is exactly that one.
    TUnidadTipoTropa* BuscarPorRaza(const char* raza);
    // Sum over entries of power x count / 100, each quotient truncated (32-bit arithmetic that
    // wraps, as counts from the file may be anything).
    int32_t DarPotencia();
    // An entry drawn from the lock-step generator by the counts; the last one when no count
    // wins; null for a group without entries.
    TUnidadTipoTropa* ElegirUnidadAleatoria();
    // As ElegirUnidadAleatoria among the units the civilization may train now (asked through
    // its PuedeEntrenar with the unit and its training increment).
    template <class TCivilizacion>
    TUnidadTipoTropa* ElegirUnidadEntrenable(const TCivilizacion* civilizacion);
    template <class TCivilizacion>
    bool HayUnidadEntrenable(const TCivilizacion* civilizacion);

    char nombre[kLongitudTextoDefinicion] = {};
    CLista<TUnidadTipoTropa*> unidades;  // owned
    bool base = false;

private:
    bool ContieneUnidad(const TDefUnidad* unidad) const;
    // The first entry (available only when asked) with a positive count at which the running
    // sum of counts reaches the draw of the total; else the last entry.
    TUnidadTipoTropa* ElegirPorCantidades(bool soloDisponibles);
};

class CDefTipoTropa {
public:
    CDefTipoTropa() = default;
    ~CDefTipoTropa();
    CDefTipoTropa(const CDefTipoTropa&) = delete;
    CDefTipoTropa& operator=(const CDefTipoTropa&) = delete;

    // Makes the empty group index. Returns 1 when out of memory.
    [[nodiscard]] int Init();
    // Lists the group and indexes it unless a group of its name is indexed. Returns 1 (group
    // not taken) when out of memory.
    [[nodiscard]] int AnyadirGrupo(CGrupoTipoTropa* grupo);
    // The first group of exactly that name; null for none or a null name.
    CGrupoTipoTropa* BuscarGrupo(const char* nombre) const;
    // Whether the named group holds the troop's unit definition.
    bool TropaEnGrupo(const CTropa* tropa, const char* grupo) const;
    // The first group (base groups only when asked) holding the troop's unit definition.
    CGrupoTipoTropa* BuscarGrupoDeTropa(const CTropa* tropa, bool soloBase);

    char nombre[kLongitudTextoDefinicion] = {};
    TDefRaza* raza = nullptr;
    CTablaHash<CGrupoTipoTropa*> indiceGrupos;
    CLista<CGrupoTipoTropa*> grupos;  // owned, in file order
};

struct TEntradaBloqueTropas {
    char grupo[kLongitudTextoDefinicion] = {};
    int32_t cantidad = 0;
    int32_t flags = 0;
};

class CDefBloqueTropas {
public:
    CDefBloqueTropas() = default;
    ~CDefBloqueTropas();
    CDefBloqueTropas(const CDefBloqueTropas&) = delete;
    CDefBloqueTropas& operator=(const CDefBloqueTropas&) = delete;

    char nombre[kLongitudTextoDefinicion] = {};
    CLista<TEntradaBloqueTropas*> grupos;  // owned
    int32_t total = 0;
};

class CTiposTropa {
public:
    CTiposTropa() = default;
    ~CTiposTropa();
    CTiposTropa(const CTiposTropa&) = delete;
    CTiposTropa& operator=(const CTiposTropa&) = delete;

    // The first troop type of exactly that name whose race is exactly that race.
    CDefTipoTropa* BuscarTipo(const char* nombre, const char* raza);
    // The first troop block of exactly that name.
    CDefBloqueTropas* BuscarBloque(const char* nombre);

    bool cargado = false;
    CLista<CDefTipoTropa*> tipos;      // owned
    CLista<CDefBloqueTropas*> bloques;  // owned
};

// Reads "Def\defTipoTropas.dat". Returns 0, or 1 when it cannot be opened, holds no troop type
// or block, or a record fails.
[[nodiscard]] int CargarTiposTropa(CTiposTropa* tipos);
// Reads a troop types file. Returns 0 (the object is then loaded) or 1.
[[nodiscard]] int LeerFicheroTiposTropa(CTiposTropa* tipos, const char* fichero);
// Frees every troop type and block and clears the loaded flag.
void LiberarTiposTropa(CTiposTropa* tipos);

template <class TCivilizacion>
TUnidadTipoTropa* CGrupoTipoTropa::ElegirUnidadEntrenable(const TCivilizacion* civilizacion) {
    for (CIteradorLista<TUnidadTipoTropa*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        TUnidadTipoTropa* entrada = it.DarElemento();
        entrada->disponible =
            civilizacion->PuedeEntrenar(entrada->unidad, DarIncrementoEntrenamiento(entrada));
    }
    return ElegirPorCantidades(true);
}

template <class TCivilizacion>
bool CGrupoTipoTropa::HayUnidadEntrenable(const TCivilizacion* civilizacion) {
    for (CIteradorLista<TUnidadTipoTropa*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        TUnidadTipoTropa* entrada = it.DarElemento();
        if (civilizacion->PuedeEntrenar(entrada->unidad, DarIncrementoEntrenamiento(entrada))) {
            return true;
        }
    }
    return false;
}
