// Which action carries out an ability, and the action made and started for it.
#include <new>

#include "base/Texto.h"
#include "combat/actions/AccionAlmas.h"
#include "combat/actions/AccionBoleadoras.h"
#include "combat/actions/AccionCargaEmpaladora.h"
#include "combat/actions/AccionCegarTropa.h"
#include "combat/actions/AccionCegarZona.h"
#include "combat/actions/AccionCriaturasBosque.h"
#include "combat/actions/AccionCuracionRapida.h"
#include "combat/actions/AccionEspejismoManejable.h"
#include "combat/actions/AccionFranciscas.h"
#include "combat/actions/AccionHabilidad.h"
#include "combat/actions/AccionKitCuracionExtra.h"
#include "combat/actions/AccionPilum.h"
#include "combat/actions/AccionRed.h"
#include "combat/actions/AccionRezar.h"
#include "combat/actions/AccionRezarProjimo.h"
#include "combat/actions/AccionRezarRobar.h"
#include "defs/DefHabilidad.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/Ente.h"
#include "world/NombresInternos.h"

namespace {

// Makes the action and runs its start on the troop, the target and the point; the start's
// result in *resultado. Null when out of memory.
using FCrearAccion = CAccion* (*)(CTropa* tropa, const TDefHabilidad* habilidad, CEnte* objetivo,
                                  const TVector2D& punto, int* resultado);

// The target reaches the start as a troop: a null target, or an entity that is not a troop,
// arrives as null and the start still runs. T needs a default constructor and an Iniciar taking
// the troop, the target troop and the ability's name. When the allocation fails, *resultado keeps
// the value the caller gave it.
template <class T>
CAccion* CrearContraTropa(CTropa* tropa, const TDefHabilidad* habilidad, CEnte* objetivo,
                          const TVector2D& /*punto*/, int* resultado) {
    T* accion = new (std::nothrow) T;
    if (accion) {
        *resultado = accion->Iniciar(tropa, objetivo ? objetivo->ComoTropa() : nullptr,
                                     habilidad->nombre);
    }
    return accion;
}

// The healing actions made by the ability's name have no initial wait.
template <class T>
CAccion* CrearCuracion(CTropa* tropa, const TDefHabilidad* /*habilidad*/, CEnte* objetivo,
                       const TVector2D& /*punto*/, int* resultado) {
    T* accion = new (std::nothrow) T;
    if (accion) {
        *resultado = accion->Iniciar(tropa, objetivo ? objetivo->ComoTropa() : nullptr, 0);
    }
    return accion;
}

// This is the maker for a launchable ability that has no row in kAccionesHabilidad. It leaves the
// target out altogether, so such an ability is aimed by the point alone, and its name tells the
// shared action which ability it carries out.
CAccion* CrearEnPunto(CTropa* tropa, const TDefHabilidad* habilidad, CEnte* /*objetivo*/,
                      const TVector2D& punto, int* resultado) {
    auto* accion = new (std::nothrow) CAccionHabilidad;
    if (accion) {
        *resultado = accion->IniciarEnPunto(tropa, punto, habilidad->nombre);
    }
    return accion;
}

// The blinding zone is laid over the point.
CAccion* CrearEnZona(CTropa* tropa, const TDefHabilidad* habilidad, CEnte* /*objetivo*/,
                     const TVector2D& punto, int* resultado) {
    auto* accion = new (std::nothrow) CAccionCegarZona;
    if (accion) {
        *resultado = accion->Iniciar(tropa, punto, habilidad->nombre);
    }
    return accion;
}

// The abilities carried out by an action of their own, its type and its maker.
struct TAccionHabilidad {
    // Nombrada passes this through InternarNombre before comparing it with the ability's name.
    const char* nombre;
    // Must be the type of the action that crear builds: TipoAccionHabilidad answers from this
    // field while CrearAccionHabilidad goes by crear, and nothing ties the two together.
    int32_t tipo;
    // One signature serves all the makers, which is why some of them leave a parameter unnamed.
    FCrearAccion crear;
};
// A row here takes precedence over FLAG_LANZABLE. "CEGAR_ZONA", for example, gives
// ACCION_CEGAR_ZONA and CrearEnZona whether its definition carries the flag or not. The names are
// all different, so the order of the rows does not affect the result.
const TAccionHabilidad kAccionesHabilidad[] = {
    {"PILUM", ACCION_PILUM, CrearContraTropa<CAccionPilum>},
    {"RED", ACCION_RED, CrearContraTropa<CAccionRed>},
    {"FRANCISCAS", ACCION_FRANCISCAS, CrearContraTropa<CAccionFranciscas>},
    {"BOLEADORAS", ACCION_BOLEADORAS, CrearContraTropa<CAccionBoleadoras>},
    {"REZAR", ACCION_REZAR, CrearContraTropa<CAccionRezar>},
    {"REZAR_PROJIMO", ACCION_REZAR_PROJIMO, CrearContraTropa<CAccionRezarProjimo>},
    {"REZAR_ROBAR", ACCION_REZAR_ROBAR, CrearContraTropa<CAccionRezarRobar>},
    {"CEGAR_TROPA", ACCION_CEGAR_TROPA, CrearContraTropa<CAccionCegarTropa>},
    {"CEGAR_ZONA", ACCION_CEGAR_ZONA, CrearEnZona},
    {"CRIATURAS_BOSQUE", ACCION_CRIATURAS_BOSQUE, CrearContraTropa<CAccionCriaturasBosque>},
    {"ALMAS", ACCION_ALMAS, CrearContraTropa<CAccionAlmas>},
    {"CARGA_EMPALADORA", ACCION_CARGA_EMPALADORA, CrearContraTropa<CAccionCargaEmpaladora>},
    {"CURACION_RAPIDA", ACCION_CURACION_RAPIDA, CrearCuracion<CAccionCuracionRapida>},
    {"KIT_CURACION_EXTRA", ACCION_KIT_CURACION_EXTRA, CrearCuracion<CAccionKitCuracionExtra>},
    {"ESPEJISMO_MANEJABLE", ACCION_ESPEJISMO_MANEJABLE,
     CrearContraTropa<CAccionEspejismoManejable>},
};

// The test is an equality with the interned name, not a comparison letter by letter, so the
// ability's own name must have been interned too. A null ability or a null name matches no row.
bool Nombrada(const TDefHabilidad* habilidad, const char* nombre) {
    return habilidad && habilidad->nombre && habilidad->nombre == InternarNombre(nombre);
}

// Gives the first row that matches, or null when the ability has no action of its own. The row
// belongs to the constant table, so it stays valid and is not to be deleted.
const TAccionHabilidad* BuscarAccion(const TDefHabilidad* habilidad) {
    for (const TAccionHabilidad& accion : kAccionesHabilidad) {
        if (Nombrada(habilidad, accion.nombre)) {
            return &accion;
        }
    }
    return nullptr;
}

// Reads the ability without a null test; both callers return on a null ability before they get
// here.
bool Lanzable(const TDefHabilidad* habilidad) {
    return (habilidad->flagsTipo & FLAG_LANZABLE) != 0;
}

// A start that reports 1 deletes the action.
CAccion* Conservar(CAccion* accion, int resultado) {
    // Any result other than 1 keeps the action and hands it to the caller. The caller sees just
    // the pointer, so null covers both a refused start and a lack of memory.
    if (accion && resultado == 1) {
        delete accion;
        return nullptr;
    }
    return accion;
}

}  // namespace

// Follows the same order as CrearAccionHabilidad: own row first, then the launchable flag, then
// nothing, here -1. A change to that order has to be made in both, or the type reported would
// differ from the action made.
int32_t TipoAccionHabilidad(const TDefHabilidad* habilidad) {
    if (!habilidad) {
        return -1;
    }
    if (const TAccionHabilidad* accion = BuscarAccion(habilidad)) {
        return accion->tipo;
    }
    return Lanzable(habilidad) ? ACCION_HABILIDAD : -1;
}

CAccion* CrearAccionHabilidad(CTropa* tropa, const TDefHabilidad* habilidad, CEnte* objetivo,
                              const TVector2D& punto) {
    if (!habilidad) {
        return nullptr;
    }
    const TAccionHabilidad* propia = BuscarAccion(habilidad);
    FCrearAccion crear = propia ? propia->crear : (Lanzable(habilidad) ? CrearEnPunto : nullptr);
    // Begins as the refused result because a maker that gets no memory does not write it, and with
    // no maker at all nobody does.
    int resultado = 1;
    CAccion* accion = crear ? crear(tropa, habilidad, objetivo, punto, &resultado) : nullptr;
    return Conservar(accion, resultado);
}

// Only "FRANCISCAS" is used at a wall: its start aimed at the section.
CAccion* CControlTropa::CrearAccionHabilidadMuralla(const char* nombre, int32_t idObjetivo,
                                                    const TVector2D& punto) {
    // The null test comes first so that the comparison gets a real name.
    if (!nombre || CompararSinMayusculas(nombre, "FRANCISCAS") != 0) {
        return nullptr;
    }
    auto* accion = new (std::nothrow) CAccionFranciscas;
    // The start runs only on an action that was allocated; otherwise 1 goes in with the null
    // pointer and null comes out. The section's id is handed on as it is, without being looked up
    // here.
    return Conservar(accion, accion ? accion->IniciarMuralla(tropa, idObjetivo, punto) : 1);
}
