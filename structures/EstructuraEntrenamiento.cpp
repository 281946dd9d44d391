/*
 * Trains troops inside a structure: requests wait in a queue, and the one at the front gains a
 * soldier each time its training time has passed. The queue owns its entries, while the request
 * table only points at those that make a new troop, so both must change together. An entry is paid
 * for whole, in population and honour, when its first soldier is trained, and refunded whole if it
 * is cancelled after that. Cancelling only marks an entry; the next training step removes it. A
 * finished new troop leaves by the exit point and heads for its owner's rally point, which each
 * player's view of the structure holds.
 */
#include "structures/EstructuraEntrenamiento.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Archivo.h"
#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/BuscadorCasillas.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/PlanificadorGrupos.h"
#include "movement/presentation/PendonReunion.h"
#include "orders/Diplomacia.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/IVigilanciaOrdenes.h"
#include "world/Mundo.h"

namespace {

using TNodoCola = CLista<TEntradaEntrenamiento*>::TNodo;

// A rally point may not stand on these terrains, nor on cells with these flags.
constexpr uint32_t kTerrenosSinReunion =
    (1u << AGUA_PROFUNDA) | (1u << BLOQUEADO) | (1u << NO_USADO) | (1u << FIN_ESCENARIO);
constexpr uint32_t kFlagsSinReunion = FLAG_NOPASABLE | FLAG_PENDIENTE2 | FLAG_PENDIENTE3 |
                                      FLAG_ESTRUCTURA | FLAG_MURALLA_IMPASABLE |
                                      FLAG_FIN_ESCENARIO;
// The debug switch that trains a whole entry at once.
constexpr uint32_t kDepuracionEntrenarYa = 0x800000;
// The troop flag a trained troop starts with: it may take move orders while busy.
constexpr uint32_t kFlagTropaEntrenada = FLAG_TROPA_MOVER_OCUPADA;
// Serves both as the tolerance for calling two points equal and as the shortest distance that may
// be divided by.
constexpr float kDistanciaMinima = 1e-6f;
// Steps the path to a rally point may take.
constexpr uint32_t kPasosCaminoReunion = 4000;

// Null when there is no world or no game mode, so callers test the result before using it.
IInterfazJuego* InterfazDe(const CMundo* mundo) {
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo ? modo->DarInterfaz() : nullptr;
}

bool EsUrgente(const TDefUnidad* tipo) {
    return (tipo->flags & FLAG_EXPLORADOR) != 0 || tipo->tipoEspecial == ESPECIAL_MEDICO;
}

// For an entry that wants 30 and has trained 12 this is 18. In a refill the wanted count is
// already just the soldiers the troop lacks.
int32_t Faltan(const TEntradaEntrenamiento& entrada) {
    return entrada.deseados - entrada.entrenados;
}

// Counts the soldiers wanted, not those left, so the charge at the first soldier and the refund on
// cancelling are the same figure however far the entry has got.
int32_t CosteHabitantes(const TEntradaEntrenamiento& entrada) {
    return entrada.tipo->costeHabitantes * entrada.deseados;
}

// Half the diagonal of the troop's formation.
float RadioTropa(const CTropa& tropa) {
    // A formation 6 wide and 8 deep gives 5.
    return 0.5f * std::hypot(tropa.DarAnchoFormacion(), tropa.DarFondoFormacion());
}

// Copies the text, cut to the buffer and terminated.
void CopiarAncho(char16_t* destino, int capacidad, const char16_t* texto) {
    // With room for 4, "abcdef" becomes "abc" and the terminator. A null text gives an empty one.
    // The capacity must be at least 1, as the terminator is written in any case.
    int i = 0;
    for (; texto && texto[i] != u'\0' && i < capacidad - 1; i++) {
        destino[i] = texto[i];
    }
    destino[i] = u'\0';
}

}  // namespace

CEstructuraEntrenamiento::CEstructuraEntrenamiento() { peticiones.Init(); }

CEstructuraEntrenamiento::~CEstructuraEntrenamiento() {
    // End frees the queue and the banner only if the structure is initialised; the two lines after
    // it cover the other case and find nothing to do when End has already freed them.
    End();
    LiberarCola();
    delete estandarte;
}

// --- lifetime ---

int CEstructuraEntrenamiento::Init(const TVector3& posicion, float angulo,
                                   const char* nombreDefinicion, const char* nombre,
                                   CMundo* mundo, bool cargarModelo) {
    // With no population, no maximum and no regrowth, such a structure can only train types that
    // cost no population.
    return Init(posicion, angulo, nombreDefinicion, nombre, mundo, 0, 0, 0, cargarModelo);
}

int CEstructuraEntrenamiento::Init(const TVector3& posicion, float angulo,
                                   const char* nombreDefinicion, const char* nombre,
                                   CMundo* mundo, int32_t nuevosHabitantes, int32_t maximo,
                                   int32_t nuevaRegeneracion, bool cargarModelo) {
    // A second Init starts by releasing what the first one built.
    End();
    const int resultado =
        CEstructura::Init(posicion, angulo, nombreDefinicion, nombre, mundo, cargarModelo);
    // The base goes first because what follows needs its world and exit point; if it fails, the
    // training state is left as End left it.
    if (resultado != 0) {
        return resultado;
    }
    Vaciar();
    maxHabitantes = maximo;
    regeneracion = nuevaRegeneracion;
    habitantes = nuevosHabitantes;
    PonerEstado(DarEstado() | kEstadoEstructuraEntrena);
    entrenando = 0;
    ultimoEntrenamiento = 0;
    ultimaRegeneracion = 0;
    // Needs the exit point, so it comes after the base Init. A rally point equal to the exit point
    // counts as none chosen.
    ReiniciarPuntosReunion();
    // Gives each player's view the starting population, so a player who has not yet seen the
    // structure does not read an unset figure.
    for (int jugador = 0; jugador < kNumVistasEstructura; jugador++) {
        ActualizarVistaJugador(jugador);
    }
    return 0;
}

void CEstructuraEntrenamiento::Vaciar() {
    // The entries are deleted first and the request table cleared right after, since it still
    // points at them until then.
    LiberarCola();
    peticiones.Init();
    // A list that cannot be had stays empty and grows on first use.
    (void)tiposTropa.Init(kPasoVectorDinamico, kPasoVectorDinamico);
    tropasDentro.Init();
    CrearEstandarte();
}

void CEstructuraEntrenamiento::CrearEstandarte() {
    // Also called after a load, when a banner from Init may still exist; the old one goes before
    // the new one is made. The other methods test for a null banner.
    delete estandarte;
    estandarte = new (std::nothrow) CPendonReunion;
    IInterfazJuego* interfaz = DarInterfazDe(DarMundo());
    if (estandarte &&
        estandarte->Init(interfaz ? interfaz->DarObjetos3D() : nullptr, DarMundo(), this) != 0) {
        // Unregistered it would never be drawn; the structure does without it.
        delete estandarte;
        estandarte = nullptr;
    }
}

void CEstructuraEntrenamiento::End() {
    if (EstaInicializado()) {
        LiberarCola();
        (void)tiposTropa.Init(0, kPasoVectorDinamico);
        tropasDentro.Init();
        peticiones.Init();
        delete estandarte;
        estandarte = nullptr;
    }
    CEstructura::End();
}

// Deletes the entries and empties the queue but does not touch the request table, so whoever calls
// this must clear or rebuild that table before the next lookup.
void CEstructuraEntrenamiento::LiberarCola() {
    for (TNodoCola* nodo = cola.DarCabeza(); nodo; nodo = nodo->siguiente) {
        delete nodo->elemento;
    }
    cola.Init();
}

void CEstructuraEntrenamiento::AnyadirTiposTropa(const CLista<TDefUnidad*>& tipos) {
    for (auto* nodo = tipos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Out of memory a type is left out, as an unknown one is.
        if (nodo->elemento) {
            (void)tiposTropa.Insertar(nodo->elemento, -1);
        }
    }
}

// --- requests ---

bool CEstructuraEntrenamiento::PuedeEncolar(const char* tipo) const {
    // An unknown type name or a full queue refuses the request. Population and honour are not
    // looked at here: an entry may wait in the queue until it can be paid for.
    return BuscarDefUnidad(tipo) != nullptr && cola.DarNumElementos() < kMaxEntradasCola;
}

// Returns -1 when refused. Nothing is charged here; AvanzarEntrada charges with the first soldier.
int32_t CEstructuraEntrenamiento::EncolarEntrenamiento(const char* nombre,
                                                       IAvisoEntrenamiento* aviso) {
    if (!PuedeEncolar(nombre)) {
        return -1;
    }
    auto* entrada = new (std::nothrow) TEntradaEntrenamiento;
    if (!entrada) {
        return -1;
    }
    entrada->tipo = BuscarDefUnidad(nombre);
    // The size of the troop comes from its type, not from the caller.
    entrada->deseados = entrada->tipo->incrementoEntrenamiento;
    entrada->id = peticiones.DarSiguienteId();
    entrada->aviso = aviso;
    // Registered before it is queued, so a failure here leaves the queue as it was.
    if (peticiones.Insertar(entrada->id, entrada) != 0) {
        delete entrada;
        return -1;
    }
    // An idle queue leaves the clock at the last training. If that was tick 100 and a request came
    // at tick 5000 with 50 ticks per soldier, the first soldier would be ready at once, so the
    // count starts now.
    if (cola.DarNumElementos() == 0) {
        ultimoEntrenamiento = static_cast<uint32_t>(DarTicks());
    }
    InsertarEnCola(entrada);
    RefrescarSiSeleccionada();
    return entrada->id;
}

// Queues the soldiers an existing troop lacks. The entry carries the troop's handle as its id and
// stays out of the request table, so CancelarPorPeticion and PonerAviso do not reach it. It goes
// to the back whatever its type.
bool CEstructuraEntrenamiento::EncolarRefuerzo(TDefUnidad* tipo, int32_t faltan,
                                               int32_t idTropa) {
    if (!tipo || cola.DarNumElementos() >= kMaxEntradasCola) {
        return false;
    }
    auto* entrada = new (std::nothrow) TEntradaEntrenamiento;
    if (!entrada) {
        return false;
    }
    entrada->tipo = tipo;
    entrada->deseados = faltan;
    entrada->id = idTropa;
    entrada->tropaNueva = 0;
    if (cola.DarNumElementos() == 0) {
        ultimoEntrenamiento = static_cast<uint32_t>(DarTicks());
    }
    if (!cola.Anyadir(entrada)) {
        delete entrada;
        return false;
    }
    RefrescarSiSeleccionada();
    return true;
}

// An explorer or a medic goes before the first entry of several soldiers (after it once it has
// started); everything else goes to the back.
void CEstructuraEntrenamiento::InsertarEnCola(TEntradaEntrenamiento* entrada) {
    TNodoCola* antesDe = nullptr;
    if (EsUrgente(entrada->tipo)) {
        for (TNodoCola* nodo = cola.DarCabeza(); nodo; nodo = nodo->siguiente) {
            // Entries of one soldier are passed over, so urgent ones keep the order they came in.
            // With a medic, 30 soldiers of whom 5 are trained, and another 30 waiting, a new
            // explorer lands third, between the two large entries.
            if (nodo->elemento->deseados != 1) {
                antesDe = nodo->elemento->entrenados > 0 ? nodo->siguiente : nodo;
                break;
            }
        }
    }
    if (!cola.InsertarAntes(entrada, antesDe)) {
        // Out of memory the request is forgotten as if it had been refused.
        peticiones.Quitar(entrada->id);
        delete entrada;
    }
}

// --- cancelling and moving ---

void CEstructuraEntrenamiento::CancelarEntrada(TEntradaEntrenamiento* entrada) {
    // Without this test a second cancel before the purge would refund the same entry twice.
    if (entrada->cancelada) {
        return;
    }
    CCivilizacion* duenyo = DarCivilizacion();
    // Nothing was paid before the first soldier, so there is nothing to return then. Afterwards
    // the whole price comes back: 30 wanted at 1 inhabitant each, with 12 trained, returns 30,
    // since no troop exists until the entry is complete.
    if (duenyo && entrada->entrenados > 0) {
        habitantes += CosteHabitantes(*entrada);
        duenyo->PonerPuntosHonor(duenyo->DarPuntosHonor() + entrada->tipo->puntosHonor);
    }
    // The entry stays in the queue, and positions do not shift, until PurgarCanceladas runs at the
    // start of the next training step.
    entrada->cancelada = 1;
}

void CEstructuraEntrenamiento::Desencolar(int posicion) {
    if (TNodoCola* nodo = DarNodo(posicion)) {
        CancelarEntrada(nodo->elemento);
        RefrescarSiSeleccionada();
    }
}

void CEstructuraEntrenamiento::CancelarPorPeticion(int32_t idPeticion) {
    TEntradaEntrenamiento* entrada = DarEntradaPorPeticion(idPeticion);
    // Refills are excluded because their id is a troop's handle, not a request's.
    if (entrada && entrada->tropaNueva) {
        CancelarEntrada(entrada);
    }
}

void CEstructuraEntrenamiento::CancelarTodo() {
    for (TNodoCola* nodo = cola.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CancelarEntrada(nodo->elemento);
    }
    RefrescarSiSeleccionada();
}

// Moves an entry to the front, or to second place when the front one has already trained a
// soldier, since that one has been paid for and goes on.
void CEstructuraEntrenamiento::AdelantarEntrada(int32_t posicion) {
    TNodoCola* nodo = DarNodo(posicion);
    TNodoCola* cabeza = cola.DarCabeza();
    if (!nodo || nodo == cabeza) {
        return;
    }
    // With A started and B and C waiting, moving C gives A, C, B. Moving B finds that its
    // destination is its own node, and nothing changes.
    TNodoCola* destino = cabeza->elemento->entrenados > 0 ? cabeza->siguiente : cabeza;
    // Linked in its new place before it leaves the old one, so no memory shortage loses it.
    if (destino != nodo && cola.InsertarAntes(nodo->elemento, destino)) {
        // Frees just the old node. The entry lives on in the new one, and the request table points
        // at the entry, so it needs no change.
        cola.QuitarNodo(nodo);
    }
    RefrescarSiSeleccionada();
}

void CEstructuraEntrenamiento::PonerGrupoEntrada(int32_t posicion, int32_t grupo, bool anyadir) {
    if (TNodoCola* nodo = DarNodo(posicion)) {
        // Kept until the troop is trained, when AvisarTropaEntrenada puts it in this selection
        // group, emptying the group first unless anyadirAGrupo is set.
        nodo->elemento->grupo = grupo;
        nodo->elemento->anyadirAGrupo = anyadir ? 1 : 0;
    }
}

TNodoCola* CEstructuraEntrenamiento::DarNodo(int32_t posicion) const {
    // Queue positions start at kBasePosicionCola, so base + 2 is the third entry. A position below
    // the base or past the end gives null.
    int32_t indice = posicion - kBasePosicionCola;
    if (indice < 0) {
        return nullptr;
    }
    TNodoCola* nodo = cola.DarCabeza();
    for (; nodo && indice > 0; indice--) {
        nodo = nodo->siguiente;
    }
    return nodo;
}

TEntradaEntrenamiento* CEstructuraEntrenamiento::DarEntrada(int32_t posicion) const {
    TNodoCola* nodo = DarNodo(posicion);
    return nodo ? nodo->elemento : nullptr;
}

TEntradaEntrenamiento* CEstructuraEntrenamiento::DarEntradaPorPeticion(int32_t idPeticion) const {
    return peticiones.Buscar(idPeticion);
}

// An unknown id is ignored. The save does not hold the callback, so a requester that wants to be
// told after a load attaches it again here.
void CEstructuraEntrenamiento::PonerAviso(int32_t idPeticion, IAvisoEntrenamiento* aviso) {
    if (TEntradaEntrenamiento* entrada = DarEntradaPorPeticion(idPeticion)) {
        entrada->aviso = aviso;
    }
}

// Frees both the node and its entry, so a caller walking the queue must read the next node
// beforehand.
void CEstructuraEntrenamiento::QuitarEntrada(TNodoCola* nodo) {
    TEntradaEntrenamiento* entrada = nodo->elemento;
    // A refill's id is a troop's, which may equal some request's.
    if (peticiones.Buscar(entrada->id) == entrada) {
        peticiones.Quitar(entrada->id);
    }
    cola.QuitarNodo(nodo);
    delete entrada;
}

bool CEstructuraEntrenamiento::PurgarCanceladas() {
    IInterfazJuego* interfaz = InterfazDe(DarMundo());
    bool quitada = false;
    int32_t indice = 0;
    TNodoCola* nodo = cola.DarCabeza();
    while (nodo) {
        // Read now because QuitarEntrada frees the node.
        TNodoCola* siguiente = nodo->siguiente;
        if (nodo->elemento->cancelada) {
            if (interfaz) {
                interfaz->OlvidarPosicionCola(kBasePosicionCola + indice);
            }
            QuitarEntrada(nodo);
            quitada = true;
        }
        indice++;
        nodo = siguiente;
    }
    if (quitada) {
        RefrescarSiSeleccionada();
    }
    return quitada;
}

// --- the training step ---

void CEstructuraEntrenamiento::ActualizarEntrenamiento() {
    // Goes first so that the entry at the front is one that still counts.
    PurgarCanceladas();
    TNodoCola* frente = cola.DarCabeza();
    if (!frente) {
        return;
    }
    TEntradaEntrenamiento* entrada = frente->elemento;
    // An entry that has begun is already paid for and is not checked again; a new one must pass
    // the owner's limits and the population. The result also tells RegenerarHabitantes whether to
    // hold back regrowth, so a blocked entry lets the population grow until it can be paid for.
    entrenando = entrada->entrenados > 0 || PuedeEntrenarAhora(entrada->tipo, Faltan(*entrada));
    if (entrenando) {
        AvanzarEntrada(frente);
        return;
    }
    // The step runs again and again while the entry is blocked; this flag keeps the warning to one
    // per entry, and is saved with it.
    if (!entrada->avisoBloqueo) {
        if (IInterfazJuego* interfaz = InterfazDe(DarMundo())) {
            interfaz->AvisarEntrenamientoBloqueado(this, entrada->tipo, Faltan(*entrada));
        }
        entrada->avisoBloqueo = 1;
    }
    // Only a blocked entry of one soldier is overtaken. A blocked larger one holds up the entries
    // behind it.
    if (entrada->deseados == 1 && cola.DarNumElementos() > 1) {
        AdelantarEntrenable();
    }
}

int32_t CEstructuraEntrenamiento::DarTiempoSoldado(const TDefUnidad* tipo) const {
    // The definition gives seconds per soldier, turned into whole ticks with the fraction dropped;
    // zero means the default time.
    int32_t tiempo = tipo->costeEntrenamiento == 0.0f
                         ? kTicksEntrenamientoDefecto
                         : static_cast<int32_t>(tipo->costeEntrenamiento *
                                                static_cast<float>(kTicksPorSegundo));
    // One such troop inside halves the time and more do not shorten it further. An odd count
    // rounds down: 25 ticks become 12.
    if (HayTropaDeTipoDentro("GLADIADOR")) {
        tiempo /= 2;
    }
    return tiempo;
}

void CEstructuraEntrenamiento::AvanzarEntrada(TNodoCola* nodo) {
    TEntradaEntrenamiento* entrada = nodo->elemento;
    const int32_t tiempo = DarTiempoSoldado(entrada->tipo);
    entrada->ticks++;
    const uint32_t ahora = static_cast<uint32_t>(DarTicks());
    // The difference is unsigned, so it stays right when the tick counter wraps. The wait must be
    // exceeded: with 50 ticks per soldier and the last one at tick 100, the next comes at tick
    // 151.
    if (ahora - ultimoEntrenamiento <= static_cast<uint32_t>(tiempo)) {
        return;
    }
    CCivilizacion* duenyo = DarCivilizacion();
    // The whole entry is charged with its first soldier. From then on entrenados is above zero,
    // which is how CancelarEntrada knows there is something to refund and DarEstadoEntrada that
    // this entry is paid.
    if (entrada->entrenados == 0 && duenyo) {
        habitantes -= CosteHabitantes(*entrada);
        duenyo->PonerPuntosHonor(duenyo->DarPuntosHonor() - entrada->tipo->puntosHonor);
    }
    const bool todoYa = FlagDepuracion(DarMundo()->DarPalabraDepuracion(), kDepuracionEntrenarYa);
    entrada->entrenados = todoYa ? entrada->deseados : entrada->entrenados + 1;
    if (entrada->entrenados >= entrada->deseados) {
        // Frees the entry and its node, so neither may be used after this call.
        CompletarEntrada(nodo);
    }
    // The next soldier, of this entry or the following one, is timed from this step.
    ultimoEntrenamiento = ahora;
}

// Without an owner the entry is dropped and no troop comes of it.
void CEstructuraEntrenamiento::CompletarEntrada(TNodoCola* nodo) {
    TEntradaEntrenamiento* entrada = nodo->elemento;
    if (CCivilizacion* duenyo = DarCivilizacion()) {
        DarMundo()->AvisarEntrenamiento(duenyo, this);
        // A new troop is made from scratch; a refill's id names the troop that its soldiers are
        // for.
        if (entrada->tropaNueva) {
            CrearTropaEntrenada(entrada);
        } else {
            CompletarRefuerzo(*entrada);
        }
    }
    // Has to come after the work above, which still reads the entry.
    QuitarEntrada(nodo);
    RefrescarSiSeleccionada();
}

// A blocked one-soldier entry lets the first startable entry behind it pass.
void CEstructuraEntrenamiento::AdelantarEntrenable() {
    TNodoCola* frente = cola.DarCabeza();
    // Needs a queue that is not empty; the caller has checked that there are at least two entries.
    for (TNodoCola* nodo = frente->siguiente; nodo; nodo = nodo->siguiente) {
        TEntradaEntrenamiento* entrada = nodo->elemento;
        if (PuedeEntrenarAhora(entrada->tipo, Faltan(*entrada))) {
            // Linked in front before the old node goes, so a failed insertion leaves the queue as
            // it was. The blocked entry ends up right behind and is tried again when it next
            // reaches the front.
            if (cola.InsertarAntes(entrada, frente)) {
                cola.QuitarNodo(nodo);
                RefrescarSiSeleccionada();
            }
            return;
        }
    }
}

// The troop of a finished request comes out at the exit point, facing away from the structure,
// and makes for its owner's rally point; the requester, the script watches and the selection
// groups hear of it.
void CEstructuraEntrenamiento::CrearTropaEntrenada(TEntradaEntrenamiento* entrada) {
    // CompletarEntrada has made sure there is an owner; it is used below without another test.
    CCivilizacion* duenyo = DarCivilizacion();
    const TVector3& salida = DarPuntoSalida();
    const TVector3& posicion = DarPosicion3D();
    // The direction from the structure to its exit, measured from the x axis towards z: an exit
    // straight along x gives 0, one straight along z gives a quarter turn.
    const float angulo = std::atan2(salida.z - posicion.z, salida.x - posicion.x);
    const CDefFormacion* formacion = entrada->tipo->formacionEstandar;
    // Made at the structure's own position and moved to the exit by Colocar below. It stays null
    // if the type has no standard formation or the world does not create the troop.
    CTropa* tropa = formacion ? DarMundo()->CrearTropa(duenyo, angulo, posicion,
                                                       entrada->entrenados, entrada->tipo->tipo,
                                                       formacion->identificador, false)
                              : nullptr;
    if (tropa) {
        // Its soldiers stand inside until the troop has formed up outside.
        tropa->AsignarEstructura(DarHandle());
        tropa->CambiarFormacion(formacion);
        tropa->DarControl().Formar(false);
        tropa->Colocar(CrearVector2D(salida.x, salida.z), true);
        tropa->PonerOrientacion(angulo, true);
        tropa->PonerFlags(tropa->DarFlags() | kFlagTropaEntrenada);
        // The troop's mana is the sum for its soldiers: 30 soldiers with a maximum of 20 each give
        // 600. A negative product becomes 0.
        tropa->PonerMana(std::max(0, entrada->tipo->manaMaximo * entrada->entrenados));
        EnviarAReunion(tropa, angulo);
        // An owner that has a strategy object is left to set the attitude of its troops itself.
        if (!duenyo->DarEstrategia() && tropa->DarCerebro()) {
            (void)tropa->DarCerebro()->PonerActitudOfensiva();
        }
    }
    // Done before the callback, so a requester that looks its id up while being told no longer
    // finds the entry.
    if (peticiones.Buscar(entrada->id) == entrada) {
        peticiones.Quitar(entrada->id);
    }
    const int32_t idTropa = tropa ? tropa->DarHandle() : -1;
    // Called even when no troop could be made, with -1 as the troop, so the requester is not left
    // waiting.
    if (entrada->aviso) {
        entrada->aviso->OnTropaEntrenada(entrada->id, idTropa, DarHandle());
    }
    // A troop the world had no room for trained nobody.
    if (tropa) {
        duenyo->SumarUnidadesEntrenadas(entrada->entrenados);
    }
    ultimoEntrenamiento = static_cast<uint32_t>(DarTicks());
    AvisarTropaEntrenada(*entrada, idTropa);
}

void CEstructuraEntrenamiento::EnviarAReunion(CTropa* tropa, float angulo) {
    const TVector2D destino = BuscarDestinoReunion(DarPuntoReunion(DarCivilizacion()), tropa);
    CListaMiembros miembros;
    if (!miembros.Anyadir(TMiembroGrupo{tropa->DarHandle(), MIEMBRO_TROPA})) {
        return;
    }
    CPlanificadorGrupos& planificador = DarMundo()->DarPlanificadorGrupos();
    planificador.PonerListaLlamador(&miembros);
    TOpcionesPlan opciones;
    // Asks for the same facing the troop came out with, away from the structure.
    opciones.flags = OPCION_PLAN_ORIENTACION;
    opciones.orientacion = angulo;
    (void)planificador.DistribuirTropas(TDestinoPlan{destino.x, destino.z, -1}, 0, &opciones);
}

void CEstructuraEntrenamiento::AvisarTropaEntrenada(const TEntradaEntrenamiento& entrada,
                                                    int32_t idTropa) const {
    IInterfazJuego* interfaz = InterfazDe(DarMundo());
    if (!interfaz) {
        return;
    }
    // A handle of -1 means no troop was made: there is nothing to watch or to put in a group, but
    // the queue place is still given up below.
    if (idTropa != -1) {
        const TEnteVigilado vigilado{idTropa, 1};
        interfaz->NotificarOrden(VIGILAR_ENTRENAMIENTO, &vigilado, 1, nullptr);
    }
    if (idTropa != -1 && entrada.grupo != -1) {
        // Unless the troop was to be added, it replaces whatever the group held.
        if (!entrada.anyadirAGrupo) {
            interfaz->VaciarGrupoSeleccion(entrada.grupo, 0);
        }
        interfaz->AsignarNumeroGrupo(entrada.grupo, idTropa);
    }
    // The first position, because only the entry at the front is ever trained to the end.
    interfaz->OlvidarPosicionCola(kBasePosicionCola);
    RefrescarSiSeleccionada();
}

// The rally point, or a troop's radius off the exit point towards the structure when the point
// is the exit point itself; the end of the way there when a way is found.
TVector2D CEstructuraEntrenamiento::BuscarDestinoReunion(const TVector2D& punto,
                                                         const CTropa* tropa) const {
    const TVector3& salida3 = DarPuntoSalida();
    const TVector2D salida = CrearVector2D(salida3.x, salida3.z);
    TVector2D destino = punto;
    if (PuntoEnSalida(punto)) {
        const TVector2D haciaDentro = DarPosicion2D().Diferencia(salida);
        const float distancia = haciaDentro.Modulo();
        const float radio = RadioTropa(*tropa);
        // Applies only when the structure's position is nearer to the exit than the troop's
        // radius. At 3 away with a radius of 5, the vector is scaled by 5/3 to a length of 5; at 5
        // or more the exit itself stays the goal. The lower bound avoids dividing by zero.
        if (distancia < radio && distancia > kDistanciaMinima) {
            destino = salida.Sumar(haciaDentro.Escalar(radio / distancia));
        }
    }
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    CMapaLogico* mapa = DarMapa();
    // Tested with the type's own terrain and flags, so a point one type can reach may be refused
    // for another. No map counts as impassable.
    if (!mapa || !mapa->EsPuntoTransitable(destino, tipo->flagsNoPasables, tipo->mascaraTerreno,
                                           false)) {
        if (estandarte) {
            estandarte->PonerPendon(salida3, -1);
        }
        // Resets the rally points of all players, not just the owner's. The cast is needed because
        // the search itself is const.
        const_cast<CEstructuraEntrenamiento*>(this)->ReiniciarPuntosReunion();
        return destino;
    }
    CBuscadorCasillas buscador;
    CListaPuntos camino;
    uint8_t completo = 0;
    // The goal becomes the last point of the path the search returns; completo is not consulted.
    // If the search fails, the point found above is kept.
    if (buscador.Init(mapa) == 0 &&
        buscador.BuscarCamino(salida, destino, &camino, tipo->flagsNoPasables,
                              tipo->mascaraTerreno, 0, true, kPasosCaminoReunion, &completo) &&
        camino.DarCola()) {
        destino = camino.DarCola()->elemento;
    }
    return destino;
}

// --- what may be trained ---

int32_t CEstructuraEntrenamiento::ComprobarEntrenamiento(int32_t n, const TDefUnidad* tipo) const {
    const CCivilizacion* duenyo = DarCivilizacion();
    if (!duenyo) {
        return ENTRENAMIENTO_POSIBLE;
    }
    if (duenyo->DarPuntosHonor() < tipo->puntosHonor) {
        return RECHAZO_HONOR;
    }
    if (!duenyo->CabenPCT(1, tipo)) {
        return RECHAZO_PCT;
    }
    if (!duenyo->CabenPCU(n, tipo)) {
        return RECHAZO_PCU;
    }
    if (!CabenHabitantes(n, tipo)) {
        return RECHAZO_POBLACION;
    }
    return ENTRENAMIENTO_POSIBLE;
}

// Tells whether a queued entry could go ahead, given what the entries before it will cost, and why
// not. The owner's troop and unit limits apply even to an entry that has begun.
bool CEstructuraEntrenamiento::DarEstadoEntrada(const TEntradaEntrenamiento& entrada,
                                                int32_t* codigo) const {
    const CCivilizacion* duenyo = DarCivilizacion();
    const int32_t n = Faltan(entrada);
    if (!duenyo || !duenyo->CabenPCT(1, entrada.tipo) || !duenyo->CabenPCU(n, entrada.tipo)) {
        *codigo = duenyo && duenyo->CabenPCT(1, entrada.tipo) ? RECHAZO_PCU : RECHAZO_PCT;
        return false;
    }
    int32_t suma = 0;
    for (TNodoCola* nodo = cola.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Adds up what is still to be paid, down to and including this entry; entries that have
        // begun are paid already. With 50 inhabitants and two unstarted entries of 30, the first
        // is fine, but the second reaches 60 and is refused for population.
        if (nodo->elemento->entrenados == 0) {
            suma += CosteHabitantes(*nodo->elemento);
        }
        if (nodo->elemento == &entrada) {
            break;
        }
    }
    *codigo = RECHAZO_SIN_RECHAZO;
    // Already paid for, so population and honour no longer matter.
    if (entrada.entrenados > 0) {
        return true;
    }
    if (suma > habitantes) {
        *codigo = RECHAZO_POBLACION;
        return false;
    }
    if (!duenyo->PuedeEntrenar(entrada.tipo, n)) {
        *codigo = duenyo->DarPuntosHonor() < entrada.tipo->puntosHonor ? RECHAZO_HONOR
                                                                        : RECHAZO_OTRO;
        return false;
    }
    return true;
}

void CEstructuraEntrenamiento::DarTextoRechazo(int32_t codigo, char16_t* texto, int capacidad) {
    if (!texto || capacidad <= 0) {
        return;
    }
    // A code without a text of its own gets the general message that training is impossible.
    const char* clave = codigo == RECHAZO_HONOR       ? "LTEXT_MSG_INSUFFICIENT_HONOR_POINTS"
                        : codigo == RECHAZO_PCT       ? "LTEXT_MSG_INSUFFICIENT_TPC"
                        : codigo == RECHAZO_PCU       ? "LTEXT_MSG_INSUFFICIENT_UPC"
                        : codigo == RECHAZO_POBLACION ? "LTEXT_MSG_INSUFFICIENT_POPULATION"
                                                      : "LTEXT_MSG_IMPOSSIBLE_TRAINING";
    CopiarAncho(texto, capacidad, DarTexto(clave));
}

bool CEstructuraEntrenamiento::PuedeEntrenarAhora(const TDefUnidad* tipo, int32_t n) const {
    const CCivilizacion* duenyo = DarCivilizacion();
    // A null type is refused, which is how the overload by name answers for an unknown one.
    // Without an owner nothing new can start.
    return tipo && duenyo && duenyo->PuedeEntrenar(tipo, n) && CabenHabitantes(n, tipo);
}

bool CEstructuraEntrenamiento::PuedeEntrenarAhora(const char* tipo, int32_t n) const {
    return PuedeEntrenarAhora(BuscarDefUnidad(tipo), n);
}

bool CEstructuraEntrenamiento::CabenHabitantes(int32_t n, const TDefUnidad* tipo) const {
    // Multiplied in 64 bits, since 100000 soldiers at 50000 each would not fit in 32. Having
    // exactly enough is enough.
    return static_cast<int64_t>(habitantes) >=
           static_cast<int64_t>(n) * static_cast<int64_t>(tipo->costeHabitantes);
}

bool CEstructuraEntrenamiento::TieneHonor(const TDefUnidad* tipo) const {
    const CCivilizacion* duenyo = DarCivilizacion();
    return duenyo && duenyo->DarPuntosHonor() >= tipo->puntosHonor;
}

bool CEstructuraEntrenamiento::HayTropaDeTipoDentro(const TDefUnidad* tipo) const {
    const CMundo* mundo = DarMundo();
    if (!tipo || !mundo) {
        return false;
    }
    for (auto* nodo = tropasDentro.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // The list holds handles, not pointers, so one that no longer finds an entity, or finds
        // something other than a troop, is passed over.
        CEnte* ente = mundo->DarTablaEntes().BuscarHandle(nodo->elemento);
        const CTropa* tropa = ente ? ente->ComoTropa() : nullptr;
        if (tropa && tropa->DarDefUnidad() == tipo) {
            return true;
        }
    }
    return false;
}

bool CEstructuraEntrenamiento::HayTropaDeTipoDentro(const char* tipo) const {
    // The count is tested first so that an empty structure skips the lookup by name;
    // AvanzarEntrada comes through here on each step.
    return tropasDentro.DarNumElementos() > 0 && HayTropaDeTipoDentro(BuscarDefUnidad(tipo));
}

// --- population ---

void CEstructuraEntrenamiento::RegenerarHabitantes() {
    // ActualizarEntrenamiento returns early on an empty queue and leaves the flag as it was.
    // Without clearing it here, the population would stop regrowing after the last entry.
    if (entrenando && cola.DarNumElementos() == 0) {
        entrenando = 0;
    }
    const uint32_t ahora = static_cast<uint32_t>(DarTicks());
    if (habitantes < maxHabitantes && !entrenando && DarVida() > 0) {
        // regeneracion is the number of seconds each new inhabitant takes.
        const uint32_t espera = static_cast<uint32_t>(regeneracion) * kTicksPorSegundo;
        if (ahora - ultimaRegeneracion > espera) {
            habitantes++;
            ultimaRegeneracion = ahora;
        }
        return;
    }
    // While the structure is full, training or without life, the clock is kept at the present, so
    // a whole wait must pass once regrowth becomes possible again.
    ultimaRegeneracion = ahora;
}

bool CEstructuraEntrenamiento::RecibirDanyo(int32_t danyo, int32_t tipoDanyo,
                                            const TVector2D& punto) {
    const bool destruida = CEstructura::RecibirDanyo(danyo, tipoDanyo, punto);
    // Comes after the base has taken the damage off, because the cap depends on the life that is
    // left.
    LimitarHabitantesPorVida();
    return destruida;
}

// Without hit points in the definition there is no share to cap by.
void CEstructuraEntrenamiento::LimitarHabitantesPorVida() {
    const int32_t vidaMaxima = DarVidaMaxima();
    if (vidaMaxima <= 0) {
        return;
    }
    // The population may not exceed the same share of its maximum as the life that remains: with a
    // maximum of 200 and 300 of 1000 life the cap is 60. It is worked in 64 bits and rounded down.
    const int64_t tope = static_cast<int64_t>(maxHabitantes) * DarVida() / vidaMaxima;
    // Only ever lowers the population; a structure already below the cap keeps what it has.
    habitantes = static_cast<int32_t>(std::min<int64_t>(habitantes, tope));
}

int32_t CEstructuraEntrenamiento::DarHabitantesVistos(int jugador) const {
    const TVistaEstructura* vista = DarVista(jugador);
    // The true figure goes to player -1, to a player without a view and to one who sees the
    // structure now. Others get the figure stored when their view was last updated.
    if (jugador == -1 || !vista || (vista->flags & kEstructuraVisibleAhora) != 0) {
        return habitantes;
    }
    return vista->habitantes;
}

void CEstructuraEntrenamiento::ActualizarVistaJugador(int jugador) {
    CEstructura::ActualizarVistaJugador(jugador);
    if (TVistaEstructura* vista = DarVistaPropia(jugador)) {
        vista->habitantes = habitantes;
    }
}

// --- owner ---

const TDefRaza* CEstructuraEntrenamiento::DarRaza() const {
    const CCivilizacion* duenyo = DarCivilizacion();
    return duenyo ? duenyo->DarRaza() : nullptr;
}

bool CEstructuraEntrenamiento::EsHostilPara(const CCivilizacion* civilizacion) const {
    const CCivilizacion* duenyo = DarCivilizacion();
    // A structure with no owner or a neutral one is hostile to nobody.
    return duenyo && !duenyo->EsNeutral() && !CivilizacionesAliadas(duenyo, civilizacion);
}

void CEstructuraEntrenamiento::RefrescarSiSeleccionada() const {
    // The interface is redrawn only if this structure is highlighted, so callers may call this
    // after any change to the queue.
    if ((DarPresentacion() & kPresentacionResaltada) == 0) {
        return;
    }
    if (IInterfazJuego* interfaz = InterfazDe(DarMundo())) {
        interfaz->RefrescarSeleccion();
    }
}

// --- rally points ---

bool CEstructuraEntrenamiento::PuntoEnSalida(const TVector2D& punto) const {
    const TVector3& salida = DarPuntoSalida();
    // Rally points that were reset are copies of the exit point, so they pass this test; it is how
    // the rest of the code tells that no point has been chosen.
    return std::fabs(punto.x - salida.x) < kDistanciaMinima &&
           std::fabs(punto.z - salida.z) < kDistanciaMinima;
}

TVector3 CEstructuraEntrenamiento::PuntoEnSuelo(const TVector2D& punto) const {
    return CrearVector3(punto.x, DarMundo()->DarAlturasTerreno().DarAltura(punto.x, punto.z),
                        punto.z);
}

void CEstructuraEntrenamiento::ReiniciarPuntosReunion() {
    const TVector3& salida = DarPuntoSalida();
    for (int jugador = 0; jugador < kNumVistasEstructura; jugador++) {
        TVistaEstructura* vista = DarVistaPropia(jugador);
        vista->puntoReunion[0] = salida.x;
        vista->puntoReunion[1] = salida.z;
    }
}

TVector2D CEstructuraEntrenamiento::DarPuntoReunion(const CCivilizacion* civilizacion) const {
    // Without a civilization or a view for its player, the exit point serves as the rally point.
    const TVistaEstructura* vista = civilizacion ? DarVista(civilizacion->DarJugador()) : nullptr;
    if (!vista) {
        const TVector3& salida = DarPuntoSalida();
        return CrearVector2D(salida.x, salida.z);
    }
    return CrearVector2D(vista->puntoReunion[0], vista->puntoReunion[1]);
}

void CEstructuraEntrenamiento::PonerPuntoReunion(const TVector2D& punto,
                                                 const CCivilizacion* civilizacion) {
    CMapaLogico* mapa = DarMapa();
    TVistaEstructura* vista = civilizacion ? DarVistaPropia(civilizacion->DarJugador()) : nullptr;
    // The cell is used only for the checks; the point is stored with its fraction.
    const int x = TruncarCoordenada(punto.x);
    const int z = TruncarCoordenada(punto.z);
    // The bounds must be tested before the terrain and cell are read below. A point that fails
    // leaves the old one in place without a message.
    if (!vista || !mapa || x < 0 || z < 0 || x >= mapa->DarAncho() || z >= mapa->DarAlto()) {
        return;
    }
    // The terrain number picks a bit in the mask: terrain 3 is tested as 1 << 3.
    if ((kTerrenosSinReunion & (1u << mapa->DarTerreno(x, z))) != 0 ||
        (mapa->DarCasilla(x, z).palabra[1] & kFlagsSinReunion) != 0) {
        return;
    }
    vista->puntoReunion[0] = punto.x;
    vista->puntoReunion[1] = punto.z;
    (void)DarMundo()->AnyadirMarcador(MARCADOR_PENDON, PuntoEnSuelo(punto), TCuaternion{},
                                      nullptr);
    // Other players' points are stored as well, but only the local player's moves the banner.
    if (civilizacion->EsLocal()) {
        MostrarEstandarte(civilizacion->DarJugador());
    }
}

void CEstructuraEntrenamiento::MostrarEstandarte(int jugador) {
    const TVistaEstructura* vista = DarVista(jugador);
    if (!estandarte || jugador < 0 || jugador >= kNumVistasEstructura || !vista) {
        return;
    }
    const TVector2D punto = CrearVector2D(vista->puntoReunion[0], vista->puntoReunion[1]);
    // A point at the exit means none was chosen, so the banner comes down.
    if (PuntoEnSalida(punto)) {
        estandarte->QuitarPendon();
        return;
    }
    // Tells the banner which wall the point lies on, or -1 when there is none.
    const CMuralla* muralla = DarMapa() ? DarMapa()->DarMurallaEnPunto(punto, false) : nullptr;
    estandarte->PonerPendon(PuntoEnSuelo(punto), muralla ? muralla->id : -1);
}

void CEstructuraEntrenamiento::PonerPuntoSalida(const TVector3* local) {
    const CCivilizacion* duenyo = DarCivilizacion();
    if (!duenyo && DarMundo()) {
        // An unowned structure is judged by the neutral civilization's rally point.
        duenyo = DarMundo()->DarCivilizacionNeutral();
    }
    // Must be asked before the base moves the exit, since afterwards the old point would no longer
    // match. If the owner had chosen a point elsewhere, the points stay; otherwise they all follow
    // the exit.
    const bool seguir = PuntoEnSalida(DarPuntoReunion(duenyo));
    CEstructura::PonerPuntoSalida(local);
    if (seguir) {
        ReiniciarPuntosReunion();
    }
}

// --- save ---

int CEstructuraEntrenamiento::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CEstructura::Serializar(archivo, contexto);
    // The same calls both read and write, so the order here is the layout of the save and changing
    // it breaks existing ones. Once a step has failed, resultado keeps the later ones from
    // running.
    for (void* campo : {static_cast<void*>(&maxHabitantes), static_cast<void*>(&habitantes),
                        static_cast<void*>(&regeneracion), static_cast<void*>(&ultimoEntrenamiento),
                        static_cast<void*>(&ultimaRegeneracion)}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0 && archivo->SerializarBytes(&entrenando, 1, 1) != 0) {
        resultado = 1;
    }
    SerializarVectorDefUnidad(archivo, contexto, &resultado, &tiposTropa);
    if (resultado == 0) {
        resultado = archivo->SerializarListaEnteros(&tropasDentro);
    }
    if (resultado == 0) {
        resultado = SerializarCola(archivo, contexto);
    }
    if (resultado == 0 && !archivo->Escribiendo()) {
        // The banner is not saved: it stands again where the local player's rally point is.
        CrearEstandarte();
        if (const CCivilizacion* local = DarMundo() ? DarMundo()->DarCivilizacionLocal() : nullptr) {
            MostrarEstandarte(local->DarJugador());
        }
        // The request table is not saved; it is made again from the queue, which must have been
        // loaded by now.
        ReconstruirPeticiones();
    }
    return resultado;
}

namespace {

// Trained, wanted, id and group (4 bytes each), four flag bytes and the ticks: what an entry
// holds after its type.
constexpr int64_t kBytesEntrada = 4 * 4 + 4 + 4;

int SerializarEntrada(CArchivo* archivo, CContextoSerializacion* contexto,
                      TEntradaEntrenamiento* entrada) {
    int resultado = 0;
    // The type is saved as a reference to its definition. The requester's callback is a pointer
    // and is left out.
    SerializarRefDefUnidad(archivo, contexto, &resultado, &entrada->tipo);
    for (int32_t* campo :
         {&entrada->entrenados, &entrada->deseados, &entrada->id, &entrada->grupo}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    for (uint8_t* byte : {&entrada->anyadirAGrupo, &entrada->cancelada, &entrada->tropaNueva,
                          &entrada->avisoBloqueo}) {
        if (resultado == 0 && archivo->SerializarBytes(byte, 1, 1) != 0) {
            resultado = 1;
        }
    }
    SerializarSiOk32(archivo, contexto, &resultado, &entrada->ticks);
    // A load that named no type has no entry to train.
    if (resultado == 0 && !entrada->tipo) {
        resultado = 1;
    }
    return resultado;
}

}  // namespace

int CEstructuraEntrenamiento::SerializarCola(CArchivo* archivo, CContextoSerializacion* contexto) {
    int32_t cuenta = cola.DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (TNodoCola* nodo = cola.DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (SerializarEntrada(archivo, contexto, nodo->elemento) != 0) {
                return 1;
            }
        }
        return 0;
    }
    LiberarCola();
    // An entry takes 24 bytes after its type and at least one for the type, so 25. The count is
    // checked against that before anything is allocated, so a damaged count does not start a huge
    // load.
    if (!CuentaLegible(archivo, cuenta, kBytesEntrada + 1)) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; i++) {
        auto* entrada = new (std::nothrow) TEntradaEntrenamiento;
        if (!entrada) {
            return 1;
        }
        // The entry belongs to the queue only once it has been added; until then it must be freed
        // here. Those already added stay with the queue.
        if (SerializarEntrada(archivo, contexto, entrada) != 0 || !cola.Anyadir(entrada)) {
            delete entrada;
            return 1;
        }
    }
    return 0;
}

// New-troop entries by request id, in queue order; a repeated id keeps the first entry.
void CEstructuraEntrenamiento::ReconstruirPeticiones() {
    peticiones.Init();
    for (TNodoCola* nodo = cola.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TEntradaEntrenamiento* entrada = nodo->elemento;
        // Refills stay out, as their ids are troop handles and could take the place of a request.
        if (entrada->tropaNueva) {
            (void)peticiones.Insertar(entrada->id, entrada);
        }
    }
}
