// The cinemascope bands half in (10 world ticks), the mission title's first picture fading in
// (tick 16) and the scroll arrows on the edges of the view, drawn by the interface over a grey
// 640 x 480 view on the OpenGL device and compared with reference pictures made by this renderer
// and checked by eye.
#include <gtest/gtest.h>

#include <string>

#include "gui/VentanaGUI.h"
#include "interface/InterfazJuego.h"
#include "tests/interface/gl/InterfazGlPrueba.h"

namespace {

constexpr uint32_t kGris = 0xFF707880;

class CinemascopeGlTest : public prueba::InterfazGlPrueba<> {
protected:
    void SetUp() override {
        prueba::InterfazGlPrueba<>::SetUp();
        ASSERT_EQ(IniciarPantalla(0, 640, 480), 0);
        ASSERT_EQ(IniciarInterfaz(), 0);
    }
    void Pasos(int pasos) {
        for (int i = 0; i < pasos; i++) static_cast<void>(interfaz.PasoEscena());
    }
    // Over a grey view, so that the black of the bands shows.
    testing::AssertionResult SobreGrisIgualQue(const std::string& nombre) {
        pantalla.contexto.DibujarRectangulo({0.0f, 0.0f}, {640.0f, 480.0f}, kGris, true);
        interfaz.Actualizar(nullptr, 0.0f);
        interfaz.Dibujar(&pantalla.contexto);
        return FotogramaIgualQue(nombre);
    }
};

TEST_F(CinemascopeGlTest, TheBandsHalfInCoverATenthOfTheViewTopAndBottom) {
    interfaz.ActivarCinemascope(true, false);
    Pasos(10);
    EXPECT_TRUE(SobreGrisIgualQue("cinemascope-10"));
}

TEST_F(CinemascopeGlTest, TheTitleFadesItsFirstPictureInOverBlack) {
    interfaz.MostrarTituloMision(true, "TituloMision_1.tga", "TituloMision_2.tga", -1);
    Pasos(16);
    EXPECT_TRUE(SobreGrisIgualQue("titulo-16"));
}

// All four arrows at once, which no scroll gives, so that one picture shows every turn; the view
// ends where the panel begins.
TEST_F(CinemascopeGlTest, EachEdgeOfTheViewShowsItsScrollArrowPointingOutwards) {
    interfaz.PonerRectVista(0, 0, 640, interfaz.DarPantallaInterfaz()->DarY());
    interfaz.PonerFlagsInterfaz(interfaz.DarFlags() | IJ_SCROLL_Z_MAS | IJ_SCROLL_Z_MENOS |
                                IJ_SCROLL_X_MENOS | IJ_SCROLL_X_MAS);
    EXPECT_TRUE(SobreGrisIgualQue("flechas-borde"));
}

}  // namespace
