/*
 * Keeps a set of AI troops acting together under one current action. Members hold troop handles,
 * which are looked up again when the troop is needed; a dead troop's member stays listed until
 * Update purges it. An order builds an action, initialises it and hands it to PonerAccion, which
 * destroys the one before; Update then steps it. The group also owns its movement controller and
 * its options, which fall back on the brain's. Init or a load has to come before use, and End
 * stops the troops and frees what the group owns.
 */
#include "ai/groups/Batallon.h"

#include <algorithm>
#include <new>
#include <vector>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/groups/AccionBatallon.h"
#include "ai/groups/AccionEscaramuza.h"
#include "ai/groups/AccionMoverPorRuta.h"
#include "ai/groups/AccionReunirYMover.h"
#include "ai/groups/AccionesDirectas.h"
#include "ai/groups/AccionesPorTropa.h"
#include "ai/groups/MovimientoGrupo.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "base/Archivo.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/TiposTropa.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "troops/Ruta.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"
#include "world/Zona.h"

namespace {

// The winning margin of a group without a brain.
constexpr float kVentajaGanandoSinCerebro = 1.2f;
// How the troop is tied to a structure that Detener makes let it go: assigned, walking in, or
// held other than first.
constexpr uint32_t kRelacionesSoltar = RELACION_ESTRUCTURA_ASIGNADA |
                                       RELACION_ESTRUCTURA_SEGUNDA | RELACION_ESTRUCTURA_OTRA;
// The formations a stopped or disengaged troop leaves for its standard one.
constexpr uint32_t kFormacionesFijas = FLAG_TORTUGA | FLAG_PLANTADA;
// The least bytes of a saved member: handle, flags, the pair's presence, the place block and the
// instruction block.
constexpr int64_t kBytesMiembroMinimo = 4 + 4 + 1 + 54 + 52;
// Squared distance within which the group stands at a route's start.
constexpr float kDistancia2InicioRuta = 16.0f;

// This and the helpers below do nothing once the result is non-zero, so a record can be written as
// a flat run of calls whose first error comes out at the end.
void Paso(CArchivo* archivo, int* resultado) {
    if (*resultado == 0) {
        *resultado = SaltarBloqueArchivo(archivo);
    }
}

void Pasar32(CArchivo* archivo, int* resultado, void* valor) {
    SerializarSiOk32(archivo, nullptr, resultado, valor);
}

void PasarBool(CArchivo* archivo, int* resultado, bool* valor) {
    if (*resultado == 0) {
        *resultado = archivo->SerializarBool(valor);
    }
}

void PasarPunto(CArchivo* archivo, int* resultado, TVector2D* punto) {
    if (*resultado == 0) {
        *resultado = SerializarPunto(archivo, punto);
    }
}

void PasarFinito(CArchivo* archivo, int* resultado, float* valor) {
    if (*resultado == 0) {
        *resultado = SerializarFinito(archivo, valor);
    }
}

// Serves the current and the previous instruction, for reading and writing alike; the archive's
// mode gives the direction, so this order is the layout.
int SerializarInstruccion(TInstruccionMiembro* instruccion, CArchivo* archivo) {
    int resultado = SaltarBloqueArchivo(archivo);
    Pasar32(archivo, &resultado, &instruccion->tipo);
    Pasar32(archivo, &resultado, &instruccion->id);
    PasarPunto(archivo, &resultado, &instruccion->punto);
    PasarPunto(archivo, &resultado, &instruccion->punto2);
    Paso(archivo, &resultado);
    return resultado;
}

// Changes only the engagement bit and writes the other locks back as they were, so locks set for
// other reasons survive.
void Marcar(CTropa* tropa, bool marcar) {
    const uint32_t bloqueos = tropa->DarBloqueos();
    tropa->PonerBloqueos(marcar ? bloqueos | BLOQUEO_ENFRENTAMIENTO
                                : bloqueos & ~BLOQUEO_ENFRENTAMIENTO);
}

bool EnFormacionFija(const CTropa* tropa) {
    const CDefFormacion* formacion = tropa->DarFormacion();
    return formacion && (formacion->flags & kFormacionesFijas) != 0;
}

// No bit of the first mask may be set and the whole second mask must be. The value 5 with masks 2
// and 4 passes, since 5 & 2 is 0 and 5 & 4 is 4; two zero masks let anything through.
bool Cumple(uint32_t valor, uint32_t excluir, uint32_t requerir) {
    return (valor & excluir) == 0 && (valor & requerir) == requerir;
}

}  // namespace

int32_t CompararPotencias(int32_t propia, int32_t enemiga, float ventaja) {
    // No enemy power has its own answer; without this test the threshold would be 0 and the result
    // 1.
    if (enemiga == 0) {
        return 0;
    }
    // The threshold is cut down to a whole number: a margin of 1.2 against 7 gives 8.4, hence 8.
    // An own power of 8 then returns 1, and 7 returns 2.
    const auto umbral = static_cast<int32_t>(ventaja * static_cast<float>(enemiga));
    return propia < umbral ? 2 : 1;
}

// Also works after an earlier End or a load that broke off: the group is inactive then, so the
// troops are not stopped, but the memory is still freed.
CBatallon::~CBatallon() { End(); }

// --- life cycle and membership ---

int CBatallon::Init(CMundo* nuevoMundo, CCerebroIA* nuevoCerebro,
                    CCivilizacion* nuevaCivilizacion) {
    // Must precede the new world and brain, because stopping the old members looks their troops up
    // in the old world.
    End();
    mundo = nuevoMundo;
    cerebro = nuevoCerebro;
    civilizacion = nuevaCivilizacion;
    flags = 0;
    parametros = new (std::nothrow) CParejaBandosGrupo;
    movimiento = new (std::nothrow) CMovimientoGrupo;
    // If just one of the two could be allocated, Liberar frees it; the group stays inactive.
    if (!parametros || !movimiento) {
        Liberar();
        return 1;
    }
    (void)parametros->Init();
    // An inactive controller only never engages; the group still works.
    (void)movimiento->Init(mundo, this, true);
    // From here on End has troops to stop and unmark.
    activo = true;
    return 0;
}

void CBatallon::End() {
    if (activo) {
        // Stopping and unmarking go through the member list, so both have to happen before Liberar
        // deletes it.
        Detener();
        MarcarTropas(false);
        activo = false;
    }
    Liberar();
}

void CBatallon::Liberar() {
    // The action goes first because actions work on the member list, which is deleted next.
    PonerAccion(nullptr);
    for (auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        delete nodo->elemento->parametros;
        delete nodo->elemento;
    }
    // The records were deleted by hand above; what is left in the list is dangling pointers, so it
    // has to be emptied at once.
    miembros.Vaciar();
    delete parametros;
    parametros = nullptr;
    if (movimiento) {
        movimiento->End();
        delete movimiento;
        movimiento = nullptr;
    }
}

// Takes over nuevos in any case: it is deleted when the troop is refused or memory runs out, and
// otherwise belongs to the member. The caller must not use or free it afterwards.
void CBatallon::AnyadirTropa(int32_t idTropa, CParejaBandosTropa* nuevos) {
    CTropa* tropa = BuscarTropaViva(mundo, idTropa);
    // Refusing a troop that is already a member keeps each handle in the list once, which the
    // searches that stop at the first match rely on.
    if (!tropa || (tropa->DarFlags() & FLAG_TROPA_SIN_RESALTE) != 0 || ContieneTropa(idTropa)) {
        delete nuevos;
        return;
    }
    auto* miembro = new (std::nothrow) TMiembroBatallon;
    CParejaBandosTropa* propios = nuevos ? nuevos : new (std::nothrow) CParejaBandosTropa;
    // Adding to the list is the last test, so on any failure here the list holds nothing of the
    // new member and both records can be deleted; deleting a null one does nothing.
    if (!miembro || !propios || !miembros.Anyadir(miembro)) {
        delete miembro;
        delete propios;
        return;
    }
    if (!nuevos) {
        (void)propios->Init();
    }
    miembro->idTropa = idTropa;
    miembro->parametros = propios;
    // The position on joining is more than a record: the per-troop destinations action uses it as
    // the place of a member that has no destination.
    miembro->puntoReferencia = tropa->DarPosicion2D();
    miembro->ultimaPosicion = miembro->puntoReferencia;
    // The action is told last, when the record is complete and in the list, because it may look at
    // the id and write a place into it.
    if (accion) {
        accion->TropaAnyadida(miembro);
    }
}

void CBatallon::AnyadirTropas(const CLista<int32_t>* ids) {
    if (!ids) {
        return;
    }
    for (const auto* nodo = ids->DarCabeza(); nodo; nodo = nodo->siguiente) {
        AnyadirTropa(nodo->elemento);
    }
}

// Action and controller are told while the member is still listed; then the record and the node
// go. The node is invalid afterwards, so a caller that loops must have taken the next one already.
void CBatallon::Desvincular(TNodoLista<TMiembroBatallon*>* nodo) {
    TMiembroBatallon* miembro = nodo->elemento;
    if (accion) {
        accion->TropaQuitada(miembro->idTropa);
    }
    if (movimiento) {
        movimiento->QuitarTropa(miembro->idTropa);
    }
    delete miembro->parametros;
    delete miembro;
    miembros.QuitarNodo(nodo);
}

bool CBatallon::QuitarTropa(int32_t idTropa) {
    for (auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->idTropa == idTropa) {
            // The member goes even when its troop is dead, and the answer is still true; stopping
            // and unmarking need a live troop.
            Desvincular(nodo);
            if (CTropa* tropa = BuscarTropaViva(mundo, idTropa)) {
                DetenerTropa(tropa);
                Marcar(tropa, false);
            }
            return true;
        }
    }
    return false;
}

// Takes out the first live member the type table places in the named group and returns its handle,
// or -1 for no match or a null argument. Unlike QuitarTropa it leaves the troop's current order
// running.
int32_t CBatallon::QuitarTropaDeGrupo(const char* grupo, const CDefTipoTropa* tipos) {
    if (!grupo || !tipos) {
        return -1;
    }
    for (auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = DarTropa(nodo->elemento);
        if (tropa && tipos->TropaEnGrupo(tropa, grupo)) {
            // Copied because Desvincular deletes the record that holds it.
            const int32_t id = nodo->elemento->idTropa;
            Desvincular(nodo);
            Marcar(tropa, false);
            return id;
        }
    }
    return -1;
}

void CBatallon::Update() {
    // Done before the action's step, so the action does not begin its turn with members whose
    // troops died since the last one.
    PurgarMiembros();
    if (accion) {
        accion->Update();
    }
}

void CBatallon::PurgarMiembros() {
    auto* nodo = miembros.DarCabeza();
    while (nodo) {
        // Desvincular removes the node, so the next one has to be known beforehand.
        auto* siguiente = nodo->siguiente;
        if (!DarTropa(nodo->elemento)) {
            Desvincular(nodo);
        }
        nodo = siguiente;
    }
}

void CBatallon::PararTropas(bool resetear) {
    // Dropped first: an action left in place could order the troops off again at its next update.
    // When the action itself asked for the stop, as the ambush does, it no longer exists on
    // return.
    PonerAccion(nullptr);
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = DarTropa(nodo->elemento);
        if (!tropa) {
            continue;
        }
        if (resetear) {
            ResetearOrdenesTropa(tropa, true);
        } else {
            DetenerTropa(tropa);
        }
        if (CEstructura* estructura = DarEstructuraDeTropa(tropa, mundo, kRelacionesSoltar)) {
            estructura->QuitarTropa(tropa->DarHandle());
        }
        if (EnFormacionFija(tropa)) {
            tropa->VolverFormacionEstandar();
        }
    }
}

void CBatallon::Detener() { PararTropas(false); }

void CBatallon::ResetearOrdenes() { PararTropas(true); }

// Gone troops are passed over. End calls this with false so that no live troop leaves the group
// with the engagement lock still on.
void CBatallon::MarcarTropas(bool marcar) {
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CTropa* tropa = DarTropa(nodo->elemento)) {
            Marcar(tropa, marcar);
        }
    }
}

// --- the action ---

void CBatallon::PonerAccion(CAccionBatallon* nueva) {
    // Handing in the current action again is harmless thanks to this test; without it the action
    // would be destroyed and then kept.
    if (accion != nueva) {
        CAccionBatallon::Destruir(accion);
    }
    accion = nueva;
}

void CBatallon::IniciarAccion() {
    if (accion) {
        accion->Start();
    }
}

// A group without an action counts as finished, just as it accepts troops and reports a progress
// of 1.
bool CBatallon::HaTerminadoAccion() const { return !accion || accion->HaTerminado(); }

// Reports the controller's fighting state and requires an action besides; EstaCombatiendo asks the
// action instead.
bool CBatallon::HayAccionEnMarcha() const {
    return accion && movimiento && movimiento->EstaCombatiendo();
}

bool CBatallon::AceptaTropas() const { return !accion || accion->AdmiteTropas(); }

bool CBatallon::EstaCombatiendo() const { return accion && accion->EstaCombatiendo(); }

bool CBatallon::EstaEsperando() const {
    return accion && accion->GetTipo() == ACCION_BATALLON_ESPERAR;
}

int32_t CBatallon::DarTipoAccion() const {
    return accion ? accion->GetTipo() : kSinAccionBatallon;
}

int32_t CBatallon::DarActitud() const {
    return accion ? accion->DarActitud() : E_ACTITUD_NINGUNA;
}

// The attitude lives in the action. Without one nothing is stored and 0 comes back, and a new
// action brings its own attitude.
int CBatallon::PonerActitud(int32_t actitud) {
    return accion ? accion->PonerActitud(actitud) : 0;
}

float CBatallon::DarProgresoAccion() const { return accion ? accion->DarProgreso() : 1.0f; }

bool CBatallon::HayTropasEnCamino(const CLista<int32_t>* ids) const {
    return accion && accion->HayTropasEnCamino(ids);
}

// The cast is valid because these four types derive from the route action. A further derived type
// has to be listed here too, or DarRutaAccion, DarDestinoAccion and Desviar will ignore it.
CAccionBatallonMoverPorRuta* CBatallon::DarAccionRuta() const {
    switch (DarTipoAccion()) {
    case ACCION_BATALLON_REPARTIR:
    case ACCION_BATALLON_RECORRER_RUTA:
    case ACCION_BATALLON_MOVER_POR_RUTA:
    case ACCION_BATALLON_MOVER_CON_DESVIO: return static_cast<CAccionBatallonMoverPorRuta*>(accion);
    default: return nullptr;
    }
}

// The list belongs to the current action, so the pointer must not be kept past the next change of
// action. Null when the action is not a route one.
const CLista<TVector2D>* CBatallon::DarRutaAccion() const {
    const CAccionBatallonMoverPorRuta* ruta = DarAccionRuta();
    return ruta ? &ruta->DarRutaTrabajo() : nullptr;
}

const TVector2D* CBatallon::DarDestinoAccion() const {
    const CAccionBatallonMoverPorRuta* ruta = DarAccionRuta();
    return ruta ? &ruta->DarPrimerPunto() : nullptr;
}

void CBatallon::Desviar(const TVector2D& punto) {
    // Tested before DarAccionRuta, which accepts this type as well and would lead to Reencaminar
    // instead.
    if (DarTipoAccion() == ACCION_BATALLON_MOVER_CON_DESVIO) {
        static_cast<CAccionBatallonMoverConDesvio*>(accion)->Desviar(punto);
    } else if (CAccionBatallonMoverPorRuta* ruta = DarAccionRuta()) {
        ruta->Reencaminar(punto);
    }
}

// Only records the wish in the member; no order is given here, and an id outside the group is
// ignored.
void CBatallon::AsignarDestinoPersonal(int32_t idTropa, const TVector2D& punto,
                                       uint8_t porMovimiento, float rumbo) {
    if (TMiembroBatallon* miembro = DarMiembro(idTropa)) {
        miembro->destinoPersonal = punto;
        miembro->rumboPersonal = rumbo;
        miembro->personalPorMovimientoDirecto = porMovimiento;
    }
}

void CBatallon::DebugDraw(IRenderContext* contexto) {
    if (accion) {
        accion->DibujarDebug(contexto);
    }
    if (movimiento) {
        movimiento->DibujarDebug(contexto);
    }
}

// --- action creators ---

void CBatallon::PonerSiIniciada(CAccionBatallon* nueva, int resultadoInit) {
    // Takes over the new action either way. If its Init failed it is destroyed, and the action
    // already running stays in place.
    if (resultadoInit == 0) {
        PonerAccion(nueva);
    } else {
        CAccionBatallon::Destruir(nueva);
    }
}

void CBatallon::MoverAPunto(const TVector2D& punto, float rumbo, int32_t actitud) {
    auto* nueva = new (std::nothrow) CAccionBatallonMover;
    if (nueva) {
        (void)nueva->Init(this, mundo, civilizacion, punto, rumbo, actitud);
        // Adopted whatever Init returned, unlike the creators that use PonerSiIniciada; only a
        // failed allocation leaves the old action in place.
        PonerAccion(nueva);
    }
}

void CBatallon::OcuparPosicion(const TVector2D& punto, float rumbo, int32_t actitud) {
    auto* nueva = new (std::nothrow) CAccionBatallonOcuparPosicion;
    if (nueva) {
        (void)nueva->Init(this, mundo, civilizacion, punto, rumbo, actitud);
        PonerAccion(nueva);
    }
}

void CBatallon::OcuparPosicionDe(const CEnte& objeto) {
    // The position is read once, now, so the group does not follow an object that moves later.
    OcuparPosicion(objeto.DarPosicion2D(), -1.0f, E_ACTITUD_NINGUNA);
}

void CBatallon::Esperar(bool ofensiva) {
    auto* nueva = new (std::nothrow) CAccionBatallonEsperar;
    if (nueva) {
        (void)nueva->Init(this, mundo, civilizacion, ofensiva);
        PonerAccion(nueva);
    }
}

void CBatallon::MoverPorRuta(const TVector2D& punto, int32_t actitud) {
    auto* nueva = new (std::nothrow) CAccionBatallonMoverPorRuta;
    if (nueva) {
        PonerSiIniciada(nueva, nueva->Init(this, mundo, civilizacion, &punto, -1.0f, true, actitud,
                                           CAccionBatallonMoverPorRuta::kAnticipacion, false));
    }
}

void CBatallon::MoverConDesvio(const TVector2D& punto, int32_t actitud) {
    auto* nueva = new (std::nothrow) CAccionBatallonMoverConDesvio;
    if (nueva) {
        PonerSiIniciada(nueva, nueva->Init(this, mundo, civilizacion, &punto, -1.0f, true, actitud,
                                           CAccionBatallonMoverPorRuta::kAnticipacion, true));
    }
}

void CBatallon::RecorrerRuta(const CRuta* ruta, int32_t actitud, int32_t puntoInicial,
                             int32_t anticipacion, bool pasosDirectos) {
    auto* nueva = new (std::nothrow) CAccionBatallonRecorrerRuta;
    if (nueva) {
        PonerSiIniciada(nueva, nueva->Init(this, mundo, civilizacion, ruta, actitud, puntoInicial,
                                           anticipacion, pasosDirectos));
    }
}

void CBatallon::Repartir(int32_t actitud) {
    auto* nueva = new (std::nothrow) CAccionBatallonRepartir;
    if (nueva) {
        PonerSiIniciada(nueva, nueva->Init(this, mundo, civilizacion, actitud));
    }
}

void CBatallon::Defender() {
    auto* nueva = new (std::nothrow) CAccionBatallonDefender;
    if (nueva) {
        PonerSiIniciada(nueva, nueva->Init(this, mundo, civilizacion));
    }
}

void CBatallon::Atacar() {
    auto* nueva = new (std::nothrow) CAccionBatallonAtacar;
    if (nueva) {
        PonerSiIniciada(nueva, nueva->Init(this, mundo, civilizacion));
    }
}

void CBatallon::EnviarTropasADestinos(const CLista<TTropaEnPosicion>* destinos,
                                      const CLista<TTropaEnEstructura>* pares, int32_t actitud) {
    auto* nueva = new (std::nothrow) CAccionBatallonDestinosTropas;
    if (nueva) {
        (void)nueva->Init(this, mundo, civilizacion, destinos, pares, actitud);
        PonerAccion(nueva);
    }
}

int CBatallon::Desplegar(const TVector2D& punto, int32_t tropaExcluida) {
    // The old action goes before the new one is even built, so a deployment that fails leaves the
    // group with no action at all.
    PonerAccion(nullptr);
    auto* nueva = new (std::nothrow) CAccionBatallonDesplegar;
    if (!nueva) {
        return 1;
    }
    const int resultado = nueva->Init(this, mundo, civilizacion, punto, tropaExcluida);
    // May destroy the new action, which is why its result was copied to a local first.
    PonerSiIniciada(nueva, resultado);
    return resultado;
}

void CBatallon::ReunirYMover(const TVector2D& punto, int32_t actitud) {
    auto* nueva = new (std::nothrow) CAccionBatallonReunirYMover;
    if (nueva) {
        PonerSiIniciada(nueva, nueva->Init(this, mundo, civilizacion, &punto, -1.0f, true, actitud,
                                           25, false, 0, -1.0f, -1.0f));
    }
}

int CBatallon::SeguirRuta(CRuta* ruta, int32_t actitud, int32_t puntoInicial,
                          int32_t anticipacion, bool pasosDirectos, bool haciaLaCola,
                          float longitudPaso, float presupuesto) {
    auto* nueva = new (std::nothrow) CAccionBatallonSeguirRuta;
    if (!nueva) {
        return 1;
    }
    const int resultado =
        nueva->Init(this, mundo, civilizacion, ruta, actitud, puntoInicial, anticipacion,
                    pasosDirectos, haciaLaCola, longitudPaso, presupuesto);
    // On failure the running action continues and the caller learns it from the code; the new
    // action is gone by then, so only the copied result may be used.
    PonerSiIniciada(nueva, resultado);
    return resultado;
}

void CBatallon::Escaramuza() {
    auto* nueva = new (std::nothrow) CAccionBatallonEscaramuza;
    if (nueva) {
        PonerSiIniciada(nueva, nueva->Init(this, mundo, civilizacion));
    }
}

// --- members ---

CTropa* CBatallon::DarTropa(const TMiembroBatallon* miembro) const {
    // The one way from member to troop here: null for no member or a dead troop, so callers test
    // the result before using it.
    return miembro ? BuscarTropaViva(mundo, miembro->idTropa) : nullptr;
}

void CBatallon::RecorrerTropas(CIteradorLista<TMiembroBatallon*>* iterador) {
    if (iterador) {
        iterador->Init(&miembros);
    }
}

// Counts live troops only, so between two purges it can be lower than the number of members.
int32_t CBatallon::NumTropas() const {
    int32_t cuenta = 0;
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        cuenta += DarTropa(nodo->elemento) ? 1 : 0;
    }
    return cuenta;
}

int32_t CBatallon::NumMiembros(uint32_t excluir, bool contarTodos) const {
    // The length of the list, which includes members whose troops have died since the last purge;
    // the count below does not look for dead troops either.
    if (excluir == 0 && !contarTodos) {
        return miembros.DarNumElementos();
    }
    int32_t cuenta = 0;
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        cuenta += (nodo->elemento->flags & excluir) == 0 ? 1 : 0;
    }
    return cuenta;
}

bool CBatallon::ContieneTropa(int32_t idTropa) const { return DarMiembro(idTropa) != nullptr; }

// The record belongs to the group and is deleted when the member leaves, so the pointer is for use
// at once. Null when the id is not a member.
TMiembroBatallon* CBatallon::DarMiembro(int32_t idTropa) const {
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->idTropa == idTropa) {
            return nodo->elemento;
        }
    }
    return nullptr;
}

CParejaBandosTropa* CBatallon::DarDatosMiembro(int32_t idTropa) const {
    const TMiembroBatallon* miembro = DarMiembro(idTropa);
    return miembro ? miembro->parametros : nullptr;
}

bool CBatallon::PasaFiltro(const TMiembroBatallon* miembro, uint32_t excluir,
                           uint32_t requerir) const {
    return Cumple(miembro->flags, excluir, requerir);
}

// Two filters apply in turn: the first pair of masks to the member's flags within the group, the
// second to the troop's own flags. With four zeros each live troop passes.
void CBatallon::DarTropas(CLista<int32_t>* ids, TVector2D* media, uint32_t excluir,
                          uint32_t requerir, uint32_t excluirTropa,
                          uint32_t requerirTropa) const {
    if (!ids) {
        return;
    }
    // Emptied here, while the pointer, attack, forest and special lists below are appended to.
    ids->Vaciar();
    TVector2D suma;
    int32_t cuenta = 0;
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        if (!tropa || !PasaFiltro(nodo->elemento, excluir, requerir) ||
            !Cumple(tropa->DarFlags(), excluirTropa, requerirTropa)) {
            continue;
        }
        (void)ids->Anyadir(nodo->elemento->idTropa);
        suma = suma.Sumar(tropa->DarPosicion2D());
        ++cuenta;
    }
    // The average is written only when somebody passed; otherwise the caller's value stays. Troops
    // at (2, 4) and (6, 8) add up to (8, 12) and give (4, 6).
    if (media && cuenta > 0) {
        *media = suma.Escalar(1.0f / static_cast<float>(cuenta));
    }
}

void CBatallon::DarPunterosTropas(CLista<CTropa*>* tropas) const {
    if (!tropas) {
        return;
    }
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CTropa* tropa = DarTropa(nodo->elemento)) {
            (void)tropas->Anyadir(tropa);
        }
    }
}

void CBatallon::DarTropasPorAtaque(CLista<CTropa*>* distancia, CLista<CTropa*>* otras) const {
    if (!distancia || !otras) {
        return;
    }
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = DarTropa(nodo->elemento);
        if (!tropa) {
            continue;
        }
        const TDefUnidad* definicion = tropa->DarDefUnidad();
        // A troop without a unit definition goes with the ones that do not attack from a distance.
        const bool aDistancia = definicion && (definicion->flags & FLAG_ATACA_DISTANCIA) != 0;
        (void)(aDistancia ? distancia : otras)->Anyadir(tropa);
    }
}

void CBatallon::DarTropasPorBosque(CLista<int32_t>* libres, CLista<int32_t>* bosque) const {
    if (!libres || !bosque) {
        return;
    }
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        if (!tropa) {
            continue;
        }
        // The terrain constant is a bit number, so it is shifted into a mask. Each live member
        // lands in exactly one of the two lists.
        const bool bloqueada = (DarMascaraTerrenoTropa(tropa) & (1u << BOSQUE_CERRADO)) != 0;
        (void)(bloqueada ? bosque : libres)->Anyadir(nodo->elemento->idTropa);
    }
}

bool CBatallon::EsEspecial(const CTropa* tropa, uint32_t tipos) const {
    if (tipos > ESPECIAL_BATALLON_LIGERA) {
        return false;
    }
    // The requested roles are alternatives: asked for centurion and medic together, a troop that
    // is either one passes.
    return ((tipos & ESPECIAL_BATALLON_CENTURION) != 0 && EsTropaCenturion(tropa, cerebro)) ||
           ((tipos & ESPECIAL_BATALLON_EXPLORADOR) != 0 && EsTropaExplorador(tropa, cerebro)) ||
           ((tipos & ESPECIAL_BATALLON_MEDICO) != 0 && EsTropaMedico(tropa, cerebro)) ||
           ((tipos & ESPECIAL_BATALLON_LIGERA) != 0 && EsTropaLigera(tropa, cerebro));
}

void CBatallon::DarTropasEspeciales(CLista<int32_t>* ids, uint32_t tipos) const {
    if (!ids) {
        return;
    }
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        if (tropa && EsEspecial(tropa, tipos)) {
            (void)ids->Anyadir(nodo->elemento->idTropa);
        }
    }
}

void CBatallon::DarPunterosTropasEspeciales(CLista<CTropa*>* tropas, uint32_t tipos) const {
    if (!tropas) {
        return;
    }
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = DarTropa(nodo->elemento);
        if (tropa && EsEspecial(tropa, tipos)) {
            (void)tropas->Anyadir(tropa);
        }
    }
}

void CBatallon::MarcarVanguardia(int32_t idTropa) {
    TMiembroBatallon* miembro = DarMiembro(idTropa);
    if (!miembro) {
        return;
    }
    miembro->flags |= FLAG_TROPA_ADELANTADA;
    // The flag set above stays on the member under any action, but only the gather-and-move action
    // keeps the list that NumVanguardia counts. Under another action the vanguard therefore counts
    // as 0.
    if (auto* reunir = dynamic_cast<CAccionBatallonReunirYMover*>(accion)) {
        reunir->AnyadirVanguardia(idTropa);
    }
}

int32_t CBatallon::NumVanguardia() const {
    const auto* reunir = dynamic_cast<const CAccionBatallonReunirYMover*>(accion);
    return reunir ? reunir->NumVanguardia() : 0;
}

// With 10 members and 3 in the vanguard this is 7. Dead members count until they are purged.
int32_t CBatallon::NumGrueso() const { return miembros.DarNumElementos() - NumVanguardia(); }

int32_t CBatallon::NumTropasNormales() const {
    constexpr uint32_t kEspeciales =
        ESPECIAL_BATALLON_CENTURION | ESPECIAL_BATALLON_MEDICO | ESPECIAL_BATALLON_EXPLORADOR;
    int32_t cuenta = 0;
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        // A normal troop has a behaviour, none of the three roles and no machine. Light troops do
        // count, since their bit is not in the mask.
        if (tropa && tropa->DarComportamiento() && !EsEspecial(tropa, kEspeciales) &&
            !TieneMaquinaTropa(tropa)) {
            ++cuenta;
        }
    }
    return cuenta;
}

int32_t CBatallon::DarPotencia() const {
    int32_t suma = 0;
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        suma += PotenciaTropa(DarTropa(nodo->elemento));
    }
    return suma;
}

bool CBatallon::DarPosicionMedia(TVector2D* punto, uint32_t excluir, uint32_t requerir,
                                 const int32_t* saltar) const {
    if (!punto) {
        return false;
    }
    // The skipped troop still counts when nothing else would.
    const bool saltarUnico = saltar && miembros.DarNumElementos() == 1;
    TVector2D suma;
    int32_t cuenta = 0;
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        if (!tropa || !PasaFiltro(nodo->elemento, excluir, requerir) ||
            (saltar && !saltarUnico && nodo->elemento->idTropa == *saltar)) {
            continue;
        }
        suma = suma.Sumar(tropa->DarPosicion2D());
        ++cuenta;
    }
    // Nobody passed the filters: the caller's point stays as it was and the division by zero below
    // is avoided.
    if (cuenta == 0) {
        return false;
    }
    *punto = suma.Escalar(1.0f / static_cast<float>(cuenta));
    return true;
}

bool CBatallon::AcercarACasillaAccesible(TVector2D* punto) const {
    uint32_t casillas = 0;
    uint32_t terrenos = 0;
    bool grande = false;
    if (!punto || !mundo) {
        return false;
    }
    // The search uses the movement class of the whole group, not that of a single troop, so the
    // tile suits the group as a body.
    DarMovimiento(&casillas, &terrenos, &grande, nullptr);
    return BuscarCasillaAccesibleCercana(casillas, terrenos, grande, mundo->DarMapa(), punto);
}

bool CBatallon::DarPosicionAccesible(TVector2D* punto, float* rumbo) const {
    // The average is written into the caller's point first and then adjusted in place at the end,
    // so the point is both result and working value.
    if (!punto || !mundo || !DarPosicionMedia(punto, 0, 0, nullptr)) {
        return false;
    }
    if (rumbo) {
        // Each live troop overwrites the heading, so it ends as that of the last one in the list,
        // not as an average. It is in any case set before the tile search can fail.
        for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (const CTropa* tropa = DarTropa(nodo->elemento)) {
                *rumbo = tropa->DarAngulo();
            }
        }
    }
    return AcercarACasillaAccesible(punto);
}

void CBatallon::DarMovimiento(uint32_t* mascaraCasilla, uint32_t* mascaraTerreno, bool* grande,
                              int32_t* cuenta) const {
    TClaseMovimiento clase;
    // One class is worked out for the group and then spread over the outputs; each of them may be
    // null when the caller does not need it.
    DarClaseMovimientoBatallon(this, mundo, &clase);
    if (mascaraCasilla) *mascaraCasilla = clase.mascaraCasilla;
    if (mascaraTerreno) *mascaraTerreno = clase.mascaraTerreno;
    if (grande) *grande = clase.variante != 0;
    if (cuenta) *cuenta = NumTropas();
}

void CBatallon::DarDatosMovimiento(CLista<TDatosMovimientoMiembro>* datos, float* rumbo) const {
    if (!datos) {
        return;
    }
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        TClaseMovimiento clase;
        // A troop without a movement class is left out altogether, so its angle does not reach the
        // heading either.
        if (!tropa || !DarClaseMovimientoTropa(tropa, &clase)) {
            continue;
        }
        const TVector2D posicion = tropa->DarPosicion2D();
        (void)datos->Anyadir(TDatosMovimientoMiembro{posicion.x, posicion.z, clase.mascaraCasilla,
                                                     clase.mascaraTerreno, clase.variante != 0});
        if (rumbo) {
            *rumbo = tropa->DarAngulo();
        }
    }
}

bool CBatallon::TodasQuietas() const {
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        // Standing still is not enough, since a troop can be idle with an action pending. A group
        // with no live troop counts as quiet.
        if (tropa && (!EstaTropaQuieta(tropa) || DarAccionTropa(tropa))) {
            return false;
        }
    }
    return true;
}

bool CBatallon::TodasCumplen(const std::function<bool(const TVector2D&)>& prueba) const {
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        // Dead members are ignored, so the answer is true for a group with no live troop.
        if (tropa && !prueba(tropa->DarPosicion2D())) {
            return false;
        }
    }
    return true;
}

void CBatallon::DarTropasQueCumplen(const std::function<bool(const TVector2D&)>& prueba,
                                    CLista<int32_t>* ids) const {
    if (!ids) {
        return;
    }
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        if (tropa && prueba(tropa->DarPosicion2D())) {
            (void)ids->Anyadir(nodo->elemento->idTropa);
        }
    }
}

void CBatallon::DarRectangulo(TVector2D* minimo, TVector2D* maximo) const {
    if (!minimo || !maximo || !mundo) {
        return;
    }
    const CMapaLogico& mapa = mundo->DarMapa();
    // The last valid coordinate, not the size: a map 100 wide gives 99.
    const float ancho = static_cast<float>(mapa.DarAncho() - 1);
    const float alto = static_cast<float>(mapa.DarAlto() - 1);
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        if (!tropa) {
            continue;
        }
        const TVector2D p = tropa->DarPosicion2D();
        // The caller's corners are read before they are written, so they must be seeded first, and
        // the method can widen a rectangle over several groups. With a minimum of 50, a troop at
        // 30 gives 30 and one at -2 gives 0.
        minimo->x = std::max(0.0f, std::min(minimo->x, p.x));
        minimo->z = std::max(0.0f, std::min(minimo->z, p.z));
        maximo->x = std::min(ancho, std::max(maximo->x, p.x));
        maximo->z = std::min(alto, std::max(maximo->z, p.z));
    }
}

void CBatallon::BuscarEnemigos(CLista<int32_t>* ids, float radio, const TVector2D* punto) const {
    if (!ids) {
        return;
    }
    // Emptied before the centre is sought, so a group with no live troop and no given point
    // returns an empty list.
    ids->Vaciar();
    TVector2D centro;
    if (punto) {
        centro = *punto;
    } else if (!DarPosicionMedia(&centro, 0, 0, nullptr)) {
        return;
    }
    std::vector<CTropa*> enemigos;
    BuscarEnemigosEnRadio(centro, radio, mundo, civilizacion, &enemigos);
    for (const CTropa* enemigo : enemigos) {
        (void)ids->Anyadir(enemigo->DarHandle());
    }
}

float CBatallon::DarRadioVisionMaximo(float factor) const {
    // Stays -1 when no troop lives, and the result is then the negated factor. Otherwise a largest
    // radius of 12 with factor 1.5 gives 18.
    int32_t radio = -1;
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (const CTropa* tropa = DarTropa(nodo->elemento)) {
            radio = std::max(radio, tropa->DarRadioVision());
        }
    }
    return static_cast<float>(radio) * factor;
}

int32_t CBatallon::NumTropasCerca(const TVector2D& punto, float distancia2) const {
    CLista<int32_t> ids;
    DarTropasCerca(punto, distancia2, &ids);
    return ids.DarNumElementos();
}

void CBatallon::DarTropasCerca(const TVector2D& punto, float distancia2,
                               CLista<int32_t>* ids) const {
    if (!ids) {
        return;
    }
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        // The limit is a squared distance and strict: for a radius of 5 pass 25, and a troop
        // exactly 5 away is not included. NumTropasCerca follows the same rule.
        if (tropa && tropa->DarPosicion2D().Diferencia(punto).ModuloCuadrado() < distancia2) {
            (void)ids->Anyadir(nodo->elemento->idTropa);
        }
    }
}

void CBatallon::DarTropasEnZona(const CZona& zona, CLista<int32_t>* ids) const {
    if (!ids) {
        return;
    }
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        // The leading :: selects the free function for zones; without it the name would mean this
        // class's own ContieneTropa, which takes an id.
        if (tropa && ::ContieneTropa(zona, *tropa)) {
            (void)ids->Anyadir(nodo->elemento->idTropa);
        }
    }
}

bool CBatallon::HayTropaConEnemigoFijado() const {
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        // -1 stands for no target, so one troop with any other value settles the question.
        if (tropa && DarObjetivoAtaqueTropa(tropa) != -1) {
            return true;
        }
    }
    return false;
}

bool CBatallon::EstaEnInicioRuta(const CRuta* ruta) const {
    const TNodoRuta* primero = ruta ? ruta->DarPrimerNodo() : nullptr;
    TVector2D media;
    // Measured from the group's average position, with a squared limit: 3 away (9) is at the
    // start, exactly 4 away (16) is not. A route without nodes or a group without live troops
    // gives false.
    return primero && DarPosicionMedia(&media, 0, 0, nullptr) &&
           media.Diferencia(primero->punto).ModuloCuadrado() < kDistancia2InicioRuta;
}

CCamino* CBatallon::DarTropaConRuta(CTropa** tropa) const {
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* miembro = DarTropa(nodo->elemento);
        // The first live member that has a path decides. The output troop is written only together
        // with a path, and the path still belongs to that troop's movement.
        CCamino* camino = miembro && miembro->DarMovimiento() ? miembro->DarMovimiento()->DarCamino()
                                                             : nullptr;
        if (camino) {
            if (tropa) {
                *tropa = miembro;
            }
            return camino;
        }
    }
    return nullptr;
}

void CBatallon::PonerCorrer(bool correr) {
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CTropa* tropa = DarTropa(nodo->elemento)) {
            tropa->PonerCorrer(correr);
        }
    }
}

void CBatallon::AtacarTropa(int32_t idObjetivo) {
    // The action goes first so that its next update cannot send the troops elsewhere; from here on
    // they attack on their own orders.
    PonerAccion(nullptr);
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CTropa* tropa = DarTropa(nodo->elemento)) {
            (void)tropa->OrdenAtacarPorId(idObjetivo, 0, 0);
        }
    }
}

float CBatallon::DarVentajaGanando() const {
    const TActitudIA* actitud = cerebro ? cerebro->DarActitud() : nullptr;
    // The default margin also serves when there is a brain but it has no attitude.
    return actitud ? actitud->ventajaIrGanando : kVentajaGanandoSinCerebro;
}

int32_t CBatallon::EstadoVentaja() const {
    if (!movimiento) {
        return 0;
    }
    // Compares the controller's own power figures, not DarPotencia. Without a controller the
    // answer is 0, the same as for no enemies.
    return CompararPotencias(movimiento->DarPotenciaPropia(), movimiento->DarPotenciaEnemiga(),
                             DarVentajaGanando());
}

int32_t CBatallon::DeficitPotencia() const {
    if (!movimiento) {
        return 0;
    }
    // Cut down to a whole number as in CompararPotencias, so the two agree. With a margin of 1.2,
    // an enemy power of 100 and an own power of 90 the deficit is 120 - 90 = 30; a surplus gives
    // 0.
    const auto umbral = static_cast<int32_t>(
        DarVentajaGanando() * static_cast<float>(movimiento->DarPotenciaEnemiga()));
    return std::max(0, umbral - movimiento->DarPotenciaPropia());
}

int32_t CBatallon::NumEnemigosMovimiento() const {
    return movimiento ? movimiento->DarNumEnemigos() : 0;
}

bool CBatallon::TieneOpcion(uint32_t bit) const {
    // An option counts when either the group or its brain has it, so a group cannot switch off
    // what its brain has set.
    if (parametros && parametros->TieneOpcion(bit)) {
        return true;
    }
    const CParejaBandosGrupo* delCerebro = cerebro ? cerebro->DarParejaBandos() : nullptr;
    return delCerebro && delCerebro->TieneOpcion(bit);
}

const CLista<int32_t>* CBatallon::DarTropasRestringidas() const {
    // The two lists are not merged: a group list with entries hides the brain's. Null means that
    // neither restricts anything, so callers never get an empty list.
    if (parametros && parametros->DarTropasRestringidas().DarNumElementos() > 0) {
        return &parametros->DarTropasRestringidas();
    }
    const CParejaBandosGrupo* delCerebro = cerebro ? cerebro->DarParejaBandos() : nullptr;
    if (delCerebro && delCerebro->DarTropasRestringidas().DarNumElementos() > 0) {
        return &delCerebro->DarTropasRestringidas();
    }
    return nullptr;
}

int32_t CBatallon::DarFortalezaAtaque() const {
    // The option bit, not the stored number, says whether a fortress was set, and the group's own
    // comes before the brain's.
    if (parametros && parametros->TieneOpcion(PAREJA_FORTALEZA)) {
        return parametros->DarFortaleza();
    }
    const CParejaBandosGrupo* delCerebro = cerebro ? cerebro->DarParejaBandos() : nullptr;
    return delCerebro && delCerebro->TieneOpcion(PAREJA_FORTALEZA) ? delCerebro->DarFortaleza()
                                                                    : -1;
}

// --- save and load ---

int SerializarMiembroBatallon(TMiembroBatallon* miembro, CArchivo* archivo,
                              CContextoSerializacion* contexto) {
    if (!miembro || !archivo) {
        return 1;
    }
    // The order of these calls is the saved layout. The least size of a member, 4 + 4 + 1 + 54 +
    // 52 = 115 bytes, is derived from it and has to follow when a field is added or removed.
    int resultado = SaltarBloqueArchivo(archivo);
    Pasar32(archivo, &resultado, &miembro->idTropa);
    Pasar32(archivo, &resultado, &miembro->flags);
    bool hayParametros = miembro->parametros != nullptr;
    PasarBool(archivo, &resultado, &hayParametros);
    if (resultado == 0 && hayParametros) {
        // Loading replaces the options, so the old ones are freed first. If the new ones cannot be
        // allocated, the test below turns that into an error instead of using a null pointer.
        if (!archivo->Escribiendo()) {
            delete miembro->parametros;
            miembro->parametros = new (std::nothrow) CParejaBandosTropa;
        }
        resultado = miembro->parametros ? miembro->parametros->Serializar(archivo, contexto) : 1;
    }
    Paso(archivo, &resultado);
    PasarPunto(archivo, &resultado, &miembro->plaza);
    Pasar32(archivo, &resultado, &miembro->reservado1);
    PasarPunto(archivo, &resultado, &miembro->puntoReferencia);
    PasarPunto(archivo, &resultado, &miembro->ultimaPosicion);
    PasarPunto(archivo, &resultado, &miembro->destinoPersonal);
    PasarFinito(archivo, &resultado, &miembro->rumboPersonal);
    SerializarSiOk(archivo, nullptr, &resultado, &miembro->personalPorMovimientoDirecto);
    Pasar32(archivo, &resultado, &miembro->pasoRuta);
    PasarPunto(archivo, &resultado, &miembro->plazaFinal);
    SerializarSiOk(archivo, nullptr, &resultado, &miembro->plazaAsignada);
    Paso(archivo, &resultado);
    Paso(archivo, &resultado);
    // The current instruction comes first and the previous one second; both have the same layout,
    // so swapping them would go unnoticed and exchange their values on load.
    if (resultado == 0) {
        resultado = SerializarInstruccion(&miembro->instruccion, archivo);
    }
    if (resultado == 0) {
        resultado = SerializarInstruccion(&miembro->instruccionAnterior, archivo);
    }
    Pasar32(archivo, &resultado, &miembro->reservado2);
    Paso(archivo, &resultado);
    Paso(archivo, &resultado);
    return resultado;
}

int CBatallon::SerializarMiembros(CArchivo* archivo, CContextoSerializacion* contexto) {
    const bool leyendo = !archivo->Escribiendo();
    // When saving this is the length written, including members whose troops are dead; when
    // loading the archive overwrites it.
    int32_t cuenta = miembros.DarNumElementos();
    int resultado = archivo->SerializarEntero32(&cuenta);
    if (resultado != 0) {
        return resultado;
    }
    if (!leyendo) {
        for (const auto* nodo = miembros.DarCabeza(); nodo && resultado == 0;
             nodo = nodo->siguiente) {
            resultado = SerializarMiembroBatallon(nodo->elemento, archivo, contexto);
        }
        return resultado;
    }
    // Checks the count that was read against the least size of a member before anything is
    // allocated: 10 members take at least 1150 bytes.
    if (!CuentaLegible(archivo, cuenta, kBytesMiembroMinimo)) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta && resultado == 0; ++i) {
        auto* miembro = new (std::nothrow) TMiembroBatallon;
        // The record joins the list before its fields are read, so if the reading breaks off, the
        // group already owns it and Liberar will free it.
        if (!miembro || !miembros.Anyadir(miembro)) {
            delete miembro;
            return 1;
        }
        resultado = SerializarMiembroBatallon(miembro, archivo, contexto);
    }
    return resultado;
}

int CBatallon::SerializarAccion(CArchivo* archivo, CContextoSerializacion* contexto) {
    bool hayAccion = accion != nullptr;
    int resultado = archivo->SerializarBool(&hayAccion);
    if (resultado != 0 || !hayAccion) {
        return resultado;
    }
    // The type number goes ahead of the action's fields, because the loader needs it to build the
    // right class before it can read them. An unknown type ends the load with 1.
    int32_t tipo = accion ? accion->GetTipo() : -1;
    Pasar32(archivo, &resultado, &tipo);
    if (resultado != 0) {
        return resultado;
    }
    if (!archivo->Escribiendo()) {
        CAccionBatallon* nueva = CrearAccionBatallonPorTipo(tipo);
        if (!nueva) {
            return 1;
        }
        // Adopted before its fields are read, so a failed read leaves no action without an owner.
        PonerAccion(nueva);
    }
    return accion->Serialize(archivo, contexto);
}

int CBatallon::SerializarParametros(CArchivo* archivo, CContextoSerializacion* contexto) {
    bool hayParametros = parametros != nullptr;
    int resultado = archivo->SerializarBool(&hayParametros);
    if (resultado != 0 || !hayParametros) {
        return resultado;
    }
    // Assigned without a delete because Liberar, called at the start of a load, has left the
    // pointer null. When the archive says there are none, the group stays without options and the
    // brain's apply.
    if (!archivo->Escribiendo()) {
        parametros = new (std::nothrow) CParejaBandosGrupo;
        if (!parametros) {
            return 1;
        }
    }
    return parametros->Serializar(archivo, contexto);
}

int CBatallon::SerializarMovimiento(CArchivo* archivo, CContextoSerializacion* contexto) {
    bool hayMovimiento = movimiento != nullptr;
    int resultado = archivo->SerializarBool(&hayMovimiento);
    if (resultado != 0 || !hayMovimiento) {
        return resultado;
    }
    // The pointer is null here for the same reason as the options above. A group saved without a
    // controller loads without one, which is why other methods test for it.
    if (!archivo->Escribiendo()) {
        movimiento = new (std::nothrow) CMovimientoGrupo;
        if (!movimiento) {
            return 1;
        }
    }
    return movimiento->Serializar(archivo, contexto);
}

int CBatallon::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado != 0) {
        return resultado;
    }
    if (!archivo->Escribiendo()) {
        // A group loads anew: whatever it held goes first, so that nothing loaded points at
        // records of before.
        Liberar();
        // Inactive until the load is complete: if it fails midway, a later End frees the partly
        // read members without stopping their troops.
        activo = false;
        cerebro = contexto->DarCerebroIA();
        // World and civilization are taken from the brain and not from the archive, so a group
        // cannot load without one.
        if (!cerebro) {
            return 1;
        }
        mundo = cerebro->DarMundo();
        civilizacion = cerebro->DarCivilizacion();
    }
    // Set before the parts are handled, so that members, action, options and controller can find
    // their world, group and side in the context.
    contexto->PonerMundo(mundo);
    contexto->PonerBatallon(this);
    contexto->PonerCivilizacion(civilizacion);
    // The order is members, action, options, flags, controller, the same for both directions. With
    // the members first, the action is read into a group that already has its troops.
    resultado = SerializarMiembros(archivo, contexto);
    if (resultado == 0) {
        resultado = SerializarAccion(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarParametros(archivo, contexto);
    }
    // Skips itself after an earlier error, so it needs no test of its own here.
    Pasar32(archivo, &resultado, &flags);
    if (resultado == 0) {
        resultado = SerializarMovimiento(archivo, contexto);
    }
    if (resultado != 0) {
        return resultado;
    }
    // Only a group whose parts have loaded without error becomes active, so that End stops its
    // troops.
    if (!archivo->Escribiendo()) {
        activo = true;
    }
    return SaltarBloqueArchivo(archivo);
}
