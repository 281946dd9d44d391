/*
 * Takes a troop into a village or tower in steps, run by Pasos once a tick. Iniciar sets the entry
 * point, gives the move order, marks the brain busy and chooses the first step; End frees the
 * brain. Before a step runs, Pasos looks up the structure and asks PuedeEntrar; when that fails,
 * Admite decides between waiting and giving up. A village goes through arrival, EntrarPueblo and
 * then PasoPuestos until the living soldiers are in place, while a tower starts at going in and
 * finishes in EntrarTorre.
 */
#include "combat/actions/AccionEntrarEstructura.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "movement/MovimientoUnidad.h"
#include "orders/Diplomacia.h"
#include "structures/Estructura.h"
#include "structures/Ocupacion.h"
#include "structures/Pueblo.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

// The troop stands at the entry point within this distance (squared).
constexpr float kRadioEntrada2 = 1.0f;
// A soldier on its place in the village: bound to it when exactly there, hidden when close.
constexpr float kEnPuesto = 0.000001f;
constexpr float kRadioOcultar2 = 0.09f;
constexpr float kLargoMinimo = 0.000001f;

// Keeps the constness of the pointer it is given, so the const tests and the steps that change the
// village share one cast. Null for a null structure or another type.
template <class T>
auto* ComoPueblo(T* estructura) {
    using TPueblo = std::conditional_t<std::is_const_v<T>, const CPueblo, CPueblo>;
    return estructura && estructura->DarTipoEstructura() == PUEBLO
               ? dynamic_cast<TPueblo*>(estructura)
               : nullptr;
}

bool EsTorre(const CEstructura* estructura) {
    return estructura && estructura->DarTipoEstructura() == TORRE_DEFENSA;
}

// The troop's reach from its reference point: half its formation's larger extent.
float RadioTropa(const CTropa* tropa) {
    return 0.5f * std::max(tropa->DarAnchoFormacion(), tropa->DarFondoFormacion());
}

IInterfazJuego* Interfaz(const CTropa* tropa) {
    CMundo* mundo = tropa->DarMundo();
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo ? modo->DarInterfaz() : nullptr;
}

bool Seleccionadas(const CTropa* tropa, const CEstructura* estructura) {
    return tropa->EstaSeleccionada() ||
           (estructura->DarPresentacion() & kPresentacionResaltada) != 0;
}

}  // namespace

CAccionEntrarEstructura::~CAccionEntrarEstructura() { CAccionEntrarEstructura::End(); }

int32_t CAccionEntrarEstructura::DarTipo() const { return ACCION_ENTRAR_ESTRUCTURA; }

int CAccionEntrarEstructura::Iniciar(CTropa* tropa, CEstructura* estructura) {
    const int resultado = IniciarEnTropa(tropa, estructura);
    if (resultado != 0) {
        return resultado;
    }
    estructura->DarPosicion(pTropa, &puntoEntrada, nullptr);
    idEstructura = estructura->DarHandle();
    // Starting an attack must not drop it.
    nFlags &= ~FLAG_ACCION_CEDE_AL_ATAQUE;
    CPueblo* pueblo = ComoPueblo(estructura);
    if (pueblo && pTropa->DarIdCenturion() != -1) {
        // A centurion queues to take the village.
        if ((pTropa->DarFlags() & FLAG_TROPA_ENTRANDO_ESTRUCTURA) == 0) {
            (void)pueblo->AnyadirEspera(pTropa->DarHandle());
        }
    } else {
        // Others stop short of the door by half their reach.
        TVector2D puerta;
        estructura->DarPuntoEntrada(&puerta);
        const TVector2D hacia = puerta.Diferencia(puntoEntrada);
        const float largo = hacia.Modulo();
        // A shorter vector gives no usable direction and would divide by almost zero, so the point
        // stays. Otherwise it moves away from the door: a formation 8 wide and 4 deep has a reach
        // of 4 and stops 2 further back.
        if (largo >= kLargoMinimo) {
            puntoEntrada = puntoEntrada.Diferencia(
                hacia.Escalar(0.5f * RadioTropa(pTropa) / largo));
        }
    }
    pTropa->QuitarProyectil();
    if (CCerebroTropa* cerebro = pTropa->DarCerebro()) {
        cerebro->LimpiarObjetivos();
        cerebro->PonerOcupado(true);
        cerebro->QuitarFlagOrden();
    }
    (void)pTropa->DarControl().OrdenMover(puntoEntrada, -1, false, 0, 1);
    nTipo = ACCION_ENTRAR_ESTRUCTURA;
    // A tower has no arrival step: PuedeEntrar and the reservation in EntrarTorre decide when the
    // troop goes in.
    nPaso = EsTorre(estructura) ? PASO_ENTRAR_DENTRO : PASO_ENTRAR_LLEGADA;
    COcupacion* ocupacion = estructura->DarOcupacion();
    if (ocupacion && DistanciaPlano2(pTropa->DarPosicion2D(), puntoEntrada) < kRadioEntrada2) {
        ocupacion->PonerIdEmbarcando(pTropa->DarHandle());
    }
    return 0;
}

void CAccionEntrarEstructura::End() {
    // The guard keeps an action that has not started from clearing a busy mark it did not set.
    if (bInicializada && pTropa && pTropa->DarCerebro()) {
        pTropa->DarCerebro()->PonerOcupado(false);
    }
    CAccion::End();
}

bool CAccionEntrarEstructura::Actualizar() {
    return Paso([this] { return !pTropa || Pasos(); });
}

// --- tests ---

CEstructura* CAccionEntrarEstructura::DarEstructura() const {
    // Looked up again from the handle each time, so a structure that has gone gives null here and
    // the troop gives up, with no pointer kept between ticks.
    CMundo* mundo = pTropa->DarMundo();
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(idEstructura) : nullptr;
    return ente ? ente->ComoEstructura() : nullptr;
}

int CAccionEntrarEstructura::DarJugador() const {
    const CCivilizacion* civilizacion = pTropa->DarCivilizacion();
    return civilizacion ? civilizacion->DarJugador() : -1;
}

// A centurion with no soldiers: it goes through the village's EntrarTropa, while other troops are
// added to the list of those inside.
bool CAccionEntrarEstructura::EsCenturionSolo() const {
    return pTropa->DarUnidades().DarNumElementos() == 1 && pTropa->DarIdCenturion() != -1;
}

bool CAccionEntrarEstructura::PuedeEntrar(const CEstructura* estructura) const {
    const CComportamientoTropa* comportamiento = pTropa->DarComportamiento();
    if (comportamiento && (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_TRABADA) != 0) {
        return false;
    }
    if (const auto* pueblo = ComoPueblo(estructura)) {
        // A lone centurion may enter when the village holds no troop (-1) or holds this very one.
        // The second case matters because this test runs again while it walks to its place.
        const int32_t retenida = pueblo->DarTropaRetenida();
        return pueblo->DarGuarnicionVisible(DarJugador()) &&
               (!EsCenturionSolo() || retenida == -1 || retenida == pTropa->DarHandle());
    }
    const COcupacion* ocupacion = EsTorre(estructura) ? estructura->DarOcupacion() : nullptr;
    return ocupacion && ocupacion->PuedeEntrar(pTropa);
}

bool CAccionEntrarEstructura::Lista(const CEstructura* estructura) const {
    const int32_t id = pTropa->DarHandle();
    // With a queue of 7 and 9, troop 9 waits at the entry point until 7 has left the queue; an
    // empty queue holds nobody back.
    if (const auto* pueblo = ComoPueblo(estructura)) {
        return pueblo->DarGuarnicionVisible(DarJugador()) &&
               CivilizacionesAliadas(pueblo->DarCivilizacion(), pTropa->DarCivilizacion()) &&
               (pueblo->DarEspera().DarNumElementos() == 0 || pueblo->EsPrimeroEnEspera(id));
    }
    const COcupacion* ocupacion = estructura->DarOcupacion();
    return ocupacion &&
           (ocupacion->DarIdEmbarcando() == -1 || ocupacion->DarIdEmbarcando() == id) &&
           ocupacion->DarIdSaliendo() == -1;
}

bool CAccionEntrarEstructura::Admite(const CEstructura* estructura) const {
    const auto* pueblo = ComoPueblo(estructura);
    // Leaves out what may pass with time, such as the TRABADA flag or another centurion held
    // inside, so those make the troop wait. A garrison not visible to its player or a side no
    // longer allied makes it give up.
    if (pueblo ? !pueblo->DarGuarnicionVisible(DarJugador()) : !EsTorre(estructura)) {
        return false;
    }
    return CivilizacionesAliadas(estructura->DarCivilizacion(), pTropa->DarCivilizacion());
}

// Returns true so that Pasos and EntrarTorre can end the action with its result; the flag it sets
// is cleared on going in.
bool CAccionEntrarEstructura::Renunciar() {
    pTropa->PonerFlags(pTropa->DarFlags() | FLAG_TROPA_MOVER_OCUPADA);
    return true;
}

void CAccionEntrarEstructura::SeguirSeleccion(CEstructura* estructura) {
    IInterfazJuego* interfaz = Interfaz(pTropa);
    if (!interfaz || !Seleccionadas(pTropa, estructura)) {
        return;
    }
    // The troop loses its selection whoever owns it; the structure gains one just for the local
    // player.
    interfaz->SeleccionarEnte(pTropa, false);
    const CCivilizacion* civilizacion = pTropa->DarCivilizacion();
    if (civilizacion && civilizacion->EsLocal()) {
        interfaz->SeleccionarEnte(estructura, true);
    }
}

// --- the tick ---

bool CAccionEntrarEstructura::Pasos() {
    CEstructura* estructura = DarEstructura();
    if (!estructura) {
        return Renunciar();
    }
    if (!PuedeEntrar(estructura)) {
        return Admite(estructura) ? false : Renunciar();
    }
    if (nPaso == PASO_ENTRAR_LLEGADA) {
        // Being near is not enough: the distance and the structure's readiness must hold in the
        // same tick. Going in follows on the next tick, which has to pass PuedeEntrar again first.
        if (DistanciaPlano2(pTropa->DarPosicion2D(), puntoEntrada) < kRadioEntrada2 &&
            Lista(estructura)) {
            nPaso = PASO_ENTRAR_DENTRO;
        }
        return false;
    }
    CPueblo* pueblo = ComoPueblo(estructura);
    if (nPaso == PASO_ENTRAR_DENTRO) {
        SeguirSeleccion(estructura);
        pTropa->PonerFlags(pTropa->DarFlags() & ~FLAG_TROPA_MOVER_OCUPADA);
        if (!pueblo) {
            return EntrarTorre(estructura);
        }
        EntrarPueblo(pueblo);
        return false;
    }
    return pueblo && PasoPuestos(pueblo);
}

void CAccionEntrarEstructura::EntrarPueblo(CPueblo* pueblo) {
    pTropa->AsignarEstructura(idEstructura);
    CControlTropa& control = pTropa->DarControl();
    (void)control.Parar();
    if (EsCenturionSolo()) {
        pueblo->EntrarTropa(pTropa->DarHandle());
    }
    // The heading must be taken before Colocar: once the troop stands at the village's centre the
    // difference is zero and no direction is left.
    const TVector2D hacia = pueblo->DarPosicion2D().Diferencia(pTropa->DarPosicion2D());
    pTropa->PonerOrientacion(std::atan2(hacia.z, hacia.x), true);
    pTropa->Colocar(pueblo->DarPosicion2D(), true);
    // The formation is set before Formar and shapes the places PasoPuestos asks for; without a
    // DEFAULT definition the present one stays.
    if (CDefFormacion* formacion = BuscarDefFormacion("DEFAULT")) {
        control.PonerFormacion(formacion, false);
    }
    control.Formar(false);
    nPaso = PASO_ENTRAR_PUESTOS;
}

bool CAccionEntrarEstructura::EntrarTorre(CEstructura* torre) {
    COcupacion* ocupacion = torre->DarOcupacion();
    if (!ocupacion) {
        return Renunciar();
    }
    const int32_t id = pTropa->DarHandle();
    const int32_t reservada = ocupacion->DarIdEmbarcando();
    CControlTropa& control = pTropa->DarControl();
    if (reservada != -1 && reservada != id) {
        // Another troop goes in first.
        (void)control.Parar();
        return false;
    }
    // Read before the troop goes in, since a tortoise then changes to its type's standard
    // formation, and MeterTropa has to be told which it was.
    const CDefFormacion* formacion = pTropa->DarFormacion();
    const bool tortuga = formacion && (formacion->flags & FLAG_TORTUGA) != 0;
    ocupacion->PonerIdEmbarcando(id);
    ocupacion->MeterTropa(pTropa, tortuga);
    const TDefUnidad* tipo = pTropa->DarDefUnidad();
    if (tortuga && tipo) {
        control.PonerFormacion(tipo->formacionEstandar, false);
    }
    (void)control.Parar();
    control.Formar(false);
    pTropa->Colocar(torre->DarPosicion2D(), true);
    return true;
}

bool CAccionEntrarEstructura::PasoPuestos(CPueblo* pueblo) {
    bool todos = true;
    for (auto* nodo = pTropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        // The dead are passed over, or one of them off its place would keep the troop from
        // finishing.
        if (unidad->DarVida() <= 0) {
            continue;
        }
        const TVector2D puesto =
            pTropa->DarPosicionValidaFormacion(unidad->DarFila(), unidad->DarColumna());
        if (CMovimientoUnidad* movimiento = unidad->DarMovimiento()) {
            (void)movimiento->MoverA(puesto, -1);
        }
        const TVector2D posicion = unidad->DarPosicion2D();
        const bool exacto = std::fabs(posicion.x - puesto.x) <= kEnPuesto &&
                            std::fabs(posicion.z - puesto.z) <= kEnPuesto;
        if (exacto) {
            unidad->PonerEstructura(idEstructura);
        }
        // Hiding can come before binding: a soldier 0.2 away has a squared distance of 0.04, below
        // 0.09, so it disappears from view yet still counts as not arrived.
        if (DistanciaPlano2(posicion, puesto) < kRadioOcultar2) {
            unidad->PonerVisible(false);
        }
        todos = todos && exacto;
    }
    if (!todos) {
        return false;
    }
    // Out of memory the village is held but missing from the side's list, as the list's other
    // holders are.
    if (CCivilizacion* civilizacion = pTropa->DarCivilizacion()) {
        (void)civilizacion->AnyadirPueblo(idEstructura);
    }
    pTropa->AsignarEstructura(idEstructura);
    IInterfazJuego* interfaz = Interfaz(pTropa);
    if (interfaz && Seleccionadas(pTropa, pueblo)) {
        interfaz->RefrescarSeleccion();
    }
    if (!EsCenturionSolo()) {
        const int32_t id = pTropa->DarHandle();
        // Looked for first so that the village does not list the troop twice; RellenarTropa
        // follows in both cases.
        if (!pueblo->DarTropasDentro().Buscar(id)) {
            (void)pueblo->DarTropasDentro().Anyadir(id);
        }
        pueblo->RellenarTropa(id);
    }
    return true;
}

// --- save ---

int CAccionEntrarEstructura::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampo32(a, resultado, &idEstructura);
        SerializarCampoPunto(a, resultado, &puntoEntrada);
    });
}
