/*
 * Checks the plane geometry helpers on figures small enough to work out by hand: angles, lines and
 * segments, circles, polygons, 12-bit colours, polylines held in CLista, and planes and rays in
 * space. Most tests run a table of cases through one function and compare within kTol. Many
 * functions return whether there is a hit and write the point or parameter through pointers, and
 * several write these even when they return false, which the tests pin down too. Some take a
 * second point and others a direction in the same place, so the worked numbers show which is
 * meant.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/ConGestorMemoria.h"
#include "base/Geometria.h"
#include "base/Plano.h"
#include "base/Polilinea.h"

namespace {

// Wide enough for float rounding in coordinates of a few units, which is what the cases use.
constexpr float kTol = 1e-5f;

TVector2D V(float x, float z) { return CrearVector2D(x, z); }

// The expectations are not fatal, so a wrong point does not stop the rest of the calling test.
void EsperarPunto(const TVector2D& a, const TVector2D& b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The unit square, clockwise in (x, z) (interior on the right of every edge).
const TVector2D kCuadrado[] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};

TEST(AnguloTest, Normalizar) {
    // The last two fields are the expected results of the two functions for the same input.
    struct Caso {
        float entrada, pi, dosPi;
    };
    // The turn removed is 6.283184, slightly less than two pi, and the expected values are built
    // with that same number. For 20, three turns go: 20 - 18.849552 = 1.150448, which lies in both
    // ranges.
    const Caso casos[] = {
        {3.1415925f, 3.1415925f, 3.1415925f},
        {3.1416f, 3.1416f - 6.283184f, 3.1416f},
        {-3.1416f, -3.1416f + 6.283184f, -3.1416f + 6.283184f},
        {6.283185f, 6.283185f - 6.283184f, 6.283185f - 6.283184f},
        {-0.5f, -0.5f, -0.5f + 6.283184f},
        {20.0f, 20.0f - 3 * 6.283184f, 20.0f - 3 * 6.283184f},
    };
    for (const Caso& c : casos) {
        // Two copies, because each function changes its argument in place.
        float a = c.entrada, b = c.entrada;
        NormalizarAnguloPi(&a);
        NormalizarAngulo2Pi(&b);
        EXPECT_FLOAT_EQ(a, c.pi) << c.entrada;
        EXPECT_FLOAT_EQ(b, c.dosPi) << c.entrada;
    }
    // Just above pi the angle moves to the other end of the range: 3.1416 - 6.283184 = -3.141584.
    float turno = 3.1416f;
    NormalizarAnguloPi(&turno);
    EXPECT_NEAR(turno, -3.141584f, 1e-6f);
    float completo = 6.283185f;
    NormalizarAngulo2Pi(&completo);
    // Neighbouring floats near 6.28 are almost 5e-7 apart, so the remainder cannot be matched more
    // closely than that.
    EXPECT_NEAR(completo, 1e-6f, 5e-7f);
    EXPECT_GT(completo, 0.0f);
}

TEST(AnguloTest, AngulosEnormesTerminan) {
    // Past 2^27 a float does not change when a turn is subtracted.
    for (float grande : {1e9f, -3e12f}) {
        float a = grande, b = grande;
        NormalizarAnguloPi(&a);
        NormalizarAngulo2Pi(&b);
        // Only the range is checked. At 1e9 neighbouring floats are 64 apart, about ten turns, so
        // no particular angle could be expected.
        EXPECT_LE(std::fabs(a), kPi + 1e-6f);
        EXPECT_GE(b, 0.0f);
        EXPECT_LE(b, kDosPi);
    }
}

TEST(AnguloTest, DistanciaYCurva) {
    // The plain difference is 6.1, more than half a turn, so the other way round is taken:
    // 6.283184 - 6.1 = 0.183184.
    EXPECT_NEAR(DistanciaAngular(0.1f, 6.2f), 0.183184f, 1e-5f);
    EXPECT_NEAR(DistanciaAngular(1.0f, 2.5f), 1.5f, 1e-6f);
    EXPECT_NEAR(AnguloEntreVectores2D(V(1, 0), V(0, 1)), 1.5707964f, 1e-6f);
    // A dot product that rounds past 1 still gives 0, not NaN.
    TVector2D u = V(0.6f, 0.8f);
    EXPECT_EQ(AnguloEntreVectores2D(u, u), 0.0f);

    // The result depends on a / b. The cases fit a line up to 0.7 at ratio 1, then 0.15 more per
    // unit up to 1.0 at ratio 3, where it stays.
    struct Caso {
        float a, b, esperado;
    };
    for (const Caso& c : {Caso{5, 10, 0.35f}, Caso{10, 10, 0.7f}, Caso{20, 10, 0.85f},
                          Caso{30, 10, 1.0f}, Caso{31, 10, 1.0f}}) {
        EXPECT_NEAR(CurvaProporcion(c.a, c.b), c.esperado, 1e-6f) << c.a;
    }
}

TEST(RectaTest, Intersecciones) {
    TVector2D p;
    // Each line is a point and a direction: from (0, 0) along (1, 1) and from (2, 0) along (0, 1)
    // they meet at (2, 2). The next call has equal directions, so there is no point.
    ASSERT_TRUE(IntersectarRectas2D(V(0, 0), V(1, 1), V(2, 0), V(0, 1), &p));
    EsperarPunto(p, V(2, 2));
    EXPECT_FALSE(IntersectarRectas2D(V(0, 0), V(1, 1), V(2, 0), V(2, 2), &p));

    float t, s;
    // Here each line is given by two points, not by a direction. The meeting point (1, 0) lies a
    // quarter of the way along the first and halfway along the second.
    ASSERT_TRUE(IntersectarRectasParam(V(0, 0), V(4, 0), V(1, -1), V(1, 1), &p, &t, &s));
    EsperarPunto(p, V(1, 0));
    EXPECT_NEAR(t, 0.25f, kTol);
    EXPECT_NEAR(s, 0.5f, kTol);
    // Beyond both segments: the lines still meet.
    ASSERT_TRUE(IntersectarRectasParam(V(0, 0), V(1, 0), V(3, 1), V(4, 2), &p, &t, &s));
    EsperarPunto(p, V(2, 0));
    EXPECT_NEAR(t, 2.0f, kTol);
    // Negative because the point lies before the start of the second line: (3, 1) - (1, 1) = (2,
    // 0).
    EXPECT_NEAR(s, -1.0f, kTol);
    EXPECT_FALSE(IntersectarRectasParam(V(0, 0), V(1, 0), V(0, 1), V(1, 1), &p, &t, &s));
}

TEST(RectaTest, Segmentos) {
    struct Caso {
        TVector2D p1, p2, q1, q2;
        bool corta;
        float t;
    };
    const Caso casos[] = {
        {V(0, 0), V(2, 2), V(0, 2), V(2, 0), true, 0.5f},
        {V(0, 0), V(1, 0), V(1, -1), V(1, 1), true, 1.0f},   // touching at an end
        {V(0, 0), V(1, 0), V(2, -1), V(2, 1), false, 0.0f},  // the lines meet past p2
        {V(0, 0), V(1, 0), V(0.5f, 0.5f), V(0.5f, 2), false, 0.0f},
        {V(0, 0), V(1, 0), V(0, 1), V(1, 1), false, 0.0f},  // parallel
    };
    for (const Caso& c : casos) {
        TVector2D p;
        // No case expects -7, so a cut that left t unwritten would be noticed.
        float t = -7.0f;
        ASSERT_EQ(IntersectarSegmentos2D(c.p1, c.p2, c.q1, c.q2, &p, &t), c.corta);
        if (c.corta) {
            EXPECT_NEAR(t, c.t, kTol);
            // Recomputes the point from t, so point and parameter must agree with each other.
            EsperarPunto(p, c.p1.Sumar(c.p2.Diferencia(c.p1).Escalar(c.t)));
        }
    }
}

TEST(RectaTest, RayoContraSegmento) {
    // The first two points are the ends of the segment, the next two the origin and direction of
    // the ray. The expected point has no meaning where there is no cut.
    struct Caso {
        TVector2D a, b, o, d;
        bool corta;
        TVector2D punto;
    };
    const Caso casos[] = {
        {V(2, -1), V(2, 1), V(0, 0), V(1, 0), true, V(2, 0)},   // segment without x extent
        {V(-1, 3), V(1, 3), V(0, 0), V(0, 1), true, V(0, 3)},
        {V(2, -1), V(2, 1), V(0, 0), V(-1, 0), false, V(0, 0)},  // behind the ray
        {V(2, 1), V(2, 3), V(0, 0), V(1, 0), false, V(0, 0)},    // past the segment's end
        {V(0, 1), V(4, 1), V(0, 0), V(1, 0), false, V(0, 0)},    // parallel
    };
    for (const Caso& c : casos) {
        TVector2D p;
        ASSERT_EQ(IntersectarRayoSegmento2D(c.a, c.b, c.o, c.d, &p), c.corta);
        if (c.corta) {
            EsperarPunto(p, c.punto);
        }
    }
}

TEST(RectaTest, ProyeccionYDistancias) {
    TVector2D p;
    float t, d2;
    ASSERT_TRUE(ProyectarPuntoEnRecta2D(V(0, 0), V(4, 0), V(1, 3), &p, &t));
    EsperarPunto(p, V(1, 0));
    EXPECT_NEAR(t, 0.25f, kTol);
    // The ends are 0.0005 apart, which already counts as too short to give a direction.
    EXPECT_FALSE(ProyectarPuntoEnRecta2D(V(1, 1), V(1, 1.0005f), V(0, 0), &p, &t));

    // The result lies 3 from the second point on the way to the first: 2 + 3 = 5.
    PuntoHaciaADistancia(V(10, 0), V(2, 0), 3.0f, &p);
    EsperarPunto(p, V(5, 0));
    // Equal points give no direction, so the point itself comes back. The call after it shows that
    // a null result pointer is tolerated.
    PuntoHaciaADistancia(V(2, 0), V(2, 0), 3.0f, &p);
    EsperarPunto(p, V(2, 0));
    PuntoHaciaADistancia(V(2, 0), V(2, 0), 3.0f, nullptr);

    // Before, along and after the segment (0,0)-(2,0).
    struct Caso {
        TVector2D p;
        float t, dist2;
        TVector2D cercano;
    };
    for (const Caso& c : {Caso{V(-1, 1), -0.5f, 2.0f, V(0, 0)}, Caso{V(1, 2), 0.5f, 4.0f, V(1, 0)},
                          Caso{V(4, 0), 2.0f, 4.0f, V(2, 0)}}) {
        // The two points differ outside the segment. For (-1, 1) the foot of the perpendicular is
        // (-1, 0) with t = -0.5, but the squared distance is measured to the end (0, 0): 1 + 1 =
        // 2.
        TVector2D pie, cercano;
        ASSERT_TRUE(DistanciaCuadradoPuntoSegmento2D(c.p, V(0, 0), V(2, 0), &pie, &t, &d2));
        EXPECT_NEAR(t, c.t, kTol);
        EXPECT_NEAR(d2, c.dist2, kTol);
        EsperarPunto(pie, V(c.p.x, 0));
        ASSERT_TRUE(PuntoMasCercanoEnSegmento2D(c.p, V(0, 0), V(2, 0), &cercano, &d2));
        EsperarPunto(cercano, c.cercano);
        EXPECT_NEAR(DistanciaPuntoSegmento2D(c.p, V(0, 0), V(2, 0)), std::sqrt(c.dist2), kTol);
    }
    // A segment of no length: no perpendicular, but the distance to its point.
    TVector2D pie;
    // False means that there is no foot or t to use; the squared distance is still written, 9 + 16
    // = 25.
    EXPECT_FALSE(DistanciaCuadradoPuntoSegmento2D(V(3, 4), V(0, 0), V(0, 0), &pie, &t, &d2));
    EXPECT_NEAR(d2, 25.0f, kTol);
    EXPECT_NEAR(DistanciaPuntoSegmento2D(V(3, 4), V(0, 0), V(0, 0)), 5.0f, kTol);
}

TEST(RectaTest, SegmentoCercaDePunto) {
    TVector2D p;
    // The limit is a squared distance: 0.25 allows 0.5 units. Beside the segment, exactly 0.5 is
    // accepted and 0.6 is not.
    ASSERT_TRUE(SegmentoCercaDePunto2D(V(1, 0.5f), V(0, 0), V(2, 0), 0.25f, &p));
    EsperarPunto(p, V(1, 0));
    EXPECT_FALSE(SegmentoCercaDePunto2D(V(1, 0.6f), V(0, 0), V(2, 0), 0.25f, &p));
    // 0.3 past the end is near because 0.09 is below 0.25, and the point reported is the end
    // itself.
    ASSERT_TRUE(SegmentoCercaDePunto2D(V(-0.3f, 0), V(0, 0), V(2, 0), 0.25f, &p));
    EsperarPunto(p, V(0, 0));
    ASSERT_TRUE(SegmentoCercaDePunto2D(V(2.3f, 0), V(0, 0), V(2, 0), 0.25f, &p));
    EsperarPunto(p, V(2, 0));
    // Past an end the limit itself is excluded: 0.5 squared is exactly 0.25 and is refused,
    // although the same distance beside the segment is accepted.
    EXPECT_FALSE(SegmentoCercaDePunto2D(V(2.5f, 0), V(0, 0), V(2, 0), 0.25f, &p));
    // A segment of no length is its point: near only when the point is.
    EXPECT_TRUE(SegmentoCercaDePunto2D(V(0.1f, 0), V(0, 0), V(0, 0), 0.25f, &p));
    EXPECT_FALSE(SegmentoCercaDePunto2D(V(9, 9), V(0, 0), V(0, 0), 0.25f, &p));
}

TEST(CirculoTest, SegmentosYRayos) {
    const TVector2D c = V(5, 0);
    float t;
    // From outside: the nearer crossing; from inside: the far one; short of it: none.
    ASSERT_TRUE(SegmentoCortaCirculo(V(0, 0), V(10, 0), c, 1.0f, &t));
    EXPECT_NEAR(t, 0.4f, kTol);
    ASSERT_TRUE(SegmentoCortaCirculo(V(5, 0), V(10, 0), c, 1.0f, &t));
    // From the centre, the exit at x = 6 is 1 unit away along a displacement of 10; with (10, 0)
    // as an end point it would be 0.2.
    EXPECT_NEAR(t, 0.1f, kTol);
    EXPECT_FALSE(SegmentoCortaCirculo(V(0, 0), V(3, 0), c, 1.0f, &t));
    EXPECT_FALSE(SegmentoCortaCirculo(V(0, 2), V(10, 0), c, 1.0f, &t));

    ASSERT_TRUE(RayoEntraEnCirculo(V(0, 0), V(10, 0), c, 1.0f, &t));
    EXPECT_NEAR(t, 0.4f, kTol);
    ASSERT_TRUE(RayoEntraEnCirculo(V(5, 0), V(2, 0), c, 1.0f, &t));
    // Starting inside, the way out counts as the hit: 1 unit along a direction of length 2.
    EXPECT_NEAR(t, 0.5f, kTol);
    EXPECT_FALSE(RayoEntraEnCirculo(V(0, 0), V(4, 0), c, 1.0f, &t));  // at |d| exactly
    EXPECT_FALSE(RayoEntraEnCirculo(V(0, 0), V(0, 0), c, 1.0f, &t));
    EXPECT_FALSE(RayoEntraEnCirculo(V(7, 0), V(3, 0), c, 1.0f, &t));  // circle behind

    // The entry distance is measured along the unit direction.
    float e;
    // The direction has length 10, yet the result is the distance from 3.5 to 4, not a fraction of
    // it.
    ASSERT_TRUE(EntradaEnCirculo(V(3.5f, 0), V(10, 0), c, 1.0f, &e));
    EXPECT_NEAR(e, 0.5f, kTol);
    EXPECT_FALSE(EntradaEnCirculo(V(0, 0), V(10, 0), c, 1.0f, &e));
    // The distance is written although the call returned false, so the return value must be
    // checked before using it.
    EXPECT_NEAR(e, 4.0f, kTol);
    EXPECT_FALSE(EntradaEnCirculo(V(0, 3), V(10, 0), c, 1.0f, &e));
}

TEST(CirculoTest, TocaRectanguloPorIgualEnLasCuatroEsquinas) {
    const TVector2D minimo = V(0, 0), maximo = V(4, 2);
    const float r = 1.0f, eps = 1e-3f;
    // Scales the diagonal offsets below to length 1, so that d is the true distance from the
    // corner.
    const float diagonal = std::sqrt(0.5f);
    const TVector2D esquinas[] = {minimo, V(4, 0), maximo, V(0, 2)};
    const TVector2D fuera[] = {V(-1, -1), V(1, -1), V(1, 1), V(-1, 1)};
    for (int i = 0; i < 4; i++) {
        for (float d : {r - eps, r + eps}) {
            // Places the centre just inside or just outside the radius on the diagonal of each
            // corner. Both positions are only about 0.71 away on each axis, so a test that merely
            // widened the rectangle by the radius would accept both.
            TVector2D c = esquinas[i].Sumar(fuera[i].Escalar(diagonal * d));
            EXPECT_EQ(CirculoTocaRectangulo(minimo, maximo, c, r), d < r) << i << " " << d;
        }
    }
    // Beside an edge, and on the boundary with no radius.
    EXPECT_TRUE(CirculoTocaRectangulo(minimo, maximo, V(2, 2.9f), r));
    EXPECT_FALSE(CirculoTocaRectangulo(minimo, maximo, V(5.1f, 1), r));
    // The boundary belongs to the rectangle, so a circle of radius 0 on an edge or corner touches
    // it.
    EXPECT_TRUE(CirculoTocaRectangulo(minimo, maximo, V(4, 1), 0.0f));
    EXPECT_TRUE(CirculoTocaRectangulo(minimo, maximo, V(0, 2), 0.0f));
}

TEST(CirculoTest, TocaPoligono) {
    // Ten units long, so the middle of a long edge is 5 from any vertex. The centre (5, 1.8) is
    // outside and 0.8 from the edge, and is found only by measuring against edges as well as
    // vertices.
    const TVector2D largo[] = {V(0, 0), V(0, 1), V(10, 1), V(10, 0)};
    EXPECT_TRUE(CirculoTocaPoligono(largo, 4, V(5, 0.5f), 0.1f));    // centre inside
    EXPECT_TRUE(CirculoTocaPoligono(largo, 4, V(10.5f, 1.5f), 1));  // near a vertex
    EXPECT_TRUE(CirculoTocaPoligono(largo, 4, V(5, 1.8f), 1.0f));   // across a long edge
    EXPECT_FALSE(CirculoTocaPoligono(largo, 4, V(5, 2.2f), 1.0f));
    EXPECT_FALSE(CirculoTocaPoligono(nullptr, 0, V(0, 0), 1.0f));
}

TEST(PoligonoTest, PuntoEnPoligono) {
    struct Caso {
        float x, z;
        bool dentro;
    };
    // Counting one side only means that two squares sharing the edge x = 1 do not both claim the
    // point (1, 0.5): it belongs to the left one.
    const Caso casos[] = {
        {0.5f, 0.5f, true}, {1.5f, 0.5f, false}, {0.5f, -0.1f, false},
        // The vertical edges count on one side only: the left one is out, the right one in.
        {0.0f, 0.5f, false}, {1.0f, 0.5f, true},
    };
    TVector3 vertices[4];
    for (int i = 0; i < 4; i++) {
        // The same square at height 7; the height must play no part in the result.
        vertices[i] = CrearVector3(kCuadrado[i].x, 7.0f, kCuadrado[i].z);
    }
    for (const Caso& c : casos) {
        EXPECT_EQ(PuntoEnPoligono2D(kCuadrado, 4, c.x, c.z), c.dentro) << c.x << "," << c.z;
        EXPECT_EQ(PuntoEnPoligono3D(vertices, 4, c.x, c.z), c.dentro) << c.x << "," << c.z;
    }
    // A concave outline.
    const TVector2D u[] = {V(0, 0), V(0, 3), V(1, 3), V(1, 1), V(2, 1), V(2, 3), V(3, 3), V(3, 0)};
    // The gap between the two arms is inside the bounding box but outside the outline, with two
    // edges on either side of the point.
    EXPECT_FALSE(PuntoEnPoligono2D(u, 8, 1.5f, 2.0f));
    EXPECT_TRUE(PuntoEnPoligono2D(u, 8, 2.5f, 2.0f));
    EXPECT_FALSE(PuntoEnPoligono2D(nullptr, 0, 0.0f, 0.0f));
}

TEST(PoligonoTest, ExactoDistingueToqueDeCruce) {
    // Diamond: a ray from its centre leaves through the vertex (2, 0), a crossing.
    const TVector2D rombo[] = {V(0, -1), V(-1, 0), V(0, 1), V(1, 0)};
    const TVector2D rombo2[] = {V(0, -1), V(-2, 0), V(0, 1), V(2, 0)};
    // The neighbours of the vertex (1, 0) lie on opposite sides of the ray, so passing through it
    // counts as one crossing, not as one for each edge.
    EXPECT_TRUE(PuntoEnPoligono2DExacto(rombo, 4, 0.0f, 0.0f));
    EXPECT_TRUE(PuntoEnPoligono2DExacto(rombo2, 4, 0.5f, 0.0f));
    EXPECT_FALSE(PuntoEnPoligono2DExacto(rombo, 4, 1.5f, 0.0f));
    // A notch rises from the bottom edge to the tip (2, 1): a ray that touches the tip counts it
    // twice, so the side it is on does not change.
    const TVector2D pico[] = {V(0, 0), V(0, 2), V(4, 2), V(4, 0), V(3, 0), V(2, 1), V(1, 0)};
    // The tip counts twice and the right edge once: 3 is odd, inside. From (-1, 1) the left edge
    // is added, 4 in all, and the point is outside.
    EXPECT_TRUE(PuntoEnPoligono2DExacto(pico, 7, 1.0f, 1.0f));
    EXPECT_FALSE(PuntoEnPoligono2DExacto(pico, 7, -1.0f, 1.0f));
    EXPECT_FALSE(PuntoEnPoligono2DExacto(pico, 7, 2.0f, 0.5f));
    // The same with the crossing vertex as vertex 0.
    const TVector2D girado[] = {V(1, 0), V(0, -1), V(-1, 0), V(0, 1)};
    // The neighbour before vertex 0 is the last vertex, so the search for it has to wrap around.
    EXPECT_TRUE(PuntoEnPoligono2DExacto(girado, 4, 0.0f, 0.0f));
    // The count says 4, so the null pointer has to be checked by itself.
    EXPECT_FALSE(PuntoEnPoligono2DExacto(nullptr, 4, 0.0f, 0.0f));
}

TEST(PoligonoTest, Solapes) {
    const TVector2D cerca[] = {V(0.5f, 0.5f), V(0.5f, 1.5f), V(1.5f, 1.5f), V(1.5f, 0.5f)};
    const TVector2D lejos[] = {V(2, 0), V(2, 1), V(3, 1), V(3, 0)};
    const TVector2D junto[] = {V(1, 0), V(1, 1), V(2, 1), V(2, 0)};
    EXPECT_TRUE(PoligonosSeSolapan2D(kCuadrado, 4, cerca, 4));
    EXPECT_FALSE(PoligonosSeSolapan2D(kCuadrado, 4, lejos, 4));
    EXPECT_FALSE(PoligonosSeSolapan2D(kCuadrado, 4, junto, 4));  // sharing an edge only
    EXPECT_FALSE(PoligonosSeSolapan2D(kCuadrado, 0, cerca, 4));

    EXPECT_TRUE(PoligonosConVerticesDentro(kCuadrado, 4, cerca, 4));
    EXPECT_FALSE(PoligonosConVerticesDentro(kCuadrado, 4, lejos, 4));
    // A cross: overlapping, yet no vertex of either lies in the other.
    const TVector2D alto[] = {V(0.4f, -1), V(0.4f, 2), V(0.6f, 2), V(0.6f, -1)};
    const TVector2D ancho[] = {V(-1, 0.4f), V(-1, 0.6f), V(2, 0.6f), V(2, 0.4f)};
    // False therefore does not prove that two polygons are apart, only that no vertex of one is
    // inside the other.
    EXPECT_FALSE(PoligonosConVerticesDentro(alto, 4, ancho, 4));
    EXPECT_TRUE(PoligonosSeSolapan2D(alto, 4, ancho, 4));
}

TEST(PoligonoTest, PoligonoYRectangulo) {
    const TVector2D minimo = V(0, 0), maximo = V(10, 10);
    struct Caso {
        std::vector<TVector2D> poligono;
        int codigo;
    };
    // When several codes would fit, the earlier check decides. The polygon for code 1 also has its
    // vertex (5, 5) inside the rectangle, which alone would give 2, and the one for code 4 also
    // crosses z = 10. The polygon for code 3 meets that side just at its end (0, 10), so the ends
    // count.
    const Caso casos[] = {
        {{V(20, 20), V(20, 30), V(30, 30)}, 0},                  // boxes apart
        {{V(-5, -5), V(-5, 5), V(5, 5), V(5, -5)}, 1},           // min corner inside
        {{V(5, 5), V(5, 20), V(20, 20)}, 2},                     // a vertex inside
        {{V(4, -5), V(4, 15), V(6, 15), V(6, -5)}, 4},           // crosses z = min z
        {{V(-5, 5), V(5, 15), V(-5, 15)}, 3},                    // crosses z = max z only
        {{V(-5, 5), V(15, 5), V(15, 6), V(-5, 6)}, 5},           // crosses x = min x
        {{V(-5, -5), V(-5, 20), V(-1, 20)}, 0},                  // boxes overlap, shapes don't
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(PoligonoYRectangulo(c.poligono.data(), static_cast<int>(c.poligono.size()),
                                      minimo, maximo),
                  c.codigo)
            << c.codigo;
    }
}

TEST(ColorTest, DoceBits) {
    // Each 4-bit digit is doubled to fill a byte, so F, 8, 0 become FF, 88, 00, and the alpha is
    // always FF.
    EXPECT_EQ(ColorARGBDesde12Bits(0xF80u), 0xFFFF8800u);
    EXPECT_EQ(ColorARGBDesde12Bits(0x000u), 0xFF000000u);
    EXPECT_EQ(ColorARGBDesde12Bits(0x1AFu), 0xFF11AAFFu);
}

class PolilineaTest : public ConGestorMemoria {};

// Adds to what the list already holds. A failed assertion returns from this helper only, and the
// calling test goes on.
void Llenar(CLista<TVector2D>* lista, std::initializer_list<TVector2D> puntos) {
    for (const TVector2D& p : puntos) {
        ASSERT_NE(lista->Anyadir(p), nullptr);
    }
}

TEST_F(PolilineaTest, Longitudes) {
    CLista<TVector2D> lista;
    EXPECT_EQ(LongitudPolilinea(nullptr), 0.0f);
    Llenar(&lista, {V(0, 0), V(3, 4), V(3, 6)});
    EXPECT_NEAR(LongitudPolilinea(&lista), 7.0f, kTol);

    // Each step is rounded to a whole number before it is added: 1 + 3 = 4.
    CLista<TCelda> celdas;
    celdas.Anyadir({0, 0});
    celdas.Anyadir({1, 1});  // 1.41 rounds to 1
    celdas.Anyadir({3, 3});  // 2.83 rounds to 3
    EXPECT_EQ(DistanciaEnteraCeldas({0, 0}, {3, 4}), 5);
    EXPECT_EQ(LongitudPolilineaCeldas(&celdas), 4);
    EXPECT_EQ(LongitudPolilineaCeldas(nullptr), 0);
}

TEST_F(PolilineaTest, PuntoMasCercano) {
    CLista<TVector2D> lista;
    TPuntoPolilinea r;
    Llenar(&lista, {V(0, 0)});
    // A single point makes no segment, so there is nothing to be near to.
    EXPECT_FALSE(PuntoMasCercanoEnPolilinea(V(0, 0), &lista, &r));
    // Joins the point already in the list, giving (0, 0), (4, 0), (4, 4).
    Llenar(&lista, {V(4, 0), V(4, 4)});

    ASSERT_TRUE(PuntoMasCercanoEnPolilinea(V(5, 3), &lista, &r));
    EsperarPunto(r.punto, V(4, 3));
    EXPECT_NEAR(r.dist2, 1.0f, kTol);
    EXPECT_EQ(r.inicio, 1);
    EXPECT_EQ(r.fin, 2);
    EXPECT_NEAR(r.t, 0.75f, kTol);
    // The node is that of the segment's end point, not of its start; here it is the last one.
    EXPECT_EQ(r.nodo, lista.DarCola());
    // Before the start: t clamped to 0 at the first point.
    ASSERT_TRUE(PuntoMasCercanoEnPolilinea(V(-2, -1), &lista, &r));
    EsperarPunto(r.punto, V(0, 0));
    EXPECT_EQ(r.t, 0.0f);
    EXPECT_EQ(r.inicio, 0);
    // At the corner both segments are as near: the first one wins, at its end.
    ASSERT_TRUE(PuntoMasCercanoEnPolilinea(V(5, -1), &lista, &r));
    // The corner is at squared distance 2 by either segment, so a later segment must be strictly
    // nearer to replace the first.
    EXPECT_EQ(r.inicio, 0);
    EXPECT_EQ(r.t, 1.0f);
    EsperarPunto(r.punto, V(4, 0));
}

TEST_F(PolilineaTest, Avanzar) {
    CLista<TVector2D> lista;
    // Three legs of length 4, which makes the distances easy to follow.
    Llenar(&lista, {V(0, 0), V(4, 0), V(4, 4), V(0, 4)});
    struct Caso {
        int i, j;
        float t;
        bool adelante;
        float dist;
        bool llega;
        TVector2D punto;
    };
    const Caso casos[] = {
        {0, 1, 0.5f, true, 1.0f, true, V(3, 0)},
        {0, 1, 0.5f, true, 3.0f, true, V(4, 1)},    // turns the corner
        {1, 2, 0.25f, true, 100.0f, false, V(0, 4)},  // runs off the end
        {1, 2, 0.25f, false, 2.0f, true, V(3, 0)},  // backwards past point 1
        {0, 1, 0.5f, false, 5.0f, false, V(0, 0)},
        {0, 1, -3.0f, true, 1.0f, true, V(1, 0)},   // t clamped
    };
    // In the second case the walk starts at (2, 0), uses 2 of its 3 units to reach the corner and
    // ends at (4, 1). Going back 2 from (4, 1) uses 1 to the corner and 1 more to (3, 0). A walk
    // that runs out of line returns false but still writes the end it reached.
    for (const Caso& c : casos) {
        TVector2D p;
        EXPECT_EQ(AvanzarEnPolilinea(&lista, c.i, c.j, c.t, c.adelante, c.dist, &p), c.llega);
        EsperarPunto(p, c.punto);
    }
    TVector2D p = V(9, 9);
    // The points are numbered 0 to 3, so index 4 does not exist. Unlike running off the end, bad
    // input leaves the result untouched.
    EXPECT_FALSE(AvanzarEnPolilinea(&lista, 2, 4, 0.0f, true, 1.0f, &p));
    EXPECT_FALSE(AvanzarEnPolilinea(nullptr, 0, 1, 0.0f, true, 1.0f, &p));
    EsperarPunto(p, V(9, 9));
}

TEST(PlanoTest, TresPuntosEInterseccion) {
    TPlano plano;
    // The order of the points decides the side: these give a normal pointing up, and swapping two
    // of them would turn it down. The offset is -2 because normal times point plus d is 0 on the
    // plane.
    plano.DesdeTresPuntos(CrearVector3(0, 2, 0), CrearVector3(0, 2, 1), CrearVector3(1, 2, 1));
    EXPECT_NEAR(plano.normal.x, 0.0f, kTol);
    EXPECT_NEAR(plano.normal.y, 1.0f, kTol);
    EXPECT_NEAR(plano.normal.z, 0.0f, kTol);
    EXPECT_NEAR(plano.d, -2.0f, kTol);
    TVector3 p = CrearVector3(9, 9, 9);
    // The line is a point and a direction: falling from y = 10 to 2 at 2 per step takes 4 steps,
    // so x goes from 3 to 7.
    ASSERT_TRUE(plano.IntersectarRecta(CrearVector3(3, 10, -1), CrearVector3(1, -2, 0), &p));
    EXPECT_NEAR(p.x, 7.0f, kTol);
    EXPECT_NEAR(p.y, 2.0f, kTol);
    EXPECT_FALSE(plano.IntersectarRecta(CrearVector3(0, 0, 0), CrearVector3(1, 0, 0), &p));
    TPlano degenerado;
    degenerado.DesdeTresPuntos(CrearVector3(1, 1, 1), CrearVector3(1, 1, 1), CrearVector3(2, 2, 2));
    // Two equal points define no plane. The normal is left at zero rather than NaN, which a caller
    // can test for.
    EXPECT_EQ(degenerado.normal.ModuloCuadrado(), 0.0f);
}

TEST(PlanoTest, RayoContraTriangulo) {
    // The same triangle laid on each axis plane, so every projection is used.
    struct Caso {
        // The three corners of the triangle, then the origin and direction of the ray.
        TVector3 a, b, c, o, d;
        bool corta;
    };
    // In the first triangle x + z must stay within 4: the ray down at (1, 1) hits, the one at (3,
    // 3) adds up to 6 and misses.
    const Caso casos[] = {
        {{0, 0, 0}, {0, 0, 4}, {4, 0, 0}, {1, 5, 1}, {0, -1, 0}, true},
        {{0, 0, 0}, {0, 0, 4}, {4, 0, 0}, {3, 5, 3}, {0, -1, 0}, false},
        {{0, 0, 0}, {0, 4, 0}, {0, 0, 4}, {5, 1, 1}, {-1, 0, 0}, true},
        {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, 1, -5}, {0, 0, 1}, true},
        {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, 1, -5}, {0, 0, -1}, false},  // pointing away
        {{0, 0, 0}, {0, 0, 4}, {4, 0, 0}, {1, 0, 1}, {0, 1, 0}, false},    // starts on the plane
        {{0, 0, 0}, {0, 0, 4}, {4, 0, 0}, {1, 1, 1}, {1, 0, 0}, false},    // parallel
    };
    for (const Caso& c : casos) {
        TVector3 h;
        EXPECT_EQ(IntersectarRayoTriangulo(c.a, c.b, c.c, c.o, c.d, &h), c.corta);
    }
    // A miss still reports where the plane was met.
    TVector3 h;
    EXPECT_FALSE(IntersectarRayoTriangulo({0, 0, 0}, {0, 0, 4}, {4, 0, 0}, {3, 5, 3}, {0, -1, 0},
                                          &h));
    EXPECT_NEAR(h.y, 0.0f, kTol);
    EXPECT_NEAR(h.x, 3.0f, kTol);
}

TEST(PlanoTest, RayoContraPoligono) {
    const TVector3 cuadro[] = {{0, 1, 0}, {0, 1, 2}, {2, 1, 2}, {2, 1, 0}};
    TVector3 p;
    float t = -1.0f;
    // The parameter counts multiples of the direction, not distance: 4 units down at 2 per step
    // give t = 2. The 10 is the largest t accepted.
    ASSERT_TRUE(IntersectarRayoPoligono(4, cuadro, {1.5f, 5, 0.5f}, {0, -2, 0}, 10.0f, &p, &t));
    EXPECT_NEAR(t, 2.0f, kTol);
    EXPECT_NEAR(p.y, 1.0f, kTol);
    // Outside the square: the plane hit is still written.
    t = -1.0f;
    EXPECT_FALSE(IntersectarRayoPoligono(4, cuadro, {3, 5, 0.5f}, {0, -2, 0}, 10.0f, &p, &t));
    EXPECT_NEAR(t, 2.0f, kTol);
    // Beyond the longest t allowed: nothing written.
    t = -1.0f;
    // The plane is met at t = 2, beyond the limit of 1.5, so t keeps its starting value.
    EXPECT_FALSE(IntersectarRayoPoligono(4, cuadro, {1.5f, 5, 0.5f}, {0, -2, 0}, 1.5f, &p, &t));
    EXPECT_EQ(t, -1.0f);
}

}  // namespace
