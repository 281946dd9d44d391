// A convoy's follower takes a copy of the leader's route, shifted at both ends so that it stops
// ahead of or behind the leader. The copy is complete: no legs are planned on it.
#include <cfloat>

#include "base/Geometria.h"
#include "movement/Direccion.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "troops/CerebroTropa.h"
#include "troops/Tropa.h"

namespace {

// The centres of two turns this close are the same turn of another copy of the route.
constexpr float kMismoCentro2 = 0.0016f;

bool EsRectoOGiro(const TNodoTramo* nodo) {
    return nodo && (nodo->elemento->nTipo == TRAMO_RECTO || nodo->elemento->nTipo == TRAMO_GIRO);
}

// The first straight or turn from the node forward, else backward; kind -1 when there is none.
TTramoRuta RecordSeguido(const TNodoTramo* nodo, bool tambienAtras) {
    for (const TNodoTramo* n = nodo; n; n = n->siguiente) {
        if (EsRectoOGiro(n)) {
            return *n->elemento;
        }
    }
    for (const TNodoTramo* n = tambienAtras && nodo ? nodo->anterior : nullptr; n;
         n = n->anterior) {
        if (EsRectoOGiro(n)) {
            return *n->elemento;
        }
    }
    TTramoRuta ninguno;
    ninguno.nTipo = -1;
    return ninguno;
}

// The way the route runs at one of its ends: found from the node looking back (the end) or
// forward (the start). False when it cannot be told.
bool DireccionExtremo(const TNodoTramo* nodo, bool haciaAtras, TVector2D* direccion) {
    const TTramoRuta& tramo = *nodo->elemento;
    if (tramo.nTipo == TRAMO_RECTO || tramo.nTipo == TRAMO_GIRO) {
        *direccion = tramo.vFin.Diferencia(tramo.vInicio);
        return true;
    }
    for (const TNodoTramo* n = haciaAtras ? nodo->anterior : nodo->siguiente; n;
         n = haciaAtras ? n->anterior : n->siguiente) {
        const TTramoRuta& otro = *n->elemento;
        if (otro.nTipo == TRAMO_RECTO && tramo.nTipo == TRAMO_PARADA) {
            *direccion = otro.vFin.Diferencia(otro.vInicio);
            return true;
        }
        if (otro.nTipo == TRAMO_PARADA) {
            *direccion = haciaAtras ? tramo.vInicio.Diferencia(otro.vInicio)
                                    : otro.vInicio.Diferencia(tramo.vInicio);
            return true;
        }
    }
    return false;
}

void MoverPunto(TTramoRuta* tramo, const TVector2D& desplazamiento) {
    tramo->vInicio = tramo->vInicio.Sumar(desplazamiento);
    tramo->vFin = tramo->vInicio;
}

}  // namespace

int CMovimientoTropa::CopiarRuta(const CListaTramos* ruta, bool adelante, float distancia,
                                 const TGirosLider& giros) {
    if (!ruta) {
        return 0;
    }
    if (pTramoActual) {
        ReemplazarRuta(ruta, adelante, distancia, giros);
    } else {
        CopiarRutaNueva(ruta, adelante, distancia);
    }
    return 0;
}

void CMovimientoTropa::CopiarTramos(const CListaTramos* ruta) {
    for (const TNodoTramo* nodo = ruta->DarCabeza(); nodo; nodo = nodo->siguiente) {
        TTramoRuta* copia = new (std::nothrow) TTramoRuta(*nodo->elemento);
        // Out of memory the copy ends short.
        (void)AnyadirAlFinal(copia);
    }
}

void CMovimientoTropa::CopiarRutaNueva(const CListaTramos* ruta, bool adelante, float distancia) {
    nFlags &= ~FLAG_MOVIMIENTO_PLANIFICAR;
    CopiarTramos(ruta);
    DesplazarExtremos(adelante, distancia);
    pTramoActual = lTramos.DarCabeza();
    if (EsTramoActualRecto()) {
        fLongitudTramo = pTramoActual->elemento->vFin.Diferencia(pTramoActual->elemento->vInicio)
                             .Modulo();
    }
    nEstado = MOVIMIENTO_AVANZANDO;
    AsignarTramoFilas();
    if (CCerebroTropa* cerebro = pTropa->DarCerebro()) {
        cerebro->MarcarNuevaOrden();
    }
}

void CMovimientoTropa::ReemplazarRuta(const CListaTramos* ruta, bool adelante, float distancia,
                                      const TGirosLider& giros) {
    const TTramoRuta delCuerpo = RecordSeguido(pTramoActual, true);
    if (delCuerpo.nTipo == -1) {
        return;
    }
    const int32_t numFilas = pTropa->DarNumFilas();
    TTramoRuta* deFilas = new (std::nothrow) TTramoRuta[numFilas > 0 ? numFilas : 1];
    if (!deFilas) {
        return;
    }
    for (int32_t f = 0; f < numFilas; f++) {
        deFilas[f] = RecordSeguido(pTropa->DarFila(f)->DarNodoTramo(), false);
    }
    VaciarRuta();
    nFlags &= ~FLAG_MOVIMIENTO_PLANIFICAR;
    CopiarTramos(ruta);
    pTramoActual = BuscarTramoEquivalente(delCuerpo);
    DesplazarExtremos(adelante, distancia);
    if (giros.girando && !adelante) {
        LlegarAlGiroDelLider(delCuerpo, giros);
    }
    if (EsTramoActualRecto()) {
        fLongitudTramo = pTramoActual->elemento->vFin.Diferencia(pTramoActual->elemento->vInicio)
                             .Modulo();
    }
    nEstado = MOVIMIENTO_AVANZANDO;
    for (int32_t f = 0; f < numFilas; f++) {
        CFilaFormacion* fila = pTropa->DarFila(f);
        if (deFilas[f].nTipo != -1) {
            fila->PonerNodoTramo(BuscarTramoEquivalente(deFilas[f]));
            continue;
        }
        // A row that was on no section takes the body's, and the body's progress on it.
        fila->PonerNodoTramo(pTramoActual);
        if (EsTramoActualRecto()) {
            fila->PonerRecorrido(fRecorrido);
            fila->PonerLongitudTramo(fLongitudTramo);
        } else if (pTramoActual && pTramoActual->elemento->nTipo == TRAMO_GIRO) {
            fila->PonerAnguloGiro(fAnguloGiro);
        }
    }
    delete[] deFilas;
    if (CCerebroTropa* cerebro = pTropa->DarCerebro()) {
        cerebro->MarcarNuevaOrden();
    }
}

void CMovimientoTropa::LlegarAlGiroDelLider(const TTramoRuta& propio, const TGirosLider& giros) {
    if (propio.nTipo != TRAMO_RECTO || !giros.pivotes || giros.pivotes->empty()) {
        return;
    }
    // The leader's turn is the copy's first section it moves on.
    TNodoTramo* giro = lTramos.DarCabeza();
    while (giro && !EsRectoOGiro(giro)) {
        giro = giro->siguiente;
    }
    if (!giro || giro->elemento->nTipo != TRAMO_GIRO ||
        giro->elemento->vCentro.Diferencia(giros.pivotes->front()).ModuloCuadrado() >
            kMismoCentro2) {
        return;
    }
    // Only a follower whose way to the turn still lies ahead of it.
    const TVector2D inicioGiro = giro->elemento->vInicio;
    const TVector2D sentido = propio.vFin.Diferencia(propio.vInicio);
    if (inicioGiro.Diferencia(pTropa->DarPosicion2D()).ProductoEscalar(sentido) <= 0.0f) {
        return;
    }
    auto* recto = new (std::nothrow) TTramoRuta(propio);
    if (!recto) {
        return;
    }
    recto->vFin = inicioGiro;
    TNodoTramo* nodo = lTramos.InsertarAntes(recto, giro);
    if (!nodo) {
        delete recto;
        return;
    }
    pTramoActual = nodo;
}

TNodoTramo* CMovimientoTropa::BuscarTramoEquivalente(const TTramoRuta& tramo) const {
    const TVector2D posicion = pTropa->DarPosicion2D();
    TNodoTramo* mejor = nullptr;
    float mejorDistancia = FLT_MAX;
    for (TNodoTramo* nodo = lTramos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TTramoRuta& otro = *nodo->elemento;
        if (otro.nTipo != tramo.nTipo) {
            continue;
        }
        if (tramo.nTipo == TRAMO_GIRO &&
            otro.vCentro.Diferencia(tramo.vCentro).ModuloCuadrado() <= kMismoCentro2) {
            return nodo;
        }
        if (tramo.nTipo == TRAMO_RECTO) {
            const float distancia = DistanciaPuntoSegmento2D(posicion, otro.vInicio, otro.vFin);
            if (distancia < mejorDistancia) {
                mejorDistancia = distancia;
                mejor = nodo;
            }
        }
    }
    return mejor;
}

void CMovimientoTropa::DesplazarExtremos(bool adelante, float distancia) {
    TNodoTramo* inicio = lTramos.DarCabeza();
    TNodoTramo* fin = lTramos.DarCola();
    // A copy taken while the leader walks begins on the straight or turn it is on, level with
    // the follower: its start stays. Moving the next straight's start instead would throw the
    // follower twice the distance down the road once it reached that straight.
    const bool desdeSalida = inicio && !EsRectoOGiro(inicio);
    if (inicio && inicio->elemento->nTipo != TRAMO_PARADA) {
        inicio = inicio->siguiente;
    }
    TVector2D direccionFin;
    TVector2D direccionInicio;
    if (!inicio || !fin || !DireccionExtremo(fin, true, &direccionFin) ||
        !DireccionExtremo(inicio, false, &direccionInicio)) {
        return;
    }
    const float signo = adelante ? distancia : -distancia;
    // The route's own closing waypoint moves with the last straight or waypoint before it.
    TNodoTramo* ultimo = fin->elemento->nTipo == TRAMO_PARADA ? fin->anterior : fin;
    while (ultimo && ultimo->elemento->nTipo != TRAMO_RECTO &&
           ultimo->elemento->nTipo != TRAMO_PARADA) {
        ultimo = ultimo->anterior;
    }
    if (ultimo) {
        TTramoRuta& tramo = *ultimo->elemento;
        const bool corto = tramo.nTipo == TRAMO_RECTO &&
                           tramo.vFin.Diferencia(tramo.vInicio).Modulo() < distancia;
        if (adelante || !corto) {
            const TVector2D desplazamiento = Unitario(direccionFin).Escalar(signo);
            if (tramo.nTipo == TRAMO_RECTO) {
                tramo.vFin = tramo.vFin.Sumar(desplazamiento);
            } else {
                MoverPunto(&tramo, desplazamiento);
            }
            if (fin != ultimo && fin->elemento->nTipo == TRAMO_PARADA) {
                MoverPunto(fin->elemento, desplazamiento);
            }
        }
    }
    TNodoTramo* recto = desdeSalida ? inicio->siguiente : nullptr;
    while (recto && recto->elemento->nTipo != TRAMO_RECTO) {
        recto = recto->siguiente;
    }
    if (!recto) {
        return;
    }
    const TVector2D desplazamiento = Unitario(direccionInicio).Escalar(signo);
    recto->elemento->vInicio = recto->elemento->vInicio.Sumar(desplazamiento);
    MoverPunto(inicio->elemento, desplazamiento);
    if (inicio->siguiente && inicio->siguiente->elemento->nTipo == TRAMO_PUNTO) {
        inicio->siguiente->elemento->vInicio = inicio->elemento->vInicio;
        inicio->siguiente->elemento->vFin = inicio->elemento->vInicio;
    }
}
