// The vista: projections, camera poses and the frustum planes they give.
#include "render/draw/Vista.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Checks a camera object from three sides: the entries of its projection matrix, the view matrix
// that its pose gives, and the world planes that bound what it sees. Most tests start from a
// default vista made with a height-to-width ratio, then change its window, clip distances or pose.
// Dentro turns the planes into an inside or outside answer, so a wrong sign or a plane left behind
// by a pose change shows up as a misplaced point. The last test goes the other way and projects
// the far corners through the combined matrix.
constexpr float kPi = 3.14159265f;

// Whether a world point lies inside every plane of the vista.
bool Dentro(const CVista& vista, const TVector3& p) {
    for (int i = 0; i < NUM_PLANOS_VISTA; i++) {
        // The normals point out of the volume, so a positive signed distance to a single plane is
        // enough to reject the point. A point exactly on a plane counts as inside.
        if (vista.DarPlanoMundo(i).normal.ProductoEscalar(p) + vista.DarDistanciaPlano(i) > 0.0f) {
            return false;
        }
    }
    return true;
}

void EsperarCerca(const TVector3& a, const TVector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(VistaTest, TheDefaultPerspectiveHasSixtyDegreesAndDepthZeroToOne) {
    const CVista vista = CrearVistaPorDefecto(0.75f);
    EXPECT_TRUE(vista.EstaInicializada());
    const float* p = vista.DarProyeccion().m;
    // 1 / tan 30 = 1.7320508 across; the vertical scale is that divided by the ratio, 1.7320508 /
    // 0.75 = 2.3094011.
    EXPECT_NEAR(p[0], 1.7320508f, 1e-6f);
    EXPECT_NEAR(p[5], 2.3094011f, 1e-6f);
    // With near 0.1 and far 1000, depth is (z * m[10] + m[14]) / z: 0 at z = 0.1 and 1 at z =
    // 1000.
    EXPECT_NEAR(p[10], 1000.0f / 999.9f, 1e-6f);
    EXPECT_NEAR(p[14], -0.1f * 1000.0f / 999.9f, 1e-7f);
    // This entry copies the camera's z into w, which makes the later division by w a perspective
    // one.
    EXPECT_EQ(p[11], 1.0f);
    EXPECT_EQ(p[8], 0.0f);
    EXPECT_EQ(p[9], 0.0f);
    EXPECT_EQ(p[15], 0.0f);
}

TEST(VistaTest, TheOrthographicViewShowsTwiceItsSizeEachWay) {
    const CVista vista = CrearVistaPorDefecto(0.5f, true);
    const float* p = vista.DarProyeccion().m;
    // The half width is 60 and the half height 60 * 0.5 = 30. With m[15] = 1, w stays 1 and size
    // does not depend on depth.
    EXPECT_FLOAT_EQ(p[0], 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(p[5], 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(p[15], 1.0f);
    // x in [-60, 60], y in [-30, 30], depth from 0.1 to 1000.
    const struct {
        TVector3 punto;
        bool dentro;
    } casos[] = {{{59, 29, 1}, true},   {{61, 0, 1}, false}, {{-61, 0, 1}, false},
                 {{0, 31, 1}, false},   {{0, -31, 1}, false}, {{0, 0, 0.05f}, false},
                 {{0, 0, 999}, true},   {{0, 0, 1001}, false}};
    // Each rejected point breaks just one bound, so a failure names the plane at fault.
    for (const auto& caso : casos) {
        EXPECT_EQ(Dentro(vista, caso.punto), caso.dentro)
            << caso.punto.x << "," << caso.punto.y << "," << caso.punto.z;
    }
}

TEST(VistaTest, PerspectivePlanesFollowTheFieldOfViewAndTheWindow) {
    CVista vista = CrearVistaPorDefecto(1.0f);
    // 60 degrees across: at depth 10 the edges lie at +-10 tan 30 = +-5.77.
    EXPECT_TRUE(Dentro(vista, CrearVector3(5.7f, 0.0f, 10.0f)));
    EXPECT_FALSE(Dentro(vista, CrearVector3(5.9f, 0.0f, 10.0f)));
    // The ratio is 1, so the vertical limit at depth 10 is the same 5.77.
    EXPECT_FALSE(Dentro(vista, CrearVector3(0.0f, -5.9f, 10.0f)));
    EXPECT_FALSE(Dentro(vista, CrearVector3(0.0f, 0.0f, -1.0f)));
    // A window shifted down moves the bottom edge: its term takes effect at the next rebuild.
    vista.PonerVentana(-1.0f, 1.0f, 1.0f, -3.0f);
    // Still outside: the planes keep the old bottom edge at -5.77 although the window has already
    // been changed.
    EXPECT_FALSE(Dentro(vista, CrearVector3(0.0f, -9.0f, 10.0f)));
    // The ratio keeps its value; the call is here because it rebuilds the projection with the new
    // window.
    vista.PonerAspecto(1.0f);
    EXPECT_TRUE(Dentro(vista, CrearVector3(0.0f, -9.0f, 10.0f)));
    // The off-centre term comes from the window's top 1 and bottom -3: (1 - 3) / (-3 - 1) = 0.5.
    EXPECT_NEAR(vista.DarProyeccion().m[9], 0.5f, 1e-6f);
}

TEST(VistaTest, ThePoseMovesThePlanesWithTheCamera) {
    CVista vista = CrearVistaPorDefecto(1.0f);
    TCuaternion giro;
    giro.RotacionY(kPi / 2.0f);
    vista.PonerOrientacionPosicion(giro, CrearVector3(100.0f, 0.0f, 0.0f));
    // Turned a quarter about y, the camera's +z runs along world +x.
    TVector3 adelante;
    CrearVector3(0.0f, 0.0f, 1.0f).Rotar(giro, &adelante);
    // This is about (110, 0, 0). An unmoved camera would have it at depth 0, outside, so the
    // planes must have followed the pose.
    const TVector3 delante = CrearVector3(100.0f, 0.0f, 0.0f).Sumar(adelante.Escalar(10.0f));
    EXPECT_TRUE(Dentro(vista, delante));
    EXPECT_FALSE(Dentro(vista, CrearVector3(100.0f, 0.0f, 0.0f).Sumar(adelante.Escalar(-10.0f))));
    // The view carries that point onto the camera's axis.
    TVector3 enCamara;
    delante.TransformarPunto(vista.DarVista(), &enCamara);
    EsperarCerca(enCamara, CrearVector3(0.0f, 0.0f, 10.0f));
}

TEST(VistaTest, TheViewTransformGivesTheSamePoseBack) {
    CVista a = CrearVistaPorDefecto(0.75f);
    TCuaternion giro;
    // The axis has length 1, since 0.36 + 0.64 = 1, and is tilted so that no single-axis shortcut
    // could pass.
    giro.DesdeEjeAngulo(0.7f, CrearVector3(0.6f, 0.0f, 0.8f));
    a.PonerOrientacionPosicion(giro, CrearVector3(3.0f, -2.0f, 7.0f));
    CVista b = CrearVistaPorDefecto(0.75f);
    TCuaternion rotacion;
    // A view undoes the camera's pose, so its rotation is the inverse of the orientation. Its
    // translation is read from the matrix because it is the negated position turned into camera
    // axes, not simply (-3, 2, -7).
    giro.Inversa(&rotacion);
    TVector3 traslacion = CrearVector3(a.DarVista().m[12], a.DarVista().m[13], a.DarVista().m[14]);
    b.PonerTransformacionVista(rotacion, traslacion);
    EsperarCerca(b.DarPosicion(), a.DarPosicion());
    EXPECT_TRUE(CuaternionesCercanos(b.DarOrientacion(), a.DarOrientacion(), 1e-5f));
    // Both vistas have the same default projection, so a difference here comes from the pose.
    for (int i = 0; i < 16; i++) {
        EXPECT_NEAR(b.DarVistaProyeccion().m[i], a.DarVistaProyeccion().m[i], 1e-4f) << i;
    }
}

TEST(VistaTest, LookingFromAnEyeAtATargetPutsTheTargetOnTheAxis) {
    const struct {
        TVector3 ojo, objetivo, arriba;
    } casos[] = {
        {{0, 10, -10}, {0, 0, 0}, {0, 1, 0}},
        // Straight down with y as up: the up direction falls back to z.
        {{5, 20, 5}, {5, 0, 5}, {0, 1, 0}},
        {{1, 2, 3}, {-4, 0, 8}, {0, 0, 0}},
    };
    for (const auto& caso : casos) {
        CVista vista = CrearVistaPorDefecto(0.75f);
        ASSERT_EQ(vista.MirarDesde(caso.ojo, caso.objetivo, caso.arriba), 0);
        TVector3 enCamara;
        caso.objetivo.TransformarPunto(vista.DarVista(), &enCamara);
        // A target on the axis has x = y = 0 in camera space and its distance from the eye as z;
        // for the second case that is 20.
        const float distancia = caso.objetivo.Restar(caso.ojo).Modulo();
        EsperarCerca(enCamara, CrearVector3(0.0f, 0.0f, distancia));
        EsperarCerca(vista.DarPosicion(), caso.ojo);
        EXPECT_TRUE(Dentro(vista, caso.objetivo));
        // The orientation is the view's own: set as a pose it gives the same view.
        CVista pose = CrearVistaPorDefecto(0.75f);
        pose.PonerOrientacionPosicion(vista.DarOrientacion(), vista.DarPosicion());
        for (int i = 0; i < 16; i++) {
            EXPECT_NEAR(pose.DarVista().m[i], vista.DarVista().m[i], 1e-4f) << i;
        }
    }
}

// With eye and target equal there is no direction to look in, so the call must return 1 and leave
// the view as it was.
TEST(VistaTest, LookingAtTheEyeItselfChangesNothing) {
    CVista vista = CrearVistaPorDefecto(0.75f);
    // A copy by value, so that it keeps the old entries whatever the call does to the vista. The
    // comparison below is exact because nothing should be recalculated.
    const TMatriz4 antes = vista.DarVista();
    EXPECT_EQ(vista.MirarDesde(CrearVector3(1, 1, 1), CrearVector3(1, 1, 1), CrearVector3(0, 1, 0)),
              1);
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(vista.DarVista().m[i], antes.m[i]);
    }
}

TEST(VistaTest, ConfigurarCopiesSettingsAndPose) {
    CVista origen = CrearVistaPorDefecto(0.5f, true);
    // The clip distances differ from the default 0.1 and 1000, so a copy that fell back on
    // defaults would be caught.
    origen.PonerCercaLejos(2.0f, 50.0f);
    origen.PonerOrientacionPosicion(TCuaternion{}, CrearVector3(1.0f, 2.0f, 3.0f));
    CVista copia;
    copia.Configurar(origen);
    EXPECT_TRUE(copia.EsOrtogonal());
    EXPECT_EQ(copia.DarCerca(), 2.0f);
    EXPECT_EQ(copia.DarLejos(), 50.0f);
    EsperarCerca(copia.DarPosicion(), CrearVector3(1.0f, 2.0f, 3.0f));
    // The first End closes the copy and returns true; a second one finds nothing to close and
    // returns false.
    EXPECT_TRUE(copia.End());
    EXPECT_FALSE(copia.End());
}

TEST(VistaTest, FrustumMatricesForBothDepthRanges) {
    TMatriz4 d3d;
    ASSERT_EQ(CrearMatrizFrustum(-1.0f, 3.0f, -2.0f, 2.0f, 1.0f, 11.0f, &d3d), 0);
    const TMatriz4 gl = CrearMatrizFrustumGL(-1.0f, 3.0f, -2.0f, 2.0f, 1.0f, 11.0f);
    // With near 1 and far 11, the first matrix has 11 / 10 = 1.1 and -11 / 10 = -1.1, giving depth
    // 0 to 1 with w = z. The GL one has -12 / 10 = -1.2 and -22 / 10 = -2.2, giving -1 to 1 with w
    // = -z, as its camera looks along -z.
    const struct {
        int i;
        float d3d, gl;
    } casos[] = {{0, 0.5f, 0.5f},         {5, 0.5f, 0.5f},   {8, 0.5f, 0.5f},
                 {9, 0.0f, 0.0f},         {10, 1.1f, -1.2f}, {11, 1.0f, -1.0f},
                 {14, -1.1f, -2.2f},      {15, 0.0f, 0.0f},  {1, 0.0f, 0.0f}};
    for (const auto& caso : casos) {
        EXPECT_NEAR(d3d.m[caso.i], caso.d3d, 1e-6f) << caso.i;
        EXPECT_NEAR(gl.m[caso.i], caso.gl, 1e-6f) << caso.i;
    }
}

}  // namespace

// The far plane's corners, in world space, project onto the clip corners at depth 1: in
// perspective with an off-centre window, and in an orthographic view, both looking from a pose.
TEST(VistaEsquinasTest, TheFarCornersProjectOntoTheClipCornersAtDepthOne) {
    for (bool ortogonal : {false, true}) {
        SCOPED_TRACE(ortogonal ? "orthographic" : "perspective");
        CVista vista = CrearVistaPorDefecto(0.75f, ortogonal);
        if (!ortogonal) {
            vista.PonerVentana(-1.0f, 0.5f, 0.8f, -1.0f);
        }
        ASSERT_EQ(vista.MirarDesde(CrearVector3(10, 40, -5), CrearVector3(20, 0, 30),
                                   CrearVector3(0, 1, 0)),
                  0);
        TVector3 esquinas[4];
        vista.DarEsquinasLejanas(esquinas);
        // The corner order is part of what is tested: left before right and, within each side,
        // bottom before top.
        const float clip[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
        for (int i = 0; i < 4; i++) {
            TVector4 h;
            esquinas[i].TransformarHomogeneo(vista.DarVistaProyeccion(), &h);
            // In perspective w is the depth, about 1000 here, so the division is needed before
            // comparing; in the orthographic view w is 1. World coordinates this large lose float
            // precision, hence the wider tolerance.
            EXPECT_NEAR(h.x / h.w, clip[i][0], 1e-3f) << i;
            EXPECT_NEAR(h.y / h.w, clip[i][1], 1e-3f) << i;
            EXPECT_NEAR(h.z / h.w, 1.0f, 1e-3f) << i;
        }
    }
}
