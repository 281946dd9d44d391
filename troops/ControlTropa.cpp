// The controller's life cycle and its tick: the idle, march, formation-change and turn steps, and
// the soldiers sent to their places.
#include "troops/ControlTropa.h"

#include <cmath>

#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/ControlUnidad.h"
#include "combat/actions/Accion.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/Muralla.h"
#include "map/PlanificadorGrupos.h"
#include "map/SegmentoMuralla.h"
#include "movement/Direccion.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "structures/Estructura.h"
#include "structures/Pueblo.h"
#include "troops/CerebroTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/EmisorSonidos.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kPasoAcompanyantes = 32;
// A soldier counts as on its target within this on each axis.
constexpr float kEnPunto = 1e-6f;
// A soldier this close (squared) to its target is put on it.
constexpr float kCercaPuesto2 = 0.01f;
// A soldier turns on its place by no more than this at once (radians).
constexpr float kGiroInmediato = 0.05f;
// Soldier flags the placement reads: the civilization mark applied and shown; the soldier
// behaviour's combat stance.
constexpr uint32_t kUnidadMarcaAplicada = 0x40;
constexpr uint32_t kUnidadMarcaVisible = 0x80;
constexpr uint32_t kComportamientoEnGuardia = 0x4;
// A troop with this flag holds its position whenever it is left idle.
constexpr uint32_t kTropaMantenerPosicion = 0x2000;

// Far stricter than kCercaPuesto2, which is a squared distance: 0.01 there means 0.1 on the
// ground. ColocarUnidad uses this test for "exactly there" and the other for "near enough to be
// put there".
bool MismaPosicion(const TVector2D& a, const TVector2D& b) {
    return MismoPunto(a, b, kEnPunto);
}

// The signed shortest turn from actual to objetivo. From -3.0 to 3.0 the plain difference is 6.0,
// which normalises to about -0.28: a small turn the other way rather than nearly a full circle.
float DiferenciaAngulo(float objetivo, float actual) {
    float d = objetivo - actual;
    NormalizarAnguloPi(&d);
    return d;
}

}  // namespace

CControlTropa::~CControlTropa() {
    CControlTropa::End();
}

// Starts with End, so a controller can be given another troop without keeping the old one's orders
// or companions. Both idle waits start full, and the result is that of preparing the companion
// list.
int CControlTropa::Init(CTropa* nuevaTropa) {
    End();
    CControlOrdenes::Init();
    colaOrdenes.Vaciar();
    tropa = nuevaTropa;
    reservado = 0;
    bloqueado = 0;
    eligiendoFormacion = 0;
    esperaReagrupar = 0;
    esperaInactiva = kEsperaInactiva;
    esperaPeriodica = kEsperaPeriodica;
    tickInicioMarcha = 0;
    modoTransformacion = 0;
    esperaTransformacion = 0;
    habilidadEnCurso = nullptr;
    banderasControl = 0;
    ultimaOrden = TOrdenTropa{};
    numOrdenes = 0;
    numFormar = 0;
    ultimaDivision = 0;
    return acompanyantes.Init(kPasoAcompanyantes, kPasoAcompanyantes);
}

void CControlTropa::End() {
    // Init opens with End and the destructor calls it as well, so the queue and the companion list
    // are touched only while the controller is initialised.
    if (bInicializado) {
        colaOrdenes.Vaciar();
        LimpiarAcompanyantes();
        acompanyantes.End();
    }
    CControlOrdenes::End();
}

const char* CControlTropa::NombreEstado(int32_t estado) {
    switch (estado) {
    case ESTADO_QUIETO:
        return "ESTADO_QUIETO";
    case ESTADO_GIRAR:
        return "ESTADO_GIRAR";
    case ESTADO_MOVER:
        return "ESTADO_MOVER";
    default:
        return "DESCONOCIDO";
    }
}

const char* CControlTropa::NombreSubestado(int32_t subestado) {
    switch (subestado) {
    case SUBESTADO_QUIETO:
        return "SUBESTADO_QUIETO";
    case SUBESTADO_MOVER:
        return "SUBESTADO_MOVER";
    case SUBESTADO_CAMBIAR_FORMACION:
        return "SUBESTADO_CAMBIAR_FORMACION";
    case SUBESTADO_GIRAR:
        return "SUBESTADO_GIRAR";
    default:
        return "DESCONOCIDO";
    }
}

// --- shared tests ---

CMovimientoTropa* CControlTropa::Movimiento() const {
    return tropa ? tropa->DarMovimiento() : nullptr;
}
CCerebroTropa* CControlTropa::Cerebro() const {
    return tropa ? tropa->DarCerebro() : nullptr;
}
CComportamientoTropa* CControlTropa::Comportamiento() const {
    return tropa ? tropa->DarComportamiento() : nullptr;
}

// Orders and steps keep ids, not pointers, and resolve them here at the moment of use. Callers
// must expect null, which is also the answer when the controller has no troop or the troop no
// world.
CEnte* CControlTropa::BuscarEnte(int32_t id) const {
    CMundo* mundo = tropa ? tropa->DarMundo() : nullptr;
    return mundo ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
}

CTropa* CControlTropa::BuscarTropa(int32_t id) const {
    CEnte* ente = BuscarEnte(id);
    return ente ? ente->ComoTropa() : nullptr;
}

CEstructura* CControlTropa::BuscarEstructura(int32_t id) const {
    CEnte* ente = BuscarEnte(id);
    return ente ? ente->ComoEstructura() : nullptr;
}

bool CControlTropa::TieneMaquina() const {
    return tropa && tropa->DarIdMaquina() != -1;
}

// A controller without a troop answers true: there is no machine to wait for. TieneMaquina answers
// false in the same case, so the two agree.
bool CControlTropa::MaquinaLista() const {
    return !tropa || tropa->MaquinaLista();
}

// Tests that a ground troop keeps formation, not that it is moving. Standing troops pass too, and
// the idle step and ColocarUnidades depend on that.
bool CControlTropa::Marchando() const {
    return tropa && (tropa->DarFlags() & FLAG_TROPA_EN_FORMACION) != 0 && !tropa->EsVoladora();
}

bool CControlTropa::ComportamientoEnCombate() const {
    const CComportamientoTropa* comportamiento = Comportamiento();
    return comportamiento && comportamiento->EstaEnCombate();
}

uint32_t CControlTropa::FlagsComportamiento() const {
    const CComportamientoTropa* comportamiento = Comportamiento();
    return comportamiento ? comportamiento->DarFlags() : 0;
}

bool CControlTropa::CerebroPatrullando() const {
    const CCerebroTropa* cerebro = Cerebro();
    return cerebro && cerebro->EstaPatrullando();
}

bool CControlTropa::UnidadesEnPuesto() const {
    return tropa && tropa->UnidadesEnPuesto(-1);
}

// The counterpart of the pause set in PasoCambioFormacion while soldiers are still finding their
// places. If the machine is not ready the pause stays, and a later step tries again.
void CControlTropa::QuitarPausaSiMaquinaLista() {
    CMovimientoTropa* movimiento = Movimiento();
    if (movimiento && MaquinaLista()) {
        movimiento->PonerPausado(false);
    }
}

// Reads tropa without a test, unlike the helpers above, so callers must already have checked that
// there is one.
void CControlTropa::SonarQuieta() {
    if (CEmisorSonidos* emisor = tropa->DarEmisor()) {
        emisor->Parar();
    }
}

void CControlTropa::RestaurarVelocidades() {
    AjustarVelocidadUnidades(false);
}

// Returns the first formation in the type's list that has at least one of the asked flags, or that
// is a tortoise when tortuga is set. With flags 0 the flag test can never match, so
// BuscarFormacion(0, true) finds tortoises only. Null when the type has no such formation.
const CDefFormacion* CControlTropa::BuscarFormacion(uint32_t flags, bool tortuga) const {
    const TDefUnidad* tipo = tropa ? tropa->DarDefUnidad() : nullptr;
    for (auto* nodo = tipo ? tipo->formaciones.DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        const CDefFormacion* formacion = nodo->elemento;
        if ((formacion->flags & flags) != 0 || (tortuga && formacion->tortuga)) {
            return formacion;
        }
    }
    return nullptr;
}

// A positive difference picks the left-turn formation, zero or a negative one the right-turn
// formation: 1.2 gives FLAG_GIRO_IZQ. Nothing changes when the type has none or already stands in
// it, so the soldiers are not formed up again for nothing.
void CControlTropa::TomarFormacionGiro(float diferencia) {
    const CDefFormacion* giro = BuscarFormacion(diferencia > 0.0f ? FLAG_GIRO_IZQ : FLAG_GIRO_DER);
    if (giro && giro != tropa->DarFormacion()) {
        PonerFormacion(giro, false);
        Formar(false);
    }
}

// --- the tick ---

void CControlTropa::Actualizar() {
    // The order of these steps matters. A finished action is removed first, so the state step and
    // the idle test below already see the troop without it, and a troop that can no longer move is
    // stopped before its march would be advanced.
    TerminarAccionAcabada();
    PararSiNoPuedeMoverse();
    AvanzarTransformacion();
    PasoEstado();
    CCerebroTropa* cerebro = Cerebro();
    // The ban on engaging lasts only as long as the troop has something to do: once state,
    // substate, action and destinations are all empty, it is lifted.
    if (nEstado == ESTADO_QUIETO && nSubestado == SUBESTADO_QUIETO && !pAccion && cerebro &&
        cerebro->DarNumDestinos() == 0 && (cerebro->DarFlags() & CEREBRO_SIN_ENFRENTAMIENTO) != 0) {
        cerebro->PonerSinEnfrentamiento(false);
    }
    if (tropa && (tropa->DarFlags() & FLAG_TROPA_ENTRANDO) != 0) {
        ComprobarEntrada();
    }
    LiberarEstructuraEnPuesto();
    // Cleared after PasoEstado has had its chance to reissue the route, so one request is served
    // at most once. A request made while the troop is not in ESTADO_MOVER lapses here.
    banderasControl &= ~CONTROL_REEMITIR_RUTA;
    EjecutarSiguienteOrden();
    CControlOrdenes::Actualizar();
}

// Actualizar of the action returns true once it has finished; until then nothing else happens.
// Afterwards the soldiers' speeds are adjusted again unless the movement has a fixed speed, and a
// troop still tied to a construction carries on with it.
void CControlTropa::TerminarAccionAcabada() {
    if (!pAccion || !pAccion->Actualizar()) {
        return;
    }
    BorrarAccion();
    const CMovimientoTropa* movimiento = Movimiento();
    if (movimiento && movimiento->DarVelocidadFija() == 0.0f) {
        AjustarVelocidadUnidades(false);
    }
    const int32_t construccion = tropa ? tropa->DarIdConstruccion() : -1;
    if (construccion >= 0) {
        ContinuarConstruccion(construccion);
    }
}

// Covers marching, and turning outside combat; a turn made during a fight is left to go on. An
// active FRENESI keeps the troop going even when PuedeMoverse says no.
void CControlTropa::PararSiNoPuedeMoverse() {
    const bool marchando = nSubestado == SUBESTADO_MOVER ||
                           (nSubestado == SUBESTADO_GIRAR && !ComportamientoEnCombate());
    if (marchando && tropa && !tropa->PuedeMoverse() &&
        !tropa->TieneHabilidadActiva(NombreInterno("FRENESI"))) {
        Parar();
    }
}

// Zero means no transformation is under way. With a wait of 3, two ticks only count down and the
// third finishes the transformation; the mode is cleared after the call because the call needs it.
void CControlTropa::AvanzarTransformacion() {
    if (esperaTransformacion == 0) {
        return;
    }
    esperaTransformacion--;
    if (esperaTransformacion == 0) {
        TerminarTransformacion(modoTransformacion);
        modoTransformacion = 0;
    }
}

void CControlTropa::PasoEstado() {
    if (nEstado != ESTADO_QUIETO && nEstado != ESTADO_GIRAR && nEstado != ESTADO_MOVER) {
        return;
    }
    // The route is reissued before the substate is looked at, so the step below already works on
    // whatever state the new route leaves.
    if (nEstado == ESTADO_MOVER && (banderasControl & CONTROL_REEMITIR_RUTA) != 0) {
        ReemitirRuta();
    }
    switch (nSubestado) {
    case SUBESTADO_QUIETO:
        PasoQuieto();
        break;
    case SUBESTADO_MOVER:
        // Marching needs both values: SUBESTADO_MOVER under ESTADO_QUIETO or ESTADO_GIRAR does
        // nothing.
        if (nEstado == ESTADO_MOVER) {
            PasoMarcha();
        }
        break;
    case SUBESTADO_CAMBIAR_FORMACION:
        PasoCambioFormacion();
        break;
    case SUBESTADO_GIRAR:
        PasoGiro();
        break;
    default:
        break;
    }
}

// Soldiers bound to a structure while the troop moved there are let go once it stands formed.
void CControlTropa::LiberarEstructuraEnPuesto() {
    if (tropa && tropa->EstaOcupada() && (tropa->DarFlags() & FLAG_TROPA_MOVER_OCUPADA) != 0 &&
        UnidadesEnPuesto()) {
        tropa->AsignarEstructura(-1);
    }
}

// --- idle step ---

void CControlTropa::PasoQuieto() {
    if (!tropa) {
        return;
    }
    // A still substate does not mean an idle troop. Under ESTADO_MOVER or ESTADO_GIRAR it is the
    // starting point of that activity, and only under ESTADO_QUIETO does the troop really rest.
    switch (nEstado) {
    case ESTADO_MOVER:
        PasoQuietoMover();
        break;
    case ESTADO_GIRAR:
        PasoQuietoGirar();
        break;
    default:
        PasoQuietoParado();
        break;
    }
}

void CControlTropa::PasoQuietoMover() {
    RestaurarVelocidades();
    nSubestado = SUBESTADO_MOVER;
    // PasoMarcha counts from this tick to decide how many rows have set off, so it must be renewed
    // at every start; an old value would release all the rows at once.
    tickInicioMarcha = nTicks;
    if (CMovimientoTropa* movimiento = Movimiento()) {
        movimiento->AsignarTramoFilas();
        QuitarPausaSiMaquinaLista();
        movimiento->Reanudar();
    }
}

// While the machine is not ready the substate stays still, so the same test is repeated on the
// next tick. The turn itself does not begin here: the soldiers first take their places in the
// turning formation, and PasoCambioFormacion then starts it.
void CControlTropa::PasoQuietoGirar() {
    const CMovimientoTropa* movimiento = Movimiento();
    if (!MaquinaLista() || !movimiento) {
        return;
    }
    TomarFormacionGiro(DiferenciaAngulo(movimiento->DarOrientacionObjetivo(), tropa->DarAngulo()));
    nSubestado = SUBESTADO_CAMBIAR_FORMACION;
}

// Only one of the three relocations is tried per tick, with entering a structure ahead of
// following the wall soldiers, and that ahead of forming up again.
void CControlTropa::PasoQuietoParado() {
    const uint32_t flags = tropa->DarFlags();
    if ((flags & FLAG_TROPA_ENTRANDO) != 0) {
        IrAEntrada();
    } else if ((flags & FLAG_TROPA_RECOLOCAR) != 0) {
        tropa->SeguirUnidadesMuralla();
    } else {
        (void)ReformarFueraDeSitio();
    }
    // Zero is a step of its own, so the cycle is one tick longer than the constant: from 3 it goes
    // 2, 1, 0 and back to 3, four ticks. It runs before the early return below, so regrouping does
    // not hold it up.
    esperaPeriodica = esperaPeriodica > 0 ? esperaPeriodica - 1 : kEsperaPeriodica;
    const CCerebroTropa* cerebro = Cerebro();
    if (tropa->EstaCorriendo() && (!cerebro || cerebro->DarNumDestinos() == 0) &&
        !ComportamientoEnCombate()) {
        tropa->PonerCorrer(false);
    }
    // While the regrouping wait runs, the troop does nothing of its own accord.
    if (PasoReagrupar()) {
        return;
    }
    if (PuedeActuarSolo()) {
        PasoActuarSolo();
    }
}

// After a fight the troop gathers again and steps onto a free point.
bool CControlTropa::PasoReagrupar() {
    // A construction or a target suspends the wait without changing it, so the count resumes where
    // it stopped once the troop is free again.
    if (esperaReagrupar <= 0 || tropa->DarIdConstruccion() >= 0 || tropa->TieneObjetivo()) {
        return false;
    }
    esperaReagrupar--;
    if (esperaReagrupar == 0) {
        tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EN_FORMACION);
        PonerFormacion(tropa->DarFormacion(), false);
        const CMovimientoTropa* movimiento = Movimiento();
        CMundo* mundo = tropa->DarMundo();
        // A troop standing on a wall is not sent to a free point; it only forms up again where it
        // is.
        if (mundo && (!movimiento || !movimiento->DarMuralla())) {
            (void)OrdenMover(mundo->DarPlanificadorGrupos().DarPuntoLibreCercano(tropa), -1, false,
                             0, 1);
        }
        Formar(false);
    }
    return true;
}

// A troop left to itself: a lone machine goes into a village of its own after a while, and a
// troop told to holds where it stands.
void CControlTropa::PasoActuarSolo() {
    EntrarEnPuebloSiMaquinaSola();
    // Hiding or forming up again uses up the tick; holding the position waits for one in which
    // neither happened.
    if (EsconderCazador() || (Marchando() && ReformarFueraDeSitio())) {
        return;
    }
    CCerebroTropa* cerebro = Cerebro();
    if ((tropa->DarFlags() & kTropaMantenerPosicion) != 0 && cerebro) {
        const CMovimientoTropa* movimiento = Movimiento();
        cerebro->MantenerPunto(tropa->DarPosicion2D(),
                               movimiento ? movimiento->DarIdMuralla() : -1);
    }
}

void CControlTropa::EntrarEnPuebloSiMaquinaSola() {
    const uint32_t flags = tropa->DarFlags();
    // With a single unit left, a troop that has a machine is nothing but the machine.
    if (!TieneMaquina() || tropa->DarUnidades().DarNumElementos() != 1 ||
        (flags & FLAG_TROPA_INICIALIZADA) == 0) {
        return;
    }
    const CPueblo* pueblo = tropa->DarPuebloPropioCercano();
    if (!pueblo) {
        return;
    }
    esperaInactiva--;
    const auto* estructura = static_cast<const CEstructura*>(pueblo);
    // Tested with <= 0 rather than == 0, so when the village cannot be entered at the moment the
    // wait ends, the attempt is repeated on later ticks as the count goes on below zero.
    if (esperaInactiva <= 0 && tropa->PuedeEntrar(estructura)) {
        tropa->PonerFlags(flags | FLAG_TROPA_ENTRANDO_ESTRUCTURA);
        (void)tropa->OrdenEntrar(estructura, 0);
    }
}

void CControlTropa::IrAEntrada() {
    const CEstructura* estructura = tropa->DarEstructuraEntrada();
    if (!estructura) {
        return;
    }
    TVector2D entrada;
    estructura->DarPuntoEntrada(&entrada);
    const CMuralla* muralla = MurallaEn(entrada);
    (void)OrdenMover(entrada, muralla ? muralla->id : -1, false, 0, 1);
}

// The idle countdown runs down first, so a hunter only hides after standing still a while.
bool CControlTropa::EsconderCazador() {
    if (!tropa->EsCazadora() || !tropa->EstaEnBosque()) {
        return false;
    }
    // The value before the decrement decides. From 2, two ticks pass, the third finds 0, hides the
    // troop and leaves -1; later ticks find a negative value and do nothing, so it hides once per
    // wait until Llegar or Init refills the count.
    const int32_t antes = esperaInactiva;
    esperaInactiva--;
    if (antes != 0) {
        return false;
    }
    tropa->PonerOculta(true);
    return true;
}

bool CControlTropa::ReformarFueraDeSitio() {
    // The flag asks for a single forming up and is dropped once that is done. If every soldier is
    // already in place it stays set, so the troop reacts when one later leaves its place.
    if ((tropa->DarFlags() & FLAG_TROPA_RECOLOCAR_QUIETA) == 0 || UnidadesEnPuesto()) {
        return false;
    }
    Formar(false);
    tropa->PonerFlags(tropa->DarFlags() & ~FLAG_TROPA_RECOLOCAR_QUIETA);
    return true;
}

// --- march step ---

void CControlTropa::PasoMarcha() {
    CMovimientoTropa* movimiento = Movimiento();
    if (bloqueado || !tropa || !movimiento) {
        return;
    }
    // A troop out of formation, or with its machine not ready, skips all the work on rows. Since
    // filasHechas starts true, its arrival then depends on the movement alone.
    const bool marchando = Marchando() && MaquinaLista();
    const bool llegada = movimiento->DarEstado() == MOVIMIENTO_PARADO;
    bool filasHechas = true;
    if (marchando) {
        const int32_t numFilas = tropa->DarNumFilas();
        const CDefFormacion* formacion = tropa->DarFormacion();
        const TDefUnidad* tipo = tropa->DarDefUnidad();
        // Rows set off one after another only on open ground, without a machine or a tortoise, and
        // in an ordered formation. A disordered one does so only when the troop's type has
        // FLAG_MOVIMIENTO_ORDENADO; in all other cases every row leaves at once.
        const bool porFilas = !TieneMaquina() && !(formacion && formacion->tortuga) &&
                              !movimiento->DarMuralla() &&
                              (!(formacion && (formacion->flags & FLAG_DISTRIBUCION_DESORDENADA)) ||
                               (tipo && (tipo->flags2 & FLAG_MOVIMIENTO_ORDENADO) != 0));
        int32_t filas = numFilas;
        if (porFilas) {
            // The fraction is dropped, so a row leaves only when its full share of ticks has
            // passed: at a rate of 0.1, 25 ticks release 2 rows. The line after this block caps
            // the number at the rows there are.
            const float transcurridos = static_cast<float>(nTicks - tickInicioMarcha);
            filas = static_cast<int32_t>(transcurridos * kFilasPorTick);
        }
        filas = filas < numFilas ? filas : numFilas;
        // Waits until all soldiers are in place, then takes the type's tortoise formation if it
        // has one and forms up again. Clearing the flag keeps this from happening on every tick of
        // the march.
        if (UnidadesEnPuesto() && (tropa->DarFlags() & FLAG_TROPA_FORMACION_ESTANDAR) != 0) {
            if (const CDefFormacion* tortuga = BuscarFormacion(0, true)) {
                PonerFormacion(tortuga, false);
            }
            movimiento->PararSiAvanza();
            Formar(false);
            tropa->PonerFlags(tropa->DarFlags() & ~FLAG_TROPA_FORMACION_ESTANDAR);
        }
        QuitarPausaSiMaquinaLista();
        // While rows are still waiting only the released ones are sent, and the arrival test is
        // skipped. If the movement has already ended, the waiting is pointless and all rows are
        // sent below.
        if (filas < numFilas && !llegada) {
            (void)tropa->MandarUnidadesAPuestos(false, false, filas);
            if (movimiento->DarTramos().DarNumElementos() > 0) {
                MantenerPasoAcompanyantes();
            }
            return;
        }
        filasHechas = tropa->MandarUnidadesAPuestos(false, false, -1);
    }
    // Arrival needs the movement stopped and every row in place. When it has stopped but a row is
    // still walking, neither branch runs and the next tick checks again.
    if (!llegada) {
        MantenerPasoAcompanyantes();
    } else if (filasHechas) {
        Llegar();
    }
}

// Both state values return to rest together, since a still substate under ESTADO_MOVER would start
// the march again. The idle wait is refilled so that hiding or entering a village counts from this
// arrival, and a formation held back during the march is applied now.
void CControlTropa::Llegar() {
    nEstado = ESTADO_QUIETO;
    nSubestado = SUBESTADO_QUIETO;
    if (CMovimientoTropa* movimiento = Movimiento()) {
        movimiento->PonerFlags(movimiento->DarFlags() | FLAG_MOVIMIENTO_ORIENTAR_RUTA);
    }
    esperaInactiva = kEsperaInactiva;
    tropa->AplicarFormacionPendiente();
    LimpiarAcompanyantes();
}

// --- formation-change step ---

void CControlTropa::PasoCambioFormacion() {
    CMovimientoTropa* movimiento = Movimiento();
    if (!tropa || !movimiento) {
        return;
    }
    if (nEstado == ESTADO_MOVER) {
        // The route stays paused until every soldier has settled, so the troop does not march away
        // from those still taking their places. The substate is unchanged, so the next tick tries
        // again.
        if (bloqueado || !ColocarUnidades()) {
            movimiento->PonerPausado(true);
            return;
        }
        if (movimiento->DarEstado() == MOVIMIENTO_GIRANDO) {
            nSubestado = SUBESTADO_GIRAR;
        } else if (movimiento->EstaAvanzando() || movimiento->DarTramos().DarNumElementos() > 0) {
            const CDefFormacion* formacion = tropa->DarFormacion();
            if (!(formacion && (formacion->flags & FLAG_NOESTABLE) != 0)) {
                RestaurarVelocidades();
                nSubestado = SUBESTADO_MOVER;
                tickInicioMarcha = nTicks;
                movimiento->Reanudar();
            }
        }
        QuitarPausaSiMaquinaLista();
        if (movimiento->DarTramos().DarNumElementos() == 0) {
            SonarQuieta();
        }
        // Reached with no turn and nothing to march, or with an unstable formation. Going back to
        // the still substate lets PasoQuietoMover start the march on the next tick.
        if (nSubestado == SUBESTADO_CAMBIAR_FORMACION) {
            nSubestado = SUBESTADO_QUIETO;
        }
        return;
    }
    if (!ColocarUnidades()) {
        return;
    }
    RestaurarVelocidades();
    // Only a turning troop that does not yet face its target goes on to the turn, and Girar is
    // called only if the movement is stopped, so a turn under way is not restarted. A change of
    // formation made while standing ends in the other branch, fully at rest.
    if (nEstado == ESTADO_GIRAR &&
        DifiereOrientacion(tropa->DarAngulo(), movimiento->DarOrientacionObjetivo())) {
        if (movimiento->DarEstado() == MOVIMIENTO_PARADO) {
            movimiento->Girar(movimiento->DarOrientacionObjetivo());
        }
        nSubestado = SUBESTADO_GIRAR;
        VelocidadFormar();
    } else {
        SonarQuieta();
        nEstado = ESTADO_QUIETO;
        nSubestado = SUBESTADO_QUIETO;
    }
    QuitarPausaSiMaquinaLista();
}

// --- turn step ---

void CControlTropa::PasoGiro() {
    CMovimientoTropa* movimiento = Movimiento();
    // The turn waits while any soldier is busy with an action of its own.
    if (bloqueado || !tropa || !movimiento || tropa->DarUnidadesConAccion() > 0) {
        return;
    }
    const bool llegada = movimiento->DarEstado() == MOVIMIENTO_PARADO;
    const bool hechas = tropa->MandarUnidadesAPuestos(true, false, -1);
    if (!llegada || !hechas) {
        return;
    }
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    // The turning formation was only for the turn, so once the movement has ended and the soldiers
    // are in place the troop goes back to its type's standard one.
    PonerFormacion(tipo ? tipo->formacionEstandar : nullptr, false);
    Formar(false);
    if (nEstado == ESTADO_MOVER) {
        movimiento->AsignarTramoFilas();
    }
}

// --- the soldiers to their places ---

bool CControlTropa::ColocarUnidades() {
    // A flying troop or one out of formation has no places to fill, so it counts as settled and
    // does not hold up the callers.
    if (!Marchando()) {
        return true;
    }
    bool hechas = true;
    bool moviendose = false;
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        const CComportamientoUnidad* comportamiento = unidad->DarComportamiento();
        // The tests run from left to right, so ColocarUnidad, which gives orders, is called only
        // for a living soldier who is not yet in place, set aside or fighting. The others count as
        // done, or one dead soldier would block the formation for ever.
        const bool hecha = unidad->DarVida() <= 0 ||
                           (unidad->DarFlags() & FLAG_UNIDAD_EN_PUESTO) != 0 ||
                           tropa->EstaApartada(unidad) || !comportamiento ||
                           comportamiento->EstaEnCombate() || ColocarUnidad(unidad);
        // hecha is worked out before the two are combined, so every soldier gets his order on this
        // tick even when an earlier one is not done.
        hechas = hechas && hecha;
        const CMovimientoUnidad* movimiento = unidad->DarMovimiento();
        moviendose = moviendose || (movimiento && movimiento->DarEstado() != MOVIMIENTO_PARADO);
    }
    if (!moviendose && nEstado == ESTADO_QUIETO) {
        SonarQuieta();
    }
    return hechas;
}

// One soldier: walked to its place, turned there, or settled; true once settled.
bool CControlTropa::ColocarUnidad(CUnidad* unidad) {
    const CMovimientoTropa* movimientoTropa = Movimiento();
    TVector2D destino;
    bool movido = false;
    tropa->DarPosicionValidaFormacion(&destino, unidad->DarFila(), unidad->DarColumna(),
                                      unidad->EsEspecial() && !unidad->EsMaquina(), &movido,
                                      nullptr);
    const float orientacion = tropa->DarAngulo();
    const CFilaFormacion* fila = tropa->DarFila(unidad->DarFila());
    const CSegmentoMuralla* union_ = fila ? fila->DarUnionMuralla() : nullptr;
    // The troop's own wall section is the default. A row joined to another section takes that one
    // instead, except while the troop is at a gate.
    int32_t idMuralla = movimientoTropa ? movimientoTropa->DarIdMuralla() : -1;
    if (fila && !(movimientoTropa && movimientoTropa->EstaEnPuerta()) && union_ &&
        union_->muralla) {
        idMuralla = union_->muralla->id;
    }
    CControlUnidad* control = unidad->DarControl();
    // Repairs are broken off before the busy test below looks at the soldier's action.
    if (unidad->EstaReparando() && control) {
        control->TerminarAccion(false);
    }
    CMovimientoUnidad* movimiento = unidad->DarMovimiento();
    const bool ocupada = (control && control->DarAccion()) ||
                         (movimiento && movimiento->DarEstado() != MOVIMIENTO_PARADO);
    // A soldier already on his way to this very point is left alone; a new order each tick would
    // keep restarting his walk. If the place has moved, he goes on to be ordered again.
    if (ocupada && movimiento && MismaPosicion(*movimiento->DarDestino(), destino)) {
        return false;
    }
    bool enPuesto = MismaPosicion(unidad->DarPosicion2D(), destino);
    // Offsets of 0.06 and 0.05 give 0.0061, so the soldier is put on the spot; 0.1 and 0.05 give
    // 0.0125 and he walks. Without this, tiny remainders would keep him from ever counting as in
    // place.
    if (!enPuesto &&
        destino.Diferencia(unidad->DarPosicion2D()).ModuloCuadrado() <= kCercaPuesto2) {
        unidad->Colocar(destino.x, destino.z);
        enPuesto = true;
    }
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    const CDefFormacion* formacion = tropa->DarFormacion();
    const bool carroGirando = tipo && formacion && tipo->base == NombreInterno("CARRO") &&
                              (formacion->flags & (FLAG_GIRO_DER | FLAG_GIRO_IZQ)) != 0;
    // Facing is not required on a wall, with a machine in a troop that has rows, or for a chariot
    // in a turning formation. Each of these counts only once the soldier stands on his point.
    bool encarada = enPuesto && ((movimientoTropa && movimientoTropa->DarMuralla()) ||
                                 unidad->DarAngulo() == orientacion ||
                                 (TieneMaquina() && tropa->DarNumFilas() > 0) || carroGirando);
    // Small errors are corrected at once: 0.03 radians is simply set, while 0.2 needs a turning
    // order further down. This also applies to a soldier who has yet to walk.
    if (!encarada &&
        std::fabs(DiferenciaAngulo(orientacion, unidad->DarAngulo())) <= kGiroInmediato) {
        unidad->PonerAngulo(orientacion);
        encarada = true;
    }
    const uint32_t flags = unidad->DarFlags();
    const CComportamientoUnidad* comportamiento = unidad->DarComportamiento();
    const bool enGuardia =
        comportamiento && (comportamiento->DarFlags() & kComportamientoEnGuardia) != 0;
    // A soldier who still has to walk or turn changes stance first. An applied mark takes
    // precedence over a visible one, and the weapon order for a soldier on guard is separate, so
    // it can follow either.
    if (!(enPuesto && encarada)) {
        if ((flags & kUnidadMarcaAplicada) != 0) {
            (void)unidad->Ordenar(OU_PLANTAR, kAccionSoldadoPlantar, destino, -1, 0.0f, 0);
        } else if ((flags & kUnidadMarcaVisible) != 0) {
            (void)unidad->OrdenPostura(0);
        }
        if (enGuardia) {
            (void)unidad->Ordenar(OU_ARMA, kAccionSoldadoArma, destino, -1, 0.0f, 0);
        }
    }
    if (!enPuesto) {
        // A flying soldier whose movement is still waiting gets no new order; he is simply
        // reported as not settled until the wait runs out.
        if (unidad->EsVoladora() && movimiento && movimiento->DarEspera() > 0) {
            return false;
        }
        // Types that turn as they walk get the final facing along with the destination. The others
        // only walk, and turn through OrdenGirar on a later tick once they stand on their point.
        if (tipo && (tipo->flags & FLAG_GIRAR_AL_ANDAR) != 0) {
            (void)unidad->OrdenIrA(destino, orientacion, idMuralla);
        } else {
            (void)unidad->OrdenMover(destino, idMuralla);
        }
        if (CEmisorSonidos* emisor = tropa->DarEmisor()) {
            emisor->EmpezarMarcha();
        }
        return false;
    }
    if (!encarada) {
        (void)unidad->OrdenGirar(orientacion);
        return false;
    }
    // Nothing is ordered in a planted formation or while the mark is visible. Otherwise a soldier
    // with the mark applied gets the weapon order in any case, and one without it only if he is
    // not on guard.
    if (!(formacion && (formacion->flags & FLAG_PLANTADA) != 0) &&
        (flags & kUnidadMarcaVisible) == 0 && ((flags & kUnidadMarcaAplicada) != 0 || !enGuardia)) {
        (void)unidad->Ordenar(OU_ARMA, kAccionSoldadoArma, destino, -1, 0.0f, 0);
    }
    const TDefUnidad* suTipo = unidad->DarDefUnidad();
    // While the troop advances, a soldier whose type prepares its weapon is not marked as in place
    // until the weapon is ready. The result is still true, so he does not hold up the troop, but
    // ColocarUnidades will handle him again on its next pass.
    if ((movimientoTropa && !movimientoTropa->EstaAvanzando()) ||
        !(suTipo && (suTipo->flags & FLAG_PREPARA_ARMA) != 0) ||
        (flags & FLAG_UNIDAD_ARMA_LISTA) != 0) {
        if (control) {
            control->ElegirOrdenAutomatica();
        }
        // ColocarUnidades skips soldiers with this flag, so a settled one is not ordered again for
        // as long as it stays set.
        unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_EN_PUESTO);
    }
    return true;
}
