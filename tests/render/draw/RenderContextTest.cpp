// The render context on the recording backend: its life and viewport, the quad clip and the
// orientation table, the view queries, and what each drawing operation hands the device, read
// from the call log and from the vertices the device received.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/GestorMemoria.h"
#include "base/SistemaFicheros.h"
#include "render/draw/ImagenPrueba.h"
#include "render/draw/PantallaPrueba.h"

namespace {

using plat::Primitive;
using plat::RecordingGfx;
using prueba::Dibujos;
using prueba::TDibujo;

constexpr uint32_t kRojo = 0xFFFF0000;
constexpr float kPi = 3.14159265f;

class RenderContextTest : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so tests can rely on a started 640 x
    // 480 screen with two texture stages and an active context.
    void SetUp() override { ASSERT_EQ(pantalla.IniciarGrabacion(), 0); }

    CRenderContext& Contexto() { return pantalla.contexto; }
    CRenderDevice& Dispositivo() { return *pantalla.DarRenderDevice(); }
    plat::RecordingDevice& Grabador() {
        return dynamic_cast<plat::RecordingDevice&>(*Dispositivo().DarDispositivo());
    }
    // The draws of that primitive type.
    static std::vector<TDibujo> DeTipo(Primitive tipo) {
        std::vector<TDibujo> elegidos;
        for (const TDibujo& dibujo : Dibujos()) {
            if (dibujo.tipo == tipo) {
                elegidos.push_back(dibujo);
            }
        }
        return elegidos;
    }
    static size_t Contar(const std::string& linea) {
        size_t n = 0;
        for (const std::string& l : RecordingGfx::Log()) {
            n += l == linea;
        }
        return n;
    }
    static size_t Posicion(const std::string& linea) {
        const auto& log = RecordingGfx::Log();
        for (size_t i = 0; i < log.size(); i++) {
            if (log[i] == linea) {
                return i;
            }
        }
        // A line that was not logged gives the log's size, so callers check the result against
        // size() before relying on it.
        return log.size();
    }

    prueba::CPantallaPrueba pantalla;
};

TEST(RenderContextSinDispositivo, InitFailsWithoutARenderDevice) {
    CRenderContext contexto;
    const CVista plantilla = CrearVistaPorDefecto(0.75f);
    // Three refusals follow: no display, a display that was never started, and later a working
    // display with no target surface.
    EXPECT_EQ(contexto.InitRect(nullptr, nullptr, 0, 0, 10, 10, plantilla), 1);
    CDisplayDevice sinIniciar;
    EXPECT_EQ(contexto.InitRect(&sinIniciar, nullptr, 0, 0, 10, 10, plantilla), 1);
    prueba::CPantallaPrueba pantalla;
    ASSERT_EQ(pantalla.IniciarGrabacion(), 0);
    EXPECT_EQ(contexto.Init(&pantalla.display, nullptr, plantilla), 1);
    EXPECT_FALSE(contexto.EstaInicializado());
    EXPECT_EQ(contexto.DarVista(), nullptr);
    TVector3 origen, direccion;
    EXPECT_FALSE(contexto.DarRayoPantalla(1.0f, 1.0f, &origen, &direccion));
    // End on a context that never started has to be harmless; running through it is the check.
    contexto.End();
}

TEST_F(RenderContextTest, TheViewportIsClippedToTheDisplay) {
    // x1, y1 are the far corner; with comoRect, the width and height given to PonerViewportRect.
    const struct {
        int32_t x0, y0, x1, y1;
        // 600 to 700 is cut to 640 - 600 = 40 columns. On result 1 the side that misses the
        // display gets size 0 while the origin and the other size stay as asked: 700 to 800 keeps
        // x 700 with width 0, and -20 to -5 keeps x -20.
        TRectViewport esperado;
        int32_t resultado;
        bool comoRect = false;
    } casos[] = {
        {0, 0, 640, 480, {0, 0, 640, 480}, 0},
        {600, 470, 700, 500, {600, 470, 40, 10}, 0},
        // The visible part of a viewport that starts left of the display.
        {-10, 0, 50, 20, {0, 0, 50, 20}, 0},
        // The same as origin and size: the 10 columns left of the display are lost.
        {-10, 0, 50, 20, {0, 0, 40, 20}, 0, true},
        {-10, -10, 1000, 1000, {0, 0, 640, 480}, 0},
        {700, 0, 800, 10, {700, 0, 0, 10}, 1},
        {-20, 5, -5, 9, {-20, 5, 0, 4}, 1},
    };
    for (const auto& caso : casos) {
        RecordingGfx::Log().clear();
        const TRectViewport rect{caso.x0, caso.y0, caso.x1, caso.y1};
        EXPECT_EQ(caso.comoRect ? Contexto().PonerViewportRect(rect)
                                : Contexto().PonerViewport(caso.x0, caso.y0, caso.x1, caso.y1),
                  caso.resultado);
        TRectViewport vp;
        Contexto().DarViewport(&vp);
        const std::string texto = std::to_string(caso.x0) + "," + std::to_string(caso.y0) +
                                  (caso.comoRect ? " rect" : "");
        EXPECT_EQ(vp.x, caso.esperado.x) << texto;
        EXPECT_EQ(vp.y, caso.esperado.y) << texto;
        EXPECT_EQ(vp.ancho, caso.esperado.ancho) << texto;
        EXPECT_EQ(vp.alto, caso.esperado.alto) << texto;
        const std::string linea = "SetViewport " + std::to_string(vp.x) + " " +
                                  std::to_string(vp.y) + " " + std::to_string(vp.ancho) + " " +
                                  std::to_string(vp.alto) + " 0 1";
        // A refused viewport is still what DarViewport reports, but the device must not be told of
        // it: the expected list is then empty.
        EXPECT_EQ(RecordingGfx::Calls("SetViewport"),
                  caso.resultado == 0 ? std::vector<std::string>{linea}
                                      : std::vector<std::string>{})
            << texto;
    }
}

TEST_F(RenderContextTest, ActivationClearsTheViewportThenLoadsTheVistasTransforms) {
    ASSERT_EQ(Contexto().PonerViewport(10, 20, 110, 70), 0);
    RecordingGfx::Log().clear();
    ASSERT_EQ(Contexto().Activar(true, 0xFF112233, true, 1.0f), 0);
    const size_t borrado = Posicion("Clear 10:20:110:70 0x3 0xff112233 1");
    ASSERT_LT(borrado, RecordingGfx::Log().size());
    const auto transformaciones = RecordingGfx::Calls("SetTransform");
    // Transform 3 is the projection and 2 the view, loaded in that order. 1.73205 is 1 / tan 30
    // degrees, the horizontal scale, and the vertical one is 1.73205 / 0.75 = 2.3094. The vista
    // has not been moved, so the view is the identity.
    ASSERT_EQ(transformaciones.size(), 2u);
    EXPECT_EQ(transformaciones[0].rfind("SetTransform 3 1.73205,0,0,0,0,2.3094,", 0), 0u);
    EXPECT_EQ(transformaciones[1].rfind("SetTransform 2 1,0,0,0,0,1,0,0,0,0,1,0,", 0), 0u);
    // The context keeps what it loaded: the view times the projection.
    EXPECT_NEAR(Contexto().DarMatrizVistaProyeccion().m[5], 2.3094011f, 1e-6f);
    // With an identity view the product equals the projection, and the 1 here copies the view
    // depth into w for the perspective divide.
    EXPECT_EQ(Contexto().DarMatrizVistaProyeccion().m[11], 1.0f);
    // Without clear flags only the viewport is set.
    RecordingGfx::Log().clear();
    ASSERT_EQ(Contexto().Activar(false, 0, false, 0.0f), 0);
    EXPECT_TRUE(RecordingGfx::Calls("Clear").empty());
    // Frames are counted when the context is deactivated: the activations so far, one in
    // IniciarGrabacion and two here, leave the count at 0.
    EXPECT_EQ(Contexto().DarNumFrames(), 0);
    EXPECT_EQ(Contexto().Desactivar(), 0);
    EXPECT_EQ(Contexto().DarNumFrames(), 1);
}

TEST_F(RenderContextTest, AChildDeactivatesItsParentAndActivatesItAgainAtItsEnd) {
    CRenderContext hijo;
    ASSERT_EQ(hijo.InitHijo(&Contexto(), CrearVistaPorDefecto(1.0f, true)), 0);
    EXPECT_EQ(Contexto().DarNumFrames(), 1);
    EXPECT_TRUE(hijo.DarVista()->EsOrtogonal());
    // The child is orthographic, so a perspective scale logged after this point belongs to the
    // parent.
    RecordingGfx::Log().clear();
    hijo.End();
    // The parent's perspective is loaded again.
    const auto transformaciones = RecordingGfx::Calls("SetTransform 3 1.73205");
    EXPECT_EQ(transformaciones.size(), 1u);
    hijo.End();
}

TEST_F(RenderContextTest, TheOrientationTableMirrorsThenTurns) {
    // Corners are numbered in quad order: 0 top right, 1 bottom right, 2 top left, 3 bottom left.
    // Entry 1 is a quarter turn, 2 a half turn and 4 undoes 1, so 5 is the identity; 8 swaps top
    // and bottom, 16 left and right. Entry 9 combines them as mirror[turn[i]]: corner 0 turns to
    // 1, which the mirror sends to 0, and corner 1 turns to 3, which becomes 2.
    const struct {
        int32_t entrada;
        int32_t esquinas[4];
    } casos[] = {{0, {0, 1, 2, 3}},  {1, {1, 3, 0, 2}},  {2, {3, 2, 1, 0}}, {4, {2, 0, 3, 1}},
                 {5, {0, 1, 2, 3}},  {8, {1, 0, 3, 2}},  {16, {2, 3, 0, 1}}, {9, {0, 2, 1, 3}},
                 {32 + 1, {1, 3, 0, 2}}};
    for (const auto& caso : casos) {
        // Entry 33 has to give the same corners as entry 1, so the bit worth 32 has no effect.
        const int32_t* o = Contexto().DarOrientacion(caso.entrada);
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(o[i], caso.esquinas[i]) << "entry " << caso.entrada << " corner " << i;
        }
    }
}

TEST(EscalarColorTest, ChannelsScaleAndBrightenWithAlphaOpaque) {
    // Up to 255, k scales a channel: 0xFF at 127 gives 255 * 127 / 255 = 0x7F. Above 255 the
    // excess is added and the sum capped: black at 300 gives 45 = 0x2D, and 0x80 at 420 gives 128
    // + 165 = 293, held at 0xFF. The source alpha is ignored, so 0x12 comes out as 0xFF.
    const struct {
        uint32_t color;
        int32_t k;
        uint32_t esperado;
    } casos[] = {{0xFF808080, 420, 0xFFFFFFFF}, {0x00FF0000, 127, 0xFF7F0000},
                 {0x12345678, 255, 0xFF345678}, {0xFF102030, 0, 0xFF000000},
                 {0x00000000, 300, 0xFF2D2D2D}};
    for (const auto& caso : casos) {
        EXPECT_EQ(EscalarColor(caso.color, caso.k), caso.esperado) << std::hex << caso.color;
    }
}

// A quad from (x1, y1) to (x2, y2) with the texture 0 to 1 across.
void Quad(TVerticePantalla quad[4], float x1, float y1, float x2, float y2) {
    // Vertices run top right, bottom right, top left, bottom left, the triangle strip order that
    // the context's own rectangles use.
    const float xs[4] = {x2, x2, x1, x1}, ys[4] = {y1, y2, y1, y2};
    const float us[4] = {1, 1, 0, 0}, vs[4] = {0, 1, 0, 1};
    for (int i = 0; i < 4; i++) {
        quad[i] = TVerticePantalla{xs[i], ys[i], 0.0f, 1.0f, 0xFFFFFFFF, us[i], vs[i]};
    }
}

TEST(RecortarQuadTest, EdgesMoveAndTheTextureFollows) {
    const TRectViewport rect{0, 0, 100, 100};
    struct TCaso {
        const char* nombre;
        float x1, y1, x2, y2;
        bool visible;
        // Expected left x, right x, top y, bottom y, then u at TL, TR, v at TL, BL.
        float l = 0, r = 0, t = 0, b = 0, uL = 0, uR = 0, vT = 0, vB = 0;
    };
    // Texture values move in proportion to the cut. From -10 to 10 cut at 0, u becomes 10 / 20 =
    // 0.5; from -10 to 110 the width is 120, so the cuts at 0 and 100 give 10 / 120 and 110 / 120.
    // A quad that begins exactly on the far edge, x = 100, still counts as visible with zero
    // width, while 101 does not.
    const TCaso casos[] = {
        {"inside", 10, 10, 30, 20, true, 10, 30, 10, 20, 0, 1, 0, 1},
        {"half outside left", -10, 10, 10, 20, true, 0, 10, 10, 20, 0.5f, 1, 0, 1},
        {"half outside right", 90, 10, 110, 20, true, 90, 100, 10, 20, 0, 0.5f, 0, 1},
        {"left edge on the right edge", 100, 10, 120, 20, true, 100, 100, 10, 20, 0, 0, 0, 1},
        {"a pixel further right", 101, 10, 121, 20, false},
        {"wholly left", -30, 10, -10, 20, false},
        {"over both sides", -10, 10, 110, 20, true, 0, 100, 10, 20, 10.0f / 120, 110.0f / 120,
         0, 1},
        {"half above", 10, -10, 30, 10, true, 10, 30, 0, 10, 0, 1, 0.5f, 1},
        {"half below", 10, 90, 30, 110, true, 10, 30, 90, 100, 0, 1, 0, 0.5f},
        {"wholly above", 10, -30, 30, -1, false},
    };
    for (const TCaso& caso : casos) {
        TVerticePantalla q[4];
        Quad(q, caso.x1, caso.y1, caso.x2, caso.y2);
        ASSERT_EQ(CRenderContext::RecortarQuad(q, rect), caso.visible) << caso.nombre;
        if (!caso.visible) {
            continue;
        }
        const float obtenidos[8] = {q[2].x, q[0].x, q[2].y, q[3].y, q[2].u, q[0].u, q[2].v, q[3].v};
        const float esperados[8] = {caso.l, caso.r, caso.t, caso.b,
                                    caso.uL, caso.uR, caso.vT, caso.vB};
        for (int i = 0; i < 8; i++) {
            EXPECT_NEAR(obtenidos[i], esperados[i], 1e-5f) << caso.nombre << " value " << i;
        }
        // The quad stays axis-aligned: the paired vertices moved together.
        EXPECT_EQ(q[3].x, q[2].x) << caso.nombre;
        EXPECT_EQ(q[1].x, q[0].x) << caso.nombre;
        EXPECT_EQ(q[0].y, q[2].y) << caso.nombre;
        EXPECT_EQ(q[1].y, q[3].y) << caso.nombre;
        EXPECT_NEAR(q[3].u, q[2].u, 1e-6f) << caso.nombre;
        EXPECT_NEAR(q[1].v, q[3].v, 1e-6f) << caso.nombre;
    }
}

TEST(PuntosFueraDeRectTest, PointsAreTruncatedAndTheFarEdgesExcluded) {
    // Origin and size, so the accepted pixels are x 10 to 39 and y 20 to 59.
    const TRectViewport rect{10, 20, 30, 40};
    const struct {
        std::vector<TPuntoPantalla> puntos;
        bool fuera;
    } casos[] = {
        {{}, false},
        {{{10, 20}, {39.9f, 59.9f}}, false},
        {{{10, 20}, {40, 30}}, true},
        {{{15, 60}}, true},
        {{{9.5f, 25}}, true},
        {{{15, 19.9f}}, true},
    };
    // One outside point is enough for true, and an empty list gives false. Truncation comes before
    // the test: 39.9 becomes 39 and is in, 9.5 becomes 9 and is out, and 40 is the first column
    // past the edge.
    for (const auto& caso : casos) {
        EXPECT_EQ(CRenderContext::PuntosFueraDeRect(int32_t(caso.puntos.size()),
                                                    caso.puntos.data(), rect),
                  caso.fuera);
    }
}

// View queries: the default vista at the origin looking along +z on a 640 x 480 viewport.

TEST_F(RenderContextTest, PointsInTheViewProjectOntoTheViewport) {
    TPuntoPantalla p;
    ASSERT_TRUE(Contexto().ProyectarPunto(CrearVector3(0, 0, 10), &p));
    EXPECT_FLOAT_EQ(p.x, 320.0f);
    EXPECT_FLOAT_EQ(p.y, 240.0f);
    ASSERT_TRUE(Contexto().ProyectarPunto(CrearVector3(1, 1, 10), &p));
    // The offset is the projection scale over the depth, 1.7320508 / 10, times half the width; y
    // is subtracted because screen rows grow downwards.
    EXPECT_NEAR(p.x, 320.0f + 0.17320508f * 320.0f, 1e-3f);
    EXPECT_NEAR(p.y, 240.0f - 0.23094011f * 240.0f, 1e-3f);
    // Refused: behind, beyond the far plane, off to the side; the output stays as it was.
    for (const TVector3& fuera : {CrearVector3(1, 1, -10), CrearVector3(0, 0, 2000),
                                  CrearVector3(100, 0, 10), CrearVector3(0, 0, 0.05f)}) {
        TPuntoPantalla intacto{-1.0f, -1.0f};
        EXPECT_FALSE(Contexto().ProyectarPunto(fuera, &intacto));
        EXPECT_EQ(intacto.x, -1.0f);
    }
    // The viewport's position moves the picture.
    ASSERT_EQ(Contexto().PonerViewport(100, 50, 200, 150), 0);
    ASSERT_TRUE(Contexto().ProyectarPunto(CrearVector3(0, 0, 10), &p));
    EXPECT_FLOAT_EQ(p.x, 150.0f);
    EXPECT_FLOAT_EQ(p.y, 100.0f);
}

TEST_F(RenderContextTest, ClipFlagsNameTheSidesAPointLiesBeyond) {
    // Flags add up per side: (5000, 5000, 2000) is past the far plane and also has x / z = 2.5,
    // well over the 1 / 1.73205 = 0.577 where the right side lies. World y grows upwards, so +100
    // is above.
    const struct {
        TVector3 punto;
        uint32_t flags;
    } casos[] = {{{0, 0, 10}, 0},
                 {{0, 0, 2000}, kClipLejos},
                 {{-100, 0, 10}, kClipIzquierda},
                 {{100, 0, 10}, kClipDerecha},
                 {{0, 100, 10}, kClipArriba},
                 {{0, -100, 10}, kClipAbajo},
                 {{5000, 5000, 2000}, kClipLejos | kClipDerecha | kClipArriba},
                 {{0, 0, 0.05f}, kClipCerca}};
    for (const auto& caso : casos) {
        TPuntoPantalla p;
        EXPECT_EQ(Contexto().ProyectarPuntoClip(caso.punto, &p), caso.flags)
            << caso.punto.x << "," << caso.punto.y << "," << caso.punto.z;
    }
}

TEST_F(RenderContextTest, APointBehindTheCameraIsFlaggedAndMirroredAcross) {
    TPuntoPantalla p;
    const uint32_t flags = Contexto().ProyectarPuntoClip(CrearVector3(1, 1, -10), &p);
    EXPECT_NE(flags & (kClipCerca | kClipLejos), 0u);
    // Dividing by w itself would put it at 320 - 55.4 and 240 + 55.4: x comes out mirrored
    // through the centre, y does not.
    EXPECT_NEAR(p.x, 320.0f + 0.17320508f * 320.0f, 1e-3f);
    EXPECT_NEAR(p.y, 240.0f + 0.23094011f * 240.0f, 1e-3f);
}

TEST_F(RenderContextTest, ProjectedHeightIsTheSegmentsPixelsOnScreen) {
    TPuntoPantalla p;
    // One unit at depth 10 covers 2.3094 / 10 of the half height of 240, about 55.4 pixels; at
    // depth 20 it is half that.
    const float altura = Contexto().DarAlturaProyectada(CrearVector3(0, 0, 10), 1.0f, &p);
    EXPECT_NEAR(altura, 240.0f * 0.23094011f, 1e-3f);
    EXPECT_FLOAT_EQ(p.x, 320.0f);
    EXPECT_NEAR(Contexto().DarAlturaProyectada(CrearVector3(0, 0, 20), 1.0f, nullptr),
                120.0f * 0.23094011f, 1e-3f);
}

TEST_F(RenderContextTest, ScreenRaysStartAtTheCameraAndPassThroughWhatWasDrawnThere) {
    TVector3 origen, direccion;
    Contexto().DarRayoPantalla(TPuntoPantalla{320, 240}, &origen, &direccion);
    EXPECT_NEAR(direccion.z, 1.0f, 1e-6f);
    EXPECT_NEAR(origen.Modulo(), 0.0f, 1e-6f);
    // With the camera moved and turned, and the window shifted down as the shell does, the ray
    // under a point's projection runs through the point.
    CVista* vista = Contexto().DarVista();
    // These changes go to the vista directly, with no new Activar, so both queries have to work
    // from its present state.
    vista->PonerVentana(-1.0f, 1.0f, 1.0f, -1.5f);
    vista->PonerAspecto(0.75f);
    ASSERT_EQ(vista->MirarDesde(CrearVector3(5, 20, -3), CrearVector3(8, 0, 12),
                                CrearVector3(0, 1, 0)),
              0);
    const TVector3 punto = CrearVector3(9.0f, 1.0f, 10.0f);
    TPuntoPantalla p;
    ASSERT_TRUE(Contexto().ProyectarPunto(punto, &p));
    ASSERT_TRUE(Contexto().DarRayoPantalla(p.x, p.y, &origen, &direccion));
    // The cross product vanishes when the ray's line meets the point, but it does so for the
    // opposite direction too; the positive dot product rules that out. Dividing by the length
    // keeps the tolerance independent of the distance.
    const TVector3 hacia = punto.Restar(origen);
    const TVector3 cruz = hacia.ProductoVectorial(direccion);
    EXPECT_NEAR(cruz.Modulo() / hacia.Modulo(), 0.0f, 1e-4f);
    EXPECT_GT(hacia.ProductoEscalar(direccion), 0.0f);
}

TEST_F(RenderContextTest, OrthographicRaysRunParallelFromTheirScreenPoint) {
    Contexto().DarVista()->Configurar(CrearVistaPorDefecto(0.75f, true));
    TVector3 origen, direccion;
    // The right edge of the target: x = 2s = 60.
    Contexto().DarRayoPantalla(TPuntoPantalla{640, 0}, &origen, &direccion);
    // Row 0 is the top edge: y = 60 * 0.75 = 45. The origin moves with the screen point while the
    // direction stays +z, the reverse of the perspective case.
    EXPECT_NEAR(origen.x, 60.0f, 1e-4f);
    EXPECT_NEAR(origen.y, 45.0f, 1e-4f);
    EXPECT_NEAR(direccion.z, 1.0f, 1e-6f);
}

TEST_F(RenderContextTest, SpheresAndBoxesAgainstTheFrustum) {
    const TVector3 enIzquierdo = Contexto().DarVista()->DarPlanoMundo(PLANO_IZQUIERDA).punto;
    const struct {
        const char* nombre;
        TVector3 centro;
        float radio;
        int32_t esperado;
    } esferas[] = {{"inside", {0, 0, 10}, 1, kVisibleDentro},
                   {"behind", {0, 0, -5}, 1, kVisibleFuera},
                   {"around the near plane", {0, 0, 0}, 1, kVisibleCorta},
                   {"radius 0 on the left plane", enIzquierdo, 0, kVisibleCorta},
                   {"beyond the far plane", {0, 0, 1002}, 1, kVisibleFuera}};
    // The far plane is at 1000: a sphere of radius 1 at 1002 ends at 1001 and is out. The radius 0
    // case shows that lying exactly on a plane counts as cut.
    for (const auto& caso : esferas) {
        EXPECT_EQ(Contexto().TestEsfera(caso.centro, caso.radio), caso.esperado) << caso.nombre;
    }
    const struct {
        const char* nombre;
        TVector3 minimo, maximo;
        int32_t esperado;
    } cajas[] = {{"inside", {-1, -1, 9}, {1, 1, 11}, kVisibleDentro},
                 {"behind", {-1, -1, -3}, {1, 1, -2}, kVisibleFuera},
                 {"across the near plane", {-1, -1, -1}, {1, 1, 1}, kVisibleCorta},
                 {"touching the far plane from beyond", {-1, -1, 1000}, {1, 1, 1001},
                  kVisibleFuera}};
    // A box differs from a sphere at the limit: the last one has its near face exactly on the far
    // plane at 1000 and counts as outside, not as cut.
    for (const auto& caso : cajas) {
        EXPECT_EQ(Contexto().TestCaja(caso.minimo, caso.maximo), caso.esperado) << caso.nombre;
    }
    const TVector3 minimo = CrearVector3(-1, -1, -1), maximo = CrearVector3(1, 1, 1);
    // The mask names the planes to test. The answer holds those that cut the box, so 0 means none
    // of them does, and an empty mask gives 0 even for a box that straddles the near plane.
    EXPECT_EQ(Contexto().TestCajaPlanos(minimo, maximo, 0), 0);
    EXPECT_EQ(Contexto().TestCajaPlanos(minimo, maximo, 1 << PLANO_CERCA), 1 << PLANO_CERCA);
    EXPECT_EQ(Contexto().TestCajaPlanos(minimo, maximo, 1 << PLANO_LEJOS), 0);
    // -1 means wholly beyond a tested plane: at depth 6 the left side lies near x = -6 / 1.73205 =
    // -3.5, far to the right of this box.
    EXPECT_EQ(Contexto().TestCajaPlanos(CrearVector3(-50, -1, 5), CrearVector3(-40, 1, 6),
                                        1 << PLANO_IZQUIERDA),
              -1);
}

TEST_F(RenderContextTest, PointSetsAreOutsideOnlyWhenAllShareASide) {
    const TVector3 dentro = CrearVector3(0, 0, 10);
    const TVector3 izquierda = CrearVector3(-100, 0, 10), derecha = CrearVector3(100, 0, 10);
    // Beyond the far plane and, with x / z = -3.3, also beyond the left side, which is the side it
    // shares with izquierda.
    const TVector3 lejos = CrearVector3(-10000, 0, 3000);
    const struct {
        std::vector<TVector3> puntos;
        int32_t esperado;
    } casos[] = {{{}, kVisibleFuera},
                 {{dentro, dentro}, kVisibleDentro},
                 {{dentro, izquierda}, kVisibleCorta},
                 {{izquierda, derecha}, kVisibleCorta},
                 {{izquierda, lejos}, kVisibleFuera}};
    // Two points off opposite sides give kVisibleCorta, because the span between them may cross
    // the view. No points at all give kVisibleFuera.
    for (const auto& caso : casos) {
        EXPECT_EQ(Contexto().TestPuntos(int32_t(caso.puntos.size()), caso.puntos.data()),
                  caso.esperado);
    }
}

// Drawing, as the device receives it.

TEST_F(RenderContextTest, RectanglesDrawWithoutTheDepthTestAndPutItBack) {
    Contexto().DibujarRectangulo(TPuntoPantalla{10, 20}, TPuntoPantalla{30, 40}, kRojo, true);
    Contexto().DibujarRectangulo(TPuntoPantalla{10, 20}, TPuntoPantalla{30, 40}, kRojo, false);
    ASSERT_EQ(Dibujos().size(), 2u);
    const TDibujo& relleno = Dibujos()[0];
    EXPECT_EQ(relleno.tipo, Primitive::TriangleStrip);
    EXPECT_EQ(relleno.formato, 0x44u);
    // Right before left and top before bottom. These vertices keep whole coordinates, while the
    // textured rectangles are moved by half a pixel.
    const float esperados[4][2] = {{30, 20}, {30, 40}, {10, 20}, {10, 40}};
    for (uint32_t i = 0; i < 4; i++) {
        const auto v = relleno.Vertice<TVerticePantallaColor>(i);
        EXPECT_EQ(v.x, esperados[i][0]);
        EXPECT_EQ(v.y, esperados[i][1]);
        EXPECT_EQ(v.rhw, 1.0f);
        EXPECT_EQ(v.color, kRojo);
    }
    const TDibujo& contorno = Dibujos()[1];
    EXPECT_EQ(contorno.tipo, Primitive::LineStrip);
    // The outline reuses the four strip vertices: top right, bottom right, bottom left, top left
    // and back to the start to close it.
    EXPECT_EQ(contorno.indices, (std::vector<uint16_t>{0, 1, 3, 2, 0}));
    // Depth test off and back on around each, clipping likewise around each draw.
    EXPECT_EQ(Contar("SetRenderState 7 0"), 2u);
    EXPECT_EQ(Contar("SetRenderState 7 1"), 2u);
    EXPECT_EQ(Contar("SetRenderState 136 0"), 2u);
    EXPECT_EQ(Dispositivo().DarBitsEstado(), kBitZBuffer | kBitClipping);
    EXPECT_EQ(Grabador().RenderState(plat::rs::AlphaBlendEnable), 1u);
}

TEST_F(RenderContextTest, TexturedRectanglesAreSubPixelAdjustedInTheQuadOrder) {
    Contexto().DibujarRectanguloTexturado(10.0f, 20.0f, 30.0f, 40.0f, kRojo, nullptr, 0,
                                          kFlagsPorDefecto);
    ASSERT_EQ(Dibujos().size(), 1u);
    const TDibujo& quad = Dibujos()[0];
    EXPECT_EQ(quad.formato, 0x144u);
    EXPECT_EQ(quad.tipo, Primitive::TriangleStrip);
    // Positions are moved by -0.5, 30 to 29.5, and the texture coordinates are not; in Direct3D
    // style screen space this lines texels up with pixels.
    const float esperados[4][4] = {{29.5f, 19.5f, 1, 0}, {29.5f, 39.5f, 1, 1},
                                   {9.5f, 19.5f, 0, 0},  {9.5f, 39.5f, 0, 1}};
    for (uint32_t i = 0; i < 4; i++) {
        const auto v = quad.Vertice<TVerticePantalla>(i);
        EXPECT_EQ(v.x, esperados[i][0]);
        EXPECT_EQ(v.y, esperados[i][1]);
        EXPECT_EQ(v.u, esperados[i][2]);
        EXPECT_EQ(v.v, esperados[i][3]);
    }
    // -1 is the screen default: linear filtering, blended.
    EXPECT_EQ(Grabador().StageState(0, plat::tss::MagFilter), plat::kFilterLinear);
    EXPECT_EQ(Grabador().RenderState(plat::rs::AlphaBlendEnable), 1u);
    EXPECT_EQ(Contar("SetRenderState 7 0"), 0u) << "the depth test is not touched";
}

TEST_F(RenderContextTest, PicturesAndMeshesGoUnclippedInTheirFormats) {
    ASSERT_EQ(Contexto().PonerViewport(0, 0, 20, 20), 0);
    RecordingGfx::Log().clear();
    // Position and size here, not two corners: 10 + 30 ends at 40 and 20 + 40 at 60, which the
    // half pixel makes 59.5. That lies outside the 20 x 20 viewport, so nothing was cut.
    Contexto().DibujarImagen(10.0f, 20.0f, 30.0f, 40.0f, nullptr, kRojo, kFlagsPorDefecto);
    ASSERT_EQ(Dibujos().size(), 1u);
    EXPECT_EQ(Dibujos()[0].Vertice<TVerticePantalla>(2).x, 9.5f);
    EXPECT_EQ(Dibujos()[0].Vertice<TVerticePantalla>(1).y, 59.5f);
    EXPECT_EQ(Contar("SetRenderState 7 0"), 1u);
    EXPECT_EQ(Dispositivo().DarBitsEstado() & kBitZBuffer, kBitZBuffer);

    const TVerticeTextura malla[3] = {{0, 0, 0, kRojo, 0, 0}, {1, 0, 0, kRojo, 1, 0},
                                      {0, 1, 0, kRojo, 0, 1}};
    const uint16_t indices[3] = {0, 2, 1};
    Contexto().DibujarMallaTexturada3D(3, indices, 3, malla, nullptr, kFlagsPorDefecto);
    ASSERT_EQ(Dibujos().size(), 2u);
    EXPECT_EQ(Dibujos()[1].formato, 0x142u);
    EXPECT_EQ(Dibujos()[1].indices, (std::vector<uint16_t>{0, 2, 1}));
    EXPECT_EQ(RecordingGfx::Calls("SetTransform 1 ").size(), 1u);
    // A picture of no texture has no size.
    Contexto().DibujarTextura(0.0f, 0.0f, nullptr, kRojo, kFlagsPorDefecto);
    EXPECT_EQ(Dibujos().size(), 2u);
}

TEST_F(RenderContextTest, ClippedQuadsLeaveTheDepthTestAndClippingOff) {
    // The left edge at 20 cuts the quad, which runs from 10 to 30, in the middle: u is 0.5. The
    // cut comes first and the half pixel after it, hence 19.5 and not 20.
    ASSERT_EQ(Contexto().PonerViewport(20, 0, 100, 100), 0);
    TVerticePantalla quad[4];
    Quad(quad, 10, 10, 30, 20);
    Contexto().DibujarQuadTexturado(quad, nullptr, 0, kFlagsPorDefecto);
    ASSERT_EQ(Dibujos().size(), 1u);
    EXPECT_FLOAT_EQ(Dibujos()[0].Vertice<TVerticePantalla>(2).u, 0.5f);
    EXPECT_FLOAT_EQ(Dibujos()[0].Vertice<TVerticePantalla>(2).x, 19.5f);
    // Unlike DibujarRectangulo this call puts nothing back, so code after it cannot count on the
    // depth test or clipping.
    EXPECT_EQ(Dispositivo().DarBitsEstado(), 0u);
    // Wholly outside: nothing.
    Quad(quad, 200, 10, 230, 20);
    Contexto().DibujarQuadTexturado(quad, nullptr, 0, kFlagsPorDefecto);
    EXPECT_EQ(Dibujos().size(), 1u);
}

TEST_F(RenderContextTest, NineSliceFramesCutTheTextureAndFillTheCentre) {
    // Without a texture the coordinates are all 0; a frame of 100 x 40 with borders of 10.
    Contexto().DibujarMarcoTexturado(TPuntoPantalla{20.7f, 10.2f}, TPuntoPantalla{120.9f, 50.0f},
                                     10, 10, nullptr, 0x80112233);
    ASSERT_EQ(Dibujos().size(), 2u);
    const TDibujo& bordes = Dibujos()[0];
    EXPECT_EQ(bordes.tipo, Primitive::TriangleList);
    // A grid of 4 x 4 vertices in row order. Of its 9 cells the centre is left out: 8 cells of two
    // triangles need 8 * 6 = 48 indices.
    EXPECT_EQ(bordes.NumVertices(), 16u);
    EXPECT_EQ(bordes.indices.size(), 48u);
    // The corners are truncated first, 20.7 to 20 and 120.9 to 120; the inner lines then lie 10
    // inside, at 30 and 110.
    const float columnas[4] = {20, 30, 110, 120}, filas[4] = {10, 20, 40, 50};
    for (uint32_t i = 0; i < 16; i++) {
        const auto v = bordes.Vertice<TVerticePantalla>(i);
        EXPECT_EQ(v.x, columnas[i % 4] - 0.5f) << i;
        EXPECT_EQ(v.y, filas[i / 4] - 0.5f) << i;
        EXPECT_EQ(v.color, 0xFFFFFFFFu);
    }
    const TDibujo& centro = Dibujos()[1];
    EXPECT_EQ(centro.formato, 0x44u);
    // The centre is a plain coloured rectangle between the inner lines and gets no half pixel
    // shift; the fill colour applies to it and not to the white border.
    EXPECT_EQ(centro.Vertice<TVerticePantallaColor>(0).x, 110.0f);
    EXPECT_EQ(centro.Vertice<TVerticePantallaColor>(2).y, 20.0f);
    EXPECT_EQ(centro.Vertice<TVerticePantallaColor>(0).color, 0x80112233u);

    // A transparent fill leaves the centre alone; borders wider than half the frame meet.
    Dibujos().clear();
    Contexto().DibujarMarcoTexturado(TPuntoPantalla{0, 0}, TPuntoPantalla{30, 30}, 20, 5, nullptr,
                                     0x00FFFFFF);
    ASSERT_EQ(Dibujos().size(), 1u);
    // A border of 20 puts the inner lines at 20 and 30 - 20 = 10; the left one is drawn back to
    // 10, so both sit at 9.5 after the shift instead of crossing.
    EXPECT_EQ(Dibujos()[0].Vertice<TVerticePantalla>(1).x, 9.5f);
    EXPECT_EQ(Dibujos()[0].Vertice<TVerticePantalla>(2).x, 9.5f);
}

TEST_F(RenderContextTest, NineSliceFramesAreCutToTheViewport) {
    ASSERT_EQ(Contexto().PonerViewport(0, 0, 50, 50), 0);
    Contexto().DibujarMarcoTexturado(TPuntoPantalla{30, 30}, TPuntoPantalla{80, 90}, 4, 4, nullptr,
                                     0);
    ASSERT_EQ(Dibujos().size(), 1u);
    // Vertex 3 is the top right corner and 12 the bottom left. Asked for at 80 and 90, both are
    // held at the viewport's edge of 50, less the half pixel.
    EXPECT_EQ(Dibujos()[0].Vertice<TVerticePantalla>(3).x, 49.5f);
    EXPECT_EQ(Dibujos()[0].Vertice<TVerticePantalla>(12).y, 49.5f);
}

TEST_F(RenderContextTest, PolygonsCirclesAndArcsAreBuiltFromTrianglesAndLines) {
    const TPuntoPantalla pentagono[5] = {{0, 0}, {10, 0}, {15, 10}, {5, 15}, {-5, 10}};
    Contexto().DibujarPoligono2D(5, pentagono, kRojo);
    // A fan from point 0 turns n points into n - 2 triangles; the third is (0, 3, 4), so its last
    // vertex is the fifth point at x = -5.
    ASSERT_EQ(DeTipo(Primitive::TriangleList).size(), 3u);
    EXPECT_EQ(Dibujos()[2].Vertice<TVerticePantallaColor>(2).x, -5.0f);
    Dibujos().clear();

    Contexto().DibujarCirculo2D(TPuntoPantalla{100, 100}, 10.0f, kRojo);
    const auto lineas = DeTipo(Primitive::LineList);
    // Twenty steps of a rounded float angle can leave a tiny remainder, and the closing line then
    // makes one more; either count is accepted.
    ASSERT_GE(lineas.size(), 20u);
    ASSERT_LE(lineas.size(), 21u);
    EXPECT_FLOAT_EQ(lineas.front().Vertice<TVerticePantallaColor>(0).x, 110.0f);
    EXPECT_NEAR(lineas.back().Vertice<TVerticePantallaColor>(1).x, 110.0f, 1e-4f);
    EXPECT_NEAR(lineas.back().Vertice<TVerticePantallaColor>(1).y, 100.0f, 1e-4f);
    Dibujos().clear();

    // A quarter arc in 20 steps; an empty or reversed one gives just its closing line.
    Contexto().DibujarArco2D(TPuntoPantalla{0, 0}, 10.0f, kRojo, 0.0f, kPi / 2.0f);
    EXPECT_GE(Dibujos().size(), 20u);
    EXPECT_LE(Dibujos().size(), 21u);
    // A quarter turn ends at (0, 10): the sine is added to y, so positive angles go down the
    // screen.
    EXPECT_NEAR(Dibujos().back().Vertice<TVerticePantallaColor>(1).y, 10.0f, 1e-4f);
    Dibujos().clear();
    Contexto().DibujarArco2D(TPuntoPantalla{0, 0}, 10.0f, kRojo, 1.0f, 0.5f);
    EXPECT_EQ(Dibujos().size(), 1u);
}

TEST_F(RenderContextTest, NothingIsDrawnWhenThePoolCannotBeLocked) {
    RecordingGfx::Fail("LockVertexBuffer", plat::gfxerr::Generic);
    Contexto().DibujarRectanguloTexturado(0, 0, 10, 10, kRojo, nullptr, 0, kFlagsPorDefecto);
    Contexto().DibujarLinea3D(CrearVector3(0, 0, 0), CrearVector3(1, 1, 1), kRojo);
    EXPECT_TRUE(RecordingGfx::Calls("DrawPrimitiveVB").empty());
    // The clipping bit has to be set even though the draw was abandoned; otherwise one failure
    // would affect what is drawn next.
    EXPECT_EQ(Dispositivo().DarBitsEstado() & kBitClipping, kBitClipping);
}

TEST_F(RenderContextTest, WorldCirclesDrawInTheirOwnFrameAndLeaveIt) {
    TCuaternion vertical;
    // A turn about x stands the circle up. It has to go into the world matrix alone, since the
    // vertices below still lie in their local plane.
    vertical.RotacionX(kPi / 2.0f);
    RecordingGfx::Log().clear();
    Contexto().DibujarCirculo3D(CrearVector3(4, 5, 6), 2.0f, vertical, kRojo);
    const auto mundo = RecordingGfx::Calls("SetTransform 1 ");
    // One matrix serves all the lines of the circle. Its last row holds the translation, so the
    // centre appears at the end of the printed values.
    ASSERT_EQ(mundo.size(), 1u);
    EXPECT_NE(mundo[0].find(",4,5,6,1"), std::string::npos) << mundo[0];
    const auto lineas = DeTipo(Primitive::LineList);
    ASSERT_GE(lineas.size(), 60u);
    ASSERT_LE(lineas.size(), 61u);
    // Local points on the circle's own plane y = 0.
    for (const TDibujo& linea : lineas) {
        const auto a = linea.Vertice<TVerticeColor>(0);
        EXPECT_EQ(a.y, 0.0f);
        EXPECT_NEAR(std::hypot(a.x, a.z), 2.0f, 1e-5f);
        EXPECT_EQ(a.color, kRojo);
    }
    EXPECT_EQ(Grabador().RenderState(plat::rs::ZWriteEnable), 1u);
    EXPECT_EQ(Grabador().RenderState(plat::rs::AlphaBlendEnable), 0u);

    // A local segment keeps the frame; a world line goes back to the identity.
    RecordingGfx::Log().clear();
    // The segment is drawn in whatever world transform is set, here still the circle's, so it must
    // send none itself.
    Contexto().DibujarSegmentoLocal(CrearVector3(0, 0, 0), CrearVector3(1, 0, 0), kRojo);
    EXPECT_TRUE(RecordingGfx::Calls("SetTransform").empty());
    Contexto().DibujarLinea3D(CrearVector3(0, 0, 0), CrearVector3(1, 0, 0), kRojo);
    EXPECT_EQ(RecordingGfx::Calls("SetTransform 1 "),
              std::vector<std::string>{"SetTransform 1 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1"});
}

TEST_F(RenderContextTest, WorldPolygonsAreFansOfSeparateTriangles) {
    const TVector3 quad[4] = {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}};
    Contexto().DibujarPoligono3D(4, quad, 0x7FFF0000);
    ASSERT_EQ(Dibujos().size(), 2u);
    // The fan from point 0 gives (0, 1, 2) and (0, 2, 3); these are the x and z of those points, y
    // being 1 throughout.
    const float xs[2][3] = {{0, 0, 1}, {0, 1, 1}}, zs[2][3] = {{0, 1, 1}, {0, 1, 0}};
    for (int t = 0; t < 2; t++) {
        EXPECT_EQ(Dibujos()[t].tipo, Primitive::TriangleList);
        EXPECT_EQ(Dibujos()[t].formato, 0x42u);
        for (uint32_t i = 0; i < 3; i++) {
            const auto v = Dibujos()[t].Vertice<TVerticeColor>(i);
            EXPECT_EQ(v.x, xs[t][i]);
            EXPECT_EQ(v.z, zs[t][i]);
            EXPECT_EQ(v.color, 0x7FFF0000u);
        }
    }
    EXPECT_EQ(Grabador().RenderState(plat::rs::AlphaBlendEnable), 1u);
    // Two points make 2 - 2 = 0 triangles, so the count stays at 2.
    Contexto().DibujarPoligono3D(2, quad, kRojo);
    EXPECT_EQ(Dibujos().size(), 2u);
}

TEST_F(RenderContextTest, CaptureCopiesTheViewportFromTheTargetsTopLeft) {
    std::shared_ptr<plat::GfxSurface> objetivo;
    ASSERT_EQ(Dispositivo().DarDispositivo()->GetRenderTarget(objetivo), plat::gfxerr::Ok);
    // The target becomes dark blue with a green patch of 4 x 2 in its top left corner, far from
    // the viewport at (100, 100).
    const plat::Rect esquina{0, 0, 4, 2};
    ASSERT_EQ(objetivo->Blt(nullptr, nullptr, nullptr, plat::kBltColorFill, 0xFF000080),
              plat::gfxerr::Ok);
    ASSERT_EQ(objetivo->Blt(&esquina, nullptr, nullptr, plat::kBltColorFill, 0xFF00FF00),
              plat::gfxerr::Ok);
    ASSERT_EQ(Contexto().PonerViewport(100, 100, 110, 105), 0);
    // The viewport gives the size of the copy, 10 x 5; rows follow one another without gaps, so
    // pixel (x, y) is at x + y * 10.
    uint32_t ancho = 0, alto = 0;
    uint32_t* pixels = nullptr;
    ASSERT_EQ(Contexto().CapturarImagen(&ancho, &alto, &pixels), 0);
    ASSERT_EQ(ancho, 10u);
    ASSERT_EQ(alto, 5u);
    // The mask drops the alpha byte. Index 13 is (3, 1), the patch's last pixel; 4 is the first
    // one right of it and 20 the first one below.
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(pixels[3 + 1 * 10] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(pixels[4] & 0xFFFFFF, 0x000080u);
    EXPECT_EQ(pixels[2 * 10] & 0xFFFFFF, 0x000080u);
    Liberar(pixels);

    // ancho and alto still hold 10 and 5 and pixels a released address, so the zeros show that a
    // failed capture resets all three.
    RecordingGfx::Fail("Lock", plat::gfxerr::SurfaceBusy);
    EXPECT_EQ(Contexto().CapturarImagen(&ancho, &alto, &pixels), 1);
    EXPECT_EQ(ancho, 0u);
    EXPECT_EQ(alto, 0u);
    EXPECT_EQ(pixels, nullptr);
}

// A debug font file of 128 x 64 texels, every one white.
void EscribirFuente(const std::filesystem::path& carpeta) {
    std::filesystem::create_directories(carpeta / "misc");
    // 16 columns by 8 rows of 8 x 8 glyphs. The tests read coordinates and not texels, so plain
    // white will do.
    prueba::TImagen fuente{128, 64, std::vector<uint32_t>(128 * 64, 0xFFFFFFFF)};
    // In a helper this assertion leaves just the helper; SetUp finds a missing font later through
    // Existe().
    ASSERT_TRUE(prueba::EscribirTga(carpeta / "misc" / "Font8x8.tga", fuente));
}

class TextoDebugTest : public testing::Test {
protected:
    void SetUp() override {
        carpeta = std::filesystem::temp_directory_path() /
                  ("varnholt-texto-" + std::to_string(getpid()));
        EscribirFuente(carpeta);
        // Copied before the change so TearDown can put the former root back. The new root must be
        // set before the screen starts, to be in force when the display looks for its font.
        raizAnterior = DarRaizDatos();
        PonerRaizDatos(carpeta.c_str());
        ASSERT_EQ(pantalla.IniciarGrabacion(), 0);
        ASSERT_NE(pantalla.display.DarFuenteDebug(), nullptr);
        ASSERT_TRUE(pantalla.display.DarFuenteDebug()->Existe());
    }
    void TearDown() override {
        PonerRaizDatos(raizAnterior.c_str());
        std::filesystem::remove_all(carpeta);
    }

    std::filesystem::path carpeta;
    std::string raizAnterior;
    prueba::CPantallaPrueba pantalla;
};

TEST_F(TextoDebugTest, EachCharacterIsAnEightPixelGlyphOfTheFontGrid) {
    ImprimirTextoDebug(&pantalla.contexto, 10, 20, kRojo, "FPS: %i", 60);
    ASSERT_EQ(Dibujos().size(), 7u);
    // 'F' is character 70: column 6, row 2 of the grid.
    const auto tr = Dibujos()[0].Vertice<TVerticePantalla>(0);
    const auto bl = Dibujos()[0].Vertice<TVerticePantalla>(3);
    EXPECT_EQ(bl.x, 9.5f);
    EXPECT_EQ(bl.y, 27.5f);
    EXPECT_EQ(tr.x, 17.5f);
    // The grid starts at character 32: 70 - 32 = 38 = 2 * 16 + 6. u therefore runs from 6 / 16 to
    // 7 / 16 and v from 2 / 8 to 3 / 8.
    EXPECT_FLOAT_EQ(bl.u, 6.0f / 16.0f);
    EXPECT_FLOAT_EQ(tr.u, 7.0f / 16.0f);
    EXPECT_FLOAT_EQ(tr.v, 2.0f / 8.0f);
    EXPECT_FLOAT_EQ(bl.v, 3.0f / 8.0f);
    EXPECT_EQ(bl.color, kRojo);
    // The seventh glyph, '0', starts 48 pixels on.
    EXPECT_EQ(Dibujos()[6].Vertice<TVerticePantalla>(3).x, 57.5f);
    EXPECT_EQ(pantalla.DarRenderDevice()->DarBitsEstado() & kBitZBuffer, kBitZBuffer);
}

TEST_F(TextoDebugTest, LongTextIsCutAtTheBuffersLength) {
    const std::string largo(1500, 'A');
    ImprimirTextoDebug(&pantalla.contexto, 0, 0, kRojo, "%s", largo.c_str());
    // The buffer holds 1024 bytes with its terminator, so 1023 glyphs remain. At 8 pixels each
    // they run far past the 640 pixel screen and are drawn all the same.
    EXPECT_EQ(Dibujos().size(), 1023u);
}

TEST_F(TextoDebugTest, RenderOptionsNameTheSubPixelModeAndTheTextureSettings) {
    CRenderDevice* dispositivo = pantalla.DarRenderDevice();
    dispositivo->PonerGestionTexturas(true);
    dispositivo->PonerSinMipmap(true);
    pantalla.contexto.ImprimirOpcionesRender(0, 100);
    // "Subpixel DX" at 100, "Texture Manage" at 110, "No filtro trilineal" at 120.
    ASSERT_EQ(Dibujos().size(), 11u + 14u + 19u);
    EXPECT_EQ(Dibujos()[0].Vertice<TVerticePantalla>(0).y, 99.5f);
    // Glyphs 0 to 10 are the first line and 11 to 24 the second, so 25 starts the third; each line
    // lies 10 pixels lower.
    EXPECT_EQ(Dibujos()[11].Vertice<TVerticePantalla>(0).y, 109.5f);
    EXPECT_EQ(Dibujos()[25].Vertice<TVerticePantalla>(0).y, 119.5f);
    Dibujos().clear();
    // Mode 7 has no name to print, and with both settings off no line is left.
    dispositivo->PonerModoSubpixel(7);
    dispositivo->PonerGestionTexturas(false);
    dispositivo->PonerSinMipmap(false);
    pantalla.contexto.ImprimirOpcionesRender(0, 100);
    EXPECT_TRUE(Dibujos().empty());
}

TEST(TextoDebugSinFuente, NothingIsDrawnWithoutTheFont) {
    prueba::CPantallaPrueba pantalla;
    const std::string raizAnterior = DarRaizDatos();
    // The screen must start even though the data root does not exist; the text call then has no
    // font and draws nothing.
    PonerRaizDatos("/nonexistent-varnholt-data");
    ASSERT_EQ(pantalla.IniciarGrabacion(), 0);
    ImprimirTextoDebug(&pantalla.contexto, 0, 0, kRojo, "FPS: %i", 60);
    EXPECT_TRUE(Dibujos().empty());
    PonerRaizDatos(raizAnterior.c_str());
}

}  // namespace
