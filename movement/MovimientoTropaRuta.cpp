// The troop movement's move orders and route building: waypoints first, then leg by leg the path
// the logic map's planners find, with its corners rounded into turns.
#include <cmath>

#include "base/Geometria.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/Camino.h"
#include "map/GestorCaminos.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/Direccion.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/EmisorSonidos.h"
#include "world/Mundo.h"

namespace {

// Tolerance handed to MismoPunto when deciding whether two route points are one, so that no
// straight is built without a direction.
constexpr float kMismo = 1e-6f;
// Looser than kMismo because it compares an ordered point with a stored destination or waypoint,
// not two points computed side by side.
constexpr float kToleranciaDestino = 0.001f;
// cos 1 degree: straights closer than this in direction are one line.
constexpr float kCosUnGrado = 0.9998477f;
// A corner fillet is not made when the lines barely turn.
constexpr float kCruceMinimo = 0.001f;
// Steps of the search for a passable start.
constexpr float kPasoSalida = 0.5f;

// Passes null through, so PlanificarTramo can ask for the record after the last node and simply
// find no goal.
const TTramoRuta* Tramo(const TNodoTramo* nodo) { return nodo ? nodo->elemento : nullptr; }

// A null node matches no type. The corner code can therefore test a whole pattern of neighbours
// without checking for the ends of the list first.
bool EsTipo(const TNodoTramo* nodo, int32_t tipo) { return nodo && nodo->elemento->nTipo == tipo; }

// A record made a straight from a to b in place, or a point when they coincide.
void HacerRecto(TTramoRuta* tramo, const TVector2D& a, const TVector2D& b) {
    // Coinciding ends give no direction to normalise, so the record becomes a point with zero
    // direction and angle, and later tests for TRAMO_RECTO pass it over. Callers hand in the
    // record's own vInicio or vFin as a or b, which works because neither end is overwritten
    // before its last use.
    const bool punto = MismoPunto(a, b, kMismo);
    tramo->nTipo = punto ? TRAMO_PUNTO : TRAMO_RECTO;
    tramo->vInicio = punto ? b : a;
    tramo->vFin = b;
    tramo->vDireccion = punto ? TVector2D() : Unitario(b.Diferencia(a));
    tramo->fAngulo = punto ? 0.0f : std::atan2(tramo->vDireccion.z, tramo->vDireccion.x);
}

// Distance between the two ends. For a turn this is the chord, not the length of the arc.
float Longitud(const TTramoRuta& tramo) { return tramo.vFin.Diferencia(tramo.vInicio).Modulo(); }

// The arc of radius r tangent to the line through a with direction da and the line through b with
// direction db, on the inner side of the turn from da to db.
struct TEmpalme {
    // The centre lies at distance r from both lines. Each tangent point is the foot of the centre
    // on its line, where the straight stops and the arc takes over.
    TVector2D centro;
    TVector2D tangenteA;
    TVector2D tangenteB;
};

bool CalcularEmpalme(const TVector2D& a, const TVector2D& da, const TVector2D& b,
                     const TVector2D& db, float r, TEmpalme* empalme) {
    // With unit directions the cross product is the sine of the turning angle and its sign tells
    // the side. Near zero the lines are almost parallel, and their shifted copies would meet very
    // far away or not at all.
    const float cruce = da.ProductoCruzado(db);
    if (std::fabs(cruce) < kCruceMinimo) {
        return false;
    }
    const float lado = cruce > 0.0f ? 1.0f : -1.0f;
    // The normals point to the inner side, scaled to the radius. For a corner at the origin from
    // (1,0) to (0,1), with r = 2 and a positive cross product, na is (0,2) and nb is (-2,0); the
    // shifted lines meet at the centre (-2,2), and the tangent points come out as (-2,0) and
    // (0,2).
    const TVector2D na = CrearVector2D(-da.z, da.x).Escalar(lado * r);
    const TVector2D nb = CrearVector2D(-db.z, db.x).Escalar(lado * r);
    if (!IntersectarRectas2D(a.Sumar(na), da, b.Sumar(nb), db, &empalme->centro)) {
        return false;
    }
    empalme->tangenteA = empalme->centro.Diferencia(na);
    empalme->tangenteB = empalme->centro.Diferencia(nb);
    return true;
}

// Tests the position along the straight and not the sideways distance, so the point must already
// lie on the straight's line, as the tangent points of a fillet do. Both ends count as inside.
bool SobreTramo(const TTramoRuta& tramo, const TVector2D& punto) {
    return punto.Diferencia(tramo.vInicio).ProductoEscalar(tramo.vDireccion) >= 0.0f &&
           tramo.vFin.Diferencia(punto).ProductoEscalar(tramo.vDireccion) >= 0.0f;
}

// The record becomes the turn of the fillet.
void HacerGiro(TTramoRuta* giro, const TEmpalme& empalme, float radio) {
    HacerGiroTramo(giro, empalme.centro, empalme.tangenteA, empalme.tangenteB);
    giro->fRadio = radio;
}

}  // namespace

// --- orders ---

bool CMovimientoTropa::IrA(const TVector2D& punto, int32_t idMuralla, bool forzar,
                           bool metaTransitable) {
    // An order to the spot where the troop already stands succeeds at once and leaves any current
    // route as it is.
    if (MismoPunto(pTropa->DarPosicion2D(), punto, kMismo)) {
        return true;
    }
    // A repeat of the current order is dropped while at most two legs are pending, so the route is
    // not rebuilt for nothing. The wall must match too, and forzar skips this test.
    if (!forzar && MismoPunto(punto, vDestino, kToleranciaDestino) &&
        idMuralla == nMurallaDestino && lTramos.DarNumElementos() > 0 &&
        ContarTramosPendientes() <= 2) {
        return true;
    }
    // The modes, target radius and detour of the previous order are cleared before the new one is
    // examined, so they are reset even when the goal is then refused.
    nFlags &= ~(FLAG_MOVIMIENTO_RODEO | FLAG_MOVIMIENTO_APROXIMACION_SUELO);
    // A goal that cannot be stood on turns on approach mode. BuscarCamino then asks for a path
    // that comes within fRadioObjetivo of the goal instead of one that ends on it.
    nFlags = metaTransitable ? nFlags & ~FLAG_MOVIMIENTO_APROXIMACION
                             : nFlags | FLAG_MOVIMIENTO_APROXIMACION;
    fRadioObjetivo = 0.0f;
    bRodeando = 0;
    lPuntosRodeo.Vaciar();
    // Flying troops need neither the goal check nor a planned route.
    if (pTropa->EsVoladora()) {
        IrVolando(punto);
        return true;
    }
    // In approach mode the goal may be impassable, so this check is skipped. A refused goal is
    // withdrawn from the brain and its banner removed, while the existing route stays.
    if (metaTransitable && !EsMetaValida(punto)) {
        if (CCerebroTropa* cerebro = pTropa->DarCerebro()) {
            cerebro->QuitarDestino(punto, idMuralla);
        }
        pTropa->QuitarPendon(punto, idMuralla);
        return false;
    }
    NuevaRuta(punto, idMuralla);
    RestaurarVelocidadesUnidades(true, true);
    return true;
}

// A goal must lie on the map and be passable for this troop, and wall cells carry an extra
// restriction.
bool CMovimientoTropa::EsMetaValida(const TVector2D& punto) const {
    const CMapaLogico* mapa = pTropa->DarMapa();
    if (!mapa || !mapa->ContienePunto(punto)) {
        return false;
    }
    // The casts drop the fraction to get the cell: (12.7, 5.2) reads cell (12, 5). ContienePunto
    // has to come first, so that the terrain is not read outside the map.
    const bool muralla =
        mapa->DarTerreno(static_cast<int>(punto.x), static_cast<int>(punto.z)) == MURALLA;
    // Troops with a machine id, or of this load category, are refused a wall cell even where the
    // movement class would let them through.
    if (muralla && (pTropa->DarIdMaquina() != -1 || pTropa->EsCategoriaCarga1())) {
        return false;
    }
    return EsTransitable(punto);
}

// Passability for the class DarClase(false) returns; the path search itself uses DarClase(true).
// Without a map nothing is passable.
bool CMovimientoTropa::EsTransitable(const TVector2D& punto) const {
    const CMapaLogico* mapa = pTropa->DarMapa();
    const TClaseMovimiento clase = DarClase(false);
    return mapa && mapa->EsPuntoTransitable(punto, clase.mascaraCasilla, clase.mascaraTerreno,
                                            clase.variante != 0);
}

// Takes one of two ways: a troop marching in order towards the front keeps walking and has the new
// goal joined to its route, while in the other cases the route is built afresh from where it
// stands.
void CMovimientoTropa::NuevaRuta(const TVector2D& punto, int32_t idMuralla) {
    CMapaLogico* mapa = pTropa->DarMapa();
    CMuralla* muralla = idMuralla != -1 && mapa ? mapa->BuscarMurallaPorId(idMuralla) : nullptr;
    if (CCerebroTropa* cerebro = pTropa->DarCerebro()) {
        cerebro->MarcarNuevaOrden();
    }
    const float h = pTropa->DarAngulo();
    const TVector2D posicion = pTropa->DarPosicion2D();
    // Dot product of the heading with the vector to the goal; zero or more means the front
    // half-plane, exact right angles included. With heading 0 at (10,10), the goal (12,50) gives 2
    // and is in front, while (9,50) gives -1 and is behind.
    const bool delante = std::sin(h) * (punto.z - posicion.z) +
                             std::cos(h) * (punto.x - posicion.x) >=
                         0.0f;
    // One row without a node is enough to rule out joining, since joining relies on knowing which
    // part of the route is still walked.
    bool filasEnRuta = true;
    for (int32_t f = 0; f < pTropa->DarNumFilas(); f++) {
        filasEnRuta = filasEnRuta && pTropa->DarFila(f)->DarNodoTramo();
    }
    const bool desordenada = FormacionDesordenada();
    if (delante && filasEnRuta && pTramoActual && !pMuralla && !desordenada &&
        !pTropa->EsVoladora()) {
        AnyadirDestino(punto, muralla);
    } else {
        // Must be read before RutaDirecta, which empties the list and fills it again.
        const bool existia = lTramos.DarNumElementos() > 0;
        RutaDirecta(punto, muralla);
        vPuntoObjetivo = posicion;
        if (existia) {
            RepartirRetrasos();
        }
        // PlanificarTramo also returns true when it had nothing to plan, so the node types are
        // tested again below before the rows are put on a leg.
        if (existia && desordenada && PlanificarTramo() && pTramoActual) {
            // A scattered troop goes straight on from where it stands.
            pTramoActual = pTramoActual->siguiente;
            // InsertarFinDeTramo places a point between the starting waypoint and the first
            // straight; it is stepped over to reach the straight.
            if (EsTipo(pTramoActual, TRAMO_PUNTO)) {
                pTramoActual = pTramoActual->siguiente;
            }
            PrepararTramoFila(-1);
            if (EsTipo(pTramoActual, TRAMO_RECTO)) {
                for (int32_t f = 0; f < pTropa->DarNumFilas(); f++) {
                    pTropa->DarFila(f)->PonerNodoTramo(pTramoActual);
                    pTropa->DarFila(f)->IniciarRecto(true);
                    PrepararTramoFila(f);
                }
            }
        }
    }
    // Stored on both ways, whether or not planning succeeded. IrA compares the next order with
    // these two values to recognise a repeat.
    vDestino = punto;
    nMurallaDestino = idMuralla;
    nFlags &= ~FLAG_MOVIMIENTO_ORIENTACION_FINAL;
    fOrientacionFinal = 0.0f;
}

// Takes ownership of the record: it ends up in the list or is deleted. Null counts as a failed
// append, so the result of a Crear function can be passed in directly.
bool CMovimientoTropa::AnyadirAlFinal(TTramoRuta* tramo) {
    if (!tramo) {
        return false;
    }
    if (!lTramos.Anyadir(tramo)) {
        delete tramo;
        return false;
    }
    return true;
}

// Start and end are the same point. A null wall marks a waypoint on the ground, which is what the
// planning code tests for.
TTramoRuta* CMovimientoTropa::CrearParada(const TVector2D& punto, CMuralla* muralla) {
    TTramoRuta* parada = CrearTramo(TRAMO_PARADA, punto, punto);
    if (parada) {
        parada->pMuralla = muralla;
    }
    return parada;
}

// Lays down just two waypoints, the troop's position and the goal. PlanificarTramo later fills the
// gap between them with straights, points and turns.
void CMovimientoTropa::RutaDirecta(const TVector2D& punto, CMuralla* muralla) {
    nFlags &= ~(FLAG_MOVIMIENTO_CAMINO_PLANIFICADO | FLAG_MOVIMIENTO_GIRO_TERMINADO);
    VaciarRuta();
    // Out of memory the route is left short, and the troop stays where it is.
    (void)AnyadirAlFinal(CrearParada(pTropa->DarPosicion2D(), pMuralla));
    (void)AnyadirAlFinal(CrearParada(punto, muralla));
    // VaciarRuta took the old nodes away, so the current leg has to be pointed at the new list
    // before the rows are assigned to it.
    pTramoActual = lTramos.DarCabeza();
    BuscarSiguienteRecto(nullptr);
    nEstado = MOVIMIENTO_AVANZANDO;
    nFlags |= FLAG_MOVIMIENTO_TRAMO_TOMADO;
    AsignarTramoFilas();
}

// Walks from desde towards hacia in steps of kPasoSalida and returns the first passable point.
// From (0,0) to (2,0) it tries x = 0, 0.5, 1 and 1.5, then hacia itself. If nothing is passable it
// returns desde, which callers recognise as no way out.
TVector2D CMovimientoTropa::PuntoTransitableCercano(const TVector2D& desde,
                                                   const TVector2D& hacia) const {
    const TVector2D paso = Unitario(hacia.Diferencia(desde)).Escalar(kPasoSalida);
    const float distancia = hacia.Diferencia(desde).Modulo();
    TVector2D punto = desde;
    for (float recorrido = 0.0f; recorrido < distancia; recorrido += kPasoSalida) {
        if (EsTransitable(punto)) {
            return punto;
        }
        punto = punto.Sumar(paso);
    }
    return EsTransitable(hacia) ? hacia : desde;
}

void CMovimientoTropa::AnyadirDestino(const TVector2D& punto, CMuralla* muralla) {
    const TVector2D posicion = pTropa->DarPosicion2D();
    // A troop standing on impassable ground cannot join its old route. It gets a short route of
    // its own: out to the nearest free point first, then on to the goal.
    if (!EsTransitable(posicion)) {
        const TVector2D libre = PuntoTransitableCercano(posicion, punto);
        Parar();
        // No free point was found along the line, so the troop stays stopped with no new legs.
        if (MismoPunto(libre, posicion, kToleranciaDestino)) {
            return;
        }
        (void)AnyadirAlFinal(CrearParada(posicion, pMuralla));
        (void)AnyadirAlFinal(CrearTramo(TRAMO_PUNTO, posicion, posicion));
        // Taken at this moment the tail is the point just appended, so the troop starts there with
        // the way out as its next leg.
        pTramoActual = lTramos.DarCola();
        (void)AnyadirAlFinal(CrearRecto(posicion, libre));
        (void)AnyadirAlFinal(CrearTramo(TRAMO_PUNTO, libre, libre));
        (void)AnyadirAlFinal(CrearParada(punto, muralla));
        nFlags &= ~(FLAG_MOVIMIENTO_CAMINO_PLANIFICADO | FLAG_MOVIMIENTO_GIRO_TERMINADO);
        // The stretch from the free point to the goal is still empty; this flag lets a later
        // PlanificarTramo fill it.
        nFlags |= FLAG_MOVIMIENTO_PLANIFICAR;
        AsignarTramoFilas();
        vDestino = punto;
        vPuntoObjetivo = libre;
        nEstado = MOVIMIENTO_AVANZANDO;
        return;
    }
    // The foremost node that the troop or one of its rows is on. What lies behind it in the list
    // has no follower and can be thrown away; what lies before it must stay.
    TNodoTramo* guardado = UltimoNodoSeguido();
    if (!guardado) {
        RutaDirecta(punto, muralla);
        return;
    }
    // Removing from the tail stops exactly at the kept node, which is known to be in the list.
    while (lTramos.DarCola() != guardado) {
        QuitarNodo(lTramos.DarCola());
    }
    // The kept straight is cut close to its follower, so the new leg branches off near the troop
    // instead of at the old end.
    if (guardado->elemento->nTipo == TRAMO_RECTO) {
        AlargarTramo(guardado);
    }
    (void)AnyadirAlFinal(CrearParada(punto, muralla));
    if (PlanificarTramo()) {
        UnirTramoNuevo(guardado);
    }
}

// Moves the end of a straight to one unit past its follower, which may shorten or lengthen it. For
// a straight from (0,0) along (1,0) with the follower at (5,0), the new end is (6,0).
void CMovimientoTropa::AlargarTramo(TNodoTramo* nodo) {
    TTramoRuta& tramo = *nodo->elemento;
    int32_t fila = -1;
    (void)EsTramoDeFila(nodo, &fila);
    // If fila is still -1 the troop's own position is measured, otherwise the centre of the row
    // that walks this straight.
    const TVector2D seguidor =
        fila == -1 ? pTropa->DarPosicion2D() : pTropa->DarFila(fila)->DarCentro(nullptr);
    const float hasta = seguidor.Diferencia(tramo.vInicio).Modulo() + 1.0f;
    const TVector2D fin = tramo.vInicio.Sumar(tramo.vDireccion.Escalar(hasta));
    // When the shifted end is impassable the old end is kept.
    if (EsTransitable(fin)) {
        tramo.vFin = fin;
    }
}

// Smooths the join between the kept leg and the freshly planned one. It expects the kept node, one
// node in the middle and then a straight, and leaves any other pattern alone.
void CMovimientoTropa::UnirTramoNuevo(TNodoTramo* guardado) {
    TNodoTramo* medio = guardado->siguiente;
    TNodoTramo* nuevo = medio ? medio->siguiente : nullptr;
    if (!EsTipo(nuevo, TRAMO_RECTO)) {
        return;
    }
    TTramoRuta& k = *guardado->elemento;
    TTramoRuta& n = *nuevo->elemento;
    const TVector2D posicion = pTropa->DarPosicion2D();
    const TClaseMovimiento clase = DarClase(false);
    // Within one degree the two straights are merged. The new end is copied before nuevo is
    // removed, because n refers to that node's record.
    if (k.vDireccion.ProductoEscalar(n.vDireccion) >= kCosUnGrado) {
        k.vFin = n.vFin;
        QuitarNodo(nuevo);
        QuitarNodo(medio);
    } else if (EsTipo(medio, TRAMO_PUNTO) && guardado == pTramoActual && pTropa->DarMapa() &&
               pTropa->DarMapa()->TrazarLinea(posicion, n.vFin, clase, nullptr, false)) {
        // The walked part stays behind; the new leg starts where the troop stands.
        HacerRecto(&k, k.vInicio, posicion);
        medio->elemento->vInicio = medio->elemento->vFin = posicion;
        // The point becomes the current leg, and AsignarTramoFilas below puts the rows in step
        // with it.
        pTramoActual = medio;
        TVector2D fin = n.vFin;
        // The arc was tangent to the old straight and no longer fits the new one, so it shrinks to
        // a point at its own far end and the straight runs on to there.
        if (EsTipo(nuevo->siguiente, TRAMO_GIRO)) {
            TTramoRuta& giro = *nuevo->siguiente->elemento;
            giro.nTipo = TRAMO_PUNTO;
            giro.vInicio = giro.vFin;
            fin = giro.vFin;
        }
        HacerRecto(&n, posicion, fin);
        AsignarTramoFilas();
    } else {
        return;
    }
    // Reached after either join, since both moved the end of the kept straight.
    ActualizarLongitudes(guardado);
}

// The troop and each row keep their own copy of the length of the leg they walk, so a record whose
// ends change has to be measured again for those on it.
void CMovimientoTropa::ActualizarLongitudes(const TNodoTramo* nodo) {
    const float longitud = Longitud(*nodo->elemento);
    if (pTramoActual == nodo) {
        fLongitudTramo = longitud;
    }
    for (int32_t f = 0; f < pTropa->DarNumFilas(); f++) {
        if (pTropa->DarFila(f)->DarNodoTramo() == nodo) {
            pTropa->DarFila(f)->PonerLongitudTramo(longitud);
        }
    }
}

// Empties the route and hands the point to each unit, which flies there by itself. The destination
// wall is cleared as well, whatever wall the order named.
void CMovimientoTropa::IrVolando(const TVector2D& punto) {
    if (CCerebroTropa* cerebro = pTropa->DarCerebro()) {
        cerebro->MarcarNuevaOrden();
    }
    VaciarRuta();
    vDestino = punto;
    nMurallaDestino = -1;
    nFlags &= ~FLAG_MOVIMIENTO_ORIENTACION_FINAL;
    fOrientacionFinal = 0.0f;
    nEstado = MOVIMIENTO_AVANZANDO;
    for (CIteradorLista<CUnidad*> it(&pTropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
        it.DarElemento()->OrdenMover(punto, -1);
    }
}

// --- followers ---

bool CMovimientoTropa::EsNodoSeguido(const TNodoTramo* nodo) const {
    // A node is in use while the troop or any of its rows points to it; freeing it then would
    // leave that pointer dangling.
    if (nodo == pTramoActual) {
        return true;
    }
    for (int32_t f = 0; f < pTropa->DarNumFilas(); f++) {
        if (pTropa->DarFila(f)->DarNodoTramo() == nodo) {
            return true;
        }
    }
    return false;
}

TNodoTramo* CMovimientoTropa::UltimoNodoSeguido() const {
    // Searching from the tail finds the foremost follower, even when the rows are spread over
    // several legs. Null means nobody is on the route.
    for (TNodoTramo* nodo = lTramos.DarCola(); nodo; nodo = nodo->anterior) {
        if (EsNodoSeguido(nodo)) {
            return nodo;
        }
    }
    return nullptr;
}

// The record is released through the node, so this comes before the unlinking. Callers must read
// the neighbours beforehand, as the node is gone afterwards.
void CMovimientoTropa::QuitarNodo(TNodoTramo* nodo) {
    LiberarTramo(nodo->elemento);
    lTramos.QuitarNodo(nodo);
}

// Consumes the record in each case: it is linked in, or deleted when the list refuses it. After
// the tail there is no node to insert before, so it is appended.
TNodoTramo* CMovimientoTropa::InsertarDespues(TNodoTramo* nodo, TTramoRuta* tramo) {
    if (!tramo) {
        return nullptr;
    }
    TNodoTramo* nuevo = nodo->siguiente ? lTramos.InsertarAntes(tramo, nodo->siguiente)
                                        : lTramos.Anyadir(tramo);
    if (!nuevo) {
        delete tramo;
    }
    return nuevo;
}

// --- legs ---

void CMovimientoTropa::InsertarFinDeTramo(TNodoTramo* nodo) {
    const TTramoRuta& tramo = *nodo->elemento;
    // Gives the next leg a place to start from. PlanificarTramo searches from the node just before
    // the goal, which is then one added here.
    switch (tramo.nTipo) {
        case TRAMO_RECTO:
        case TRAMO_PARADA:
            (void)InsertarDespues(nodo, CrearTramo(TRAMO_PUNTO, tramo.vFin, tramo.vFin));
            break;
        case TRAMO_GIRO: {
            // A short straight leaves the arc along its tangent in the turning sense.
            const TVector2D radio = tramo.vFin.Diferencia(tramo.vCentro);
            // Rotating the radius by a right angle gives the tangent, and the angles tell which
            // way round. With the radius (2,0) and a growing angle the tangent is (0,1); with a
            // falling angle it is (0,-1).
            const float sentido = tramo.fAnguloFin > tramo.fAnguloInicio ? 1.0f : -1.0f;
            const TVector2D tangente =
                Unitario(CrearVector2D(-radio.z, radio.x).Escalar(sentido));
            // Half the formation's depth of straight, so the troop does not go directly from the
            // arc into the next corner.
            const TVector2D fin =
                tramo.vFin.Sumar(tangente.Escalar(pTropa->DarFondoFormacion() * 0.5f));
            TNodoTramo* recto = InsertarDespues(nodo, CrearRecto(tramo.vFin, fin));
            if (recto) {
                (void)InsertarDespues(recto, CrearTramo(TRAMO_PUNTO, fin, fin));
            }
            break;
        }
        default:
            break;
    }
}

// The leg to the ground waypoint after the followed section is whole: the section ends on it, or
// the route already goes on past it (the corner there rounded off, the section ending short of
// it). The next leg is then planned from the waypoint now, while that corner can still be rounded.
bool CMovimientoTropa::LlegaAParada(const TNodoTramo& nodo) {
    const TTramoRuta& tramo = *nodo.elemento;
    // Needs a following node; PlanificarTramo checks for one before calling.
    const TTramoRuta& parada = *nodo.siguiente->elemento;
    if ((tramo.nTipo != TRAMO_RECTO && tramo.nTipo != TRAMO_GIRO) ||
        parada.nTipo != TRAMO_PARADA || parada.pMuralla || tramo.pMuralla) {
        return false;
    }
    const TNodoTramo* despues = nodo.siguiente->siguiente;
    // Something other than a waypoint or passage after the waypoint means the leg beyond it has
    // already been laid.
    const bool seguida = despues && despues->elemento->nTipo != TRAMO_PARADA &&
                         despues->elemento->nTipo != TRAMO_PASO;
    return seguida || MismoPunto(tramo.vFin, parada.vInicio, 1e-6f);
}

// Plans at most one leg per call, the first one ahead of the followers. True means that nothing
// stands in the way of marching, not that a leg was added; false means planning failed or left no
// current leg.
bool CMovimientoTropa::PlanificarTramo() {
    CEmisorSonidos* emisor = pTropa->DarEmisor();
    if ((nFlags & FLAG_MOVIMIENTO_PLANIFICAR) == 0) {
        if (emisor) {
            emisor->EmpezarMarcha();
        }
        return true;
    }
    TNodoTramo* j = UltimoNodoSeguido();
    // Steps onto the next waypoint when it is closed or its leg is complete, so that the search is
    // for the leg after it.
    if (j && j->elemento->nTipo != TRAMO_PARADA && j->siguiente &&
        (j->siguiente->elemento->bTramoCerrado || LlegaAParada(*j))) {
        j = j->siguiente;
    }
    TNodoTramo* l = j ? j->siguiente : nullptr;
    const TTramoRuta* meta = Tramo(l);
    // If a waypoint or passage comes directly after j, the gap is still empty. A straight or point
    // there means it is already planned, and a closed goal is not tried again.
    bool planificar = meta && (meta->nTipo == TRAMO_PARADA || meta->nTipo == TRAMO_PASO) &&
                      !meta->bTramoCerrado;
    if (planificar && meta->nTipo == TRAMO_PARADA) {
        // When both ends are on walls, planning goes ahead only if j is the head of the list or a
        // passage.
        planificar = !meta->pMuralla || !j->elemento->pMuralla || !j->anterior ||
                     j->elemento->nTipo == TRAMO_PASO;
    }
    if (!planificar) {
        if (emisor) {
            emisor->EmpezarMarcha();
        }
        return true;
    }
    if (!j->elemento->pMuralla) {
        InsertarFinDeTramo(j);
    }
    // The predecessor of l is read again here, because InsertarFinDeTramo may have put nodes
    // between j and l.
    const bool exito = PlanificarPierna(l->anterior, l);
    const bool resultado = exito ? TerminarPlanificacion() : FallarTramo(j, *meta);
    if (resultado && emisor) {
        emisor->EmpezarMarcha();
    }
    return resultado;
}

// Classifies the leg by the walls and fortresses at its ends and hands it to the matching planner.
// Flying troops keep the ground code.
bool CMovimientoTropa::PlanificarPierna(TNodoTramo* inicio, TNodoTramo* meta) {
    const TTramoRuta& a = *inicio->elemento;
    const TTramoRuta& b = *meta->elemento;
    TCodigoTramo codigo = TRAMO_SUELO;
    if (!pTropa->EsVoladora()) {
        const int32_t idA = a.pMuralla ? a.pMuralla->id : -1;
        // A passage counts as ground even if its record names a wall.
        const int32_t idB = b.nTipo == TRAMO_PASO || !b.pMuralla ? -1 : b.pMuralla->id;
        codigo = ClasificarTramo(a.vFin, idA, b.vInicio, idB, pTropa->DarMapa(),
                                 pTropa->DarCivilizacion());
    }
    const bool aproximacion = (nFlags & FLAG_MOVIMIENTO_APROXIMACION) != 0;
    // With FLAG_PUERTA in the cell mask, entering or leaving a fortress is treated like an
    // impossible leg.
    const bool porPuerta = (nMascaraCasillas & FLAG_PUERTA) != 0 &&
                           (codigo == TRAMO_ENTRAR_FORTALEZA || codigo == TRAMO_SALIR_FORTALEZA);
    if (porPuerta || (codigo == TRAMO_IMPOSIBLE && !aproximacion)) {
        // Such a leg survives as a ground path only when the ground approach flag is set and
        // exactly one end is inside a fortress; otherwise it fails.
        if ((nFlags & FLAG_MOVIMIENTO_APROXIMACION_SUELO) == 0 ||
            !UnExtremoEnFortaleza(a.vFin, b.vInicio)) {
            return false;
        }
        codigo = TRAMO_SUELO;
    } else if (codigo == TRAMO_IMPOSIBLE) {
        codigo = TRAMO_SUELO;
    }
    const TDefUnidad* tipo = pTropa->DarDefUnidad();
    // Going up or down a wall needs a unit type that has a wall formation; without one those legs
    // fail.
    const bool conMuralla = tipo && tipo->DarFormacionMuralla();
    switch (codigo) {
        case TRAMO_SUELO:
            return PlanificarTramoSuelo(inicio, meta);
        case TRAMO_MURALLAS:
            return TramoAlongMurallas(inicio, meta);
        case TRAMO_ENTRAR_FORTALEZA:
            return TramoEntrarFortaleza(inicio, meta);
        case TRAMO_SALIR_FORTALEZA:
            return TramoSalirFortaleza(inicio, meta);
        case TRAMO_SUBIR_MURALLA:
            return conMuralla && TramoSubirMuralla(inicio, meta);
        case TRAMO_BAJAR_MURALLA:
            return conMuralla && TramoBajarMuralla(inicio, meta);
        default:
            return false;
    }
}

bool CMovimientoTropa::UnExtremoEnFortaleza(const TVector2D& a, const TVector2D& b) const {
    const CMapaLogico* mapa = pTropa->DarMapa();
    if (!mapa) {
        return false;
    }
    // True when one end is in a fortress and the other is not. Two points inside, even in
    // different fortresses, give false.
    return (mapa->DarFortalezaEnPunto(a) != nullptr) !=
           (mapa->DarFortalezaEnPunto(b) != nullptr);
}

bool CMovimientoTropa::TerminarPlanificacion() {
    // Run over the whole route, because the corner between the old legs and the new one appears
    // only once they are joined.
    RedondearEsquinas(&lTramos);
    if (CCerebroTropa* cerebro = pTropa->DarCerebro()) {
        cerebro->MarcarNuevaOrden();
    }
    nFlags |= FLAG_MOVIMIENTO_CAMINO_PLANIFICADO;
    // A leg was found but the troop has no place on the route, so it stops and the caller is told
    // false.
    if (!pTramoActual) {
        Parar();
        if ((pTropa->DarFlags() & FLAG_TROPA_EN_FORMACION) != 0 && !pTropa->EsVoladora()) {
            PonerReposoUnidades();
        }
        return false;
    }
    // RedondearEsquinas returns early for a scattered formation without refreshing the followers,
    // so that case is covered here.
    ReprepararSeguidores();
    return true;
}

void CMovimientoTropa::ReprepararSeguidores() {
    // In an ordered formation just the straights are measured again; a scattered one also takes
    // the chord of a turn.
    const int32_t tipoMedido = FormacionDesordenada() ? TRAMO_GIRO : TRAMO_RECTO;
    const int32_t tipo = pTramoActual ? pTramoActual->elemento->nTipo : -1;
    if (tipo == TRAMO_RECTO || tipo == tipoMedido) {
        fLongitudTramo = Longitud(*pTramoActual->elemento);
    }
    for (int32_t f = 0; f < pTropa->DarNumFilas(); f++) {
        CFilaFormacion* fila = pTropa->DarFila(f);
        const int32_t suyo = fila->DarNodoTramo() ? fila->DarNodoTramo()->elemento->nTipo : -1;
        if (suyo == TRAMO_RECTO || suyo == tipoMedido) {
            fila->IniciarDesdeInicio(true);
        }
    }
}

// Cuts the route back to the last part that can be kept and returns false in all cases, which
// PlanificarTramo passes on.
bool CMovimientoTropa::FallarTramo(TNodoTramo* j, const TTramoRuta& meta) {
    // The brain is told first, because meta belongs to a node that the loop below frees.
    if (CCerebroTropa* cerebro = pTropa->DarCerebro()) {
        cerebro->PuntoInalcanzable(meta.vInicio, meta.pMuralla ? meta.pMuralla->id : -1);
    }
    if (lTramos.DarNumElementos() == 0) {
        return false;
    }
    // A waypoint at j is kept as the new end of the route; any other kind of node goes together
    // with those after it.
    TNodoTramo* desde = j->elemento->nTipo == TRAMO_PARADA ? j->siguiente : j;
    while (desde) {
        TNodoTramo* siguiente = desde->siguiente;
        if (desde->elemento->nTipo == TRAMO_PARADA) {
            AvisarParadaQuitada(*desde->elemento);
        }
        QuitarNodo(desde);
        desde = siguiente;
    }
    if (TNodoTramo* primero = lTramos.DarCabeza()) {
        TTramoRuta& tramo = *primero->elemento;
        // The route has to begin with a waypoint, so a remaining head of another type is turned
        // into one at its end point.
        if (tramo.nTipo != TRAMO_PARADA) {
            tramo.nTipo = TRAMO_PARADA;
            tramo.vInicio = tramo.vFin;
        }
    }
    // A single waypoint leads nowhere, so the troop stops.
    if (lTramos.DarNumElementos() < 2) {
        Parar();
        if ((pTropa->DarFlags() & FLAG_TROPA_EN_FORMACION) != 0 && !pTropa->EsVoladora()) {
            PonerReposoUnidades();
        }
    }
    return false;
}

bool CMovimientoTropa::PlanificarTramoSuelo(TNodoTramo* inicio, TNodoTramo* meta) {
    // The path is built in a list of its own, so a failed search leaves the route untouched.
    CListaTramos camino;
    (void)camino.Init();
    bool encontrado = false;
    uint8_t cerrado = meta->elemento->bTramoCerrado;
    (void)BuscarCamino(inicio->elemento->vFin, meta->elemento->vInicio, &camino, &encontrado,
                       &cerrado);
    // Written back even on failure: a closed goal is passed over by the next PlanificarTramo.
    meta->elemento->bTramoCerrado = cerrado;
    if (!encontrado) {
        nFlags &= ~FLAG_MOVIMIENTO_TRAMO_ENCONTRADO;
        VaciarLista(&camino);
        return false;
    }
    nFlags |= FLAG_MOVIMIENTO_TRAMO_ENCONTRADO;
    // Moves the records into the route, leaving camino empty.
    InsertarListaAntes(&camino, meta);
    RedondearEsquinas(&lTramos);
    return true;
}

// Turns the planner's points into straights joined by points. The return value and encontrado tell
// whether a search was started or its goal was already within reach; whether it succeeded goes
// into cerrado.
bool CMovimientoTropa::BuscarCamino(const TVector2D& s, const TVector2D& g, CListaTramos* salida,
                                    bool* encontrado, uint8_t* cerrado) {
    VaciarLista(salida);
    CMundo* mundo = pTropa->DarMundo();
    const TClaseMovimiento clase = DarClase(true);
    // The search cannot begin on a blocked cell, so it starts from the nearest free point towards
    // g, and the real position is put in front of the path afterwards.
    const bool bloqueada = !EsTransitable(s);
    const TVector2D inicio = bloqueada ? PuntoTransitableCercano(s, g) : s;
    const bool aproximacion = (nFlags & FLAG_MOVIMIENTO_APROXIMACION) != 0;
    const int jugador = pTropa->DarCivilizacion() ? pTropa->DarCivilizacion()->DarJugador() : -1;
    bool iniciado = false;
    if (mundo && pCamino) {
        CGestorCaminos& gestor = mundo->DarGestorCaminos();
        iniciado = aproximacion
                       ? gestor.PrepararCaminoAlcance(
                             pCamino, CrearVector3(inicio.x, pTropa->DarPosicion3D().y, inicio.z),
                             CrearVector3(g.x, fAlturaObjetivo, g.z), clase.mascaraCasilla,
                             clase.mascaraTerreno, clase.variante, jugador, fRadioObjetivo)
                       : gestor.PrepararCamino(pCamino, inicio, g, clase.mascaraCasilla,
                                               clase.mascaraTerreno, clase.variante, jugador);
    }
    CListaPuntosCamino puntos;
    bool exito = false;
    if (iniciado) {
        bool ok = false;
        (void)pCamino->Avanzar(&puntos, &ok, &inicio);
        exito = ok;
        if (ok && pCamino->DarRegiones().DarNumElementos() == 0) {
            pCamino->Invalidar();
        }
        if (!exito) {
            pCamino->Invalidar();
        }
    }
    *cerrado = exito ? 0 : 1;
    // Two equal points are a path that goes nowhere. In approach mode the troop is already near
    // enough and no legs are needed; otherwise the second point is moved to g to give one direct
    // straight.
    if (puntos.DarNumElementos() == 2 &&
        MismoPunto(puntos.DarCabeza()->elemento, puntos.DarCola()->elemento, kMismo)) {
        if (aproximacion) {
            *encontrado = true;
            return true;
        }
        puntos.DarCola()->elemento = g;
    }
    if (bloqueada && puntos.DarCabeza() && !MismoPunto(puntos.DarCabeza()->elemento, s, kMismo)) {
        (void)puntos.InsertarAntes(s, puntos.DarCabeza());
    }
    // Three points A, B and C give the straight AB, a point at B and the straight BC. The points
    // between straights are where corners are rounded later.
    if (iniciado && puntos.DarNumElementos() >= 2) {
        TVector2D anterior = puntos.DarCabeza()->elemento;
        for (const TNodoLista<TVector2D>* nodo = puntos.DarCabeza()->siguiente; nodo;
             nodo = nodo->siguiente) {
            const TVector2D punto = nodo->elemento;
            // A repeated point is skipped, since a straight of no length would have no direction;
            // anterior stays, so the next straight still joins up.
            if (MismoPunto(punto, anterior, kMismo)) {
                continue;
            }
            AnyadirA(salida, CrearRecto(anterior, punto));
            if (nodo->siguiente) {
                AnyadirA(salida, CrearTramo(TRAMO_PUNTO, punto, punto));
            }
            anterior = punto;
        }
    }
    UnirCurvas(salida);
    *encontrado = iniciado;
    return iniciado;
}

// Inserting each record before the same node keeps their order. The nodes of the source list are
// removed one by one, and a record that cannot be inserted is deleted. Returns the first node
// inserted, or null if there was none.
TNodoTramo* CMovimientoTropa::InsertarListaAntes(CListaTramos* lista, TNodoTramo* antes) {
    TNodoTramo* primero = nullptr;
    while (TNodoTramo* nodo = lista->DarCabeza()) {
        TTramoRuta* tramo = nodo->elemento;
        lista->QuitarNodo(nodo);
        TNodoTramo* insertado = lTramos.InsertarAntes(tramo, antes);
        if (!insertado) {
            delete tramo;
        } else if (!primero) {
            primero = insertado;
        }
    }
    return primero;
}

// As with AnyadirAlFinal, the record belongs to the list or is deleted, and null is ignored.
void CMovimientoTropa::AnyadirA(CListaTramos* lista, TTramoRuta* tramo) {
    if (tramo && !lista->Anyadir(tramo)) {
        delete tramo;
    }
}

// --- corners ---

void CMovimientoTropa::RedondearEsquinas(CListaTramos* lista) {
    if (FormacionDesordenada()) {
        return;
    }
    const float radio = DarRadioGiro();
    // A list still being built has no followers, so this applies to the route alone.
    const TNodoTramo* ultimoSeguido = lista == &lTramos ? UltimoNodoSeguido() : nullptr;
    // The first straight from the current leg onwards is the one the troop is walking or about to
    // walk, and it needs the extra check below.
    const TNodoTramo* primerRecto = pTramoActual;
    while (primerRecto && primerRecto->elemento->nTipo != TRAMO_RECTO) {
        primerRecto = primerRecto->siguiente;
    }
    for (TNodoTramo* p = lista->DarCabeza(); p; p = p->siguiente) {
        if (p->elemento->nTipo != TRAMO_PUNTO) {
            continue;
        }
        TNodoTramo* a = p->anterior;
        // Looks past a waypoint between the straight and the point, so that the corner at a
        // waypoint can be rounded too.
        if (EsTipo(a, TRAMO_PARADA)) {
            a = a->anterior;
        }
        TNodoTramo* b = p->siguiente;
        if (!EsTipo(a, TRAMO_RECTO) || !EsTipo(b, TRAMO_RECTO) || p == ultimoSeguido ||
            b == ultimoSeguido) {
            continue;
        }
        const TTramoRuta& ta = *a->elemento;
        const TTramoRuta& tb = *b->elemento;
        if (p->elemento->vInicio.Diferencia(tb.vFin).ModuloCuadrado() <
            0.25f * pTropa->DarFondoFormacion()) {
            continue;
        }
        // If a row has already reached the corner, moving the end of its straight back would leave
        // it beyond the leg.
        if (a == primerRecto && !FilasDetras(p->elemento->vInicio, ta.vDireccion)) {
            continue;
        }
        // Straights within one degree are left as they are, unless a follower is already on the
        // point or on the straight after it.
        if (ta.vDireccion.ProductoEscalar(tb.vDireccion) < kCosUnGrado || EsNodoSeguido(p) ||
            EsNodoSeguido(b)) {
            RedondearEsquina(p, a, b, radio);
        }
    }
    // Rounding moves the ends of straights, so the followers' lengths have to be renewed.
    if (lista == &lTramos) {
        ReprepararSeguidores();
    }
}

bool CMovimientoTropa::FilasDetras(const TVector2D& punto, const TVector2D& direccion) const {
    for (int32_t f = 0; f < pTropa->DarNumFilas(); f++) {
        const TVector2D centro = pTropa->DarFila(f)->DarCentro(nullptr);
        // A row level with the corner counts as having passed it. Writing the test as a negation
        // also rejects a result that is not a number.
        if (!(punto.Diferencia(centro).ProductoEscalar(direccion) > 0.0f)) {
            return false;
        }
    }
    return true;
}

void CMovimientoTropa::RedondearEsquina(TNodoTramo* p, TNodoTramo* a, TNodoTramo* b,
                                        float radio) {
    TTramoRuta& ta = *a->elemento;
    TTramoRuta& tb = *b->elemento;
    TEmpalme empalme;
    // The fillet must fit on both straights: a right angle with radius 3 uses up 3 units of each.
    // If either is too short the corner stays sharp.
    if (!CalcularEmpalme(ta.vFin, ta.vDireccion, tb.vInicio, tb.vDireccion, radio, &empalme) ||
        !SobreTramo(ta, empalme.tangenteA) || !SobreTramo(tb, empalme.tangenteB)) {
        return;
    }
    const CMapaLogico* mapa = pTropa->DarMapa();
    const TClaseMovimiento clase = DarClase(false);
    // Passability is tested at the two tangent points and along the straight line between them.
    if (!EsTransitable(empalme.tangenteA) || !EsTransitable(empalme.tangenteB) || !mapa ||
        !mapa->TrazarLinea(empalme.tangenteA, empalme.tangenteB, clase, nullptr, false)) {
        return;
    }
    // The point's record becomes the turn and its neighbours are trimmed to meet it. No node is
    // added or removed, so followers' pointers and the caller's loop stay valid.
    HacerGiro(p->elemento, empalme, radio);
    HacerRecto(&ta, ta.vInicio, empalme.tangenteA);
    HacerRecto(&tb, empalme.tangenteB, tb.vFin);
}

// Looks for straight, point, short straight, point, straight, and replaces the two nearby corners
// with one turn. The middle straight may be up to 2 units long, as its squared length is compared
// with 4, and the last straight of the list is left alone.
void CMovimientoTropa::UnirCurvas(CListaTramos* lista) {
    const float radio = DarRadioGiro();
    for (TNodoTramo* a = lista->DarCabeza(); a && a != lista->DarCola(); a = a->siguiente) {
        TNodoTramo* p1 = a->siguiente;
        TNodoTramo* m = p1 ? p1->siguiente : nullptr;
        TNodoTramo* p2 = m ? m->siguiente : nullptr;
        TNodoTramo* b = p2 ? p2->siguiente : nullptr;
        if (!EsTipo(a, TRAMO_RECTO) || !EsTipo(p1, TRAMO_PUNTO) || !EsTipo(m, TRAMO_RECTO) ||
            !EsTipo(p2, TRAMO_PUNTO) || !EsTipo(b, TRAMO_RECTO) || b == lista->DarCola() ||
            m->elemento->vFin.Diferencia(m->elemento->vInicio).ModuloCuadrado() > 4.0f) {
            continue;
        }
        TTramoRuta& ta = *a->elemento;
        TTramoRuta& tb = *b->elemento;
        TVector2D esquina;
        TEmpalme empalme;
        // The outer lines are extended until they meet and the fillet is made there. If a ends at
        // (5,0) going (1,0) and b starts at (6,1) going (0,1), the corner is (6,0); radius 2 gives
        // the tangent points (4,0) and (6,2).
        if (!IntersectarRectas2D(ta.vInicio, ta.vDireccion, tb.vFin, tb.vDireccion, &esquina) ||
            !CalcularEmpalme(esquina, ta.vDireccion, esquina, tb.vDireccion, radio, &empalme) ||
            MismoPunto(empalme.tangenteA, ta.vInicio, kMismo) ||
            MismoPunto(empalme.tangenteB, tb.vFin, kMismo)) {
            continue;
        }
        // The short middle straight and its two points become one turn.
        for (TNodoTramo* n : {m, p2}) {
            // Done by hand because the member QuitarNodo works on lTramos and not on this list. p1
            // survives to hold the turn, and b follows it, so the loop can start another pattern
            // from b.
            delete n->elemento;
            lista->QuitarNodo(n);
        }
        HacerGiro(p1->elemento, empalme, radio);
        HacerRecto(&ta, ta.vInicio, empalme.tangenteA);
        HacerRecto(&tb, empalme.tangenteB, tb.vFin);
    }
}

// --- the passed part and the brain's waypoints ---

void CMovimientoTropa::PodarRecorrido() {
    // Drops the walked part of the route up to the next waypoint, one section per call, and only
    // once no follower is left on it.
    TNodoTramo* cabeza = lTramos.DarCabeza();
    if ((nFlags & FLAG_MOVIMIENTO_PODAR) == 0 || !cabeza || EsNodoSeguido(cabeza)) {
        return;
    }
    TNodoTramo* corte = nullptr;
    for (TNodoTramo* nodo = cabeza->siguiente; nodo && !corte; nodo = nodo->siguiente) {
        // Somebody is still on this section or on its closing waypoint, so nothing is cut.
        if (EsNodoSeguido(nodo)) {
            return;
        }
        if (nodo->elemento->nTipo == TRAMO_PARADA) {
            corte = nodo;
        }
    }
    // The waypoint itself stays as the new head, so the route still begins with one.
    while (corte && lTramos.DarCabeza() != corte) {
        QuitarNodo(lTramos.DarCabeza());
    }
}

// Only adds the waypoint at the end; its leg is left for PlanificarTramo. An id of -1, or one the
// map does not know, should be read as a waypoint without a wall.
bool CMovimientoTropa::AnyadirParadaEnMuralla(const TVector2D& punto, int32_t idMuralla) {
    CMapaLogico* mapa = pTropa->DarMapa();
    CMuralla* muralla = idMuralla != -1 && mapa ? mapa->BuscarMurallaPorId(idMuralla) : nullptr;
    (void)AnyadirAlFinal(CrearParada(punto, muralla));
    RestaurarVelocidadesUnidades(true, true);
    return true;
}

void CMovimientoTropa::QuitarParada(const TVector2D& punto) {
    TNodoTramo* cabeza = lTramos.DarCabeza();
    // The search starts after the head, as the head is where the route begins and not a place
    // still to be reached.
    TNodoTramo* quitada = cabeza ? cabeza->siguiente : nullptr;
    while (quitada && !(quitada->elemento->nTipo == TRAMO_PARADA &&
                        MismoPunto(quitada->elemento->vInicio, punto, kToleranciaDestino))) {
        quitada = quitada->siguiente;
    }
    if (!quitada) {
        return;
    }
    // Uses the values stored in the record, which may differ from punto within the tolerance, and
    // must run before the node is removed.
    if (CCerebroTropa* cerebro = pTropa->DarCerebro()) {
        const TTramoRuta& parada = *quitada->elemento;
        cerebro->QuitarDestino(parada.vInicio, parada.pMuralla ? parada.pMuralla->id : -1);
    }
    TNodoTramo* posterior = quitada->siguiente;
    while (posterior && posterior->elemento->nTipo != TRAMO_PARADA) {
        posterior = posterior->siguiente;
    }
    TNodoTramo* nodo = quitada;
    if (posterior) {
        // Its leg will be planned again from where the route now ends.
        posterior->elemento->bTramoCerrado = 0;
        // Removal runs backwards from just before the next waypoint to the removed one, so the leg
        // that leads up to the removed waypoint stays.
        nodo = posterior->anterior;
    }
    bool enSeguido = false;
    while (nodo) {
        // Stops at a node in use; that node and those before it are kept.
        if (EsNodoSeguido(nodo)) {
            enSeguido = true;
            break;
        }
        if (nodo != quitada && nodo->elemento->nTipo == TRAMO_PARADA) {
            break;
        }
        // Read before QuitarNodo, which makes the node unusable.
        TNodoTramo* anterior = nodo->anterior;
        const bool ultima = nodo == quitada;
        QuitarNodo(nodo);
        if (ultima) {
            break;
        }
        nodo = anterior;
    }
    // A follower is on the removed waypoint and no other waypoint comes after it, so the troop
    // halts and takes up its formation where it is.
    if (!posterior && enSeguido) {
        Parar();
        pTropa->DarControl().PonerFormacion(pTropa->DarFormacion(), false);
        pTropa->DarControl().Formar(false);
    }
}
