#include "movement/bodies/FabricaCuerpos.h"

#include <new>

#include "combat/TipoPorBase.h"
#include "defs/DefUnidad.h"
#include "movement/bodies/CuerpoProyectil.h"
#include "movement/presentation/DepuracionTropa.h"
#include "movement/bodies/CuerpoUnidad.h"

namespace {

// The first base that matches decides; critters choose their bodies by kind themselves.
constexpr TTipoPorBase kCuerposPorBase[] = {
    {"ARQUERO", 2},            {"INFANTERIA_LIGERA", 19}, {"INFANTERIA_PESADA", 20},
    {"PIQUERO", 25},           {"CABALLERIA_PESADA", 7},  {"CABALLERIA_ARQUERA", 4},
    {"CENTURION", 7},          {"CENTURION_A_PIE", 11},   {"LOBO", 21},
    {"GLADIADOR", 16},         {"GALO_ESPADON", 19},      {"PIQUERO_ELITE", 19},
    {"HONDERO", 18},           {"CUADRIGA", 14},          {"CAZADOR", 10},
    {"EXPLORADOR", 22},        {"HALCON", 17},            {"LOBO_SCOUT", 21},
    {"CABALLERIA_PARTHA", 6},  {"CABALLERIA_GERMANA", 5}, {"MEDICO", 22},
    {"CATAPULTA", 9},          {"ARIETE", 1},             {"BALLESTA_MOVIL", 3},
    {"TORRE_ASALTO", 26},      {"ESCALA", 15},            {"CARRO", 8},
    {"MENSAJERO", 7},
};

}  // namespace

int32_t TipoCuerpoUnidad(const TDefUnidad* tipo) {
    const int32_t porBase = BuscarTipoPorBase(kCuerposPorBase, tipo ? tipo->base : nullptr);
    return porBase != -1 ? porBase : kCuerpoUnidad;
}

// Every soldier type is the plain soldier body under its own number until the bodies by kind
// land.
CCuerpoUnidad* CrearCuerpoUnidad(int32_t tipo) {
    if (tipo < 0 || tipo > kCuerpoUnidad) {
        return nullptr;
    }
    return new (std::nothrow) CCuerpoUnidad(tipo);
}

CCuerpo* CrearCuerpo(int32_t tipo) {
    if (tipo == kCuerpoDepuracionTropa) {
        return new (std::nothrow) CDepuracionTropa;
    }
    if (tipo == kCuerpoProyectil) {
        return new (std::nothrow) CCuerpoProyectil;
    }
    return CrearCuerpoUnidad(tipo);
}
