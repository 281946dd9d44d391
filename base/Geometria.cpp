/*
 * Works out angles, crossings, distances and overlaps on the x-z plane, keeping no state between
 * calls. The distance tests for segments go through DistanciaCuadradoPuntoSegmento2D, whose
 * parameter is not clamped, so callers compare it with 0 and 1 to choose between the foot and an
 * end. The circle and rectangle tests against polygons start from PuntoEnPoligono2D and look at
 * edges only when it finds nothing. Results come back through pointers; a miss mostly leaves them
 * unset, but the point-to-segment distance functions fill theirs even when they return false.
 */
#include "base/Geometria.h"

#include <cmath>

#include "base/PoligonoInterno.h"

namespace {

// Beyond this size a float angle can no longer be stepped by whole turns (a - 2P rounds back to
// a), so it is first brought down exactly with fmod.
constexpr float kAnguloEscalonable = 1000.0f * kDosPi;

// A large angle comes back within one turn of 0 with its sign kept, so the callers' loops stay
// short. An infinite one becomes NaN, on which those loops stop at once.
float ReducirAngulo(float a) {
    return std::fabs(a) > kAnguloEscalonable ? std::fmod(a, kDosPi) : a;
}

// Rounding can push a cosine just past 1, where acos would give NaN. A NaN passes through
// unchanged.
float LimitarUnidad(float v) { return v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v); }

bool EnUnidad(float t) { return t >= 0.0f && t <= 1.0f; }

}  // namespace

float DistanciaPlano2(const TVector2D& a, const TVector2D& b) {
    return a.Diferencia(b).ModuloCuadrado();
}

void NormalizarAngulo2Pi(float* a) {
    float v = ReducirAngulo(*a);
    // Both ends of the range stay as they are, so 0 and 2P are not merged. For example, -1 becomes
    // 5.283184 and 7 becomes 0.716816.
    while (v < 0.0f) {
        v += kDosPi;
    }
    while (v > kDosPi) {
        v -= kDosPi;
    }
    *a = v;
}

void NormalizarAnguloPi(float* a) {
    // The margin keeps an angle that rounding has put just past P from jumping to the other end of
    // the range. An angle of 4 still becomes -2.283184.
    const float limite = kPi + 1e-6f;
    float v = ReducirAngulo(*a);
    while (v < -limite) {
        v += kDosPi;
    }
    while (v > limite) {
        v -= kDosPi;
    }
    *a = v;
}

float DistanciaAngular(float a, float b) {
    float d = std::fabs(a - b);
    // Angles 0.1 and 6.2 differ by 6.1, more than P, so the way across the end of the range is
    // taken: 0.183184. Inputs more than 2P apart would give a negative result.
    return d > kPi ? kDosPi - d : d;
}

float AnguloEntreVectores2D(const TVector2D& a, const TVector2D& b) {
    // Dividing by |a|^2 in place of |a||b| saves the square roots but holds only for equal
    // lengths. A zero a gives 0/0, and the NaN reaches the caller.
    return std::acos(LimitarUnidad(a.ProductoEscalar(b) / a.ModuloCuadrado()));
}

float CurvaProporcion(float a, float b) {
    // b must be positive. With b = 10, a = 5 gives 0.35, a = 10 gives 0.7 from either formula, a =
    // 20 gives 0.85 and a = 30 reaches 1.
    if (a <= b) {
        return 0.7f * a / b;
    }
    if (a <= 3.0f * b) {
        return 0.7f + 0.3f * (a - b) / (2.0f * b);
    }
    return 1.0f;
}

bool IntersectarRectas2D(const TVector2D& p, const TVector2D& d1, const TVector2D& q,
                         const TVector2D& d2, TVector2D* out) {
    float c = d1.x * d2.z - d1.z * d2.x;
    // c scales with the lengths of both directions, so very short directions count as parallel
    // even at a wide angle.
    if (std::fabs(c) <= 1e-6f) {
        return false;
    }
    // Crossing both sides of p + t d1 = q + s d2 with d2 removes s. With p (0,0), d1 (2,0), q
    // (1,-1) and d2 (0,1), c is 2, t is 0.5 and the point is (1,0).
    float t = (d2.z * (q.x - p.x) - d2.x * (q.z - p.z)) / c;
    *out = p.Sumar(d1.Escalar(t));
    return true;
}

bool IntersectarRectasParam(const TVector2D& p1, const TVector2D& p2, const TVector2D& q1,
                            const TVector2D& q2, TVector2D* punto, float* t, float* s) {
    TVector2D d1 = p2.Diferencia(p1), d2 = q2.Diferencia(q1);
    float f = d1.x * d2.z - d2.x * d1.z;
    // Only an exact 0 is refused, so nearly parallel lines still give a crossing, which may lie
    // very far away.
    if (f == 0.0f) {
        return false;
    }
    float tp = (d2.x * (p1.z - q1.z) + d2.z * (q1.x - p1.x)) / f;
    // s is measured back from this point along the longer axis of d2. That component cannot be 0,
    // since a zero d2 would have made f 0.
    TVector2D cruce = p1.Sumar(d1.Escalar(tp));
    *punto = cruce;
    *t = tp;
    *s = std::fabs(d2.z) >= std::fabs(d2.x) ? (cruce.z - q1.z) / d2.z : (cruce.x - q1.x) / d2.x;
    return true;
}

bool IntersectarRayoSegmento2D(const TVector2D& a, const TVector2D& b, const TVector2D& o,
                               const TVector2D& dir, TVector2D* out) {
    TVector2D e = b.Diferencia(a);
    float den = e.ProductoCruzado(dir);
    if (std::fabs(den) < 1e-6f) {
        return false;
    }
    float g = o.Diferencia(a).ProductoCruzado(e) / den;
    // The small margin accepts a ray that starts on the segment when rounding puts g just below 0.
    if (g <= -1e-6f) {
        return false;
    }
    TVector2D cruce = o.Sumar(dir.Escalar(g));
    // A nonzero den means e is not a zero vector, so when its x is 0 its z can be divided by.
    float u = e.x != 0.0f ? (cruce.x - a.x) / e.x : (cruce.z - a.z) / e.z;
    if (u < -1e-6f || u > 1.0f) {
        return false;
    }
    *out = cruce;
    return true;
}

bool IntersectarSegmentosDir2D(const TVector2D& p, const TVector2D& d1, const TVector2D& q,
                               const TVector2D& d2, TVector2D* punto, float* t) {
    float den = d2.z * d1.x - d2.x * d1.z;
    if (std::fabs(den) <= 1e-6f) {
        return false;
    }
    TVector2D w = p.Diferencia(q);
    float tp = d2.ProductoCruzado(w) / den;
    float sq = d1.ProductoCruzado(w) / den;
    // Ends are included, so segments that meet at an end point do cross. Overlapping segments on
    // one line were already refused by den, and on a miss the outputs stay untouched.
    if (!EnUnidad(tp) || !EnUnidad(sq)) {
        return false;
    }
    *punto = p.Sumar(d1.Escalar(tp));
    *t = tp;
    return true;
}

bool IntersectarSegmentos2D(const TVector2D& p1, const TVector2D& p2, const TVector2D& q1,
                            const TVector2D& q2, TVector2D* punto, float* t) {
    return IntersectarSegmentosDir2D(p1, p2.Diferencia(p1), q1, q2.Diferencia(q1), punto, t);
}

bool ProyectarPuntoEnRecta2D(const TVector2D& p1, const TVector2D& p2, const TVector2D& q,
                             TVector2D* punto, float* t) {
    TVector2D e = p2.Diferencia(p1);
    float largo2 = e.ModuloCuadrado();
    if (largo2 < 1e-6f) {
        return false;
    }
    // The parameter is not clamped: for p1 (0,0), p2 (4,0) and q (6,3) it is 24/16 = 1.5 and the
    // foot is (6,0), beyond p2.
    float tp = q.Diferencia(p1).ProductoEscalar(e) / largo2;
    *punto = p1.Sumar(e.Escalar(tp));
    *t = tp;
    return true;
}

void PuntoHaciaADistancia(const TVector2D& a, const TVector2D& b, float dist, TVector2D* out) {
    if (!out) {
        return;
    }
    // v points from b to a, so a dist longer than the gap lands beyond a and a negative one lands
    // on the far side of b.
    TVector2D v = a.Diferencia(b);
    float largo = v.Modulo();
    if (largo < 1e-6f) {
        *out = b;
        return;
    }
    *out = {b.x + v.x * dist / largo, b.z + v.z * dist / largo};
}

bool DistanciaCuadradoPuntoSegmento2D(const TVector2D& p, const TVector2D& s1,
                                      const TVector2D& s2, TVector2D* pie, float* t,
                                      float* dist2) {
    TVector2D e = s2.Diferencia(s1);
    float largo2 = e.ModuloCuadrado();
    if (largo2 == 0.0f) {
        *pie = s1;
        *t = 0.0f;
        *dist2 = DistanciaPlano2(p, s1);
        return false;
    }
    float tp = p.Diferencia(s1).ProductoEscalar(e) / largo2;
    // The foot is on the whole line, but dist2 is measured to the segment. With s1 (0,0), s2 (4,0)
    // and p (6,3), t is 1.5, the foot is (6,0) and dist2 is 13, the distance to s2, not 9.
    TVector2D f = s1.Sumar(e.Escalar(tp));
    *pie = f;
    *t = tp;
    *dist2 = DistanciaPlano2(p, tp < 0.0f ? s1 : (tp > 1.0f ? s2 : f));
    return true;
}

bool PuntoMasCercanoEnSegmento2D(const TVector2D& p, const TVector2D& s1, const TVector2D& s2,
                                 TVector2D* cercano, float* dist2) {
    TVector2D pie;
    float t;
    // For a segment of no length t comes back as 0 and the foot as s1, so the choice below still
    // gives s1.
    bool ok = DistanciaCuadradoPuntoSegmento2D(p, s1, s2, &pie, &t, dist2);
    *cercano = t < 0.0f ? s1 : (t > 1.0f ? s2 : pie);
    return ok;
}

float DistanciaPuntoSegmento2D(const TVector2D& p, const TVector2D& s1, const TVector2D& s2) {
    TVector2D pie;
    float t, dist2;
    // The result can be ignored because dist2 is filled for a segment of no length too.
    DistanciaCuadradoPuntoSegmento2D(p, s1, s2, &pie, &t, &dist2);
    return std::sqrt(dist2);
}

bool SegmentoCercaDePunto2D(const TVector2D& c, const TVector2D& s1, const TVector2D& s2,
                            float r2, TVector2D* out) {
    TVector2D pie;
    float t, dist2;
    if (!DistanciaCuadradoPuntoSegmento2D(c, s1, s2, &pie, &t, &dist2)) {
        // A segment of no length is its single point.
        if (dist2 > r2) {
            return false;
        }
        *out = s1;
        return true;
    }
    // With the foot inside the segment it is the nearest point, so its distance alone decides and
    // the ends need no test.
    if (EnUnidad(t)) {
        if (dist2 > r2) {
            return false;
        }
        *out = pie;
        return true;
    }
    // Here the foot lies outside the segment, so only an end can be close enough. An end exactly
    // at the radius does not count, whereas a foot does.
    if (DistanciaPlano2(c, s1) < r2) {
        *out = s1;
        return true;
    }
    if (DistanciaPlano2(c, s2) < r2) {
        *out = s2;
        return true;
    }
    return false;
}

bool SegmentoCortaCirculo(const TVector2D& p, const TVector2D& d, const TVector2D& c, float r2,
                          float* t) {
    TVector2D f = p.Diferencia(c);
    float a = d.ModuloCuadrado();
    float b = 2.0f * f.ProductoEscalar(d);
    float k = f.ModuloCuadrado() - r2;
    // Solves a t^2 + b t + k = 0. For p (0,0), d (10,0), c (5,0) and r2 = 4, a is 100, b is -100,
    // k is 21 and disc is 1600, giving t1 = 0.3 and t2 = 0.7.
    float disc = b * b - 4.0f * a * k;
    if (disc < 0.0f || a == 0.0f) {
        return false;
    }
    float raiz = std::sqrt(disc);
    float t1 = (-b - raiz) / (2.0f * a);
    float t2 = (-b + raiz) / (2.0f * a);
    // t1 is the entry, as a is positive. The exit t2 serves a segment that starts inside; one
    // wholly inside the circle has neither root in range and gives false.
    if (EnUnidad(t1)) {
        *t = t1;
        return true;
    }
    if (EnUnidad(t2)) {
        *t = t2;
        return true;
    }
    return false;
}

bool RayoEntraEnCirculo(const TVector2D& p, const TVector2D& d, const TVector2D& c, float r2,
                        float* t) {
    float largo = d.Modulo();
    if (largo == 0.0f) {
        return false;
    }
    // With a unit direction the roots are distances along the ray and the leading coefficient is
    // 1, which allows the shorter formula below.
    TVector2D u = d.Escalar(1.0f / largo);
    TVector2D f = p.Diferencia(c);
    float b = f.ProductoEscalar(u);
    float disc = b * b - (f.ModuloCuadrado() - r2);
    if (disc < 0.0f) {
        return false;
    }
    float raiz = std::sqrt(disc);
    float s = -b - raiz;
    // A negative first root means the entry lies behind p; from inside the circle the second root
    // is the way out.
    if (s < 0.0f) {
        s = -b + raiz;
    }
    // The end of d is excluded, and the negated comparison also turns away a NaN.
    if (s < 0.0f || !(s < largo)) {
        return false;
    }
    *t = s / largo;
    return true;
}

bool EntradaEnCirculo(const TVector2D& p, const TVector2D& d, const TVector2D& c, float r2,
                      float* e) {
    float largo = d.Modulo();
    TVector2D u = largo < 1e-6f ? TVector2D{} : d.Escalar(1.0f / largo);
    TVector2D w = c.Diferencia(p);
    float a = w.ProductoEscalar(u);
    // The bracket is the squared distance from the centre to the ray's line, so b is the squared
    // half chord. With w (2,1), u (1,0) and r2 = 2, a is 2, b is 1 and e is 1.
    float b = r2 - (w.ModuloCuadrado() - a * a);
    if (b < 0.0f) {
        return false;
    }
    *e = a - std::sqrt(b);
    // e is a distance, not a fraction of d, so an entry counts only within one unit of p, whatever
    // the length of d. It is written even when the answer is false.
    return EnUnidad(*e);
}

bool CirculoTocaPoligono(const TVector2D* poligono, int n, const TVector2D& c, float r) {
    if (!poligono || n <= 0) {
        return false;
    }
    // A small circle well inside the polygon comes near no edge, so the centre has to be tested
    // first.
    if (PuntoEnPoligono2D(poligono, n, c.x, c.z)) {
        return true;
    }
    // The circle touches the outline when some edge (a single vertex for n = 1) comes within r
    // of the centre.
    for (int i = 0; i < n; i++) {
        if (DistanciaPuntoSegmento2D(c, poligono[i], poligono[(i + 1) % n]) <= r) {
            return true;
        }
    }
    return false;
}

bool CirculoTocaRectangulo(const TVector2D& minimo, const TVector2D& maximo, const TVector2D& c,
                           float r) {
    // The nearest point of the rectangle to the centre, axis by axis; on a side region only one
    // axis differs, beyond a corner both do.
    float x = c.x < minimo.x ? minimo.x : (c.x > maximo.x ? maximo.x : c.x);
    float z = c.z < minimo.z ? minimo.z : (c.z > maximo.z ? maximo.z : c.z);
    bool fueraX = x != c.x;
    bool fueraZ = z != c.z;
    if (!fueraX && !fueraZ) {
        return true;
    }
    if (fueraX && fueraZ) {
        // Contact at exactly r does not count: for a corner at (10,10), a centre at (13,14) and r
        // = 5, 25 < 25 is false. CirculoTocaPoligono does count it.
        return DistanciaPlano2(c, {x, z}) < r * r;
    }
    return fueraX ? std::fabs(c.x - x) < r : std::fabs(c.z - z) < r;
}

bool PuntoEnPoligono2D(const TVector2D* poligono, int n, float x, float z) {
    if (!poligono || n <= 0) {
        return false;
    }
    // The lambda hands over the coordinates, so this and PuntoEnPoligono3D follow the same
    // crossing rule whatever the vertex type.
    return CruzaPoligono(n, x, z, [poligono](int i, float* u, float* v) {
        *u = poligono[i].x;
        *v = poligono[i].z;
    });
}

bool PuntoEnPoligono3D(const TVector3* vertices, int n, float x, float z) {
    if (!vertices || n <= 0) {
        return false;
    }
    return CruzaPoligono(n, x, z, [vertices](int i, float* u, float* v) {
        *u = vertices[i].x;
        *v = vertices[i].z;
    });
}

bool PuntoEnPoligono2DExacto(const TVector2D* poligono, int n, float x, float z) {
    if (!poligono || n <= 0) {
        return false;
    }
    // Start at a vertex off the ray's line, so that a vertex lying on the ray is always judged
    // by the two edges that meet there.
    int inicio = 0;
    while (inicio < n && poligono[inicio].z == z) {
        inicio++;
    }
    // Every vertex lies on the ray's line, so the polygon encloses no area.
    if (inicio == n) {
        return false;
    }
    int cuenta = 0;
    bool pendiente = false;  // a counted edge ended on the ray
    bool veniaDeArriba = false;
    for (int k = 0; k < n; k++) {
        const TVector2D& a = poligono[(inicio + k) % n];
        const TVector2D& b = poligono[(inicio + k + 1) % n];
        // Level edges are skipped without clearing pendiente, so a flat run along the ray is
        // settled by the next sloping edge.
        if (a.z == b.z) {
            continue;
        }
        if (pendiente) {
            // Back to the side it came from: a touch, counted twice; otherwise one crossing.
            pendiente = false;
            // Edges going from above down to the ray and back up add 2 and leave the parity alone;
            // going on below adds 1. The last edge ends at inicio, off the line, so nothing is
            // left pending after the loop.
            if ((b.z > z) == veniaDeArriba) {
                cuenta++;
            }
            continue;
        }
        float minZ = a.z < b.z ? a.z : b.z;
        float maxZ = a.z < b.z ? b.z : a.z;
        if (z < minZ || z > maxZ) {
            continue;
        }
        // An end lying on the ray gives its own x, free of the rounding that interpolation could
        // add.
        float xCruce = b.z == z   ? b.x
                       : a.z == z ? a.x
                                  : a.x + (z - a.z) * (b.x - a.x) / (b.z - a.z);
        if (xCruce < x) {
            continue;
        }
        cuenta++;
        if (b.z == z) {
            pendiente = true;
            veniaDeArriba = a.z > z;
        }
    }
    return cuenta % 2 == 1;
}

bool PoligonosSeSolapan2D(const TVector2D* a, int n, const TVector2D* b, int m) {
    if (!a || !b || n <= 0 || m <= 0) {
        return false;
    }
    // Looks for an edge of pol with the whole of otro on its non-negative side. Both polygons must
    // be wound so that their own interior gives negative products. A product of 0 counts as
    // outside, so polygons that merely share an edge do not overlap.
    auto separa = [](const TVector2D* pol, int np, const TVector2D* otro, int no) {
        for (int i = 0; i < np; i++) {
            const TVector2D& v = pol[i];
            TVector2D borde = pol[(i + 1) % np].Diferencia(v);
            bool todos = true;
            for (int j = 0; j < no && todos; j++) {
                todos = borde.ProductoCruzado(otro[j].Diferencia(v)) >= 0.0f;
            }
            if (todos) {
                return true;
            }
        }
        return false;
    };
    // The separating line may run along an edge of either polygon, so both sets of edges are
    // tried.
    return !separa(a, n, b, m) && !separa(b, m, a, n);
}

// Two long bars crossing like a plus sign hold none of each other's vertices and give false.
bool PoligonosConVerticesDentro(const TVector2D* a, int n, const TVector2D* b, int m) {
    for (int i = 0; i < n; i++) {
        if (PuntoEnPoligono2D(b, m, a[i].x, a[i].z)) {
            return true;
        }
    }
    for (int j = 0; j < m; j++) {
        if (PuntoEnPoligono2D(a, n, b[j].x, b[j].z)) {
            return true;
        }
    }
    return false;
}

namespace {

bool CajasSeTocan(const TVector2D* poligono, int n, const TVector2D& minimo,
                  const TVector2D& maximo) {
    // Reads the first vertex unconditionally, so the caller must have ruled out n = 0.
    TVector2D lo = poligono[0], hi = poligono[0];
    for (int i = 1; i < n; i++) {
        lo = {std::fmin(lo.x, poligono[i].x), std::fmin(lo.z, poligono[i].z)};
        hi = {std::fmax(hi.x, poligono[i].x), std::fmax(hi.z, poligono[i].z)};
    }
    return !(lo.x > maximo.x || hi.x < minimo.x || lo.z > maximo.z || hi.z < minimo.z);
}

bool DentroDeRectangulo(const TVector2D& p, const TVector2D& minimo, const TVector2D& maximo) {
    return p.x >= minimo.x && p.x <= maximo.x && p.z >= minimo.z && p.z <= maximo.z;
}

// Where the edge a + t e (t in [0, 1]) meets the line where coordinate eje (0 x, 1 z) equals
// valor: the other coordinate there. False when the edge has no extent along eje or misses.
bool CorteBorde(const TVector2D& a, const TVector2D& e, int eje, float valor, float* otro) {
    float extension = eje == 0 ? e.x : e.z;
    // This keeps the division below from blowing up on an edge almost parallel to the side; a NaN
    // extension is refused too.
    if (!(std::fabs(extension) > 1e-6f)) {
        return false;
    }
    float t = (valor - (eje == 0 ? a.x : a.z)) / extension;
    if (!EnUnidad(t)) {
        return false;
    }
    *otro = eje == 0 ? a.z + t * e.z : a.x + t * e.x;
    return true;
}

// The code of one edge against the rectangle's sides, 0 when it gives none.
int CodigoBorde(const TVector2D& a, const TVector2D& b, const TVector2D& minimo,
                const TVector2D& maximo) {
    TVector2D e = b.Diferencia(a);
    float corte;
    // For a rectangle from (0,0) to (10,10) and an edge from (5,-5) to (5,15), t is 0.25 and corte
    // is 5, so the code is 4 although the edge also crosses the top.
    if (CorteBorde(a, e, 1, minimo.z, &corte)) {
        if (corte >= minimo.x && corte <= maximo.x) {
            return 4;
        }
    } else if (CorteBorde(a, e, 1, maximo.z, &corte) && corte >= minimo.x &&
               corte <= maximo.x) {
        return 3;
    }
    if (CorteBorde(a, e, 0, minimo.x, &corte) && corte >= minimo.z && corte <= maximo.z) {
        return 5;
    }
    return 0;
}

}  // namespace

int PoligonoYRectangulo(const TVector2D* poligono, int n, const TVector2D& minimo,
                        const TVector2D& maximo) {
    if (!poligono || n <= 0 || !CajasSeTocan(poligono, n, minimo, maximo)) {
        return 0;
    }
    // The order of the tests sets the priority of the codes: a polygon that holds this corner and
    // also has a vertex inside the rectangle gives 1, not 2. One that covers the whole rectangle
    // is caught here as well.
    if (PuntoEnPoligono2D(poligono, n, minimo.x, minimo.z)) {
        return 1;
    }
    for (int i = 0; i < n; i++) {
        if (DentroDeRectangulo(poligono[i], minimo, maximo)) {
            return 2;
        }
    }
    for (int i = 0; i < n; i++) {
        // The first edge in array order that gives a code decides the result.
        int codigo = CodigoBorde(poligono[i], poligono[(i + 1) % n], minimo, maximo);
        if (codigo != 0) {
            return codigo;
        }
    }
    return 0;
}

uint32_t ColorARGBDesde12Bits(uint32_t c) {
    uint32_t r = (c >> 8) & 0xF, g = (c >> 4) & 0xF, b = c & 0xF;
    // Multiplying by 17 repeats the hex digit, so 0 stays 0 and 0xF becomes 0xFF. For example,
    // 0xF80 gives 0xFFFF8800; bits above the lowest 12 are ignored.
    return 0xFF000000u | (r * 17) << 16 | (g * 17) << 8 | b * 17;
}
