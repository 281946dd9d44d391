// The troop movement's per-tick following: the body over its sections, the rows behind it, the
// slowing before the end of a run and the swap with an allied troop in the way on a wall.
#include <cmath>
#include <cstring>

#include "base/Geometria.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "movement/Direccion.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "orders/Aleatorio.h"
#include "orders/Diplomacia.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/EmisorSonidos.h"

namespace {

// Quarter turn in radians. AvanzarGiro adds it to the angle of the radius, or subtracts it, to get
// the heading along the arc.
constexpr float kMedioGiro = 1.570796f;
// Tolerance used for distances in MantenerNivel and for angles in radians in AvanzarGiro.
constexpr float kHolgura = 0.01f;
// Change per tick of the body's speed correction; MantenerNivel accumulates it and AvanzarRecto
// adds the total to the speed.
constexpr float kPasoCorreccion = 0.007f;
// Soldiers of a run start slowing this far before its end, by this much a tick.
constexpr float kDistanciaFrenado2 = 16.0f;
constexpr float kDeceleracion = -0.03f;
constexpr int32_t kRetrasoFrenado = 16;

bool EsRectoOGiro(const TTramoRuta* tramo) {
    return tramo && (tramo->nTipo == TRAMO_RECTO || tramo->nTipo == TRAMO_GIRO);
}

// Passes over the nodes marked bSaltar, starting with the given one. The result is null when
// nothing else remains, which callers take as the end of the route.
TNodoTramo* SaltarNodos(TNodoTramo* nodo) {
    while (nodo && nodo->elemento->bSaltar) {
        nodo = nodo->siguiente;
    }
    return nodo;
}

// The waypoint after this one still waits for the leg between them, and that leg is one the
// planner takes (two waypoints on walls are joined along the walls instead).
bool EsParadaSinTramo(const TNodoTramo* parada) {
    const TNodoTramo* nodo = parada->siguiente;
    return nodo && nodo->elemento->nTipo == TRAMO_PARADA && !nodo->elemento->bTramoCerrado &&
           !(parada->elemento->pMuralla && nodo->elemento->pMuralla);
}

// Centre of the map cell that holds the point: (3.7, 8.1) gives (3.5, 8.5). It uses floor, so
// negative coordinates also go to the cell below them.
TVector2D CentroCasilla(const TVector2D& punto) {
    return CrearVector2D(std::floor(punto.x) + 0.5f, std::floor(punto.z) + 0.5f);
}

bool MismaCasilla(const TVector2D& a, const TVector2D& b) {
    return static_cast<int>(a.x) == static_cast<int>(b.x) &&
           static_cast<int>(a.z) == static_cast<int>(b.z);
}

}  // namespace

// A troop without a formation counts as ordered. A true result therefore guarantees a non-null
// formation, which RepartirRetrasos relies on.
bool CMovimientoTropa::FormacionDesordenada() const {
    const CDefFormacion* formacion = pTropa->DarFormacion();
    return formacion && (formacion->flags & FLAG_DISTRIBUCION_DESORDENADA) != 0;
}

// One tick of movement: plan, move the body, move the rows, then accelerate and test for the end.
// The body goes first because its result decides whether the rows move in the same tick.
void CMovimientoTropa::ActualizarAvance() {
    if (pTropa->EsVoladora()) {
        // A flying troop has no legs to walk here: it takes the position of its first unit and
        // stops once that is the target point. With no units left nothing changes, not even the
        // state.
        if (const TNodoLista<CUnidad*>* primera = pTropa->DarUnidades().DarCabeza()) {
            pTropa->Colocar(primera->elemento->DarPosicion2D(), true);
            if (MismoPunto(pTropa->DarPosicion2D(), vPuntoObjetivo, 1e-6f)) {
                nEstado = MOVIMIENTO_PARADO;
            }
        }
        return;
    }
    if (pTramoActual) {
        (void)PlanificarTramo();
    }
    if (nEstado == MOVIMIENTO_AVANZANDO) {
        // With no leg left for the body the rows still advance, so those behind can finish their
        // own. The state is tested again because AvanzarTramo may have stopped the troop.
        if (!pTramoActual || (AvanzarTramo() && nEstado == MOVIMIENTO_AVANZANDO)) {
            AvanzarFilas();
        }
    }
    // On a wall the route ends with the body's last leg; elsewhere each row must also have let go
    // of its leg. The value is taken before accelerating and used after it.
    const bool terminado = !pTramoActual && (pMuralla || TodasLasFilasTerminadas());
    // Gradual acceleration: the body and the rows share one speed and the units get a tenth more,
    // so at 2.0 for the troop each unit gets 2.2. While fAceleracion is not zero, PrepararCuerpo
    // and PrepararFila leave the speeds alone so as not to undo this.
    if (fAceleracion != 0.0f && !EstaPausado() && fVelocidad < fVelocidadMaxima) {
        fVelocidad = std::fmin(fVelocidad + fAceleracion, fVelocidadMaxima);
        for (int32_t f = 0; f < pTropa->DarNumFilas(); f++) {
            pTropa->DarFila(f)->PonerVelocidad(fVelocidad);
        }
        for (CIteradorLista<CUnidad*> it(&pTropa->DarUnidades()); !it.Terminado();
             it.Siguiente()) {
            if (CMovimientoUnidad* movimiento = it.DarElemento()->DarMovimiento()) {
                movimiento->PonerVelocidad(fVelocidad * 1.1f);
            }
        }
    }
    if (terminado) {
        // The progress mark moves only after more than two ticks: from a mark of 10 it stays at 12
        // and moves at 13. The cast to unsigned turns a negative difference into a huge one, so a
        // mark ahead of the counter is renewed at once.
        TerminarRecorrido();
    } else if (nEstado == MOVIMIENTO_AVANZANDO && !EstaPausado() &&
               static_cast<uint32_t>(nTicks - nTickProgreso) > 2u) {
        nTickProgreso = nTicks;
    }
}

// Leaves the troop stopped with no route or target. The speeds are restored and the route emptied
// before the final turn is ordered, so Girar starts from a troop already at rest.
void CMovimientoTropa::TerminarRecorrido() {
    vPuntoObjetivo = vDestino = vReservado2 = TVector2D();
    nEstado = MOVIMIENTO_PARADO;
    nMurallaDestino = -1;
    RestaurarVelocidadesUnidades(false, false);
    VaciarRuta();
    pTropa->LimpiarPendones();
    // With a final heading pending the troop still has to turn, so the sound is left alone;
    // without one the sound stops here. The flag is cleared in both cases so that the heading does
    // not carry over to the next route.
    if ((nFlags & FLAG_MOVIMIENTO_ORIENTACION_FINAL) != 0) {
        pTropa->DarControl().Girar(fOrientacionFinal);
    } else if (CEmisorSonidos* emisor = pTropa->DarEmisor()) {
        emisor->Parar();
    }
    nFlags &= ~FLAG_MOVIMIENTO_ORIENTACION_FINAL;
}

// Looks ahead from the given node to learn whether the movement breaks off there. Waypoints are
// passed over: a straight or a turn means it carries on, while a point, a step or the end of the
// route means it stops.
bool CMovimientoTropa::PararAlFinalDe(const TNodoTramo* nodo) const {
    for (; nodo; nodo = nodo->siguiente) {
        const int32_t tipo = nodo->elemento->nTipo;
        if (tipo == TRAMO_PUNTO || tipo == TRAMO_PASO) {
            return true;
        }
        if (tipo == TRAMO_RECTO || tipo == TRAMO_GIRO) {
            return false;
        }
    }
    return true;
}

// Moves the body along its current leg and takes the next one when it is done. The result tells
// ActualizarAvance whether the rows may move in this tick, not whether the leg has ended.
bool CMovimientoTropa::AvanzarTramo() {
    const TTramoRuta& tramo = *pTramoActual->elemento;
    const TNodoTramo* siguienteNodo = pTramoActual->siguiente;
    const TTramoRuta* siguiente = siguienteNodo ? siguienteNodo->elemento : nullptr;
    bool hecho = false;
    switch (tramo.nTipo) {
        case TRAMO_PARADA:
            hecho = true;
            break;
        case TRAMO_GIRO:
            // A scattered formation walks its turns as straights.
            hecho = FormacionDesordenada() ? AvanzarRecto(tramo, PararAlFinalDe(siguienteNodo))
                                           : AvanzarGiro(tramo, siguiente);
            break;
        case TRAMO_RECTO:
            hecho = AvanzarRecto(tramo, PararAlFinalDe(siguienteNodo));
            break;
        case TRAMO_PUNTO:
            hecho = AvanzarPunto();
            break;
        case TRAMO_PASO:
            hecho = PasarPaso();
            break;
        default:
            break;
    }
    // A stop or a swap on the way may have dropped the route.
    if (!pTramoActual) {
        return false;
    }
    if (!hecho) {
        return !EstaPausado();
    }
    return TomarSiguienteTramo();
}

// Moves the body on to the next leg: waypoint bookkeeping first, then the wall, then the
// preparation of the new leg. It returns false when the rows must not advance in this tick,
// because they have just been given legs or the troop has stopped or paused.
bool CMovimientoTropa::TomarSiguienteTramo() {
    // What the finished leg tells is read before pTramoActual moves on, since the wall case at the
    // end of the method still depends on it.
    const TTramoRuta& terminado = *pTramoActual->elemento;
    const bool conMuralla =
        (terminado.nTipo == TRAMO_PARADA || terminado.nTipo == TRAMO_PASO) && terminado.pMuralla;
    const bool puntoOPaso = terminado.nTipo == TRAMO_PUNTO || terminado.nTipo == TRAMO_PASO;
    pTramoActual = SaltarNodos(pTramoActual->siguiente);
    bool resultado = true;
    // Rows drop their leg on reaching a point or a step, so they must be given one again once the
    // body passes it.
    if (puntoOPaso) {
        AsignarTramoFilas();
        resultado = false;
    }
    if (pTramoActual && pTramoActual->elemento->nTipo == TRAMO_PARADA) {
        const TTramoRuta& parada = *pTramoActual->elemento;
        // On reaching a waypoint the destination becomes the next waypoint in the route, with -1
        // as its wall when it has none. If there is no other, the destination keeps its value.
        for (const TNodoTramo* n = pTramoActual->siguiente; n; n = n->siguiente) {
            if (n->elemento->nTipo == TRAMO_PARADA) {
                vDestino = n->elemento->vInicio;
                nMurallaDestino = n->elemento->pMuralla ? n->elemento->pMuralla->id : -1;
                break;
            }
        }
        AvisarParadaQuitada(parada);
        CCerebroTropa* cerebro = pTropa->DarCerebro();
        // On a wall with destinations still pending in the brain, the troop stops here instead of
        // walking on along this route. The reached waypoint has been removed just before, so it no
        // longer counts among them.
        if (pMuralla && cerebro && cerebro->DarNumDestinos() > 0) {
            Parar();
            return false;
        }
        // Another waypoint straight after it has no leg yet: while legs are planned the body
        // stays on this one, so that the leg is planned from here, instead of passing on to the
        // next waypoint.
        if ((nFlags & FLAG_MOVIMIENTO_PLANIFICAR) == 0 ||
            !EsParadaSinTramo(pTramoActual)) {
            pTramoActual = SaltarNodos(pTramoActual->siguiente);
        }
    }
    const TTramoRuta* nuevo = pTramoActual ? pTramoActual->elemento : nullptr;
    if (nuevo && nuevo->nTipo != TRAMO_PARADA && nuevo->nTipo != TRAMO_PASO) {
        PonerMuralla(nuevo->pMuralla);
        pUnionMuralla = nuevo->pUnion;
        PonerMuralla(pUnionMuralla ? pUnionMuralla->muralla : nullptr);
    }
    PrepararTramoFila(-1);
    BuscarSiguienteRecto(nullptr);
    nFlags |= FLAG_MOVIMIENTO_TRAMO_TOMADO;
    if (FormacionDesordenada()) {
        AsignarTramoFilas();
        resultado = false;
    } else {
        resultado = resultado && !EstaPausado();
    }
    if (conMuralla && nuevo && nuevo->pUnion) {
        // On the wall a troop standing in the way stops this one; otherwise the way is planned
        // again from the wall.
        TVector2D punto;
        // The cell to look at is one direction vector ahead on a straight, and the start of the
        // following leg on a turn. Without such a point nobody is looked for and the way is
        // planned again directly.
        bool conPunto = false;
        if (nuevo->nTipo == TRAMO_RECTO) {
            punto = pTropa->DarPosicion2D().Sumar(nuevo->vDireccion);
            conPunto = true;
        } else if (nuevo->nTipo == TRAMO_GIRO && pTramoActual->siguiente) {
            punto = pTramoActual->siguiente->elemento->vInicio;
            conPunto = true;
        }
        // The false argument only asks whether an allied troop is there; nobody changes place.
        if (conPunto && Intercambiar(punto, false)) {
            Parar();
            return false;
        }
        ReplanificarDesdeMuralla();
    }
    return resultado;
}

// The brain and the pennants identify a waypoint by its position and its wall id, so both must get
// the same pair, with -1 for a waypoint off the walls.
void CMovimientoTropa::AvisarParadaQuitada(const TTramoRuta& parada) {
    const int32_t id = parada.pMuralla ? parada.pMuralla->id : -1;
    if (CCerebroTropa* cerebro = pTropa->DarCerebro()) {
        cerebro->QuitarDestino(parada.vInicio, id);
    }
    pTropa->QuitarPendon(parada.vInicio, id);
}

// Condition for trying a swap along the way: the troop is on a normal wall and its type's standard
// formation is not limited to a single unit. A type without a standard formation does not swap.
bool CMovimientoTropa::EnMurallaNormalMultiple() const {
    const TDefUnidad* tipo = pTropa->DarDefUnidad();
    const CDefFormacion* estandar = tipo ? tipo->formacionEstandar : nullptr;
    return pMuralla && pMuralla->tipo == MURALLA_NORMAL && estandar &&
           estandar->maximoUnidades != 1;
}

// Moves the body by distance walked from the start of the leg, not from its last position, so
// errors do not pile up. Scattered formations also come here for their turns, along the chord from
// vInicio to vFin. Returns true at the end of the leg.
bool CMovimientoTropa::AvanzarRecto(const TTramoRuta& tramo, bool pararAlFinal) {
    fRecorrido += fVelocidad + fCorreccion;
    TVector2D punto = tramo.vInicio.Sumar(tramo.vDireccion.Escalar(fRecorrido));
    bool fin = false;
    // On a wall the end is found by projecting what is left onto the direction: zero or less means
    // the target point is reached or passed. With a link, passing the destination on the
    // destination wall also ends the leg. Off the wall the length decides and the excess is cut to
    // vFin.
    if (pMuralla) {
        fin = vPuntoObjetivo.Diferencia(punto).ProductoEscalar(tramo.vDireccion) <= 0.0f;
        if (tramo.pUnion && pMuralla->id == nMurallaDestino &&
            vDestino.Diferencia(punto).ProductoEscalar(tramo.vDireccion) <= 0.0f) {
            fin = true;
        }
    } else if (fRecorrido > fLongitudTramo) {
        punto = tramo.vFin;
        fin = true;
    }
    // A swap or a stop may have changed or dropped the route, so the method leaves at once without
    // placing the troop or reading the leg again.
    if (EnMurallaNormalMultiple() && Intercambiar(punto, true)) {
        return false;
    }
    const bool desordenada = FormacionDesordenada();
    if (desordenada && fin) {
        pTropa->Colocar(tramo.vFin, true);
    } else {
        pTropa->Colocar(punto, false);
    }
    FrenarAlFinal(tramo, pararAlFinal);
    if (!desordenada) {
        if (fin) {
            TerminarRecto(tramo);
        } else {
            MantenerNivel();
        }
    }
    return fin;
}

// Starts the braking of a running troop once per run; FLAG_MOVIMIENTO_FRENANDO keeps later ticks
// from drawing new delays. It applies only on the last leg, followed by nothing or by a single
// closing waypoint.
void CMovimientoTropa::FrenarAlFinal(const TTramoRuta& tramo, bool pararAlFinal) {
    const CDefFormacion* formacion = pTropa->DarFormacion();
    const TNodoTramo* despues = pTramoActual->siguiente;
    const bool final =
        !despues || (despues->elemento->nTipo == TRAMO_PARADA && !despues->siguiente);
    if (!formacion || (formacion->flags & FLAG_FRENAR) == 0 || !pararAlFinal ||
        !pTropa->EstaCorriendo() || (nFlags & FLAG_MOVIMIENTO_FRENANDO) != 0 ||
        pTropa->EsVoladora() || !final) {
        return;
    }
    // The distance is compared squared, so a limit of 16 means four units from the end of the leg.
    // A troop not in formation does not brake.
    if ((pTropa->DarFlags() & FLAG_TROPA_EN_FORMACION) == 0 ||
        pTropa->DarPosicion2D().Diferencia(tramo.vFin).ModuloCuadrado() > kDistanciaFrenado2) {
        return;
    }
    nFlags |= FLAG_MOVIMIENTO_FRENANDO;
    const TDefUnidad* tipo = pTropa->DarDefUnidad();
    const bool carro = tipo && std::strcmp(tipo->tipo, "CARRO") == 0;
    // A cart's soldiers brake together; the others each after their own delay.
    const int32_t comun = carro ? AleatorioEntero(kRetrasoFrenado) + 1 : 0;
    for (CIteradorLista<CUnidad*> it(&pTropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
        CUnidad* unidad = it.DarElemento();
        CMovimientoUnidad* movimiento = unidad->DarMovimiento();
        if (unidad->DarVida() <= 0 || !movimiento) {
            continue;
        }
        // The added one means that even a draw of zero leaves a wait of one.
        const int32_t retraso = carro ? comun : AleatorioEntero(kRetrasoFrenado) + 1;
        movimiento->PonerVelocidad(pTropa->DarVelocidadAndar());
        movimiento->PonerAceleracion(kDeceleracion);
        movimiento->PonerEspera(retraso);
    }
}

// Units whose row is -1 are not carried by any row, so the body places them itself, all on the
// same point and with the same heading.
void CMovimientoTropa::ColocarUnidadesSinFila(const TVector2D& punto, float angulo) {
    for (CIteradorLista<CUnidad*> it(&pTropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
        CUnidad* unidad = it.DarElemento();
        if (unidad->DarFila() != -1) {
            continue;
        }
        unidad->Colocar(punto.x, punto.z);
        unidad->PonerAngulo(angulo);
        unidad->PonerMarcasVista(unidad->DarMarcasVista() | MARCA_VISTA_MOVIDA);
    }
}

// If the next walking leg is a turn, the troop is set exactly on the end of the straight with its
// heading, so that the arc starts from there. Waypoints and points in between are passed over;
// legs with a wall link are left as they are.
void CMovimientoTropa::TerminarRecto(const TTramoRuta& tramo) {
    const TNodoTramo* nodo = pTramoActual->siguiente;
    while (nodo && !EsRectoOGiro(nodo->elemento)) {
        nodo = nodo->siguiente;
    }
    if (!nodo || nodo->elemento->nTipo != TRAMO_GIRO || tramo.pUnion) {
        return;
    }
    pTropa->Colocar(tramo.vFin, false);
    pTropa->PonerOrientacion(tramo.fAngulo, false);
    ColocarUnidadesSinFila(tramo.vFin, tramo.fAngulo);
}

// Keeps the body level with the front row by correcting its speed. It needs both on the same leg
// and off the walls, since distances walked on different legs cannot be compared; otherwise the
// correction goes back to zero.
void CMovimientoTropa::MantenerNivel() {
    const int32_t indice = pTropa->DarFilaDelante();
    const CFilaFormacion* referencia = indice == -1 ? nullptr : pTropa->DarFila(indice);
    if (FormacionDesordenada() || !referencia || pMuralla ||
        referencia->DarNodoTramo() != pTramoActual) {
        fCorreccion = 0.0f;
        return;
    }
    const float c = fRecorrido;
    const float b = referencia->DarRecorrido();
    const float t = b - referencia->DarDesplazamientoFrontal();
    // The body aims at the row's distance minus its frontal offset. With the row at 10 and an
    // offset of 2 the aim is 8: a body at 7 gains 0.007 more speed each tick, and one at 9 loses
    // it. When the sign has to change, the correction passes through zero for one tick first,
    // which avoids a jump.
    if (std::fabs(c - b) > kHolgura) {
        if (c < t) {
            fCorreccion = fCorreccion < 0.0f ? 0.0f : fCorreccion + kPasoCorreccion;
        } else if (c > t) {
            fCorreccion = fCorreccion >= 0.0f ? 0.0f : fCorreccion - kPasoCorreccion;
        }
    } else {
        fCorreccion = c > t ? -kPasoCorreccion : 0.0f;
    }
}

// Turns the body around the arc's centre by an angle per tick, so the speed here is in radians.
// Returns true when the turn is over.
bool CMovimientoTropa::AvanzarGiro(const TTramoRuta& tramo, const TTramoRuta* siguiente) {
    float resto = tramo.fAnguloFin - fAnguloGiro;
    NormalizarAnguloPi(&resto);
    const float paso = tramo.bVelocidadPropia ? tramo.fVelocidadTramo : fVelocidad;
    // Another step is taken only if at least 0.01 would remain after it. With 0.10 left and steps
    // of 0.04 it goes to 0.06 and 0.02; the next tick ends the turn instead of overshooting.
    if ((resto > 0.0f && resto - paso >= kHolgura) || (resto < 0.0f && resto + paso <= -kHolgura)) {
        fAnguloGiro += resto > 0.0f ? paso : -paso;
        // The point is the start of the arc rotated by the angle turned so far. Computing it from
        // the start each time keeps the radius constant.
        const TVector2D punto = tramo.vCentro.Sumar(
            tramo.vInicio.Diferencia(tramo.vCentro).Rotar(fAnguloGiro - tramo.fAnguloInicio));
        if (EnMurallaNormalMultiple() && Intercambiar(punto, true)) {
            return false;
        }
        pTropa->Colocar(punto, false);
        pTropa->PonerOrientacion(resto > 0.0f ? fAnguloGiro + kMedioGiro
                                              : fAnguloGiro - kMedioGiro,
                                 false);
        return false;
    }
    if (EnMurallaNormalMultiple() && siguiente && Intercambiar(siguiente->vInicio, true)) {
        return true;
    }
    // The remainder of the turn is closed by setting the troop on the start and heading of the
    // next leg. A scattered formation walked its turn as a straight and needs no such fit.
    if (!FormacionDesordenada() && siguiente) {
        pTropa->Colocar(siguiente->vInicio, false);
        pTropa->PonerOrientacion(siguiente->fAngulo, false);
        if (pTropa->DarFilaDelante() != -1) {
            ColocarUnidadesSinFila(siguiente->vInicio, siguiente->fAngulo);
        }
    }
    nFlags |= FLAG_MOVIMIENTO_GIRO_TERMINADO;
    return true;
}

// Holds the body at the point until no row has a leg left. Scattered formations do not wait,
// unless their unit type has FLAG_MOVIMIENTO_ORDENADO.
bool CMovimientoTropa::AvanzarPunto() {
    const TDefUnidad* tipo = pTropa->DarDefUnidad();
    const bool libre =
        FormacionDesordenada() && !(tipo && (tipo->flags2 & FLAG_MOVIMIENTO_ORDENADO) != 0);
    if (!TodasLasFilasTerminadas() && !libre) {
        return false;
    }
    const TNodoTramo* siguiente = pTramoActual->siguiente;
    const TNodoTramo* recto = nullptr;
    // The straight that gives the new heading may be the next node or the one after it; with none
    // in those two places the troop does not turn.
    if (siguiente && siguiente->elemento->nTipo == TRAMO_RECTO) {
        recto = siguiente;
    } else if (siguiente && siguiente->siguiente &&
               siguiente->siguiente->elemento->nTipo == TRAMO_RECTO) {
        recto = siguiente->siguiente;
    }
    if (!recto || pTropa->EsVoladora()) {
        return true;
    }
    // A scattered formation that does not wait turns only at a point directly after the head of
    // the route.
    if (libre && !(pTramoActual->anterior && pTramoActual->anterior == lTramos.DarCabeza())) {
        return true;
    }
    if ((nFlags & FLAG_MOVIMIENTO_ORIENTAR_RUTA) != 0) {
        pTropa->DarControl().Girar(recto->elemento->fAngulo);
    }
    return true;
}

// A negative index prepares the body; others must be valid row indices, as the row is used without
// a check.
void CMovimientoTropa::PrepararTramoFila(int32_t fila) {
    if (fila < 0) {
        PrepararCuerpo();
    } else {
        PrepararFila(pTropa->DarFila(fila), fila);
    }
}

void CMovimientoTropa::PrepararCuerpo() {
    if (!pTramoActual) {
        return;
    }
    RestaurarVelocidadesUnidades(true, false);
    const TTramoRuta& tramo = *pTramoActual->elemento;
    const bool desordenada = FormacionDesordenada();
    const float libre = (nFlags & FLAG_MOVIMIENTO_VELOCIDAD_FIJA) != 0 ? fVelocidadFija
                                                                       : pTropa->DarVelocidad();
    const float longitud = tramo.vFin.Diferencia(tramo.vInicio).Modulo();
    if (tramo.nTipo != TRAMO_GIRO) {
        if (fAceleracion == 0.0f) {
            fVelocidad = libre;
        }
        vPuntoObjetivo = tramo.vFin;
        // The distance starts from where the body already is, so a leg taken up part way is not
        // walked again: with the start at (0, 0) and the body at (3, 4) it begins at 5.
        fRecorrido = pTropa->DarPosicion2D().Diferencia(tramo.vInicio).Modulo();
        fLongitudTramo = longitud;
        if (tramo.nTipo == TRAMO_RECTO && desordenada) {
            pTropa->PonerOrientacion(tramo.fAngulo, false);
            pTropa->RecalcularFilas();
        }
        return;
    }
    if (fAceleracion == 0.0f) {
        // An ordered formation turns by angle and needs the arc speed; a scattered one covers the
        // chord and keeps a walking speed.
        fVelocidad = desordenada ? libre : DarVelocidadArco();
    }
    if (desordenada) {
        fRecorrido = 0.0f;
        fLongitudTramo = longitud;
    } else {
        fAnguloGiro = tramo.fAnguloInicio;
    }
}

// Sets a row up for the leg it has just been given. The finished mark is cleared first, even with
// no leg, so that a mark from the previous leg does not make AvanzarFilas skip the new one.
void CMovimientoTropa::PrepararFila(CFilaFormacion* fila, int32_t indice) {
    fila->PonerTerminada(false);
    TNodoTramo* nodo = fila->DarNodoTramo();
    if (!nodo) {
        return;
    }
    const TTramoRuta& tramo = *nodo->elemento;
    const bool ultima = indice == pTropa->DarNumFilas() - 1;
    const bool desordenada = FormacionDesordenada();
    const bool conMaquina = pTropa->DarIdMaquina() != -1;
    switch (tramo.nTipo) {
        case TRAMO_PARADA:
            // A waypoint has nothing to walk, so it is finished at once and AvanzarFilas moves the
            // row past it.
            fila->PonerTerminada(true);
            break;
        case TRAMO_RECTO:
            if (fAceleracion == 0.0f) {
                fila->PonerVelocidad(pTropa->DarVelocidad());
            }
            fila->IniciarRecto(true);
            // Only the last row triggers the pruning: while an earlier row enters the leg, the
            // ones behind may still be on older nodes.
            if (ultima) {
                PodarRecorrido();
            }
            LimitarVelocidadFila(indice, conMaquina && !pMuralla ? 4.4f : 1.1f);
            break;
        case TRAMO_GIRO:
            RepartirRetrasos();
            if (fAceleracion == 0.0f) {
                const bool fija = (nFlags & FLAG_MOVIMIENTO_VELOCIDAD_FIJA) != 0;
                fila->PonerVelocidad(fija ? fVelocidadFija
                                          : desordenada ? pTropa->DarVelocidad()
                                                        : DarVelocidadArco());
            }
            if (desordenada) {
                LimitarVelocidadFila(indice, 1.1f);
            } else {
                fila->IniciarGiro();
                LimitarVelocidadFila(indice, pMuralla ? 1.1f : 4.0f);
            }
            if (ultima) {
                PodarRecorrido();
            }
            break;
        case TRAMO_PUNTO:
            // Delays are handed out again only if something other than waypoints lies before the
            // point, that is, not at the very start of the route.
            for (const TNodoTramo* n = nodo->anterior; n; n = n->anterior) {
                if (n->elemento->nTipo != TRAMO_PARADA) {
                    RepartirRetrasos();
                    break;
                }
            }
            // Without a node the row counts as finished for TodasLasFilasTerminadas, which is what
            // AvanzarPunto waits for. The row gets a leg again when the body passes the point.
            fila->PonerNodoTramo(nullptr);
            return;
        default:
            break;
    }
    if (tramo.nTipo != TRAMO_PARADA && tramo.nTipo != TRAMO_PASO) {
        fila->PonerUnionMuralla(tramo.pUnion);
    }
}

// Each row follows the route with its own node, moving on when its leg is finished. The list size
// is tested on each pass because updating a row may leave the route empty.
void CMovimientoTropa::AvanzarFilas() {
    for (int32_t f = 0; f < pTropa->DarNumFilas() && lTramos.DarNumElementos() > 0; f++) {
        CFilaFormacion* fila = pTropa->DarFila(f);
        if (fila->DarNodoTramo() && !fila->EstaTerminada()) {
            (void)fila->Actualizar();
        }
        if (fila->DarNodoTramo() && fila->EstaTerminada()) {
            TNodoTramo* siguiente = fila->DarNodoTramo()->siguiente;
            const int32_t tipo = siguiente ? siguiente->elemento->nTipo : -1;
            // Rows do not cross a step by themselves, nor a waypoint reached from a wall link:
            // they are left without a leg until they are assigned one. Other waypoints are passed
            // over straight away.
            if (tipo == TRAMO_PASO || (tipo == TRAMO_PARADA && fila->DarUnionMuralla())) {
                siguiente = nullptr;
            } else if (tipo == TRAMO_PARADA) {
                siguiente = siguiente->siguiente;
            }
            fila->PonerNodoTramo(siguiente);
            PrepararTramoFila(f);
        }
    }
    // The front row sets the end for all: once it has no leg, the rows behind drop theirs too,
    // wherever they are.
    if (pTropa->DarNumFilas() > 0 && !pTropa->DarFila(0)->DarNodoTramo()) {
        for (int32_t f = 1; f < pTropa->DarNumFilas(); f++) {
            pTropa->DarFila(f)->PonerNodoTramo(nullptr);
        }
    }
}

// Looks at whether rows still hold a node, not at their finished mark, which only refers to the
// current leg. With no rows the answer is true.
bool CMovimientoTropa::TodasLasFilasTerminadas() const {
    for (int32_t f = 0; f < pTropa->DarNumFilas(); f++) {
        if (pTropa->DarFila(f)->DarNodoTramo()) {
            return false;
        }
    }
    return true;
}

bool CMovimientoTropa::EsTramoDeFila(const TNodoTramo* nodo, int32_t* fila) const {
    *fila = -1;
    for (int32_t f = 0; f < pTropa->DarNumFilas(); f++) {
        if (pTropa->DarFila(f)->DarNodoTramo() == nodo) {
            *fila = f;
            break;
        }
    }
    const bool delCuerpo = nodo && nodo == pTramoActual;
    // When the body and a row share the node, the row is reported only if its frontal offset is
    // positive; otherwise the index goes back to -1 and the result is still true because of the
    // body.
    if (delCuerpo && *fila != -1 && !(pTropa->DarFila(*fila)->DarDesplazamientoFrontal() > 0.0f)) {
        *fila = -1;
    }
    return delCuerpo || *fila != -1;
}

// Gives scattered units a random wait before setting off, so they do not all start together. Units
// with a wait still running keep it.
void CMovimientoTropa::RepartirRetrasos() {
    const CDefFormacion* formacion = pTropa->DarFormacion();
    if (!FormacionDesordenada() || formacion->maximoUnidades <= 0) {
        return;
    }
    // The limit grows with how full the formation is: 30 units out of 60 give 240 / 60 = 4. The
    // division is integer, so 5 out of 60 give 0. The check above rules out a zero maximum.
    const int32_t limite =
        pTropa->DarUnidades().DarNumElementos() * 8 / formacion->maximoUnidades;
    for (CIteradorLista<CUnidad*> it(&pTropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
        CUnidad* unidad = it.DarElemento();
        if (unidad->DarEsperaSalida() < 1) {
            unidad->PonerEsperaSalida(static_cast<int16_t>(AleatorioEntero(limite)));
        }
    }
}

// Drops the walking legs and goes to the next step in the route; if there is one the route stays
// alive from it. With none left the movement ends here.
void CMovimientoTropa::SaltarAlFinal() {
    if (CEmisorSonidos* emisor = pTropa->DarEmisor()) {
        emisor->Parar();
    }
    for (int32_t f = 0; f < pTropa->DarNumFilas(); f++) {
        pTropa->DarFila(f)->PonerNodoTramo(nullptr);
    }
    TNodoTramo* nodo = pTramoActual ? pTramoActual
                                    : (lTramos.DarCabeza() ? lTramos.DarCabeza()->siguiente
                                                           : nullptr);
    while (nodo && nodo->elemento->nTipo != TRAMO_PASO) {
        nodo = nodo->siguiente;
    }
    pTramoActual = nodo;
    if (nodo) {
        return;
    }
    // The destination is removed from the brain before TerminarRecorrido, which clears vDestino
    // and nMurallaDestino.
    if (CCerebroTropa* cerebro = pTropa->DarCerebro()) {
        cerebro->QuitarDestino(vDestino, nMurallaDestino);
    }
    TerminarRecorrido();
    // TerminarRecorrido sets this state before it may order the final turn; setting it again
    // leaves the troop stopped whatever that order did.
    nEstado = MOVIMIENTO_PARADO;
}

// Looks for an allied troop on a normal wall in the cell of the point. True tells the caller not
// to go on with its own move: the other troop is in the way, this one has stopped, or the swap has
// already placed it. Within its own cell there is nothing to look for.
bool CMovimientoTropa::Intercambiar(const TVector2D& punto, bool intercambiar) {
    CMapaLogico* mapa = pTropa->DarMapa();
    if (MismaCasilla(punto, pTropa->DarPosicion2D()) || !mapa) {
        return false;
    }
    CListaEntes tropas;
    (void)tropas.Init();
    mapa->BuscarTropasEnCasilla(TCasilla{static_cast<int>(punto.x), static_cast<int>(punto.z)},
                                &tropas);
    CTropa* otra = nullptr;
    for (CIteradorLista<CEnte*> it(&tropas); !it.Terminado() && !otra; it.Siguiente()) {
        CTropa* candidata = it.DarElemento() ? it.DarElemento()->ComoTropa() : nullptr;
        const CMovimientoTropa* movimiento = candidata ? candidata->DarMovimiento() : nullptr;
        if (candidata && candidata != pTropa && movimiento && movimiento->DarMuralla() &&
            movimiento->DarMuralla()->tipo == MURALLA_NORMAL &&
            CivilizacionesAliadas(pTropa->DarCivilizacion(), candidata->DarCivilizacion())) {
            otra = candidata;
        }
    }
    if (!otra) {
        return false;
    }
    if (!intercambiar) {
        return true;
    }
    CMovimientoTropa* suyo = otra->DarMovimiento();
    // A swap needs the other troop idle, with no target and no leg under way, and this one away
    // from a gate. Otherwise this troop stops and waits for a new order.
    if (EstaEnPuerta() || otra->DarIdObjetivo() != -1 || suyo->TieneTramoActual()) {
        Parar();
        return true;
    }
    // Both cells are worked out before anyone is moved, since placing the other troop changes the
    // position its cell comes from.
    const TVector2D miCasilla = CentroCasilla(pTropa->DarPosicion2D());
    const TVector2D suCasilla = CentroCasilla(otra->DarPosicion2D());
    const float miAngulo = pTropa->DarAngulo();
    otra->Colocar(miCasilla, true);
    otra->PonerOrientacion(miAngulo, false);
    pTropa->PonerOrientacion(otra->DarAngulo(), false);
    bool resultado = false;
    if (pMuralla) {
        // The other troop's link is kept before its wall is replaced, because this troop takes it
        // over along with the place.
        CSegmentoMuralla* union_ = suyo->DarUnionMuralla();
        suyo->PonerMuralla(pMuralla);
        otra->DarControl().PonerFormacion(otra->DarFormacion(), false);
        pUnionMuralla = union_;
        PonerMuralla(union_ ? union_->muralla : nullptr);
        pTropa->Colocar(suCasilla, true);
        // Off the walls, or with a step as the current node, the existing route still serves and
        // the rows just take their legs again; otherwise the way is planned again from the new
        // place.
        if (!pMuralla || (pTramoActual && pTramoActual->elemento->nTipo == TRAMO_PASO)) {
            AsignarTramoFilas();
        } else {
            ReplanificarDesdeMuralla();
        }
        resultado = true;
    } else {
        suyo->PonerMuralla(nullptr);
        const TDefUnidad* tipo = otra->DarDefUnidad();
        otra->DarControl().PonerFormacion(tipo ? tipo->formacionEstandar : nullptr, false);
    }
    // The other troop is placed again after its formation has been set, and then told to form up
    // on that cell.
    otra->Colocar(miCasilla, false);
    otra->DarControl().Formar(false);
    return resultado;
}
