// The controller's ability orders: each ability becomes the action that carries it out, a
// familiar's release, or an effect switched on; and whether an ability is active on the troop.
#include <new>

#include "base/Texto.h"
#include "combat/actions/Accion.h"
#include "combat/actions/AccionConstruir.h"
#include "combat/actions/AccionFamiliarAPunto.h"
#include "combat/actions/AccionFamiliarSeguir.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "movement/presentation/EmisorSonidosTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// A null name on either side matches nothing, not even another null.
bool IgualesSinMayusculas(const char* a, const char* b) {
    return a && b && CompararSinMayusculas(a, b) == 0;
}

// Id -1 means no target and gives null without a lookup, as do a null troop and a troop outside
// any world, so callers must treat null as an ordinary answer.
CEnte* EnteDe(const CTropa* tropa, int32_t id) {
    CMundo* mundo = tropa ? tropa->DarMundo() : nullptr;
    return mundo && id != -1 ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
}

}  // namespace

// The order is taken whatever the ability answers: an ability that cannot be used now is not
// tried again from the queue.
bool CControlTropa::EjecutarHabilidadPorNombre(const TOrdenTropa& orden) {
    (void)EjecutarHabilidadPorNombre(orden.nombre, orden.valor, CrearVector2D(orden.x, orden.z));
    return true;
}

// The name is interned before the lookup. An unknown name answers 0, the same as an ability that
// is refused.
int32_t CControlTropa::EjecutarHabilidadPorNombre(const char* nombre, int32_t idObjetivo,
                                                  const TVector2D& punto) {
    const TDefHabilidad* habilidad = BuscarDefHabilidad(InternarNombre(nombre));
    return habilidad ? EjecutarHabilidad(habilidad, idObjetivo, punto) : 0;
}

// The tests that can refuse come before the action in progress is touched, so a refused ability
// leaves the troop doing what it did. After them the old action is deleted and the ability is
// tried in turn as an action, a familiar's release and an effect on the troop.
int32_t CControlTropa::EjecutarHabilidad(const TDefHabilidad* habilidad, int32_t idObjetivo,
                                         const TVector2D& punto) {
    if (!habilidad) {
        return 0;
    }
    // A release is never answered as already active: SoltarFamiliar switches the ability on for
    // this troop, and the test would then stop a second release before it got there.
    const bool familiar = (habilidad->flagsTipo & FLAG_FAMILIAR_HABILIDAD) != 0;
    if (!familiar && TieneHabilidadActiva(habilidad->nombre)) {
        return 1;
    }
    if (!tropa->PuedeUsarHabilidad(habilidad, idObjetivo)) {
        return 0;
    }
    // A construction in progress is sped up rather than replaced by a new action. The answer is
    // the setting found before: 0 for the order that turns fast building on, 1 for the ones after
    // it.
    auto* construir = dynamic_cast<CAccionConstruir*>(DarAccion());
    if (construir && DarTipoAccion() == kAccionConstruir &&
        IgualesSinMayusculas(habilidad->nombre, "CONSTRUCCION")) {
        const bool rapida = construir->DarConstruccionRapida();
        construir->PonerConstruccionRapida(true);
        return rapida ? 1 : 0;
    }
    // Deleted first, so that a start that fails leaves no action in progress.
    BorrarAccion();
    // The target may be null here, when the id is -1 or its entity is gone.
    if (CAccion* accion =
            CrearAccionHabilidad(tropa, habilidad, EnteDe(tropa, idObjetivo), punto)) {
        PonerAccion(accion);
        return 1;
    }
    if (familiar) {
        return SoltarFamiliar(habilidad, idObjetivo, punto);
    }
    // Asked again with -1 because the effect goes on the troop itself; the first test may have
    // passed only thanks to the target.
    if ((habilidad->flagsTipo & FLAG_MODIFICADOR) != 0 && tropa->PuedeUsarHabilidad(habilidad, -1)) {
        tropa->ActivarHabilidad(habilidad, &punto);
        return 1;
    }
    // Unlike the refusals above, this 0 comes after the old action was deleted, so the troop is
    // left with none.
    return 0;
}

// Only a troop of exactly one unit can release, so the random pick can only return that unit. A
// failure at any link of the chain unit, familiar, familiar's troop answers 0.
int32_t CControlTropa::SoltarFamiliar(const TDefHabilidad* habilidad, int32_t idObjetivo,
                                      const TVector2D& punto) {
    CUnidad* duenya = tropa->DarUnidades().DarNumElementos() == 1 ? tropa->DarUnidadAleatoria()
                                                                 : nullptr;
    CUnidad* suyo = duenya ? duenya->SoltarFamiliar() : nullptr;
    CTropa* deFamiliar = suyo ? suyo->DarTropa() : nullptr;
    if (!deFamiliar) {
        return 0;
    }
    // AnularOrden drops the familiar's earlier orders but does not itself put its movement back to
    // the troop's normal speed, so that is done next.
    deFamiliar->DarControl().AnularOrden();
    deFamiliar->PonerVelocidadMovimiento(deFamiliar->DarVelocidad());
    // Only these two abilities send the familiar somewhere; for the others the release alone is
    // the whole job.
    if (!EsHabilidad(habilidad, NombreInterno("SOLTAR_FAMILIAR_LOBO")) &&
        !EsHabilidad(habilidad, NombreInterno("SOLTAR_FAMILIAR_HALCON"))) {
        return 1;
    }
    // A target that is a troop is followed. With no target, or one of another kind, the familiar
    // goes to the point.
    CEnte* objetivo = EnteDe(tropa, idObjetivo);
    const CTropa* seguida = objetivo ? objetivo->ComoTropa() : nullptr;
    const int32_t resultado = seguida ? SeguirConFamiliar(deFamiliar, seguida)
                                      : FamiliarAPunto(deFamiliar, suyo, habilidad, punto);
    // Only FamiliarAPunto can give something other than 0; the familiar is then already out, but
    // the ability is not switched on and no release sound is played.
    if (resultado != 0) {
        return resultado;
    }
    if (!deFamiliar->TieneHabilidadActivaDef(habilidad)) {
        tropa->ActivarHabilidad(habilidad, nullptr);
    }
    if (auto* emisor = dynamic_cast<CEmisorSonidosTropa*>(deFamiliar->DarEmisor())) {
        emisor->SoltarFamiliar();
    }
    return 1;
}

// The familiar's troop follows the troop. 0.
int32_t CControlTropa::SeguirConFamiliar(CTropa* deFamiliar, const CTropa* seguida) {
    // The action is handed over only once it has started; otherwise it is deleted here, which does
    // nothing if the allocation gave null. Either way the release goes on.
    auto* accion = new (std::nothrow) CAccionFamiliarSeguir;
    if (accion && accion->Iniciar(deFamiliar, seguida) == 0) {
        deFamiliar->DarControl().PonerAccion(accion);
    } else {
        delete accion;
    }
    return 0;
}

// The familiar's troop goes to the point within the ability's range; a walker that cannot stand
// there returns to its master instead. 0, or the failed start's answer.
int32_t CControlTropa::FamiliarAPunto(CTropa* deFamiliar, CUnidad* suyo,
                                      const TDefHabilidad* habilidad, const TVector2D& punto) {
    const CMapaLogico* mapa = deFamiliar->DarMapa();
    const CMovimientoTropa* movimiento = deFamiliar->DarMovimiento();
    const bool vuela = suyo->EsVoladora();
    // A walker without a map or a movement counts as unable to stand there. A flyer skips the
    // test, so for it both may be null.
    if (!vuela && !(mapa && movimiento &&
                    mapa->EsPuntoTransitable(punto, movimiento->DarMascaraCasillas(),
                                             movimiento->DarMascaraTerrenos(), true))) {
        // The 0 lets SoltarFamiliar carry on as after a normal release, including switching the
        // ability on.
        suyo->RegresarFamiliar();
        return 0;
    }
    auto* accion = new (std::nothrow) CAccionFamiliarAPunto;
    // A failed allocation is treated as a failed start with answer 1.
    const int resultado = accion ? accion->Iniciar(deFamiliar, punto, habilidad->rangoMaximo) : 1;
    if (resultado != 0) {
        delete accion;
        return resultado;
    }
    deFamiliar->DarControl().PonerAccion(accion);
    return 0;
}

// Nothing is deleted beforehand, unlike in EjecutarHabilidad: if no action can be created, the one
// in progress stays.
bool CControlTropa::EjecutarHabilidadMuralla(const char* nombre, int32_t idObjetivo,
                                             const TVector2D& punto) {
    if (!tropa->PuedeUsarHabilidadMuralla(nombre, punto)) {
        return false;
    }
    CAccion* accion = CrearAccionHabilidadMuralla(nombre, idObjetivo, punto);
    if (accion) {
        PonerAccion(accion);
    }
    return accion != nullptr;
}

// Asked every step for every troop: the name is interned once, and the troop gets the table's
// pointer, which needs no comparing.
bool CControlTropa::TieneHabilidadActiva(const char* nombre) const {
    const char* interno = InternarNombre(nombre);
    if (!interno) {
        return false;
    }
    // An ability in progress counts only once its action is initialised. Comparing pointers works
    // only because both names are interned.
    if (AccionIniciada() && habilidadEnCurso && habilidadEnCurso->nombre == interno) {
        return true;
    }
    if (tropa->TieneHabilidadActiva(interno)) {
        return true;
    }
    // Fire and grapeshot stand for each other.
    if (interno == NombreInterno("DISPARO_FUEGO")) {
        return tropa->TieneHabilidadActiva(NombreInterno("DISPARO_METRALLA"));
    }
    return interno == NombreInterno("DISPARO_METRALLA") &&
           tropa->TieneHabilidadActiva(NombreInterno("DISPARO_FUEGO"));
}

// Without a followed troop or a point the mirage is dispelled. Otherwise the point is overwritten
// with the limited one even when the answer is false, so the caller must look at the answer before
// using it.
bool CControlTropa::LimitarMovimientoEspejismo(TVector2D* punto) {
    CEnte* ente = EnteDe(tropa, tropa->DarIdEspejismo());
    const CTropa* seguida = ente ? ente->ComoTropa() : nullptr;
    if (!seguida || !punto) {
        tropa->DisiparEspejismo();
        return false;
    }
    bool transitable = false;
    TVector2D limitado;
    seguida->LimitarPuntoEspejismo(&limitado, *punto,
                                   BuscarDefHabilidad(NombreInterno("ESPEJISMO_MANEJABLE")),
                                   &transitable);
    *punto = limitado;
    return transitable;
}
