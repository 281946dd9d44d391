/*
 * Checks a spline through 3D keys with optional key times and optional shape parameters. Construir
 * turns the keys into segments, one fewer than the keys; BuscarTramo maps a time to a segment and
 * a position u from 0 to 1 inside it, and Evaluar gives the point there. The expected points come
 * from formulas written out here, so the spline is compared with independent arithmetic. Without
 * times the keys are spread evenly from 0 to 1.
 */
#include "base/Spline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/ConGestorMemoria.h"

namespace {

class SplineTest : public ConGestorMemoria {};

constexpr float kTol = 1e-5f;

void EsperarVector(const TVector3& a, const TVector3& b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// For splines that are already built only: Evaluar leaves its output untouched otherwise, and p
// would be returned without a value.
TVector3 Evaluar(const CSpline& s, float t) {
    TVector3 p;
    s.Evaluar(t, &p);
    return p;
}

// Catmull-Rom between p1 and p2 at u.
TVector3 CatmullRom(const TVector3& p0, const TVector3& p1, const TVector3& p2, const TVector3& p3,
                    float u) {
    // Works on one coordinate. At u = 0 only b is left, and at u = 1 the terms add up to c, so the
    // curve joins the two middle keys.
    auto c = [u](float a, float b, float c, float d) {
        return 0.5f * (2 * b + (-a + c) * u + (2 * a - 5 * b + 4 * c - d) * u * u +
                       (-a + 3 * b - 3 * c + d) * u * u * u);
    };
    return {c(p0.x, p1.x, p2.x, p3.x), c(p0.y, p1.y, p2.y, p3.y), c(p0.z, p1.z, p2.z, p3.z)};
}

TEST_F(SplineTest, DosClavesSonUnaRectaAVelocidadConstante) {
    const TVector3 claves[] = {{1, 2, 3}, {5, 0, -1}};
    CSpline s;
    ASSERT_EQ(s.Construir(2, claves, nullptr, nullptr), 0);
    ASSERT_EQ(s.DarNumTramos(), 1);
    for (float t : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f}) {
        // Halfway, for example, the point is the plain average of the keys: (3, 1, 1).
        EsperarVector(Evaluar(s, t), claves[0].Sumar(claves[1].Restar(claves[0]).Escalar(t)));
    }
}

TEST_F(SplineTest, SinParametrosPasaPorLasClavesConCatmullRom) {
    const TVector3 p[] = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 1, 2}, {6, 0, 0}};
    CSpline s;
    // One parameter vector serves all five keys. Zeros in it must give the ordinary Catmull-Rom
    // curve.
    const TVector3 ceros = {0, 0, 0};
    ASSERT_EQ(s.Construir(5, p, nullptr, &ceros), 0);
    for (int i = 0; i < 5; i++) {
        EsperarVector(Evaluar(s, i / 4.0f), p[i]);
    }
    // Inner segments follow Catmull-Rom.
    for (int i = 1; i < 3; i++) {
        // Segments 1 and 2 have a key on both sides, as the formula needs; the first and last
        // segments do not. With i = 1 and u = 0.5 the time is 1.5 / 4 = 0.375.
        for (float u : {0.25f, 0.5f, 0.8f}) {
            EsperarVector(Evaluar(s, (i + u) / 4.0f),
                          CatmullRom(p[i - 1], p[i], p[i + 1], p[i + 2], u));
        }
    }
}

TEST_F(SplineTest, FueraDeLasClavesSeQuedaEnLosExtremos) {
    const TVector3 p[] = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}};
    const float tiempos[] = {2.0f, 3.0f, 5.0f};
    CSpline s;
    ASSERT_EQ(s.Construir(3, p, tiempos, nullptr), 0);
    EXPECT_EQ(s.DarUltimoTiempo(), 5.0f);
    EsperarVector(Evaluar(s, -10.0f), p[0]);
    EsperarVector(Evaluar(s, 2.0f), p[0]);
    EsperarVector(Evaluar(s, 3.0f), p[1]);
    EsperarVector(Evaluar(s, 5.0f), p[2]);
    EsperarVector(Evaluar(s, 99.0f), p[2]);
    int tramo;
    float u;
    // Time 4 lies between the keys at 3 and 5, so u = (4 - 3) / (5 - 3) = 0.5 in segment 1.
    s.BuscarTramo(4.0f, &tramo, &u);
    EXPECT_EQ(tramo, 1);
    EXPECT_NEAR(u, 0.5f, kTol);
    // Times outside the keys are clamped: before the first key to the start of segment 0, after
    // the last to the end of the final segment.
    s.BuscarTramo(1.0f, &tramo, &u);
    EXPECT_EQ(tramo, 0);
    EXPECT_EQ(u, 0.0f);
    s.BuscarTramo(7.0f, &tramo, &u);
    EXPECT_EQ(tramo, 1);
    EXPECT_EQ(u, 1.0f);
}

TEST_F(SplineTest, TensionUnoDaTangentesNulas) {
    // Tension 1 zeroes every tangent: a Hermite ease between the keys, still through them.
    const TVector3 p[] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    // The tension is the x component.
    const TVector3 tcb = {1.0f, 0.0f, 0.0f};
    CSpline s;
    ASSERT_EQ(s.Construir(3, p, nullptr, &tcb), 0);
    // Each of the two segments lasts 0.5, so this is u = 0.5, where the ease gives 0.75 - 0.25 =
    // 0.5 of the way to x = 2.
    EsperarVector(Evaluar(s, 0.25f), {1.0f, 0.0f, 0.0f});
    const float u = 0.25f;  // t = 0.125 in the first segment
    // Here the ease gives 0.1875 - 0.03125 = 0.15625, so x = 0.3125.
    EsperarVector(Evaluar(s, 0.125f), {2.0f * (3 * u * u - 2 * u * u * u), 0.0f, 0.0f});
}

TEST_F(SplineTest, ClavesDelMismoTiempoNoDanNaN) {
    const TVector3 p[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    // The first and last segments last no time at all, so dividing by their length would give NaN.
    const float tiempos[] = {0.0f, 0.0f, 1.0f, 1.0f};
    CSpline s;
    ASSERT_EQ(s.Construir(4, p, tiempos, nullptr), 0);
    for (float t : {-1.0f, 0.0f, 0.3f, 0.7f, 1.0f, 2.0f}) {
        TVector3 v = Evaluar(s, t);
        EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z)) << t;
    }
    // Both of the first two keys sit at time 0, and the earlier one is the answer.
    EsperarVector(Evaluar(s, 0.0f), p[0]);
    EsperarVector(Evaluar(s, 0.5f), p[1].Sumar(p[2]).Escalar(0.5f));
}

TEST_F(SplineTest, UnTiempoNoNumericoSeQuedaEnLosTramos) {
    const TVector3 p[] = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}};
    const float nan = std::nanf("");
    // Every ordered comparison with NaN is false, so a search by comparisons could run past the
    // end. The test asks only for a valid segment index, not for a particular point.
    const float tiemposRotos[] = {0.0f, nan, nan};
    CSpline rota;
    ASSERT_EQ(rota.Construir(3, p, tiemposRotos, nullptr), 0);
    CSpline sana;
    ASSERT_EQ(sana.Construir(3, p, nullptr, nullptr), 0);
    struct Caso {
        const CSpline* spline;
        float t;
    };
    for (const Caso& caso : {Caso{&rota, 0.5f}, Caso{&sana, nan}}) {
        // Starts out of range, so a BuscarTramo that wrote nothing would fail the check.
        int tramo = -1;
        float u = 0.0f;
        caso.spline->BuscarTramo(caso.t, &tramo, &u);
        EXPECT_GE(tramo, 0);
        EXPECT_LT(tramo, caso.spline->DarNumTramos());
    }
}

TEST_F(SplineTest, CopiarYReconstruir) {
    const TVector3 p[] = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}};
    CSpline s, copia;
    // One key makes no segment, so the build is refused.
    EXPECT_EQ(s.Construir(1, p, nullptr, nullptr), 1);
    EXPECT_FALSE(s.EstaConstruida());
    TVector3 intacto = {7, 7, 7};
    s.Evaluar(0.5f, &intacto);
    EsperarVector(intacto, {7, 7, 7}, 0.0f);

    ASSERT_EQ(s.Construir(3, p, nullptr, nullptr), 0);
    ASSERT_EQ(copia.Copiar(s), 0);
    ASSERT_EQ(s.Construir(2, p, nullptr, nullptr), 0);  // rebuilding frees the old segments
    // The copy owns its segments: it still has two after the source was rebuilt with one.
    EXPECT_EQ(copia.DarNumTramos(), 2);
    EsperarVector(Evaluar(copia, 0.5f), p[1]);
    copia.Liberar();
    EXPECT_FALSE(copia.EstaConstruida());
}

}  // namespace
