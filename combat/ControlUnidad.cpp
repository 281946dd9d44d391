/*
 * Carries out a soldier's orders and runs its tick. EjecutarOrden ends the current action, or
 * keeps it for reuse when the new order has the same action type, and IniciarAccionOrden starts
 * the action or acts on the soldier directly. Actualizar then advances the action, the weapon, the
 * work and the grass ambush in turn, and a finished action may lead to an automatic order that
 * goes back through EjecutarOrden. The work target is paired with a worker count kept on the
 * target's side, which PonerObjetivoTrabajo holds in step.
 */
#include "combat/ControlUnidad.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Archivo.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/actions/AccionEscalas.h"
#include "combat/actions/AccionReparar.h"
#include "combat/actions/AccionesUnidad.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/Danyo.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// A finished walk stands on its formation place when this close on both axes.
constexpr float kEnPuesto = 0.000001f;
// A burning machine's fire is first brought down to this.
constexpr int32_t kFuegoMaximoMaquina = 1000;

// Having no movement at all counts as standing still.
bool MovimientoQuieto(const CMovimiento* movimiento) {
    return !movimiento || movimiento->DarEstado() == MOVIMIENTO_PARADO;
}

// Without a troop or a formation no flag is set, so callers can test bits without a null check.
uint32_t FlagsFormacion(const CTropa* tropa) {
    const CDefFormacion* formacion = tropa ? tropa->DarFormacion() : nullptr;
    return formacion ? formacion->flags : 0;
}

// The bounds are tested before the terrain is read; without a map there is no grass.
bool EsPradera(const CMapaLogico* mapa, int x, int z) {
    return mapa && mapa->ContieneCasilla(x, z) && mapa->DarTerreno(x, z) == PRADERA;
}

// The cell under a point, which a point far off any map does not have.
bool EsPraderaEnPunto(const CMapaLogico* mapa, const TVector2D& punto) {
    TCasilla casilla;
    return CasillaDePunto(punto, &casilla) && EsPradera(mapa, casilla.x, casilla.y);
}

// Null when the soldier is in no world, so callers must test the result.
CEnte* BuscarEnte(const CUnidad* unidad, int32_t id) {
    CMundo* mundo = unidad->DarMundo();
    return mundo ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
}

// The repair done in a tick: the repaired definition's factor (a percentage) of the worker's
// rhythm, truncated.
int32_t CantidadReparacion(float factor, const CUnidad* trabajador) {
    const TDefUnidad* definicion = trabajador->DarDefUnidad();
    const int32_t ritmo = definicion ? definicion->ritmoReparacion : 0;
    // A factor of 50 and a rhythm of 7 make 3.5, truncated to 3. A worker without a definition
    // repairs 0.
    return TruncarAEntero(factor * 0.01f * static_cast<float>(ritmo));
}

// The fire capped, then lowered by the amount, never below 0.
int32_t ApagarFuego(int32_t fuego, int32_t maximo, int32_t cantidad) {
    // With a cap of 1000 and an amount of 30, a fire of 2500 drops to 970 and one of 20 to 0.
    return std::max(std::min(fuego, maximo) - cantidad, 0);
}

// Passes the request on only when the soldier has a body, so callers need no test of their own.
template <class FPeticion>
void PedirCuerpo(CUnidad* unidad, FPeticion peticion) {
    if (CCuerpoUnidad* cuerpo = unidad->DarCuerpo()) {
        peticion(cuerpo);
    }
}

// The started action of the order's class: the current one when it is reused and of that class,
// else a new one that becomes current. Null when out of memory.
template <class TAccion>
TAccion* AccionDeOrden(CControlOrdenes* control, bool reutilizar) {
    // Both conditions are needed: a kept action of another class is not returned, and a new one
    // takes its place.
    if (auto* actual = dynamic_cast<TAccion*>(control->DarAccion()); actual && reutilizar) {
        return actual;
    }
    auto* nueva = new (std::nothrow) TAccion;
    control->PonerAccion(nueva);
    return nueva;
}

}  // namespace

CControlUnidad::~CControlUnidad() { CControlOrdenes::End(); }

int CControlUnidad::Iniciar(CUnidad* unidad) {
    const int resultado = CControlOrdenes::Init();
    // A failed start is undone with End and its error returned; the soldier is not attached in
    // that case.
    if (resultado != 0) {
        End();
        return resultado;
    }
    nEstado = ESTADO_CONTROL_QUIETO;
    nSubestado = SUBESTADO_QUIETO;
    pUnidad = unidad;
    nObjetivoTrabajo = -1;
    return 0;
}

// --- orders ---

bool CControlUnidad::EjecutarOrden(const TOrdenTropa& orden) {
    // An order to a dead or missing soldier is dropped, yet reported as carried out like the rest.
    if (!pUnidad || pUnidad->DarVida() < 1) {
        return true;
    }
    // Decided before TerminarAccion, which removes the action unless it is told to keep it.
    const bool reutilizar = pAccion && pAccion->DarTipoGuardado() == orden.tipoAccion;
    TerminarAccion(reutilizar);
    // Orders that set no state of their own, such as OU_PLANTAR or OU_ARMA, stay in this one while
    // their action runs. An idle state alone therefore does not mean there is no action.
    nEstado = ESTADO_CONTROL_QUIETO;
    IniciarAccionOrden(orden, reutilizar);
    return true;
}

void CControlUnidad::IniciarAccionOrden(const TOrdenTropa& orden, bool reutilizar) {
    const TVector2D punto = CrearVector2D(orden.x, orden.z);
    const bool bandera = orden.bandera != 0;
    // When memory runs out no action starts, but the moving and turning cases still set their
    // state; ActualizarAccion brings it back to idle once the movement is still.
    switch (orden.codigo) {
    case OU_GIRAR:
        if (auto* accion = AccionDeOrden<CAccionGirarUnidad>(this, reutilizar)) {
            (void)accion->Iniciar(pUnidad, orden.extra);
        }
        nEstado = ESTADO_CONTROL_GIRAR;
        break;
    case OU_MOVER:
        // A move normally has no action: MoverDirecto hands it to the movement. Only a move action
        // already current, and kept for reuse, is started again.
        if (auto* accion = dynamic_cast<CAccionMoverUnidad*>(pAccion); accion && reutilizar) {
            (void)accion->Iniciar(pUnidad, punto, bandera, orden.valor);
        } else {
            MoverDirecto(orden);
        }
        nEstado = ESTADO_CONTROL_MOVER;
        break;
    case OU_IR_A:
        if (auto* accion = AccionDeOrden<CAccionAndarUnidad>(this, reutilizar)) {
            (void)accion->Iniciar(pUnidad, punto, orden.extra, orden.valor);
        }
        nEstado = ESTADO_CONTROL_MOVER;
        break;
    case OU_MOVER_GIRANDO:
        if (auto* accion = AccionDeOrden<CAccionGirarYAndarUnidad>(this, reutilizar)) {
            (void)accion->Iniciar(pUnidad, orden.extra, punto, orden.valor);
        }
        nEstado = ESTADO_CONTROL_MOVER;
        break;
    case OU_IR_MIRANDO:
        if (auto* accion = AccionDeOrden<CAccionEncararYAndarUnidad>(this, reutilizar)) {
            (void)accion->Iniciar(pUnidad, punto, orden.extra, orden.valor);
        }
        nEstado = ESTADO_CONTROL_MOVER;
        break;
    case OU_PLANTAR:
        if (auto* accion = AccionDeOrden<CAccionPlantarUnidad>(this, reutilizar)) {
            (void)accion->Iniciar(pUnidad, bandera);
        }
        break;
    case OU_ARMA:
        if (auto* accion = AccionDeOrden<CAccionArmaUnidad>(this, reutilizar)) {
            (void)accion->Iniciar(pUnidad, bandera);
        }
        break;
    case OU_INDICADOR:
        if (auto* accion = AccionDeOrden<CAccionEscalas>(this, reutilizar)) {
            (void)accion->IniciarUnidad(pUnidad, bandera);
        }
        break;
    case OU_REPARAR:
        // A target that is gone (-1 names none) leaves the soldier without an action.
        if (auto* accion = AccionDeOrden<CAccionReparar>(this, reutilizar);
            !accion || accion->Iniciar(pUnidad, BuscarEnte(pUnidad, orden.valor)) != 0) {
            BorrarAccion();
        }
        break;
    case OU_COLOCAR:
        pUnidad->Colocar(punto.x, punto.z);
        // Must follow Colocar, so that the body takes the new position and not the old one.
        PedirCuerpo(pUnidad, [](CCuerpoUnidad* c) { c->SincronizarPosicion(); });
        break;
    case OU_ESPERAR:
        if (auto* accion = AccionDeOrden<CAccionEsperarUnidad>(this, reutilizar)) {
            (void)accion->Iniciar(pUnidad, orden.extra, orden.nombre);
        }
        break;
    case OU_POSTURA:
        if (auto* accion = AccionDeOrden<CAccionEmboscarUnidad>(this, reutilizar)) {
            (void)accion->Iniciar(pUnidad, bandera);
        }
        break;
    default:
        break;
    }
}

void CControlUnidad::MoverDirecto(const TOrdenTropa& orden) {
    TVector2D punto = CrearVector2D(orden.x, orden.z);
    // Adjusted before use, so that walking and flying soldiers both get the corrected point.
    if (const CMapaLogico* mapa = pUnidad->DarMapa()) {
        mapa->AjustarPunto(&punto);
    }
    if (CMovimientoUnidad* movimiento = pUnidad->DarMovimiento()) {
        (void)movimiento->MoverA(punto, orden.valor);
        movimiento->PonerCorrer(orden.bandera != 0);
    } else if (CMovimiento* vuelo = pUnidad->DarMovimientoBase();
               vuelo && vuelo->DarTipo() == TIPO_MOVIMIENTO_CRITTER) {
        // A flying critter flies there.
        (void)vuelo->MoverA(punto, orden.valor);
    }
}

// Ends what the soldier was doing: its work, its building mark and its walk. With reutilizar the
// action object survives, for IniciarAccionOrden to start again.
void CControlUnidad::TerminarAccion(bool reutilizar) {
    if (!reutilizar) {
        BorrarAccion();
    }
    PonerObjetivoTrabajo(-1);
    if (pUnidad) {
        pUnidad->PonerConstruyendo(false);
        if (CMovimientoUnidad* movimiento = pUnidad->DarMovimiento()) {
            movimiento->Parar();
        }
    }
}

void CControlUnidad::Parar() {
    // Kept before the state is reset below, since only a soldier that was moving can get an
    // automatic order here.
    const int32_t antes = nEstado;
    TerminarAccion(false);
    nEstado = ESTADO_CONTROL_QUIETO;
    if (!pUnidad) {
        return;
    }
    if (antes == ESTADO_CONTROL_MOVER) {
        if (CMovimientoUnidad* movimiento = pUnidad->DarMovimiento()) {
            movimiento->Parar();
        }
        const CTropa* tropa = pUnidad->DarTropa();
        // While the troop itself is still moving no pose is chosen, as the soldier would take it
        // up in mid-march.
        if (tropa && TropaMarchaAPie() && MovimientoQuieto(tropa->DarMovimiento())) {
            ElegirOrdenAutomatica();
        }
    }
    CComportamientoUnidad* comportamiento = pUnidad->DarComportamiento();
    if (comportamiento && comportamiento->DarIdObjetivo() != -1) {
        comportamiento->DejarDeAtacar();
    }
    // Does nothing if no work target is held, so this second call after TerminarAccion does not
    // take the worker off the count twice.
    PonerObjetivoTrabajo(-1);
    pUnidad->PonerConstruyendo(false);
}

// --- automatic orders ---

void CControlUnidad::DarOrdenAutomatica(int32_t codigo, uint8_t bandera) {
    TOrdenTropa orden;
    orden.codigo = codigo;
    orden.parametro = -1.0f;
    orden.bandera = bandera;
    // The action type must match the code, because EjecutarOrden compares it with the current
    // action to decide on reuse. Any code but the two named gets the ambush type, so a new
    // automatic code needs its own case.
    switch (codigo) {
    case OU_PLANTAR:
        orden.tipoAccion = ACCION_PLANTAR_UNIDAD;
        break;
    case OU_ARMA:
        orden.tipoAccion = ACCION_ARMA_UNIDAD;
        break;
    default:
        orden.tipoAccion = ACCION_EMBOSCAR_UNIDAD;
        break;
    }
    EjecutarOrden(orden);
}

// Brings a standing soldier towards the pose its formation asks for, with at most one order per
// call. In a FLAG_CARGAR formation, for instance, a crouching soldier is first told to stand up,
// and its weapon is loaded only by a later call.
void CControlUnidad::ElegirOrdenAutomatica() {
    if (!pUnidad) {
        return;
    }
    const TDefUnidad* definicion = pUnidad->DarDefUnidad();
    const uint32_t flags = pUnidad->DarFlags();
    // A soldier that prepares its weapon gets no pose while the weapon is ready; ActualizarArma
    // sheathes it at rest.
    if (definicion && (definicion->flags & FLAG_PREPARA_ARMA) && (flags & FLAG_UNIDAD_ARMA_LISTA)) {
        return;
    }
    const bool oculta = (flags & FLAG_UNIDAD_OCULTA) != 0;
    const bool plantada = (flags & FLAG_UNIDAD_AGACHADA) != 0;
    const CComportamientoUnidad* comportamiento = pUnidad->DarComportamiento();
    const bool cargada =
        comportamiento && (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ARMA_CARGADA);
    CTropa* tropa = pUnidad->DarTropa();
    const uint32_t formacion = FlagsFormacion(tropa);
    bool emboscada = false;
    if (tropa) {
        // The troop's position decides, not the soldier's own, so its soldiers share the answer
        // even when some stand off the grass. One already hidden is not sent into ambush again.
        emboscada = EsPraderaEnPunto(tropa->DarMapa(), tropa->DarPosicion2D()) &&
                    !(formacion & FLAG_NO_EMBOSCADA_PRADERA) && !oculta;
    }
    int32_t codigo = 0;
    uint8_t bandera = 0;
    // Only a soldier in an idle troop that is not a special one can get an order; for the rest the
    // code stays 0.
    if (tropa && tropa->DarControl().DarEstado() == ESTADO_QUIETO && !pUnidad->EsEspecial()) {
        if ((formacion & FLAG_PLANTADA) || emboscada) {
            // In a planted, ordered formation the rows behind the first load their weapons, while
            // row 0 crouches. In a disordered one the row does not matter and all crouch. An
            // ambush comes before both.
            if (!(formacion & FLAG_DISTRIBUCION_DESORDENADA) && pUnidad->DarFila() != 0 &&
                !emboscada) {
                if (comportamiento && !cargada) {
                    codigo = OU_ARMA, bandera = 1;
                }
            } else if (emboscada) {
                codigo = OU_POSTURA, bandera = 1;
            } else if (!plantada) {
                codigo = OU_PLANTAR, bandera = 1;
            }
        } else if (formacion & FLAG_CARGAR) {
            if (plantada) {
                codigo = OU_PLANTAR;
            } else if (comportamiento && !cargada) {
                codigo = OU_ARMA, bandera = 1;
            }
        } else if (comportamiento) {
            // Other formations undo what is left from an earlier pose, crouching before the loaded
            // weapon. A hidden soldier is not told to stand.
            if (plantada && !oculta) {
                codigo = OU_PLANTAR;
            } else if (cargada) {
                codigo = OU_ARMA;
            }
        }
    }
    // Code 0 means no order was chosen. The body then goes to rest unless the soldier is loaded or
    // hidden, whose pose must be kept.
    if (codigo != 0) {
        DarOrdenAutomatica(codigo, bandera);
    } else if (!cargada && !oculta) {
        PedirCuerpo(pUnidad, [](CCuerpoUnidad* c) { c->PonerReposo(); });
    }
}

// --- the tick ---

void CControlUnidad::Actualizar() {
    if (pUnidad) {
        // Goes first, so that an action ending in this tick no longer holds back the weapon and
        // ambush steps, which both test for one.
        ActualizarAccion();
        const TDefUnidad* definicion = pUnidad->DarDefUnidad();
        if (definicion && (definicion->flags & FLAG_PREPARA_ARMA)) {
            ActualizarArma();
        }
        if (nObjetivoTrabajo != -1) {
            Trabajar();
        }
        ActualizarEmboscadaPradera();
    }
    CControlOrdenes::Actualizar();
}

void CControlUnidad::ActualizarAccion() {
    if (pAccion) {
        if (pAccion->Actualizar()) {
            AcabarAccion();
        }
    } else if (MovimientoQuieto(pUnidad->DarMovimiento())) {
        nEstado = ESTADO_CONTROL_QUIETO;
    }
}

void CControlUnidad::AcabarAccion() {
    // Read before BorrarAccion takes the action away.
    const bool automatica = pAccion->DarOrdenAutomaticaAlAcabar();
    BorrarAccion();
    nEstado = ESTADO_CONTROL_QUIETO;
    CTropa* tropa = pUnidad->DarTropa();
    if (!tropa) {
        return;
    }
    const TVector2D puesto =
        tropa->DarPosicionFormacion(pUnidad->DarFila(), pUnidad->DarColumna(), pUnidad->EsEspecial());
    const TVector2D aqui = pUnidad->DarPosicion2D();
    // The tolerance is so small that a soldier stopped 0.001 short of its place gets no automatic
    // order.
    if (automatica && std::fabs(aqui.x - puesto.x) < kEnPuesto &&
        std::fabs(aqui.z - puesto.z) < kEnPuesto) {
        ElegirOrdenAutomatica();
    }
    // The flag is cleared together with the count, so that a soldier is taken off the troop's
    // tally once and not at the end of each later action.
    if (pUnidad->DarFlags() & FLAG_UNIDAD_CON_ACCION) {
        pUnidad->PonerFlags(pUnidad->DarFlags() & ~FLAG_UNIDAD_CON_ACCION);
        // The machine may have reset the count while this soldier still worked.
        if (tropa->DarUnidadesConAccion() > 0) {
            tropa->PonerUnidadesConAccion(tropa->DarUnidadesConAccion() - 1);
        }
    }
}

// The soldier's own target or its troop's is enough; -1 means none.
bool CControlUnidad::HayObjetivoEnCombate() const {
    const CComportamientoUnidad* propio = pUnidad->DarComportamiento();
    const CTropa* tropa = pUnidad->DarTropa();
    const CComportamientoTropa* deTropa = tropa ? tropa->DarComportamiento() : nullptr;
    return (propio && propio->DarIdObjetivo() != -1) ||
           (deTropa && deTropa->DarIdObjetivo() != -1);
}

// A soldier struggling in a net is as busy as one with a target.
bool CControlUnidad::EstaOcupada() const {
    const CComportamientoUnidad* propio = pUnidad->DarComportamiento();
    return HayObjetivoEnCombate() ||
           (propio && (propio->DarFlags() & FLAG_COMPORTAMIENTO_EN_RED));
}

// True implies that the soldier has a troop, which ActualizarArma relies on when it reads the
// troop's control without a null test.
bool CControlUnidad::TropaMarchaAPie() const {
    const CTropa* tropa = pUnidad->DarTropa();
    return tropa && (tropa->DarFlags() & FLAG_TROPA_EN_FORMACION) && !tropa->EsVoladora();
}

// Soldiers that prepare their weapon sheathe it at rest and draw it to move.
void CControlUnidad::ActualizarArma() {
    const CTropa* tropa = pUnidad->DarTropa();
    const bool marcha =
        TropaMarchaAPie() && tropa->DarControl().DarEstado() == ESTADO_MOVER;
    const bool lista = (pUnidad->DarFlags() & FLAG_UNIDAD_ARMA_LISTA) != 0;
    const bool quieta = MovimientoQuieto(pUnidad->DarMovimiento());
    // A soldier standing still in a marching troop keeps its weapon out, and so does one that is
    // busy or still has an action.
    if (!pAccion && !EstaOcupada() && lista && quieta && !marcha) {
        PedirCuerpo(pUnidad, [](CCuerpoUnidad* c) { c->Enfundar(); });
    } else if (!quieta && !lista) {
        PedirCuerpo(pUnidad, [](CCuerpoUnidad* c) { c->Desenfundar(); });
    }
}

// Sends an idle soldier on grass into ambush without an order. It works over several ticks: the
// posture is asked for first, and the mark is set once the soldier is found crouching.
void CControlUnidad::ActualizarEmboscadaPradera() {
    const CTropa* tropa = pUnidad->DarTropa();
    // Here the soldier's own cell counts, not the troop's position as in ElegirOrdenAutomatica.
    // The action is tested besides the state because some actions run under the idle state.
    if (!tropa || !EsPradera(pUnidad->DarMapa(), pUnidad->DarCasillaX(), pUnidad->DarCasillaY()) ||
        (FlagsFormacion(tropa) & FLAG_NO_EMBOSCADA_PRADERA) ||
        nEstado != ESTADO_CONTROL_QUIETO || pAccion || HayObjetivoEnCombate() ||
        (pUnidad->DarFlags() & FLAG_UNIDAD_OCULTA)) {
        return;
    }
    const CControlTropa& control = tropa->DarControl();
    // A troop in formation on foot must have both state and substate at 0; soldiers of other
    // troops are not held to this.
    if (TropaMarchaAPie() && (control.DarEstado() != 0 || control.DarSubestado() != 0)) {
        return;
    }
    if (pUnidad->DarFlags() & FLAG_UNIDAD_AGACHADA) {
        pUnidad->PonerMarcaCivilizacion(true);
    } else {
        (void)pUnidad->OrdenPostura(1);
    }
}

// --- work ---

void CControlUnidad::PonerObjetivoTrabajo(int32_t id) {
    if (!pUnidad) {
        return;
    }
    // The old target is released before the new one is taken: going from id 7 to id 9 takes one
    // worker off 7 and then adds one to 9. Without this, 7 would keep a worker it no longer has.
    if (nObjetivoTrabajo != -1 && id != -1) {
        PonerObjetivoTrabajo(-1);
    }
    if (id == -1) {
        // With nothing to release the call ends here, which lets TerminarAccion make it for each
        // order without disturbing the counts or the body's pose.
        if (nObjetivoTrabajo == -1) {
            return;
        }
        ContarTrabajador(nObjetivoTrabajo, -1);
        PedirCuerpo(pUnidad, [](CCuerpoUnidad* c) { c->PonerReposo(); });
        nObjetivoTrabajo = -1;
        return;
    }
    ContarTrabajador(id, 1);
    PedirCuerpo(pUnidad, [](CCuerpoUnidad* c) { c->Construir(); });
    // An id that names nothing skips only the turn; it is still stored below, and Trabajar then
    // finds no entity to work on.
    if (const CEnte* objetivo = BuscarEnte(pUnidad, id)) {
        const TVector2D aqui = pUnidad->DarPosicion2D();
        const TVector2D alli = objetivo->DarPosicion2D();
        pUnidad->PonerAngulo(std::atan2(alli.z - aqui.z, alli.x - aqui.x));
        pUnidad->PonerMarcasVista(pUnidad->DarMarcasVista() | MARCA_VISTA_MOVIDA);
    }
    nObjetivoTrabajo = id;
}

// Adds the change, 1 or -1, where the count is kept: on a structure itself, or on the machine of a
// troop. A target that is gone has no count to correct and is passed over.
void CControlUnidad::ContarTrabajador(int32_t id, int32_t cambio) const {
    CEnte* ente = BuscarEnte(pUnidad, id);
    if (!ente) {
        return;
    }
    if (CEstructura* estructura = ente->ComoEstructura()) {
        estructura->PonerNumTrabajadores(estructura->DarNumTrabajadores() + cambio);
    } else if (CTropa* tropa = ente->ComoTropa()) {
        CEnte* maquina = BuscarEnte(pUnidad, tropa->DarIdMaquina());
        if (CUnidad* unidad = maquina ? maquina->ComoUnidad() : nullptr) {
            unidad->PonerNumReparadores(static_cast<int16_t>(unidad->DarNumReparadores() + cambio));
        }
    }
}

void CControlUnidad::Trabajar() {
    // An id whose entity is gone does no work but stays set until the next order or stop releases
    // it.
    CEnte* ente = BuscarEnte(pUnidad, nObjetivoTrabajo);
    if (!ente) {
        return;
    }
    if (ente->ComoEstructura()) {
        RepararEstructura(ente);
    } else if (ente->ComoTropa()) {
        RepararMaquina(ente);
    }
}

void CControlUnidad::RepararEstructura(CEnte* ente) {
    CEstructura* estructura = ente->ComoEstructura();
    const TDefEstructura* definicion = estructura->DarDefEstructura();
    // Without a definition there is neither a repair factor nor a full life to compare with, so
    // the work ends.
    if (!definicion) {
        PonerObjetivoTrabajo(-1);
        return;
    }
    const int32_t cantidad = CantidadReparacion(definicion->factorReparacion, pUnidad);
    const CCivilizacion* civilizacion = pUnidad->DarCivilizacion();
    // The life compared is the one the worker's civilisation sees, with -1 passed when it has
    // none.
    const int32_t vista = estructura->DarVidaVista(civilizacion ? civilizacion->DarIndice() : -1);
    // Fire is put out before any healing. The end is noticed a tick late: with a full life of 100
    // and 98 seen, this tick still heals, and a later one that sees 100 drops the work.
    if (estructura->DarFuego() > 0) {
        estructura->ApagarFuego(cantidad);
    } else if (vista > 0 && vista < definicion->vida) {
        estructura->Curar(cantidad);
    } else {
        PonerObjetivoTrabajo(-1);
    }
}

void CControlUnidad::RepararMaquina(CEnte* ente) {
    // The work target is the troop, so the machine is looked up afresh each tick and may have gone
    // since the last one.
    CEnte* encontrada = BuscarEnte(pUnidad, ente->ComoTropa()->DarIdMaquina());
    CUnidad* maquina = encontrada ? encontrada->ComoUnidad() : nullptr;
    CComportamientoUnidad* comportamiento = maquina ? maquina->DarComportamiento() : nullptr;
    if (!comportamiento || maquina->DarVida() <= 0) {
        PonerObjetivoTrabajo(-1);
        return;
    }
    const TDefUnidad* definicion = maquina->DarDefUnidad();
    const int32_t cantidad =
        CantidadReparacion(definicion ? definicion->factorReparacion : 0.0f, pUnidad);
    // Fire comes first, as with a structure, but life is measured against the machine's own
    // maximum and not its definition's.
    if (comportamiento->DarFuego() > 0) {
        comportamiento->PonerFuego(
            ApagarFuego(comportamiento->DarFuego(), kFuegoMaximoMaquina, cantidad));
    } else if (maquina->DarVida() < maquina->DarVidaMaxima()) {
        comportamiento->Curar(cantidad);
    } else {
        PonerObjetivoTrabajo(-1);
    }
}

// --- save ---

int CControlUnidad::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    // The result is threaded through the steps, base record first and work target next. Their
    // order is the layout of the saved record, so reading and writing must share it.
    int resultado = SaltarBloqueSiOk(archivo, 0);
    if (resultado == 0) {
        resultado = CControlOrdenes::Serializar(archivo, contexto);
    }
    SerializarCampo32(archivo, &resultado, &nObjetivoTrabajo);
    // Only loading takes the soldier from the context; the record holds no reference to it. The
    // work target comes back as a bare id, without PonerObjetivoTrabajo, so loading adds no worker
    // here.
    if (resultado == 0 && !archivo->Escribiendo()) {
        pUnidad = contexto->DarUnidad();
    }
    return SaltarBloqueSiOk(archivo, resultado);
}

// Null both for a type other than this control's and when memory runs out, so the caller cannot
// tell the two apart.
CControlUnidad* CrearControlOrdenesCarga(int32_t tipo) {
    return tipo == kTipoControlUnidad ? new (std::nothrow) CControlUnidad : nullptr;
}
