// The in-game menu's diplomacy and objectives screens on the OpenGL device over a game of Roma
// (played here) with Galia, who asks for an alliance, and Cartago, an ally: compared with
// reference pictures made by this renderer and checked by eye.
#include <gtest/gtest.h>

#include <string>

#include "gui/WidgetsGUI.h"
#include "interface/ControladorMenusJuego.h"
#include "interface/InterfazJuego.h"
#include "orders/Diplomacia.h"
#include "tests/interface/ModoMenuJuegoPrueba.h"
#include "tests/interface/MundoCamara.h"
#include "tests/interface/gl/InterfazGlPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Civilizacion.h"
#include "world/ListaObjetivos.h"

namespace {

using MenuJuegoGlPrueba = prueba::InterfazGlPrueba<MundoCamaraTest, CModoMenuJuegoPrueba>;

class MenuJuegoGlTest : public MenuJuegoGlPrueba, public testing::WithParamInterface<const char*> {
protected:
    // The base runs first, since its set-up loads the texts. The race comes before the three
    // sides, which name it, and the sides come before the alliance calls that take them.
    void SetUp() override {
        MenuJuegoGlPrueba::SetUp();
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
        // The mode gets bare pointers to fixture members, so TearDown takes it out of the world
        // before the base is torn down.
        modoInterfaz.mundo = &mundo;
        modoInterfaz.interfaz = &interfaz;
        modoInterfaz.objetivos = &objetivos;
        mundo.PonerModoJuego(&modoInterfaz);
        // Done, failed, and one the script names with a key that has no text.
        ASSERT_TRUE(objetivos.Agregar(1, "LTEXT_OBJ_ROMANOS_01_VADO"));
        ASSERT_TRUE(objetivos.Agregar(2, "LTEXT_OBJ_ROMANOS_01_CASTRO"));
        ASSERT_TRUE(objetivos.Agregar(3, "Resiste hasta el alba"));
        // Objective 3 gets no PonerEstado call, so the screen shows it in the state Agregar gave
        // it.
        ASSERT_TRUE(objetivos.PonerEstado(1, OBJETIVO_CUMPLIDO));
        ASSERT_TRUE(objetivos.PonerEstado(2, OBJETIVO_FRACASADO));
        // The focused control's highlight blinks with the clock: held lit, pictures compare.
        const uint32_t encendido = 0x80;
        FijarTiempoParpadeoGUI(&encendido);
    }
    // Runs before the base's TearDown, so the menu is ended while the interface and the texts it
    // was opened over are still there.
    void TearDown() override {
        FijarTiempoParpadeoGUI(nullptr);
        menu.End();
        TerminarDiplomacia();
        mundo.PonerModoJuego(nullptr);
        MenuJuegoGlPrueba::TearDown();
    }

    // Checks with EXPECT because a function that returns a value cannot use ASSERT, which returns
    // nothing from it.
    CCivilizacion* Bando(const char* nombre, int32_t color) {
        CCivilizacion* civilizacion = mundo.CrearCivilizacion(nombre, "Romanos", color, "HUMANA");
        EXPECT_NE(civilizacion, nullptr);
        return civilizacion;
    }

    CListaObjetivos objetivos;
    CControladorMenusJuego menu;
    CDefinicionesTropaPrueba definiciones;
};

// The parameter is both the menu's name and the end of the picture's name: "MenuDiplomacia" is
// compared with "interfaz/menu-MenuDiplomacia". The interface is given Init alone, without the
// Iniciar and Redimensionar of the base's IniciarInterfaz.
TEST_P(MenuJuegoGlTest, TheScreenIsDrawnOverTheGame) {
    ASSERT_EQ(IniciarPantalla(0, 640, 480), 0);
    modoInterfaz.contexto = &pantalla.contexto;
    interfaz.PonerDispositivoGrafico(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw());
    ASSERT_EQ(interfaz.Init(&modoInterfaz, 0), 0);
    // The recipient and the two chat lines are set before the menu opens, so they are in place
    // when its screen is built.
    interfaz.PonerDestinatarioChat(CHAT_JUGADOR, u"Galia");
    interfaz.PonerDestinatarioAlternativo(CHAT_JUGADOR);
    interfaz.AnyadirMensajeChat(0, u"Galia", u"¿Una alianza contra Germania?", nullptr);
    interfaz.AnyadirMensajeChat(0, u"Cartago", u"Mis barcos ya zarpan.", nullptr);
    ASSERT_EQ(menu.Iniciar(&modoInterfaz, GetParam(), &pantalla.display), 0);
    menu.Tick(0);
    menu.Tick(66);
    menu.Dibujar(&pantalla.contexto);
    EXPECT_TRUE(FotogramaIgualQue(std::string("menu-") + GetParam()));
}

// A new screen needs a value here and a reference picture of its own. Its name becomes part of the
// test's name, so it may hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pantallas, MenuJuegoGlTest,
                         testing::Values("MenuDiplomacia", "MostrarObjetivos"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
