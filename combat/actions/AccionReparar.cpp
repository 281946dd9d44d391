/*
 * Sends a troop or a single soldier to mend a machine or a structure; which one acts decides the
 * path of each tick. Both paths resolve the target afresh into a TObjetivoReparacion, so a moved,
 * mended or vanished target is noticed at once. A troop walks to the repair point and then, at
 * intervals, orders free soldiers to repair up to the target's limit. A soldier walks to its own
 * point and posts the target as its control's work objective. Hit points are not changed here. In
 * both, nPaso is 0 while approaching and 1 while working.
 */
#include "combat/actions/AccionReparar.h"

#include <cmath>

#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/ControlUnidad.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefArma.h"
#include "defs/DefEstructura.h"
#include "defs/DefUnidad.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/presentation/EmisorSonidosTropa.h"
#include "structures/Estructura.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// A troop works from within this distance (squared) of the repair point.
constexpr float kRadioTropa2 = 4.0f;
// A soldier must stand within this distance (squared) of a machine; on a structure's point.
constexpr float kRadioMaquina2 = 1.0f;
// Compared with <=, so zero still lets a soldier arrive, but only exactly on the point.
constexpr float kRadioEstructura2 = 0.0f;
// Serves both as the length below which two points count as one and as the tiny inset that keeps a
// rim point inside the radius.
constexpr float kCoincidencia = 0.000001f;

CEnte* BuscarEnte(const CMundo* mundo, int32_t id) {
    return mundo ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
}

// -1 stands for not being on a wall, the same value a repair point off the walls carries, so the
// two can be compared directly.
int32_t IdMurallaDe(const CMovimiento* movimiento) {
    return movimiento && movimiento->DarMuralla() ? movimiento->DarMuralla()->id : -1;
}

// Full hit points are not enough: a target at 100 of 100 that still burns goes on being worked
// until its fire is 0.
bool Terminada(const TObjetivoReparacion& objetivo) {
    return objetivo.vida == objetivo.vidaMaxima && objetivo.fuego == 0;
}

}  // namespace

CAccionReparar::~CAccionReparar() { CAccionReparar::End(); }

int32_t CAccionReparar::DarTipo() const { return ACCION_REPARAR; }

// Any earlier run is ended first, so its work objective is withdrawn before the fields are reused.
// A doer that is neither troop nor unit gives 1. The target is kept as a handle, not a pointer,
// because it may disappear while the action lasts.
int CAccionReparar::Iniciar(CEnte* hacedor, const CEnte* objetivo) {
    End();
    if (!objetivo || !hacedor) {
        return 1;
    }
    int resultado = 1;
    if (CTropa* tropa = hacedor->ComoTropa()) {
        resultado = IniciarEnTropa(tropa);
    } else if (CUnidad* unidad = hacedor->ComoUnidad()) {
        resultado = IniciarEnUnidad(unidad);
    }
    if (resultado != 0) {
        return resultado;
    }
    nEspera = 0;
    nObjetivo = objetivo->DarHandle();
    nPaso = 0;
    nTipo = ACCION_REPARAR;
    return 0;
}

// Only a soldier has something to give back: its work objective and its working pose. This comes
// before the base End because it goes through pUnidad.
void CAccionReparar::End() {
    if (bInicializada && pUnidad && pUnidad->DarControl()) {
        pUnidad->DarControl()->PonerObjetivoTrabajo(-1);
        if (CCuerpoUnidad* cuerpo = pUnidad->DarCuerpo()) {
            cuerpo->PonerReposo();
        }
    }
    CAccion::End();
}

bool CAccionReparar::Actualizar() {
    return Paso([this] {
        if (pTropa) {
            return PasoTropa();
        }
        return pUnidad ? PasoUnidad() : false;
    });
}

// --- the target ---

bool CAccionReparar::Resolver(TObjetivoReparacion* objetivo) const {
    *objetivo = TObjetivoReparacion{};
    // One of the two pointers is set, according to who acts. The cast gives both branches a common
    // type.
    CEnte* hacedor = pTropa ? static_cast<CEnte*>(pTropa) : pUnidad;
    const CEnte* ente = hacedor ? BuscarEnte(hacedor->DarMundo(), nObjetivo) : nullptr;
    if (!ente) {
        return false;
    }
    if (ente->DarTipo() == TIPO_TROPA) {
        return ResolverMaquina(ente, objetivo);
    }
    if (ente->DarTipo() == TIPO_EA) {
        ResolverEstructura(ente, objetivo);
    }
    // Any other kind resolves with nothing to mend.
    return true;
}

// A machine is targeted through the troop that owns it. If that troop has no machine any more this
// returns false, which ends the repair.
bool CAccionReparar::ResolverMaquina(const CEnte* ente, TObjetivoReparacion* objetivo) const {
    const auto* tropa = static_cast<const CTropa*>(ente);
    CEnte* encontrada = BuscarEnte(tropa->DarMundo(), tropa->DarIdMaquina());
    const CUnidad* maquina = encontrada ? encontrada->ComoUnidad() : nullptr;
    if (!maquina) {
        return false;
    }
    const TDefUnidad* definicion = maquina->DarDefUnidad();
    objetivo->maquina = true;
    objetivo->punto = maquina->DarPosicion2D();
    // Applies to soldiers alone; a troop aims at the machine's centre. With the machine at
    // (10,10), radioRodeoY 2 and the soldier at (16,10), the direction is (1,0) and the point
    // lands just inside (12,10).
    if (pUnidad && maquina->EsEsquivable() && definicion) {
        // A soldier works at the machine's rim on its own side, out of its obstacle.
        const TVector2D hacia = pUnidad->DarPosicion2D().Diferencia(objetivo->punto);
        const float largo = std::sqrt(hacia.ModuloCuadrado());
        // A soldier standing on the centre has no direction, and scaling by 1/largo would divide
        // by zero.
        const TVector2D direccion = largo < kCoincidencia ? TVector2D{} : hacia.Escalar(1.0f / largo);
        const TVector2D borde =
            objetivo->punto.Sumar(direccion.Escalar(definicion->radioRodeoY - kCoincidencia));
        // The rim point is taken only if the test from it to the centre reports no hit; otherwise
        // the centre stays as the point.
        if (!maquina->IntersectaRayo(borde, &objetivo->punto, 0.0f)) {
            objetivo->punto = borde;
        }
    }
    objetivo->vida = maquina->DarVida();
    objetivo->vidaMaxima = maquina->DarVidaMaxima();
    objetivo->fuego = maquina->DarComportamiento() ? maquina->DarComportamiento()->DarFuego() : 0;
    // Without a definition the limit is 0, so a troop sends nobody.
    objetivo->limite = definicion ? definicion->maxReparar : 0;
    objetivo->trabajadores = maquina->DarNumReparadores();
    return true;
}

void CAccionReparar::ResolverEstructura(const CEnte* ente, TObjetivoReparacion* objetivo) const {
    const auto* estructura = static_cast<const CEstructura*>(ente);
    CEnte* hacedor = pTropa ? static_cast<CEnte*>(pTropa) : pUnidad;
    int idMuralla = -1;
    // The structure picks the point for this particular doer, and with it the wall the point lies
    // on; idMuralla starts at -1 for none.
    estructura->DarPosicion(hacedor, &objetivo->punto, &idMuralla);
    objetivo->idMuralla = idMuralla;
    const CTropa* tropa = pTropa ? pTropa : pUnidad->DarTropa();
    const CCivilizacion* civilizacion = tropa ? tropa->DarCivilizacion() : nullptr;
    const int jugador = civilizacion ? civilizacion->DarJugador() : -1;
    // Life and fire are read as the doer's player sees them, not as they really are, so the repair
    // ends on what that player knows. Without a civilization the player is -1.
    objetivo->vida = estructura->DarVidaVista(jugador);
    objetivo->vidaMaxima = estructura->DarVidaMaxima();
    objetivo->fuego = estructura->DarFuegoVisto(jugador);
    const TDefEstructura* definicion = estructura->DarDefEstructura();
    objetivo->limite = definicion ? definicion->maxReparar : 0;
    objetivo->trabajadores = estructura->DarNumTrabajadores();
}

// --- a soldier ---

bool CAccionReparar::PasoUnidad() {
    TObjetivoReparacion objetivo;
    // The limit itself is allowed: with a limit of 3, three workers stay and a fourth makes the
    // soldier that notices it leave. This is tested every tick, also during the wait between
    // checks.
    if (!Resolver(&objetivo) || Terminada(objetivo) || objetivo.trabajadores > objetivo.limite) {
        if (pUnidad->DarControl()) {
            pUnidad->DarControl()->PonerObjetivoTrabajo(-1);
        }
        VolverAFormacion();
        return true;
    }
    const float radio2 = objetivo.maquina ? kRadioMaquina2 : kRadioEstructura2;
    if (nPaso == 0) {
        PasoUnidadAcercamiento(objetivo, radio2);
    } else {
        PasoUnidadTrabajo(objetivo, radio2);
    }
    return false;
}

void CAccionReparar::PasoUnidadAcercamiento(const TObjetivoReparacion& objetivo, float radio2) {
    CMovimientoUnidad* movimiento = pUnidad->DarMovimiento();
    if (!movimiento) {
        return;
    }
    // The wall must match as well as the distance, since a point on a wall and the ground below it
    // can share the same plane coordinates. The work objective is posted only on arrival, so a
    // soldier still walking does not work.
    if (DistanciaPlano2(pUnidad->DarPosicion2D(), objetivo.punto) <= radio2 &&
        IdMurallaUnidad() == objetivo.idMuralla) {
        movimiento->Parar();
        nPaso = 1;
        if (pUnidad->DarControl()) {
            pUnidad->DarControl()->PonerObjetivoTrabajo(nObjetivo);
        }
        return;
    }
    // A walk that already ends close enough is not ordered again. For a machine, whose radius is
    // 1, a shift of 0.5 gives 0.25 and keeps the walk; a shift of 2 gives 4 and orders a new one.
    if (movimiento->DarEstado() != 0 &&
        DistanciaPlano2(*movimiento->DarDestino(), objetivo.punto) <= radio2) {
        return;
    }
    (void)movimiento->MoverA(objetivo.punto, objetivo.idMuralla);
}

void CAccionReparar::PasoUnidadTrabajo(const TObjetivoReparacion& objetivo, float radio2) {
    // A wait of 2 lets two ticks pass and acts on the third. Iniciar leaves it at 0, so the first
    // working tick checks at once.
    if (nEspera > 0) {
        nEspera--;
        return;
    }
    nEspera = kEsperaReparar;
    // Pushed off its point onto another level, it walks back and starts again.
    if (DistanciaPlano2(pUnidad->DarPosicion2D(), objetivo.punto) > radio2 &&
        IdMurallaUnidad() != objetivo.idMuralla) {
        // The objective is withdrawn before walking, so the soldier does not count as working
        // while away from its point.
        nPaso = 0;
        if (pUnidad->DarControl()) {
            pUnidad->DarControl()->PonerObjetivoTrabajo(-1);
        }
        if (CMovimientoUnidad* movimiento = pUnidad->DarMovimiento()) {
            (void)movimiento->MoverA(objetivo.punto, objetivo.idMuralla);
        }
    }
}

// Sends the soldier to its own row and column in the formation. A row joined to a wall has its
// places up there, so the wall's id goes with the order; otherwise it is -1. A soldier without a
// troop stays where it is.
void CAccionReparar::VolverAFormacion() {
    const CTropa* tropa = pUnidad->DarTropa();
    CMovimientoUnidad* movimiento = pUnidad->DarMovimiento();
    if (!tropa || !movimiento) {
        return;
    }
    const CFilaFormacion* fila = tropa->DarFila(pUnidad->DarFila());
    const CSegmentoMuralla* union_ = fila ? fila->DarUnionMuralla() : nullptr;
    const int32_t idMuralla = union_ && union_->muralla ? union_->muralla->id : -1;
    (void)movimiento->MoverA(tropa->DarPosicionFormacion(pUnidad->DarFila(), pUnidad->DarColumna(),
                                                         false),
                             idMuralla);
}

int32_t CAccionReparar::IdMurallaUnidad() const { return IdMurallaDe(pUnidad->DarMovimiento()); }

// --- a troop ---

bool CAccionReparar::PasoTropa() {
    TObjetivoReparacion objetivo;
    bool terminada = !Resolver(&objetivo) || Terminada(objetivo);
    if (!terminada) {
        // The two step methods return true to go on, the opposite of this method, hence the
        // negations.
        terminada = nPaso == 0 ? !PasoTropaAcercamiento(objetivo) : !PasoTropaTrabajo(objetivo);
    }
    // A close-combat attack ends the repair in either step, even with the target unfinished. Every
    // ending goes through Formar so the troop draws up again.
    terminada = terminada || AtacadaCuerpoACuerpo();
    if (terminada) {
        pTropa->DarControl().Formar(false);
    }
    return terminada;
}

// The squared radius of 4 means within 2 units, and the troop must also be on the point's wall, or
// off the walls if the point is.
bool CAccionReparar::TropaEnPunto(const TObjetivoReparacion& objetivo) const {
    return DistanciaPlano2(pTropa->DarPosicion2D(), objetivo.punto) <= kRadioTropa2 &&
           IdMurallaDe(pTropa->DarMovimiento()) == objetivo.idMuralla;
}

bool CAccionReparar::PasoTropaAcercamiento(const TObjetivoReparacion& objetivo) {
    if (TropaEnPunto(objetivo)) {
        pTropa->DarControl().Parar();
        nPaso = 1;
        if (auto* emisor = dynamic_cast<CEmisorSonidosTropa*>(pTropa->DarEmisor())) {
            emisor->Reparar();
        }
        // With no wait left, the first working tick sends soldiers immediately.
        nEspera = 0;
        return true;
    }
    const CMovimientoTropa* movimiento = pTropa->DarMovimiento();
    // A new order is given when the troop stands still or its destination is more than 2 units
    // from the current point, as when a machine has moved. If that order fails, the action ends.
    if (!movimiento || movimiento->DarEstado() == 0 ||
        DistanciaPlano2(*movimiento->DarDestino(), objetivo.punto) > kRadioTropa2) {
        return IrAlPunto(objetivo);
    }
    return true;
}

// Between checks it just counts down and reports that work goes on. Each check either tops up the
// workers or, if the troop is no longer at the point, calls them off and starts the approach
// again.
bool CAccionReparar::PasoTropaTrabajo(const TObjetivoReparacion& objetivo) {
    if (nEspera > 0) {
        nEspera--;
        return true;
    }
    nEspera = kEsperaReparar;
    if (TropaEnPunto(objetivo)) {
        if (pTropa->DarControl().DarEstado() == ESTADO_MOVER) {
            pTropa->DarControl().Parar();
        }
        EnviarReparadores(objetivo);
        return true;
    }
    // Soldiers are called off before the troop walks, so that none stays behind working at the old
    // place.
    RetirarReparadores();
    nPaso = 0;
    return IrAlPunto(objetivo);
}

bool CAccionReparar::IrAlPunto(const TObjetivoReparacion& objetivo) {
    if (CCerebroTropa* cerebro = pTropa->DarCerebro()) {
        cerebro->PonerOcupado(true);
    }
    return pTropa->DarControl().OrdenMover(objetivo.punto, objetivo.idMuralla, false, 0, 1);
}

void CAccionReparar::EnviarReparadores(const TObjetivoReparacion& objetivo) {
    // Soldiers already on their way are not counted: each turns back by itself when it finds
    // the count above the limit.
    int32_t cuenta = objetivo.trabajadores;
    // The count starts from those already working and rises with each order: with a limit of 5 and
    // 2 at work, at most 3 more are sent.
    for (auto* nodo = pTropa->DarUnidades().DarCabeza(); nodo && cuenta < objetivo.limite;
         nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        const CComportamientoUnidad* comportamiento = unidad->DarComportamiento();
        // Skips the dead, soldiers already acting on an entity and those with a target of their
        // own, so a repair order does not pull anyone out of a fight.
        if (unidad->DarVida() > 0 && !unidad->TieneAccionSobreEntidad() &&
            !(comportamiento && comportamiento->TieneObjetivo())) {
            (void)unidad->OrdenReparar(nObjetivo);
            cuenta++;
        }
    }
}

// An order with -1 as the target calls a soldier off. It goes only to those acting on an entity,
// leaving the rest of the troop undisturbed.
void CAccionReparar::RetirarReparadores() {
    for (auto* nodo = pTropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->TieneAccionSobreEntidad()) {
            (void)nodo->elemento->OrdenReparar(-1);
        }
    }
}

// Attackers are stored as ids, so one that has vanished, or is not a troop, is passed over. Only a
// weapon of type TIPO_CC counts: fire from a distance does not interrupt the repair.
bool CAccionReparar::AtacadaCuerpoACuerpo() const {
    CComportamientoTropa* comportamiento = pTropa->DarComportamiento();
    if (!comportamiento) {
        return false;
    }
    for (int32_t i = 0; i < comportamiento->DarNumAtacantes(); i++) {
        CEnte* ente = BuscarEnte(pTropa->DarMundo(), comportamiento->DarAtacante(i));
        const CTropa* atacante = ente ? ente->ComoTropa() : nullptr;
        if (atacante && atacante->DarArma() && atacante->DarArma()->tipo == TIPO_CC) {
            return true;
        }
    }
    return false;
}

// --- save ---

int CAccionReparar::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        // The saved handle is enough to resume, because Resolver looks the target up again every
        // tick. The order of these two fields is part of the save format.
        SerializarCampo32(a, resultado, &nObjetivo);
        SerializarCampo32(a, resultado, &nEspera);
    });
}
