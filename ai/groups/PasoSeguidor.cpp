/*
 * Holds stateless helpers that keep guards in position around a marching lead: the caller owns the
 * retry countdown, the current speed and the copied route, and passes them in. While marching, a
 * caller can combine the turn tests, the choice to speed up and the speed step to regulate each
 * guard. When the route changes, the lead's sections are copied, inner-lane pivots are worked out
 * from the straights, and the copy is released afterwards. Sections are reached through the
 * troop's current node or, failing that, the head of its route.
 */
#include "ai/groups/PasoSeguidor.h"

#include <cmath>
#include <new>

#include "ai/analysis/ConsultasTropa.h"
#include "base/Geometria.h"
#include "movement/Direccion.h"
#include "movement/FilaFormacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"

namespace {

bool EsGiro(const TNodoTramo* nodo) {
    return nodo && nodo->elemento->nTipo == TRAMO_GIRO;
}

// Unlike the turn test, this one needs a non-null node; the copy loop checks the next node before
// passing it.
bool EsParada(const TNodoTramo* nodo) {
    return nodo->elemento->nTipo == TRAMO_PARADA;
}

// Flank sides of the escort placement.
constexpr int32_t kLadoIzquierdo = 2;
constexpr int32_t kLadoDerecho = 3;
// Below this the half angle of a turn is a U-turn: no lane corner to round.
constexpr float kSenoMinimo = 1e-6f;

// The left normal of a direction, turned to the inner side of the turn.
TVector2D NormalInterior(const TVector2D& direccion, float cruce) {
    // A cross product of 0 counts as a left turn, as in the flank choice below, so both agree on
    // which side is inner.
    const float signo = cruce >= 0.0f ? 1.0f : -1.0f;
    return CrearVector2D(-direccion.z * signo, direccion.x * signo);
}

}  // namespace

bool EstaTropaOciosa(const CTropa& tropa) {
    const CControlTropa& control = tropa.DarControl();
    return control.DarEstado() == ESTADO_QUIETO && control.DarSubestado() == SUBESTADO_QUIETO &&
           !control.DarAccion();
}

bool TocaReintentar(const CTropa& tropa, int32_t* cuenta) {
    if (!EstaTropaOciosa(tropa)) {
        *cuenta = kEsperaReintentoGuardia;
        return false;
    }
    // From 30, thirty idle calls answer false and the next answers true. The count then stays at
    // 0, so the answer remains true until the guard is seen busy.
    if (*cuenta > 0) {
        (*cuenta)--;
        return false;
    }
    return true;
}

TNodoTramo* DarPrimerTramo(const CMovimientoTropa& movimiento) {
    TNodoTramo* actual = movimiento.DarTramoActual();
    return actual ? actual : movimiento.DarTramos().DarCabeza();
}

bool EstaEnGiro(const CMovimientoTropa& movimiento) {
    return EsGiro(DarPrimerTramo(movimiento)) || movimiento.HayFilaEnCurva();
}

bool GiraAlReplanificar(const CMovimientoTropa& movimiento) {
    // Formation rows are not consulted here, and the finished-turn flag counts only while there is
    // still a section.
    const TNodoTramo* primero = DarPrimerTramo(movimiento);
    return EsGiro(primero) ||
           (primero && (movimiento.DarFlags() & FLAG_MOVIMIENTO_GIRO_TERMINADO) != 0);
}

bool DebeAcelerar(TLadoGuardia lado, const TVector2D& lider, float rumbo, const TVector2D& guardia,
                  const TVector2D& objetivo, float distancia) {
    const bool liderCerca = DistanciaPlano2(lider, guardia) < distancia * distancia;
    switch (lado) {
        case TLadoGuardia::DELANTE:
            return liderCerca;
        case TLadoGuardia::DETRAS:
            return !liderCerca;
        case TLadoGuardia::FLANCO:
            break;
    }
    // The heading is in radians. Only the sign of the projection matters, so a flank guard ignores
    // the distance.
    const TVector2D frente = CrearVector2D(std::cos(rumbo), std::sin(rumbo));
    return objetivo.Diferencia(guardia).ProductoEscalar(frente) > 0.0f;
}

// With base 0.1, speeding up from 0.122 gives 0.126, which is capped at 0.124. From 0.05 it gives
// 0.054, which is lifted straight to 0.076. The lower bound applies only when speeding up; slowing
// down may go on to 0.
float CambiarVelocidad(float actual, float base, bool acelerar) {
    if (acelerar) {
        const float nueva = actual + kPasoVelocidadGuardia;
        if (nueva - base > kDesvioVelocidadGuardia) {
            return base + kDesvioVelocidadGuardia;
        }
        if (base - nueva > kDesvioVelocidadGuardia) {
            return base - kDesvioVelocidadGuardia;
        }
        return nueva;
    }
    const float nueva = actual - kPasoVelocidadGuardia;
    return nueva < 0.0f ? 0.0f : nueva;
}

void RegularVelocidadGuardia(CTropa* tropa, bool fuera, bool acelerar, float base, float* actual) {
    *actual = fuera ? CambiarVelocidad(*actual, base, acelerar) : base;
    // The stored speed is updated even in a turn, so it is ready to be forced once the turn ends.
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    if (!movimiento || !EstaEnGiro(*movimiento)) {
        tropa->DarControl().ForzarVelocidad(true, *actual);
    }
}

bool MantienePuesto(const CTropa& tropa, bool liderGira) {
    const CMovimientoTropa* movimiento = tropa.DarMovimiento();
    const TNodoTramo* primero = movimiento ? DarPrimerTramo(*movimiento) : nullptr;
    return !liderGira && primero && !EstaEnGiro(*movimiento);
}

float ArrancarLider(CMovimientoTropa* movimiento) {
    QuitarFlagsMovimiento(movimiento,
                          FLAG_MOVIMIENTO_CAMINO_PLANIFICADO | FLAG_MOVIMIENTO_PODAR);
    return movimiento->DarVelocidad();
}

void ArrancarGuardia(CTropa* tropa, float velocidad) {
    tropa->DarControl().ForzarVelocidad(true, velocidad);
    QuitarFlagsMovimiento(tropa->DarMovimiento(), FLAG_MOVIMIENTO_PODAR);
}

TVector2D PuntoAlcanzableGuardia(const CTropa& guardia, const TVector2D& desde,
                                 const TVector2D& hasta) {
    TClaseMovimiento clase;
    (void)DarClaseMovimientoTropa(&guardia, &clase);
    // A guard does not stand in a forest it would have to cross to get there.
    clase.mascaraTerreno |= (1u << BOSQUE_LIGERO) | (1u << BOSQUE_CERRADO);
    // Starts as the wanted place, and is returned only when the line is blocked; without a map the
    // place is accepted unchecked.
    TVector2D alcanzado = hasta;
    const CMapaLogico* mapa = guardia.DarMapa();
    if (mapa && !mapa->TrazarLinea(desde, hasta, clase, &alcanzado, false)) {
        return alcanzado;
    }
    return hasta;
}

TNodoTramo* CopiarCaminoTropa(const CTropa& tropa, CListaTramos* copia) {
    const CMovimientoTropa* movimiento = tropa.DarMovimiento();
    if (!movimiento) {
        return nullptr;
    }
    const CFilaFormacion* fila = tropa.DarNumFilas() > 0 ? tropa.DarFila(0) : nullptr;
    TNodoTramo* inicio = fila && fila->DarNodoTramo() ? fila->DarNodoTramo()
                                                      : DarPrimerTramo(*movimiento);
    // Waypoint, turn, waypoint, waypoint copies the first three: the third is added before the
    // test sees that another waypoint follows. If an allocation fails, the copy ends with the
    // sections already added.
    for (const TNodoTramo* nodo = inicio; nodo; nodo = nodo->siguiente) {
        TTramoRuta* tramo = new (std::nothrow) TTramoRuta(*nodo->elemento);
        if (!tramo) {
            break;
        }
        copia->Anyadir(tramo);
        // The copy ends at the first waypoint that leads to another waypoint.
        if (!nodo->siguiente || (EsParada(nodo) && EsParada(nodo->siguiente))) {
            break;
        }
    }
    return inicio;
}

void LiberarCopiaCamino(CListaTramos* copia) {
    // The list does not free its elements here, so they are deleted while the nodes can still be
    // walked, and the list is emptied last.
    for (TNodoTramo* nodo = copia->DarCabeza(); nodo; nodo = nodo->siguiente) {
        delete nodo->elemento;
    }
    copia->Vaciar();
}

void RecalcularCaminoTropa(CTropa* tropa) {
    if (CMovimientoTropa* movimiento = tropa->DarMovimiento()) {
        movimiento->RecalcularTramoRecto();
        movimiento->AsignarTramoFilas();
    }
}

void QuitarFlagsMovimiento(CMovimientoTropa* movimiento, uint32_t flags) {
    if (movimiento) {
        movimiento->PonerFlags(movimiento->DarFlags() & ~flags);
    }
}

int32_t LadoInteriorGiro(float cruce) {
    return cruce >= 0.0f ? kLadoIzquierdo : kLadoDerecho;
}

int32_t LadoExteriorGiro(float cruce) {
    return cruce >= 0.0f ? kLadoDerecho : kLadoIzquierdo;
}

// Take directions (1,0) then (0,1), ends (10,0) and (12,2), lane 1 and radius 1. The shifted lines
// meet at (11,1), and moving 1.414 along the bisector gives (10,2), which is 1 away from both
// lines. The pivot is written only on success.
bool PivoteCarrilInterior(const TVector2D& antes, const TVector2D& finAntes,
                          const TVector2D& despues, const TVector2D& inicioDespues, float carril,
                          float radio, TVector2D* pivote) {
    const float cruce = antes.ProductoCruzado(despues);
    const TVector2D a = finAntes.Sumar(NormalInterior(antes, cruce).Escalar(carril));
    const TVector2D b = inicioDespues.Sumar(NormalInterior(despues, cruce).Escalar(carril));
    TVector2D esquina;
    if (!IntersectarRectas2D(a, antes, b, despues, &esquina)) {
        return false;
    }
    const TVector2D atras = antes.Escalar(-1.0f);
    // The angle is measured from the reversed incoming direction, so a U-turn brings it to 0 and
    // the division below would blow up.
    const float seno = std::sin(AnguloEntreVectores2D(atras, despues) * 0.5f);
    if (seno < kSenoMinimo) {
        return false;
    }
    const TVector2D bisectriz = Unitario(atras.Sumar(despues));
    *pivote = esquina.Sumar(bisectriz.Escalar(radio / seno));
    return true;
}
