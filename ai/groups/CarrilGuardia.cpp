#include "ai/groups/CarrilGuardia.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "ai/groups/PasoSeguidor.h"
#include "base/Geometria.h"
#include "movement/Direccion.h"

namespace {

// Below this a turn's lane would pass over its pivot: the lane turns on the spot there.
constexpr float kRadioMinimo = 1e-3f;

TVector2D Izquierda(const TVector2D& direccion) { return CrearVector2D(-direccion.z, direccion.x); }

// The way a turn runs at one of its points: across the radius, in its turning sense.
TVector2D TangenteGiro(const TTramoRuta& giro, const TVector2D& punto) {
    const TVector2D radio = punto.Diferencia(giro.vCentro);
    const TVector2D tangente = Unitario(Izquierda(radio));
    return giro.fAnguloFin >= giro.fAnguloInicio ? tangente : tangente.Escalar(-1.0f);
}

void MoverPunto(TTramoRuta* tramo, const TVector2D& punto) {
    tramo->vInicio = punto;
    tramo->vFin = punto;
}

// The point moved by the guard's place: ahead along the way the route runs there, and to its left.
TVector2D Desplazar(const TVector2D& punto, const TVector2D& direccion, const TDesvioCarril& desvio) {
    return punto.Sumar(direccion.Escalar(desvio.adelante))
        .Sumar(Izquierda(direccion).Escalar(desvio.izquierda));
}

// The record moved by the guard's place, as a body carried along with the lead: a turn keeps its
// pivot, so that every lane sweeps it together. direccion is the way the route runs at a point
// record, and becomes the way it runs after this record.
void DesplazarTramo(TTramoRuta* tramo, const TDesvioCarril& desvio, TVector2D* direccion) {
    switch (tramo->nTipo) {
        case TRAMO_RECTO:
            tramo->vInicio = Desplazar(tramo->vInicio, tramo->vDireccion, desvio);
            tramo->vFin = Desplazar(tramo->vFin, tramo->vDireccion, desvio);
            *direccion = tramo->vDireccion;
            break;
        case TRAMO_GIRO: {
            const TVector2D salida = TangenteGiro(*tramo, tramo->vFin);
            const TVector2D inicio =
                Desplazar(tramo->vInicio, TangenteGiro(*tramo, tramo->vInicio), desvio);
            const TVector2D fin = Desplazar(tramo->vFin, salida, desvio);
            if (inicio.Diferencia(tramo->vCentro).Modulo() < kRadioMinimo) {
                tramo->nTipo = TRAMO_PUNTO;
                MoverPunto(tramo, tramo->vCentro);
            } else {
                HacerGiroTramo(tramo, tramo->vCentro, inicio, fin);
            }
            *direccion = salida;
            break;
        }
        default:
            MoverPunto(tramo, Desplazar(tramo->vInicio, *direccion, desvio));
            break;
    }
}

bool EsRectoOGiro(const TTramoRuta& tramo) {
    return tramo.nTipo == TRAMO_RECTO || tramo.nTipo == TRAMO_GIRO;
}

bool Anyadir(CListaTramos* lista, TTramoRuta* tramo) {
    if (tramo && lista->Anyadir(tramo)) {
        return true;
    }
    delete tramo;
    return false;
}

// The lead's sections from its first straight or turn on, each moved to the guard's place.
bool CopiarDesplazado(const TNodoTramo* ruta, const TDesvioCarril& desvio, CListaTramos* carril) {
    while (ruta && !EsRectoOGiro(*ruta->elemento)) {
        ruta = ruta->siguiente;
    }
    TVector2D direccion;
    for (; ruta; ruta = ruta->siguiente) {
        auto* tramo = new (std::nothrow) TTramoRuta(*ruta->elemento);
        if (!Anyadir(carril, tramo)) {
            return false;
        }
        DesplazarTramo(tramo, desvio, &direccion);
    }
    return carril->DarNumElementos() > 0;
}

// How far along the straight the point stands abreast of it.
float AvanceJunto(const TTramoRuta& recto, const TVector2D& punto) {
    return punto.Diferencia(recto.vInicio).ProductoEscalar(recto.vDireccion);
}

// The point of the straight that far along it, kept on the straight.
TVector2D PuntoRecto(const TTramoRuta& recto, float recorrido) {
    const float largo = recto.vFin.Diferencia(recto.vInicio).Modulo();
    return recto.vInicio.Sumar(recto.vDireccion.Escalar(std::clamp(recorrido, 0.0f, largo)));
}

// The straight the guard stands nearest to before the lane's first turn; null when the lane turns
// first.
TNodoTramo* RectoMasCercano(const CListaTramos& carril, const TVector2D& guardia) {
    TNodoTramo* mejor = nullptr;
    float mejorDistancia = 0.0f;
    for (TNodoTramo* nodo = carril.DarCabeza(); nodo && nodo->elemento->nTipo != TRAMO_GIRO;
         nodo = nodo->siguiente) {
        const TTramoRuta& tramo = *nodo->elemento;
        if (tramo.nTipo != TRAMO_RECTO) {
            continue;
        }
        const float distancia = DistanciaPuntoSegmento2D(guardia, tramo.vInicio, tramo.vFin);
        if (!mejor || distancia < mejorDistancia) {
            mejor = nodo;
            mejorDistancia = distancia;
        }
    }
    return mejor;
}

// A turn comes after the record before any other straight.
bool GiraDespues(const TNodoTramo& nodo) {
    for (const TNodoTramo* siguiente = nodo.siguiente; siguiente; siguiente = siguiente->siguiente) {
        if (EsRectoOGiro(*siguiente->elemento)) {
            return siguiente->elemento->nTipo == TRAMO_GIRO;
        }
    }
    return false;
}

// The guard joins the lane on the straight it stands nearest to: from where it stands when near
// that straight (how far ahead or behind its place it is, is the follower's to mend by its speed),
// otherwise at its place, walked to straight first. A lane that turns first is joined at the turn's
// start.
bool EntrarCarril(const TVector2D& lider, float adelante, const TVector2D& guardia,
                  CListaTramos* carril) {
    TNodoTramo* recto = RectoMasCercano(*carril, guardia);
    while (recto && carril->DarCabeza() != recto) {
        delete carril->DarCabeza()->elemento;
        carril->QuitarNodo(carril->DarCabeza());
    }
    TTramoRuta& primero = *carril->DarCabeza()->elemento;
    TVector2D entrada = primero.vInicio;
    if (recto) {
        const bool cerca =
            DistanciaPuntoSegmento2D(guardia, primero.vInicio, primero.vFin) <= kDesvioCarril;
        // Near the lane the guard walks from where it stands to the straight's end, so that it
        // neither side-steps onto the lane nor turns back.
        entrada = cerca ? guardia : PuntoRecto(primero, AvanceJunto(primero, lider) + adelante);
        const TVector2D resto = primero.vFin.Diferencia(entrada);
        const bool pasado = resto.ProductoEscalar(primero.vDireccion) <= 0.0f ||
                            MismoPunto(entrada, primero.vFin, 1e-6f);
        // Past the start of a turn that follows, the guard steps back onto it: a lane must keep
        // a straight before the turn for a guard to take it up where it stands.
        if (pasado && GiraDespues(*carril->DarCabeza())) {
            entrada = primero.vFin;
        }
        if (pasado) {
            primero.nTipo = TRAMO_PUNTO;
            MoverPunto(&primero, entrada);
        } else {
            primero.vInicio = entrada;
            primero.vDireccion = Unitario(resto);
            primero.fAngulo = std::atan2(primero.vDireccion.z, primero.vDireccion.x);
        }
    }
    if (!MismoPunto(entrada, guardia, 1e-6f) &&
        !carril->InsertarAntes(CMovimientoTropa::CrearRecto(guardia, entrada),
                               carril->DarCabeza())) {
        return false;
    }
    TTramoRuta* parada = CMovimientoTropa::CrearTramo(TRAMO_PARADA, guardia, guardia);
    if (!parada || !carril->InsertarAntes(parada, carril->DarCabeza())) {
        delete parada;
        return false;
    }
    return true;
}

}  // namespace

bool CopiarCarrilGuardia(const TNodoTramo* ruta, const TVector2D& lider,
                         const TDesvioCarril& desvio, const TVector2D& guardia,
                         CListaTramos* carril) {
    if (!carril || carril->DarNumElementos() > 0) {
        return false;
    }
    if (!CopiarDesplazado(ruta, desvio, carril) ||
        !EntrarCarril(lider, desvio.adelante, guardia, carril)) {
        LiberarCopiaCamino(carril);
        return false;
    }
    return true;
}
