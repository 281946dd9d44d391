/*
 * Turns body numbers into objects. TipoCuerpoUnidad maps a unit type's base to a number through a
 * table, and CrearCuerpoUnidad and CrearCuerpo turn a number into a new body. CrearCuerpo handles
 * the two numbers that are no soldier's and hands the rest to CrearCuerpoUnidad, which checks the
 * range before the switch in NuevoDeTipo picks the class. The table and the switch must agree: a
 * number given to a base here has to lead to the class meant for it there.
 */
#include "movement/bodies/FabricaCuerpos.h"

#include <new>

#include "combat/TipoPorBase.h"
#include "defs/DefUnidad.h"
#include "movement/bodies/CuerpoArdilla.h"
#include "movement/bodies/CuerpoAriete.h"
#include "movement/bodies/CuerpoArquero.h"
#include "movement/bodies/CuerpoBallestaMovil.h"
#include "movement/bodies/CuerpoCaballeriaArquera.h"
#include "movement/bodies/CuerpoCaballeriaGermana.h"
#include "movement/bodies/CuerpoCaballeriaPartha.h"
#include "movement/bodies/CuerpoCarro.h"
#include "movement/bodies/CuerpoCatapulta.h"
#include "movement/bodies/CuerpoCazador.h"
#include "movement/bodies/CuerpoCenturionAPie.h"
#include "movement/bodies/CuerpoCiervo.h"
#include "movement/bodies/CuerpoCiervoMiedoso.h"
#include "movement/bodies/CuerpoCuadriga.h"
#include "movement/bodies/CuerpoEscala.h"
#include "movement/bodies/CuerpoExplorador.h"
#include "movement/bodies/CuerpoGladiador.h"
#include "movement/bodies/CuerpoHalcon.h"
#include "movement/bodies/CuerpoHondero.h"
#include "movement/bodies/CuerpoInfanteriaLigera.h"
#include "movement/bodies/CuerpoInfanteriaPesada.h"
#include "movement/bodies/CuerpoJinete.h"
#include "movement/bodies/CuerpoLobo.h"
#include "movement/bodies/CuerpoPajaro.h"
#include "movement/bodies/CuerpoPeces.h"
#include "movement/bodies/CuerpoPiquero.h"
#include "movement/bodies/CuerpoProyectil.h"
#include "movement/bodies/CuerpoTorreAsalto.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/presentation/DepuracionTropa.h"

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

// Allocates without throwing, so running out of memory shows up as a null pointer that the factory
// functions pass on unchanged. The object comes from plain new, and whoever receives it has to
// delete it.
template <class T>
CCuerpoUnidad* Nuevo() {
    return new (std::nothrow) T;
}

// The class of each soldier body number; the plain soldier's is the soldier body under its own
// number.
CCuerpoUnidad* NuevoDeTipo(int32_t tipo) {
    switch (tipo) {
    case kCuerpoArdilla: return Nuevo<CCuerpoArdilla>();
    case kCuerpoCiervo: return Nuevo<CCuerpoCiervo>();
    case kCuerpoCiervoMiedoso: return Nuevo<CCuerpoCiervoMiedoso>();
    case kCuerpoPajaro: return Nuevo<CCuerpoPajaro>();
    case kCuerpoPeces: return Nuevo<CCuerpoPeces>();
    case kCuerpoAriete: return Nuevo<CCuerpoAriete>();
    case kCuerpoArquero: return Nuevo<CCuerpoArquero>();
    case kCuerpoBallestaMovil: return Nuevo<CCuerpoBallestaMovil>();
    case kCuerpoCaballeriaArquera: return Nuevo<CCuerpoCaballeriaArquera>();
    case kCuerpoCaballeriaGermana: return Nuevo<CCuerpoCaballeriaGermana>();
    case kCuerpoCaballeriaPartha: return Nuevo<CCuerpoCaballeriaPartha>();
    case kCuerpoJinete: return Nuevo<CCuerpoJinete>();
    case kCuerpoCarro: return Nuevo<CCuerpoCarro>();
    case kCuerpoCatapulta: return Nuevo<CCuerpoCatapulta>();
    case kCuerpoCazador: return Nuevo<CCuerpoCazador>();
    case kCuerpoCenturionAPie: return Nuevo<CCuerpoCenturionAPie>();
    case kCuerpoCuadriga: return Nuevo<CCuerpoCuadriga>();
    case kCuerpoEscala: return Nuevo<CCuerpoEscala>();
    case kCuerpoGladiador: return Nuevo<CCuerpoGladiador>();
    case kCuerpoHalcon: return Nuevo<CCuerpoHalcon>();
    case kCuerpoHondero: return Nuevo<CCuerpoHondero>();
    case kCuerpoInfanteriaLigera: return Nuevo<CCuerpoInfanteriaLigera>();
    case kCuerpoInfanteriaPesada: return Nuevo<CCuerpoInfanteriaPesada>();
    case kCuerpoLobo: return Nuevo<CCuerpoLobo>();
    case kCuerpoExplorador: return Nuevo<CCuerpoExplorador>();
    case kCuerpoPiquero: return Nuevo<CCuerpoPiquero>();
    case kCuerpoTorreAsalto: return Nuevo<CCuerpoTorreAsalto>();
    // Takes kCuerpoUnidad and any number without a case of its own. The number goes to the
    // constructor because this one class is not tied to a single number. A new body class
    // therefore needs its case above, or its number quietly yields a plain soldier body.
    default: return new (std::nothrow) CCuerpoUnidad(tipo);
    }
}

}  // namespace

int32_t TipoCuerpoUnidad(const TDefUnidad* tipo) {
    // A missing unit type is looked up with a null base. The lookup reports no match as -1, which
    // becomes the plain soldier body: HONDERO gives 18, while a base absent from the table gives
    // kCuerpoUnidad.
    const int32_t porBase = BuscarTipoPorBase(kCuerposPorBase, tipo ? tipo->base : nullptr);
    return porBase != -1 ? porBase : kCuerpoUnidad;
}

CCuerpoUnidad* CrearCuerpoUnidad(int32_t tipo) {
    // The range has to be tested here because the switch's default accepts any number: without
    // this, -1 or the projectile's number would come back as a plain soldier body instead of null.
    if (tipo < 0 || tipo > kCuerpoUnidad) {
        return nullptr;
    }
    return NuevoDeTipo(tipo);
}

CCuerpo* CrearCuerpo(int32_t tipo) {
    // The troop view and the projectile are picked out first, since their numbers lie above
    // kCuerpoUnidad and CrearCuerpoUnidad would answer null for them. They are not soldier bodies,
    // hence the wider return type.
    if (tipo == kCuerpoDepuracionTropa) {
        return new (std::nothrow) CDepuracionTropa;
    }
    if (tipo == kCuerpoProyectil) {
        return new (std::nothrow) CCuerpoProyectil;
    }
    return CrearCuerpoUnidad(tipo);
}
