// The tutorial panel at its second step and the network start screen of a four-player game,
// drawn by the interface over a cleared view on the OpenGL device at 1024 x 768, compared with
// reference pictures made by this renderer and checked by eye.
#include <gtest/gtest.h>

#include "frontend/Configuracion.h"
#include "interface/InterfazJuego.h"
#include "tests/interface/JugadoresPartidaPrueba.h"
#include "tests/interface/gl/InterfazGlPrueba.h"

namespace {

class PanelesJuegoGlTest : public prueba::InterfazGlPrueba<> {
protected:
    void SetUp() override {
        prueba::InterfazGlPrueba<>::SetUp();
        ASSERT_EQ(IniciarPantalla(2, 1024, 768), 0);
        ASSERT_EQ(IniciarInterfaz(), 0);
    }
    void TearDown() override {
        DarConfiguracion()->LiberarJugadoresPartida();
        prueba::InterfazGlPrueba<>::TearDown();
    }
};

TEST_F(PanelesJuegoGlTest, TheTutorialPanelShowsItsSecondStep) {
    interfaz.CrearPanelTutorial(-1, -1);
    interfaz.AnyadirPasoTutorial("LTEXT_GUI_TOOLTIP_PCU", "LTEXT_GUI_TOOLTIP_HONOR");
    interfaz.AnyadirPasoTutorial("LTEXT_GUI_TOOLTIP_PCT", "LTEXT_GUI_TOOLTIP_LOSSES");
    interfaz.AnyadirPasoTutorial("LTEXT_GUI_TOOLTIP_KILLS", "LTEXT_GUI_TOOLTIP_KILLS");
    interfaz.IrAPasoTutorial(1);
    EXPECT_TRUE(DibujoIgualQue("panel-tutorial"));
}

TEST_F(PanelesJuegoGlTest, TheNetworkStartShowsFourPlayers) {
    prueba::PonerCuatroJugadores();
    interfaz.MostrarInicioRed(true);
    interfaz.MarcarJugadorListo(u"Ana");
    EXPECT_TRUE(DibujoIgualQue("inicio-red-cuatro"));
}

}  // namespace
