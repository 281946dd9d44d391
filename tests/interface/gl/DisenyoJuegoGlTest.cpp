// The game screen's layout with its interface screen, group bar and clock drawn by the interface
// over a cleared view on the OpenGL device, at 1024 x 768 (the full layout) and 640 x 480 (the
// small one), compared with reference pictures made by this renderer and checked by eye.
#include <gtest/gtest.h>

#include "frontend/Configuracion.h"
#include "tests/interface/gl/InterfazGlPrueba.h"

namespace {

class DisenyoJuegoGlTest : public prueba::InterfazGlPrueba<>,
                           public testing::WithParamInterface<prueba::TCasoResolucion> {
protected:
    void TearDown() override {
        DarConfiguracion()->GROUP_BAR = false;
        prueba::InterfazGlPrueba<>::TearDown();
    }
};

TEST_P(DisenyoJuegoGlTest, TheGameScreensLayoutDrawsOverTheView) {
    const prueba::TCasoResolucion& caso = GetParam();
    DarConfiguracion()->GROUP_BAR = true;
    ASSERT_EQ(IniciarPantalla(caso), 0);
    ASSERT_EQ(IniciarInterfaz(), 0);
    EXPECT_TRUE(DibujoIgualQue(caso.nombre));
}

INSTANTIATE_TEST_SUITE_P(Resoluciones, DisenyoJuegoGlTest,
                         testing::Values(prueba::TCasoResolucion{"juego-1024", 2, 1024, 768},
                                         prueba::TCasoResolucion{"juego-640", 0, 640, 480}),
                         prueba::NombreCasoResolucion);

}  // namespace
