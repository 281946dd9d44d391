/*
 * Carries out the common part of a group's action by walking the group's member list and giving
 * orders to each live troop. Init binds the group, world and civilization, or Serialize restores
 * them from the context on a load; the other operations rely on those pointers. Target points pass
 * through the group planner, which turns them into places. Those places are stored in each member
 * and later read by arrival counting, by the planning for a joining troop and by the return from
 * combat. The combat state and the running flag are shared by the whole group, and Destruir ends
 * an action before freeing it.
 */
#include "ai/groups/AccionBatallon.h"

#include <new>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/groups/AccionEscaramuza.h"
#include "ai/groups/AccionMoverPorRuta.h"
#include "ai/groups/AccionReunirYMover.h"
#include "ai/groups/AccionSinCombate.h"
#include "ai/groups/AccionesDirectas.h"
#include "ai/groups/AccionesPorTropa.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/MovimientoGrupo.h"
#include "ai/strategies/ParejaBandos.h"
#include "base/Archivo.h"
#include "base/Trigonometria.h"
#include "defs/Definiciones.h"
#include "map/PlanificadorGrupos.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// An idle troop whose destination flag is set has arrived within 0.1 of its place.
constexpr float kDistancia2Llegada = 0.010000001f;
// The ability whose cost the running control weighs.
constexpr const char* kHabilidadCorrer = NombreInterno("FISICO");

// The planner's options of the group actions: no flags, unit scales, the given taken places and
// heading.
TOpcionesPlan OpcionesPlan(CListaPuntosPlan* ocupadas, float rumbo) {
    return TOpcionesPlan{0, nullptr, 1.0f, 1.0f, ocupadas, rumbo, 1.0f};
}

// The group actions plan in open field: the planner's third value names a wall section.
TDestinoPlan Destino(const TVector2D& punto) { return TDestinoPlan{punto.x, punto.z, -1}; }

void Mover(CTropa* tropa, const TVector2D& punto) { (void)tropa->Mover(punto, 0, -1); }

// The member's flags have none of the excluded bits and all the required ones.
bool PasaMascaras(const TMiembroBatallon* miembro, uint32_t excluir, uint32_t requerir) {
    // With excluir 1 and requerir 2, flags 6 pass, flags 3 fail on the excluded bit and flags 4
    // fail on the required one. Zero in both masks lets every member through.
    return (miembro->flags & excluir) == 0 && (miembro->flags & requerir) == requerir;
}

}  // namespace

// End is virtual and runs here, before the delete, because a virtual call made from the base
// destructor would no longer reach the derived type's version. Null is accepted.
void CAccionBatallon::Destruir(CAccionBatallon* accion) {
    if (accion) {
        accion->End();
        delete accion;
    }
}

// The result points at the caller's own variable, so that variable must outlive the pointer; a
// temporary argument is good only until the end of the full expression.
const float* CAccionBatallon::RumboDado(const float& rumbo) {
    return rumbo != -1.0f ? &rumbo : nullptr;
}

// An earlier error is passed on without touching the archive again, so the caller sees the first
// failure and not a later one caused by it.
int CAccionBatallon::CerrarCampos(CArchivo* archivo, int resultado) {
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

CTropa* CAccionBatallon::DarTropa(const TMiembroBatallon* miembro) const {
    return batallon ? batallon->DarTropa(miembro) : nullptr;
}

TMiembroBatallon* CAccionBatallon::BuscarMiembro(int32_t idTropa) const {
    return batallon ? batallon->DarMiembro(idTropa) : nullptr;
}

// --- the virtual operations' base ---

void CAccionBatallon::End() {
    // The flag makes a second End do nothing, so an action ended by hand and then destroyed
    // switches the running off just once.
    if (inicializada) {
        PonerCorrerGrupo(false);
        inicializada = 0;
    }
}

void CAccionBatallon::Update() {
    // Positions are frozen while the group fights, so ultimaPosicion keeps where each troop stood
    // before combat began. A member without a live troop keeps its earlier value too.
    if (estadoCombate == E_ACTITUD_NORMAL && batallon) {
        for (const auto* nodo = batallon->DarMiembros().DarCabeza(); nodo;
             nodo = nodo->siguiente) {
            if (const CTropa* tropa = DarTropa(nodo->elemento)) {
                nodo->elemento->ultimaPosicion = tropa->DarPosicion2D();
            }
        }
    }
    ++ticks;
    ControlarCarrera();
}

float CAccionBatallon::DarProgreso() { return HaTerminado() ? 1.0f : 0.0f; }

// Reads the controller's state without stepping it; ComprobarCombate is the one that calls
// Actualizar.
bool CAccionBatallon::MovimientoEnMarcha() const {
    const CMovimientoGrupo* movimiento = batallon ? batallon->DarMovimientoGrupo() : nullptr;
    return movimiento && movimiento->EstaCombatiendo();
}

// Asks the troops themselves for live targets, not the movement controller, so it can differ from
// MovimientoEnMarcha. One fighting troop is enough.
bool CAccionBatallon::EstaCombatiendo() const {
    if (!batallon) {
        return false;
    }
    for (const auto* nodo = batallon->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        if (tropa && TieneObjetivoVivoTropa(tropa, mundo)) {
            return true;
        }
    }
    return false;
}

// Both directions share this code, so the order of the fields is the record's format: a change
// here must hold for writing and reading alike. Derived types call it first and then add their own
// fields.
int CAccionBatallon::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &ticks);
    SerializarSiOk32(archivo, contexto, &resultado, &actitud);
    SerializarSiOk32(archivo, contexto, &resultado, &estadoCombate);
    // The field is 32 bits wide but is stored as a bool, so it goes through a local that is copied
    // back only when reading.
    bool pausa = pausaCombate != 0;
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&pausa);
    }
    if (resultado != 0) {
        return resultado;
    }
    // Pointers are not stored: a load takes them from the context, which must already hold the
    // group being read. Setting inicializada lets End do its work on a loaded action that never
    // went through Init.
    if (!archivo->Escribiendo()) {
        pausaCombate = pausa ? 1 : 0;
        civilizacion = contexto->DarCivilizacion();
        mundo = contexto->DarMundo();
        batallon = contexto->DarBatallon();
        inicializada = 1;
    }
    return SaltarBloqueArchivo(archivo);
}

int CAccionBatallon::PonerActitud(int32_t nueva) {
    actitud = nueva;
    return 0;
}

void CAccionBatallon::DetenerMiembro(TMiembroBatallon* miembro) {
    CTropa* tropa = DarTropa(miembro);
    if (tropa && miembro->instruccion.tipo == 0) {
        DetenerTropa(tropa);
    }
}

void CAccionBatallon::EnviarMiembro(TMiembroBatallon* miembro) {
    if (CTropa* tropa = DarTropa(miembro)) {
        Mover(tropa, miembro->plaza);
    }
}

// Goes through the virtual DetenerMiembro, so a type can change what stopping means for a member.
// In the base, a member that already has an instruction keeps moving under it.
void CAccionBatallon::EntrarEnCombate() {
    if (batallon) {
        for (auto* nodo = batallon->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
            DetenerMiembro(nodo->elemento);
        }
    }
    pausaCombate = 1;
}

// The counterpart of EntrarEnCombate: each member goes back to its stored plaza, so the places
// have to be kept up to date while the group is moving.
void CAccionBatallon::SalirDeCombate() {
    if (batallon) {
        for (auto* nodo = batallon->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
            EnviarMiembro(nodo->elemento);
        }
    }
    pausaCombate = 0;
}

// --- shared operations ---

int CAccionBatallon::Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo,
                          CCivilizacion* nuevaCivilizacion) {
    // The group must be set before the loop below, since DarTropa looks members up through it.
    batallon = nuevoBatallon;
    mundo = nuevoMundo;
    civilizacion = nuevaCivilizacion;
    inicializada = 1;
    ticks = 0;
    if (batallon) {
        for (auto* nodo = batallon->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
            const CTropa* tropa = DarTropa(nodo->elemento);
            // A member without a live troop gets a zero reference point, while its last position
            // is left as it was.
            nodo->elemento->puntoReferencia = tropa ? tropa->DarPosicion2D() : TVector2D{};
            if (tropa) {
                nodo->elemento->ultimaPosicion = tropa->DarPosicion2D();
            }
        }
    }
    pausaCombate = 0;
    estadoCombate = E_ACTITUD_NORMAL;
    // Attitude is reset here, so a type that wants another one must set it after Init, as the
    // skirmish does in Start.
    actitud = E_ACTITUD_NINGUNA;
    return 0;
}

// Acts only when the controller's answer and estadoCombate disagree, so entering and leaving
// combat each run once per change and not on every call.
bool CAccionBatallon::ComprobarCombate() {
    CMovimientoGrupo* movimiento = batallon ? batallon->DarMovimientoGrupo() : nullptr;
    bool enzarzado = false;
    // Under the unappealable attitude the controller is not stepped and enzarzado stays false, so
    // a group that was in combat is taken out of it on this call.
    if (actitud != E_ACTITUD_INAPELABLE && movimiento) {
        (void)movimiento->Actualizar();
        enzarzado = movimiento->EstaCombatiendo();
    }
    const bool corriendoAlAtacar = batallon && batallon->TieneOpcion(PAREJA_ATACAR_CORRIENDO);
    if (estadoCombate == E_ACTITUD_COMBATE && !enzarzado) {
        // The controller lets go first and running stops next; only then does SalirDeCombate send
        // the members to their places.
        if (movimiento) {
            movimiento->Desenganchar();
        }
        if (corriendoAlAtacar) {
            PonerCorrerGrupo(false);
        }
        SalirDeCombate();
        estadoCombate = E_ACTITUD_NORMAL;
    } else if (estadoCombate == E_ACTITUD_NORMAL && enzarzado) {
        EntrarEnCombate();
        if (corriendoAlAtacar) {
            PonerCorrerGrupo(true);
        }
        estadoCombate = E_ACTITUD_COMBATE;
    }
    return enzarzado;
}

// The two thresholds differ on purpose of stability: running stops at the first troop that cannot
// pay the cost, but starts again only with full mana. With a maximum of 100 and a cost of 10, a
// troop at 9 stops the group, and at 50 it still holds it to walking.
void CAccionBatallon::ControlarCarrera() {
    if (!batallon || !batallon->TieneOpcion(PAREJA_CORRER)) {
        return;
    }
    const TDefHabilidad* fisico = BuscarDefHabilidad(kHabilidadCorrer);
    const bool corriendo = (batallon->DarFlags() & FLAG_BATALLON_CORRIENDO) != 0;
    for (const auto* nodo = batallon->DarMiembros().DarCabeza(); fisico && nodo;
         nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        if (!tropa) {
            continue;
        }
        if (corriendo && tropa->DarMana() < tropa->DarCosteActivacion(fisico)) {
            // One tired troop stops everybody, so the group keeps a single pace; the remaining
            // members need no check.
            PonerCorrerGrupo(false);
            return;
        }
        if (!corriendo && tropa->DarMana() < tropa->DarManaMaximo()) {
            return;
        }
    }
    if (!corriendo) {
        PonerCorrerGrupo(true);
    }
}

// Updates the group flag and the actual running together. ControlarCarrera decides from the flag,
// so changing one without the other would make it act on a wrong state.
void CAccionBatallon::PonerCorrerGrupo(bool correr) {
    if (!batallon) {
        return;
    }
    const uint32_t flags = batallon->DarFlags();
    batallon->PonerFlags(correr ? flags | FLAG_BATALLON_CORRIENDO
                                : flags & ~FLAG_BATALLON_CORRIENDO);
    batallon->PonerCorrer(correr);
}

void CAccionBatallon::ApoyoMutuo() {
    if (!batallon) {
        return;
    }
    const CLista<TMiembroBatallon*>& miembros = batallon->DarMiembros();
    // Companions are added in one direction per call, so the full double loop is needed to cover
    // both: three live members give six calls.
    for (const auto* a = miembros.DarCabeza(); a; a = a->siguiente) {
        CTropa* tropa = DarTropa(a->elemento);
        for (const auto* b = miembros.DarCabeza(); tropa && b; b = b->siguiente) {
            const CTropa* otra = DarTropa(b->elemento);
            if (otra && otra != tropa) {
                tropa->DarControl().AnyadirAcompanyante(otra);
            }
        }
    }
}

void CAccionBatallon::AjustarVelocidades() {
    if (!batallon) {
        return;
    }
    for (const auto* nodo = batallon->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CTropa* tropa = DarTropa(nodo->elemento)) {
            tropa->DarControl().AjustarVelocidadUnidades(false);
        }
    }
}

// The caller must have a group, as batallon is used here without a test; EnviarAPunto checks it
// first. The list is emptied before anything else, so no result from an earlier call survives.
float CAccionBatallon::CalcularPlazas(const TVector2D& punto, float /*valor*/,
                                      CLista<TVector2D>* plazas, uint32_t excluir,
                                      uint32_t requerir, const float* rumbo) {
    plazas->Vaciar();
    CLista<int32_t> ids;
    TVector2D media;
    batallon->DarTropas(&ids, &media, excluir, requerir, 0, 0);
    // With nobody to place or no world, plazas stays empty and AsignarPlazas then changes nothing.
    if (ids.DarNumElementos() == 0 || !mundo) {
        return rumbo ? *rumbo : 0.0f;
    }
    // Without a given heading the formation faces its direction of travel: a mean of (10, 10) and
    // a point at (10, 20) give the angle of dz 10, dx 0.
    const float angulo = rumbo ? *rumbo : ArcoTangente2(punto.z - media.z, punto.x - media.x);
    TOpcionesPlan opciones = OpcionesPlan(nullptr, angulo);
    CListaPuntosPlan puestos;
    (void)mundo->DarPlanificadorGrupos().PlanificarTropas(Destino(punto), &ids, &puestos,
                                                          &opciones);
    for (const auto* nodo = puestos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)plazas->Anyadir(CrearVector2D(nodo->elemento.x, nodo->elemento.z));
    }
    return angulo;
}

bool CAccionBatallon::PlazaParaTropa(TPlazaTropa* plaza, int32_t idTropa, const TVector2D& punto,
                                     float /*valor*/) {
    *plaza = TPlazaTropa{};
    if (!batallon || !mundo) {
        return false;
    }
    CListaPuntosPlan ocupadas;
    // The troop's own old place is left out, otherwise it would block the troop from being planned
    // there again.
    for (const auto* nodo = batallon->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->idTropa != idTropa) {
            (void)ocupadas.Anyadir(
                TPuntoPlan{nodo->elemento->plaza.x, nodo->elemento->plaza.z, -1});
        }
    }
    CLista<int32_t> ids;
    (void)ids.Anyadir(idTropa);
    TOpcionesPlan opciones = OpcionesPlan(&ocupadas, 0.0f);
    CListaPuntosPlan puestos;
    const float rumbo = mundo->DarPlanificadorGrupos().PlanificarTropas(Destino(punto), &ids,
                                                                        &puestos, &opciones);
    // Just one id was handed in, so the first place is the one wanted; an empty list means the
    // planner found none.
    const auto* primero = puestos.DarCabeza();
    if (!primero) {
        return false;
    }
    *plaza = TPlazaTropa{CrearVector2D(primero->elemento.x, primero->elemento.z), rumbo};
    return true;
}

// The rumbo value does not steer the planning; rumboDado does, and null there means the heading is
// worked out from the members' mean position.
void CAccionBatallon::EnviarAPunto(const TVector2D& punto, float rumbo, bool apoyo, bool ordenes,
                                   uint32_t excluir, uint32_t requerir, const float* rumboDado) {
    CLista<TVector2D> plazas;
    if (batallon) {
        (void)CalcularPlazas(punto, rumbo, &plazas, excluir, requerir, rumboDado);
    }
    AsignarPlazas(plazas, ordenes, excluir, requerir);
    estadoCombate = E_ACTITUD_NORMAL;
    if (apoyo) {
        ApoyoMutuo();
    }
}

// Places go out by list order, not by distance. With two places and four passing members, the
// first member takes the first place and the other three share the second.
void CAccionBatallon::AsignarPlazas(const CLista<TVector2D>& plazas, bool ordenes,
                                    uint32_t excluir, uint32_t requerir) {
    const auto* plaza = plazas.DarCabeza();
    for (auto* nodo = plaza && batallon ? batallon->DarMiembros().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        TMiembroBatallon* miembro = nodo->elemento;
        CTropa* tropa = DarTropa(miembro);
        // Skipped members do not use up a place, which keeps the pairing in line with the planner,
        // given the same masks as CalcularPlazas.
        if (!tropa || !PasaMascaras(miembro, excluir, requerir)) {
            continue;
        }
        if (ordenes) {
            Mover(tropa, plaza->elemento);
        }
        miembro->plaza = plaza->elemento;
        miembro->plazaAsignada = 1;
        if (plaza->siguiente) {
            plaza = plaza->siguiente;
        }
    }
}

int32_t CAccionBatallon::ContarLlegadas(int32_t* total, uint32_t excluir, uint32_t requerir) {
    int32_t cuenta = 0;
    int32_t llegadas = 0;
    for (auto* nodo = batallon ? batallon->DarMiembros().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        TMiembroBatallon* miembro = nodo->elemento;
        const CTropa* tropa = DarTropa(miembro);
        if (!tropa || !PasaMascaras(miembro, excluir, requerir)) {
            continue;
        }
        // Counted before the idle test, so total includes troops still on their way; dead members
        // enter neither number.
        ++cuenta;
        if (!EstaTropaQuieta(tropa)) {
            continue;
        }
        const TVector2D posicion = tropa->DarPosicion2D();
        if (!RutaPlanificadaTropa(tropa)) {
            // Stopped with nowhere left to go: where it stands is its place now.
            miembro->plaza = posicion;
            miembro->plazaAsignada = 1;
            ++llegadas;
        } else if (posicion.Diferencia(miembro->plaza).ModuloCuadrado() < kDistancia2Llegada) {
            ++llegadas;
        }
    }
    if (total) {
        *total = cuenta;
    }
    return llegadas;
}

// Also true when no live member passes the masks, since 0 equals 0.
bool CAccionBatallon::TodasEnPlaza(uint32_t excluir, uint32_t requerir) {
    int32_t total = 0;
    return ContarLlegadas(&total, excluir, requerir) == total;
}

void CAccionBatallon::SeguirPuntos(const CLista<TVector2D>* puntos, bool apoyo, uint32_t excluir,
                                   uint32_t requerir, const float* rumbo) {
    // A null or empty list, or no group, leaves ultimo null: no orders are given and only the
    // mutual support is still applied.
    const auto* ultimo = puntos && batallon ? puntos->DarCola() : nullptr;
    if (ultimo) {
        const CLista<TMiembroBatallon*>& miembros = batallon->DarMiembros();
        auto cadaTropa = [&](auto&& orden) {
            for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
                CTropa* tropa = DarTropa(nodo->elemento);
                if (tropa && PasaMascaras(nodo->elemento, excluir, requerir)) {
                    orden(tropa, nodo->elemento);
                }
            }
        };
        // With points A, B and C, the troops get A, then B, as shared points; C is left for the
        // formation. A single point skips this loop.
        for (const auto* punto = puntos->DarCabeza(); punto != ultimo; punto = punto->siguiente) {
            cadaTropa([&](CTropa* tropa, const TMiembroBatallon*) {
                (void)tropa->IrA(punto->elemento, -1);
            });
        }
        // Must come before the last round of orders, because it fills the plaza each troop is sent
        // to. It gives no orders itself, so the final leg uses IrA like the earlier ones.
        EnviarAPunto(ultimo->elemento, rumbo ? *rumbo : -1.0f, false, false, excluir, requerir,
                     rumbo);
        cadaTropa([](CTropa* tropa, const TMiembroBatallon* miembro) {
            (void)tropa->IrA(miembro->plaza, -1);
        });
    }
    if (apoyo) {
        ApoyoMutuo();
    }
}

void CAccionBatallon::ColocarTropaAnyadida(TMiembroBatallon* miembro, const TVector2D& objetivo,
                                           float rumbo) {
    CTropa* tropa = DarTropa(miembro);
    if (!tropa) {
        return;
    }
    TPlazaTropa plaza;
    // The place is stored as well as ordered, so arrival counting and the return from combat treat
    // the newcomer like the other members.
    if (!PlazaParaTropa(&plaza, miembro->idTropa, objetivo, rumbo)) {
        plaza.punto = objetivo;
    }
    Mover(tropa, plaza.punto);
    miembro->plaza = plaza.punto;
    miembro->plazaAsignada = 1;
}

// Null can also mean that memory ran out, because of the nothrow new. The action returned has no
// group or world until Serialize or Init gives it them.
CAccionBatallon* CrearAccionBatallonPorTipo(int32_t tipo) {
    switch (tipo) {
    case ACCION_BATALLON_ESPERAR: return new (std::nothrow) CAccionBatallonEsperar;
    case ACCION_BATALLON_REPARTIR: return new (std::nothrow) CAccionBatallonRepartir;
    case ACCION_BATALLON_RECORRER_RUTA: return new (std::nothrow) CAccionBatallonRecorrerRuta;
    case ACCION_BATALLON_DESTINOS_TROPAS: return new (std::nothrow) CAccionBatallonDestinosTropas;
    case ACCION_BATALLON_OCUPAR_POSICION: return new (std::nothrow) CAccionBatallonOcuparPosicion;
    case ACCION_BATALLON_MOVER: return new (std::nothrow) CAccionBatallonMover;
    case ACCION_BATALLON_MOVER_POR_RUTA: return new (std::nothrow) CAccionBatallonMoverPorRuta;
    case ACCION_BATALLON_MOVER_CON_DESVIO: return new (std::nothrow) CAccionBatallonMoverConDesvio;
    case ACCION_BATALLON_SIN_COMBATE: return new (std::nothrow) CAccionBatallonSinCombate;
    case ACCION_BATALLON_DESPLEGAR: return new (std::nothrow) CAccionBatallonDesplegar;
    case ACCION_BATALLON_DEFENDER: return new (std::nothrow) CAccionBatallonDefender;
    case ACCION_BATALLON_REUNIR_Y_MOVER: return new (std::nothrow) CAccionBatallonReunirYMover;
    case ACCION_BATALLON_SEGUIR_RUTA: return new (std::nothrow) CAccionBatallonSeguirRuta;
    case ACCION_BATALLON_ATACAR: return new (std::nothrow) CAccionBatallonAtacar;
    case ACCION_BATALLON_ESCARAMUZA: return new (std::nothrow) CAccionBatallonEscaramuza;
    default: return nullptr;
    }
}
