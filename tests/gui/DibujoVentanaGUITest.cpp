// Windows drawing on the recording display: children in their window's clipped viewport, hidden,
// removed and inert ones left out, the viewport given back, the style's background colour.
#include <gtest/gtest.h>

#include "gui/EstiloGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/VentanaGUI.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/CreadorTexturas.h"
#include "tests/gui/GUIPrueba.h"

namespace {

constexpr uint32_t kPantallaDibujada = ST_NORMAL | F_PANTALLA;

// Records the viewport and origin it was drawn with.
class CControlVista : public CControlPrueba {
public:
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override {
        // The base version is still called because it counts the draws, which the tests compare.
        CControlPrueba::Dibujar(contexto, dx, dy);
        // The viewport has to be read during the draw, since the window gives the previous one
        // back when it has finished.
        contexto->DarViewport(&vista);
        origenX = dx;
        origenY = dy;
    }
    TRectViewport vista;
    int32_t origenX = 0;
    int32_t origenY = 0;
};

// Gives each test a 640 by 480 recording display and a stack whose root screen fills it. The stack
// has no resource manager, so styles are lent through PonerEstiloPrueba.
class DibujoVentanaGUITest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pantalla.IniciarGrabacion(640, 480), 0);
        ASSERT_EQ(gestor.Init(nullptr), 0);
        raiz = NuevaVentana(&gestor, nullptr, "raiz", 0, 0, 640, 480, kPantallaDibujada);
        gestor.Apilar(raiz);
    }

    prueba::CPantallaPrueba pantalla;
    // Comes before the stack because members are destroyed in reverse order, and the services must
    // outlast the windows.
    CServiciosGUIPrueba servicios;
    CGestorPantallas gestor;
    CPantallaPrueba* raiz = nullptr;
};

TEST_F(DibujoVentanaGUITest, ChildrenDrawInTheirWindowsClippedViewportAndItIsGivenBack) {
    // The panel reaches 60 pixels past the right edge and 20 past the bottom, so its viewport is
    // clipped to 640 - 600 = 40 by 480 - 400 = 80.
    auto* panel = NuevaVentana(&gestor, raiz, "panel", 600, 400, 100, 100, ST_NORMAL);
    auto* visible = NuevoControl<CControlVista>(panel, "v", 5, 6, 10, 10, ST_NORMAL);
    auto* oculto = NuevoControl<CControlVista>(panel, "h", 0, 0, 10, 10, ST_NORMAL | F_HIDDEN);
    auto* quitado = NuevoControl<CControlVista>(panel, "k", 0, 0, 10, 10, ST_NORMAL);
    auto* inerte = NuevoControl<CControlVista>(panel, "i", 0, 0, 10, 10, ST_NONE);
    // This window starts at x = 700 on a display 640 wide. Nothing of it is left after clipping,
    // so its child must not be drawn.
    auto* fuera = NuevaVentana(&gestor, raiz, "fuera", 700, 0, 50, 50, ST_NORMAL);
    auto* nunca = NuevoControl<CControlVista>(fuera, "n", 0, 0, 10, 10, ST_NORMAL);
    // The removed control's counter is read after the draw, so taking a child out must not free it
    // before then.
    panel->QuitarHijo(quitado);

    gestor.Dibujar(&pantalla.contexto);
    EXPECT_EQ(visible->dibujos, 1);
    // The origin handed to a child is its window's corner, without the child's own offset of (5,
    // 6).
    EXPECT_EQ(visible->origenX, 600);
    EXPECT_EQ(visible->origenY, 400);
    EXPECT_EQ(visible->vista.x, 600);
    EXPECT_EQ(visible->vista.y, 400);
    EXPECT_EQ(visible->vista.ancho, 40);
    EXPECT_EQ(visible->vista.alto, 80);
    EXPECT_EQ(oculto->dibujos, 0);
    EXPECT_EQ(quitado->dibujos, 0);
    EXPECT_EQ(inerte->dibujos, 0);
    EXPECT_EQ(nunca->dibujos, 0);
    TRectViewport despues;
    pantalla.contexto.DarViewport(&despues);
    EXPECT_EQ(despues.x, 0);
    EXPECT_EQ(despues.y, 0);
    EXPECT_EQ(despues.ancho, 640);
    EXPECT_EQ(despues.alto, 480);
}

TEST_F(DibujoVentanaGUITest, TheStylesBackColourFillsTheWindowUnlessItIsTransparent) {
    CEstiloGUI estilo;
    // The alpha byte is zero, so nothing may reach the device even though the red byte is full.
    estilo.colorFondo = 0x00ff0000;
    raiz->PonerEstiloPrueba(&estilo);
    gestor.Dibujar(&pantalla.contexto);
    EXPECT_TRUE(prueba::Dibujos().empty());

    estilo.colorFondo = 0xff00ff00;
    gestor.Dibujar(&pantalla.contexto);
    // Stops the test when nothing was drawn, because front() on an empty list is undefined.
    ASSERT_FALSE(prueba::Dibujos().empty());
    const prueba::TDibujo& dibujo = prueba::Dibujos().front();
    ASSERT_GT(dibujo.NumVertices(), 0u);
    EXPECT_EQ(dibujo.Vertice<TVerticePantallaColor>(0).color, 0xff00ff00u);
}

TEST_F(DibujoVentanaGUITest, ATextureIsMappedOneTexelPerPixelAndClippedFromItsTexelOrigin) {
    CCreadorTexturas creador;
    ASSERT_EQ(creador.Init(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw()), 0);
    CTextura textura;
    ASSERT_EQ(creador.CrearTextura(64, 32, true, true, false, &textura, 0, 1), 0);
    auto* control = NuevoControl(raiz, "c", 0, 0, 10, 10, ST_NORMAL);
    // An area of 20 by 10 pixels at (10, 10). Drawn from texel (4, 2) of a 64 by 32 texture it
    // ends at texel (24, 12), which gives u from 4/64 to 24/64 and v from 2/32 to 12/32.
    const int32_t rect[4] = {10, 10, 20, 10};
    struct {
        int32_t vistaX;  // left edge of the viewport
        bool estirar;
        bool recortar;
        float u0, v0, u1, v1;
    } casos[] = {
        {0, false, false, 4 / 64.0f, 2 / 32.0f, 24 / 64.0f, 12 / 32.0f},
        {15, false, true, 9 / 64.0f, 2 / 32.0f, 24 / 64.0f, 12 / 32.0f},
        {0, true, false, 0.0f, 0.0f, 1.0f, 1.0f},
    };
    for (const auto& caso : casos) {
        // Cleared in each round so that the count of one draw belongs to this case alone.
        prueba::Dibujos().clear();
        ASSERT_EQ(pantalla.contexto.PonerViewport(caso.vistaX, 0, 640, 480), 0);
        control->DibujarTextura(&pantalla.contexto, rect, 0xffffffff, &textura, 4, 2, 0,
                                caso.estirar, caso.recortar);
        ASSERT_EQ(prueba::Dibujos().size(), 1u);
        const prueba::TDibujo& dibujo = prueba::Dibujos()[0];
        ASSERT_EQ(dibujo.NumVertices(), 4u);
        // Corners top-right, bottom-right, top-left, bottom-left.
        const TVerticePantalla arribaIzquierda = dibujo.Vertice<TVerticePantalla>(2);
        const TVerticePantalla abajoDerecha = dibujo.Vertice<TVerticePantalla>(1);
        if (!caso.estirar) {
            EXPECT_FLOAT_EQ(arribaIzquierda.u, caso.u0) << caso.recortar;
            EXPECT_FLOAT_EQ(arribaIzquierda.v, caso.v0) << caso.recortar;
            EXPECT_FLOAT_EQ(abajoDerecha.u, caso.u1) << caso.recortar;
            EXPECT_FLOAT_EQ(abajoDerecha.v, caso.v1) << caso.recortar;
        } else {
            EXPECT_FLOAT_EQ(arribaIzquierda.u, 0.0f);
            EXPECT_FLOAT_EQ(abajoDerecha.v, 1.0f);
        }
    }
    prueba::Dibujos().clear();
    // A null texture and a rectangle of zero width are both accepted and draw nothing.
    control->DibujarTextura(&pantalla.contexto, rect, 0xffffffff, nullptr, 0, 0, 0, false, true);
    const int32_t vacio[4] = {10, 10, 0, 10};
    control->DibujarTextura(&pantalla.contexto, vacio, 0xffffffff, &textura, 0, 0, 0, false, true);
    EXPECT_TRUE(prueba::Dibujos().empty());
    textura.Liberar();
    creador.End();
}

TEST_F(DibujoVentanaGUITest, AFrameIsNineQuadsWhoseCornersKeepTheirSizeAndNeverCross) {
    CCreadorTexturas creador;
    ASSERT_EQ(creador.Init(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw()), 0);
    CTextura textura;
    ASSERT_EQ(creador.CrearTextura(64, 32, true, true, false, &textura, 0, 1), 0);
    CEstiloGUI estilo;
    estilo.textura = &textura;
    auto* control = NuevoControl(raiz, "c", 0, 0, 10, 10, ST_NORMAL);
    control->PonerEstiloPrueba(&estilo);
    struct {
        int32_t rect[4];
        float esquinaX1, esquinaY1;  // inner corner of the top-left quad
    } casos[] = {
        {{10, 10, 100, 50}, 18.0f, 16.0f},
        {{10, 10, 10, 4}, 15.0f, 12.0f},  // borders wider than half the frame meet in the middle
    };
    for (const auto& caso : casos) {
        prueba::Dibujos().clear();
        control->DibujarMarco(&pantalla.contexto, caso.rect, 0xffffffff, 0, 0, 8, 6, 0);
        ASSERT_EQ(prueba::Dibujos().size(), 9u);
        const prueba::TDibujo& esquina = prueba::Dibujos()[0];
        const TVerticePantalla abajoDerecha = esquina.Vertice<TVerticePantalla>(1);
        // The tolerance allows for a half-pixel offset in the vertex positions.
        EXPECT_NEAR(abajoDerecha.x, caso.esquinaX1, 0.5f);
        EXPECT_NEAR(abajoDerecha.y, caso.esquinaY1, 0.5f);
        EXPECT_FLOAT_EQ(esquina.Vertice<TVerticePantalla>(2).u, 0.0f);
    }
    // The list still holds the narrow frame. Its corner quad is only 5 pixels wide but maps all 8
    // border texels, so the image is squeezed and not cropped.
    EXPECT_FLOAT_EQ(prueba::Dibujos()[0].Vertice<TVerticePantalla>(1).u, 8 / 64.0f);
    // The style is a local of this test and the control outlives it in the fixture's tree, so the
    // pointer is dropped first.
    control->PonerEstiloPrueba(nullptr);
    textura.Liberar();
    creador.End();
}

}  // namespace
