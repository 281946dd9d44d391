#pragma once
// Polylines: lists of map points in walking order, at least two points long.
#include "base/Celda.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

// The sum of the segment lengths; 0 for a null list.
float LongitudPolilinea(const CLista<TVector2D>* lista);
// The Euclidean distance of two cells rounded to the nearest integer.
int DistanciaEnteraCeldas(const TCelda& a, const TCelda& b);
// The sum of DistanciaEnteraCeldas over consecutive cells; 0 for a null list.
int LongitudPolilineaCeldas(const CLista<TCelda>* lista);

// Where a polyline passes nearest to p.
struct TPuntoPolilinea {
    TVector2D punto;                       // the nearest point
    float dist2 = 0.0f;                    // its squared distance to p
    int inicio = 0;                        // index of the segment's first point
    int fin = 0;                           // index of its last point (inicio + 1)
    float t = 0.0f;                        // parameter on the segment, in [0, 1]
    TNodoLista<TVector2D>* nodo = nullptr; // the node of the segment's last point
};

// The segment nearest to p (the first of equals). False, out untouched, for fewer than two points.
bool PuntoMasCercanoEnPolilinea(const TVector2D& p, const CLista<TVector2D>* lista,
                                TPuntoPolilinea* out);
// From the point at parameter t on the segment from point i to point j (= i + 1), walks dist along
// the polyline towards its end (adelante) or its start. True with the point reached; false with
// the last point passed when the polyline ends first or the indices are out of range.
bool AvanzarEnPolilinea(const CLista<TVector2D>* lista, int i, int j, float t, bool adelante,
                        float dist, TVector2D* out);
