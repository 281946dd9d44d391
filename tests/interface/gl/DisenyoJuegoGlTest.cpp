// The game screen's layout with its interface screen, group bar and clock drawn by the interface
// over a cleared view on the OpenGL device, at 1024 x 768 (the full layout) and 640 x 480 (the
// small one), compared with reference pictures made by this renderer and checked by eye.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "base/TablaTextos.h"
#include "frontend/Configuracion.h"
#include "interface/InterfazJuego.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"
#include "tests/gui/GUIPrueba.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"

namespace {

struct TCasoDisenyo {
    const char* nombre;
    int32_t resolucion;
    int32_t ancho;
    int32_t alto;
};

void PrintTo(const TCasoDisenyo& caso, std::ostream* salida) {
    *salida << caso.nombre;
}

class DisenyoJuegoGlTest : public testing::TestWithParam<TCasoDisenyo> {
public:
    static void SetUpTestSuite() {
        prueba::IniciarVideoGl();
        // A failing frame is written under its reference's name, folder included.
        std::filesystem::create_directories(prueba::CarpetaDiferencias() / "interfaz");
    }

protected:
    void SetUp() override { ASSERT_EQ(CargarTextos("Textos\\"), 0); }
    void TearDown() override {
        interfaz.Liberar();
        DescargarTextos();
        DarConfiguracion()->GAME_RES = 0;
        DarConfiguracion()->GROUP_BAR = false;
    }

    CServiciosGUIPrueba servicios;
    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    prueba::CPantallaPrueba pantalla;
    CModoJuegoInterfazPrueba modo;
    CInterfazJuego interfaz;
};

TEST_P(DisenyoJuegoGlTest, TheGameScreensLayoutDrawsOverTheView) {
    const TCasoDisenyo& caso = GetParam();
    DarConfiguracion()->GAME_RES = caso.resolucion;
    DarConfiguracion()->GROUP_BAR = true;
    shell.ancho = caso.ancho;
    shell.alto = caso.alto;
    ASSERT_EQ(pantalla.IniciarGl(caso.ancho, caso.alto), 0);
    interfaz.PonerDispositivoGrafico(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw());
    ASSERT_EQ(interfaz.Init(&modo, 0), 0);
    interfaz.Iniciar();
    interfaz.Redimensionar(caso.ancho, caso.alto);
    interfaz.Actualizar(nullptr, 1.0f);
    interfaz.Dibujar(&pantalla.contexto);
    EXPECT_TRUE(prueba::IgualQueReferencia(std::string("interfaz/") + caso.nombre,
                                           prueba::CapturarOpaca(pantalla.contexto)));
}

INSTANTIATE_TEST_SUITE_P(Resoluciones, DisenyoJuegoGlTest,
                         testing::Values(TCasoDisenyo{"juego-1024", 2, 1024, 768},
                                         TCasoDisenyo{"juego-640", 0, 640, 480}),
                         [](const testing::TestParamInfo<TCasoDisenyo>& info) {
                             return std::string(info.param.nombre).substr(6);
                         });

}  // namespace
