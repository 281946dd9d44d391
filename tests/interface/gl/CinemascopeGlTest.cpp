// The cinemascope bands half in (10 world ticks), the mission title's first picture fading in
// (tick 16) and the scroll arrows on the edges of the view, drawn by the interface over a grey
// 640 x 480 view on the OpenGL device and compared with reference pictures made by this renderer
// and checked by eye.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/TablaTextos.h"
#include "frontend/Configuracion.h"
#include "gui/VentanaGUI.h"
#include "interface/InterfazJuego.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"
#include "tests/gui/GUIPrueba.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"

namespace {

constexpr uint32_t kGris = 0xFF707880;

class CinemascopeGlTest : public testing::Test {
public:
    static void SetUpTestSuite() {
        prueba::IniciarVideoGl();
        std::filesystem::create_directories(prueba::CarpetaDiferencias() / "interfaz");
    }

protected:
    void SetUp() override {
        ASSERT_EQ(CargarTextos("Textos\\"), 0);
        shell.ancho = 640;
        shell.alto = 480;
        ASSERT_EQ(pantalla.IniciarGl(640, 480), 0);
        interfaz.PonerDispositivoGrafico(pantalla.DarRenderDevice(),
                                         pantalla.display.DarDirectDraw());
        ASSERT_EQ(interfaz.Init(&modo, 0), 0);
        interfaz.Iniciar();
        interfaz.Redimensionar(640, 480);
    }
    void TearDown() override {
        interfaz.Liberar();
        DescargarTextos();
    }
    void Pasos(int pasos) {
        for (int i = 0; i < pasos; i++) static_cast<void>(interfaz.PasoEscena());
    }
    // Over a grey view, so that the black of the bands shows.
    prueba::TImagen Dibujar() {
        pantalla.contexto.DibujarRectangulo({0.0f, 0.0f}, {640.0f, 480.0f}, kGris, true);
        interfaz.Actualizar(nullptr, 0.0f);
        interfaz.Dibujar(&pantalla.contexto);
        return prueba::CapturarOpaca(pantalla.contexto);
    }

    CServiciosGUIPrueba servicios;
    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    prueba::CPantallaPrueba pantalla;
    CModoJuegoInterfazPrueba modo;
    CInterfazJuego interfaz;
};

TEST_F(CinemascopeGlTest, TheBandsHalfInCoverATenthOfTheViewTopAndBottom) {
    interfaz.ActivarCinemascope(true, false);
    Pasos(10);
    EXPECT_TRUE(prueba::IgualQueReferencia("interfaz/cinemascope-10", Dibujar()));
}

TEST_F(CinemascopeGlTest, TheTitleFadesItsFirstPictureInOverBlack) {
    interfaz.MostrarTituloMision(true, "TituloMision_1.tga", "TituloMision_2.tga", -1);
    Pasos(16);
    EXPECT_TRUE(prueba::IgualQueReferencia("interfaz/titulo-16", Dibujar()));
}

// All four arrows at once, which no scroll gives, so that one picture shows every turn; the view
// ends where the panel begins.
TEST_F(CinemascopeGlTest, EachEdgeOfTheViewShowsItsScrollArrowPointingOutwards) {
    interfaz.PonerRectVista(0, 0, 640, interfaz.DarPantallaInterfaz()->DarY());
    interfaz.PonerFlagsInterfaz(interfaz.DarFlags() | IJ_SCROLL_Z_MAS | IJ_SCROLL_Z_MENOS |
                                IJ_SCROLL_X_MENOS | IJ_SCROLL_X_MAS);
    EXPECT_TRUE(prueba::IgualQueReferencia("interfaz/flechas-borde", Dibujar()));
}

}  // namespace
