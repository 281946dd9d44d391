#include "ai/analysis/OrdenesIA.h"

#include <cmath>

#include "ai/analysis/ConsultasTropa.h"
#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "combat/actions/AccionMoverTropa.h"
#include "combat/actions/FabricaAcciones.h"
#include "map/PlanificadorGrupos.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Headings closer than this (radians) count as the same.
constexpr float kToleranciaRumbo = 0.1f;
// A troop this close (squared) to a point stands on it, for LlevarTropaA's first test.
constexpr float kCercaPunto2 = 0.2f;
// A troop's position or destination this close (squared) to a point needs no new move.
constexpr float kCercaDestino2 = 0.5f;
// Planner options of a group move: occupied points count as free, troops planned in handle
// order, slots kept as the rows laid them out; with a heading, the group faces it.
constexpr int32_t kOpcionesGrupo =
    OPCION_PLAN_SIN_OCUPACION | OPCION_PLAN_POR_HANDLE | OPCION_PLAN_SIN_EMPAREJAR;
// Row width of the positions a group takes at the end of a route.
constexpr float kAnchoFilaPosiciones = 8.0f;

// |a - b| brought into [-pi, pi] is above the tolerance.
bool DifiereRumbo(float a, float b) {
    float diferencia = a - b;
    NormalizarAnguloPi(&diferencia);
    return std::fabs(diferencia) > kToleranciaRumbo;
}

// A record of the kind with no heading, the action left to the controller and no options.
TOrdenTropa OrdenIA(int32_t codigo, const TVector2D& punto) {
    TOrdenTropa orden;
    orden.codigo = codigo;
    orden.x = punto.x;
    orden.z = punto.z;
    orden.parametro = -1.0f;
    orden.valor = -1;
    orden.tipoAccion = -1;
    return orden;
}

// The structure the troop sits in with an occupancy object; null when it sits in none.
CEstructura* EstructuraOcupada(const CTropa* tropa) {
    CEstructura* estructura =
        DarEstructuraDeTropa(tropa, tropa->DarMundo(), RELACION_ESTRUCTURA_CUALQUIERA);
    return estructura && estructura->DarOcupacion() ? estructura : nullptr;
}

// Whether the troop must be sent to the point on the wall section (-1 none): a quiet troop not
// standing there, or a moving one heading elsewhere.
bool NecesitaMover(const CTropa* tropa, const TVector2D& punto, int32_t idMuralla) {
    const bool quieta = EstaTropaQuieta(tropa);
    if (quieta && idMuralla != -1) {
        return !tropa->EstaEnPosicionMuralla(punto, idMuralla);
    }
    const TVector2D referencia = quieta ? tropa->DarPosicion2D() : DarDestinoTropa(tropa);
    return DistanciaPlano2(referencia, punto) > kCercaDestino2;
}

// Options record of the group planner: the float fields 1.0 unless a caller sets them.
TOpcionesPlan OpcionesPlan(int32_t flags) {
    TOpcionesPlan opciones;
    opciones.flags = flags;
    opciones.anchoFila = 1.0f;
    opciones.toleranciaAltura = 1.0f;
    opciones.escala = 1.0f;
    return opciones;
}

}  // namespace

TOrdenTropa CrearOrdenMoverIA(const TVector2D& punto, float rumboFinal) {
    TOrdenTropa orden = OrdenIA(OT_MOVER_ORIENTADO, punto);
    orden.extra = rumboFinal;
    orden.tipoAccion = ACCION_MOVER_TROPA;
    return orden;
}

TOrdenTropa CrearOrdenEntrarIA(int32_t idEstructura) {
    TOrdenTropa orden = OrdenIA(OT_ENTRAR_ESTRUCTURA, TVector2D{});
    orden.valor = idEstructura;
    return orden;
}

TOrdenTropa CrearOrdenEncararIA(const TVector2D& punto) {
    return OrdenIA(OT_ORIENTAR, punto);
}

void DetenerTropa(CTropa* tropa) {
    if (tropa) {
        tropa->DarControl().AnularOrden();
        (void)tropa->DarControl().Parar();
    }
}

void ResetearOrdenesTropa(CTropa* tropa, bool abandonarRuta) {
    if (!tropa) {
        return;
    }
    CControlTropa& control = tropa->DarControl();
    control.ForzarVelocidad(false, 0.0f);
    control.AnularOrden();
    (void)control.Parar();
    control.LimpiarAcompanyantes();
    control.VaciarCola();
    if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
        // Stopping the troop only paused its route walk; the route itself is dropped here.
        if (abandonarRuta) {
            cerebro->AbandonarRuta();
        }
        cerebro->LimpiarObjetivos();
        cerebro->OlvidarPerseguido();
        cerebro->QuitarFlagOrden();
    }
}

void DetenerAtaqueTropa(CTropa* tropa) {
    if (CComportamientoTropa* comportamiento = tropa ? tropa->DarComportamiento() : nullptr) {
        comportamiento->DejarDeAtacar(true);
    }
}

bool OrdenarMoverTropa(CTropa* tropa, const TVector2D& punto, float rumbo, bool abandonarRuta) {
    if (!tropa) {
        return false;
    }
    ResetearOrdenesTropa(tropa, abandonarRuta);
    if (CEstructura* estructura = EstructuraOcupada(tropa)) {
        // The structure lets the troop out first; the move waits in the queue until then.
        estructura->QuitarTropa(tropa->DarHandle());
        tropa->DarControl().EncolarOrden(CrearOrdenMoverIA(punto, rumbo));
        return false;
    }
    auto* accion = static_cast<CAccionMoverTropa*>(CrearAccion(ACCION_MOVER_TROPA));
    if (!accion) {
        return false;
    }
    if (accion->Iniciar(tropa, punto, rumbo, -1) != 0) {
        delete accion;
        return false;
    }
    tropa->DarControl().PonerAccion(accion);
    return true;
}

bool LlevarTropaA(const TLlevarTropa& peticion) {
    CTropa* tropa = peticion.tropa;
    if (!tropa) {
        return false;
    }
    if (!DifiereRumbo(tropa->DarAngulo(), peticion.rumbo) &&
        DistanciaPlano2(tropa->DarPosicion2D(), peticion.punto) <= kCercaPunto2) {
        return true;
    }
    if (!EstaTropaQuieta(tropa) &&
        DistanciaPlano2(DarDestinoTropa(tropa), peticion.punto) <= kCercaDestino2) {
        return true;
    }
    if (peticion.resetear) {
        DetenerAtaqueTropa(tropa);
        ResetearOrdenesTropa(tropa, true);
    }
    return OrdenarMoverTropa(tropa, peticion.punto, peticion.rumbo, true);
}

void OrdenarEntrarTropa(CTropa* tropa, const CEstructura* estructura) {
    if (!tropa || !estructura) {
        return;
    }
    CEstructura* actual =
        DarEstructuraDeTropa(tropa, tropa->DarMundo(), RELACION_ESTRUCTURA_CUALQUIERA);
    if (actual == estructura) {
        return;
    }
    if (!actual || !actual->DarOcupacion()) {
        (void)tropa->OrdenEntrar(estructura, 0);
        return;
    }
    actual->QuitarTropa(tropa->DarHandle());
    tropa->DarControl().EncolarOrden(CrearOrdenEntrarIA(estructura->DarHandle()));
}

bool MoverTropaSiHaceFalta(CTropa* tropa, const TVector2D& punto, uint32_t opciones,
                           int32_t idMuralla) {
    if (!tropa || !NecesitaMover(tropa, punto, idMuralla)) {
        return false;
    }
    (void)tropa->Mover(punto, opciones, idMuralla);
    return true;
}

void MoverGrupoConPlanificador(const TVector2D& destino, int32_t idMuralla, uint32_t opciones,
                               const CLista<CTropa*>* tropas, CPlanificadorGrupos* planificador,
                               const float* rumbo) {
    if (!tropas || !planificador) {
        return;
    }
    CListaMiembros miembros;
    for (const auto* nodo = tropas->DarCabeza(); nodo; nodo = nodo->siguiente) {
        miembros.Anyadir(TMiembroGrupo{nodo->elemento->DarHandle(), MIEMBRO_TROPA});
    }
    TOpcionesPlan plan = OpcionesPlan(rumbo ? kOpcionesGrupo | OPCION_PLAN_ORIENTACION
                                            : kOpcionesGrupo);
    if (rumbo) {
        plan.orientacion = *rumbo;
    }
    CListaPuntosPlan puestos;
    planificador->PonerListaLlamador(&miembros);
    const float angulo =
        planificador->Planificar(TDestinoPlan{destino.x, destino.z, idMuralla}, &puestos, &plan);
    const auto* puesto = puestos.DarCabeza();
    for (const auto* nodo = tropas->DarCabeza(); nodo && puesto;
         nodo = nodo->siguiente, puesto = puesto->siguiente) {
        CTropa* tropa = nodo->elemento;
        const TVector2D punto = CrearVector2D(puesto->elemento.x, puesto->elemento.z);
        const bool girar = rumbo && DifiereRumbo(tropa->DarAngulo(), angulo);
        if (NecesitaMover(tropa, punto, puesto->elemento.etiqueta)) {
            (void)tropa->Mover(punto, opciones, puesto->elemento.etiqueta);
            if (girar && tropa->DarMovimiento()) {
                tropa->DarMovimiento()->PonerOrientacionFinal(angulo);
            }
        } else if (girar && EstaTropaQuieta(tropa)) {
            (void)tropa->Orientar(angulo);
        }
    }
}

void PlanificarPosicionesHandles(const CLista<int32_t>* handles, const TVector2D& destino,
                                 CLista<TVector2D>* salida, CMundo* mundo) {
    if (!handles || !salida || !mundo) {
        return;
    }
    CListaMiembros miembros;
    for (const auto* nodo = handles->DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (BuscarTropaViva(mundo, nodo->elemento)) {
            miembros.Anyadir(TMiembroGrupo{nodo->elemento, MIEMBRO_TROPA});
        }
    }
    TOpcionesPlan plan = OpcionesPlan(OPCION_PLAN_ANCHO_FILA);
    plan.anchoFila = kAnchoFilaPosiciones;
    CListaPuntosPlan puestos;
    CPlanificadorGrupos& planificador = mundo->DarPlanificadorGrupos();
    planificador.PonerListaLlamador(&miembros);
    (void)planificador.Planificar(TDestinoPlan{destino.x, destino.z, -1}, &puestos, &plan);
    for (const auto* puesto = puestos.DarCabeza(); puesto; puesto = puesto->siguiente) {
        salida->Anyadir(CrearVector2D(puesto->elemento.x, puesto->elemento.z));
    }
}
