// The controller's operations that move a troop and keep it in formation: the move and its route
// points, forming and re-forming, turning, stopping and cancelling, speeds, the companions that
// march together, and the small queries other parts ask.
#include <cmath>

#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/ControlUnidad.h"
#include "combat/actions/Accion.h"
#include "combat/actions/AccionEntrarEstructura.h"
#include "combat/actions/AccionHabilidadBase.h"
#include "defs/Danyo.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/TramoRuta.h"
#include "movement/Movimiento.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/EmisorSonidos.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kPasoAcompanyantes = 32;
// A companion farther than this (squared) is not waited for.
constexpr float kDistanciaAcompanyante2 = 400.0f;
// How much a troop slows each tick for a lagging companion.
constexpr float kFrenadaAcompanyante = 0.03f;
// Soldiers keep a little ahead of their troop's pace so the rows stay closed.
constexpr float kFactorVelocidadUnidades = 1.1f;

// Every living soldier's movement takes the speed.
void PonerVelocidadUnidades(CTropa* tropa, float velocidad) {
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        if (unidad->DarVida() > 0 && unidad->DarMovimiento()) {
            unidad->DarMovimiento()->PonerVelocidad(velocidad);
        }
    }
}

// The unit type has the last word: its ordered-movement flag overrides a disordered formation. A
// troop without a formation counts as ordered.
bool Desordenada(const CTropa* tropa) {
    const CDefFormacion* formacion = tropa->DarFormacion();
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    return formacion && (formacion->flags & FLAG_DISTRIBUCION_DESORDENADA) != 0 &&
           !(tipo && (tipo->flags2 & FLAG_MOVIMIENTO_ORDENADO) != 0);
}

// A route point to give again.
struct TPuntoRuta {
    TVector2D punto;
    // -1 means the stop is not on a wall.
    int32_t idMuralla = -1;
};

}  // namespace

// --- moving ---

// The carrier docks at the section at the point, the assault troop climbs it.
const CMuralla* CControlTropa::MurallaEn(const TVector2D& punto) const {
    const CMapaLogico* mapa = tropa ? tropa->DarMapa() : nullptr;
    return mapa ? mapa->DarMurallaEnPunto(punto, false) : nullptr;
}

// A move can turn into another order: a carrier docks at a wall section and an assault troop
// climbs it. True means the order was taken, not that the troop is moving. Leaving the route,
// running and coming out of hiding happen before the last tests, so they stay done even when the
// answer is false.
bool CControlTropa::OrdenMover(const TVector2D& punto, int32_t idMuralla, bool mantenerRuta,
                               int32_t b, int32_t c) {
    TOrdenTropa registro = Registro(OT_MOVER, punto, idMuralla);
    registro.tipoAccion = kAccionMover;
    // It lives until the method returns, so a docking or climbing order given from here runs while
    // it is still in place.
    const CAnotacion anotacion(this, registro);
    CMovimientoTropa* movimiento = Movimiento();
    if (!tropa || !movimiento) {
        return false;
    }
    // Frenzy overrides both obstacles, the projectile and being unable to move.
    if ((tropa->DarProyectil() || !tropa->PuedeMoverse()) && !EnFrenesi()) {
        return false;
    }
    // The order counts as taken but changes nothing: route, hiding and state stay as they were.
    if (tropa->TieneObjetivo()) {
        return true;
    }
    const CDefFormacion* formacion = tropa->DarFormacion();
    // Running needs both the troop's option and a formation that allows it.
    if ((tropa->DarOpciones() & OPCION_CORRER) != 0 && formacion &&
        (formacion->flags & FLAG_CORRER) != 0) {
        tropa->PonerCorrer(true);
    }
    CCerebroTropa* cerebro = Cerebro();
    if (!mantenerRuta && cerebro && cerebro->SigueRuta()) {
        cerebro->InterrumpirRuta(false);
    }
    if ((tropa->DarFlags() & FLAG_TROPA_OCULTA_BOSQUE) != 0) {
        tropa->PonerOculta(false);
    }
    // Walls are looked for only when no action is in progress, so a move given while an action
    // runs is never turned into a new docking or assault.
    const CMuralla* muralla = pAccion ? nullptr : MurallaEn(punto);
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    if (muralla && tropa->DarOcupacion()) {
        // A section with id -1 cannot be docked at, so the move is refused rather than sent on as
        // plain ground.
        if (muralla->id == -1) {
            return false;
        }
        TOrdenTropa acoplar = Registro(OT_ACOPLAR_MURALLA, punto, muralla->id);
        acoplar.tipoAccion = kAccionAcoplarMuralla;
        return EjecutarOrdenTropa(acoplar);
    }
    if (muralla && tipo && (tipo->flags & FLAG_PUEDE_ASALTAR) != 0) {
        TOrdenTropa subir = Registro(OT_SUBIR_MURALLA, punto, muralla->id);
        subir.tipoAccion = kAccionAsaltar;
        return EjecutarOrdenTropa(subir);
    }
    // IrA is reached only with a movable formation, so an immovable one never gets a route.
    if (!formacion || (formacion->flags & FLAG_MOVIBLE) == 0 ||
        !movimiento->IrA(punto, idMuralla, b != 0, c != 0)) {
        return false;
    }
    // The route is accepted but held until the machine is ready.
    if (!MaquinaLista()) {
        movimiento->PonerPausado(true);
    }
    nEstado = ESTADO_MOVER;
    // Only flyers go straight to the moving substate; the others keep the substate they had.
    if (tropa->EsVoladora()) {
        nSubestado = SUBESTADO_MOVER;
    }
    return true;
}

// Takes over a ready-made route instead of looking for one. The copy's answer is not passed on:
// true only says that there was a route and a movement.
bool CControlTropa::OrdenMoverCamino(const CListaTramos* ruta, const TGirosLider& giros,
                                     bool adelante, float distancia) {
    CMovimientoTropa* movimiento = Movimiento();
    if (!ruta || !movimiento) {
        return false;
    }
    nEstado = ESTADO_MOVER;
    if (CCerebroTropa* cerebro = Cerebro()) {
        cerebro->QuitarFlagOrden();
    }
    (void)movimiento->CopiarRuta(ruta, adelante, distancia, giros);
    return true;
}

// While the troop patrols, the point joins the patrol and not the movement's stops. The brain's
// route is interrupted only after the point is added, unless mantenerRuta asks to keep it.
bool CControlTropa::AnyadirPuntoRuta(const TVector2D& punto, int32_t idMuralla, bool mantenerRuta) {
    const CAnotacion anotacion(this, Registro(OT_PUNTO_RUTA, punto, idMuralla));
    CMovimientoTropa* movimiento = Movimiento();
    if (!movimiento) {
        return false;
    }
    // With no route there is nothing to append to, so the first point becomes a plain move.
    if (movimiento->DarTramos().DarNumElementos() == 0) {
        return OrdenMover(punto, idMuralla, mantenerRuta, 0, 1);
    }
    CCerebroTropa* cerebro = Cerebro();
    if (cerebro && cerebro->EstaPatrullando()) {
        cerebro->AnyadirPuntoPatrulla(punto, idMuralla);
    } else {
        (void)movimiento->AnyadirParadaEnMuralla(punto, idMuralla);
    }
    if (!mantenerRuta && cerebro && cerebro->SigueRuta()) {
        cerebro->InterrumpirRuta(false);
    }
    return true;
}

// While the troop patrols, the point is taken from the patrol alone; otherwise both the stop and
// its banner are removed.
void CControlTropa::QuitarPuntoRuta(const TVector2D& punto, int32_t valor) {
    CCerebroTropa* cerebro = Cerebro();
    if (cerebro && cerebro->EstaPatrullando()) {
        cerebro->QuitarPuntoPatrulla(punto, valor);
        return;
    }
    if (CMovimientoTropa* movimiento = Movimiento()) {
        movimiento->QuitarParada(punto);
        tropa->QuitarPendon(punto, valor);
    }
}

// Gives the remaining stops again as fresh orders. With the troop on segment A, followed by stop
// B, an ordinary segment and stop C, it orders a move to B and then adds C.
void CControlTropa::ReemitirRuta() {
    const CMovimientoTropa* movimiento = Movimiento();
    const TNodoTramo* actual = movimiento ? movimiento->DarTramoActual() : nullptr;
    // The stops are copied out first because the new move replaces the route they are read from.
    CLista<TPuntoRuta> puntos;
    for (const TNodoTramo* nodo = actual ? actual->siguiente : nullptr; nodo;
         nodo = nodo->siguiente) {
        const TTramoRuta* tramo = nodo->elemento;
        if (tramo->nTipo == TRAMO_PARADA) {
            (void)puntos.Anyadir(
                TPuntoRuta{tramo->vInicio, tramo->pMuralla ? tramo->pMuralla->id : -1});
        }
    }
    const auto* primero = puntos.DarCabeza();
    // With no stops left, the present route goes on untouched.
    if (!primero) {
        return;
    }
    (void)OrdenMover(primero->elemento.punto, primero->elemento.idMuralla, false, 1, 1);
    // The first stop went in as a move, which starts the route anew; the rest are appended in
    // their old order.
    for (const auto* nodo = primero->siguiente; nodo; nodo = nodo->siguiente) {
        (void)AnyadirPuntoRuta(nodo->elemento.punto, nodo->elemento.idMuralla, false);
    }
}

// A flying troop's soldiers circle in the air while it waits: one of them spirals out.
void CControlTropa::InterrumpirYVolar(int32_t valor) {
    CCerebroTropa* cerebro = Cerebro();
    if (cerebro) {
        cerebro->InterrumpirRuta(false);
    }
    const CUnidad* unidad = tropa && tropa->EsVoladora() ? tropa->DarUnidadAleatoria() : nullptr;
    if (unidad && unidad->DarMovimientoBase()) {
        unidad->DarMovimientoBase()->Dispersar(valor);
    }
}

// --- forming ---

void CControlTropa::Formar(bool pararRutaCerebro) {
    // Counted even when the call returns early below.
    numFormar++;
    CCerebroTropa* cerebro = Cerebro();
    if (pararRutaCerebro && cerebro) {
        cerebro->InterrumpirRuta(false);
    }
    CMovimientoTropa* movimiento = Movimiento();
    if (!Marchando() || !movimiento) {
        return;
    }
    // Places are assigned before the soldiers are freed from their actions, so they have somewhere
    // to go.
    tropa->AsignarPuestos();
    nSubestado = SUBESTADO_CAMBIAR_FORMACION;
    const CDefFormacion* formacion = tropa->DarFormacion();
    if (!(formacion && (formacion->flags & FLAG_MOVIBLE) != 0)) {
        movimiento->Parar();
        nEstado = ESTADO_QUIETO;
    } else {
        movimiento->PonerPausado(true);
    }
    // The troop's movement gets its normal pace back while the soldiers take the forming speed,
    // which AjustarVelocidadUnidades later replaces.
    movimiento->PonerVelocidad(tropa->DarVelocidad());
    PonerVelocidadUnidades(tropa, kVelocidadFormar);
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        CControlUnidad* control = unidad->DarControl();
        if (unidad->DarVida() <= 0 || !control) {
            continue;
        }
        const CComportamientoUnidad* comportamiento = unidad->DarComportamiento();
        // Fighting or repairing soldiers are stopped first, then every living one loses its
        // in-place mark and has to reach its place again.
        if ((comportamiento && comportamiento->EstaEnCombate()) || unidad->EstaReparando()) {
            control->Parar();
        }
        unidad->PonerFlags(unidad->DarFlags() & ~FLAG_UNIDAD_EN_PUESTO);
        control->TerminarAccion(false);
    }
    if (CComportamientoTropa* comportamiento = Comportamiento()) {
        comportamiento->PonerFlags(comportamiento->DarFlags() & ~FLAG_COMPORTAMIENTO_ATACANDO);
    }
    CEmisorSonidos* emisor = tropa->DarEmisor();
    if (emisor && formacion && (formacion->flags & FLAG_DISTRIBUCION_DESORDENADA) != 0) {
        emisor->EmpezarMarcha();
    }
}

void CControlTropa::PonerFormacion(const CDefFormacion* formacion, bool pararDespues) {
    // A troop still without a formation (one being made) takes the one it is given.
    if (!tropa || !formacion || (tropa->DarFormacion() && !tropa->FormacionPermitida(formacion))) {
        return;
    }
    CMovimientoTropa* movimiento = Movimiento();
    // On a wall no rows are built: the definition is changed if it differs, and the soldiers are
    // placed along the section only when it is of the normal kind. On the ground the rows must
    // exist before places are assigned.
    CMuralla* muralla = movimiento ? movimiento->DarMuralla() : nullptr;
    if (muralla) {
        if (formacion != tropa->DarFormacion()) {
            tropa->PonerDefFormacion(formacion);
        }
        if (muralla->tipo == MURALLA_NORMAL) {
            tropa->ColocarEnMuralla(tropa->DarPosicion2D(), muralla);
        }
    } else {
        tropa->CrearFilas(formacion);
        tropa->AsignarPuestos();
    }
    // A pending regroup is settled here, since the troop has just been given its formation; the
    // wait is cleared so that it does not run out later.
    if (esperaReagrupar > 0) {
        tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EN_FORMACION);
        esperaReagrupar = 0;
    }
    tropa->ActualizarEsquinas();
    // For an orderly troop Parar ends in Formar, so this also sends the soldiers to their new
    // places.
    if (pararDespues && movimiento && movimiento->DarEstado() != MOVIMIENTO_PARADO) {
        (void)Parar();
    }
}

// eligiendoFormacion is set while the choice is made, so a call arriving in the middle returns at
// once. Every path after it is set must reach the line that clears it.
void CControlTropa::SiguienteFormacion() {
    const TDefUnidad* tipo = tropa ? tropa->DarDefUnidad() : nullptr;
    if (!tipo || eligiendoFormacion) {
        return;
    }
    eligiendoFormacion = 1;
    const CDefFormacion* actual = tropa->DarFormacion();
    // The search starts after the current formation and wraps round, looking at each once. With A,
    // B, C and B current, it tries C, A and then B. A current formation missing from the list
    // starts it at the head, and an empty list skips the loop. The cast only satisfies the
    // parameter of Buscar.
    auto* desde = tipo->formaciones.Buscar(const_cast<CDefFormacion*>(actual));
    auto* nodo = desde ? desde->siguiente : tipo->formaciones.DarCabeza();
    for (int i = 0; i < tipo->formaciones.DarNumElementos(); i++) {
        if (!nodo) {
            nodo = tipo->formaciones.DarCabeza();
        }
        const CDefFormacion* candidata = nodo->elemento;
        // The current formation stays eligible even when it is marked as not selectable, so the
        // round can end where it began.
        const bool seleccionable =
            (candidata->flags & FLAG_NOSELECCIONABLE) == 0 || candidata == actual;
        if (seleccionable && tropa->FormacionPermitida(candidata)) {
            tropa->CambiarFormacion(candidata);
            break;
        }
        nodo = nodo->siguiente;
    }
    eligiendoFormacion = 0;
}

// A troop on the move with its machine ready turns as part of the march, in a formation chosen by
// the signed turn. Any other goes into the turning state, leaving whatever state it had.
void CControlTropa::GirarHacia(float orientacion) {
    CMovimientoTropa* movimiento = Movimiento();
    if (!tropa || !movimiento) {
        return;
    }
    if (nEstado == ESTADO_MOVER && MaquinaLista()) {
        float diferencia = orientacion - tropa->DarAngulo();
        NormalizarAnguloPi(&diferencia);
        TomarFormacionGiro(diferencia);
        nSubestado = SUBESTADO_CAMBIAR_FORMACION;
    } else {
        nEstado = ESTADO_GIRAR;
        nSubestado = SUBESTADO_QUIETO;
    }
    movimiento->Girar(orientacion);
}

// A turn also settles a pending regroup, as PonerFormacion does. True only says there is a troop:
// a machine may still ignore the turn.
bool CControlTropa::Girar(float orientacion) {
    if (!tropa) {
        return false;
    }
    TOrdenTropa registro = Registro(OT_ORIENTAR, tropa->DarPosicion2D(), -1);
    // The order has no field for an angle, so it travels in extra, with the troop's own position
    // as the point.
    registro.extra = orientacion;
    const CAnotacion anotacion(this, registro);
    if (esperaReagrupar > 0) {
        tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EN_FORMACION);
        esperaReagrupar = 0;
    }
    if (TieneMaquina()) {
        GirarMaquina(orientacion);
    } else {
        GirarSinMaquina(orientacion);
    }
    return true;
}

// Small turns are made at once and the soldiers re-form; larger ones are handed to the movement.
// Without the orientation flag on the movement nothing happens.
void CControlTropa::GirarMaquina(float orientacion) {
    CMovimientoTropa* movimiento = Movimiento();
    if (!movimiento || (movimiento->DarFlags() & FLAG_MOVIMIENTO_ORIENTAR_RUTA) == 0) {
        return;
    }
    float diferencia = orientacion - tropa->DarAngulo();
    // A turn from 3.0 to -3.0 radians gives a raw -6.0, though the short way round is only about
    // 0.28. Without this step such a turn would be measured by the wrong size and direction.
    NormalizarAnguloPi(&diferencia);
    if (std::fabs(diferencia) <= kGiroInmediatoMaquina) {
        tropa->PonerOrientacion(orientacion, true);
        Formar(false);
        return;
    }
    GirarHacia(orientacion);
    // The turn is already ordered, but waits until the machine is ready.
    if (!MaquinaLista()) {
        movimiento->PonerPausado(true);
    }
}

// A disordered troop only changes its orientation. An orderly one also has its formation laid out
// again, except for a tortoise, which is left as it is.
void CControlTropa::GirarSinMaquina(float orientacion) {
    const bool desordenada = Desordenada(tropa);
    tropa->PonerOrientacion(orientacion, !desordenada);
    const CDefFormacion* formacion = tropa->DarFormacion();
    if (!desordenada && formacion && !formacion->tortuga) {
        PonerFormacion(formacion, false);
    }
    const CMovimientoTropa* movimiento = Movimiento();
    if (Marchando() && movimiento &&
        (movimiento->DarFlags() & FLAG_MOVIMIENTO_ORIENTAR_RUTA) != 0) {
        Formar(false);
    }
    // Done last and outside the test, so the soldiers hurry to their places even when Formar was
    // not called.
    VelocidadFormar();
}

// --- stopping and cancelling ---

bool CControlTropa::Parar() {
    if (!tropa) {
        nEstado = ESTADO_QUIETO;
        return false;
    }
    if (CMovimientoTropa* movimiento = Movimiento()) {
        movimiento->Parar();
    }
    tropa->PonerFlags(tropa->DarFlags() &
                      ~(FLAG_TROPA_FUERA_DE_GRUPO | FLAG_TROPA_ENTRANDO | FLAG_TROPA_ENTRANDO_ESTRUCTURA));
    tropa->PonerConstruccion(-1);
    // Only the moving states are undone; a troop that is turning stays in its turning state.
    if (nEstado == ESTADO_MOVER) {
        nEstado = ESTADO_QUIETO;
    }
    if (nSubestado == SUBESTADO_MOVER) {
        nSubestado = SUBESTADO_QUIETO;
    }
    if (!Marchando()) {
        return false;
    }
    // These troops must not go through Formar, which would pull fighting soldiers out of combat
    // and send everyone to a place. Their soldiers just end their actions where they stand.
    if (Desordenada(tropa) || ComportamientoEnCombate() || EstaConstruyendo()) {
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (CControlUnidad* control = nodo->elemento->DarControl()) {
                control->TerminarAccion(false);
            }
        }
        tropa->ReposarCuerpos();
    } else {
        Formar(false);
    }
    return false;
}

// Ends everything the troop was busy with: attack, guard, protection, route, patrol, action and
// companions. The order queue is left alone; AnularOrden empties that.
void CControlTropa::TerminarAtaque(bool restaurarFormacion) {
    if (!tropa) {
        return;
    }
    if (CComportamientoTropa* comportamiento = Comportamiento()) {
        // A troop locked in melee is not pulled out of its fight, but it still stops guarding and
        // protecting.
        if (comportamiento->EstaEnCombate() &&
            (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_TRABADA) == 0) {
            comportamiento->DejarDeAtacar(false);
        }
        comportamiento->PonerFlags(comportamiento->DarFlags() & ~FLAG_COMPORTAMIENTO_GUARDANDO);
        comportamiento->DejarDeProteger();
    }
    const CMovimientoTropa* movimiento = Movimiento();
    const CDefFormacion* formacion = tropa->DarFormacion();
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    // Only a moving troop in an unstable formation goes back to the standard one. A standing,
    // disordered or unready troop keeps what it has.
    if (restaurarFormacion && movimiento && movimiento->DarEstado() != MOVIMIENTO_PARADO &&
        !Desordenada(tropa) && formacion && (formacion->flags & FLAG_NOESTABLE) != 0 &&
        MaquinaLista() && tipo) {
        PonerFormacion(tipo->formacionEstandar, false);
        Formar(false);
    }
    if (CCerebroTropa* cerebro = Cerebro()) {
        cerebro->InterrumpirRuta(false);
        cerebro->TerminarPatrulla();
    }
    // An action that cannot be interrupted survives this call, so pAccion may still be set
    // afterwards.
    SoltarAccion();
    if (MaquinaLista()) {
        tropa->PonerUnidadesConAccion(0);
    }
    tropa->PonerFlags(tropa->DarFlags() & ~FLAG_TROPA_EXPLORANDO);
    LimpiarAcompanyantes();
}

// Without a troop only the queue can be cleared. Otherwise the attack is ended first, then the
// soldiers are stopped and the brain forgets its targets.
void CControlTropa::AnularOrden() {
    if (!tropa) {
        VaciarCola();
        return;
    }
    // Puts the soldiers back to marching pace, in case they were still at the forming or a forced
    // speed.
    if (tropa->DarFormacion()) {
        AjustarVelocidadUnidades(false);
    }
    TerminarAtaque(true);
    if (MaquinaLista()) {
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            nodo->elemento->Parar();
        }
    }
    if (CCerebroTropa* cerebro = Cerebro()) {
        cerebro->LimpiarObjetivos();
        cerebro->QuitarFlagOrden();
        cerebro->PonerSinEnfrentamiento(false);
    }
    // Emptied last, so that anything the steps above may have queued is dropped as well.
    VaciarCola();
}

void CControlTropa::SoltarAccion() {
    if (pAccion && pAccion->EsInterrumpible()) {
        BorrarAccion();
    }
}

// Only living soldiers in combat are stopped; the others go on with what they were doing.
void CControlTropa::PararUnidadesEnfrentadas() {
    if (!tropa) {
        return;
    }
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        const CComportamientoUnidad* comportamiento = unidad->DarComportamiento();
        if (unidad->DarVida() > 0 && comportamiento && comportamiento->EstaEnCombate() &&
            unidad->DarControl()) {
            unidad->DarControl()->Parar();
        }
    }
}

// A single obstacle is enough to refuse. An action that is set but not yet initialised is not one
// of them, because AccionNoInterrumpible asks AccionIniciada first.
bool CControlTropa::AceptaOrdenes() const {
    return (FlagsComportamiento() & FLAG_COMPORTAMIENTO_TRABADA) == 0 && !EstaTransformando() &&
           !(tropa && tropa->DarProyectil()) && !AccionNoInterrumpible() &&
           !HayEfectoNoAbortable();
}

// The ability must be both marked as not abortable and active now. Without a troop the list is
// null and the loop does not run.
bool CControlTropa::HayEfectoNoAbortable() const {
    const CVectorDinamico<TDefHabilidad*>* habilidades = tropa ? &tropa->DarHabilidades() : nullptr;
    for (int i = 0; habilidades && i < habilidades->DarNumElementos(); i++) {
        const TDefHabilidad* habilidad = (*habilidades)[i];
        if ((habilidad->flagsTipo & FLAG_NO_ABORTABLE) != 0 &&
            tropa->TieneHabilidadActiva(habilidad->nombre)) {
            return true;
        }
    }
    return false;
}

void CControlTropa::Bloquear(bool valor) {
    // Kept as 0 or 1 because the field is saved as a single byte.
    bloqueado = valor ? 1 : 0;
    if (CMovimientoTropa* movimiento = Movimiento()) {
        movimiento->PonerPausado(valor);
    }
}

// --- speeds ---

void CControlTropa::AjustarVelocidadUnidades(bool recalcular) {
    if (!Marchando()) {
        return;
    }
    PonerVelocidadUnidades(tropa, tropa->DarVelocidad() * kFactorVelocidadUnidades);
    CMovimientoTropa* movimiento = Movimiento();
    if (recalcular && movimiento) {
        movimiento->RestaurarVelocidad();
    }
}

void CControlTropa::VelocidadFormar() {
    if (Marchando()) {
        PonerVelocidadUnidades(tropa, kVelocidadFormar);
    }
}

// With fija and 3.0, the movement is fixed at 3.0 and the soldiers may run at 6.0 to keep up.
// Without fija the argument is ignored: a troop speed of 3.0 gives the soldiers 12.0, and the
// movement is released from its fixed speed.
void CControlTropa::ForzarVelocidad(bool fija, float velocidad) {
    CMovimientoTropa* movimiento = Movimiento();
    if (!Marchando() || !movimiento) {
        return;
    }
    if (!fija) {
        velocidad = tropa->DarVelocidad() * 2.0f;
    }
    PonerVelocidadUnidades(tropa, velocidad * 2.0f);
    movimiento->ForzarVelocidad(fija, fija ? velocidad : 0.0f);
}

// --- companions ---

void CControlTropa::AnyadirAcompanyante(const CTropa* otra) {
    if (!otra || !tropa) {
        return;
    }
    const int32_t id = otra->DarHandle();
    for (int i = 0; i < acompanyantes.DarNumElementos(); i++) {
        if (acompanyantes[i].id == id) {
            return;
        }
    }
    // The squared distance is the one at the moment of joining; DebeEsperarA measures afresh and
    // does not use it.
    const TVector2D diferencia = otra->DarPosicion2D().Diferencia(tropa->DarPosicion2D());
    (void)acompanyantes.Insertar(TAcompanyante{id, diferencia.ModuloCuadrado()}, -1);
}

void CControlTropa::QuitarAcompanyante(int32_t id) {
    for (int i = 0; i < acompanyantes.DarNumElementos(); i++) {
        if (acompanyantes[i].id != id) {
            continue;
        }
        // The last entry fills the gap, so order is not kept: removing 7 from 7, 8, 9 leaves 9, 8.
        // When the list empties there is nobody left to wait for, and the fixed speed ends.
        const int ultimo = acompanyantes.DarNumElementos() - 1;
        acompanyantes[i] = acompanyantes[ultimo];
        acompanyantes.QuitarEn(ultimo);
        if (acompanyantes.DarNumElementos() == 0) {
            DejarVelocidadFija();
        }
        return;
    }
}

// Both sides are undone: each companion also drops this troop. They change only their own lists,
// so this one can be walked safely by index and emptied at the end.
void CControlTropa::LimpiarAcompanyantes() {
    if (acompanyantes.DarNumElementos() == 0) {
        return;
    }
    DejarVelocidadFija();
    for (int i = 0; i < acompanyantes.DarNumElementos(); i++) {
        if (CTropa* otra = BuscarTropa(acompanyantes[i].id)) {
            otra->DarControl().QuitarAcompanyante(tropa->DarHandle());
        }
    }
    (void)acompanyantes.Init(kPasoAcompanyantes, kPasoAcompanyantes);
}

void CControlTropa::DejarVelocidadFija() {
    CMovimientoTropa* movimiento = Movimiento();
    // Without a fixed speed nothing is done, so a normal pace is not disturbed.
    if (movimiento && (movimiento->DarFlags() & FLAG_MOVIMIENTO_VELOCIDAD_FIJA) != 0) {
        movimiento->ForzarVelocidad(false, 0.0f);
    }
}

// Slows the troop little by little while a companion lags, and gives the speed back once there is
// no reason to wait.
void CControlTropa::MantenerPasoAcompanyantes() {
    const CTropa* lento = BuscarAcompanyanteMasLento();
    CMovimientoTropa* movimiento = Movimiento();
    if (!lento || !movimiento) {
        return;
    }
    const float velocidad = movimiento->DarVelocidad();
    // Already at the slowest companion's pace, so the present speed is held, fixed or not.
    if (lento->DarMovimiento()->DarVelocidad() == velocidad) {
        return;
    }
    if (!DebeEsperarA(lento)) {
        DejarVelocidadFija();
        return;
    }
    const CDefFormacion* formacion = tropa->DarFormacion();
    // Half the formation's speed is the floor. With a formation speed of 2.0 the floor is 1.0:
    // from 1.5 the troop drops to 1.47, and from 1.02 to 1.0 rather than 0.99. Without a formation
    // the floor is 0.
    const float mitad = (formacion ? formacion->velocidad : 0.0f) * 0.5f;
    if (velocidad > mitad) {
        movimiento->ForzarVelocidad(true, std::fmax(mitad, velocidad - kFrenadaAcompanyante));
    }
}

// Companions gone from the world leave the list; of the rest the one whose movement is slowest
// (the earlier on a tie).
const CTropa* CControlTropa::BuscarAcompanyanteMasLento() {
    const CTropa* lento = nullptr;
    int i = 0;
    while (i < acompanyantes.DarNumElementos()) {
        const CTropa* otra = BuscarTropa(acompanyantes[i].id);
        // The index does not advance after a removal, because the entry moved into this slot has
        // not been looked at yet. This test also guarantees that the troop returned has a
        // movement, which the callers use unchecked.
        if (!otra || !otra->DarMovimiento()) {
            const int ultimo = acompanyantes.DarNumElementos() - 1;
            acompanyantes[i] = acompanyantes[ultimo];
            acompanyantes.QuitarEn(ultimo);
            continue;
        }
        if (!lento ||
            otra->DarMovimiento()->DarVelocidad() < lento->DarMovimiento()->DarVelocidad()) {
            lento = otra;
        }
        i++;
    }
    return lento;
}

// Within reach, lagging behind on the same way, and no closer to its goal than the troops are.
bool CControlTropa::DebeEsperarA(const CTropa* lento) const {
    // Needs a movement with a destination on both troops. hacia points from this troop to the slow
    // one, and destinos is the gap between their destinations, which must not be wider than the
    // gap between the troops.
    const TVector2D hacia = lento->DarPosicion2D().Diferencia(tropa->DarPosicion2D());
    const TVector2D destinos =
        lento->DarMovimiento()->DarDestino()->Diferencia(*tropa->DarMovimiento()->DarDestino());
    const float angulo = tropa->DarAngulo();
    const TVector2D rumbo = CrearVector2D(std::cos(angulo), std::sin(angulo));
    // With this troop at the origin facing along x and the other at -10, 0, the squared distance
    // 100 is within 400 and the product -10 puts it behind. Destinations 5 apart give 25, so the
    // troop waits if both face roughly the same way.
    return hacia.ModuloCuadrado() <= kDistanciaAcompanyante2 &&
           hacia.ModuloCuadrado() >= destinos.ModuloCuadrado() &&
           std::cos(lento->DarAngulo() - angulo) > 0.0f && hacia.ProductoEscalar(rumbo) < 0.0f;
}

// --- queries ---

int32_t CControlTropa::DarTipoAccion() const {
    // -1 stands for no action.
    return pAccion ? pAccion->DarTipo() : -1;
}

// Unlike EstaLibre it does not look at the states, so a troop on the move can still qualify.
// Guarding, holding a point or having orders queued rules it out.
bool CControlTropa::PuedeActuarSolo() const {
    const CCerebroTropa* cerebro = Cerebro();
    return !pAccion && !EstaTransformando() &&
           (FlagsComportamiento() & FLAG_COMPORTAMIENTO_GUARDANDO) == 0 &&
           !ComportamientoEnCombate() &&
           !(cerebro && (cerebro->DarFlags() & CEREBRO_MANTENER_PUNTO) != 0) &&
           colaOrdenes.DarNumElementos() == 0;
}

bool CControlTropa::EstaLibre() const {
    return !pAccion && nEstado == ESTADO_QUIETO && nSubestado == SUBESTADO_QUIETO &&
           !ComportamientoEnCombate() && colaOrdenes.DarNumElementos() == 0;
}

// -1 asks about entering any structure; another id must match the one being entered.
bool CControlTropa::DarAccionEntrar(int32_t idEstructura) const {
    if (DarTipoAccion() != kAccionEntrar) {
        return false;
    }
    return idEstructura == -1 || DarIdEntrada() == idEstructura;
}

int32_t CControlTropa::DarIdEntrada() const {
    const auto* entrar = DarTipoAccion() == kAccionEntrar
                             ? dynamic_cast<const CAccionEntrarEstructura*>(pAccion)
                             : nullptr;
    return entrar ? entrar->DarIdEstructura() : -1;
}

// An action can be set and not yet initialised; only the initialised one counts as started.
bool CControlTropa::AccionIniciada() const {
    return pAccion && pAccion->EstaInicializada();
}

bool CControlTropa::AccionNoInterrumpible() const {
    return AccionIniciada() && !pAccion->EsInterrumpible();
}

// The ability alone is not enough: outside combat the troop obeys the usual limits on moving.
bool CControlTropa::EnFrenesi() const {
    return tropa && tropa->TieneHabilidadActiva(NombreInterno("FRENESI")) &&
           ComportamientoEnCombate();
}

bool CControlTropa::PuedeLlegar(const TVector2D& punto) const {
    if (!tropa) {
        return false;
    }
    const CMuralla* muralla = MurallaEn(punto);
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    // A carrier with no action, or one it can drop, reaches only a wall section with a real id;
    // open ground is answered with false. With an uninterruptible action it falls through to the
    // tests below.
    if (tropa->DarOcupacion() && (!pAccion || pAccion->EsInterrumpible())) {
        return muralla && muralla->id != -1;
    }
    // A troop that climbs walls reaches any wall section; off the walls it walks like any other.
    if (tipo && (tipo->flags & FLAG_PUEDE_ASALTAR) != 0 && !pAccion && muralla) {
        return true;
    }
    const CMovimientoTropa* movimiento = Movimiento();
    return movimiento && movimiento->EsPuntoAccesible(punto);
}

bool CControlTropa::HabilidadEnCursoArrojadiza() const {
    return habilidadEnCurso && (habilidadEnCurso->flagsTipo & FLAG_ATAQUE_ARROJADIZO) != 0;
}

// The weapon is found by the unit type together with the ability's name, so either one missing
// gives null.
const TDefArma* CControlTropa::DarArmaHabilidad() const {
    const TDefUnidad* tipo = tropa ? tropa->DarDefUnidad() : nullptr;
    if (!habilidadEnCurso || !habilidadEnCurso->nombre || !tipo) {
        return nullptr;
    }
    return BuscarDefArma(tipo->tipo, habilidadEnCurso->nombre);
}

// Adds the running ability's defence bonus on top of what the record already holds. The troop is
// read before any test, so it must exist; without an ability action or formation weapons the
// record stays unchanged.
void CControlTropa::SumarExtensionAccion(TDanyo* registro) const {
    const auto* habilidad = dynamic_cast<const CAccionHabilidadBase*>(pAccion);
    const TDanyoNombrado* armas = tropa->DarArmasFormacion();
    if (!habilidad || !habilidad->DarHabilidad() || !armas) {
        return;
    }
    TDanyo bonificacion;
    // The bonus is worked out from the formation's weapon damage, then added kind by kind.
    habilidad->DarBonificacionDefensa(armas->danyo, &bonificacion);
    registro->melee = SumaEnteros(registro->melee, bonificacion.melee);
    registro->proyectil = SumaEnteros(registro->proyectil, bonificacion.proyectil);
    registro->incendio = SumaEnteros(registro->incendio, bonificacion.incendio);
    registro->golpe = SumaEnteros(registro->golpe, bonificacion.golpe);
    registro->edificio = SumaEnteros(registro->edificio, bonificacion.edificio);
}
