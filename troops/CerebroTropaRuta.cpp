// The troop brain walks its troop along a mission route: the nodes are queued into the order
// controller up to the next node with a wait, and the walk goes on by the route's mode (once
// through, round and round, or back and forth). A player's move pauses it; it resumes from the
// nearest node.
//
// Every node index computed here stays within the route, so a one-node route turns round on its
// only node.
#include <algorithm>
#include <cmath>

#include "ai/analysis/RegistroRutas.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenesIA.h"
#include "base/Geometria.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "troops/CerebroTropa.h"
#include "troops/CerebroTropaComun.h"
#include "troops/ControlTropa.h"
#include "troops/Ruta.h"

namespace {

using namespace cerebro_tropa;

// Values of estadoRuta. RUTA_INICIO waits until the troop can set off, RUTA_MARCHA has nodes
// queued, RUTA_ESPERA_NODO counts down a node's wait and RUTA_INTERRUMPIDA holds the walk until it
// may resume. RUTA_NODO_A_NODO is the separate walk begun by SeguirRutaDesde, with one order per
// node. In RUTA_INACTIVA and RUTA_TERMINADA the tick walks nothing.
enum : int32_t {
    RUTA_INACTIVA = 0,
    RUTA_INICIO = 1,
    RUTA_INTERRUMPIDA = 2,
    RUTA_ESPERA_NODO = 3,
    RUTA_MARCHA = 4,
    RUTA_NODO_A_NODO = 5,
    RUTA_TERMINADA = 6,
};

// EncolarNodos and both searches for a next node pass over nodes of other types.
constexpr int32_t kNodoGoto = 1;
// Counted in ticks on which the troop could advance. From 20, the twentieth such tick reaches 0
// and that same tick looks for the node to resume from.
constexpr int32_t kEsperaRetomar = 20;
// A node this near (squared) to the troop is not queued.
constexpr float kRadio2NodoAlcanzado = 0.01f;
// A pending point of the movement this near (squared) is the node's.
constexpr float kRadio2Pendiente = 0.0001f;
// A plain distance, unlike the two squared radii above: PuntoAproximacion squares it before
// comparing it with Distancia2, and SeguirRuta takes the square root of the other side.
constexpr float kDistanciaAproximacion = 0.0001f;
constexpr float kDiferenciaRumbo = 1e-6f;

// A null node answers false, so the result of DarNodo can be passed in unchecked.
bool EsGoto(const TNodoRuta* nodo) { return nodo && nodo->tipo == kNodoGoto; }

// Radians measured from the x axis towards z: from (0, 0) to (0, 5) gives pi/2. Two equal points
// give 0, which is no real bearing, so PuntoAproximacion checks the distance first.
float RumboEntre(const TVector2D& desde, const TVector2D& hacia) {
    return std::atan2(hacia.z - desde.z, hacia.x - desde.x);
}

// Matches by position, not by node index: a node is pending if a remaining stop of the movement
// lies within 0.01 of it. Two nodes at the same place cannot be told apart here.
bool PuntoPendiente(const CMovimientoTropa* movimiento, const TVector2D& punto) {
    const int pendientes = movimiento->ContarTramosPendientes();
    for (int i = 0; i < pendientes; i++) {
        if (Distancia2(movimiento->DarPuntoParada(i), punto) <= kRadio2Pendiente) {
            return true;
        }
    }
    return false;
}

}  // namespace

// --- starting and leaving ---

int CCerebroTropa::SeguirRuta(CRuta* nueva, uint8_t direccion, float distancia,
                              TVector2D* salidaPunto, float* salidaAngulo, uint8_t* salidaLejos,
                              uint8_t lejosPorDefecto, const TVector2D* final) {
    // There are two ways to start. A quiet troop with no approach or turn under way and distancia
    // not above 0 has its nodes queued at once and marches; otherwise the state is RUTA_INICIO and
    // the troop may first move or turn towards the entry. Returns 1 without a route, troop or
    // entry node. nodoActual is cleared first, so those returns leave no current node.
    nodoActual = -1;
    if (final) {
        usarPuntoFinal = 1;
        puntoFinal = *final;
    }
    if (!nueva || !tropa) {
        estadoRuta = RUTA_INACTIVA;
        idRuta = -1;
        return 1;
    }
    const TVector2D aqui = tropa->DarPosicion2D();
    TVector2D union_ = aqui;
    const TNodoRuta* entrada = nueva->BuscarNodoEntrada(tropa, aqui, true, &union_, adelante != 0);
    if (!entrada) {
        return 1;
    }
    ruta = nueva;
    idRuta = nueva->DarId();
    nodo = entrada;
    nodoActual = entrada->indice;
    // Only a back-and-forth route can start in reverse; in the other modes direccion is ignored
    // and the walk goes up the indices.
    adelante = nueva->DarModo() == RUTA_PING_PONG ? (direccion != 0 ? 1 : 0) : 1;
    bool lejos = lejosPorDefecto != 0;
    if (distancia > 0.0f) {
        // A positive distancia begins the approach afresh. With 10, a join point 12 away gives -2,
        // so it is far and the troop only turns; one 8 away gives 2 and the troop moves there.
        aproximando = 0;
        girando = 0;
        lejos = distancia - std::sqrt(Distancia2(aqui, union_)) < 0.0f;
        if (salidaLejos) {
            *salidaLejos = lejos ? 1 : 0;
        }
    }
    const CControlTropa& control = tropa->DarControl();
    if (control.DarEstado() == ESTADO_QUIETO && aproximando == 0 && girando == 0 &&
        distancia <= 0.0f) {
        if (salidaPunto) {
            *salidaPunto = union_;
        }
        if (salidaAngulo) {
            *salidaAngulo = RumboEntre(aqui, union_);
        }
        // This may move nodo and nodoActual on from the entry to the first node really queued, and
        // it leaves nodoDestino at the end of the stretch.
        const bool enEspera =
            EncolarNodos(entrada->indice, adelante != 0, usarPuntoFinal ? &puntoFinal : nullptr);
        const int32_t ultimo = nueva->DarNumNodos() - 1;
        // Stays 0 only when the stretch ends in a wait at an end of the route.
        // ContinuarDesdeExtremo reads it after that wait. On five nodes, a wait at node 4 gives 0;
        // a wait at node 2, or none at all, gives 1.
        rebote = (!enEspera || (nodoDestino != 0 && nodoDestino != ultimo)) ? 1 : 0;
        estadoRuta = RUTA_MARCHA;
        return 0;
    }
    estadoRuta = RUTA_INICIO;
    TVector2D punto;
    float rumbo = 0.0f;
    // Reads nodo, ruta and adelante, so these must be set before the call.
    PuntoAproximacion(union_, lejosPorDefecto, &punto, &rumbo);
    // A negative distancia carries on what an earlier call began, moving if aproximando is set and
    // turning if girando is. Zero, or a negative value with neither flag, falls to the last branch
    // and leaves the point and angle outputs unwritten.
    if ((distancia < 0.0f && aproximando != 0) || (distancia > 0.0f && !lejos)) {
        if (std::sqrt(Distancia2(aqui, punto)) > kDistanciaAproximacion ||
            DistanciaAngular(tropa->DarAngulo(), rumbo) > kDiferenciaRumbo) {
            (void)OrdenarMoverTropa(tropa, punto, rumbo, false);
            ultimoObjetivoMov = PuntoMovimiento();
        }
        aproximando = 1;
    } else if ((distancia < 0.0f && girando != 0) || (distancia > 0.0f && lejos)) {
        if (DistanciaAngular(tropa->DarAngulo(), rumbo) > kDiferenciaRumbo) {
            (void)tropa->Orientar(rumbo);
        }
        // The troop turns on the spot, so the point reported is its own position.
        punto = aqui;
    } else {
        return 0;
    }
    if (salidaPunto) {
        *salidaPunto = punto;
    }
    if (salidaAngulo) {
        *salidaAngulo = rumbo;
    }
    // nodo has just been worked out, so ActualizarInicioRuta need not search for it again.
    recalcularEntrada = 0;
    return 0;
}

// From a middle node the troop goes to the join point and faces the entry node. At an end node, or
// with lejosPorDefecto set, it goes to the node itself and faces the next goto node, keeping its
// present angle if there is none.
void CCerebroTropa::PuntoAproximacion(const TVector2D& union_, uint8_t lejosPorDefecto,
                                      TVector2D* punto, float* rumbo) const {
    const int32_t indice = nodo->indice;
    // A join point on the entry node itself gives no bearing towards that node: the troop then
    // faces along the route, as it does at an end node.
    if (lejosPorDefecto == 0 && indice > 0 && indice < ruta->DarNumNodos() - 1 &&
        Distancia2(union_, nodo->punto) > kDistanciaAproximacion * kDistanciaAproximacion) {
        *punto = union_;
        *rumbo = RumboEntre(union_, nodo->punto);
        return;
    }
    *punto = nodo->punto;
    const TNodoRuta* siguiente = SiguienteNodo(nodo, adelante);
    *rumbo = siguiente ? RumboEntre(nodo->punto, siguiente->punto) : tropa->DarAngulo();
}

// Looks the name up in the world's registry and starts that route with no final point. If the
// troop, world, registry, name or route is missing it returns 1, with only nodoActual changed.
int CCerebroTropa::SeguirRutaPorNombre(const char* nombre, uint8_t direccion, float distancia,
                                       TVector2D* salidaPunto, float* salidaAngulo,
                                       uint8_t* salidaLejos) {
    nodoActual = -1;
    CMundo* mundo = tropa ? tropa->DarMundo() : nullptr;
    CRegistroRutas* registro = mundo ? mundo->DarRegistroRutas() : nullptr;
    CRuta* encontrada = nombre && registro ? registro->BuscarRuta(nombre) : nullptr;
    if (!encontrada) {
        return 1;
    }
    return SeguirRuta(encontrada, direccion, distancia, salidaPunto, salidaAngulo, salidaLejos, 0,
                      nullptr);
}

// Sends the troop to node desde; ActualizarNodoANodo then gives one order per goto node until the
// id of node hasta is reached, and a last order to final.
int CCerebroTropa::SeguirRutaDesde(const TVector2D& final, CRuta* nueva, int32_t desde,
                                   int32_t hasta) {
    const TNodoRuta* inicio = nueva ? nueva->DarNodo(desde) : nullptr;
    const TNodoRuta* fin = nueva ? nueva->DarNodo(hasta) : nullptr;
    if (!tropa || !inicio || !fin) {
        estadoRuta = RUTA_INACTIVA;
        return 1;
    }
    puntoFinal5 = final;
    finalPedido = 0;
    ruta = nueva;
    nodo = inicio;
    nodoActual = desde;
    // A node id here, whereas EncolarNodos stores an index in the same field. Code that reads
    // nodoDestino must know which walk is running.
    nodoDestino = fin->id;
    idRuta = nueva->DarId();
    adelante = desde < hasta ? 1 : 0;
    (void)tropa->DarControl().OrdenMover(inicio->punto, -1, true, 0, 1);
    estadoRuta = RUTA_NODO_A_NODO;
    return 0;
}

// Forgets the route and its node, while InterrumpirRuta keeps both. A route waiting at a node is
// left attached.
void CCerebroTropa::AbandonarRuta() {
    if (estadoRuta == RUTA_INACTIVA || estadoRuta == RUTA_ESPERA_NODO) {
        return;
    }
    if (SigueRuta() && tropa) {
        (void)tropa->DarControl().Parar();
    }
    ruta = nullptr;
    idRuta = -1;
    nodoActual = -1;
    nodo = nullptr;
    estadoRuta = RUTA_INACTIVA;
}

// Only a march is paused, with the countdown to resume; a route followed in another state goes
// inactive.
void CCerebroTropa::InterrumpirRuta(bool parar) {
    if (!SigueRuta()) {
        return;
    }
    const bool pausa = estadoRuta == RUTA_MARCHA;
    estadoRuta = pausa ? RUTA_INTERRUMPIDA : RUTA_INACTIVA;
    if (pausa) {
        esperaRetomar = kEsperaRetomar;
    }
    if (parar && tropa) {
        (void)tropa->DarControl().Parar();
    }
}

// Once the node-to-node walk has ordered its last leg the answer is puntoFinal5, otherwise the
// current node's point. On false, *punto is left untouched.
bool CCerebroTropa::DarPuntoRuta(TVector2D* punto) const {
    if (!ruta) {
        return false;
    }
    const TNodoRuta* actual = ruta->DarNodo(nodoActual);
    if (estadoRuta == RUTA_NODO_A_NODO && finalPedido != 0) {
        *punto = puntoFinal5;
        return true;
    }
    if (!actual || estadoRuta == RUTA_INACTIVA || estadoRuta == RUTA_ESPERA_NODO) {
        return false;
    }
    *punto = actual->punto;
    return true;
}

// Searches as a back-and-forth walk would, turning at both ends whatever the route's mode. On four
// nodes, going forward from 3 tries 2, 1 and 0. Coming back to desde means there is no other goto
// node, and the answer is null.
const TNodoRuta* CCerebroTropa::SiguienteNodo(const TNodoRuta* desde, uint8_t direccion) const {
    const int32_t numero = ruta && desde ? ruta->DarNumNodos() : 0;
    if (numero < 2) {
        return nullptr;
    }
    bool haciaAdelante = direccion != 0;
    int32_t indice = desde->indice;
    // Going forth and back once visits every node.
    for (int32_t pasos = 0; pasos < 2 * numero; pasos++) {
        // The turn comes before the step, which keeps indice between 0 and numero - 1.
        if (haciaAdelante && indice >= numero - 1) {
            haciaAdelante = false;
        } else if (!haciaAdelante && indice <= 0) {
            haciaAdelante = true;
        }
        indice += haciaAdelante ? 1 : -1;
        const TNodoRuta* candidato = ruta->DarNodo(indice);
        if (candidato == desde) {
            return nullptr;
        }
        if (EsGoto(candidato)) {
            return candidato;
        }
    }
    return nullptr;
}

// --- distance limit, stop and resume ---

void CCerebroTropa::PonerLimiteDistancia(float nuevo) {
    // Measuring starts again from where the troop stands, so ground already covered does not count
    // towards the new limit.
    limite = nuevo;
    limiteActivo = 1;
    recorrido = 0.0f;
    if (tropa) {
        ultimaPosicion = tropa->DarPosicion2D();
    }
}

bool CCerebroTropa::Detener() {
    const bool antes = detenido != 0;
    if (!antes) {
        detenido = 1;
        if (tropa) {
            (void)tropa->DarControl().Parar();
        }
        estadoRuta = RUTA_INTERRUMPIDA;
        // No countdown after a halt: once Reanudar lifts it, the first tick on which the troop can
        // advance resumes the walk.
        esperaRetomar = 0;
    }
    return antes;
}

bool CCerebroTropa::Reanudar() {
    const bool antes = detenido != 0;
    detenido = 0;
    return antes;
}

// --- the tick ---

void CCerebroTropa::ActualizarRuta() {
    // The order matters: nodoActual is brought up to date with the movement first, because the
    // march step compares it with nodoDestino. The distance limit is checked last, in whatever
    // state the route is.
    if (estadoRuta == RUTA_MARCHA || estadoRuta == RUTA_NODO_A_NODO) {
        SeguirMovimiento();
    }
    if (estadoRuta != RUTA_INACTIVA && estadoRuta != RUTA_TERMINADA) {
        LevantarMaquina();
    }
    switch (estadoRuta) {
        case RUTA_INICIO:
            ActualizarInicioRuta();
            break;
        case RUTA_INTERRUMPIDA:
            ActualizarRutaInterrumpida();
            break;
        case RUTA_ESPERA_NODO:
            ActualizarEsperaNodo();
            break;
        case RUTA_MARCHA:
            ActualizarMarchaRuta();
            break;
        case RUTA_NODO_A_NODO:
            ActualizarNodoANodo();
            break;
        default:
            // The final point belongs to one walk, so an inactive or finished route drops it
            // before another begins.
            usarPuntoFinal = 0;
            break;
    }
    if (limiteActivo != 0) {
        ComprobarLimite();
    }
}

TVector2D CCerebroTropa::PuntoMovimiento() const {
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    return movimiento ? *movimiento->DarDestino() : tropa->DarPosicion2D();
}

// nodoActual follows the troop: the first node whose point the movement still has to reach.
void CCerebroTropa::SeguirMovimiento() {
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    const TNodoRuta* actual = ruta ? ruta->DarNodo(nodoActual) : nullptr;
    if (!movimiento || !actual) {
        return;
    }
    ultimoObjetivoMov = PuntoMovimiento();
    if (PuntoPendiente(movimiento, actual->punto)) {
        return;
    }
    // The movement drops its waypoints when the walk ends, not one by one: with none left the
    // troop walked every node queued.
    if (movimiento->ContarTramosPendientes() == 0 && estadoRuta == RUTA_MARCHA &&
        ruta->DarNodo(nodoDestino)) {
        // This lets ActualizarMarchaRuta see that the last node has been reached and end a
        // once-through route.
        nodoActual = nodoDestino;
        nodo = ruta->DarNodo(nodoDestino);
        return;
    }
    // Looks ahead in the walking direction only. With nodes 2, 3 and 4 queued and 2 no longer
    // pending, 3 becomes current; if nothing matches, the node stays as it was.
    const int32_t paso = adelante != 0 ? 1 : -1;
    for (int32_t i = nodoActual + paso; i >= 0 && i < ruta->DarNumNodos(); i += paso) {
        const TNodoRuta* siguiente = ruta->DarNodo(i);
        if (siguiente && PuntoPendiente(movimiento, siguiente->punto)) {
            nodoActual = i;
            nodo = siguiente;
            return;
        }
    }
}

// A machine loads while it waits, in its attack formation, where it cannot walk; the route would
// wait for it for ever. Once loaded and free to go it takes its standard formation, as a move
// order would have it do.
void CCerebroTropa::LevantarMaquina() {
    const CDefFormacion* formacion = tropa->DarFormacion();
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    const CDefFormacion* estandar = tipo ? tipo->formacionEstandar : nullptr;
    CControlTropa& control = tropa->DarControl();
    // The test on the present formation also stops the order from being repeated once the troop is
    // in one that can move.
    if (detenido != 0 || tropa->DarIdMaquina() == -1 || !tropa->MaquinaLista() || !formacion ||
        (formacion->flags & FLAG_MOVIBLE) != 0 || !estandar ||
        (estandar->flags & FLAG_MOVIBLE) == 0 || control.DarEstado() != ESTADO_QUIETO ||
        EstaEnCombate(tropa)) {
        return;
    }
    control.PonerFormacion(estandar, false);
    control.Formar(false);
}

// Each state step except the node wait asks this first, so new nodes are queued only for a quiet
// troop, in a formation that can move and out of combat.
bool CCerebroTropa::PuedeAvanzarRuta() const {
    const CDefFormacion* formacion = tropa->DarFormacion();
    return tropa->DarControl().DarEstado() == ESTADO_QUIETO && formacion &&
           (formacion->flags & FLAG_MOVIBLE) != 0 && !EstaEnCombate(tropa);
}

// Queues goto nodes from desde up to and including the first with a wait, or to the route's end,
// and returns whether a wait stopped it. With a wait on node 3, starting forwards at 1 queues 1, 2
// and 3 and returns true.
bool CCerebroTropa::EncolarNodos(int32_t desde, bool haciaAdelante, const TVector2D* final) {
    const int32_t numero = ruta->DarNumNodos();
    const int32_t ultimo = haciaAdelante ? numero - 1 : 0;
    bool primero = true;
    bool enEspera = false;
    for (int32_t i = desde; i >= 0 && i < numero; i += haciaAdelante ? 1 : -1) {
        const TNodoRuta* actual = ruta->DarNodo(i);
        if (!EsGoto(actual)) {
            continue;
        }
        // Set before the distance check: a node the troop already stands on is not queued, yet it
        // is still the destination and its wait still counts.
        nodoDestino = i;
        if (Distancia2(tropa->DarPosicion2D(), actual->punto) > kRadio2NodoAlcanzado) {
            // The final point replaces only the end node in the walking direction, which is node 0
            // when going back.
            const TVector2D punto = i == ultimo && final ? *final : actual->punto;
            (void)tropa->DarControl().AnyadirPuntoRuta(punto, -1, true);
            if (primero) {
                nodoActual = i;
                nodo = actual;
                primero = false;
            }
        }
        if (actual->espera > 0) {
            enEspera = true;
            break;
        }
    }
    ultimoObjetivoMov = PuntoMovimiento();
    return enEspera;
}

void CCerebroTropa::ActualizarInicioRuta() {
    if (!PuedeAvanzarRuta() || !ruta || detenido != 0) {
        return;
    }
    if (recalcularEntrada != 0) {
        nodo = ruta->BuscarNodoEntrada(tropa, tropa->DarPosicion2D(), true, nullptr, true);
    }
    if (!nodo) {
        return;
    }
    (void)EncolarNodos(nodo->indice, adelante != 0, usarPuntoFinal != 0 ? &puntoFinal : nullptr);
    estadoRuta = RUTA_MARCHA;
}

// If no node to resume from is found the countdown stays at 0, so the search is made again on the
// next tick that allows it.
void CCerebroTropa::ActualizarRutaInterrumpida() {
    if (!PuedeAvanzarRuta() || !ruta || !ruta->DarNodo(nodoActual)) {
        return;
    }
    if (esperaRetomar > 0) {
        esperaRetomar--;
    }
    if (esperaRetomar != 0 || detenido != 0) {
        return;
    }
    const TNodoRuta* retomar = ruta->BuscarNodoRetomar(tropa, tropa->DarPosicion2D(), true);
    if (retomar) {
        (void)EncolarNodos(retomar->indice, adelante != 0,
                           usarPuntoFinal != 0 ? &puntoFinal : nullptr);
        estadoRuta = RUTA_MARCHA;
    }
}

// Continues from a middle node to its neighbour in the walking direction, so from 3 going back to
// 2; an end node is left to ContinuarDesdeExtremo.
void CCerebroTropa::ActualizarEsperaNodo() {
    if (esperaNodo > 0) {
        esperaNodo--;
    }
    if (esperaNodo != 0 || detenido != 0 || !ruta) {
        return;
    }
    const int32_t n = nodoDestino;
    const TVector2D* final = usarPuntoFinal != 0 ? &puntoFinal : nullptr;
    if (n > 0 && n < ruta->DarNumNodos() - 1) {
        (void)EncolarNodos(adelante != 0 ? n + 1 : n - 1, adelante != 0, final);
        rebote = 1;
        estadoRuta = RUTA_MARCHA;
        return;
    }
    ContinuarDesdeExtremo(n);
}

// The walk waited at an end of the route.
void CCerebroTropa::ContinuarDesdeExtremo(int32_t n) {
    const int32_t ultimo = ruta->DarNumNodos() - 1;
    const auto limitar = [ultimo](int32_t i) { return std::clamp(i, 0, std::max(ultimo, 0)); };
    const TVector2D* final = usarPuntoFinal != 0 ? &puntoFinal : nullptr;
    switch (ruta->DarModo()) {
        // The troop stands at the end, so the next stretch starts at its neighbour. On five nodes,
        // arriving at 4 with rebote set turns it back and starts at 3. With rebote at 0 the
        // direction is kept this once.
        case RUTA_PING_PONG:
            if (rebote != 0) {
                adelante = adelante != 0 ? 0 : 1;
            } else {
                rebote = 1;
            }
            (void)EncolarNodos(limitar(adelante != 0 ? 1 : ultimo - 1), adelante != 0, final);
            break;
        // rebote sends the troop to node 0 to begin a lap. Clearing it lets a wait at node 0 go on
        // from node 1 instead of queuing node 0 again.
        case RUTA_CICLICA:
            (void)EncolarNodos(limitar(rebote != 0 ? 0 : 1), true, final);
            rebote = 0;
            adelante = 1;
            break;
        default:
            if (n == ultimo) {
                estadoRuta = RUTA_TERMINADA;
                return;
            }
            (void)EncolarNodos(limitar(1), true, final);
            break;
    }
    estadoRuta = RUTA_MARCHA;
}

// EncolarNodos stops only at a wait or at the route's end, so a destination without a wait means
// the stretch ran to the end and the mode decides what follows.
void CCerebroTropa::ActualizarMarchaRuta() {
    if (!EstaTropaQuieta(tropa) || !ruta || !ruta->DarNodo(nodoActual) || !PuedeAvanzarRuta()) {
        return;
    }
    const int32_t n = nodoDestino;
    const TNodoRuta* llegada = ruta->DarNodo(n);
    if (llegada && llegada->espera > 0) {
        esperaNodo = llegada->espera;
        estadoRuta = RUTA_ESPERA_NODO;
        return;
    }
    const int32_t ultimo = ruta->DarNumNodos() - 1;
    const TVector2D* final = usarPuntoFinal != 0 ? &puntoFinal : nullptr;
    switch (ruta->DarModo()) {
        case RUTA_PING_PONG: {
            // Taken from the old direction, before the turn: on five nodes a forward walk goes
            // back from 3, and a backward one sets off again from 1.
            const int32_t desde = adelante != 0 ? ultimo - 1 : 1;
            adelante = adelante != 0 ? 0 : 1;
            (void)EncolarNodos(std::clamp(desde, 0, ultimo), adelante != 0, final);
            break;
        }
        case RUTA_CICLICA:
            adelante = 1;
            (void)EncolarNodos(0, true, final);
            break;
        default:
            // nodoDestino is set as soon as the nodes are queued, so nodoActual must have caught
            // up with it too.
            if (n == ultimo && n == nodoActual) {
                estadoRuta = RUTA_TERMINADA;
            }
            break;
    }
}

void CCerebroTropa::ActualizarNodoANodo() {
    const TNodoRuta* actual = ruta ? ruta->DarNodo(nodoActual) : nullptr;
    if (!PuedeAvanzarRuta() || !actual) {
        return;
    }
    const int32_t c = actual->id;
    CControlTropa& control = tropa->DarControl();
    // The destination node is handled twice: the first time orders the final point, and the next
    // time the troop is free the route ends.
    if (c == nodoDestino) {
        if (finalPedido == 0) {
            finalPedido = 1;
            (void)control.OrdenMover(puntoFinal5, -1, true, 0, 1);
        } else {
            estadoRuta = RUTA_TERMINADA;
        }
        return;
    }
    const bool variosGoto = ruta->DarNumNodosGoto() >= 2;
    uint8_t direccion = adelante;
    const TNodoRuta* siguiente = ruta->DarSiguienteNodo(nodoActual, &direccion, false);
    // With two or more goto nodes, those sharing the current id are passed over. With a single one
    // the search may come back to it, and then no order is given.
    while (siguiente && (!EsGoto(siguiente) || (variosGoto && siguiente->id == c))) {
        siguiente = ruta->DarSiguienteNodo(siguiente->indice, &direccion, false);
    }
    if (!siguiente) {
        estadoRuta = RUTA_TERMINADA;
        return;
    }
    nodo = siguiente;
    nodoActual = siguiente->indice;
    if (siguiente->id != c) {
        (void)control.OrdenMover(siguiente->punto, -1, true, 0, 1);
    }
}

// Sums the straight steps between ticks, so it measures the path walked and not the distance from
// the start. With a limit of 100, 60 out and 50 back make 110 and pass it. Clearing limiteActivo
// makes it act once.
void CCerebroTropa::ComprobarLimite() {
    const TVector2D aqui = tropa->DarPosicion2D();
    recorrido += std::sqrt(Distancia2(aqui, ultimaPosicion));
    ultimaPosicion = aqui;
    if (recorrido > limite) {
        limiteAlcanzado = 1;
        limiteActivo = 0;
        // A halted brain may still have its troop walking to the route's entry point: the limit
        // ends that walk too.
        if (Detener()) {
            (void)tropa->DarControl().Parar();
        }
    }
}
