/*
 * Turns the two ends of a wall walkway into line data and answers nearest-point and rotation
 * queries; the ends must be set through PonerExtremos, or the deltas and normal that
 * DarPuntoCercano uses go stale.
 */
#include "map/SegmentoMuralla.h"

#include <cmath>

#include "base/Geometria.h"
#include "base/Trigonometria.h"

namespace {

constexpr float kLongitudMinima = 1e-6f;

}  // namespace

void CSegmentoMuralla::PonerExtremos(const TVector2D& a, const TVector2D& b) {
    extremoA = a;
    extremoB = b;
    dx = b.x - a.x;
    dy = b.z - a.z;
    angulo = ArcoTangente2(dy, dx);
    normal = CrearVector2D(-dy, dx);
    float longitud = std::sqrt(dx * dx + dy * dy);
    direccion = longitud < kLongitudMinima ? CrearVector2D(0.0f, 0.0f)
                                           : CrearVector2D(dx / longitud, dy / longitud);
    // The normal keeps the segment's length, so normal . X + c is the signed distance times that
    // length.
    c = -normal.ProductoEscalar(a);
}

TVector2D CSegmentoMuralla::DarPuntoCercano(const TVector2D& punto) const {
    TVector2D pie;
    if (!IntersectarRectas2D(extremoA, CrearVector2D(dx, dy), punto, normal, &pie)) {
        return extremoA;
    }
    TVector2D haciaA = pie.Diferencia(extremoA);
    TVector2D haciaB = pie.Diferencia(extremoB);
    // From a foot between the ends the two vectors point opposite ways: with ends at 0 and 10,
    // foot 4 gives 4 * -6 = -24, while foot 12 gives 12 * 2 = 24.
    if (haciaA.x * haciaB.x + haciaA.z * haciaB.z <= 0.0f) {
        return pie;
    }
    return haciaA.ModuloCuadrado() <= haciaB.ModuloCuadrado() ? extremoA : extremoB;
}

TVector2D CSegmentoMuralla::RotarAlrededor(float giro) const {
    float ox = extremoA.x - pivote.x;
    float oy = extremoA.z - pivote.z;
    float cs = Coseno(giro);
    float sn = Seno(giro);
    return CrearVector2D(pivote.x + (ox * cs - oy * sn), pivote.z + (oy * cs + ox * sn));
}
