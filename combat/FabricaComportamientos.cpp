/*
 * Turns numbers into new behaviours and brains, and unit types into those numbers. Two constant
 * tables pair a number with a maker function; one linear search serves both, and the
 * family-specific creators check the number before they hand it on. The lookups by unit type work
 * the other way, from the type's base name or its no-attack flag to a number, so a new troop or
 * soldier takes a lookup first and a creation second. Nothing here keeps state between calls, and
 * the new object belongs to the caller.
 */
#include "combat/FabricaComportamientos.h"

#include <new>

#include "combat/ComportamientoProyectil.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoTropaBallesta.h"
#include "combat/ComportamientoTropaCaballeriaPesada.h"
#include "combat/ComportamientoTropaCatapulta.h"
#include "combat/ComportamientoTropaCazador.h"
#include "combat/ComportamientoTropaCenturion.h"
#include "combat/ComportamientoTropaDistancia.h"
#include "combat/ComportamientoTropaEmbestida.h"
#include "combat/ComportamientoTropaEscala.h"
#include "combat/ComportamientoTropaGermana.h"
#include "combat/ComportamientoTropaInfanteriaLigera.h"
#include "combat/ComportamientoTropaInfanteriaPesada.h"
#include "combat/ComportamientoTropaPartha.h"
#include "combat/ComportamientoTropaPiquero.h"
#include "combat/ComportamientoTropaSinAtaque.h"
#include "combat/ComportamientoTropaTorreAsalto.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/ComportamientoUnidadArquero.h"
#include "combat/ComportamientoUnidadCaballeriaPesada.h"
#include "combat/ComportamientoUnidadCenturion.h"
#include "combat/ComportamientoUnidadEspadon.h"
#include "combat/ComportamientoUnidadGermana.h"
#include "combat/ComportamientoUnidadHondero.h"
#include "combat/ComportamientoUnidadInfanteriaLigera.h"
#include "combat/ComportamientoUnidadInfanteriaPesada.h"
#include "combat/ComportamientoUnidadPartha.h"
#include "combat/ComportamientoUnidadPiquero.h"
#include "combat/ComportamientoUnidadPiqueroElite.h"
#include "combat/ComportamientoUnidadSinAtaque.h"
#include "combat/TipoPorBase.h"
#include "defs/DefUnidad.h"
#include "combat/CerebroFamiliar.h"
#include "troops/CerebroArdilla.h"
#include "troops/CerebroCiervo.h"
#include "troops/CerebroCiervoMiedoso.h"
#include "troops/CerebroPajaro.h"
#include "troops/CerebroPeces.h"
#include "troops/CerebroTropa.h"
#include "world/NombresInternos.h"

namespace {

// A class of a family and the number it is made under.
template <class TBase>
struct TClase {
    // The search key. It has to be unique within a table, because the search stops at the first
    // match.
    int32_t tipo;
    TBase* (*crear)();
};

// The pointer is converted to TBase here, so makers of different classes share one function type
// and fit in one table. Being nothrow, a failed allocation comes back as null instead of as an
// exception.
template <class TBase, class T>
TBase* Nuevo() {
    return new (std::nothrow) T;
}

// The base classes take their number from their maker.
template <class TBase, class T, int32_t N>
TBase* NuevoDeTipo() {
    // N is a template argument rather than a parameter, so the maker still takes nothing and
    // matches the type of crear.
    return new (std::nothrow) T(N);
}

// The number is read from the class's own kTipo, so a table line cannot disagree with its class.
// Lines written out by hand name their constant instead.
template <class T>
constexpr TClase<CComportamiento> Comportamiento() {
    return {T::kTipo, Nuevo<CComportamiento, T>};
}

// Every behaviour class, one line each.
constexpr TClase<CComportamiento> kComportamientos[] = {
    Comportamiento<CComportamientoTropaEmbestida>(),
    Comportamiento<CComportamientoTropaDistancia>(),
    Comportamiento<CComportamientoTropaBallesta>(),
    Comportamiento<CComportamientoTropaCatapulta>(),
    Comportamiento<CComportamientoTropaCazador>(),
    Comportamiento<CComportamientoTropaCenturion>(),
    Comportamiento<CComportamientoTropaGermana>(),
    Comportamiento<CComportamientoTropaPartha>(),
    Comportamiento<CComportamientoTropaCaballeriaPesada>(),
    Comportamiento<CComportamientoTropaEscala>(),
    Comportamiento<CComportamientoTropaInfanteriaLigera>(),
    Comportamiento<CComportamientoTropaInfanteriaPesada>(),
    Comportamiento<CComportamientoTropaPiquero>(),
    Comportamiento<CComportamientoTropaTorreAsalto>(),
    {kComportamientoTropa, NuevoDeTipo<CComportamiento, CComportamientoTropa, kComportamientoTropa>},
    Comportamiento<CComportamientoTropaSinAtaque>(),
    {kComportamientoProyectil, Nuevo<CComportamiento, CComportamientoProyectil>},
    {kComportamientoUnidad,
     NuevoDeTipo<CComportamiento, CComportamientoUnidad, kComportamientoUnidad>},
    Comportamiento<CComportamientoUnidadArquero>(),
    Comportamiento<CComportamientoUnidadCenturion>(),
    Comportamiento<CComportamientoUnidadGermana>(),
    Comportamiento<CComportamientoUnidadPartha>(),
    Comportamiento<CComportamientoUnidadCaballeriaPesada>(),
    Comportamiento<CComportamientoUnidadEspadon>(),
    Comportamiento<CComportamientoUnidadHondero>(),
    Comportamiento<CComportamientoUnidadInfanteriaLigera>(),
    Comportamiento<CComportamientoUnidadInfanteriaPesada>(),
    Comportamiento<CComportamientoUnidadPiquero>(),
    Comportamiento<CComportamientoUnidadPiqueroElite>(),
    Comportamiento<CComportamientoUnidadSinAtaque>(),
};

// Every brain class, one line each.
constexpr TClase<CCerebro> kCerebros[] = {
    {kTipoCerebroArdilla, Nuevo<CCerebro, CCerebroArdilla>},
    {kTipoCerebroCiervo, Nuevo<CCerebro, CCerebroCiervo>},
    {kTipoCerebroCiervoMiedoso, Nuevo<CCerebro, CCerebroCiervoMiedoso>},
    {kTipoCerebroPajaro, Nuevo<CCerebro, CCerebroPajaro>},
    {kTipoCerebroPeces, Nuevo<CCerebro, CCerebroPeces>},
    {kTipoCerebroCritter, Nuevo<CCerebro, CCerebroCritter>},
    {kTipoCerebroTropa, Nuevo<CCerebro, CCerebroTropa>},
    {kTipoCerebroFamiliar, Nuevo<CCerebro, CCerebroFamiliar>},
};

// Troops: the first base that matches decides.
constexpr TTipoPorBase kTiposTropa[] = {
    {"ARQUERO", 1},          {"CABALLERIA_ARQUERA", 1}, {"HONDERO", 1},
    {"BALLESTA_MOVIL", 2},   {"CATAPULTA", 3},          {"CAZADOR", 4},
    {"CENTURION", 5},        {"CENTURION_A_PIE", 5},    {"CABALLERIA_GERMANA", 6},
    {"CABALLERIA_PARTHA", 7}, {"CABALLERIA_PESADA", 8}, {"CUADRIGA", 8},
    {"ESCALA", 9},           {"INFANTERIA_LIGERA", 10}, {"GLADIADOR", 10},
    {"GALO_ESPADON", 10},    {"INFANTERIA_PESADA", 11}, {"PIQUERO", 12},
    {"PIQUERO_ELITE", 12},   {"TORRE_ASALTO", 13},     {"LOBO", 10},
};

// Soldiers: the name wins over FLAG_NO_ATAQUE.
constexpr TTipoPorBase kTiposUnidad[] = {
    {"ARQUERO", 18},           {"INFANTERIA_LIGERA", 25}, {"INFANTERIA_PESADA", 26},
    {"PIQUERO", 27},           {"CABALLERIA_PESADA", 22}, {"CABALLERIA_ARQUERA", 18},
    {"CENTURION", 19},         {"CENTURION_A_PIE", 19},   {"LOBO", 25},
    {"GLADIADOR", 25},         {"GALO_ESPADON", 23},      {"PIQUERO_ELITE", 28},
    {"HONDERO", 24},           {"CUADRIGA", 22},          {"CAZADOR", 18},
    {"CABALLERIA_PARTHA", 21}, {"CABALLERIA_GERMANA", 20},
};

// N is deduced from the array, so a table can gain a line without a count to update. A number
// without a line gives null.
template <class TBase, size_t N>
const TClase<TBase>* BuscarClase(const TClase<TBase> (&tabla)[N], int32_t tipo) {
    for (const TClase<TBase>& clase : tabla) {
        if (clase.tipo == tipo) {
            return &clase;
        }
    }
    return nullptr;
}

// Null has two causes that the caller cannot tell apart: no line for the number, or no memory for
// the object.
template <class TBase, size_t N>
TBase* Crear(const TClase<TBase> (&tabla)[N], int32_t tipo) {
    const TClase<TBase>* clase = BuscarClase(tabla, tipo);
    return clase ? clase->crear() : nullptr;
}

// The type must not be null; both callers return early for a null type before they ask.
bool SinAtaque(const TDefUnidad* tipo) {
    return (tipo->flags & FLAG_NO_ATAQUE) != 0;
}

}  // namespace

CComportamiento* CrearComportamiento(int32_t tipo) {
    return Crear(kComportamientos, tipo);
}

// The range check is what makes the downcast valid, since static_cast tests nothing at run time:
// 16 would give a projectile behaviour and 17 a soldier's. A null from the table passes through
// the cast as null.
CComportamientoTropa* CrearComportamientoTropa(int32_t tipo) {
    if (tipo < 0 || tipo > kComportamientoTropaSinAtaque) {
        return nullptr;
    }
    return static_cast<CComportamientoTropa*>(CrearComportamiento(tipo));
}

// Same guard as for troops, from the other side: 14 is in the table but is a troop behaviour, so
// it is refused here before the cast.
CComportamientoUnidad* CrearComportamientoUnidad(int32_t tipo) {
    if (tipo < kComportamientoUnidad || tipo > kComportamientoUnidadSinAtaque) {
        return nullptr;
    }
    return static_cast<CComportamientoUnidad*>(CrearComportamiento(tipo));
}

// The flag is tested before the name, the reverse of the soldier's lookup: a "PIQUERO" base with
// FLAG_NO_ATAQUE gets 15, not 12.
int32_t TipoComportamientoTropa(const TDefUnidad* tipo) {
    if (!tipo) {
        return kComportamientoTropa;
    }
    if (SinAtaque(tipo)) {
        return kComportamientoTropaSinAtaque;
    }
    const int32_t porBase = BuscarTipoPorBase(kTiposTropa, tipo->base);
    return porBase != -1 ? porBase : kComportamientoTropa;
}

// An "ARQUERO" with FLAG_NO_ATAQUE still gets 18. The flag only decides for bases missing from
// kTiposUnidad: "CATAPULTA" is listed for troops but not for soldiers, so its soldiers get 29 with
// the flag and 17 without it.
int32_t TipoComportamientoUnidad(const TDefUnidad* tipo) {
    if (!tipo) {
        return kComportamientoUnidad;
    }
    const int32_t porBase = BuscarTipoPorBase(kTiposUnidad, tipo->base);
    if (porBase != -1) {
        return porBase;
    }
    return SinAtaque(tipo) ? kComportamientoUnidadSinAtaque : kComportamientoUnidad;
}

CCerebro* CrearCerebro(int32_t tipo) {
    return Crear(kCerebros, tipo);
}

// Refuses only the two troop brains; an unknown number goes on to the table and gives null there.
// No cast is needed, as the result stays a CCerebro.
CCerebro* CrearCerebroCritter(int32_t tipo) {
    if (tipo == kTipoCerebroTropa || tipo == kTipoCerebroFamiliar) {
        return nullptr;
    }
    return CrearCerebro(tipo);
}

// Lets through just the two numbers whose classes are troop brains, which the unchecked downcast
// depends on.
CCerebroTropa* CrearCerebroTropa(int32_t tipo) {
    if (tipo != kTipoCerebroTropa && tipo != kTipoCerebroFamiliar) {
        return nullptr;
    }
    return static_cast<CCerebroTropa*>(CrearCerebro(tipo));
}

// The base is compared as an interned pointer, not by its text, so it must come from the same name
// table. A null type or a null base gets the ordinary troop brain.
int32_t TipoCerebroTropa(const TDefUnidad* tipo) {
    const bool familiar = tipo && tipo->base && tipo->base == NombreInterno("LOBO_SCOUT");
    return familiar ? kTipoCerebroFamiliar : kTipoCerebroTropa;
}
