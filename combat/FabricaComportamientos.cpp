#include "combat/FabricaComportamientos.h"

#include <new>

#include "combat/ComportamientoProyectil.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/TipoPorBase.h"
#include "defs/DefUnidad.h"

namespace {

// Troops: the first base that matches decides.
constexpr TTipoPorBase kTiposTropa[] = {
    {"ARQUERO", 1},          {"CABALLERIA_ARQUERA", 1}, {"HONDERO", 1},
    {"BALLESTA_MOVIL", 2},   {"CATAPULTA", 3},          {"CAZADOR", 4},
    {"CENTURION", 5},        {"CENTURION_A_PIE", 5},    {"CABALLERIA_GERMANA", 6},
    {"CABALLERIA_PARTHA", 7}, {"CABALLERIA_PESADA", 8}, {"CUADRIGA", 8},
    {"ESCALA", 9},           {"INFANTERIA_LIGERA", 10}, {"GLADIADOR", 10},
    {"GALO_ESPADON", 10},    {"INFANTERIA_PESADA", 11}, {"PIQUERO", 12},
    {"PIQUERO_ELITE", 12},   {"TORRE_ASALTO", 13},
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

bool SinAtaque(const TDefUnidad* tipo) {
    return (tipo->flags & FLAG_NO_ATAQUE) != 0;
}

}  // namespace

CComportamiento* CrearComportamiento(int32_t tipo) {
    if (tipo < kComportamientoProyectil) {
        return CrearComportamientoTropa(tipo);
    }
    if (tipo == kComportamientoProyectil) {
        return new (std::nothrow) CComportamientoProyectil;
    }
    return CrearComportamientoUnidad(tipo);
}

CComportamientoTropa* CrearComportamientoTropa(int32_t tipo) {
    if (tipo < 0 || tipo > kComportamientoTropaSinAtaque) {
        return nullptr;
    }
    return new (std::nothrow) CComportamientoTropa(tipo);
}

CComportamientoUnidad* CrearComportamientoUnidad(int32_t tipo) {
    if (tipo < kComportamientoUnidad || tipo > kComportamientoUnidadSinAtaque) {
        return nullptr;
    }
    return new (std::nothrow) CComportamientoUnidad(tipo);
}

int32_t TipoComportamientoTropa(const TDefUnidad* tipo) {
    if (!tipo) {
        return kComportamientoTropa;
    }
    if (SinAtaque(tipo)) {
        return kComportamientoTropaSinAtaque;
    }
    int32_t porBase = BuscarTipoPorBase(kTiposTropa, tipo->base);
    return porBase != -1 ? porBase : kComportamientoTropa;
}

int32_t TipoComportamientoUnidad(const TDefUnidad* tipo) {
    if (!tipo) {
        return kComportamientoUnidad;
    }
    int32_t porBase = BuscarTipoPorBase(kTiposUnidad, tipo->base);
    if (porBase != -1) {
        return porBase;
    }
    return SinAtaque(tipo) ? kComportamientoUnidadSinAtaque : kComportamientoUnidad;
}
