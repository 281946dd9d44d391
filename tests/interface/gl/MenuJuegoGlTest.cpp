// The in-game menu's diplomacy and objectives screens on the OpenGL device over a game of Roma
// (played here) with Galia, who asks for an alliance, and Cartago, an ally: compared with
// reference pictures made by this renderer and checked by eye.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/TablaTextos.h"
#include "frontend/Configuracion.h"
#include "gui/WidgetsGUI.h"
#include "interface/ControladorMenusJuego.h"
#include "interface/InterfazJuego.h"
#include "orders/Diplomacia.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"
#include "tests/gui/GUIPrueba.h"
#include "tests/interface/ModoMenuJuegoPrueba.h"
#include "tests/interface/MundoCamara.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Civilizacion.h"
#include "world/ListaObjetivos.h"

namespace {

class MenuJuegoGlTest : public MundoCamaraTest, public testing::WithParamInterface<const char*> {
public:
    static void SetUpTestSuite() {
        prueba::IniciarVideoGl();
        std::filesystem::create_directories(prueba::CarpetaDiferencias() / "interfaz");
    }

protected:
    static constexpr int32_t kAncho = 640;
    static constexpr int32_t kAlto = 480;

    void SetUp() override {
        MundoCamaraTest::SetUp();
        ASSERT_EQ(CargarTextos("Textos\\"), 0);
        CDefinicionesTropaPrueba::Raza("Romanos", nullptr);
        IniciarDiplomacia();
        CCivilizacion* roma = Bando("Roma", 3);
        CCivilizacion* galia = Bando("Galia", 0);
        CCivilizacion* cartago = Bando("Cartago", 1);
        roma->PonerLocal(true);
        ASSERT_EQ(IniciarAlianzas(), 0);
        PonerJugadorLocal(DarJugadorDeCivilizacion(roma));
        SolicitarAlianza(galia, roma);
        CrearAlianza(roma, cartago, false);
        modo.mundo = &mundo;
        modo.interfaz = &interfaz;
        modo.objetivos = &objetivos;
        mundo.PonerModoJuego(&modo);
        // Done, failed, and one the script names with a key that has no text.
        ASSERT_TRUE(objetivos.Agregar(1, "LTEXT_OBJ_ROMANOS_01_VADO"));
        ASSERT_TRUE(objetivos.Agregar(2, "LTEXT_OBJ_ROMANOS_01_CASTRO"));
        ASSERT_TRUE(objetivos.Agregar(3, "Resiste hasta el alba"));
        ASSERT_TRUE(objetivos.PonerEstado(1, OBJETIVO_CUMPLIDO));
        ASSERT_TRUE(objetivos.PonerEstado(2, OBJETIVO_FRACASADO));
        // The focused control's highlight blinks with the clock: held lit, pictures compare.
        const uint32_t encendido = 0x80;
        FijarTiempoParpadeoGUI(&encendido);
    }
    void TearDown() override {
        FijarTiempoParpadeoGUI(nullptr);
        menu.End();
        interfaz.Liberar();
        DescargarTextos();
        TerminarDiplomacia();
        mundo.PonerModoJuego(nullptr);
        MundoCamaraTest::TearDown();
    }

    CCivilizacion* Bando(const char* nombre, int32_t color) {
        CCivilizacion* civilizacion = mundo.CrearCivilizacion(nombre, "Romanos", color, "HUMANA");
        EXPECT_NE(civilizacion, nullptr);
        return civilizacion;
    }

    CServiciosGUIPrueba servicios;
    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    prueba::CPantallaPrueba pantalla;
    CModoMenuJuegoPrueba modo;
    CInterfazJuego interfaz;
    CListaObjetivos objetivos;
    CControladorMenusJuego menu;
    CDefinicionesTropaPrueba definiciones;
};

TEST_P(MenuJuegoGlTest, TheScreenIsDrawnOverTheGame) {
    shell.ancho = kAncho;
    shell.alto = kAlto;
    ASSERT_EQ(pantalla.IniciarGl(kAncho, kAlto), 0);
    modo.contexto = &pantalla.contexto;
    interfaz.PonerDispositivoGrafico(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw());
    ASSERT_EQ(interfaz.Init(&modo, 0), 0);
    interfaz.PonerDestinatarioChat(CHAT_JUGADOR, u"Galia");
    interfaz.PonerDestinatarioAlternativo(CHAT_JUGADOR);
    interfaz.AnyadirMensajeChat(0, u"Galia", u"¿Una alianza contra Germania?", nullptr);
    interfaz.AnyadirMensajeChat(0, u"Cartago", u"Mis barcos ya zarpan.", nullptr);
    ASSERT_EQ(menu.Iniciar(&modo, GetParam(), &pantalla.display), 0);
    menu.Tick(0);
    menu.Tick(66);
    menu.Dibujar(&pantalla.contexto);
    EXPECT_TRUE(prueba::IgualQueReferencia(std::string("interfaz/menu-") + GetParam(),
                                           prueba::CapturarOpaca(pantalla.contexto)));
}

INSTANTIATE_TEST_SUITE_P(Pantallas, MenuJuegoGlTest,
                         testing::Values("MenuDiplomacia", "MostrarObjetivos"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
