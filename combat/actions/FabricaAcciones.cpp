/*
 * Turns an action number into a newly allocated action object, through a table of creator
 * functions indexed by that number. One template supplies the creators, one instance per action
 * class, all with the same signature, so a single array can hold them. A row's position is what
 * counts: the numbers in the row comments are not checked by the compiler, and a row inserted or
 * removed in the middle shifts the later kinds. The table size comes from the header, so a new
 * kind needs its row at the end and a larger kNumTiposAccion together; with the size raised alone,
 * the last entry would be a null pointer and calling it would crash.
 */
#include "combat/actions/FabricaAcciones.h"

#include <new>

#include "combat/actions/Accion.h"
#include "combat/actions/AccionAbandonarMapa.h"
#include "combat/actions/AccionAcoplarTorre.h"
#include "combat/actions/AccionAsaltarMuralla.h"
#include "combat/actions/AccionAtacarProtegiendo.h"
#include "combat/actions/AccionCambiarObjetivo.h"
#include "combat/actions/AccionConstruir.h"
#include "combat/actions/AccionCriaturasBosque.h"
#include "combat/actions/AccionCuracionRapida.h"
#include "combat/actions/AccionDeambular.h"
#include "combat/actions/AccionEntrarEstructura.h"
#include "combat/actions/AccionEscalas.h"
#include "combat/actions/AccionFamiliarAPunto.h"
#include "combat/actions/AccionFranciscas.h"
#include "combat/actions/AccionAlmas.h"
#include "combat/actions/AccionBoleadoras.h"
#include "combat/actions/AccionCargaEmpaladora.h"
#include "combat/actions/AccionCegarTropa.h"
#include "combat/actions/AccionCegarZona.h"
#include "combat/actions/AccionEspejismoManejable.h"
#include "combat/actions/AccionHabilidad.h"
#include "combat/actions/AccionPilum.h"
#include "combat/actions/AccionRezar.h"
#include "combat/actions/AccionRezarProjimo.h"
#include "combat/actions/AccionRezarRobar.h"
#include "combat/actions/AccionFamiliarSeguir.h"
#include "combat/actions/AccionIrATropa.h"
#include "combat/actions/AccionKitCuracionExtra.h"
#include "combat/actions/AccionMoverTropa.h"
#include "combat/actions/AccionPuerta.h"
#include "combat/actions/AccionRed.h"
#include "combat/actions/AccionReparar.h"
#include "combat/actions/AccionSalirAAtacar.h"
#include "combat/actions/AccionSalirContenedor.h"
#include "combat/actions/AccionSalirEstructura.h"
#include "combat/actions/AccionSoltarFamiliar.h"
#include "combat/actions/AccionUnirMaquina.h"
#include "combat/actions/AccionUnirTropas.h"
#include "combat/actions/AccionesUnidad.h"

namespace {

// T must derive from CAccion and be default constructible, and the base itself must not become
// abstract, because row 0 creates a plain CAccion.
template <class T>
CAccion* Crear() {
    // The nothrow form gives null when memory runs out instead of throwing; an exception from T's
    // own constructor would still pass through.
    return new (std::nothrow) T;
}

using FCrearAccion = CAccion* (*)();

// Every kind of action by its number.
constexpr FCrearAccion kCreadores[kNumTiposAccion] = {
    /* 0 */ Crear<CAccion>,
    /* 1 */ Crear<CAccionArmaUnidad>,
    /* 2 */ Crear<CAccionGirarUnidad>,
    /* 3 */ Crear<CAccionAndarUnidad>,
    /* 4 */ Crear<CAccionMoverUnidad>,
    /* 5 */ Crear<CAccionGirarYAndarUnidad>,
    /* 6 */ Crear<CAccionEncararYAndarUnidad>,
    /* 7 */ Crear<CAccionPlantarUnidad>,
    /* 8 */ Crear<CAccionEmboscarUnidad>,
    /* 9 */ Crear<CAccionSalirEstructura>,
    /* 10 */ Crear<CAccionIrATropa>,
    /* 11 */ Crear<CAccionMoverTropa>,
    /* 12 */ Crear<CAccionAcoplarTorre>,
    /* 13 */ Crear<CAccionEscalas>,
    /* 14 */ Crear<CAccionPuerta>,
    /* 15 */ Crear<CAccionAsaltarMuralla>,
    /* 16 */ Crear<CAccionEntrarEstructura>,
    /* 17 */ Crear<CAccionUnirMaquina>,
    /* 18 */ Crear<CAccionReparar>,
    /* 19 */ Crear<CAccionConstruir>,
    /* 20 */ Crear<CAccionUnirTropas>,
    /* 21 */ Crear<CAccionEsperarUnidad>,
    /* 22 */ Crear<CAccionDeambular>,
    /* 23 */ Crear<CAccionSoltarFamiliar>,
    /* 24 */ Crear<CAccionAbandonarMapa>,
    /* 25 */ Crear<CAccionSalirAAtacar>,
    /* 26 */ Crear<CAccionHabilidad>,
    /* 27 */ Crear<CAccionFamiliarAPunto>,
    /* 28 */ Crear<CAccionCambiarObjetivo>,
    /* 29 */ Crear<CAccionSalirContenedor>,
    /* 30 */ Crear<CAccionCuracionRapida>,
    /* 31 */ Crear<CAccionKitCuracionExtra>,
    /* 32 */ Crear<CAccionFamiliarSeguir>,
    /* 33 */ Crear<CAccionAtacarProtegiendo>,
    /* 34 */ Crear<CAccionHabilidadBase>,
    /* 35 */ Crear<CAccionPilum>,
    /* 36 */ Crear<CAccionRed>,
    /* 37 */ Crear<CAccionFranciscas>,
    /* 38 */ Crear<CAccionBoleadoras>,
    /* 39 */ Crear<CAccionRezar>,
    /* 40 */ Crear<CAccionRezarProjimo>,
    /* 41 */ Crear<CAccionRezarRobar>,
    /* 42 */ Crear<CAccionCegarTropa>,
    /* 43 */ Crear<CAccionCegarZona>,
    /* 44 */ Crear<CAccionCriaturasBosque>,
    /* 45 */ Crear<CAccionAlmas>,
    /* 46 */ Crear<CAccionCargaEmpaladora>,
    /* 47 */ Crear<CAccionEspejismoManejable>,
};

}  // namespace

// The object comes from new and no pointer to it is kept here, so it belongs to the caller.
CAccion* CrearAccion(int32_t tipo) {
    // The number is signed, so both ends are tested before it is used as an index: -1 and 48 are
    // refused, 0 and 47 pass.
    if (tipo < 0 || tipo >= kNumTiposAccion) {
        return nullptr;
    }
    // For example, 13 calls Crear<CAccionEscalas>. A null from a failed allocation is returned as
    // it is, so the caller cannot tell it from a number out of range.
    return kCreadores[tipo]();
}
