// The interface panel made as the game mode makes it, with no resize of the window after it, at
// the sizes the game runs at and a wide one (none larger than the test display): the panel lies
// along the bottom edge over the whole width, the orders panel at the right edge and the info
// panel between, and no row at the bottom shows the view's cleared background.
#include <gtest/gtest.h>

#include <algorithm>

#include "interface/InterfazJuego.h"
#include "interface/PantallaInterfaz.h"
#include "interface/PantallaOrdenes.h"
#include "tests/interface/gl/InterfazGlPrueba.h"

namespace {

// The rows at the bottom that the 3D view leaves to the panel.
constexpr int32_t kAltoSinVista = 88;
constexpr uint32_t kFondo = 0xFFFF00FF;

class PanelResolucionGlTest : public prueba::InterfazGlPrueba<>,
                              public testing::WithParamInterface<prueba::TCasoResolucion> {};

TEST_P(PanelResolucionGlTest, ThePanelLiesAlongTheBottomOverTheWholeWidth) {
    const prueba::TCasoResolucion& caso = GetParam();
    ASSERT_EQ(IniciarPantalla(caso), 0);
    ASSERT_EQ(CrearInterfaz(), 0);
    const auto* panel = dynamic_cast<CPantallaInterfaz*>(interfaz.DarPantallaInterfaz());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->DarX(), 0);
    EXPECT_EQ(panel->DarY() + panel->DarAlto(), caso.alto);
    EXPECT_EQ(panel->DarAncho(), caso.ancho);
    const CVentanaGUI* mapa = panel->DarPanelMapa();
    const CVentanaGUI* info = panel->DarPanelInfo();
    const CVentanaGUI* ordenes = panel->DarPanelOrdenes();
    ASSERT_TRUE(mapa != nullptr && info != nullptr && ordenes != nullptr);
    EXPECT_EQ(mapa->DarX(), 0);
    EXPECT_EQ(info->DarX(), mapa->DarAncho());
    EXPECT_EQ(info->DarX() + info->DarAncho(), ordenes->DarX());
    EXPECT_EQ(ordenes->DarX() + ordenes->DarAncho(), caso.ancho);

    ASSERT_EQ(pantalla.contexto.Activar(true, kFondo, true, 1.0f), 0);
    interfaz.Actualizar(nullptr, 1.0f);
    interfaz.Dibujar(&pantalla.contexto);
    const prueba::TImagen captura = prueba::CapturarOpaca(pantalla.contexto);
    ASSERT_EQ(captura.ancho, caso.ancho);
    ASSERT_EQ(captura.alto, caso.alto);
    // A band shows as rows of background. The software rasteriser may leave the first column to
    // a rectangle that starts exactly on it, so a row may keep one such pixel.
    int32_t filasConFondo = 0;
    for (int32_t y = caso.alto - kAltoSinVista; y < caso.alto; y++) {
        const auto* fila = &captura.pixels[size_t(y) * size_t(caso.ancho)];
        filasConFondo += std::count(fila, fila + caso.ancho, kFondo) > 1;
    }
    EXPECT_EQ(filasConFondo, 0) << "rows of the cleared background under the panel";
}

INSTANTIATE_TEST_SUITE_P(
    Resoluciones, PanelResolucionGlTest,
    testing::Values(prueba::TCasoResolucion{"panel-800", 1, 800, 600},
                    prueba::TCasoResolucion{"panel-1024", 2, 1024, 768},
                    prueba::TCasoResolucion{"panel-1280x960", 3, 1280, 960},
                    prueba::TCasoResolucion{"panel-1280x1024", 3, 1280, 1024},
                    prueba::TCasoResolucion{"panel-1280x720", 2, 1280, 720}),
    prueba::NombreCasoResolucion);

}  // namespace
