/*
 * Runs a troop's side of a fight: it picks what to attack, keeps or drops that target tick by
 * tick, and tells the target that it is being attacked. An order enters through Atacar, which
 * stores the ordered target, while PonerObjetivoActual switches the current one, and the two may
 * differ when another enemy is met on the way. Actualizar drives the rest in a fixed sequence:
 * fight, prune remembered threats, recheck the target, then look for a new one if there is none.
 * The soldiers keep targets of their own, which are read here to tell whether the troop is really
 * in contact. InitTropa must succeed, or Serializar must load a state, before the behaviour has a
 * troop to act for.
 */
#include "combat/ComportamientoTropa.h"

#include <cmath>
#include <new>

#include "base/Archivo.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/actions/ConsultasAccion.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/EnteCasilla.h"
#include "map/MapaLogico.h"
#include "map/Obstaculo.h"
#include "map/ZonaPradera.h"
#include "movement/MovimientoTropa.h"
#include "movement/Proyectil.h"
#include "orders/Aleatorio.h"
#include "orders/Diplomacia.h"
#include "structures/ComprobacionFuegoAliado.h"
#include "structures/Estructura.h"
#include "structures/Ocupacion.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/EmisorSonidos.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Troop state bits read here: a familiar troop, and one on its way back to its master.
constexpr uint32_t kTropaFamiliar = 0x200000;
constexpr uint32_t kTropaVolviendo = 0x800;
// Troop type special kind of a centurion troop.
constexpr int32_t kEspecialCenturion = 0;
// Extra squared distance a held point lets a target lie beyond the weapon's reach.
constexpr float kHolguraCorrea = 24.0f;
// The ability whose ambush stops its victim where it stands.
constexpr const char* kAtaqueSorpresa = NombreInterno("ATAQUE_SORPRESA");
// The order controller's regroup wait that a troop gets after a fight.
constexpr int32_t kEsperaReagruparTrasCombate = 5;
// How far a troop reaches into an obstacle it stands in, and how far it steps out of it.
constexpr float kMargenObstaculo = 0.5f;
// Cells a troop flees from a burning grass cell.
constexpr float kDistanciaHuidaFuego = 4.0f;

// The result is squared, so it suits comparisons between distances but is not a length. A plane
// distance of 3 and a height difference of 4 give 9 + 16 = 25.
float Distancia2En3D(const CEnte* a, const CEnte* b) {
    const float dy = a->DarPosicion3D().y - b->DarPosicion3D().y;
    return DistanciaPlano2(a, b) + dy * dy;
}

// A null weapon counts as not ranged, so callers pass DarArma() without checking it first.
bool EsADistancia(const TDefArma* arma) {
    return arma && arma->tipo == TIPO_DISTANCIA;
}

// The wall section the troop's movement stands on, -1 on the ground.
int32_t MurallaDe(const CTropa* tropa) {
    return tropa->DarMovimiento() ? tropa->DarMovimiento()->DarIdMuralla() : -1;
}

// The wall section a troop or soldier target stands on, -1 on the ground or for anything else.
int32_t MurallaDeEnte(CEnte* ente) {
    if (const CTropa* otra = ente->ComoTropa()) {
        return MurallaDe(otra);
    }
    // ComoUnidad gives null for a structure or a meadow cell, which is how those end up with -1.
    const CUnidad* unidad = ente->ComoUnidad();
    return unidad && unidad->DarMovimientoBase() ? unidad->DarMovimientoBase()->DarIdMuralla() : -1;
}

// A troop without a formation has none of the flags. If several bits were passed, one of them set
// would be enough.
bool FormacionConFlag(const CTropa* tropa, uint32_t flag) {
    return tropa->DarFormacion() && (tropa->DarFormacion()->flags & flag) != 0;
}

}  // namespace

CComportamientoTropa::~CComportamientoTropa() {
    // The qualified name calls this class's own End without virtual dispatch. End returns at once
    // on an uninitialised behaviour, which is why the memories are released again below.
    CComportamientoTropa::End();
    LiberarMemorias();
    // A load that stopped early leaves the behaviour uninitialised but may hold a projectile.
    PonerProyectilPreparado(nullptr);
}

// Returns 0 on success and 1 when an allocation fails. It ends the previous use first, so the same
// object can be set up for another troop.
int CComportamientoTropa::InitTropa(CTropa* nuevaTropa) {
    // End does nothing on an uninitialised behaviour, so Init has to come before the allocations
    // for the failure paths below to be able to undo them through End.
    End();
    Init();
    if (amenazas.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0 ||
        contactos.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0 ||
        contactosLibres.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0 ||
        agresoresLibres.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        End();
        return 1;
    }
    agresores.Init();
    fuegoAliado = new (std::nothrow) CComprobacionFuegoAliado(nuevaTropa);
    if (!fuegoAliado) {
        End();
        return 1;
    }
    tropa = nuevaTropa;
    // An id of -1 stands for no entity, and a wall id of -1 for the ground. BuscarEnte turns -1
    // into null, so these fields can be looked up without a check.
    idObjetivoActual = murallaObjetivo = idTropaProtegida = idTropaProtegidaPendiente = -1;
    lugarObjetivo = puntoGuardia = metaProteccion = TVector2D{};
    cuentaQuieta = ticksSinContacto = palabraReservada = tickReposicion = 0;
    cuentaAproximacion = tickAmenazas = cuentaProteccion = numProtectores = 0;
    indiceProtector = estadoMaquina = unidadesEnCombate = proyectilesEnVuelo = 0;
    disparos = disparosBloqueados = 0;
    flags = 0;
    // These counters run down to zero before their action takes place, so they start full; with
    // zero here, the first decrement in MantenerObjetivoOrdenado would already pass the value it
    // tests for.
    cuentaCambioObjetivo = kCuentaCambioObjetivo;
    contadorReservado = 5;
    ultimoAvisoDanyo = 12;
    cuentaContacto = kCuentaBusquedaContacto;
    proyectilPreparado = nullptr;
    return 0;
}

void CComportamientoTropa::End() {
    if (!EstaInicializado()) {
        return;
    }
    // The target has to be told while its id and the troop are still held, or it would go on
    // listing this troop among its attackers.
    AvisarAtacado(idObjetivoActual, false);
    LiberarMemorias();
    DestruirProyectil(proyectilPreparado);
    proyectilPreparado = nullptr;
    CComportamiento::End();
}

// Frees the records behind the pointers before the containers that hold them. A contact record
// must sit in just one of contactos and contactosLibres, because both loops delete what they find;
// the same goes for agresores and agresoresLibres.
void CComportamientoTropa::LiberarMemorias() {
    amenazas.End();
    for (CVectorDinamico<TContactoTropa*>* vector : {&contactos, &contactosLibres}) {
        for (int i = 0; i < vector->DarNumElementos(); ++i) {
            delete (*vector)[i];
        }
        vector->End();
    }
    for (int i = 0; i < agresoresLibres.DarNumElementos(); ++i) {
        delete agresoresLibres[i];
    }
    agresoresLibres.End();
    // Deleting the record leaves its node in place, so reading the next link afterwards is valid;
    // the nodes themselves go in LiberarNodos.
    for (CLista<TAgresor*>::TNodo* nodo = agresores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        delete nodo->elemento;
    }
    agresores.LiberarNodos();
    delete fuegoAliado;
    // Cleared so that a second call, as the destructor makes, deletes a null pointer.
    fuegoAliado = nullptr;
}

// --- per tick ---

void CComportamientoTropa::Actualizar() {
    // The order of the steps below matters: fighting may change or drop the target, so the checks
    // after it look up idObjetivoActual afresh instead of keeping a pointer from before.
    CComportamiento::Actualizar();
    if (!tropa) {
        return;
    }
    // A troop assigned to a machine does not go through Combatir here, though the remaining steps
    // still run for it.
    if (tropa->DarIdMaquina() == -1 && TieneObjetivo()) {
        Combatir();
    }
    DepurarAmenazas();
    RevisarObjetivoActual();
    if (cuentaQuieta > 0) {
        cuentaQuieta--;
    }
    if (EstaEnCombate()) {
        // The argument is null when the target is a structure or a meadow cell. The call is still
        // needed then, because the contact timeout inside it works from idObjetivoActual.
        MantenerObjetivoOrdenado(BuscarTropa(idObjetivoActual));
    }
    ActualizarSinObjetivo();
    // ActualizarSinObjetivo returns early while the troop is locked. As the lock is lifted after
    // that call, a troop that has just lost its target can choose a new one on the next tick at
    // the earliest.
    if (!TieneObjetivo() && (flags & FLAG_COMPORTAMIENTO_TRABADA) != 0) {
        flags &= ~FLAG_COMPORTAMIENTO_TRABADA;
    }
    ActualizarContacto();
    // While the troop has a projectile of its own it holds no current target; ElegirObjetivoActual
    // likewise returns null in that time.
    if (tropa->DarProyectil() && TieneObjetivo()) {
        PonerObjetivoActual(-1, false);
    }
    // The walk to a better place is over once the control is quiet again, so the mark goes with
    // it.
    if ((flags & FLAG_COMPORTAMIENTO_MEJOR_PUESTO) != 0 &&
        tropa->DarControl().DarEstado() == ESTADO_QUIETO) {
        flags &= ~FLAG_COMPORTAMIENTO_MEJOR_PUESTO;
    }
    EnvejecerAgresores();
}

void CComportamientoTropa::Combatir() {
    CEnte* objetivo = ElegirObjetivoActual();
    if (!objetivo) {
        // ElegirObjetivoActual also returns null while the troop has a projectile. That is not the
        // end of the fight, so DejarDeAtacar is called only without one.
        if (!tropa->DarProyectil()) {
            DejarDeAtacar(false);
        }
        return;
    }
    // A troop without a civilization asks as player -1.
    const int jugador = tropa->DarCivilizacion() ? tropa->DarCivilizacion()->DarJugador() : -1;
    if (CTropa* otra = objetivo->ComoTropa()) {
        AtacarTropa(otra);
    } else if (CEstructura* estructura = objetivo->ComoEstructura()) {
        // The life tested is the one this player sees, so the decision to go on striking follows
        // the player's knowledge of the structure.
        if (estructura->DarVidaVista(jugador) > 0) {
            AtacarEstructura(estructura);
        }
    } else if (objetivo->DarTipo() == TIPO_CASILLA_PRADERA) {
        AtacarCasilla(objetivo);
    }
}

void CComportamientoTropa::RevisarObjetivoActual() {
    CEnte* objetivo = BuscarEnte(idObjetivoActual);
    if (!objetivo || tropa->DarProyectil()) {
        return;
    }
    // This is the looser of the two target tests: it asks whether the target may be kept at all,
    // while EsObjetivoAtacable, used when choosing, also asks whether there is room to strike.
    if (!EsObjetivoValido(objetivo)) {
        DejarDeAtacar(true);
        return;
    }
    if (CTropa* otra = objetivo->ComoTropa()) {
        SeguirObjetivo(otra);
        // At least 20 ticks lie between two moves: after one at tick 100 the next can come at tick
        // 120. The tick is stored before Reposicionar, so the wait counts from the attempt.
        if (DebeReposicionarse() && DarTicks() - tickReposicion >= 20) {
            tickReposicion = DarTicks();
            Reposicionar(otra);
        }
    }
}

void CComportamientoTropa::ActualizarSinObjetivo() {
    // An ordered target, a current one, a running fight or a lock each mean the troop is already
    // committed, and nothing new is sought.
    if (EstaEnCombate() || idObjetivoActual != -1 || DarIdObjetivo() != -1 ||
        (flags & FLAG_COMPORTAMIENTO_TRABADA) != 0) {
        return;
    }
    if ((flags & FLAG_COMPORTAMIENTO_GUARDANDO) != 0) {
        VigilarPunto();
    } else if (idTropaProtegida != -1) {
        ActualizarProteccion();
    }
    const CControlTropa& control = tropa->DarControl();
    // Tested again because guarding or protecting above may just have given the troop a target,
    // which choosing a threat would replace. A mirage troop stops here and chooses no threats by
    // itself.
    if (idObjetivoActual != -1 || DarIdObjetivo() != -1 ||
        (tropa->DarFlags() & FLAG_TROPA_ESPEJISMO) != 0) {
        return;
    }
    // A quiet troop takes from its remembered threats. One walking back to its held point looks at
    // those striking it instead, so a mere sighting does not stop its walk.
    if (control.DarEstado() == ESTADO_QUIETO && control.DarSubestado() == 0) {
        ElegirAmenaza();
    } else if (VuelveAPuntoMantenido()) {
        ResponderAgresor();
    }
}

// A held troop walks only at its brain's bidding, back to its point: a player's order lifts the
// hold.
bool CComportamientoTropa::VuelveAPuntoMantenido() const {
    const CCerebroTropa* cerebro = tropa->DarCerebro();
    return cerebro && (cerebro->DarFlags() & CEREBRO_MANTENER_PUNTO) != 0 &&
           tropa->DarControl().DarEstado() == ESTADO_MOVER;
}

// On its way back a held troop stops for an enemy striking it that it can answer where it
// stands; it walked on under the blows until its point, where it would have answered anyway.
void CComportamientoTropa::ResponderAgresor() {
    if (!PuedeElegirAmenaza()) {
        return;
    }
    // The first attacker in the list that passes the tests is taken, not the nearest. Responde
    // comes first in the condition because it rejects null, which lets the later calls use the
    // pointer.
    for (int32_t i = 0; i < DarNumAtacantes(); ++i) {
        const int32_t id = DarAtacante(i);
        const CTropa* agresor = BuscarTropa(id);
        if (Responde(agresor) && agresor->DarComportamiento()->PuedeCombatir() &&
            EsObjetivoAtacable(agresor)) {
            tropa->DarControl().Parar();
            PonerObjetivoActual(id, false);
            PonerEnCombateRaiz(true);
            return;
        }
    }
}

void CComportamientoTropa::ActualizarContacto() {
    if (!PuedeCombatir()) {
        return;
    }
    cuentaContacto--;
    if (cuentaContacto <= 0) {
        // The random part lets troops that started together drift apart instead of searching on
        // the same ticks. It is drawn before the permission check, so the number of draws does not
        // depend on that check's result.
        cuentaContacto = kCuentaBusquedaContacto + AleatorioEntero(2);
        if (PuedeBuscarContacto()) {
            BuscarContacto();
        }
    }
}

// Searching is refused to a familiar, to a troop in tortoise formation, and to a locked troop
// whose soldiers are attacking. Locked but not yet attacking, it may still search.
bool CComportamientoTropa::PuedeBuscarContacto() const {
    if ((tropa->DarFlags() & kTropaFamiliar) != 0) {
        return false;
    }
    const bool trabadaAtacando =
        (flags & FLAG_COMPORTAMIENTO_TRABADA) != 0 && EstaAtacando(-1);
    return !FormacionConFlag(tropa, FLAG_TORTUGA) && !trabadaAtacando;
}

// --- targets ---

void CComportamientoTropa::Atacar(int32_t id, bool visto) {
    if (!tropa) {
        return;
    }
    CTropa* otra = BuscarTropa(id);
    // A centurion's attack order on a troop of its own side (or an ally's) is how it is set to
    // protect that troop; an enemy troop it fights like any other troop, as protecting the enemy
    // would shield the troop the player wants beaten.
    if (tropa->DarDefUnidad() && tropa->DarDefUnidad()->tipoEspecial == kEspecialCenturion &&
        otra && CivilizacionesAliadas(tropa->DarCivilizacion(), otra->DarCivilizacion())) {
        Proteger(id);
        return;
    }
    // Refused before anything changes: an order without a weapon or on an invalid target leaves
    // the present fight, hiding and abilities as they were.
    if (!tropa->DarArma() || !EsObjetivoValidoPorId(id)) {
        return;
    }
    if (otra) {
        PrepararAtaqueATropa(otra);
    }
    AbortarHabilidadAlCombatir();
    CEnte* objetivo = BuscarEnte(id);
    // Repeating the order on the target already being fought does not restart the attack, and
    // neither does an order during the troop's own projectile. The soldiers are still released
    // further down in both cases.
    bool sigue = !(EstaEnCombate() && DarIdObjetivo() == id) && !tropa->DarProyectil();
    if (sigue) {
        if (otra) {
            sigue = PuedeAlcanzarTropa(otra) && otra->DarComportamiento() &&
                    otra->DarComportamiento()->PuedeCombatir();
            // This may run a nested Atacar on the target's container. If the outer attack goes on,
            // the lines below set the order and current target from id again, while the container
            // flag set there stays.
            AtacarContenedorDe(otra);
        } else if (objetivo->ComoEstructura()) {
            proyectilesEnVuelo = 0;
        } else {
            sigue = objetivo->DarTipo() == TIPO_CASILLA_PRADERA;
        }
    }
    if (sigue) {
        // The order is stored before the current target, so both carry the same id from here
        // unless ObjetivoFueraDeContenedor redirects the current one.
        PonerObjetivo(id);
        flags &= ~FLAG_COMPORTAMIENTO_ATACANDO;
        PonerObjetivoActual(id, false);
        flags &= ~(FLAG_COMPORTAMIENTO_AL_ALCANCE | FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO);
        // SeguirObjetivo treats a target with this flag as seen even when the player cannot see
        // it, so the attack is not given up for lack of sight.
        flags = visto ? flags | FLAG_COMPORTAMIENTO_VISTO : flags & ~FLAG_COMPORTAMIENTO_VISTO;
    }
    // Releases the soldiers from their old rivals so that none goes on with a fight the new order
    // has replaced.
    DetenerUnidades();
    // An ambush falls on its victim at a run, each soldier on a formation place with one deadly
    // touch.
    if (tropa->TieneHabilidadActiva(kAtaqueSorpresa)) {
        tropa->RecontarContactosMortales();
        tropa->PonerCorrer(true);
    }
}

// Settles the ambush before the attack starts. One already active strikes within range and is
// removed beyond it; otherwise a troop in a forest, within range and allowed to use the ability,
// starts it here.
void CComportamientoTropa::PrepararAtaqueATropa(CTropa* otra) {
    const bool enRango = EnRangoEmboscada(otra);
    if (tropa->TieneHabilidadActiva(kAtaqueSorpresa)) {
        if (enRango) {
            Sorprender(otra);
        } else {
            tropa->QuitarHabilidadPorNombre(kAtaqueSorpresa);
        }
    } else if (tropa->EstaEnBosque() && enRango &&
               tropa->PuedeUsarHabilidadPorNombre(kAtaqueSorpresa, otra->DarHandle())) {
        const TVector2D punto = otra->DarPosicion2D();
        tropa->ActivarHabilidadPorNombre(kAtaqueSorpresa, &punto);
        Sorprender(otra);
    }
    // Attacking a troop ends the hiding whether or not an ambush came of it. It comes after the
    // forest and ability checks, which would otherwise judge a troop already revealed.
    tropa->PonerOculta(false);
    const CMapaLogico* mapa = tropa->DarMapa();
    // Both troops must stand in a fortress for the flag to be set; with no map it is cleared.
    const bool enFortalezas = mapa && mapa->DarFortalezaEnPunto(tropa->DarPosicion2D()) &&
                              mapa->DarFortalezaEnPunto(otra->DarPosicion2D());
    flags = enFortalezas ? flags | FLAG_COMPORTAMIENTO_FORTALEZA
                         : flags & ~FLAG_COMPORTAMIENTO_FORTALEZA;
}

bool CComportamientoTropa::EnRangoEmboscada(const CTropa* otra) const {
    const TDefHabilidad* sorpresa = BuscarDefHabilidad(kAtaqueSorpresa);
    // Both sides are squared, which avoids a root. With a maximum range of 10 the squared distance
    // must be below 100, so exactly 10 is out of range, as is an ability that is not defined.
    return sorpresa &&
           DistanciaPlano2(tropa, otra) < sorpresa->rangoMaximo * sorpresa->rangoMaximo;
}

void CComportamientoTropa::Sorprender(CTropa* otra) {
    (void)otra->DarControl().Parar();
    // The movement block is added to the victim's other blocks, which stay as they are. Stopping
    // alone would let it walk off with its next order.
    otra->PonerBloqueos(otra->DarBloqueos() | BLOQUEO_MOVIMIENTO);
}

void CComportamientoTropa::AbortarHabilidadAlCombatir() {
    CControlTropa& control = tropa->DarControl();
    const TDefHabilidad* enCurso = control.DarHabilidadEnCurso();
    if (enCurso && (enCurso->flagsTipo & FLAG_ABORTAR_HABILIDAD_AL_COMBATIR) != 0) {
        // The effect is removed while the definition is still at hand; the control forgets the
        // ability afterwards.
        tropa->QuitarEfecto(enCurso);
        control.PonerHabilidadEnCurso(nullptr);
    }
}

// A familiar is out of reach for a troop inside a container and for one without ranged attack. A
// flying troop cannot take on a troop on its way back.
bool CComportamientoTropa::PuedeAlcanzarTropa(const CTropa* otra) const {
    const bool familiarFuera = (otra->DarFlags() & kTropaFamiliar) != 0 &&
                               (tropa->DarContenedorObjetivo() || !tropa->AtacaADistancia());
    const bool volviendoBajoVuelo =
        tropa->EsVoladora() && (otra->DarFlags() & kTropaVolviendo) != 0;
    return !familiarFuera && !volviendoBajoVuelo;
}

// Turns a melee attack from outside on a troop inside an enemy container into an attack on what
// holds it: the owning troop if there is one, otherwise the owning structure.
void CComportamientoTropa::AtacarContenedorDe(const CTropa* otra) {
    const COcupacion* contenedor = otra->DarContenedorObjetivo();
    if (!contenedor || tropa->AtacaADistancia() || tropa->DarContenedorObjetivo() ||
        !contenedor->EsEnemigaDe(tropa->DarCivilizacion()) ||
        contenedor->DarDuenyaTropa() == otra) {
        return;
    }
    const CEnte* duenya = contenedor->DarDuenyaTropa();
    if (!duenya) {
        duenya = contenedor->DarDuenyaEstructura();
    }
    if (duenya) {
        Atacar(duenya->DarHandle(), false);
        flags |= FLAG_COMPORTAMIENTO_CONTENEDOR;
    }
}

CProyectil* CComportamientoTropa::PonerObjetivoActual(int32_t id, bool mantenerTraba) {
    // The old target is told before the id is overwritten, since afterwards nothing here would
    // remember whom to tell. Setting the same target again removes the troop from its attackers
    // and adds it back.
    AvisarAtacado(idObjetivoActual, false);
    // The stored id can differ from the one asked for: a target inside a container may be replaced
    // by its owner, or by nothing, which then counts as having no target.
    CEnte* objetivo = ObjetivoFueraDeContenedor(BuscarEnte(id));
    idObjetivoActual = objetivo ? objetivo->DarHandle() : -1;
    if (!objetivo) {
        flags &= ~FLAG_COMPORTAMIENTO_ATACANDO;
        // With nobody to fight the troop goes back into formation, and it steps out of an obstacle
        // it may have ended up in during the fight.
        tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EN_FORMACION);
        (void)SalirDeObstaculo();
    } else {
        PonerEnCombateRaiz(true);
        AbortarHabilidadAlCombatir();
        // Place and wall are stored at once, so that SeguirObjetivo has a last known position to
        // hand to the brain even if the target drops out of sight straight away.
        lugarObjetivo = objetivo->DarPosicion2D();
        murallaObjetivo = MurallaDeEnte(objetivo);
        AvisarAtacado(idObjetivoActual, true);
    }
    CCerebroTropa* cerebro = tropa->DarCerebro();
    // Unless the caller keeps the lock, changing the target lifts it and lets the brain resume the
    // march. This applies to clearing the target as well.
    if (!mantenerTraba && (flags & FLAG_COMPORTAMIENTO_TRABADA) != 0) {
        flags &= ~FLAG_COMPORTAMIENTO_TRABADA;
        if (cerebro) {
            cerebro->ReanudarMarcha();
        }
    }
    // The chased troop has become the current target again, so the brain has nothing left to
    // pursue.
    if (cerebro && objetivo && cerebro->DarIdPerseguido() == idObjetivoActual) {
        cerebro->OlvidarPerseguido();
    }
    // These counts belong to one target. Carried over, the ticks without contact gathered on the
    // old target could make MantenerObjetivoOrdenado drop the new one too early.
    ticksSinContacto = disparos = disparosBloqueados = 0;
    flags &= ~(FLAG_COMPORTAMIENTO_MEJOR_PUESTO | FLAG_COMPORTAMIENTO_HACIA_UNIDAD);
    if (proyectilPreparado && estadoMaquina != 5) {
        proyectilPreparado->PonerFlags(proyectilPreparado->DarFlags() & ~PROYECTIL_PUNTO_OBJETIVO);
    }
    return proyectilPreparado;
}

CEnte* CComportamientoTropa::ObjetivoFueraDeContenedor(CEnte* ente) {
    CTropa* otra = ente ? ente->ComoTropa() : nullptr;
    const COcupacion* contenedor = otra ? otra->DarContenedorObjetivo() : nullptr;
    const TDefArma* arma = tropa->DarArma();
    // The target stays as it is when it is in no container, when this troop is itself inside one,
    // when it has no weapon or a melee one, or when the container must be left. Otherwise the shot
    // goes at the container's owner.
    if (!contenedor || tropa->DarContenedorObjetivo() || !arma ||
        (arma->flags & FLAG_ARMA_CUERPO_A_CUERPO) != 0 ||
        (contenedor->DarFlags() & kOcupacionDebeSalir) != 0) {
        return ente;
    }
    if (CTropa* duenya = contenedor->DarDuenyaTropa()) {
        return duenya;
    }
    CEstructura* estructura = contenedor->DarDuenyaEstructura();
    if (!estructura || !contenedor->EsEnemigaDe(tropa->DarCivilizacion())) {
        // Null makes PonerObjetivoActual clear the target, so a troop sheltered in a structure
        // that is not an enemy's is not shot at.
        return nullptr;
    }
    flags |= FLAG_COMPORTAMIENTO_CONTENEDOR;
    return estructura;
}

// Keeps the target's list of attackers in step with idObjetivoActual. Entering must be matched by
// leaving, otherwise EstaSiendoAtacada and ResponderAgresor on the other side would go through
// stale entries. A meadow cell gets no notice.
void CComportamientoTropa::AvisarAtacado(int32_t id, bool entra) {
    CEnte* objetivo = BuscarEnte(id);
    if (!objetivo) {
        return;
    }
    if (CTropa* otra = objetivo->ComoTropa()) {
        if (CComportamientoTropa* suyo = otra->DarComportamiento()) {
            if (entra) {
                suyo->AnyadirAtacante(tropa);
            } else {
                suyo->QuitarAtacante(tropa->DarHandle());
            }
        }
    } else if (CEstructura* estructura = objetivo->ComoEstructura()) {
        if (entra) {
            estructura->AnyadirAtacante(tropa->DarHandle());
        } else {
            estructura->QuitarAtacante(tropa->DarHandle());
        }
    }
}

// Ends the fight and the order together. The unnamed argument is not read, so calls with true and
// false do the same.
void CComportamientoTropa::DejarDeAtacar(bool) {
    if (!tropa || (!EstaEnCombate() && idObjetivoActual == -1 && !tropa->DarProyectil())) {
        return;
    }
    // Saved because the lines below clear both, while the end of the method still has to decide
    // whether to take the old target up again.
    const int32_t viejo = idObjetivoActual;
    const uint32_t flagsViejos = flags;
    lugarObjetivo = TVector2D{};
    murallaObjetivo = -1;
    AvisarAtacado(idObjetivoActual, false);
    // This reads DarIdObjetivo to tell an ordered walk from one of the troop's own choosing, so it
    // has to run before the order is cleared further down.
    PararTrasEstructura(BuscarEnte(viejo));
    DetenerUnidades();
    flags &= ~FLAG_COMPORTAMIENTO_AL_ALCANCE;
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EN_FORMACION);
    COcupacion* contenedor = tropa->DarContenedorObjetivo();
    // The regroup wait is for a troop that was really attacking, so the flag is read before it is
    // cleared below. A troop stepping out of an obstacle has just been given a move and gets no
    // wait.
    if (!SalirDeObstaculo() && (flags & FLAG_COMPORTAMIENTO_ATACANDO) != 0 && !contenedor &&
        tropa->DarIdMaquina() == -1) {
        tropa->DarControl().PonerEsperaReagrupar(kEsperaReagruparTrasCombate);
    }
    if (contenedor) {
        // Inside a container the troop is put back in its place there instead of regrouping.
        contenedor->RecolocarTropa(tropa);
    }
    flags &= ~(FLAG_COMPORTAMIENTO_ATACANDO | FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO |
               FLAG_COMPORTAMIENTO_TIRO_MOVIL | FLAG_COMPORTAMIENTO_RETOMAR |
               FLAG_COMPORTAMIENTO_MEJOR_PUESTO | FLAG_COMPORTAMIENTO_HACIA_UNIDAD |
               FLAG_COMPORTAMIENTO_CONTENEDOR);
    flags |= FLAG_COMPORTAMIENTO_FORTALEZA;
    PonerIdObjetivo(-1);
    PonerObjetivoActual(-1, false);
    // PonerObjetivoActual turns the combat state on for a target but leaves it alone when clearing
    // one, so it is turned off here.
    PonerEnCombateRaiz(false);
    proyectilesEnVuelo = ticksSinContacto = 0;
    VolverAFormacionMuralla();
    // The flag comes from the saved copy, as the live one is already cleared. The old target
    // becomes current again and puts the troop back in combat, but the order itself stays dropped.
    if ((flagsViejos & FLAG_COMPORTAMIENTO_RETOMAR) != 0) {
        PonerObjetivoActual(viejo, false);
    } else {
        // Special shots are started for one fight and end with it.
        TerminarDisparosEspeciales();
    }
    if (CEmisorSonidos* emisor = tropa->DarEmisor()) {
        emisor->Parar();
    }
}

// A troop that walked up to a structure or a grass cell of its own choosing stops where it is
// once that target is dropped; an ordered walk, a lock or an entry goes on.
void CComportamientoTropa::PararTrasEstructura(CEnte* viejo) {
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    const COcupacion* contenedor = tropa->DarContenedorObjetivo();
    // A remaining order, a troop as the old target, a lock, no walk to stop, an entry under way or
    // being the owner of its own container each leave the movement untouched.
    if (DarIdObjetivo() != -1 || !viejo || viejo->ComoTropa() ||
        (flags & FLAG_COMPORTAMIENTO_TRABADA) != 0 || !movimiento ||
        movimiento->DarEstado() == MOVIMIENTO_PARADO ||
        (tropa->DarFlags() & FLAG_TROPA_ENTRANDO) != 0 ||
        (contenedor && contenedor->DarDuenyaTropa() == tropa)) {
        return;
    }
    (void)tropa->DarControl().Parar();
}

// Returns true when a step out was ordered, which DejarDeAtacar uses to leave out the regroup
// wait.
bool CComportamientoTropa::SalirDeObstaculo() {
    if (tropa->DarIdMaquina() != -1 || tropa->DarContenedorObjetivo()) {
        return false;
    }
    const TVector2D aqui = tropa->DarPosicion2D();
    const CObstaculo* obstaculo = tropa->DarObstaculoEnPunto(aqui, kMargenObstaculo);
    if (!obstaculo) {
        return false;
    }
    // The step runs along the line from the obstacle's centre through the troop. With the centre
    // at (10, 10) and the troop at (13, 14), the difference is (3, 4) and its length 5, so the 0.5
    // step leads to (13.3, 14.4).
    const TVector2D fuera = aqui.Diferencia(obstaculo->centro);
    const float largo = fuera.Modulo();
    // On the obstacle's very centre there is no way out to choose.
    if (largo <= 0.0f) {
        return false;
    }
    (void)tropa->DarControl().OrdenMover(aqui.Sumar(fuera.Escalar(kMargenObstaculo / largo)), -1,
                                         false, 0, 1);
    return true;
}

// A fire formation on a wall falls back to the plain wall formation once the fight is over.
void CComportamientoTropa::VolverAFormacionMuralla() {
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    // Both flags must be present: a fire formation on the ground, or a wall formation without
    // fire, stays as it is. So does a troop tied to a construction.
    if (!tipo || !FormacionConFlag(tropa, FLAG_FUEGO) || !FormacionConFlag(tropa, FLAG_MURALLA) ||
        tropa->DarIdConstruccion() != -1) {
        return;
    }
    if (const CDefFormacion* muralla = tipo->DarFormacionMuralla()) {
        tropa->DarControl().PonerFormacion(muralla, false);
    }
}

bool CComportamientoTropa::EsObjetivoValidoPorId(int32_t id) const {
    const CEnte* ente = BuscarEnte(id);
    return ente && EsObjetivoValido(ente);
}

// Tells whether a target may be held or ordered at all. It does not look at free places around the
// target, so a target that passes here can still be refused by EsObjetivoAtacable.
bool CComportamientoTropa::EsObjetivoValido(const CEnte* ente) const {
    const CCivilizacion* propia = tropa ? tropa->DarCivilizacion() : nullptr;
    if (!ente || !tropa || (propia && propia->EstaDerrotada())) {
        return false;
    }
    if (const CTropa* otra = const_cast<CEnte*>(ente)->ComoTropa()) {
        const CCivilizacion* suya = otra->DarCivilizacion();
        // A troop without a civilization can be attacked by anyone; one that has a civilization
        // needs an attacker whose own civilization is hostile to it. Defeated sides are left
        // alone.
        if (otra == tropa || (suya && (!propia || !propia->EsHostilA(suya) ||
                                       suya->EstaDerrotada())) ||
            tropa->EstaOcupada() || !PuedeAtacarDesdeContenedor(otra)) {
            return false;
        }
    } else if (const CEstructura* estructura = const_cast<CEnte*>(ente)->ComoEstructura()) {
        const TDefEstructura* definicion = estructura->DarDefEstructura();
        if ((definicion && (definicion->flags & 0x400) != 0) ||
            !estructura->EsAtacablePara(propia ? propia->DarJugador() : -1)) {
            return false;
        }
    } else if (ente->DarTipo() == TIPO_CASILLA_PRADERA) {
        // Grass is a target for ranged weapons, and not for a troop assigned to a machine.
        if (!EsADistancia(tropa->DarArma()) || tropa->DarIdMaquina() != -1) {
            return false;
        }
    }
    return CumpleCorrea(ente);
}

// A carrier troop not yet carried, or a troop held by a net, fights nobody; a troop outside any
// carrier leaves alone one held by a carrier that is not its enemy's.
bool CComportamientoTropa::PuedeAtacarDesdeContenedor(const CTropa* otra) const {
    if ((tropa->TieneContenedor() && !tropa->DarEnPlazas()) || tropa->EstaAtrapada()) {
        return false;
    }
    const COcupacion* suyo = otra->DarContenedorObjetivo();
    // From inside a container the other troop's container does not matter; from outside, it must
    // be none or an enemy's.
    return tropa->DarContenedorObjetivo() || !suyo ||
           suyo->EsEnemigaDe(tropa->DarCivilizacion());
}

// A held troop keeps to targets near its point, except an enemy striking it that it can answer
// where it stands: a melee striker is at its side, a ranged troop answers any striker. Without
// that, a held troop pushed or led off its point stood and died under blows from just outside.
bool CComportamientoTropa::CumpleCorrea(const CEnte* ente) const {
    const CCerebroTropa* cerebro = tropa->DarCerebro();
    if (!cerebro || (cerebro->DarFlags() & CEREBRO_MANTENER_PUNTO) == 0 || !tropa->DarArma()) {
        return true;
    }
    if (Responde(const_cast<CEnte*>(ente)->ComoTropa())) {
        return true;
    }
    const float rango = tropa->DarArma()->rangoMax;
    const TVector2D punto = cerebro->DarPuntoMantenido();
    // Measured from the held point and not from the troop, so a troop that has drifted cannot
    // follow its targets farther and farther out.
    const float dx = ente->DarPosicion3D().x - punto.x;
    const float dz = ente->DarPosicion3D().z - punto.z;
    // The slack is added to the squared range, so it shrinks in length as range grows. Range 5
    // gives 25 + 24 = 49, or 7 units; range 20 gives 424, or about 20.6.
    return dx * dx + dz * dz < rango * rango + kHolguraCorrea;
}

bool CComportamientoTropa::EsObjetivoAtacable(const CEnte* ente) const {
    if (!ente || !tropa) {
        return false;
    }
    CEnte* mutable_ = const_cast<CEnte*>(ente);
    if (const CTropa* otra = mutable_->ComoTropa()) {
        return EsObjetivoAtacableTropa(otra) && CumpleCorrea(ente);
    }
    const int jugador = tropa->DarCivilizacion() ? tropa->DarCivilizacion()->DarJugador() : -1;
    // A gate counts only while closed as the player knows it.
    if (const CEstructura* estructura = mutable_->ComoEstructura()) {
        return estructura->EstaEnPiePara(jugador) && CumpleCorrea(ente);
    }
    if (ente->DarTipo() == TIPO_CASILLA_PRADERA) {
        return EsADistancia(tropa->DarArma()) && CumpleCorrea(ente);
    }
    return false;
}

// Decides whether a hostile troop can be taken on right now: it must be neither hidden in a forest
// nor occupied, and must have room for another attacker.
bool CComportamientoTropa::EsObjetivoAtacableTropa(const CTropa* otra) const {
    const bool familiarAparte = (otra->DarFlags() & kTropaFamiliar) != 0 &&
                                ((otra->DarFlags() & kTropaVolviendo) != 0 ||
                                 !otra->DarControl().DarAccion());
    if (familiarAparte || otra == tropa || otra->DarCivilizacion() == tropa->DarCivilizacion()) {
        return false;
    }
    const CCivilizacion* propia = tropa->DarCivilizacion();
    const CCivilizacion* suya = otra->DarCivilizacion();
    // The other troop is bound to a container but not yet in its places, while this one stands
    // outside.
    const bool subiendo = otra->DarContenedorObjetivo() && !otra->DarEnPlazas() &&
                          !tropa->DarContenedorObjetivo();
    if ((suya && (!propia || !propia->EsHostilA(suya) || suya->EstaDerrotada())) || subiendo ||
        (otra->DarFlags() & FLAG_TROPA_OCULTA_BOSQUE) != 0 ||
        tropa->TieneHabilidadActiva(kAtaqueSorpresa) || otra->EstaOcupada()) {
        return false;
    }
    // Comes before the search for room: a victim already surrounded by this troop's own soldiers
    // may have no free place left and would otherwise be dropped in mid-fight.
    if (EstaAtacando(otra->DarHandle())) {
        return true;
    }
    const bool tortuga = FormacionConFlag(otra, FLAG_TORTUGA);
    bool acepta = false;
    for (const CLista<CUnidad*>::TNodo* nodo = const_cast<CTropa*>(otra)->DarUnidades().DarCabeza();
         nodo && !acepta; nodo = nodo->siguiente) {
        const CUnidad* unidad = nodo->elemento;
        // In a tortoise, soldiers without a row are not counted, so a free place beside one of
        // them does not open the troop to attack.
        const bool cuenta = !tortuga || unidad->DarFila() >= 0;
        acepta = cuenta && unidad->DarVida() > 0 && unidad->DarComportamiento() &&
                 unidad->DarComportamiento()->HayHuecoParaAtacar(tropa);
    }
    return acepta;
}

bool CComportamientoTropa::PuedeAtacarTropa(const CTropa* objetivo) const {
    if (!objetivo || !objetivo->DarComportamiento() ||
        !objetivo->DarComportamiento()->PuedeCombatir()) {
        return false;
    }
    // These abilities reach a troop that the troop cannot walk up to.
    for (const char* nombre :
         {NombreInterno("FRENESI"), NombreInterno("REZAR_ROBAR"), NombreInterno("CEGAR_TROPA")}) {
        if (tropa->DarControl().TieneHabilidadActiva(nombre)) {
            return true;
        }
    }
    // A troop that cannot move may still fight what its weapon reaches from where it stands.
    return tropa->PuedeMoverse() || EstaAlAlcance(objetivo, tropa->DarArma());
}

// The choice goes in order: the current target while it can be fought, then the ordered troop,
// then the nearest remembered threat, and at last an ordered structure or meadow cell. Null tells
// Combatir that there is nothing to fight.
CEnte* CComportamientoTropa::ElegirObjetivoActual() {
    if (tropa->DarProyectil()) {
        return nullptr;
    }
    CEnte* actual = BuscarEnte(idObjetivoActual);
    if (!tropa->DarArma()) {
        // Without a weapon of its own the troop can still act through its formation's weapons, and
        // then keeps the current target unexamined.
        return tropa->DarArmasFormacion() ? actual : nullptr;
    }
    const bool cuenta = actual && EsObjetivoAtacable(actual);
    if (cuenta && !actual->ComoTropa()) {
        return actual;
    }
    CTropa* elegida = nullptr;
    // With an order pending, a current target that no longer counts is passed over here, and the
    // ordered troop gets its turn below.
    if (DarIdObjetivo() == -1 || cuenta) {
        CTropa* tropaActual = actual ? actual->ComoTropa() : nullptr;
        if (tropaActual && PuedeAtacarTropa(tropaActual)) {
            // A troop that is moving and has no current target is left to its walk instead of
            // being turned to a threat.
            elegida = tropaActual;
        } else if (!actual && tropa->DarControl().DarEstado() != ESTADO_QUIETO) {
            return nullptr;
        }
    }
    if (!elegida) {
        CTropa* ordenada = BuscarTropa(DarIdObjetivo());
        elegida = ordenada && PuedeAtacarTropa(ordenada) ? ordenada : ConsultarAmenazas();
    }
    if (!elegida) {
        return RetomarObjetivoOrdenado();
    }
    if (elegida->DarNumUnidadesFormacion() == 0) {
        return nullptr;
    }
    tropa->CancelarFormacionPendiente();
    // The troop falls back to its order after another fight, so the switch goes through
    // PonerObjetivoActual for the attackers' lists and counters to follow.
    if (elegida->DarHandle() == DarIdObjetivo() && elegida->DarHandle() != idObjetivoActual) {
        PonerObjetivoActual(elegida->DarHandle(), false);
    }
    return elegida;
}

// A fight with a troop met on the way interrupts an ordered structure or grass cell without
// ending the order: once there is no troop to fight, the order's target is attacked again while
// it still counts, instead of the order being dropped with the fight.
CEnte* CComportamientoTropa::RetomarObjetivoOrdenado() {
    CEnte* ordenado = BuscarEnte(DarIdObjetivo());
    if (!ordenado || ordenado->ComoTropa() || !EsObjetivoAtacable(ordenado)) {
        return nullptr;
    }
    PonerObjetivoActual(ordenado->DarHandle(), false);
    return ordenado;
}

CTropa* CComportamientoTropa::ConsultarAmenazas() {
    // The threats are looked at once per period. In between null is returned even if some are
    // remembered, and the caller goes on to the ordered structure or cell.
    if (DarTicks() - tickAmenazas < kPeriodoAmenazas) {
        return nullptr;
    }
    tickAmenazas = DarTicks();
    CTropa* elegida = nullptr;
    float mejor = 0.0f;
    for (int i = 0; i < amenazas.DarNumElementos();) {
        CTropa* amenaza = BuscarTropa(amenazas[i]);
        if (!amenaza || !amenaza->DarComportamiento() ||
            !amenaza->DarComportamiento()->PuedeCombatir() || !EsObjetivoAtacable(amenaza)) {
            // The last entry moves into this place, so the index must not advance or that entry
            // would go unexamined.
            QuitarAmenazaEn(i);
            continue;
        }
        const float distancia = Distancia2En3D(tropa, amenaza);
        // The first threat that counts is the starting choice, and a later one must be both nearer
        // and pass the orientation test. With squared distances 100, 64 and 81 the second wins if
        // its orientation passes.
        if (!elegida || (distancia < mejor && PasaOrientacion(amenaza))) {
            elegida = amenaza;
            mejor = distancia;
        }
        ++i;
    }
    if (elegida && elegida->DarHandle() != idObjetivoActual) {
        PonerObjetivoActual(elegida->DarHandle(), false);
        flags &= ~FLAG_COMPORTAMIENTO_AL_ALCANCE;
    }
    return elegida;
}

bool CComportamientoTropa::PasaOrientacion(const CEnte* objetivo) const {
    if (tropa->DarIdMaquina() == -1 || !tropa->DarArma()) {
        return true;
    }
    const CUnidad* maquina = BuscarUnidad(tropa->DarIdMaquina());
    // With the machine gone there is no point to measure from, and a troop that can still move is
    // refused too.
    if (!maquina || tropa->PuedeMoverse()) {
        return false;
    }
    const float angulo = std::atan2(objetivo->DarPosicion3D().z - maquina->DarPosicion3D().z,
                                    objetivo->DarPosicion3D().x - maquina->DarPosicion3D().x);
    // The angle is measured from the x axis at the machine and must lie within half a radian,
    // about 29 degrees, to either side. A target 10 along x and 4 along z gives 0.38 and passes;
    // 10 and 6 give 0.54 and fail.
    return angulo > -0.5f && angulo < 0.5f && EstaAlAlcance(objetivo, tropa->DarArma());
}

// Fills the gap with the last entry, which avoids shifting the rest but changes the order. A loop
// that calls this has to look at the same index again.
void CComportamientoTropa::QuitarAmenazaEn(int indice) {
    const int ultimo = amenazas.DarNumElementos() - 1;
    amenazas[indice] = amenazas[ultimo];
    amenazas.QuitarEn(ultimo);
}

void CComportamientoTropa::SeguirObjetivo(CTropa* objetivo) {
    const CCivilizacion* propia = tropa->DarCivilizacion();
    const bool visto = (propia && objetivo->EsVisiblePara(propia->DarJugador())) ||
                       (flags & FLAG_COMPORTAMIENTO_VISTO) != 0;
    // The stored place follows the target when there is no order or when this is the ordered one.
    // A troop fought on the way does not overwrite it.
    const bool delOrden = DarIdObjetivo() == -1 || DarIdObjetivo() == objetivo->DarHandle();
    if (visto && delOrden) {
        // Updated only while the target is seen, so once sight is lost the fields keep the last
        // place it was seen at, which is what the brain receives below.
        lugarObjetivo = objetivo->DarPosicion2D();
        murallaObjetivo = MurallaDe(objetivo);
    }
    if (!visto) {
        // The brain goes after it: to its last place, and at it again once it shows.
        CCerebroTropa* cerebro = tropa->DarCerebro();
        if (delOrden && cerebro && !tropa->DarContenedorObjetivo() && tropa->DarIdMaquina() == -1) {
            cerebro->RecordarPerseguido(objetivo->DarHandle(),
                                        DarIdObjetivo() == objetivo->DarHandle(), lugarObjetivo,
                                        murallaObjetivo);
        }
        // Losing sight does not end a fight whose soldiers are still striking; the target is
        // dropped when they are not. A troop with a machine gets no such delay.
        const bool sigueLuchando = (flags & FLAG_COMPORTAMIENTO_ATACANDO) != 0 &&
                                   tropa->DarIdMaquina() == -1 && EstaAtacando(-1);
        if (!sigueLuchando) {
            if (tropa->DarIdMaquina() != -1 && tropa->DarControl().DarEstado() != ESTADO_QUIETO) {
                tropa->DarControl().Parar();
            }
            DejarDeAtacar(false);
            flags &= ~FLAG_COMPORTAMIENTO_TRABADA;
        }
    }
    // A troop going back to its master is let go even while it is in plain sight.
    if ((objetivo->DarFlags() & kTropaVolviendo) != 0) {
        DejarDeAtacar(true);
    }
}

void CComportamientoTropa::MantenerObjetivoOrdenado(CTropa* objetivo) {
    CEnte* actual = BuscarEnte(idObjetivoActual);
    if ((flags & FLAG_COMPORTAMIENTO_ATACANDO) != 0 && actual && tropa->DarIdMaquina() == -1) {
        if (HayUnidadEnContacto(actual)) {
            // The count starts again at each contact, so it takes more than kMaxTicksSinContacto
            // ticks in a row without it to drop the current target. The order itself is kept, and
            // the troop can return to it.
            ticksSinContacto = 0;
        } else if (++ticksSinContacto > kMaxTicksSinContacto) {
            flags &= ~(FLAG_COMPORTAMIENTO_ATACANDO | FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO);
            PonerObjetivoActual(-1, false);
            objetivo = nullptr;
        }
    }
    const uint32_t avanzando = FLAG_COMPORTAMIENTO_AL_ALCANCE | FLAG_COMPORTAMIENTO_ATACANDO;
    // A target that is not the ordered one is dropped while it is neither within reach nor under
    // attack, so it cannot draw the troop away from its order. A lock or a movable formation lifts
    // this rule.
    if ((flags & FLAG_COMPORTAMIENTO_TRABADA) == 0 && idObjetivoActual != -1 &&
        idObjetivoActual != DarIdObjetivo() && !FormacionConFlag(tropa, FLAG_MOVIBLE) &&
        (flags & avanzando) == 0) {
        PonerObjetivoActual(-1, false);
        objetivo = nullptr;
    }
    if (!objetivo || objetivo->DarHandle() != idObjetivoActual ||
        idObjetivoActual == DarIdObjetivo()) {
        return;
    }
    const CComportamientoTropa* suyo = objetivo->DarComportamiento();
    // The two troops are fighting each other, so the countdown to changing targets starts anew.
    if (suyo && suyo->DarIdObjetivoActual() == tropa->DarHandle()) {
        cuentaCambioObjetivo = kCuentaCambioObjetivo;
        return;
    }
    if (--cuentaCambioObjetivo != 0 || amenazas.DarNumElementos() == 0) {
        return;
    }
    const CTropa* primera = BuscarTropa(amenazas[0]);
    if (primera && EsObjetivoAtacable(primera)) {
        // Given the old target's id before the switch, this leaves the soldiers fighting that
        // troop alone and releases the others, who are then free for the new target.
        LiberarUnidades(idObjetivoActual);
        PonerObjetivoActual(amenazas[0], false);
        amenazas.QuitarEn(0);
    }
}

bool CComportamientoTropa::HayUnidadEnContacto(const CEnte* objetivo) const {
    const CTropa* tropaObjetivo = const_cast<CEnte*>(objetivo)->ComoTropa();
    const bool estructura = const_cast<CEnte*>(objetivo)->ComoEstructura() != nullptr;
    // A ranged troop or one in a mobile formation counts as in contact with a structure by having
    // it as target. Melee soldiers need a blow under way, because having the target may still mean
    // walking towards it.
    const bool atacaLejos = EsADistancia(tropa->DarArma()) ||
                            (tropa->DarFormacion() && tropa->DarFormacion()->movilidad ==
                                                          MOVILIDAD_MOVIL);
    bool contacto = false;
    ParaCadaUnidad([&](CUnidad* unidad) {
        const CComportamientoUnidad* suyo = unidad->DarComportamiento();
        // ParaCadaUnidad cannot be stopped early, so once contact is found the remaining soldiers
        // are skipped here.
        if (contacto || !suyo) {
            return;
        }
        // A soldier busy with an ability counts as contact whatever its target is, so the timeout
        // does not cut the ability short.
        if (suyo->DarHabilidad()) {
            contacto = true;
            return;
        }
        CEnte* suObjetivo = BuscarEnte(suyo->DarIdObjetivo());
        if (!suObjetivo) {
            return;
        }
        const CUnidad* rival = suObjetivo->ComoUnidad();
        if (rival) {
            contacto = tropaObjetivo && rival->DarTropa() == tropaObjetivo;
        } else if (estructura && suObjetivo == objetivo) {
            contacto = atacaLejos || (suyo->DarFlags() & FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO) != 0;
        } else {
            contacto = suObjetivo->DarTipo() == TIPO_CASILLA_PRADERA;
        }
    });
    return contacto;
}

void CComportamientoTropa::DepurarAmenazas() {
    // Without a weapon there is no range to measure with, so the list is left as it is.
    if (!tropa->DarArma()) {
        return;
    }
    const bool enMuralla = MurallaDe(tropa) != -1;
    const float alcance = tropa->DarArma()->rangoMax + 4.0f;
    for (int i = 0; i < amenazas.DarNumElementos();) {
        const CTropa* amenaza = BuscarTropa(amenazas[i]);
        bool queda = amenaza != nullptr;
        if (queda) {
            // A troop on a wall without a ranged weapon forgets threats on the ground, unless one
            // is its ordered target.
            const bool lugar = !enMuralla || MurallaDe(amenaza) != -1 ||
                               amenaza->DarHandle() == DarIdObjetivo() ||
                               EsADistancia(tropa->DarArma());
            const float distancia = DistanciaPlano2(tropa, amenaza);
            const CComportamientoTropa* suyo = amenaza->DarComportamiento();
            // A threat aiming at this troop stays at whatever distance. Others stay within 8 units
            // or range plus 4, whichever is larger: range 3 gives 7, so 8 decides, while range 10
            // gives 14.
            const bool cerca = (suyo && suyo->DarIdObjetivoActual() == tropa->DarHandle()) ||
                               distancia < 64.0f || distancia < alcance * alcance;
            queda = lugar && cerca;
        }
        if (queda) {
            ++i;
        } else {
            QuitarAmenazaEn(i);
        }
    }
}

void CComportamientoTropa::AnotarAmenaza(const CTropa* amenaza) {
    if (!amenaza) {
        return;
    }
    // A threat on ground this troop may not enter cannot be walked up to, so a quiet troop steps
    // back from it. The threat is remembered all the same.
    if (PuedeApartarse() && !EsTransitableParaTropa(amenaza->DarPosicion2D())) {
        ApartarseDe(amenaza);
    }
    for (int i = 0; i < amenazas.DarNumElementos(); ++i) {
        // One entry per troop is enough; repeated sightings would fill the list with the same id.
        if (amenazas[i] == amenaza->DarHandle()) {
            return;
        }
    }
    (void)amenazas.Insertar(amenaza->DarHandle(), -1);
}

bool CComportamientoTropa::PuedeReaccionar() const {
    return (flags & (FLAG_COMPORTAMIENTO_TRABADA | FLAG_COMPORTAMIENTO_ATACANDO)) == 0 &&
           MurallaDe(tropa) == -1 && tropa->DarControl().DarEstado() == ESTADO_QUIETO;
}

// A troop that an action or an order keeps from engaging (the brain's busy flag) is on its way to
// a point it must reach: stepping aside in the one quiet tick it stands there loses the point.
bool CComportamientoTropa::PuedeApartarse() const {
    const CCerebroTropa* cerebro = tropa->DarCerebro();
    return PuedeReaccionar() &&
           !(cerebro && (cerebro->DarFlags() & CEREBRO_SIN_ENFRENTAMIENTO) != 0);
}

void CComportamientoTropa::ApartarseDe(const CTropa* amenaza) {
    const CMapaLogico* mapa = tropa->DarMapa();
    const TVector2D aqui = tropa->DarPosicion2D();
    const TVector2D lejos = aqui.Diferencia(amenaza->DarPosicion2D());
    const float largo = lejos.Modulo();
    // A threat on the troop's own point gives no line to step along.
    if (!mapa || largo <= 0.0f) {
        return;
    }
    // Tries the longest step first and takes the first point the troop may enter. With the threat
    // at (0, 0) and the troop at (3, 4), the step of 4 leads to (5.4, 7.2). If no point fits, the
    // troop stays.
    for (const float paso : {4.0f, 3.0f, 2.0f, 1.0f}) {
        TVector2D punto = aqui.Sumar(lejos.Escalar(paso / largo));
        // The point is adjusted to the map before the test, so what is tested is the point the
        // order will use.
        mapa->AjustarPunto(&punto);
        if (EsTransitableParaTropa(punto)) {
            (void)tropa->DarControl().OrdenMover(punto, -1, false, 0, 1);
            return;
        }
    }
}

void CComportamientoTropa::AvisarFuego(const CEnte* ente) {
    if (!tropa || !ente || !PuedeReaccionar()) {
        return;
    }
    CEnte* fuego = const_cast<CEnte*>(ente);
    // Burning matters here for meadow cells and bridges; a notice about something else moves
    // nobody.
    if (fuego->DarTipo() == TIPO_CASILLA_PRADERA) {
        HuirDeCasilla(fuego->DarPosicion2D());
    } else if (CEstructura* estructura = fuego->ComoEstructura();
               estructura && estructura->DarTipoEstructura() == PUENTE) {
        HuirDeEstructura(*estructura);
    }
}

// East, north, west and south of the burning cell, the first point the troop may enter that is
// not burning grass as its side knows the meadows.
void CComportamientoTropa::HuirDeCasilla(const TVector2D& casilla) {
    const CMapaLogico* mapa = tropa->DarMapa();
    if (!mapa) {
        return;
    }
    // A quarter turn in radians. Around a cell at (20, 20) the points tried are about (24, 20),
    // (20, 24), (16, 20) and (20, 16).
    const float giro = 6.283185f * 90.0f * (1.0f / 360.0f);
    for (int i = 0; i < 4; ++i) {
        const float angulo = giro * static_cast<float>(i);
        TVector2D punto = CrearVector2D(casilla.x + kDistanciaHuidaFuego * std::cos(angulo),
                                        casilla.z + kDistanciaHuidaFuego * std::sin(angulo));
        mapa->AjustarPunto(&punto);
        if (EsTransitableParaTropa(punto) && !EsCasillaArdiendo(punto)) {
            (void)tropa->DarControl().OrdenMover(punto, -1, false, 0, 1);
            return;
        }
    }
}

bool CComportamientoTropa::EsCasillaArdiendo(const TVector2D& punto) const {
    CMundo* mundo = tropa->DarMundo();
    const CCivilizacion* propia = tropa->DarCivilizacion();
    if (!mundo || !propia) {
        // Without a world or a civilization nothing can be asked about the meadow, so the point
        // counts as not burning and HuirDeCasilla may take it.
        return false;
    }
    // Meadows number the civilizations from 1.
    const int numero = propia->DarJugador() + 1;
    const CZonaPradera* pradera = mundo->DarZonaPraderaEnPunto(punto, numero);
    const CEnteCasilla* casilla =
        pradera ? pradera->DarEnteCasillaEn(static_cast<int>(punto.x), static_cast<int>(punto.z),
                                            numero)
                : nullptr;
    return casilla && casilla->EstaArdiendo();
}

// Away from the burning structure: beyond its point nearest the troop by half that point's
// distance from the structure.
void CComportamientoTropa::HuirDeEstructura(const CEstructura& estructura) {
    const CMapaLogico* mapa = tropa->DarMapa();
    if (!mapa) {
        return;
    }
    TVector2D cercano = estructura.DarPosicion2D();
    estructura.DarPosicion(tropa, &cercano, nullptr);
    // With the structure at (10, 10) and its point nearest the troop at (14, 10), the difference
    // is (4, 0) and the troop is sent to (16, 10).
    TVector2D punto = cercano.Sumar(cercano.Diferencia(estructura.DarPosicion2D()).Escalar(0.5f));
    mapa->AjustarPunto(&punto);
    (void)tropa->DarControl().OrdenMover(punto, -1, false, 0, 1);
}

bool CComportamientoTropa::PuedeElegirAmenaza() const {
    const CCerebroTropa* cerebro = tropa->DarCerebro();
    const uint32_t actitud = cerebro ? cerebro->DarFlags() : 0;
    // Choosing is closed to a troop made up entirely of specials, to one still entering a
    // container, to one with a machine on the defensive, and to one the brain marks as busy.
    return tropa->DarNumEspeciales() != tropa->DarUnidades().DarNumElementos() &&
           !(tropa->DarContenedorObjetivo() && !tropa->DarEnPlazas()) &&
           !(tropa->DarIdMaquina() != -1 && (actitud & CEREBRO_DEFENSIVO) != 0) &&
           (actitud & CEREBRO_SIN_ENFRENTAMIENTO) == 0 &&
           (actitud & (CEREBRO_OFENSIVO | CEREBRO_DEFENSIVO)) != 0;
}

void CComportamientoTropa::ElegirAmenaza() {
    if (!PuedeElegirAmenaza()) {
        return;
    }
    while (amenazas.DarNumElementos() > 0) {
        const int32_t id = amenazas[0];
        // The entry leaves the list before it is judged, so a rejected threat is forgotten and has
        // to be noted again through AnotarAmenaza.
        amenazas.QuitarEn(0);
        const CTropa* amenaza = BuscarTropa(id);
        if (amenaza && amenaza->DarComportamiento() &&
            amenaza->DarComportamiento()->PuedeCombatir() && EsObjetivoAtacable(amenaza)) {
            PonerObjetivoActual(id, false);
            PonerEnCombateRaiz(true);
            return;
        }
    }
}

// The current target and the ordered one are replaced independently, since either may hold the old
// id without the other.
void CComportamientoTropa::SustituirObjetivo(int32_t viejo, int32_t nuevo) {
    if (idObjetivoActual == viejo) {
        PonerObjetivoActual(nuevo, false);
    }
    if (DarIdObjetivo() == viejo) {
        PonerIdObjetivo(nuevo);
    }
}

// --- queries ---

bool CComportamientoTropa::EstaAtacando(int32_t id) const {
    // For a troop with a machine the troop's own flag answers. Otherwise the soldiers' targets
    // decide, and -1 asks about a target of whatever identity.
    if (tropa->DarIdMaquina() != -1 && (id == -1 || id == idObjetivoActual)) {
        return (flags & FLAG_COMPORTAMIENTO_ATACANDO) != 0;
    }
    bool atacando = false;
    ParaCadaUnidad([&](CUnidad* unidad) {
        const CComportamientoUnidad* suyo = unidad->DarComportamiento();
        if (atacando || !suyo || !suyo->TieneObjetivo()) {
            return;
        }
        CEnte* objetivo = BuscarEnte(suyo->DarIdObjetivo());
        if (!objetivo) {
            return;
        }
        if (const CUnidad* rival = objetivo->ComoUnidad()) {
            // A soldier aims at a single rival soldier, so the comparison goes through the rival's
            // troop to match the troop id asked for.
            atacando = id == -1 || (rival->DarTropa() && rival->DarTropa()->DarHandle() == id);
        } else if (objetivo->ComoEstructura() || objetivo->DarTipo() == TIPO_CASILLA_PRADERA) {
            atacando = id == -1 || objetivo->DarHandle() == id;
        }
    });
    return atacando;
}

bool CComportamientoTropa::EstaSiendoAtacada() const {
    CComportamientoTropa* propio = const_cast<CComportamientoTropa*>(this);
    for (int32_t i = 0; i < DarNumAtacantes(); ++i) {
        if (NosGolpea(BuscarTropa(propio->DarAtacante(i)))) {
            return true;
        }
    }
    return false;
}

// Having this troop as target is not enough: the other must also be attacking, so one still on its
// way does not count. Null gives false.
bool CComportamientoTropa::NosGolpea(const CTropa* otra) const {
    const CComportamientoTropa* suyo = otra ? otra->DarComportamiento() : nullptr;
    return suyo && suyo->TieneObjetivo() && (suyo->DarFlags() & FLAG_COMPORTAMIENTO_ATACANDO) &&
           suyo->DarIdObjetivoActual() == tropa->DarHandle();
}

// A melee troop cannot answer a ranged striker from where it stands, hence the second half.
// CumpleCorrea uses this to let a held troop fight beyond its leash.
bool CComportamientoTropa::Responde(const CTropa* otra) const {
    return NosGolpea(otra) && (tropa->AtacaADistancia() || !otra->AtacaADistancia());
}

bool CComportamientoTropa::RespondeASuObjetivo() const {
    return EstaEnCombate() && Responde(BuscarTropa(idObjetivoActual));
}

bool CComportamientoTropa::TropaLibre() const {
    return tropa && !tropa->EstaOcupada();
}

bool CComportamientoTropa::PuedeCombatir() const {
    const CCivilizacion* civilizacion = tropa ? tropa->DarCivilizacion() : nullptr;
    // A troop without a civilization can still fight, as there is no defeat to stop it. TropaLibre
    // covers the missing troop.
    return TropaLibre() && !(civilizacion && civilizacion->EstaDerrotada());
}

// One living, visible soldier is enough. The unnamed argument has no effect.
bool CComportamientoTropa::VeAlgunaUnidad(const CTropa* otra, bool) const {
    const CCivilizacion* propia = tropa ? tropa->DarCivilizacion() : nullptr;
    if (!otra || !propia) {
        return false;
    }
    for (const CLista<CUnidad*>::TNodo* nodo = const_cast<CTropa*>(otra)->DarUnidades().DarCabeza();
         nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->DarVida() > 0 && nodo->elemento->EsVisiblePara(propia->DarJugador())) {
            return true;
        }
    }
    return false;
}

bool CComportamientoTropa::ObjetivoEsEstructura() const {
    const CEnte* objetivo = BuscarEnte(idObjetivoActual);
    return objetivo && const_cast<CEnte*>(objetivo)->ComoEstructura();
}

bool CComportamientoTropa::FaltaDotacion() const {
    // Applies to a troop assigned to a machine: with a minimum of 3 and 2 soldiers in formation
    // the crew is short, and with 3 it is complete.
    return tropa->DarIdMaquina() != -1 && tropa->DarFormacion() &&
           tropa->DarNumUnidadesFormacion() < tropa->DarFormacion()->minimoUnidadesAtaque;
}

bool CComportamientoTropa::PuedeUnirse(const CUnidad* unidad) const {
    // While the troop is building, a soldier who is building too does not join; outside building
    // work nobody is kept out.
    return !tropa->DarControl().EstaConstruyendo() ||
           (unidad->DarFlags() & FLAG_UNIDAD_CONSTRUYENDO) == 0;
}

// The soldier asked about does not matter: the answer is the troop's own angle, or 0 without a
// troop.
float CComportamientoTropa::DarOrientacionUnidad(const CUnidad*) const {
    return tropa ? tropa->DarAngulo() : 0.0f;
}

// --- soldiers ---

template <class F>
void CComportamientoTropa::ParaCadaUnidad(F&& hacer) const {
    // The next link is read after the callback returns, so the callback must not take the soldier
    // out of the troop's list. There is no early stop, and the troop must not be null.
    for (CLista<CUnidad*>::TNodo* nodo = tropa->DarUnidades().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        hacer(nodo->elemento);
    }
}

void CComportamientoTropa::DetenerUnidades() {
    // While the troop has a projectile, soldiers without a target are stopped too; otherwise those
    // with nothing to stop are left out.
    const bool todas = tropa->DarProyectil() != nullptr;
    ParaCadaUnidad([&](CUnidad* unidad) {
        CComportamientoUnidad* suyo = unidad->DarComportamiento();
        if (suyo && (todas || suyo->TieneObjetivo())) {
            suyo->DejarDeAtacar();
        }
    });
}

void CComportamientoTropa::LiberarUnidades(int32_t idTropa) {
    ParaCadaUnidad([&](CUnidad* unidad) {
        CComportamientoUnidad* suyo = unidad->DarComportamiento();
        if (!suyo || suyo->DarIdObjetivo() == -1) {
            return;
        }
        const CUnidad* rival = BuscarUnidad(suyo->DarIdObjetivo());
        // Soldiers attacking a structure or a meadow cell are released as well, because
        // BuscarUnidad returns null for their target.
        if (!rival || !rival->DarTropa() || rival->DarTropa()->DarHandle() != idTropa) {
            suyo->DejarDeAtacar();
        }
    });
}

CEnte* CComportamientoTropa::BuscarEnte(int32_t id) const {
    // Every lookup by id ends up here, so -1, a missing troop and a missing world all give null,
    // and callers need just the one null check.
    if (id == -1 || !tropa || !tropa->DarMundo()) {
        return nullptr;
    }
    return tropa->DarMundo()->DarTablaEntes().BuscarHandle(id);
}

CTropa* CComportamientoTropa::BuscarTropa(int32_t id) const {
    CEnte* ente = BuscarEnte(id);
    return ente ? ente->ComoTropa() : nullptr;
}

CUnidad* CComportamientoTropa::BuscarUnidad(int32_t id) const {
    CEnte* ente = BuscarEnte(id);
    return ente ? ente->ComoUnidad() : nullptr;
}

// --- the prepared projectile and friendly fire ---

void CComportamientoTropa::PonerProyectilPreparado(CProyectil* nuevo) {
    // The behaviour owns the prepared projectile and destroys the one it replaces. Without the
    // comparison, setting the same one again would destroy it and keep its dangling pointer.
    if (nuevo != proyectilPreparado) {
        DestruirProyectil(proyectilPreparado);
        proyectilPreparado = nuevo;
    }
}

void CComportamientoTropa::ActualizarFuegoAliado() {
    if (fuegoAliado) {
        fuegoAliado->Actualizar();
    }
}

// --- save and load ---

int CComportamientoTropa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    // The same sequence serves for saving and loading, so the order of these steps is the file
    // format. The first failure skips the rest, and the closing block mark is passed only after
    // success.
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CComportamiento::Serializar(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarProyectilPropio(archivo, contexto, &proyectilPreparado);
    }
    if (resultado == 0) {
        resultado = SerializarCampos(archivo);
    }
    if (resultado == 0) {
        resultado = SerializarAmenazas(archivo);
    }
    if (resultado == 0) {
        resultado = SerializarAgresores(archivo);
    }
    if (resultado == 0) {
        // These five come after the aggressors in the file; adding them to the list in
        // SerializarCampos would shift the data that follows.
        int32_t* enteros[] = {&unidadesEnCombate, &idTropaProtegidaPendiente, &proyectilesEnVuelo,
                              &disparos, &disparosBloqueados};
        for (int32_t* entero : enteros) {
            if (resultado == 0 && archivo->SerializarBytes(entero, 4, 1) != 0) {
                resultado = 1;
            }
        }
    }
    if (resultado == 0) {
        resultado = SerializarContactos(archivo);
    }
    if (resultado == 0) {
        resultado = SerializarFuegoAliado(archivo, contexto);
    }
    if (resultado == 0 && !archivo->Escribiendo()) {
        // On loading, the troop is attached once the whole state has been read.
        // SerializarFuegoAliado therefore takes it from the context and not from this field.
        tropa = contexto->DarTropa();
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

int CComportamientoTropa::SerializarCampos(CArchivo* archivo) {
    // The entries are handled as raw four-byte values, so a field added here must be four bytes
    // wide, and its place in the list fixes its place in the file.
    void* enteros[] = {&flags, &cuentaQuieta, &cuentaCambioObjetivo, &ticksSinContacto,
                       &palabraReservada, &tickReposicion, &cuentaAproximacion, &tickAmenazas,
                       &contadorReservado, &ultimoAvisoDanyo, &idObjetivoActual, &cuentaContacto,
                       &idTropaProtegida, &cuentaProteccion, &numProtectores, &indiceProtector,
                       &estadoMaquina};
    for (void* entero : enteros) {
        if (archivo->SerializarBytes(entero, 4, 1) != 0) {
            return 1;
        }
    }
    TVector2D* puntos[] = {&puntoGuardia, &metaProteccion, &lugarObjetivo};
    for (TVector2D* punto : puntos) {
        if (SerializarPunto(archivo, punto) != 0) {
            return 1;
        }
    }
    return archivo->SerializarBytes(&murallaObjetivo, 4, 1) != 0 ? 1 : 0;
}

int CComportamientoTropa::SerializarAmenazas(CArchivo* archivo) {
    // Loading starts from a fresh vector, so the count read next is the final number of threats.
    if (!archivo->Escribiendo() && amenazas.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        return 1;
    }
    int32_t cuenta = amenazas.DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0 ||
        (!archivo->Escribiendo() && !CuentaLegible(archivo, cuenta, 4))) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; ++i) {
        int32_t id = archivo->Escribiendo() ? amenazas[i] : -1;
        if (archivo->SerializarBytes(&id, 4, 1) != 0 ||
            (!archivo->Escribiendo() && amenazas.Insertar(id, i) != 0)) {
            return 1;
        }
    }
    return 0;
}

namespace {

// One aggressor record in its own block.
int SerializarAgresor(CArchivo* archivo, TAgresor* agresor) {
    if (SaltarBloqueArchivo(archivo) != 0 || archivo->SerializarBytes(&agresor->idTropa, 4, 1) != 0 ||
        archivo->SerializarBytes(&agresor->cuenta, 4, 1) != 0) {
        return 1;
    }
    return SaltarBloqueArchivo(archivo);
}

// One contact record in its own block: the troop's id, then its soldiers' ids.
int SerializarContacto(CArchivo* archivo, TContactoTropa* contacto) {
    if (SaltarBloqueArchivo(archivo) != 0 ||
        archivo->SerializarBytes(&contacto->idTropa, 4, 1) != 0) {
        return 1;
    }
    CVectorDinamico<int32_t>& unidades = contacto->unidades;
    int32_t cuenta = unidades.DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0 ||
        (!archivo->Escribiendo() && !CuentaLegible(archivo, cuenta, 4))) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; ++i) {
        int32_t id = archivo->Escribiendo() ? unidades[i] : -1;
        // The soldiers' vector must already be initialised when loading, which SerializarContactos
        // does before it calls this.
        if (archivo->SerializarBytes(&id, 4, 1) != 0 ||
            (!archivo->Escribiendo() && unidades.Insertar(id, -1) != 0)) {
            return 1;
        }
    }
    return SaltarBloqueArchivo(archivo);
}

}  // namespace

int CComportamientoTropa::SerializarAgresores(CArchivo* archivo) {
    if (!archivo->Escribiendo()) {
        // The records of the previous state are deleted before the list is reset, since afterwards
        // nothing would point to them.
        for (CLista<TAgresor*>::TNodo* nodo = agresores.DarCabeza(); nodo; nodo = nodo->siguiente) {
            delete nodo->elemento;
        }
        agresores.Init();
    }
    int32_t cuenta = agresores.DarNumElementos();
    // The 8 matches the two four-byte fields that SerializarAgresor stores for a record.
    if (archivo->SerializarEntero32(&cuenta) != 0 ||
        (!archivo->Escribiendo() && !CuentaLegible(archivo, cuenta, 8))) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (CLista<TAgresor*>::TNodo* nodo = agresores.DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (SerializarAgresor(archivo, nodo->elemento) != 0) {
                return 1;
            }
        }
        return 0;
    }
    for (int32_t i = 0; i < cuenta; ++i) {
        TAgresor* agresor = new (std::nothrow) TAgresor();
        if (!agresor || SerializarAgresor(archivo, agresor) != 0 || !agresores.Anyadir(agresor)) {
            // This record has not entered the list, so it is freed here; those added earlier
            // belong to the list and are freed by LiberarMemorias. Deleting null after a failed
            // allocation has no effect.
            delete agresor;
            return 1;
        }
    }
    return 0;
}

int CComportamientoTropa::SerializarContactos(CArchivo* archivo) {
    if (!archivo->Escribiendo()) {
        for (int i = 0; i < contactos.DarNumElementos(); ++i) {
            delete contactos[i];
        }
        if (contactos.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
            return 1;
        }
    }
    int32_t cuenta = contactos.DarNumElementos();
    // An entry may consist of just its presence mark, hence the minimum of 1 here.
    if (archivo->SerializarEntero32(&cuenta) != 0 ||
        (!archivo->Escribiendo() && !CuentaLegible(archivo, cuenta, 1))) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; ++i) {
        TContactoTropa* contacto = archivo->Escribiendo() ? contactos[i] : nullptr;
        // A null entry is saved as absent and skipped on loading, so positions can shift: three
        // entries with an empty one in the middle come back as two.
        bool presente = contacto != nullptr;
        if (archivo->SerializarBool(&presente) != 0) {
            return 1;
        }
        if (!presente) {
            continue;
        }
        if (archivo->Escribiendo()) {
            if (SerializarContacto(archivo, contacto) != 0) {
                return 1;
            }
            continue;
        }
        contacto = new (std::nothrow) TContactoTropa();
        // The order of the conditions matters: the record's vector is initialised before it is
        // filled, and the record joins contactos only when read in full. Until then it is freed
        // here.
        if (!contacto || contacto->unidades.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0 ||
            SerializarContacto(archivo, contacto) != 0 || contactos.Insertar(contacto, -1) != 0) {
            delete contacto;
            return 1;
        }
    }
    return 0;
}

int CComportamientoTropa::SerializarFuegoAliado(CArchivo* archivo,
                                                 CContextoSerializacion* contexto) {
    bool presente = fuegoAliado != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // The object is replaced even if one already exists, so that after loading it is present
        // or absent just as the file says.
        delete fuegoAliado;
        fuegoAliado = presente ? new (std::nothrow) CComprobacionFuegoAliado(contexto->DarTropa())
                               : nullptr;
        if (presente && !fuegoAliado) {
            return 1;
        }
    }
    if (!presente) {
        return 0;
    }
    if (fuegoAliado->Serializar(archivo, contexto) != 0) {
        return 1;
    }
    // Reached after saving as well as after loading, so the check is active in both cases.
    fuegoAliado->PonerActiva(true);
    return 0;
}
