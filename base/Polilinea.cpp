/*
 * Measures polylines held as linked lists of points and finds positions on them. The inicio, fin
 * and t from PuntoMasCercanoEnPolilinea have the form that AvanzarEnPolilinea takes as i, j and t,
 * so a walk can start at the nearest point. The lists are only read, but the nearest-point result
 * holds a pointer to a node and that pointer is good only while the node lives.
 */
#include "base/Polilinea.h"

#include <cfloat>
#include <cmath>

#include "base/Geometria.h"

float LongitudPolilinea(const CLista<TVector2D>* lista) {
    float longitud = 0.0f;
    if (!lista) {
        return longitud;
    }
    // An empty list or a single point gives 0.
    for (auto* nodo = lista->DarCabeza(); nodo && nodo->siguiente; nodo = nodo->siguiente) {
        longitud += nodo->siguiente->elemento.Diferencia(nodo->elemento).Modulo();
    }
    return longitud;
}

int DistanciaEnteraCeldas(const TCelda& a, const TCelda& b) {
    float dx = static_cast<float>(b.x - a.x);
    float dz = static_cast<float>(b.z - a.z);
    // Adding 0.5 before the cut rounds to nearest: cells (0, 0) and (2, 2) are 2.83 apart and give
    // 3.
    return static_cast<int>(std::sqrt(dx * dx + dz * dz) + 0.5f);
}

int LongitudPolilineaCeldas(const CLista<TCelda>* lista) {
    int longitud = 0;
    if (!lista) {
        return longitud;
    }
    for (auto* nodo = lista->DarCabeza(); nodo && nodo->siguiente; nodo = nodo->siguiente) {
        // Each segment is rounded before it is added, so three diagonal steps of one cell give 3,
        // although the straight distance between their ends rounds to 4.
        longitud += DistanciaEnteraCeldas(nodo->elemento, nodo->siguiente->elemento);
    }
    return longitud;
}

bool PuntoMasCercanoEnPolilinea(const TVector2D& p, const CLista<TVector2D>* lista,
                                TPuntoPolilinea* out) {
    if (!lista || lista->DarNumElementos() < 2) {
        return false;
    }
    TPuntoPolilinea mejor;
    mejor.dist2 = FLT_MAX;
    int indice = 0;
    for (auto* nodo = lista->DarCabeza(); nodo->siguiente; nodo = nodo->siguiente, indice++) {
        const TVector2D& s1 = nodo->elemento;
        const TVector2D& s2 = nodo->siguiente->elemento;
        TVector2D pie;
        float t, dist2;
        DistanciaCuadradoPuntoSegmento2D(p, s1, s2, &pie, &t, &dist2);
        // On a tie the earlier segment stays; written this way, the test also skips a NaN
        // distance.
        if (!(dist2 < mejor.dist2)) {
            continue;
        }
        mejor.dist2 = dist2;
        mejor.t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        // Beyond either end of the segment the end point itself replaces the foot: t = 1.3 is
        // stored as 1 with s2.
        mejor.punto = t < 0.0f ? s1 : (t > 1.0f ? s2 : pie);
        mejor.inicio = indice;
        mejor.fin = indice + 1;
        mejor.nodo = nodo->siguiente;
    }
    *out = mejor;
    return true;
}

namespace {

TNodoLista<TVector2D>* NodoEn(const CLista<TVector2D>* lista, int indice) {
    auto* nodo = lista->DarCabeza();
    for (int i = 0; nodo && i < indice; i++) {
        nodo = nodo->siguiente;
    }
    return nodo;
}

}  // namespace

bool AvanzarEnPolilinea(const CLista<TVector2D>* lista, int i, int j, float t, bool adelante,
                        float dist, TVector2D* out) {
    if (!lista || i < 0 || i >= j || j >= lista->DarNumElementos()) {
        return false;
    }
    auto* nodoI = NodoEn(lista, i);
    auto* nodoJ = NodoEn(lista, j);
    float tp = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const TVector2D& a = nodoI->elemento;
    // The start lies on the straight line from i to j, which need not be neighbours; points
    // between them are ignored.
    TVector2D actual = a.Sumar(nodoJ->elemento.Diferencia(a).Escalar(tp));
    auto* destino = adelante ? nodoJ : nodoI;
    float resto = dist;
    while (destino) {
        TVector2D tramo = destino->elemento.Diferencia(actual);
        float largo = tramo.Modulo();
        // A stretch of zero length is passed over, which also avoids dividing by zero. On (0, 0),
        // (10, 0), (10, 10), going forward 8 from the middle of the first segment uses 5 to reach
        // the corner and ends at (10, 3).
        if (resto <= largo && largo > 0.0f) {
            *out = actual.Sumar(tramo.Escalar(resto / largo));
            return true;
        }
        // If the list runs out first, the last point reached is the output and the result is
        // false.
        resto -= largo;
        actual = destino->elemento;
        destino = adelante ? destino->siguiente : destino->anterior;
    }
    *out = actual;
    return false;
}
