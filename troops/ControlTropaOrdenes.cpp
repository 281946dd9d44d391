// The records the controller runs: the common prologue, the table of order codes, the script
// watches of a player's orders, and the queue.
#include <cmath>
#include <cstring>

#include "combat/ComportamientoTropa.h"
#include "combat/actions/AccionAcoplarTorre.h"
#include "combat/actions/AccionAsaltarMuralla.h"
#include "combat/actions/AccionEntrarEstructura.h"
#include "combat/actions/AccionEscalas.h"
#include "combat/actions/AccionMoverTropa.h"
#include "combat/actions/AccionPuerta.h"
#include "combat/actions/AccionReparar.h"
#include "combat/actions/AccionUnirMaquina.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "movement/MovimientoTropa.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/IVigilanciaOrdenes.h"
#include "world/Mundo.h"

namespace {

// No watch for the record's code.
constexpr int32_t kSinVigilancia = -1;

// The kind of a troop in the list the watches hear of.
constexpr int32_t kEnteVigiladoTropa = 1;
// Option bit of a player's move that also notifies the move-and-orient watch.
constexpr uint32_t kOpcionVigilarOrientar = 0x20;

// Picks the watch a record is reported under, or kSinVigilancia when its code has none. The
// no-engagement option splits moves between two watches. The two transformations are reported only
// with bandera 0, because any other value cancels the transformation instead of starting it.
int32_t ClaveVigilancia(const TOrdenTropa& orden) {
    switch (orden.codigo) {
    case OT_MOVER:
    case OT_MOVER_ORIENTADO:
        return (orden.opciones & OPCION_SIN_ENFRENTAMIENTO) != 0
                   ? VIGILAR_MOVER
                   : VIGILAR_MOVER_ACTITUD;
    case OT_HABILIDAD:
        return VIGILAR_HABILIDAD;
    case OT_IR_A_TROPA:
        return VIGILAR_UNIR;
    case OT_CONSTRUIR_GUARNICION:
        return VIGILAR_GUARNICION;
    case OT_TRANSFORMAR_LIGERA:
        return orden.bandera == 0 ? VIGILAR_LIGERA : kSinVigilancia;
    case OT_TRANSFORMAR_CENTURION:
        return orden.bandera == 0 ? VIGILAR_CENTURION : kSinVigilancia;
    case OT_PROTEGER_TROPA:
        return VIGILAR_PROTEGER_TROPA;
    case OT_PROTEGER_ZONA:
        return VIGILAR_PROTEGER_ZONA;
    case OT_ATACAR:
    case OT_ATACAR_PRADERA:
        return VIGILAR_ATACAR;
    case OT_ROMPER_TROPA:
        return VIGILAR_ROMPER;
    case OT_CURAR_TROPA:
        return VIGILAR_CURAR;
    case OT_ORIENTAR:
        return VIGILAR_ORIENTAR;
    default:
        return kSinVigilancia;
    }
}

TVector2D PuntoOrden(const TOrdenTropa& orden) {
    return CrearVector2D(orden.x, orden.z);
}

}  // namespace

// Fills a record with a code, a point and a value, and sets parametro to -1. The other fields keep
// the defaults of TOrdenTropa, so a caller that needs one, such as tipoAccion, sets it on the
// returned copy.
TOrdenTropa CControlTropa::Registro(int32_t codigo, const TVector2D& punto, int32_t valor) {
    TOrdenTropa orden;
    orden.codigo = codigo;
    orden.x = punto.x;
    orden.z = punto.z;
    orden.parametro = -1.0f;
    orden.valor = valor;
    return orden;
}

// Notes an order only when it is the outermost one. At depth 0 the record becomes ultimaOrden and
// numOrdenes goes up; a record that arrives while the depth is 1 or more raises the depth but
// leaves both alone, so orders given from inside another order do not replace it.
CControlTropa::CAnotacion::CAnotacion(CControlTropa* control, const TOrdenTropa& orden)
    : control(control) {
    if (control->profundidadOrden++ == 0) {
        control->ultimaOrden = orden;
        control->numOrdenes++;
    }
}

// --- running a record ---

bool CControlTropa::EjecutarOrdenTropa(const TOrdenTropa& orden) {
    // Made before the troop check, so a record is noted even when the controller has no troop. It
    // lives until the method returns, which makes every order started from here a nested one.
    const CAnotacion anotacion(this, orden);
    if (!tropa) {
        return false;
    }
    // The prologue runs before the outcome is known. A record that is then refused has already
    // changed the troop's settings, and a queued one repeats the prologue on each retry.
    Prologo(orden);
    const bool resultado = EjecutarCodigo(orden);
    // The watches are told whatever the result was, so a refused order is reported too.
    if (orden.notificar != 0) {
        NotificarVigilancia(orden);
    }
    return resultado;
}

void CControlTropa::Prologo(const TOrdenTropa& orden) {
    // Only records that ask for notification clear the troop's order first. This comes before the
    // options are written, so the settings below belong to the new record.
    if (orden.notificar != 0) {
        tropa->LimpiarOrden(false);
    }
    if (CCerebroTropa* cerebro = Cerebro()) {
        // Written in both directions: a record without the option switches off what an earlier one
        // switched on.
        cerebro->PonerSinEnfrentamiento((orden.opciones & OPCION_SIN_ENFRENTAMIENTO) != 0);
        cerebro->QuitarFlagOrden();
    }
    tropa->PonerCorrer((orden.opciones & OPCION_CORRER) != 0);
}

// The result decides what the queue does: false keeps the record at the head for another try, true
// lets it go. Cases that discard the inner result and return true therefore get a single attempt,
// even if the troop refuses.
bool CControlTropa::EjecutarCodigo(const TOrdenTropa& orden) {
    switch (orden.codigo) {
    case OT_MOVER:
        return EjecutarMover(orden);
    case OT_MOVER_ORIENTADO:
        return EjecutarMoverOrientado(orden);
    case OT_ACOPLAR_MURALLA:
    case OT_POSTURA:
    case OT_SUBIR_MURALLA:
        return InstalarAccion(orden, orden.tipoAccion);
    case OT_CRUZAR_PUERTA:
        return InstalarAccion(orden, kAccionPuerta);
    case OT_REPARAR:
        return InstalarAccion(orden, kAccionReparar);
    // Flag 1 asks ColocarEnPunto to cancel the current order, which it does only after the troop's
    // check has accepted the point.
    case OT_COLOCAR:
        (void)ColocarEnPunto(PuntoOrden(orden), orden.bandera == 1);
        return true;
    case OT_HABILIDAD:
        return EjecutarHabilidadPorNombre(orden);
    case OT_HABILIDAD_MURALLA:
        return EjecutarHabilidadMuralla(orden.nombre, orden.valor, PuntoOrden(orden));
    case OT_IR_A_TROPA:
        return IrATropa(orden.valor, orden.bandera != 0);
    case OT_FORMACION:
        return EjecutarFormacion(orden);
    case OT_CONSTRUIR:
        return Construir(orden);
    case OT_CONSTRUIR_GUARNICION:
        return ConstruirGuarnicion(orden.valor);
    case OT_ABORTAR_CONSTRUCCION:
        AbortarConstruccion();
        return true;
    // Modes 1 and 2 are kModoLigera and kModoCenturion in Transformar; a nonzero bandera takes its
    // cancelling path.
    case OT_TRANSFORMAR_LIGERA:
        (void)Transformar(1, orden.bandera != 0);
        return true;
    case OT_TRANSFORMAR_CENTURION:
        (void)Transformar(2, orden.bandera != 0);
        return true;
    case OT_PATRULLAR:
        return EjecutarPatrulla(orden);
    case OT_PROTEGER_TROPA:
        (void)ProtegerTropa(orden.valor);
        return true;
    case OT_PROTEGER_ZONA:
        (void)ProtegerZona(PuntoOrden(orden));
        return true;
    case OT_ATACAR:
        // An attack goes to the behaviour: a target gone by now leaves nothing to retry.
        (void)AtacarPorId(orden.valor, orden.bandera != 0);
        return true;
    case OT_ATACAR_PRADERA:
        (void)AtacarPradera(orden);
        return true;
    case OT_FORMACION_SIGUIENTE:
        SiguienteFormacion();
        return true;
    case OT_ANYADIR_UNIDADES:
        (void)AnyadirUnidades(orden.valor);
        return true;
    case OT_RECOLOCAR:
        (void)Recolocar();
        return true;
    case OT_SACAR_ESPECIAL:
        (void)SacarEspecial(orden.valor);
        return true;
    // Integer division, so a troop counted at 9 asks for 4 soldiers to leave. The flags send the
    // new troop away, re-form the old one and keep the troop's own check in force. A count of 1
    // asks for 0, and Dividir refuses troops below 2 in any case.
    case OT_ROMPER_TROPA:
        (void)Dividir(tropa->DarNumUnidadesFormacion() / 2, true, true, true, false);
        return true;
    case OT_REGRESAR_FAMILIARES:
        return RegresarFamiliares();
    case OT_ENTRAR_ESTRUCTURA:
        (void)EntrarEstructura(orden.valor);
        return true;
    case OT_UNIR_TROPA:
        return UnirTropa(orden.valor);
    case OT_UNIR_ESPECIAL:
        return UnirEspecial(orden.valor);
    case OT_SACAR_TROPAS_CONTENEDOR:
        return SacarTropasContenedor(orden.bandera);
    case OT_MARCAR_SALIDA_CONTENEDOR:
        return MarcarSalidaContenedor();
    case OT_ABRIR_PUENTE_CONTENEDOR:
        return AbrirPuenteContenedor();
    case OT_SELECCION_SIMPLE_CONTENEDOR:
        return SeleccionContenedor(orden.bandera);
    case OT_SELECCION_GRUPO_CONTENEDOR:
        return SeleccionGrupoContenedor(orden.bandera);
    case OT_PUNTO_RUTA:
        return EjecutarPuntoRuta(orden);
    case OT_MANTENER_POSICION:
        return EjecutarMantenerPosicion(orden);
    case OT_ACTITUD:
        return EjecutarActitud(orden);
    case OT_CURAR_TROPA:
        return CurarTropa(orden.valor, 0);
    case OT_ORIENTAR:
        return EjecutarOrientar(orden);
    default:
        // Codes without a case of their own run only the prologue.
        return true;
    }
}

bool CControlTropa::EjecutarMover(const TOrdenTropa& orden) {
    const TVector2D punto = PuntoOrden(orden);
    if (orden.notificar != 0) {
        // Runs after the prologue and replaces its run setting with a stricter one that also looks
        // at the formation.
        AplicarOpcionesMover(orden);
        (void)tropa->PlantarPendon(punto, orden.valor);
    }
    return OrdenMover(punto, orden.valor, false, 0, 1);
}

// Applies a move's options in terms of what the formation and the type allow. Both the notified
// move and the immediate move with the standard-formation option come through here.
void CControlTropa::AplicarOpcionesMover(const TOrdenTropa& orden) {
    const CDefFormacion* formacion = tropa->DarFormacion();
    const uint32_t flags = formacion ? formacion->flags : 0;
    // Running needs the option and a formation that permits it. Without a formation the flags
    // count as 0, so the troop walks.
    tropa->PonerCorrer((orden.opciones & OPCION_CORRER) != 0 && (flags & FLAG_CORRER) != 0);
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    if ((orden.opciones & OPCION_FORMACION_ESTANDAR) != 0 && (flags & FLAG_MOVIBLE) == 0 && tipo) {
        // The name is stored only when none is pending, so a second move does not overwrite the
        // formation remembered by the first.
        if (tropa->DarFormacionPendiente()[0] == '\0' && formacion) {
            tropa->PonerFormacionPendiente(formacion->identificador);
        }
        PonerFormacion(tipo->formacionEstandar, false);
        Formar(false);
    }
    CCerebroTropa* cerebro = Cerebro();
    if (!cerebro) {
        return;
    }
    // A type marked as always aggressive gets the offensive attitude even when the record does not
    // ask for it.
    if ((orden.opciones & OPCION_OFENSIVA) != 0 ||
        (tipo && (tipo->flags & FLAG_SIEMPRE_AGRESIVO) != 0)) {
        cerebro->PonerActitudOfensiva();
    }
    // A separate test, not an else: when both attitudes apply, both calls are made and the
    // defensive one comes last.
    if ((orden.opciones & OPCION_DEFENSIVA) != 0) {
        cerebro->PonerActitudDefensiva();
    }
}

bool CControlTropa::EjecutarMoverOrientado(const TOrdenTropa& orden) {
    if (!InstalarAccion(orden, kAccionMoverOrientado)) {
        return false;
    }
    // Set only once the action is in place, so a refused move leaves the state as it was.
    // PuedeEjecutarCola requires ESTADO_QUIETO, so this state also holds back queued records.
    nEstado = ESTADO_MOVER;
    return true;
}

// A kind that this build cannot make, or cannot start from a record, fails to start: the
// current action stays.
bool CControlTropa::InstalarAccion(const TOrdenTropa& orden, int32_t tipo) {
    CAccion* nueva = CrearAccion(tipo);
    // The null test must come first, since the start calls through the pointer. The new action is
    // started while the current one is still installed, and replaces it only if Instalar sees a
    // start result of 0.
    return nueva && Instalar(nueva, IniciarDesdeRegistro(nueva, orden, tipo));
}

// Takes over nueva in both outcomes: a nonzero start result deletes it, and 0 hands it to
// PonerAccion. Callers must not use the pointer after a false return.
bool CControlTropa::Instalar(CAccion* nueva, int inicio) {
    if (inicio != 0) {
        delete nueva;
        return false;
    }
    PonerAccion(nueva);
    return true;
}

// Starts the record's action with its fields; 1 for a kind no record starts, or when the entity
// it names is gone.
int CControlTropa::IniciarDesdeRegistro(CAccion* nueva, const TOrdenTropa& orden,
                                        int32_t tipo) {
    const TVector2D punto = PuntoOrden(orden);
    // The casts below are unchecked. They rely on CrearAccion having built the object for this
    // same tipo, so a new case must pair the kind with its own class.
    switch (tipo) {
    case ACCION_MOVER_TROPA:
        return static_cast<CAccionMoverTropa*>(nueva)->Iniciar(tropa, punto, orden.extra,
                                                               orden.valor);
    case ACCION_ACOPLAR_TORRE:
        return static_cast<CAccionAcoplarTorre*>(nueva)->Iniciar(tropa, punto, orden.valor);
    case ACCION_ESCALAS:
        return static_cast<CAccionEscalas*>(nueva)->IniciarTropa(tropa, orden.bandera != 0);
    case ACCION_ASALTAR_MURALLA:
        return static_cast<CAccionAsaltarMuralla*>(nueva)->Iniciar(tropa, punto, orden.valor);
    case ACCION_REPARAR: {
        // The target is looked up by id when the record runs, not when it was queued, so it may
        // have disappeared meanwhile; the 1 then makes Instalar discard the action.
        const CEnte* objetivo = BuscarEnte(orden.valor);
        return objetivo ? static_cast<CAccionReparar*>(nueva)->Iniciar(tropa, objetivo) : 1;
    }
    case ACCION_PUERTA:
    case ACCION_ENTRAR_ESTRUCTURA:
        return IniciarEnEstructura(nueva, BuscarEstructura(orden.valor));
    case ACCION_UNIR_MAQUINA: {
        CTropa* maquina = BuscarTropa(orden.valor);
        return maquina ? static_cast<CAccionUnirMaquina*>(nueva)->Iniciar(tropa, maquina) : 1;
    }
    default:
        return 1;
    }
}

// Serves the two kinds that start on a structure. Anything that is not ACCION_PUERTA is cast to
// the entering action, so no other kind may be passed in.
int CControlTropa::IniciarEnEstructura(CAccion* nueva, CEstructura* estructura) {
    if (!estructura) {
        return 1;
    }
    if (nueva->DarTipo() == ACCION_PUERTA) {
        return static_cast<CAccionPuerta*>(nueva)->Iniciar(tropa, estructura);
    }
    return static_cast<CAccionEntrarEstructura*>(nueva)->Iniciar(tropa, estructura);
}

bool CControlTropa::EjecutarPatrulla(const TOrdenTropa& orden) {
    (void)Patrullar(PuntoOrden(orden), orden.valor);
    // Reported as done even if the patrol was refused, so the queue drops the record and goes on
    // to the route points behind it.
    return true;
}

bool CControlTropa::EjecutarMantenerPosicion(const TOrdenTropa& orden) {
    // Flag 0 only releases the held position, which the prologue already did.
    if (orden.bandera == 1) {
        (void)MantenerPosicion();
    }
    return true;
}

bool CControlTropa::EjecutarActitud(const TOrdenTropa& orden) {
    (void)PonerActitud(orden.bandera == 1);
    return true;
}

// Turns the troop towards the record's point, with the angle measured in radians from the x axis
// towards z. From (2, 3) to (2, 8) it is atan2(5, 0), about 1.571; a point equal to the troop's
// position gives 0.
bool CControlTropa::EjecutarOrientar(const TOrdenTropa& orden) {
    const TVector2D posicion = tropa->DarPosicion2D();
    return Girar(std::atan2(orden.z - posicion.z, orden.x - posicion.x));
}

// Looks the name up among the formations of the troop's type and takes the first match. An unknown
// name, or a troop without a type, changes nothing and still counts as done, so the queue does not
// retry it.
bool CControlTropa::EjecutarFormacion(const TOrdenTropa& orden) {
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    for (auto* nodo = tipo ? tipo->formaciones.DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        if (std::strcmp(nodo->elemento->identificador, orden.nombre) == 0) {
            PonerFormacion(nodo->elemento, false);
            Formar(false);
            break;
        }
    }
    return true;
}

bool CControlTropa::EjecutarPuntoRuta(const TOrdenTropa& orden) {
    (void)AnyadirPuntoRuta(PuntoOrden(orden), orden.valor, false);
    return true;
}

// Sends one notice for the record's watch and up to two more for moves. A running move with the
// no-engagement option and bit 0x20 sends three: move, run and move-and-orient. Without the
// no-engagement option the run notice is left out.
void CControlTropa::NotificarVigilancia(const TOrdenTropa& orden) const {
    const int32_t clave = ClaveVigilancia(orden);
    CMundo* mundo = tropa->DarMundo();
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr;
    if (clave == kSinVigilancia || !interfaz) {
        return;
    }
    const TEnteVigilado lista[] = {{tropa->DarHandle(), kEnteVigiladoTropa}};
    // Only an ability order passes its name on; other orders pass null.
    const char* nombre = orden.codigo == OT_HABILIDAD ? orden.nombre : nullptr;
    interfaz->NotificarOrden(clave, lista, 1, nombre);
    if (orden.codigo != OT_MOVER && orden.codigo != OT_MOVER_ORIENTADO) {
        return;
    }
    if (clave == VIGILAR_MOVER && (orden.opciones & OPCION_CORRER) != 0) {
        interfaz->NotificarOrden(VIGILAR_CORRER, lista, 1, nullptr);
    }
    if ((orden.opciones & kOpcionVigilarOrientar) != 0) {
        interfaz->NotificarOrden(VIGILAR_MOVER_ORIENTAR, lista, 1, nullptr);
    }
}

// --- the queue ---

void CControlTropa::EncolarOrden(TOrdenTropa orden) {
    // Queuing is noted here and running is noted again in EjecutarOrdenTropa, so a record that
    // waits in the queue can raise numOrdenes at both moments.
    const CAnotacion anotacion(this, orden);
    if (!tropa) {
        return;
    }
    // Moves are settled before the patrol test, so a patrolling troop still runs or queues them
    // instead of dropping them.
    if (orden.codigo == OT_MOVER || orden.codigo == OT_MOVER_ORIENTADO) {
        if (PuedeMoverDeInmediato()) {
            IrDeInmediato(orden);
        } else {
            (void)colaOrdenes.Anyadir(orden);
        }
        return;
    }
    // Other orders that reach a patrolling troop are dropped here, not kept for after the patrol.
    if (CerebroPatrullando()) {
        // A patrol takes further points at once and nothing else.
        if (orden.codigo == OT_PATRULLAR) {
            tropa->PonerCorrer((orden.opciones & OPCION_CORRER) != 0);
            (void)tropa->IrA(PuntoOrden(orden), orden.valor);
        }
        return;
    }
    (void)colaOrdenes.Anyadir(orden);
}

// A move may skip the queue only when nothing is waiting, which preserves the order of the
// records, and when no action, combat, guarding or protected troop (-1 means none) would be
// interrupted. Unlike PuedeEjecutarCola it does not ask for an idle state.
bool CControlTropa::PuedeMoverDeInmediato() const {
    const uint32_t flags = FlagsComportamiento();
    const CComportamientoTropa* comportamiento = Comportamiento();
    return colaOrdenes.DarNumElementos() == 0 && !pAccion && !ComportamientoEnCombate() &&
           (flags & FLAG_COMPORTAMIENTO_GUARDANDO) == 0 &&
           !(comportamiento && comportamiento->DarIdTropaProtegida() != -1);
}

// Starts a move without going through EjecutarOrdenTropa, so it sets the needed options itself;
// the troop's order is not cleared, no banner is planted and no watch is notified.
void CControlTropa::IrDeInmediato(const TOrdenTropa& orden) {
    if (CCerebroTropa* cerebro = Cerebro()) {
        cerebro->PonerSinEnfrentamiento((orden.opciones & OPCION_SIN_ENFRENTAMIENTO) != 0);
    }
    const CDefFormacion* formacion = tropa->DarFormacion();
    tropa->PonerCorrer((orden.opciones & OPCION_CORRER) != 0 && formacion &&
                       (formacion->flags & FLAG_CORRER) != 0);
    if ((orden.opciones & OPCION_FORMACION_ESTANDAR) != 0) {
        AplicarOpcionesMover(orden);
    }
    (void)tropa->IrA(PuntoOrden(orden), orden.valor);
    // Done after IrA, so the order flag ends up off whatever the march did to it.
    if (CCerebroTropa* cerebro = Cerebro()) {
        cerebro->QuitarFlagOrden();
    }
    if (CMovimientoTropa* movimiento = Movimiento()) {
        if (orden.codigo == OT_MOVER_ORIENTADO) {
            movimiento->PonerOrientacionFinal(orden.extra);
        } else {
            // A plain move clears the final-orientation flag, so that a heading set by an earlier
            // oriented move does not carry over to this one.
            movimiento->PonerFlags(movimiento->DarFlags() & ~FLAG_MOVIMIENTO_ORIENTACION_FINAL);
        }
    }
}

// The queue advances only when the troop is idle in both state and substate and is not
// transforming, acting, guarding, fighting or protecting another troop.
bool CControlTropa::PuedeEjecutarCola() const {
    const uint32_t flags = FlagsComportamiento();
    const CComportamientoTropa* comportamiento = Comportamiento();
    return colaOrdenes.DarNumElementos() > 0 && nEstado == ESTADO_QUIETO &&
           nSubestado == SUBESTADO_QUIETO && !pAccion && !EstaTransformando() &&
           (flags & FLAG_COMPORTAMIENTO_GUARDANDO) == 0 && !ComportamientoEnCombate() &&
           !(comportamiento && comportamiento->DarIdTropaProtegida() != -1);
}

// A refused record stays first and is tried again; a move's waypoints run with it.
void CControlTropa::EjecutarSiguienteOrden() {
    if (!PuedeEjecutarCola()) {
        return;
    }
    auto* primero = colaOrdenes.DarCabeza();
    // Copied because the code is read again below, after the node has been removed.
    const TOrdenTropa orden = primero->elemento;
    if (!EjecutarOrdenTropa(orden)) {
        return;
    }
    // Removed only after the record was accepted. The node pointer is used again here, so running
    // a record must not take that node out of the queue.
    colaOrdenes.QuitarNodo(primero);
    // Only these codes pull route points along. With a move, two route points and an attack
    // queued, one call runs the first three and leaves the attack; points behind an oriented move
    // wait for a later call.
    if (orden.codigo != OT_MOVER && orden.codigo != OT_PATRULLAR && orden.codigo != OT_PUNTO_RUTA) {
        return;
    }
    // The readiness check is not repeated, since the move just started may already have ended the
    // idle state. Each pass copies the head and removes it before running it, so every point gets
    // one try.
    while (colaOrdenes.DarCabeza() && colaOrdenes.DarCabeza()->elemento.codigo == OT_PUNTO_RUTA) {
        const TOrdenTropa punto = colaOrdenes.DarCabeza()->elemento;
        colaOrdenes.QuitarNodo(colaOrdenes.DarCabeza());
        (void)EjecutarOrdenTropa(punto);
    }
}

// Empties only the waiting records; the action in progress is not touched.
void CControlTropa::VaciarCola() {
    colaOrdenes.Vaciar();
}

// Adds copies to the other controller's queue without emptying it first, and leaves this queue
// unchanged. A null target is ignored.
void CControlTropa::CopiarCola(CControlTropa* otro) const {
    if (!otro) {
        return;
    }
    for (auto* nodo = colaOrdenes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)otro->colaOrdenes.Anyadir(nodo->elemento);
    }
}

// Points into the queue's own head node, so the result is valid only until that record is removed;
// null when the queue is empty.
const TOrdenTropa* CControlTropa::DarPrimeraOrden() const {
    const auto* cabeza = colaOrdenes.DarCabeza();
    return cabeza ? &cabeza->elemento : nullptr;
}
