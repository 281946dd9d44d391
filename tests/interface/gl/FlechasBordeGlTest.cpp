// The screen-edge scroll arrows drawn by the interface over a grey 640 x 480 view on the OpenGL
// device, one on each edge of the view above the panel, each turned to point at its edge, and
// compared with a reference picture made by this renderer and checked by eye.
#include <gtest/gtest.h>

#include <filesystem>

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
constexpr uint32_t kFlechas = IJ_SCROLL_Z_MAS | IJ_SCROLL_Z_MENOS | IJ_SCROLL_X_MENOS |
                              IJ_SCROLL_X_MAS;

class FlechasBordeGlTest : public testing::Test {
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
        // The 3D view ends where the panel begins.
        interfaz.PonerRectVista(0, 0, 640, interfaz.DarPantallaInterfaz()->DarY());
    }
    void TearDown() override {
        interfaz.Liberar();
        DescargarTextos();
    }

    CServiciosGUIPrueba servicios;
    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    prueba::CPantallaPrueba pantalla;
    CModoJuegoInterfazPrueba modo;
    CInterfazJuego interfaz;
};

// All four at once, which no scroll gives, so that one picture shows every turn.
TEST_F(FlechasBordeGlTest, EachEdgeOfTheViewShowsItsArrowPointingOutwards) {
    interfaz.PonerFlagsInterfaz(interfaz.DarFlags() | kFlechas);
    pantalla.contexto.DibujarRectangulo({0.0f, 0.0f}, {640.0f, 480.0f}, kGris, true);
    interfaz.Dibujar(&pantalla.contexto);
    EXPECT_TRUE(
        prueba::IgualQueReferencia("interfaz/flechas-borde", prueba::CapturarOpaca(pantalla.contexto)));
}

}  // namespace
