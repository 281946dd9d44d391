// The troop hover label as the player sees it: composed by the interface for a troop of a named
// player, posted through the shell's GUI services and drawn by the cursor manager centred above
// its point in the interface's small font (a golden first line in a dark see-through box), in the
// main window of a real X display; compared with a reference picture made by this renderer and
// checked by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "app/GestorCursores.h"
#include "app/ServiciosGUIAplicacion.h"
#include "app/Ventana.h"
#include "base/TablaTextos.h"
#include "frontend/Configuracion.h"
#include "frontend/FrameVacio.h"
#include "interface/InterfazJuego.h"
#include "orders/Diplomacia.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"
#include "tests/gui/gl/VideoGlPrueba.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"
#include "tests/interface/MundoCamara.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"

namespace {

constexpr int32_t kAncho = 640;
constexpr int32_t kAlto = 480;
constexpr uint32_t kGris = 0xFF707880;

class RotuloTropaGlTest : public MundoCamaraTest {
protected:
    static void SetUpTestSuite() { prueba::IniciarVideoGlConCarpeta("interfaz"); }

    void SetUp() override {
        MundoCamaraTest::SetUp();
        ASSERT_EQ(CargarTextos("Textos\\"), 0);
        ASSERT_EQ(ventana.Crear(nullptr, kAncho, kAlto, true), 0) << SDL_GetError();
        ASSERT_EQ(display.Init(&ventana.DarVentanaPlataforma(), nullptr, plat::kGuidTnLHalDevice,
                               nullptr, 0, 15),
                  0);
        ventana.PonerDisplayDevice(&display);
        ASSERT_EQ(frame.Init(&display), 0);
        ASSERT_EQ(cursores->Init(0), 0);
        cursores->PonerOculto(true);
        PonerServiciosGUI(DarServiciosGUIAplicacion());

        TDefUnidad* tipo =
            CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA_LIGERA", -1, "CUADRO");
        std::snprintf(tipo->nombreTraducible, sizeof tipo->nombreTraducible, "Legionarios");
        CDefinicionesTropaPrueba::Raza("Romanos", nullptr);
        IniciarDiplomacia();
        roma = mundo.CrearCivilizacion("Roma", "Romanos", 0, "HUMANA");
        ASSERT_NE(roma, nullptr);
        roma->PonerLocal(true);
        // The civilization's player record, named after its player.
        TJugador* jugador = DarJugadorDeCivilizacion(roma);
        ASSERT_NE(jugador, nullptr);
        std::copy_n(u"Marco", 6, jugador->nombre);
        modo.mundo = &mundo;
        mundo.PonerModoJuego(&modo);
        interfaz.PonerDispositivoGrafico(display.DarRenderDevice(), display.DarDirectDraw());
        ASSERT_EQ(interfaz.Init(&modo, 0), 0);
    }
    void TearDown() override {
        interfaz.Liberar();
        mundo.PonerModoJuego(nullptr);
        TerminarDiplomacia();
        PonerServiciosGUI(nullptr);
        cursores->End();
        frame.End();
        ventana.PonerDisplayDevice(nullptr);
        display.End();
        ventana.Destruir();
        DescargarTextos();
        MundoCamaraTest::TearDown();
    }

    // One frame over grey with the cursor manager's drawing, read back before it is shown.
    prueba::TImagen Dibujar() {
        prueba::TImagen captura;
        frame.Dibujar([&](CRenderContext* contexto) {
            contexto->DibujarRectangulo({0.0f, 0.0f}, {float(kAncho), float(kAlto)}, kGris, true);
            cursores->Dibujar(contexto);
            captura = prueba::CapturarOpaca(*contexto);
        });
        return captura;
    }

    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    CVentana& ventana = *DarVentana();
    CDisplayDevice display;
    CFrameVacio frame;
    CGestorCursores* cursores = DarGestorCursores();
    CDefinicionesTropaPrueba definiciones;
    CModoJuegoInterfazPrueba modo;
    CInterfazJuego interfaz;
    CCivilizacion* roma = nullptr;
};

TEST_F(RotuloTropaGlTest, TheLabelOfATroopStandsAboveItsPointInThreeColouredLines) {
    CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(10.0f, 0.0f, 10.0f), 2, "SOLDADO",
                                     "CUADRO", false);
    ASSERT_NE(tropa, nullptr);
    interfaz.ActualizarRotuloTropa(tropa, 320, 240);
    ASSERT_TRUE(cursores->HayTooltip());
    EXPECT_TRUE(prueba::IgualQueReferencia("interfaz/rotulo-tropa", Dibujar()));
}

}  // namespace
