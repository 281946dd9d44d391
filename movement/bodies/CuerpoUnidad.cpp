#include "movement/bodies/CuerpoUnidad.h"

#include <new>

#include "combat/TipoPorBase.h"
#include "defs/DefUnidad.h"
#include "troops/Unidad.h"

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

int CCuerpoUnidad::Init(const char* nuevoMotor, CUnidad* nuevoDuenyo, const TVector3& nuevaPosicion,
                        float nuevoAngulo, IEscenarioVisual*, bool esLlevado) {
    motor = nuevoMotor;
    duenyo = nuevoDuenyo;
    posicion = nuevaPosicion;
    angulo = nuevoAngulo;
    llevado = esLlevado;
    mostrado = true;
    ultimaPostura = POSTURA_NINGUNA;
    return 0;
}

void CCuerpoUnidad::Actualizar() {
    if (!duenyo || !EsPosturaMuerte(ultimaPostura)) {
        return;
    }
    if (temporizadorMuerte > 0) {
        temporizadorMuerte--;
        return;
    }
    duenyo->PonerFlags(duenyo->DarFlags() | FLAG_UNIDAD_MUERTE_TERMINADA);
}

void CCuerpoUnidad::SincronizarPosicion() {
    if (duenyo) {
        posicion = duenyo->DarPosicion3D();
        angulo = duenyo->DarAngulo();
    }
}

int32_t TipoCuerpoUnidad(const TDefUnidad* tipo) {
    int32_t porBase = BuscarTipoPorBase(kCuerposPorBase, tipo ? tipo->base : nullptr);
    return porBase != -1 ? porBase : kCuerpoUnidad;
}

CCuerpoUnidad* CrearCuerpoUnidad(int32_t tipo) {
    if (tipo < 0 || tipo > kCuerpoUnidad) {
        return nullptr;
    }
    return new (std::nothrow) CCuerpoUnidad(tipo);
}
