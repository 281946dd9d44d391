// Windows drawing on the recording display: children in their window's clipped viewport, hidden,
// removed and inert ones left out, the viewport given back, the style's background colour.
#include <gtest/gtest.h>

#include "gui/EstiloGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/VentanaGUI.h"
#include "render/draw/PantallaPrueba.h"
#include "tests/gui/GUIPrueba.h"

namespace {

constexpr uint32_t kPantalla = ST_NORMAL | F_PANTALLA;

// Records the viewport and origin it was drawn with.
class CControlVista : public CControlPrueba {
public:
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override {
        CControlPrueba::Dibujar(contexto, dx, dy);
        contexto->DarViewport(&vista);
        origenX = dx;
        origenY = dy;
    }
    TRectViewport vista;
    int32_t origenX = 0;
    int32_t origenY = 0;
};

class DibujoVentanaGUITest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pantalla.IniciarGrabacion(640, 480), 0);
        ASSERT_EQ(gestor.Init(nullptr), 0);
        raiz = NuevaVentana(&gestor, nullptr, "raiz", 0, 0, 640, 480, kPantalla);
        gestor.Apilar(raiz);
    }

    prueba::CPantallaPrueba pantalla;
    CServiciosGUIPrueba servicios;
    CGestorPantallas gestor;
    CPantallaPrueba* raiz = nullptr;
};

TEST_F(DibujoVentanaGUITest, ChildrenDrawInTheirWindowsClippedViewportAndItIsGivenBack) {
    auto* panel = NuevaVentana(&gestor, raiz, "panel", 600, 400, 100, 100, ST_NORMAL);
    auto* visible = NuevoControl<CControlVista>(panel, "v", 5, 6, 10, 10, ST_NORMAL);
    auto* oculto = NuevoControl<CControlVista>(panel, "h", 0, 0, 10, 10, ST_NORMAL | F_HIDDEN);
    auto* quitado = NuevoControl<CControlVista>(panel, "k", 0, 0, 10, 10, ST_NORMAL);
    auto* inerte = NuevoControl<CControlVista>(panel, "i", 0, 0, 10, 10, ST_NONE);
    auto* fuera = NuevaVentana(&gestor, raiz, "fuera", 700, 0, 50, 50, ST_NORMAL);
    auto* nunca = NuevoControl<CControlVista>(fuera, "n", 0, 0, 10, 10, ST_NORMAL);
    panel->QuitarHijo(quitado);

    gestor.Dibujar(&pantalla.contexto);
    EXPECT_EQ(visible->dibujos, 1);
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
    estilo.colorFondo = 0x00ff0000;
    raiz->PonerEstiloPrueba(&estilo);
    gestor.Dibujar(&pantalla.contexto);
    EXPECT_TRUE(prueba::Dibujos().empty());

    estilo.colorFondo = 0xff00ff00;
    gestor.Dibujar(&pantalla.contexto);
    ASSERT_FALSE(prueba::Dibujos().empty());
    const prueba::TDibujo& dibujo = prueba::Dibujos().front();
    ASSERT_GT(dibujo.NumVertices(), 0u);
    EXPECT_EQ(dibujo.Vertice<TVerticePantallaColor>(0).color, 0xff00ff00u);
}

}  // namespace
