// The tutorial panel at its second step and the network start screen of a four-player game,
// drawn by the interface over a cleared view on the OpenGL device at 1024 x 768, compared with
// reference pictures made by this renderer and checked by eye.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/TablaTextos.h"
#include "frontend/Configuracion.h"
#include "interface/InterfazJuego.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"
#include "tests/gui/GUIPrueba.h"
#include "tests/interface/JugadoresPartidaPrueba.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"

namespace {

class PanelesJuegoGlTest : public testing::Test {
public:
    static void SetUpTestSuite() {
        prueba::IniciarVideoGl();
        std::filesystem::create_directories(prueba::CarpetaDiferencias() / "interfaz");
    }

protected:
    void SetUp() override {
        ASSERT_EQ(CargarTextos("Textos\\"), 0);
        DarConfiguracion()->GAME_RES = 2;
        ASSERT_EQ(pantalla.IniciarGl(1024, 768), 0);
        interfaz.PonerDispositivoGrafico(pantalla.DarRenderDevice(),
                                         pantalla.display.DarDirectDraw());
        ASSERT_EQ(interfaz.Init(&modo, 0), 0);
        interfaz.Iniciar();
        interfaz.Redimensionar(1024, 768);
    }
    void TearDown() override {
        interfaz.Liberar();
        DarConfiguracion()->LiberarJugadoresPartida();
        DescargarTextos();
        DarConfiguracion()->GAME_RES = 0;
    }
    bool IgualQue(const char* referencia) {
        interfaz.Actualizar(nullptr, 1.0f);
        interfaz.Dibujar(&pantalla.contexto);
        return prueba::IgualQueReferencia(std::string("interfaz/") + referencia,
                                          prueba::CapturarOpaca(pantalla.contexto));
    }

    CServiciosGUIPrueba servicios;
    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    prueba::CPantallaPrueba pantalla;
    CModoJuegoInterfazPrueba modo;
    CInterfazJuego interfaz;
};

TEST_F(PanelesJuegoGlTest, TheTutorialPanelShowsItsSecondStep) {
    interfaz.CrearPanelTutorial(-1, -1);
    interfaz.AnyadirPasoTutorial("LTEXT_GUI_TOOLTIP_PCU", "LTEXT_GUI_TOOLTIP_HONOR");
    interfaz.AnyadirPasoTutorial("LTEXT_GUI_TOOLTIP_PCT", "LTEXT_GUI_TOOLTIP_LOSSES");
    interfaz.AnyadirPasoTutorial("LTEXT_GUI_TOOLTIP_KILLS", "LTEXT_GUI_TOOLTIP_KILLS");
    interfaz.IrAPasoTutorial(1);
    EXPECT_TRUE(IgualQue("panel-tutorial"));
}

TEST_F(PanelesJuegoGlTest, TheNetworkStartShowsFourPlayers) {
    prueba::PonerCuatroJugadores();
    interfaz.MostrarInicioRed(true);
    interfaz.MarcarJugadorListo(u"Ana");
    EXPECT_TRUE(IgualQue("inicio-red-cuatro"));
}

}  // namespace
