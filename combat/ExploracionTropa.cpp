/*
 * Sends a troop towards unexplored blocks of the exploration map while steering it away from
 * sighted enemies. Each step depends on the troop's state: when still, it takes the next queued
 * way point or scores the blocks for a new goal; when moving, it may turn off on entering another
 * block. The sightings in lEnemigos feed both the route planner, which forbids their regions, and
 * the periodic threat check, which can replace the goal with an escape point. nFlags carries the
 * fleeing state from that check to later steps. Init and a load both leave pMapaExploracion null,
 * and the step does nothing until it is set.
 */
#include "combat/ExploracionTropa.h"

#include <cmath>
#include <cstdlib>

#include "ai/analysis/BusquedasPosicion.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "combat/MapaExploracion.h"
#include "map/BusquedaRegiones.h"
#include "map/GestorCaminos.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/PlanificadorRegiones.h"
#include "movement/MovimientoTropa.h"
#include "orders/Aleatorio.h"
#include "structures/Estructura.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Two points are the same goal within this on each axis.
constexpr float kMismoPunto = 1e-6f;
// Radius of the structures asked for round a block's centre.
constexpr float kRadioEstructuras = 10.0f;
// A movement's goal this close to the escape point counts as already running there.
constexpr float kDistanciaHuidaEnCurso = 3.0f;
// Bytes of a saved way point and of a saved sighting.
constexpr int64_t kBytesPunto = 8;
// Must match the fields Serializar writes for a sighting: x, z, id and tick at 4 bytes each. A
// saved count of 100 therefore needs 1600 bytes still to read.
constexpr int64_t kBytesAvistamiento = 16;

// The tolerance only has an effect near zero. From 16 upwards neighbouring floats are about 1.9e-6
// apart, more than kMismoPunto, so there the test amounts to exact equality on both axes.
bool MismoPunto(const TVector2D& a, const TVector2D& b) {
    return std::fabs(a.x - b.x) <= kMismoPunto && std::fabs(a.z - b.z) <= kMismoPunto;
}

TVector2D PuntoDeCentro(const TCentroCelda& centro) {
    return CrearVector2D(static_cast<float>(centro.x), static_cast<float>(centro.z));
}

// The gate section under the point, else any section there; -1 when neither.
int32_t MurallaEn(const CMapaLogico* mapa, const TVector2D& punto) {
    const CMuralla* muralla = mapa ? mapa->DarMurallaEnPunto(punto, true) : nullptr;
    if (!muralla && mapa) {
        muralla = mapa->DarMurallaEnPunto(punto, false);
    }
    return muralla ? muralla->id : -1;
}

}  // namespace

// Can be called again on a used object, since End empties both lists first. The three weights are
// the factors PuntuarCelda applies to distance, unexplored neighbours and structures.
int CExploracionTropa::Init(CTropa* tropa, float pesoDistancia, float pesoVecinas,
                            float pesoEstructuras) {
    End();
    pTropa = tropa;
    fPesoDistancia = pesoDistancia;
    fPesoVecinas = pesoVecinas;
    fPesoEstructuras = pesoEstructuras;
    pMapaExploracion = nullptr;
    pCeldaActual = nullptr;
    nFlags = 0;
    nTickAmenazas = 0;
    bIniciado = 1;
    return 0;
}

// Only the lists are emptied; the troop, the map pointers and bIniciado keep their values.
void CExploracionTropa::End() {
    lPuntosRuta.Init();
    lEnemigos.Init();
}

CMundo* CExploracionTropa::DarMundo() const { return pTropa ? pTropa->DarMundo() : nullptr; }

// --- the step ---

void CExploracionTropa::Actualizar() {
    if (!bIniciado || !pTropa || !pMapaExploracion) {
        return;
    }
    // A moving troop may only be redirected, and not while it flees, so that a block crossed on
    // the way cannot turn it back towards the enemy.
    if (pTropa->DarControl().DarEstado() != ESTADO_QUIETO) {
        TVector2D meta;
        int32_t idMuralla = -1;
        if ((nFlags & kExploracionHuyendo) == 0 && CambioDeCelda(&meta, &idMuralla)) {
            IrA(meta, idMuralla);
        }
    } else {
        if ((nFlags & kExploracionPuntosEnCola) != 0 || lPuntosRuta.DarNumElementos() > 0) {
            SiguientePunto();
        } else {
            Explorar();
        }
        // Cleared only after Explorar has run, because ElegirDestino reads the flag to rule out
        // the block the troop fled to. VigilarAmenazas comes later and may set it again in the
        // same step.
        nFlags &= ~kExploracionHuyendo;
    }
    VigilarAmenazas();
}

// Entering another block, the troop looks again at the blocks round the one it left and turns
// to the best of them, which then counts as seen.
bool CExploracionTropa::CambioDeCelda(TVector2D* meta, int32_t* idMuralla) {
    TCeldaExploracion* nueva = pMapaExploracion->CeldaEnPunto(pTropa->DarPosicion2D());
    if (nueva == pCeldaActual) {
        return false;
    }
    TCeldaExploracion* anterior = pCeldaActual;
    // Recorded before any of the later exits, so a crossing that yields no goal is not tried again
    // until the troop enters yet another block. The first call after Init or a load only notes the
    // starting block, as there is none it has left.
    pCeldaActual = nueva;
    if (!anterior) {
        return false;
    }
    TCeldaExploracion* mejor = MejorCelda(nueva, anterior);
    if (!mejor || !BuscarPuntoEnCelda(*mejor, meta, idMuralla)) {
        return false;
    }
    mejor->nVisto = kVistoExploracion;
    return true;
}

void CExploracionTropa::Explorar() {
    TVector2D punto;
    int32_t idMuralla = -1;
    // Success also leaves the planned way points in lPuntosRuta, which later still steps take one
    // by one through SiguientePunto.
    if (ElegirDestino(&punto, &idMuralla)) {
        MoverA(punto, idMuralla);
    }
}

void CExploracionTropa::MoverA(const TVector2D& punto, int32_t idMuralla) {
    if (CCerebroTropa* cerebro = pTropa->DarCerebro()) {
        cerebro->QuitarFlagOrden();
    }
    (void)pTropa->DarControl().OrdenMover(punto, idMuralla, false, 0, 1);
}

void CExploracionTropa::SiguientePunto() {
    auto* primero = lPuntosRuta.DarCabeza();
    if (!primero) {
        nFlags &= ~kExploracionPuntosEnCola;
        return;
    }
    // Copied out before its node leaves the list, since the point is still needed below.
    const TVector2D punto = primero->elemento;
    if (lPuntosRuta.Quitar(primero) == 0) {
        nFlags &= ~kExploracionPuntosEnCola;
    }
    const TCeldaExploracion* celda = pMapaExploracion->CeldaEnPunto(punto);
    // A way point whose block has been explored in the meantime is dropped without a move. The
    // troop stays still, so the next step goes on with the following point.
    if (celda && celda->EstaSinExplorar()) {
        MoverA(punto, MurallaEn(pTropa->DarMapa(), punto));
    }
}

void CExploracionTropa::IrA(const TVector2D& punto, int32_t idMuralla) {
    const CMovimientoTropa* movimiento = pTropa->DarMovimiento();
    // Repeating a goal that is already under way or queued would only restart the movement or
    // lengthen the queue with a duplicate.
    if ((movimiento && MismoPunto(*movimiento->DarDestino(), punto)) || EsPuntoEnCola(punto)) {
        return;
    }
    if ((nFlags & kExploracionPuntosEnCola) == 0) {
        MoverA(punto, idMuralla);
    } else {
        (void)lPuntosRuta.Anyadir(punto);
    }
}

bool CExploracionTropa::EsPuntoEnCola(const TVector2D& punto) const {
    for (const auto* nodo = lPuntosRuta.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (MismoPunto(nodo->elemento, punto)) {
            return true;
        }
    }
    return false;
}

// --- choosing a block ---

bool CExploracionTropa::ElegirDestino(TVector2D* punto, int32_t* idMuralla) {
    TCeldaExploracion* excluida = nullptr;
    const CMovimientoTropa* movimiento = pTropa->DarMovimiento();
    if ((nFlags & kExploracionHuyendo) != 0 && movimiento) {
        // The troop has just stopped at its escape point, so the block holding that goal is left
        // out of the choice.
        excluida = pMapaExploracion->CeldaEnPunto(*movimiento->DarDestino());
    }
    TCeldaExploracion* mejor = MejorCelda(excluida, nullptr);
    if (!mejor || !BuscarPuntoEnCelda(*mejor, punto, idMuralla)) {
        return false;
    }
    // Has to come before the planning, which takes its forbidden regions from lEnemigos.
    ActualizarEnemigos(kRadioEnemigosRuta);
    if (!PlanearRutaSegura(*punto, &lPuntosRuta)) {
        mejor->nVisto = kVistoSinRuta;
        return false;
    }
    return true;
}

// Blocks are scored rows first, each unexplored one once: the draws of the game generator follow
// that order on every peer.
TCeldaExploracion* CExploracionTropa::MejorCelda(TCeldaExploracion* excluida,
                                                 const TCeldaExploracion* vecinaDe) {
    TCeldaExploracion* mejor = nullptr;
    int32_t mejorPuntos = 0;
    for (int32_t i = 0; i < kDivisionesExploracion; i++) {
        for (int32_t j = 0; j < kDivisionesExploracion; j++) {
            TCeldaExploracion* celda = pMapaExploracion->DarCelda(i, j);
            // Without vecinaDe the whole grid competes. With it at row 4, column 7, only rows 3 to
            // 5 and columns 6 to 8 do, less that block itself.
            const bool vecina = !vecinaDe || (std::abs(i - vecinaDe->nFila) <= 1 &&
                                              std::abs(j - vecinaDe->nColumna) <= 1 &&
                                              celda != vecinaDe);
            if (!celda || celda == excluida || !vecina || !celda->EstaSinExplorar()) {
                continue;
            }
            const int32_t puntos = PuntuarCelda(*celda);
            // Starting from 0 with a strict comparison means a block scoring 0 is never chosen,
            // and among equal scores the first in row order wins. Null comes back when no block
            // scores above 0.
            if (puntos > mejorPuntos) {
                mejor = celda;
                mejorPuntos = puntos;
            }
        }
    }
    return mejor;
}

int32_t CExploracionTropa::PuntuarCelda(const TCeldaExploracion& celda) const {
    // Leaves before the random draw, so these blocks use up no number of the generator. Moving the
    // draw above this test would change the sequence for every later block.
    if ((celda.nFlags & (kCeldaExploracionMuralla | kCeldaExploracionInterior)) != 0) {
        return 0;
    }
    int32_t puntos = AleatorioEntero(5);
    const TVector2D posicion = pTropa->DarPosicion2D();
    const TCentroCelda centro = pMapaExploracion->CentroCelda(celda);
    // Distance is the sum of both axes, with the position cut to whole cells. From (12.7, 30.2) to
    // a centre at (40, 20) it is 28 + 10 = 38, and a weight of 0.5 adds 19 points. A positive
    // weight favours far blocks, a negative one near blocks.
    const int32_t distancia = std::abs(static_cast<int32_t>(posicion.x) - centro.x) +
                              std::abs(static_cast<int32_t>(posicion.z) - centro.z);
    puntos += static_cast<int32_t>(fPesoDistancia * static_cast<float>(distancia));
    const float mitadAncho = static_cast<float>(pMapaExploracion->DarAnchoCelda()) * 0.5f;
    puntos += static_cast<int32_t>(
        fPesoEstructuras * static_cast<float>(ContarEstructuras(PuntoDeCentro(centro), mitadAncho)));
    puntos += static_cast<int32_t>(
        fPesoVecinas * static_cast<float>(pMapaExploracion->ContarVecinasSinExplorar(celda)));
    return puntos;
}

// A village counts twice: it is worth more to find.
int32_t CExploracionTropa::ContarEstructuras(const TVector2D& centro, float mitadAncho) const {
    CMapaLogico* mapa = pTropa->DarMapa();
    if (!mapa) {
        return 0;
    }
    const CCivilizacion* civilizacion = pTropa->DarCivilizacion();
    CListaEntes estructuras;
    mapa->BuscarEstructurasEnRadio(centro, &estructuras,
                                   civilizacion ? civilizacion->DarIndice() : -1,
                                   kRadioEstructuras);
    int32_t cuenta = 0;
    for (const auto* nodo = estructuras.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CEstructura* estructura = nodo->elemento->ComoEstructura();
        // Narrows the query's result to a circle of half the block's width. With a width of 16, a
        // structure 9 away is left out, as 81 is not below 64.
        if (estructura &&
            DistanciaPlano2(estructura->DarPosicion2D(), centro) < mitadAncho * mitadAncho) {
            cuenta += estructura->DarTipoEstructura() == PUEBLO ? 2 : 1;
        }
    }
    return cuenta;
}

// Rows alternate round the centre, each one cell wider: row cz - 1 from cx + 1 back to cx, row
// cz + 2 from cx - 2 to cx + 1, row cz - 3 from cx + 3 back to cx - 2, and so on.
bool CExploracionTropa::BuscarPuntoEnCelda(const TCeldaExploracion& celda, TVector2D* punto,
                                           int32_t* idMuralla) const {
    const TCentroCelda centro = pMapaExploracion->CentroCelda(celda);
    const CMapaLogico* mapa = pTropa->DarMapa();
    for (int32_t n = 1;; n++) {
        const int32_t paso = (n % 2 != 0) ? -1 : 1;
        const int32_t z = centro.z + n * paso;
        int32_t x = centro.x - n * paso;
        for (int32_t k = 0; k < 2 * n; k++, x += paso) {
            // The first cell outside the block ends the whole search, and this is also what bounds
            // the outer loop, which has no limit on n. In a block from x 40 up to but not
            // including 50, with its centre at 45, the row for n = 5 starts at x 50 and stops
            // there at the latest.
            if (x < celda.nX0 || x >= celda.nX1 || z < celda.nZ0 || z >= celda.nZ1) {
                return false;
            }
            const TVector2D candidato =
                CrearVector2D(static_cast<float>(x), static_cast<float>(z));
            if (pTropa->DarControl().PuedeLlegar(candidato)) {
                *punto = candidato;
                *idMuralla = MurallaEn(mapa, candidato);
                return true;
            }
        }
    }
}

bool CExploracionTropa::PlanearRutaSegura(const TVector2D& meta, CLista<TVector2D>* puntos) {
    // Emptied before anything can fail, so a false result leaves no way points from an earlier
    // route.
    puntos->Init();
    CMundo* mundo = DarMundo();
    const CMovimientoTropa* movimiento = pTropa->DarMovimiento();
    CPlanificadorRegiones* planificador =
        mundo && movimiento
            ? mundo->DarGestorCaminos().DarPlanificadorTropa(movimiento->DarClase(true))
            : nullptr;
    if (!planificador) {
        return false;
    }
    TConjuntoRegiones prohibidas;
    // Each sighting closes the whole region it lies in, including enemies no longer in view whose
    // last known place is still remembered.
    for (const auto* nodo = lEnemigos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TVector2D lugar = CrearVector2D(nodo->elemento.x, nodo->elemento.z);
        if (TNodoRegion* region = planificador->DarRegionPunto(lugar)) {
            (void)prohibidas.Anyadir(region);
        }
    }
    const TVector2D desde = pTropa->DarPosicion2D();
    CListaRegiones regiones;
    if (!planificador->BuscarCamino(CasillaDeMapa(desde), CasillaDeMapa(meta), &regiones, nullptr,
                                    &prohibidas, nullptr)) {
        return false;
    }
    planificador->RegionesAPuntos(regiones, puntos, desde, meta);
    return true;
}

// --- threats ---

void CExploracionTropa::VigilarAmenazas() {
    const uint32_t tick = pTropa->DarTicks();
    // The unsigned difference stays right when the tick counter wraps: from 4294967290 to 4 it
    // gives 10.
    if (tick - nTickAmenazas < kPeriodoAmenazasExploracion) {
        return;
    }
    ActualizarEnemigos(kRadioAmenaza);
    const TVector2D posicion = pTropa->DarPosicion2D();
    CLista<TVector2D> cercanas;
    for (const auto* nodo = lEnemigos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TVector2D lugar = CrearVector2D(nodo->elemento.x, nodo->elemento.z);
        // The list also holds remembered enemies and those found with the route radius, so the
        // distance has to be tested again here.
        if (DistanciaPlano2(lugar, posicion) < kRadioAmenaza * kRadioAmenaza) {
            (void)cercanas.Anyadir(lugar);
        }
    }
    TVector2D huida;
    if (cercanas.DarNumElementos() > 0 && pTropa->DarMapa() &&
        BuscarPuntoHuida(pTropa, cercanas, kDistanciaHuida, &huida, *pTropa->DarMapa())) {
        const CMovimientoTropa* movimiento = pTropa->DarMovimiento();
        // Keeps each check from issuing a new order when the escape point barely shifts. A goal 2
        // away from the new point counts as the same flight (4 <= 9); one 4 away does not (16 >
        // 9).
        const bool yaHuye = pTropa->DarControl().DarEstado() == ESTADO_MOVER && movimiento &&
                            DistanciaPlano2(*movimiento->DarDestino(), huida) <=
                                kDistanciaHuidaEnCurso * kDistanciaHuidaEnCurso;
        const int32_t idMuralla = MurallaEn(pTropa->DarMapa(), huida);
        if (!yaHuye && pTropa->PuedeIrA(huida, 0, idMuralla)) {
            MoverA(huida, idMuralla);
            // The queued way points belong to the abandoned goal. With the list and its flag both
            // cleared, the next still step chooses a fresh block instead of resuming the old
            // route.
            lPuntosRuta.Init();
            nFlags = (nFlags & ~kExploracionPuntosEnCola) | kExploracionHuyendo;
        }
    }
    // Also set when there was no threat or no way out, so the next attempt waits a full period.
    nTickAmenazas = tick;
}

void CExploracionTropa::ActualizarEnemigos(float radio) {
    CMundo* mundo = DarMundo();
    if (!mundo) {
        return;
    }
    CLista<int32_t> vistas;
    pMapaExploracion->BuscarTropasEnemigasVistas(pTropa->DarPosicion2D(), &vistas, radio, false);
    const int32_t ahora = mundo->DarTicks();
    auto* nodo = lEnemigos.DarCabeza();
    while (nodo) {
        // Read before the node can be removed below.
        auto* siguiente = nodo->siguiente;
        TAvistamiento& avistamiento = nodo->elemento;
        CEnte* ente = mundo->DarTablaEntes().BuscarHandle(avistamiento.id);
        const CTropa* enemiga = ente ? ente->ComoTropa() : nullptr;
        auto* vista = enemiga ? vistas.Buscar(avistamiento.id) : nullptr;
        if (vista) {
            const TVector2D lugar = enemiga->DarPosicion2D();
            avistamiento.x = lugar.x;
            avistamiento.z = lugar.z;
            avistamiento.tick = ahora;
            // Taking the matched id out leaves only newly seen enemies in vistas for the loop that
            // adds them.
            vistas.QuitarNodo(vista);
        } else if (!enemiga || ahora - avistamiento.tick > kVidaAvistamiento) {
            lEnemigos.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
    for (const auto* nueva = vistas.DarCabeza(); nueva; nueva = nueva->siguiente) {
        if (CEnte* ente = mundo->DarTablaEntes().BuscarHandle(nueva->elemento)) {
            const TVector2D lugar = ente->DarPosicion2D();
            (void)lEnemigos.Anyadir(TAvistamiento{lugar.x, lugar.z, nueva->elemento, ahora});
        }
    }
}

// --- save ---

namespace {

// A count, then each element through its own fields (campos answers true on a failure); reading
// empties the list first and refuses a count the bytes left cannot hold.
template <class T, class FCampos>
int SerializarLista(CArchivo* archivo, CLista<T>* lista, int64_t bytesPorElemento,
                    FCampos campos) {
    int32_t cuenta = lista->DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (auto* nodo = lista->DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (campos(&nodo->elemento)) {
                return 1;
            }
        }
        return 0;
    }
    lista->Init();
    if (!CuentaLegible(archivo, cuenta, bytesPorElemento)) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; i++) {
        T elemento{};
        // An element joins the list only once all its fields have been read. After a failure the
        // list keeps the elements read before it, so the caller must heed the result.
        if (campos(&elemento) || !lista->Anyadir(elemento)) {
            return 1;
        }
    }
    return 0;
}

}  // namespace

int CExploracionTropa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    // The order of the weights, lists, flags and tick is the save format, shared by reading and
    // writing; changing it would make existing saves unreadable.
    for (float* peso : {&fPesoDistancia, &fPesoVecinas, &fPesoEstructuras}) {
        SerializarSiOk32(archivo, contexto, &resultado, peso);
    }
    if (resultado == 0) {
        resultado = SerializarLista(archivo, &lPuntosRuta, kBytesPunto, [&](TVector2D* punto) {
            return SerializarPunto(archivo, punto) != 0;
        });
    }
    if (resultado == 0) {
        resultado = SerializarLista(archivo, &lEnemigos, kBytesAvistamiento, [&](TAvistamiento* a) {
            return SerializarFinito(archivo, &a->x) != 0 || SerializarFinito(archivo, &a->z) != 0 ||
                   archivo->SerializarEntero32(&a->id) != 0 ||
                   archivo->SerializarEntero32(&a->tick) != 0;
        });
    }
    SerializarSiOk32(archivo, contexto, &resultado, &nFlags);
    SerializarSiOk32(archivo, contexto, &resultado, &nTickAmenazas);
    // The exploration map and current block are not saved. With both null, a loaded troop does not
    // explore until its map is set again, and its first block check then only notes where it
    // stands.
    if (resultado == 0 && !archivo->Escribiendo()) {
        bIniciado = 1;
        pTropa = contexto->DarTropa();
        pMapaExploracion = nullptr;
        pCeldaActual = nullptr;
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
