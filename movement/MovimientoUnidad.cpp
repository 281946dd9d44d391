/*
 * Keeps a soldier's route and carries out the orders that start, replace, stop, save or load it,
 * along with the fall of a flung soldier. The current target sits in vPuntoObjetivo, the points
 * after it in lPuntosRuta and the places where it climbs in lParadas; MoverA and SeguirPuntos fill
 * them and the walk tick uses them up. nEstado says which tick applies, while the climbing bit in
 * nFlags makes walks, turns and stops leave the soldier alone. Init with the soldier comes first,
 * because stops are released through that soldier's world and handle.
 */
#include "movement/MovimientoUnidad.h"

#include <cmath>
#include <new>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "combat/actions/EscalaMuralla.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "movement/FilaFormacion.h"
#include "movement/ListaPuntos.h"
#include "movement/MovimientoTropa.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/MapaAlturas.h"
#include "world/Mundo.h"
#include "world/TablaEntes.h"

namespace {

// *VELOCIDADGIRO is in radians a second; the world steps 15 times a second.
constexpr float kSegundosPorTick = 0.06666667f;
constexpr float kMismoPunto = 1e-6f;
// A flung soldier: its speed, the way it still slides past its cell's side, its slide per tick
// as a share of that way, its drift once it drops, and its drop per tick.
constexpr float kVelocidadDespedida = 0.3f;
constexpr float kMargenCaida = 0.4f;
// With two fifteenths of the way slid per tick, seven ticks leave one fifteenth of it and the
// eighth brings the remaining distance to 0, which starts the drop.
constexpr float kFraccionPasoCaida = 0.1333333f;
constexpr float kDerivaMinima = 0.08f;
constexpr float kDerivaAleatoria = 0.12f;
constexpr float kDescensoCaida = 0.3f;
// Bytes of a saved stop, the least a stop's count can stand for.
constexpr int64_t kBytesParada = 13;

// The sides of the unit cell, in the order the fall's ray tries them.
constexpr float kLadosCasilla[4][4] = {
    {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f},
    {1.0f, 0.0f, 0.0f, 0.0f}};

}  // namespace

// The call is qualified because virtual dispatch in a destructor would not reach a derived End
// anyway. The soldier must still exist here, since dropping the stops asks it for its world and
// handle.
CMovimientoUnidad::~CMovimientoUnidad() {
    CMovimientoUnidad::End();
}

int CMovimientoUnidad::Init(CUnidad* nuevaUnidad) {
    (void)CMovimiento::Init();
    lPuntosRuta.Init();
    // Runs before pUnidad is replaced, so stops left from an earlier use are released in the name
    // of the soldier that registered them.
    VaciarParadas(false);
    lParadas.Init();
    pUnidad = nuevaUnidad;
    fVelocidad = 0.0f;
    vPuntoObjetivo = TVector2D{};
    fAceleracion = 0.0f;
    fAlturaObjetivo = 0.0f;
    fPasoCaida = 0.0f;
    fDistanciaCaida = 0.0f;
    nEspera = 0;
    reservados[0] = reservados[1] = 0;
    nIdPaso = -1;
    // The whole word is assigned, not one bit added, so a climb, a deviation or a point walk from
    // an earlier use does not survive.
    nFlags = FLAG_MOVIMIENTO_UNIDAD_INICIADA;
    idMurallaObjetivo = -1;
    bCorrer = 0;
    const TDefUnidad* definicion = pUnidad ? pUnidad->DarDefUnidad() : nullptr;
    // A rate of 0 counts as missing, since a soldier with it could never finish a turn. The
    // fallback of 2 pi a second gives about 0.419 radians per tick, a full turn in 15 ticks.
    const float giro = definicion && definicion->velocidadGiro != 0.0f ? definicion->velocidadGiro
                                                                       : kDosPi;
    fVelocidadGiro = giro * kSegundosPorTick;
    return 0;
}

void CMovimientoUnidad::End() {
    if (EstaIniciado()) {
        // The stops go while pUnidad is still set, because LiberarParada finds the ladder through
        // the soldier's world.
        VaciarParadas(true);
        lPuntosRuta.Vaciar();
    }
    CMovimiento::End();
}

// --- save and load ---

namespace {

// The pointers lose their type here, so each must point to a 32-bit value. Their order in the list
// is the order in the archive: moving one changes the saved layout.
void PasarCampos(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                 std::initializer_list<void*> campos) {
    for (void* campo : campos) {
        SerializarSiOk32(archivo, contexto, resultado, campo);
    }
}

// Writes or reads one stop depending on the archive's direction. The order x, z, wall section,
// structure id is the saved layout and must stay the same for both.
int PasarParada(CArchivo* archivo, CContextoSerializacion* contexto, TParadaRuta* parada) {
    int resultado = 0;
    SerializarFinitosSiOk(archivo, &resultado, {&parada->punto.x, &parada->punto.z});
    SerializarRefMuralla(archivo, contexto, &resultado, &parada->pMuralla, contexto->DarMundo());
    SerializarSiOk32(archivo, contexto, &resultado, &parada->idEstructura);
    return resultado;
}

// The stop list as saved: a count, then each stop. A load frees what it read when it fails.
int PasarParadas(CArchivo* archivo, CContextoSerializacion* contexto,
                 CLista<TParadaRuta*>* paradas) {
    // When saving this is the list's length; when loading the archive overwrites it with the saved
    // count.
    int32_t cuenta = paradas->DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (TNodoLista<TParadaRuta*>* nodo = paradas->DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (PasarParada(archivo, contexto, nodo->elemento) != 0) {
                return 1;
            }
        }
        return 0;
    }
    // The count is checked against what the archive can hold before anything is allocated, so a
    // damaged count cannot start a huge loop.
    if (!CuentaLegible(archivo, cuenta, kBytesParada)) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; i++) {
        auto* parada = new (std::nothrow) TParadaRuta;
        // A record belongs to the list once Anyadir succeeds. On any failure before that it is
        // deleted here, while the stops already added stay in the list for Serializar to drop.
        if (!parada || PasarParada(archivo, contexto, parada) != 0 || !paradas->Anyadir(parada)) {
            delete parada;
            return 1;
        }
    }
    return 0;
}

}  // namespace

// One routine both saves and loads, so the sequence of fields below is the format itself. The
// fixed fields go first, then the stops, then the route points, between two block marks.
int CMovimientoUnidad::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CMovimiento::Serializar(archivo, contexto);
    }
    SerializarFinitosSiOk(archivo, &resultado,
                          {&fAceleracion, &fPasoCaida, &fDistanciaCaida, &fAlturaObjetivo});
    PasarCampos(archivo, contexto, &resultado,
                {&nIdPaso, &nEspera, &nFlags, &reservados[0], &reservados[1]});
    // Leaves before the lists are touched, so a failure in the fixed fields does not clear the
    // route held in memory.
    if (resultado != 0) {
        return resultado;
    }
    if (!archivo->Escribiendo()) {
        // A loaded soldier is registered with the stops' structures already.
        VaciarParadas(false);
        lParadas.Init();
        lPuntosRuta.Init();
    }
    if (PasarParadas(archivo, contexto, &lParadas) != 0 ||
        SerializarListaPuntos(archivo, &lPuntosRuta) != 0) {
        // After a failed load the half-read lists are emptied. A failed save skips this, since the
        // lists are then the live route of a soldier that goes on walking.
        if (!archivo->Escribiendo()) {
            VaciarParadas(false);
            lPuntosRuta.Vaciar();
        }
        return 1;
    }
    // The soldier is not part of the record: the context supplies the one being loaded.
    if (!archivo->Escribiendo()) {
        pUnidad = contexto->DarUnidad();
    }
    return SaltarBloqueArchivo(archivo);
}

// --- stopping ---

void CMovimientoUnidad::ActualizarParado() {
    nFlags &= ~(FLAG_MOVIMIENTO_DESVIADO | FLAG_MOVIMIENTO_GIRO_GRADUAL);
}

void CMovimientoUnidad::Parar() {
    if (EstaEscalando() || !pUnidad || pUnidad->DarVida() < 1) {
        return;
    }
    const CTropa* tropa = DarTropa();
    // A soldier whose troop marches in formation keeps its walking pose when it stops, as the
    // march goes on around it. Flying troops do not count as marching here.
    const bool enMarcha = tropa && (tropa->DarFlags() & FLAG_TROPA_EN_FORMACION) != 0 &&
                          !tropa->EsVoladora();
    if (nEstado != MOVIMIENTO_PARADO && !enMarcha) {
        MostrarReposo();
    }
    nEstado = MOVIMIENTO_PARADO;
    VaciarPuntos();
}

// --- walks ---

bool CMovimientoUnidad::MoverA(const TVector2D& punto, int32_t idMuralla) {
    if (EstaEscalando() || !pUnidad) {
        return true;
    }
    // The old route goes before the new one is planned, so PlanificarRuta adds to empty lists and
    // the structures of the old stops forget the soldier.
    VaciarPuntos();
    VaciarParadas(true);
    idMurallaObjetivo = idMuralla;
    const TVector2D aqui = pUnidad->DarPosicion2D();
    // Standing at the point is not enough: the same x and z on another wall section, or on the
    // ground below, still needs a route.
    if (std::fabs(punto.x - aqui.x) <= kMismoPunto && std::fabs(punto.z - aqui.z) <= kMismoPunto &&
        idMuralla == DarIdMuralla()) {
        return true;
    }
    if (!PlanificarRuta(punto, idMuralla)) {
        VaciarPuntos();
        nEstado = MOVIMIENTO_PARADO;
        return false;
    }
    nEstado = MOVIMIENTO_AVANZANDO;
    bOrientar = 1;
    nFlags &= ~FLAG_MOVIMIENTO_PUNTOS;
    // While the weapon is not ready ActualizarAvance returns without stepping, so showing the walk
    // now would make the soldier march on the spot.
    if (!EsperaArma()) {
        MostrarAndar();
    }
    return true;
}

// The first point becomes the target and the rest wait in the route: for A, B, C the target is A
// and the list holds B, C. The list passed in must not be this movement's own route, which is
// emptied before the points are read.
void CMovimientoUnidad::SeguirPuntos(const CLista<TVector2D>& puntos) {
    VaciarPuntos();
    const TNodoLista<TVector2D>* primero = puntos.DarCabeza();
    if (!primero || !pUnidad) {
        return;
    }
    // A lone point goes through MoverA and so gets a planned route; two or more are followed as
    // given, with no planning between them.
    if (!primero->siguiente) {
        (void)MoverA(primero->elemento, -1);
        return;
    }
    vPuntoObjetivo = primero->elemento;
    nEstado = MOVIMIENTO_AVANZANDO;
    bOrientar = 1;
    const TVector2D hacia = vPuntoObjetivo.Diferencia(pUnidad->DarPosicion2D());
    fOrientacionObjetivo = std::atan2(hacia.z, hacia.x);
    MostrarAndar();
    for (const TNodoLista<TVector2D>* nodo = primero->siguiente; nodo; nodo = nodo->siguiente) {
        (void)lPuntosRuta.Anyadir(nodo->elemento);
    }
    // Tells LlegarAPunto to show the idle pose at the end of this walk even where
    // DebeMostrarReposo would not ask for it.
    nFlags |= FLAG_MOVIMIENTO_PUNTOS;
}

// The pointer leads into the route list or to the target member, so it must not be kept across a
// change of route.
const TVector2D* CMovimientoUnidad::DarDestino() const {
    const TNodoLista<TVector2D>* ultimo = lPuntosRuta.DarCola();
    return ultimo ? &ultimo->elemento : &vPuntoObjetivo;
}

// --- speed ramp ---

void CMovimientoUnidad::PonerAceleracion(float aceleracion) {
    // Acts only on the step from a running ramp to none; a repeated 0 leaves the speed alone. The
    // row comes before the troop and gets a tenth more, so a row at 0.2 gives the soldier 0.22,
    // enough to catch up with its place. A soldier without a troop takes its definition's speed.
    if (aceleracion == 0.0f && fAceleracion != 0.0f && pUnidad) {
        const CTropa* tropa = DarTropa();
        const CFilaFormacion* fila = tropa ? tropa->DarFila(pUnidad->DarFila()) : nullptr;
        const CMovimientoTropa* suyo = tropa ? tropa->DarMovimiento() : nullptr;
        const TDefUnidad* definicion = pUnidad->DarDefUnidad();
        if (fila) {
            fVelocidad = 1.1f * fila->DarVelocidad();
        } else if (suyo) {
            fVelocidad = 1.1f * suyo->DarVelocidad();
        } else if (!tropa && definicion) {
            fVelocidad = definicion->velocidad;
        }
    }
    fAceleracion = aceleracion;
}

// --- climbing and stops ---

void CMovimientoUnidad::PonerEscalada(bool valor, int32_t idEstructura, float altura) {
    // Arrivals on the ground also call this with false, so the body's state is reset only when a
    // climb was really under way.
    if (EstaEscalando() && !valor) {
        nFlags &= ~FLAG_MOVIMIENTO_ESCALADA;
        if (CCuerpoUnidad* cuerpo = pUnidad ? pUnidad->DarCuerpo() : nullptr) {
            cuerpo->AnularEstado();
            cuerpo->PonerAndar();
        }
    } else if (valor) {
        nFlags |= FLAG_MOVIMIENTO_ESCALADA;
    }
    // Stored whether the climb starts or ends; AvanzarEscalando steers to this height and
    // LlegarAPunto sets the soldier on it.
    fAlturaObjetivo = altura;
    // A wall ladder counts its climbers.
    if (CEscalaMuralla* escala = BuscarEscalaMuralla(pUnidad ? pUnidad->DarMundo() : nullptr,
                                                     idEstructura)) {
        escala->AnyadirUsuario(pUnidad->DarHandle());
    }
}

// Takes ownership of the record and deletes it, so the caller must have taken its node off
// lParadas first, as VaciarParadas and LlegarAPunto do.
void CMovimientoUnidad::LiberarParada(TParadaRuta* parada, bool todas) {
    // The climb registered with the ladder of the troop's current section when it had one.
    const CTropa* tropa = DarTropa();
    const CMovimientoTropa* suyo = tropa ? tropa->DarMovimiento() : nullptr;
    const int32_t id = suyo && suyo->DarTramoActual() ? EstructuraTramoTropa() : parada->idEstructura;
    if (CEscalaMuralla* escala = BuscarEscalaMuralla(pUnidad ? pUnidad->DarMundo() : nullptr, id)) {
        escala->QuitarUsuario(pUnidad->DarHandle(), todas);
    }
    delete parada;
}

void CMovimientoUnidad::VaciarParadas(bool todas) {
    while (TNodoLista<TParadaRuta*>* nodo = lParadas.DarCabeza()) {
        TParadaRuta* parada = nodo->elemento;
        lParadas.QuitarNodo(nodo);
        LiberarParada(parada, todas);
    }
}

// The passage is kept as an id and looked up on each call, so a ladder that is gone gives null
// instead of a dangling pointer.
CEstructura* CMovimientoUnidad::DarPaso() const {
    CEstructura* estructura = BuscarEstructura(nIdPaso);
    return estructura && estructura->DarCodigoClase() == kCodigoClaseEscalaMuralla ? estructura
                                                                                    : nullptr;
}

uint32_t CMovimientoUnidad::DarMascaraCasillas() const {
    const TDefUnidad* definicion = pUnidad ? pUnidad->DarDefUnidad() : nullptr;
    return (definicion ? definicion->flagsNoPasables : 0u) | FLAG_NOPASABLE;
}

uint32_t CMovimientoUnidad::DarMascaraTerrenos() const {
    const TDefUnidad* definicion = pUnidad ? pUnidad->DarDefUnidad() : nullptr;
    return definicion ? definicion->mascaraTerreno : 0u;
}

// --- the fall ---

void CMovimientoUnidad::Despedir(const TVector2D& direccion) {
    nEstado = MOVIMIENTO_ESTADO4;
    // During a fall the target member holds a direction, not a place: ActualizarEstado4 multiplies
    // its step by it.
    vPuntoObjetivo = direccion;
    VaciarPuntos();
    VaciarParadas(true);
    // No ladder is involved: the climbing bit is raised so that MoverA, Girar and Parar leave the
    // falling soldier alone.
    PonerEscalada(true, -1, 0.0f);
    fVelocidad = kVelocidadDespedida;
    const TVector2D posicion = pUnidad ? pUnidad->DarPosicion2D() : TVector2D{};
    const TVector2D dentro = CrearVector2D(posicion.x - std::trunc(posicion.x),
                                           posicion.z - std::trunc(posicion.z));
    // A direction that meets no side (zero, or along a side from a corner) falls where it is.
    TVector2D corte = dentro;
    for (const auto& lado : kLadosCasilla) {
        if (IntersectarRayoSegmento2D(CrearVector2D(lado[0], lado[1]),
                                      CrearVector2D(lado[2], lado[3]), dentro, direccion,
                                      &corte)) {
            break;
        }
    }
    // The slide goes to the side of the cell plus a margin, to clear the edge. From (12.25, 7.5)
    // along (1, 0) the place in the cell is (0.25, 0.5), the side is 0.75 away, the distance is
    // 1.15 and the step about 0.153.
    fDistanciaCaida = corte.Diferencia(dentro).Modulo() + kMargenCaida;
    fPasoCaida = fDistanciaCaida * kFraccionPasoCaida;
}

// Slides level until fDistanciaCaida is used up, then drifts on by a small random step while it
// sinks and spins. Needs a soldier, which is not checked here.
void CMovimientoUnidad::ActualizarEstado4() {
    TVector3 punto = pUnidad->DarPosicion3D();
    punto.x += fPasoCaida * vPuntoObjetivo.x;
    punto.z += fPasoCaida * vPuntoObjetivo.z;
    if (fDistanciaCaida != 0.0f) {
        // Clamped to exactly 0, because the tests around it compare with 0 to tell the slide from
        // the drop.
        fDistanciaCaida = std::fmax(fDistanciaCaida - fPasoCaida, 0.0f);
        if (fDistanciaCaida == 0.0f) {
            fPasoCaida = kDerivaMinima + AleatorioReal(kDerivaAleatoria);
        }
    }
    if (fDistanciaCaida == 0.0f) {
        punto.y -= kDescensoCaida;
        PonerOrientacionUnidad(pUnidad->DarAngulo() + fVelocidadGiro);
    }
    const float suelo = CMapaAlturas::DelMundo(pUnidad->DarMundo())
                            .DarAlturaMasCercana(CrearVector2D(punto.x, punto.z));
    // Tested in the level slide too, so ground as high as the soldier ends the fall early. The
    // height is set to the ground's to keep a last drop from leaving it below.
    if (suelo >= punto.y) {
        punto.y = suelo;
        nEstado = MOVIMIENTO_PARADO;
    }
    ColocarEn3D(punto);
}

// --- shared helpers ---

CTropa* CMovimientoUnidad::DarTropa() const {
    return pUnidad ? pUnidad->DarTropa() : nullptr;
}

void CMovimientoUnidad::VaciarPuntos() {
    lPuntosRuta.Vaciar();
}

// The route must not be empty. The point is copied out before its node leaves the list.
void CMovimientoUnidad::SacarPrimerPunto() {
    TNodoLista<TVector2D>* primero = lPuntosRuta.DarCabeza();
    vPuntoObjetivo = primero->elemento;
    lPuntosRuta.QuitarNodo(primero);
}

void CMovimientoUnidad::MostrarReposo() const {
    // The familiar's body rests with its master's once soldiers carry familiars.
    if (CCuerpoUnidad* cuerpo = pUnidad ? pUnidad->DarCuerpo() : nullptr) {
        cuerpo->PonerReposo();
    }
}

void CMovimientoUnidad::MostrarAndar() const {
    if (CCuerpoUnidad* cuerpo = pUnidad ? pUnidad->DarCuerpo() : nullptr) {
        cuerpo->PonerAndar();
    }
}

// Adds the moved mark to those already set, so other pending changes of the view are kept.
void CMovimientoUnidad::PonerOrientacionUnidad(float orientacion) const {
    pUnidad->PonerAngulo(orientacion);
    pUnidad->PonerMarcasVista(pUnidad->DarMarcasVista() | MARCA_VISTA_MOVIDA);
}

// Places the soldier the usual way first, then reads the position back and replaces just its
// height.
void CMovimientoUnidad::ColocarEn3D(const TVector3& punto) const {
    pUnidad->PonerPosicion(punto);
    // The soldier's placement reads a height of 0 as "the ground's": a climb or a fall sets its
    // own height.
    TVector3 colocado = pUnidad->DarPosicion3D();
    colocado.y = punto.y;
    pUnidad->PonerPosicion3D(colocado);
}

const CTropa* CMovimientoUnidad::TropaConCarroDe(int32_t idTropa) const {
    const CMundo* mundo = pUnidad && idTropa != -1 ? pUnidad->DarMundo() : nullptr;
    const CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(idTropa) : nullptr;
    // The handle may belong to another kind of entity, so the type is checked before the cast.
    const CTropa* tropa = ente && ente->DarTipo() == TIPO_TROPA ? static_cast<const CTropa*>(ente)
                                                               : nullptr;
    return tropa && tropa->DarOcupacion() ? tropa : nullptr;
}

const CTropa* CMovimientoUnidad::DarTropaContenedora() const {
    // Structures carry nobody yet: only a carrier troop can be behind a target.
    const CTropa* tropa = DarTropa();
    const CTropa* porTropa = tropa ? TropaConCarroDe(tropa->DarIdTropaObjetivo()) : nullptr;
    return porTropa ? porTropa : TropaConCarroDe(pUnidad->DarIdTropaObjetivo());
}

uint32_t CMovimientoUnidad::DarPalabraEn(const TVector2D& punto) const {
    const CMapaLogico* mapa = pUnidad ? pUnidad->DarMapa() : nullptr;
    // The bounds are tested on the real coordinates, before the cast: -0.5 would truncate to cell
    // 0 and pass for a place inside. The 0 returned outside has no flag set, so callers see no
    // obstacle there.
    if (!mapa || !mapa->EstaInicializado() || !mapa->ContienePunto(punto)) {
        return 0;
    }
    return mapa->DarPalabra(static_cast<int>(punto.x), static_cast<int>(punto.z), false);
}

CEstructura* CMovimientoUnidad::BuscarEstructura(int32_t id) const {
    CMundo* mundo = pUnidad && id != -1 ? pUnidad->DarMundo() : nullptr;
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente ? ente->ComoEstructura() : nullptr;
}

// The caller owns the new object and must still call Init with a soldier before using it.
CMovimientoUnidad* CrearMovimientoUnidad(int32_t tipo) {
    return tipo == kTipoMovimientoUnidad ? new (std::nothrow) CMovimientoUnidad : nullptr;
}
