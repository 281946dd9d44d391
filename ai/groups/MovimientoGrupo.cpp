/*
 * Runs one group's fighting as a repeating cycle. An evaluation gathers enemy ids from the members
 * and the group, fills a fixed array of slots with them and decides whether to fight; if so it
 * marks the entry pending, and the next Actualizar hands its members and the slots to the combat
 * mode. What the mode reports drives a free or engaged state that is left through a countdown, and
 * a free group has its damaged troops healed and repaired. Nothing runs until Init or a load has
 * succeeded, and evaluation waits while a mode is still working on its pass.
 */
#include "ai/groups/MovimientoGrupo.h"

#include <algorithm>
#include <new>
#include <vector>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenarListaIA.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/groups/AccionBatallon.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/ModoCombateGrupo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "base/Trigonometria.h"
#include "defs/DefFormacion.h"
#include "map/IRenderContext.h"
#include "map/MapaLogico.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/PropiedadIA.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// The least bytes of a saved entry member: its id and presence byte.
constexpr int64_t kBytesMiembroEntrada = 5;

// The arrow of the debug views: its shaft and head in local units, scaled and colours.
constexpr float kEscalaFlecha = 0.3f;
constexpr uint32_t kColorFlecha = 0x7FFF0000;
constexpr uint32_t kColorCirculoFlecha = 0xFFFF0000;

// The enemy list of an evaluation holds ids without duplicates: an id found again stays where it
// was.
void Anyadir(std::vector<int32_t>* lista, int32_t id) {
    if (std::find(lista->begin(), lista->end(), id) == lista->end()) {
        lista->push_back(id);
    }
}

// Taken out where it was, appended at the end.
void AnyadirUltimo(std::vector<int32_t>* lista, int32_t id) {
    // List order becomes slot order later on, so this moves the id behind the others: 5 added to
    // {3, 5, 7} gives {3, 7, 5}.
    lista->erase(std::remove(lista->begin(), lista->end(), id), lista->end());
    lista->push_back(id);
}

void AnyadirTodos(std::vector<int32_t>* lista, const std::vector<int32_t>& ids) {
    for (int32_t id : ids) {
        Anyadir(lista, id);
    }
}

// A troop in play: alive and not kept out of groups.
bool EnJuego(const CTropa* tropa) {
    return tropa && (tropa->DarFlags() & FLAG_TROPA_SIN_RESALTE) == 0;
}

CEnte* BuscarEnte(CMundo* mundo, int32_t id) {
    return mundo ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
}

CEnte* BuscarEnteConNombre(CMundo* mundo, const char* nombre) {
    CMundo::TNodoEnte* nodo = nombre ? mundo->DarNombresEntes().BuscarElemento(nombre) : nullptr;
    return nodo ? nodo->elemento : nullptr;
}

// The attackers of a protected entity: a troop's live attackers, or the live troops attacking
// the structure.
void AnyadirAtacantesEnte(CMundo* mundo, int32_t id, std::vector<int32_t>* lista) {
    // An id that no longer resolves adds nothing, so protect lists may hold entities that are
    // already gone.
    CEnte* ente = BuscarEnte(mundo, id);
    if (!ente) {
        return;
    }
    if (ente->ComoTropa()) {
        // The attackers are collected apart and merged through AnyadirTodos, which keeps the enemy
        // list free of duplicates when one enemy attacks several protected entities.
        std::vector<int32_t> atacantes;
        AnyadirAtacantesTropa(id, mundo, &atacantes);
        AnyadirTodos(lista, atacantes);
        return;
    }
    if (const CEstructura* estructura = ente->ComoEstructura()) {
        for (const auto* nodo = estructura->DarAtacantes().DarCabeza(); nodo;
             nodo = nodo->siguiente) {
            if (BuscarTropaViva(mundo, nodo->elemento)) {
                Anyadir(lista, nodo->elemento);
            }
        }
    }
}

// Whether a protected entity is under attack: a troop hit lately, or a structure with a
// fighting live attacker.
bool EnteAtacado(CMundo* mundo, int32_t id) {
    CEnte* ente = BuscarEnte(mundo, id);
    if (const CTropa* tropa = ente ? ente->ComoTropa() : nullptr) {
        return EsTropaAtacada(tropa, mundo);
    }
    const CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
    return estructura && HayAtacanteEnCombateEstructura(estructura, mundo);
}

// The ids of the troops a troop's protect properties name: the named entity, or the named
// group's troops.
void DarProtegidosPorPropiedades(const CTropa* tropa, CMundo* mundo, std::vector<int32_t>* ids) {
    for (const auto* nodo = tropa->DarPropiedadesIA().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CPropiedadIA& propiedad = *nodo->elemento;
        // Names are looked up at each evaluation, so a property may name an entity that does not
        // exist yet or any more; it then adds no id.
        if (propiedad.DarTipo() == PROPIEDAD_AI_PROTEGER_TROPA) {
            if (const CEnte* ente = BuscarEnteConNombre(mundo, propiedad.DarNombre())) {
                ids->push_back(ente->DarHandle());
            }
        } else if (propiedad.DarTipo() == PROPIEDAD_AI_PROTEGER_GRUPO && propiedad.DarNombre()) {
            CLista<int32_t> grupo;
            mundo->DarTropasDeGrupo(propiedad.DarNombre(), &grupo);
            for (const auto* id = grupo.DarCabeza(); id; id = id->siguiente) {
                ids->push_back(id->elemento);
            }
        }
    }
}

// The entity ids of a pair's protected side, when its protect flag is set.
void DarProtegidosPareja(CParejaBandos* pareja, std::vector<int32_t>* ids) {
    if (!pareja || !pareja->TieneOpcion(PAREJA_PROTEGE_TROPA)) {
        return;
    }
    for (const auto* nodo = pareja->DarProteger().DarTropas().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        ids->push_back(nodo->elemento.id);
    }
}

// The serializing helpers share one result: after a failure this one and those like it leave the
// archive alone, so a sequence of calls can be written without a check after each and still
// reports the first error.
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

// A count: written as it stands, or read and checked against the bytes left.
bool PasarCuenta(CArchivo* archivo, int* resultado, int32_t* cuenta, int64_t bytesPorElemento) {
    // The check on reading comes before the count drives a loop, so a damaged file cannot ask for
    // more elements than its remaining bytes could hold. The return value says whether the caller
    // may go on.
    Pasar32(archivo, resultado, cuenta);
    if (*resultado == 0 && !archivo->Escribiendo() &&
        !CuentaLegible(archivo, *cuenta, bytesPorElemento)) {
        *resultado = 1;
    }
    return *resultado == 0;
}

void PasarListaIds(CArchivo* archivo, int* resultado, CLista<int32_t>* lista) {
    if (*resultado == 0) {
        *resultado = archivo->SerializarListaEnteros(lista);
    }
}

}  // namespace

void DibujarFlechaDebug(IRenderContext* contexto, const TVector2D& punto, float rumboGrados,
                        float radio) {
    if (!contexto) {
        return;
    }
    // Degrees to radians: a heading of 90 gives 90 * 2 * pi / 360 = pi / 2.
    const float angulo = rumboGrados * 2.0f * kPi / 360.0f;
    const float seno = Seno(angulo);
    const float coseno = Coseno(angulo);
    // Scales a local point, pushes it back by the radius and then turns it around the centre. The
    // tip (0, 0) therefore lands on the circle's edge: with radius 2 and heading 0 it is at x - 2,
    // and the shaft's end at -2.75 * 0.3 - 2 = -2.825, so the arrow stands outside and points at
    // the centre.
    auto colocar = [&](float x, float y) {
        const float lx = x * kEscalaFlecha - radio;
        const float ly = y * kEscalaFlecha;
        return TVector3{punto.x + lx * coseno - ly * seno, 0.0f, punto.z + lx * seno + ly * coseno};
    };
    const TVector3 cuerpo[4] = {colocar(-2.75f, -0.5f), colocar(-2.75f, 0.5f),
                                colocar(-1.0f, 0.5f), colocar(-1.0f, -0.5f)};
    const TVector3 punta[3] = {colocar(-1.0f, -0.5f), colocar(-1.0f, 0.5f), colocar(0.0f, 0.0f)};
    contexto->DibujarPoligono3D(4, cuerpo, kColorFlecha);
    contexto->DibujarPoligono3D(3, punta, kColorFlecha);
    contexto->DibujarCirculo3D(TVector3{punto.x, 0.0f, punto.z}, radio, TCuaternion{},
                               kColorCirculoFlecha);
}

CMovimientoGrupo::CMovimientoGrupo() {
    entradas.Init();
    tropasACurar.Init();
    tropasAReparar.Init();
}

CMovimientoGrupo::~CMovimientoGrupo() {
    // End does nothing on an inactive controller, so Liberar is still needed for what a failed
    // Init or load left allocated. After a full End it finds null slots and an empty list.
    End();
    Liberar();
}

int CMovimientoGrupo::Init(CMundo* nuevoMundo, CBatallon* nuevoGrupo, bool sinEvaluacion) {
    // Makes a second Init possible: the running mode is ended, slots and entries are freed, and
    // only then are the counters reset. Reiniciar before Liberar would notify modes that are about
    // to be deleted.
    End();
    Liberar();
    Reiniciar();
    mundo = nuevoMundo;
    grupo = nuevoGrupo;
    civilizacion = grupo ? grupo->DarCivilizacion() : nullptr;
    huecos = new (std::nothrow) THuecoEnemigo[kHuecosEnemigo];
    if (!huecos || !grupo) {
        return 1;
    }
    potenciaPropia = grupo->DarPotencia();
    const CParejaBandosGrupo* propia = grupo->DarParametros();
    const CCerebroIA* cerebro = grupo->DarCerebro();
    const CParejaBandosGrupo* delCerebro = cerebro ? cerebro->DarParejaBandos() : nullptr;
    // The reserve bit tells whether a pair has made a choice, DarCombateListo what it chose. The
    // group's own pair wins if it carries the bit, otherwise the brain's is asked. With no bit in
    // either, the smart mode is used; an unmarked own pair and a marked brain pair that says false
    // give the simple one.
    const CParejaBandosGrupo* eleccion =
        propia && (propia->DarBitsReserva() & PAREJA_GRUPO_COMBATE_LISTO) ? propia : delCerebro;
    const bool simple = eleccion && (eleccion->DarBitsReserva() & PAREJA_GRUPO_COMBATE_LISTO) &&
                        !eleccion->DarCombateListo();
    auto* entrada = new (std::nothrow) TEntradaMovimiento;
    if (!entrada) {
        return 1;
    }
    entrada->miembros.Init();
    entrada->modo = CrearModoCombatePorTipo(simple ? MODO_COMBATE_SIMPLE : MODO_COMBATE_LISTO);
    // A failed start is remembered rather than returned here, because the entry is not yet in the
    // list that owns it. Once it is added, LiberarEntradas will free it together with its mode.
    const bool modoIniciado =
        entrada->modo && entrada->modo->Init(grupo, grupo->DarCerebro()) == 0;
    // Until this succeeds the entry belongs to this function, so the failure path must delete the
    // mode and the entry itself.
    if (!entradas.Anyadir(entrada)) {
        delete entrada->modo;
        delete entrada;
        return 1;
    }
    // Needs the entry in place: the evaluation fills its member list and marks it pending, so the
    // first Actualizar can already run a combat pass.
    if (!sinEvaluacion) {
        EvaluarSituacion();
    }
    if (!modoIniciado) {
        return 1;
    }
    tropasACurar.Vaciar();
    tropasAReparar.Vaciar();
    // Set last, so that every earlier failure leaves a controller that Actualizar ignores and
    // whose memory the destructor or the next Init releases.
    activo = true;
    return 0;
}

void CMovimientoGrupo::End() {
    if (!activo) {
        return;
    }
    // The modes are ended while the slots and member lists still exist; Liberar then deletes all
    // of them.
    for (auto* nodo = entradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->modo) {
            nodo->elemento->modo->End();
        }
    }
    Liberar();
    activo = false;
}

// Clearing the pointer after the delete makes a repeated call harmless, which End followed by the
// destructor relies on.
void CMovimientoGrupo::Liberar() {
    delete[] huecos;
    huecos = nullptr;
    LiberarEntradas();
}

// The list holds plain pointers and each entry owns its mode, so both are deleted by hand before
// the nodes go. The pointers in the member lists belong to the group and are left alone.
void CMovimientoGrupo::LiberarEntradas() {
    for (auto* nodo = entradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        delete nodo->elemento->modo;
        nodo->elemento->miembros.Vaciar();
        delete nodo->elemento;
    }
    entradas.Vaciar();
}

// Returns the state to that of a fresh controller but keeps the entries and their modes, which are
// told through Reiniciado. Slot contents stay in memory too; zero huecosUsados is what makes them
// count as empty.
void CMovimientoGrupo::Reiniciar() {
    tick = 0;
    tickEvaluacion = 0;
    estado = ESTADO_GRUPO_LIBRE;
    flagsModo = 0;
    numEnemigos = 0;
    potenciaEnemiga = 0;
    potenciaPropia = -1;
    enemigoConPotencia = false;
    huecosUsados = 0;
    // -1 means that no evaluation has counted threats yet; FiltrarEnemigos replaces it with 0 or
    // more before DecidirCombate reads it.
    numAmenazas = -1;
    combatientesOcultos = 0;
    tropasComprometidas = 0;
    tropasAtacadas = 0;
    cierrePedido = false;
    cuentaAtrasEnMarcha = false;
    cuentaAtras = kCuentaAtrasDesenganche;
    tropasACurar.Vaciar();
    tropasAReparar.Vaciar();
    atacadoRetenido = false;
    acabaDeDesenganchar = false;
    for (auto* nodo = entradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->pendiente = false;
        nodo->elemento->miembros.Vaciar();
        if (nodo->elemento->modo) {
            nodo->elemento->modo->Reiniciado();
        }
    }
}

// True means that a mode is still in the middle of its pass. The evaluation is put off in that
// case, since it would rewrite the slots and members the mode is working on.
bool CMovimientoGrupo::Actualizar() {
    // A controller whose start failed may lack its slots: it stays out of the game.
    if (!activo) {
        return false;
    }
    tick++;
    if (EjecutarEntradas()) {
        return true;
    }
    // An evaluation that came due during a long pass runs in the very call that finishes it, as
    // the tick difference has kept growing. The pass it prepares starts with the next call.
    if (!civilizacion || tick - tickEvaluacion < kTicksEvaluacion) {
        return false;
    }
    EvaluarSituacion();
    // Care follows the evaluation because it depends on the state and on the lists of damaged
    // troops, both of which the evaluation may just have changed.
    AsignarCuraciones();
    AsignarReparaciones();
    return false;
}

bool CMovimientoGrupo::EjecutarEntradas() {
    bool terminada = false;
    bool enMarcha = false;
    for (auto* nodo = entradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TEntradaMovimiento* entrada = nodo->elemento;
        if (!entrada->pendiente || !entrada->modo) {
            continue;
        }
        // Members can die between two steps of a long pass, so the list is cleaned before each
        // one. The next node is fetched first because QuitarNodo takes the current one out of the
        // list.
        for (auto* miembro = entrada->miembros.DarCabeza(); miembro;) {
            auto* siguiente = miembro->siguiente;
            if (!BuscarTropaViva(mundo, miembro->elemento.idTropa)) {
                entrada->miembros.QuitarNodo(miembro);
            }
            miembro = siguiente;
        }
        bool conOrdenes = false;
        if (entrada->modo->Actualizar(&entrada->miembros, huecos, huecosUsados, flagsModo,
                                      &conOrdenes)) {
            // Orders given by any finished entry are kept here, across calls if need be, until no
            // entry is still running; the engagement then changes once for the whole pass.
            cierrePedido = cierrePedido || conOrdenes;
            entrada->miembros.Vaciar();
            entrada->pendiente = false;
            terminada = true;
        } else {
            enMarcha = true;
        }
    }
    if (terminada && !enMarcha) {
        // A pass that gave orders engages the group or keeps it engaged; a finished pass without
        // orders takes one step of the disengage countdown.
        CambiarCompromiso(cierrePedido);
        cierrePedido = false;
    }
    return enMarcha;
}

// Order matters: BuscarAmenazas refills the slots and sets the threat count, the loops below count
// from them, and only then is the pursuit flag chosen and the entry filled. The state from before
// is kept to notice the moment the group becomes free.
void CMovimientoGrupo::EvaluarSituacion() {
    tickEvaluacion = tick;
    numEnemigos = 0;
    const int32_t estadoAnterior = estado;
    bool atacado = false;
    const bool encontrados = BuscarAmenazas(&atacado);
    combatientesOcultos = 0;
    for (int32_t i = 0; i < huecosUsados; ++i) {
        if (huecos[i].combatiendo && !huecos[i].visible) {
            combatientesOcultos++;
        }
    }
    tropasComprometidas = 0;
    for (const auto* nodo = grupo->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento->idTropa);
        if (tropa && EstaTropaComprometida(tropa)) {
            tropasComprometidas++;
        }
        if (tropa && EsTropaAtacada(tropa, mundo)) {
            tropasAtacadas++;
        }
    }
    cierrePedido = false;
    flagsModo = 0;
    // Latched: one attack keeps it true over later quiet evaluations until Desenganchar clears it,
    // so a group that has been hit does not fall back to holding its ground between two blows.
    atacadoRetenido = atacadoRetenido || atacado;
    TEntradaMovimiento* entrada = entradas.DarCabeza() ? entradas.DarCabeza()->elemento : nullptr;
    if (encontrados && grupo->DarActitud() != E_ACTITUD_INAPELABLE && entrada) {
        // Holding back needs the stand option, or option 0x1000 while no enemy slot counted as
        // powerful. The test below also demands that the group has not been attacked and that no
        // enemy was counted in its attack zones.
        const bool sinPersecucion =
            grupo->TieneOpcion(PAREJA_ATAQUE_STAND) ||
            (grupo->TieneOpcion(PAREJA_OPCION_1000) && !enemigoConPotencia);
        if (!atacadoRetenido && numAmenazas == 0 && sinPersecucion) {
            flagsModo |= MODO_GRUPO_SIN_PERSECUCION;
        }
        // The members are copied afresh from the group each time, so troops that joined or left
        // since the last pass are accounted for.
        entrada->miembros.Vaciar();
        for (const auto* nodo = grupo->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
            entrada->miembros.Anyadir(TMiembroEntrada{nodo->elemento->idTropa, nodo->elemento});
        }
        entrada->pendiente = true;
    } else {
        // With nothing to fight, each evaluation takes one step of the countdown out of an
        // engagement.
        CambiarCompromiso(false);
    }
    // Compares against the state this evaluation started with, so the lists are built once at the
    // change to free and not again at each quiet evaluation.
    if (estado == ESTADO_GRUPO_LIBRE && estadoAnterior != ESTADO_GRUPO_LIBRE) {
        ListarHeridos();
    }
}

// The steps feed each other: the lists must be complete before filtering, filtering sets
// numAmenazas for DecidirCombate, and the slots must be filled before their power is summed.
bool CMovimientoGrupo::BuscarAmenazas(bool* atacado) {
    TListaEnemigos lista;
    std::vector<int32_t> protegidos;
    for (const auto* nodo = grupo->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        ListarEnemigosMiembro(nodo->elemento, &lista, &protegidos);
    }
    ListarEnemigosGrupo(&lista, &protegidos);
    FiltrarEnemigos(&lista);
    *atacado = HayAtaque(protegidos);
    const bool encontrados = DecidirCombate(*atacado, lista);
    if (!encontrados) {
        // A decision not to fight also empties the slots, so the enemy count and the enemy power
        // drop to zero with it.
        lista.clear();
    }
    LlenarHuecos(lista);
    SumarPotencias();
    return encontrados;
}

// The group's own pair is used if it has the option, or whatever its options when the bit is 0.
// The brain's pair is handed back without that test and may be null, so a caller that relies on
// the option has to check again.
CParejaBandosGrupo* CMovimientoGrupo::DarParejaGrupo(uint32_t bit) const {
    CParejaBandosGrupo* propia = grupo->DarParametros();
    const CCerebroIA* cerebro = grupo->DarCerebro();
    CParejaBandosGrupo* delCerebro = cerebro ? cerebro->DarParejaBandos() : nullptr;
    return propia && (bit == 0 || propia->TieneOpcion(bit)) ? propia : delCerebro;
}

// Collects from one member, in this order: enemies in its sight, its attackers, the attackers of
// what it protects, extra enemies if the group has that option, and last its own target. A dead
// member adds nothing, not even its protected entities.
void CMovimientoGrupo::ListarEnemigosMiembro(const TMiembroBatallon* miembro,
                                             TListaEnemigos* lista,
                                             std::vector<int32_t>* protegidos) {
    const CTropa* tropa = BuscarTropaViva(mundo, miembro->idTropa);
    if (!tropa) {
        return;
    }
    std::vector<CTropa*> vistos;
    BuscarEnemigosEnVisionTropa(miembro->idTropa, mundo, civilizacion, &vistos);
    for (const CTropa* visto : vistos) {
        Anyadir(lista, visto->DarHandle());
    }
    std::vector<int32_t> ids;
    AnyadirAtacantesTropa(miembro->idTropa, mundo, &ids);
    AnyadirTodos(lista, ids);
    ids.clear();
    DarProtegidosPorPropiedades(tropa, mundo, &ids);
    for (int32_t id : ids) {
        AnyadirAtacantesEnte(mundo, id, lista);
    }
    ids.clear();
    DarProtegidosPareja(miembro->parametros, &ids);
    for (int32_t id : ids) {
        AnyadirAtacantesEnte(mundo, id, lista);
        // Entities from the pair are also remembered for HayAtaque, so an attack on them counts as
        // an attack on the group. Those named by the troop's properties above add their attackers
        // to the enemies but are not passed on.
        protegidos->push_back(id);
    }
    if (grupo->TieneOpcion(PAREJA_TODOS_LOS_TIPOS)) {
        ids.clear();
        BuscarEnemigosExtra(miembro->idTropa, mundo, civilizacion, &ids, DarParejaGrupo(0));
        AnyadirTodos(lista, ids);
    }
    const int32_t idObjetivo = DarObjetivoAtaqueTropa(tropa);
    CEnte* objetivo = BuscarEnte(mundo, idObjetivo);
    const CEstructura* estructura = objetivo ? objetivo->ComoEstructura() : nullptr;
    // A troop target has to be in play, a structure target must have health left as the group's
    // player sees it. Being the last step, this moves the target behind everything found so far.
    if ((objetivo && EnJuego(objetivo->ComoTropa())) ||
        (estructura && estructura->DarVidaVista(civilizacion->DarJugador()) > 0)) {
        AnyadirUltimo(lista, idObjetivo);
    }
}

void CMovimientoGrupo::ListarEnemigosGrupo(TListaEnemigos* lista,
                                           std::vector<int32_t>* protegidos) {
    const int32_t fortaleza = grupo->DarFortalezaAtaque();
    // A negative fortress index means that none was assigned, so the option alone adds nothing.
    if (grupo->TieneOpcion(PAREJA_FORTALEZA) && fortaleza >= 0) {
        std::vector<int32_t> ids;
        BuscarObjetivosFortaleza(civilizacion, mundo->DarMapa().DarFortaleza(fortaleza), mundo,
                                 &ids);
        AnyadirTodos(lista, ids);
    }
    CParejaBandosGrupo* propia = grupo->DarParametros();
    // The attack and protect lists below come from the group's own pair; the brain's pair is no
    // substitute for them here.
    if (!propia) {
        return;
    }
    const int jugador = civilizacion->DarJugador();
    for (const auto* nodo = propia->DarAtacar().DarTropas().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        CEnte* ente = BuscarEnte(mundo, nodo->elemento.id);
        const CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
        // An ordered target is taken while the player can see it, and a structure also needs seen
        // health above zero; otherwise the order stays in the pair and is tried again at the next
        // evaluation.
        if (ente && ente->EsVisiblePara(jugador) &&
            (!estructura || estructura->DarVidaVista(jugador) > 0)) {
            AnyadirUltimo(lista, nodo->elemento.id);
        }
    }
    std::vector<int32_t> ids;
    DarProtegidosPareja(propia, &ids);
    for (int32_t id : ids) {
        AnyadirAtacantesEnte(mundo, id, lista);
        protegidos->push_back(id);
    }
}

void CMovimientoGrupo::FiltrarEnemigos(TListaEnemigos* lista) {
    numAmenazas = 0;
    // The second test is needed because DarParejaGrupo may return the brain's pair without the
    // option. Without a zone filter the list stays whole and the threat count stays 0.
    if (const CParejaBandosGrupo* filtro = DarParejaGrupo(PAREJA_ZONAS_ATAQUE);
        filtro && filtro->TieneOpcion(PAREJA_ZONAS_ATAQUE)) {
        CLista<int32_t> ids;
        ids.Init();
        for (int32_t id : *lista) {
            ids.Anyadir(id);
        }
        // The list goes in and comes out through the same object: what RecogerEnemigosEnZonas
        // leaves in it becomes the new enemy list, and the number it returns becomes the threat
        // count.
        numAmenazas = filtro->RecogerEnemigosEnZonas(&ids, civilizacion, mundo);
        lista->clear();
        for (const auto* nodo = ids.DarCabeza(); nodo; nodo = nodo->siguiente) {
            lista->push_back(nodo->elemento);
        }
    }
    // Restricted troops leave the list unless they are all of it.
    const CLista<int32_t>* restringidas = grupo->DarTropasRestringidas();
    if (!restringidas || lista->empty()) {
        return;
    }
    TListaEnemigos sinRestringidas;
    for (int32_t id : *lista) {
        if (!restringidas->Buscar(id)) {
            sinRestringidas.push_back(id);
        }
    }
    // With enemies {4, 7} and 7 restricted, {4} remains; with both restricted nothing would
    // remain, so the original list is kept.
    if (!sinRestringidas.empty()) {
        lista->swap(sinRestringidas);
    }
}

bool CMovimientoGrupo::HayAtaque(const std::vector<int32_t>& protegidos) const {
    for (const auto* nodo = grupo->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento->idTropa);
        if (tropa && EsTropaAtacada(tropa, mundo)) {
            return true;
        }
    }
    // Looked at after the members, since one member under attack already settles the answer.
    return std::any_of(protegidos.begin(), protegidos.end(),
                       [&](int32_t id) { return EnteAtacado(mundo, id); });
}

// An offensive group fights as soon as it knows an enemy. A defensive one needs a reason: an
// attack, an enemy counted in its zones, an engagement already running, or enemies on its route,
// the last being asked only if the others fail. Other attitudes do not fight.
bool CMovimientoGrupo::DecidirCombate(bool atacado, const TListaEnemigos& lista) const {
    switch (grupo->DarActitud()) {
        case E_ACTITUD_OFENSIVA: return !lista.empty();
        case E_ACTITUD_DEFENSIVA:
            return atacado || numAmenazas > 0 || estado == ESTADO_GRUPO_ENZARZADO ||
                   EnemigosEnCamino(lista);
        default: return false;
    }
}

bool CMovimientoGrupo::EnemigosEnCamino(const TListaEnemigos& lista) const {
    // A defensive group's second chance, which option 0x80 takes away: only the route actions
    // answer, for enemies in the corridor ahead of a member.
    if (lista.empty() || grupo->TieneOpcion(PAREJA_OPCION_80)) {
        return false;
    }
    CLista<int32_t> ids;
    for (int32_t id : lista) {
        (void)ids.Anyadir(id);
    }
    return grupo->HayTropasEnCamino(&ids);
}

void CMovimientoGrupo::LlenarHuecos(const TListaEnemigos& lista) {
    huecosUsados = 0;
    for (size_t i = 0; i < lista.size() && huecosUsados < kHuecosEnemigo; ++i) {
        CEnte* ente = BuscarEnte(mundo, lista[i]);
        const CTropa* tropa = ente ? ente->ComoTropa() : nullptr;
        // A skipped troop uses up no slot, so the used slots stay contiguous and each index equals
        // its position in the array.
        if (tropa && !EnJuego(tropa)) {
            continue;
        }
        // Slots are reused from one evaluation to the next, so each field is written again and the
        // old id list is emptied.
        THuecoEnemigo& hueco = huecos[huecosUsados];
        hueco.indice = huecosUsados;
        hueco.idEnemigo = lista[i];
        hueco.visible = ente && ente->EsVisiblePara(civilizacion->DarJugador());
        hueco.entes.Vaciar();
        hueco.combatiendo = tropa && TieneObjetivoVivoTropa(tropa, mundo);
        // Of the troops in contact, only the live one this enemy is itself attacking is noted:
        // with contacts 12 and 15 and target 15, the list holds 15. For a structure the loop does
        // not run.
        for (int32_t j = 0; tropa && j < NumEnemigosContactoTropa(tropa); ++j) {
            const int32_t id = DarEnemigoContactoTropa(tropa, j);
            if (BuscarTropaViva(mundo, id) && DarObjetivoAtaqueTropa(tropa) == id) {
                hueco.entes.Anyadir(id);
            }
        }
        huecosUsados++;
    }
    numEnemigos = huecosUsados;
}

void CMovimientoGrupo::SumarPotencias() {
    potenciaEnemiga = 0;
    enemigoConPotencia = false;
    for (int32_t i = 0; i < huecosUsados; ++i) {
        const CTropa* tropa = BuscarTropaViva(mundo, huecos[i].idEnemigo);
        // Structures and troops that are no longer alive hold a slot but add no power.
        if (!tropa) {
            continue;
        }
        const int32_t potencia = PotenciaTropa(tropa);
        if (potencia != 0) {
            potenciaEnemiga += potencia;
            enemigoConPotencia = true;
        } else if (tropa->DarFraccionVida() > 0.0f) {
            // A troop without power still counts while it stands.
            potenciaEnemiga += 1;
        } else {
            enemigoConPotencia = true;
        }
    }
    potenciaPropia = grupo->DarPotencia();
}

// Engaging takes effect at once, while disengaging takes repeated calls with false. The first such
// call loads the counter and already uses one step: from 3, three calls keep the group engaged at
// 2, 1 and 0, and the fourth sets it free. A call with true in between cancels the countdown, and
// the next one starts from the full value.
void CMovimientoGrupo::CambiarCompromiso(bool enzarzado) {
    if (enzarzado) {
        cuentaAtrasEnMarcha = false;
    }
    if (estado == ESTADO_GRUPO_ENZARZADO && !enzarzado && !cuentaAtrasEnMarcha) {
        cuentaAtras = kCuentaAtrasDesenganche;
        cuentaAtrasEnMarcha = true;
        acabaDeDesenganchar = false;
    }
    // Under this attitude the group counts as free whatever the mode reported, and the troops'
    // orders are not reset here.
    if (grupo && grupo->DarActitud() == E_ACTITUD_INAPELABLE) {
        estado = ESTADO_GRUPO_LIBRE;
        return;
    }
    if (cuentaAtrasEnMarcha) {
        if (cuentaAtras > 0) {
            estado = ESTADO_GRUPO_ENZARZADO;
            acabaDeDesenganchar = false;
            cuentaAtras--;
        } else {
            // The counter has run out: the members are released first, then the flag records that
            // this call ended the engagement.
            Desenganchar();
            estado = ESTADO_GRUPO_LIBRE;
            acabaDeDesenganchar = true;
            cuentaAtrasEnMarcha = false;
        }
    } else if (enzarzado) {
        estado = ESTADO_GRUPO_ENZARZADO;
    }
}

// Gives the members back: orders are reset, the engagement lock is lifted while other locks stay,
// and a planted or tortoise formation returns to the standard one. The instruction is cleared for
// dead members too, so nothing of the old fight remains in the group.
void CMovimientoGrupo::Desenganchar() {
    estado = ESTADO_GRUPO_LIBRE;
    cuentaAtrasEnMarcha = false;
    if (grupo) {
        for (const auto* nodo = grupo->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
            TMiembroBatallon* miembro = nodo->elemento;
            if (CTropa* tropa = BuscarTropaViva(mundo, miembro->idTropa)) {
                ResetearOrdenesTropa(tropa, true);
                tropa->PonerBloqueos(tropa->DarBloqueos() & ~uint32_t(BLOQUEO_ENFRENTAMIENTO));
                const CDefFormacion* formacion = tropa->DarFormacion();
                if (formacion && (formacion->flags & (FLAG_PLANTADA | FLAG_TORTUGA)) != 0) {
                    tropa->VolverFormacionEstandar();
                }
            }
            miembro->LimpiarInstruccion();
        }
    }
    combatientesOcultos = 0;
    tropasComprometidas = 0;
    tropasAtacadas = 0;
    numEnemigos = 0;
    potenciaEnemiga = 0;
    enemigoConPotencia = false;
    // Released here so that a later evaluation can hold the group back from pursuit again.
    atacadoRetenido = false;
}

// Takes a snapshot of the damaged members at the end of a fight, split by whether a troop has a
// machine, as that decides between repair and healing. Damage taken later is not added until the
// lists are built again.
void CMovimientoGrupo::ListarHeridos() {
    tropasACurar.Vaciar();
    tropasAReparar.Vaciar();
    for (const auto* nodo = grupo->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento->idTropa);
        if (tropa && tropa->DarFraccionVida() < 1.0f) {
            (TieneMaquinaTropa(tropa) ? tropasAReparar : tropasACurar).Anyadir(tropa->DarHandle());
        }
    }
}

namespace {

// One kind of after-fight care: who gives it and how.
struct TCuidado {
    // Selects the carers within the group; the two functions let healing and repairing share one
    // assignment loop.
    uint32_t especial;
    bool (*puede)(CTropa* cuidador, CTropa* herido);
    void (*ordenar)(CTropa* cuidador, CTropa* herido);
};

bool PuedeCurar(CTropa* medico, CTropa* herido) {
    return medico->PuedeCurarTropa(herido->DarHandle());
}
void OrdenarCurar(CTropa* medico, CTropa* herido) {
    (void)medico->OrdenCurar(herido->DarHandle(), !EstaTropaQuieta(herido), 0);
}
bool PuedeReparar(CTropa* ligera, CTropa* herido) {
    return ligera->PuedeReparar(herido);
}
void OrdenarReparar(CTropa* ligera, CTropa* herido) {
    (void)ligera->Reparar(herido->DarHandle(), OPCION_CORRER);
}

// The listed damaged troops, lowest health first, each given the nearest free carer of the
// group that can help it; a carer serves one troop per pass.
void AsignarCuidados(CBatallon* grupo, CMundo* mundo, const CLista<int32_t>& heridos,
                     const TCuidado& cuidado) {
    // The saved lists hold ids, so each troop is looked up again and the dead ones drop out.
    std::vector<CTropa*> tropas;
    for (const auto* nodo = heridos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento)) {
            tropas.push_back(tropa);
        }
    }
    OrdenarListaIA(std::span<CTropa*>(tropas),
                   [](CTropa* const& tropa) { return tropa->DarFraccionVida(); });
    CLista<int32_t> ids;
    ids.Init();
    grupo->DarTropasEspeciales(&ids, cuidado.especial);
    std::vector<int32_t> ocupados;
    for (CTropa* herido : tropas) {
        // The lists are not trimmed as troops recover, so those back at full health are passed
        // over here.
        if (herido->DarFraccionVida() >= 1.0f) {
            continue;
        }
        std::vector<CTropa*> cuidadores;
        for (const auto* nodo = ids.DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento)) {
                cuidadores.push_back(tropa);
            }
        }
        const TVector2D punto = herido->DarPosicion2D();
        // Sorted anew for each hurt troop, because the nearest carer depends on where that troop
        // stands. Squared distance gives the same order as the real one.
        OrdenarListaIA(std::span<CTropa*>(cuidadores), [&](CTropa* const& tropa) {
            return DistanciaPlano2(tropa->DarPosicion2D(), punto);
        });
        for (CTropa* cuidador : cuidadores) {
            // The list of busy carers holds even if a new order does not show in EstaTropaLibre at
            // once. With one medic and troops at 0.2 and 0.7 health, the first gets it if it can
            // be helped and the other waits for a later pass.
            if (std::find(ocupados.begin(), ocupados.end(), cuidador->DarHandle()) ==
                    ocupados.end() &&
                EstaTropaLibre(cuidador) && cuidado.puede(cuidador, herido)) {
                ocupados.push_back(cuidador->DarHandle());
                cuidado.ordenar(cuidador, herido);
                break;
            }
        }
    }
}

}  // namespace

void CMovimientoGrupo::AsignarCuraciones() {
    if (estado == ESTADO_GRUPO_LIBRE && tropasACurar.DarNumElementos() > 0) {
        AsignarCuidados(grupo, mundo, tropasACurar,
                        TCuidado{ESPECIAL_BATALLON_MEDICO, PuedeCurar, OrdenarCurar});
    }
}

void CMovimientoGrupo::AsignarReparaciones() {
    if (estado == ESTADO_GRUPO_LIBRE && tropasAReparar.DarNumElementos() > 0) {
        AsignarCuidados(grupo, mundo, tropasAReparar,
                        TCuidado{ESPECIAL_BATALLON_LIGERA, PuedeReparar, OrdenarReparar});
    }
}

// Entries keep pointers to the group's member records, so a troop leaving the group has to be
// taken out before its record goes. The mode is told as well, since it may be halfway through a
// pass. A troop still in the group returns with the next evaluation.
void CMovimientoGrupo::QuitarTropa(int32_t idTropa) {
    for (auto* nodo = entradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TEntradaMovimiento* entrada = nodo->elemento;
        for (auto* miembro = entrada->miembros.DarCabeza(); miembro;) {
            auto* siguiente = miembro->siguiente;
            if (miembro->elemento.idTropa == idTropa) {
                entrada->miembros.QuitarNodo(miembro);
            }
            miembro = siguiente;
        }
        if (entrada->modo) {
            entrada->modo->QuitarTropa(idTropa);
        }
    }
}

// Swaps the mode but leaves the entry's members and pending mark, so a pass that was waiting is
// run by the new one. Having no entry or already the wanted type counts as success.
int CMovimientoGrupo::CambiarModoCombate(bool listo) {
    TEntradaMovimiento* entrada = entradas.DarCabeza() ? entradas.DarCabeza()->elemento : nullptr;
    const int32_t tipo = listo ? MODO_COMBATE_LISTO : MODO_COMBATE_SIMPLE;
    if (!entrada || (entrada->modo && entrada->modo->GetTipo() == tipo)) {
        return 0;
    }
    if (entrada->modo) {
        entrada->modo->End();
        delete entrada->modo;
    }
    entrada->modo = CrearModoCombatePorTipo(tipo);
    if (!entrada->modo || entrada->modo->Init(grupo, grupo ? grupo->DarCerebro() : nullptr) != 0) {
        // The old mode is gone by now, so a failure leaves the entry without one; EjecutarEntradas
        // skips such an entry, and a later call may try again.
        delete entrada->modo;
        entrada->modo = nullptr;
        return 1;
    }
    return 0;
}

THuecoEnemigo* CMovimientoGrupo::DarHueco(int32_t indice) {
    // Checked against the capacity and not against huecosUsados, so a slot past the used ones may
    // be returned with the contents of an earlier evaluation.
    return huecos && indice >= 0 && indice < kHuecosEnemigo ? &huecos[indice] : nullptr;
}

CModoCombateGrupo* CMovimientoGrupo::DarModo() const {
    return entradas.DarCabeza() ? entradas.DarCabeza()->elemento->modo : nullptr;
}

void CMovimientoGrupo::DibujarDebug(IRenderContext* contexto) {
    const uint32_t flags = mundo ? mundo->DarPalabraDepuracion() : 0;
    // Both debug bits must be set before the modes draw anything.
    if ((flags & DEPURACION_IA) == 0 || (flags & DEPURACION_GRUPOS_IA) == 0) {
        return;
    }
    for (auto* nodo = entradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->modo) {
            nodo->elemento->modo->DibujarDebug(contexto);
        }
    }
}

// One sequence of calls serves saving and loading, so the order of the fields is the file format
// and both directions change together. On loading, the brain and the group must already be in the
// context, because the pointers to them are not stored.
int CMovimientoGrupo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool leyendo = !archivo->Escribiendo();
    if (leyendo) {
        CCerebroIA* cerebro = contexto->DarCerebroIA();
        mundo = cerebro ? cerebro->DarMundo() : nullptr;
        civilizacion = cerebro ? cerebro->DarCivilizacion() : nullptr;
        grupo = contexto->DarBatallon();
        contexto->PonerControlMovimientoGrupo(this);
        if (!grupo || !mundo || !civilizacion) {
            return 1;
        }
        // The array may be missing if the controller was never started or its start failed; an
        // existing one is overwritten in place.
        if (!huecos) {
            huecos = new (std::nothrow) THuecoEnemigo[kHuecosEnemigo];
            if (!huecos) {
                return 1;
            }
        }
    }
    int resultado = 0;
    Paso(archivo, &resultado);
    Pasar32(archivo, &resultado, &tick);
    Pasar32(archivo, &resultado, &tickEvaluacion);
    Pasar32(archivo, &resultado, &estado);
    Pasar32(archivo, &resultado, &flagsModo);
    Pasar32(archivo, &resultado, &numEnemigos);
    Pasar32(archivo, &resultado, &potenciaEnemiga);
    PasarBool(archivo, &resultado, &enemigoConPotencia);
    Pasar32(archivo, &resultado, &potenciaPropia);
    // Must pass before the slots: SerializarHuecos compares its own count with this value.
    Pasar32(archivo, &resultado, &huecosUsados);
    if (resultado == 0) {
        resultado = SerializarHuecos(archivo);
    }
    Pasar32(archivo, &resultado, &numAmenazas);
    if (resultado == 0) {
        resultado = SerializarEntradas(archivo, contexto);
    }
    Pasar32(archivo, &resultado, &combatientesOcultos);
    Pasar32(archivo, &resultado, &tropasComprometidas);
    Pasar32(archivo, &resultado, &tropasAtacadas);
    PasarBool(archivo, &resultado, &cuentaAtrasEnMarcha);
    Pasar32(archivo, &resultado, &cuentaAtras);
    PasarBool(archivo, &resultado, &cierrePedido);
    PasarListaIds(archivo, &resultado, &tropasACurar);
    PasarListaIds(archivo, &resultado, &tropasAReparar);
    PasarBool(archivo, &resultado, &atacadoRetenido);
    PasarBool(archivo, &resultado, &acabaDeDesenganchar);
    Paso(archivo, &resultado);
    // A complete load takes the place of Init, so the controller may run from the next Actualizar
    // on.
    if (leyendo && resultado == 0) {
        activo = true;
    }
    return resultado;
}

int CMovimientoGrupo::SerializarHuecos(CArchivo* archivo) {
    int resultado = 0;
    int32_t usados = huecosUsados;
    int32_t capacidad = kHuecosEnemigo;
    Pasar32(archivo, &resultado, &usados);
    Pasar32(archivo, &resultado, &capacidad);
    // The count is stored a second time inside this block. Both copies must agree and fit the
    // array before the loop below uses the count as an index limit, and a file with another
    // capacity is refused.
    if (resultado == 0 && (usados < 0 || usados > kHuecosEnemigo || usados != huecosUsados ||
                           capacidad != kHuecosEnemigo)) {
        return 1;
    }
    for (int32_t i = 0; i < usados && resultado == 0; ++i) {
        THuecoEnemigo& hueco = huecos[i];
        Pasar32(archivo, &resultado, &hueco.indice);
        Pasar32(archivo, &resultado, &hueco.idEnemigo);
        PasarListaIds(archivo, &resultado, &hueco.entes);
        if (resultado == 0) {
            resultado = archivo->SerializarBytes(&hueco.visible, 1, 1);
        }
        if (resultado == 0) {
            resultado = archivo->SerializarBytes(&hueco.combatiendo, 1, 1);
        }
    }
    return resultado;
}

int CMovimientoGrupo::SerializarEntradas(CArchivo* archivo, CContextoSerializacion* contexto) {
    const bool leyendo = !archivo->Escribiendo();
    int resultado = 0;
    int32_t cuenta = entradas.DarNumElementos();
    // Every controller holds exactly its one entry.
    if (!PasarCuenta(archivo, &resultado, &cuenta, 1) || (leyendo && cuenta > 1)) {
        return 1;
    }
    // Done after the count has been accepted, so a file refused at that point leaves the current
    // entry as it was.
    if (leyendo) {
        // A controller loads into itself: the entry it held goes first.
        LiberarEntradas();
    }
    auto* nodo = entradas.DarCabeza();
    for (int32_t i = 0; i < cuenta && resultado == 0; ++i) {
        TEntradaMovimiento* entrada =
            leyendo ? new (std::nothrow) TEntradaMovimiento : nodo->elemento;
        if (!entrada) {
            return 1;
        }
        if (leyendo) {
            entrada->miembros.Init();
            // Linked before anything is read into it, so each later error can simply return: the
            // list already owns the entry and its mode.
            if (!entradas.Anyadir(entrada)) {
                delete entrada;
                return 1;
            }
        }
        PasarBool(archivo, &resultado, &entrada->pendiente);
        int32_t numMiembros = entrada->miembros.DarNumElementos();
        if (!PasarCuenta(archivo, &resultado, &numMiembros, kBytesMiembroEntrada)) {
            return resultado;
        }
        auto* miembro = entrada->miembros.DarCabeza();
        for (int32_t j = 0; j < numMiembros && resultado == 0; ++j) {
            TMiembroEntrada valor = leyendo ? TMiembroEntrada{} : miembro->elemento;
            // A pointer cannot be stored, so a presence byte and the member's troop id stand in
            // for it. The entry's own troop id is saved separately and goes first.
            bool presente = valor.miembro != nullptr;
            int32_t idMiembro = presente ? valor.miembro->idTropa : -1;
            Pasar32(archivo, &resultado, &valor.idTropa);
            PasarBool(archivo, &resultado, &presente);
            if (presente) {
                Pasar32(archivo, &resultado, &idMiembro);
            }
            if (leyendo && resultado == 0) {
                // The group's members must be loaded before this point. A stored id that the group
                // does not know fails the load rather than leaving an entry member with a null
                // record.
                valor.miembro = presente ? grupo->DarMiembro(idMiembro) : nullptr;
                if ((presente && !valor.miembro) || !entrada->miembros.Anyadir(valor)) {
                    return 1;
                }
            }
            // The cursor walks the existing list when saving; when loading, the list starts empty
            // and the cursor stays null.
            if (!leyendo) miembro = miembro->siguiente;
        }
        bool conModo = entrada->modo != nullptr;
        int32_t tipo = conModo ? entrada->modo->GetTipo() : -1;
        PasarBool(archivo, &resultado, &conModo);
        if (conModo) {
            // The type precedes the mode's own data because loading has to create the right class
            // before it can read into it. An entry saved without a mode stops at the presence flag
            // and is loaded without one.
            Pasar32(archivo, &resultado, &tipo);
            if (leyendo && resultado == 0) {
                entrada->modo = CrearModoCombatePorTipo(tipo);
                if (!entrada->modo) {
                    return 1;
                }
            }
            if (resultado == 0) {
                resultado = entrada->modo->Serializar(archivo, contexto);
            }
        }
        if (!leyendo) nodo = nodo->siguiente;
    }
    return resultado;
}
