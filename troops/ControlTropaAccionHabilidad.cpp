// Which action carries out an ability, and the action made and started for it.
#include "base/Texto.h"
#include "combat/actions/Accion.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefHabilidad.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/NombresInternos.h"

namespace {

// The generic action of a thrown ability.
constexpr int32_t kAccionHabilidadLanzable = 26;

// The abilities carried out by an action of their own, and its type.
struct TAccionHabilidad {
    const char* nombre;
    int32_t tipo;
};
constexpr TAccionHabilidad kAccionesHabilidad[] = {
    {"PILUM", 35},          {"RED", 36},
    {"FRANCISCAS", 37},     {"BOLEADORAS", 38},
    {"REZAR", 39},          {"REZAR_PROJIMO", 40},
    {"REZAR_ROBAR", 41},    {"CEGAR_TROPA", 42},
    {"CEGAR_ZONA", 43},     {"CRIATURAS_BOSQUE", 44},
    {"ALMAS", 45},          {"CARGA_EMPALADORA", 46},
    {"CURACION_RAPIDA", 30}, {"KIT_CURACION_EXTRA", 31},
    {"ESPEJISMO_MANEJABLE", 47},
};

bool Nombrada(const TDefHabilidad* habilidad, const char* nombre) {
    return habilidad && habilidad->nombre && habilidad->nombre == InternarNombre(nombre);
}

// A new action started on the troop; null when it cannot be had or its start reports failure.
CAccion* IniciarAccion(int32_t tipo, CTropa* tropa) {
    CAccion* accion = CrearAccion(tipo);
    if (accion && accion->IniciarEnTropa(tropa) == 1) {
        delete accion;
        return nullptr;
    }
    return accion;
}

}  // namespace

int32_t TipoAccionHabilidad(const TDefHabilidad* habilidad) {
    if (!habilidad) {
        return -1;
    }
    for (const TAccionHabilidad& accion : kAccionesHabilidad) {
        if (Nombrada(habilidad, accion.nombre)) {
            return accion.tipo;
        }
    }
    return (habilidad->flagsTipo & FLAG_LANZABLE) != 0 ? kAccionHabilidadLanzable : -1;
}

// The ability actions' classes come with the abilities' own work; the action factory has none
// of them until then, so no such action is made yet.
CAccion* CrearAccionHabilidad(CTropa* tropa, const TDefHabilidad* habilidad, CEnte* /*objetivo*/,
                              const TVector2D& /*punto*/) {
    const int32_t tipo = TipoAccionHabilidad(habilidad);
    return tipo == -1 ? nullptr : IniciarAccion(tipo, tropa);
}

CAccion* CControlTropa::CrearAccionHabilidadMuralla(const char* nombre, int32_t /*idObjetivo*/,
                                                    const TVector2D& /*punto*/) {
    const bool franciscas = nombre && CompararSinMayusculas(nombre, "FRANCISCAS") == 0;
    return franciscas ? IniciarAccion(kAccionFranciscas, tropa) : nullptr;
}
