#include "base/Plano.h"

#include <cmath>

#include "base/PoligonoInterno.h"

namespace {

// The normal (b - a) x (c - b), unit length when it is at least 1e-6 long, else (0, 0, 0).
TVector3 NormalTriangulo(const TVector3& a, const TVector3& b, const TVector3& c) {
    return b.Restar(a).ProductoVectorial(c.Restar(b)).Normalizado(1e-6f);
}

// The ray's parameter where it meets the plane through a with normal n; false when the ray runs
// nearly parallel to it.
bool ParametroEnPlano(const TVector3& n, const TVector3& a, const TVector3& o, const TVector3& dir,
                      float* t) {
    float den = n.ProductoEscalar(dir);
    if (std::fabs(den) < 1e-6f) {
        return false;
    }
    *t = (n.ProductoEscalar(a) - n.ProductoEscalar(o)) / den;
    return true;
}

// The two coordinates kept when the normal's largest axis is dropped: (y, z), (z, x) or (x, y).
struct TProyeccion {
    int u;
    int v;

    explicit TProyeccion(const TVector3& n) {
        float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        int eliminado = ax >= ay ? 0 : 1;
        if (az > (eliminado == 0 ? ax : ay)) {
            eliminado = 2;
        }
        u = (eliminado + 1) % 3;
        v = (eliminado + 2) % 3;
    }
    static float Componente(const TVector3& p, int eje) {
        return eje == 0 ? p.x : (eje == 1 ? p.y : p.z);
    }
    float U(const TVector3& p) const { return Componente(p, u); }
    float V(const TVector3& p) const { return Componente(p, v); }
};

// Barycentric test of the hit h in the triangle, in the two kept coordinates.
bool DentroDeTriangulo(const TProyeccion& pr, const TVector3& a, const TVector3& b,
                       const TVector3& c, const TVector3& h) {
    TVector3 a0 = h.Restar(a), a1 = b.Restar(a), a2 = c.Restar(a);
    float a0u = pr.U(a0), a0v = pr.V(a0), a1u = pr.U(a1), a1v = pr.V(a1);
    float a2u = pr.U(a2), a2v = pr.V(a2);
    float alfa, beta;
    if (std::fabs(a1u) >= 1e-6f) {
        beta = (a1u * a0v - a1v * a0u) / (a1u * a2v - a1v * a2u);
        if (!(beta >= 0.0f && beta <= 1.0f)) {
            return false;
        }
        alfa = (a0u - a2u * beta) / a1u;
    } else {
        beta = a0u / a2u;
        if (!(beta >= 0.0f && beta <= 1.0f)) {
            return false;
        }
        alfa = (a0v - a2v * beta) / a1v;
    }
    return alfa >= 0.0f && alfa + beta <= 1.0f;
}

}  // namespace

void TPlano::DesdeTresPuntos(const TVector3& a, const TVector3& b, const TVector3& c) {
    normal = NormalTriangulo(a, b, c);
    d = -normal.ProductoEscalar(a);
}

bool TPlano::IntersectarRecta(const TVector3& p, const TVector3& dir, TVector3* out) const {
    float g = normal.ProductoEscalar(dir);
    if (g == 0.0f) {
        return false;
    }
    float t = -(normal.ProductoEscalar(p) + d) / g;
    *out = p.Sumar(dir.Escalar(t));
    return true;
}

void TPlano::Copiar(const TPlano& otro) { *this = otro; }

bool IntersectarRayoTriangulo(const TVector3& a, const TVector3& b, const TVector3& c,
                              const TVector3& o, const TVector3& dir, TVector3* out) {
    TVector3 n = NormalTriangulo(a, b, c);
    float t;
    if (!ParametroEnPlano(n, a, o, dir, &t) || !(t > 0.0f)) {
        return false;
    }
    TVector3 h = o.Sumar(dir.Escalar(t));
    *out = h;
    return DentroDeTriangulo(TProyeccion(n), a, b, c, h);
}

bool IntersectarRayoPoligono(int n, const TVector3* vertices, const TVector3& o,
                             const TVector3& dir, float maxT, TVector3* punto, float* t) {
    if (!vertices || n < 3) {
        return false;
    }
    TVector3 normal = NormalTriangulo(vertices[0], vertices[1], vertices[2]);
    float tHit;
    if (!ParametroEnPlano(normal, vertices[0], o, dir, &tHit) || !(tHit > 0.0f) ||
        !(tHit <= maxT)) {
        return false;
    }
    TVector3 h = o.Sumar(dir.Escalar(tHit));
    *punto = h;
    *t = tHit;
    TProyeccion pr(normal);
    return CruzaPoligono(n, pr.U(h), pr.V(h), [&](int i, float* u, float* v) {
        *u = pr.U(vertices[i]);
        *v = pr.V(vertices[i]);
    });
}
