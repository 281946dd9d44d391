// The in-game menu's stand-in over the sample layouts: the layout of each kind of game, the
// screen it opens on, and what its buttons and Escape do to the game, dialogs included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SistemaFicheros.h"
#include "gui/ControlGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/VentanaGUI.h"
#include "interface/ControladorMenusJuego.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"
#include "platform/KeyCodes.h"

namespace {

using CModoMenusPrueba = CModoJuegoInterfazPrueba;

class ControladorMenusJuegoTest : public testing::Test {
protected:
    void SetUp() override {
        const char* raiz = DarRaizDatos();
        raizAnterior = raiz != nullptr ? raiz : "";
        PonerRaizDatos(VARNHOLT_DATA);
    }
    void TearDown() override {
        menu.End();
        PonerRaizDatos(raizAnterior.c_str());
    }

    // A press of the named button of the screen shown.
    void Pulsar(const char* boton) {
        CVentanaGUI* pantalla = menu.DarPantallas()->DarCima();
        ASSERT_NE(pantalla, nullptr);
        CControlGUI* control = pantalla->BuscarHijo(boton);
        ASSERT_NE(control, nullptr) << boton;
        menu.NotificarEvento({control, kEventoWidget, kBotonIzquierdo});
        menu.Actualizar(0);
    }

    std::string raizAnterior;
    CModoMenusPrueba modo;
    CControladorMenusJuego menu;
};

TEST_F(ControladorMenusJuegoTest, EachKindOfGameHasItsLayoutAndANameItLacksOpensTheMainMenu) {
    EXPECT_STREQ(CControladorMenusJuego::DarLayout(0), "GUI\\Menus\\MenuInGameSingle.GUI");
    EXPECT_STREQ(CControladorMenusJuego::DarLayout(1), "GUI\\Menus\\MenuInGameMulti.GUI");
    EXPECT_STREQ(CControladorMenusJuego::DarLayout(2), "GUI\\Menus\\MenuInGameSkirmish.GUI");
    for (int32_t tipo = 0; tipo < 3; tipo++) {
        ASSERT_EQ(menu.Init(&modo, tipo, "MenuInGame", nullptr, nullptr), 0) << tipo;
        EXPECT_EQ(menu.DarPantalla(), "MenuInGame");
        EXPECT_TRUE(menu.EstaActivo());
        ASSERT_EQ(menu.Init(&modo, tipo, "MenuDiplomacia", nullptr, nullptr), 0) << tipo;
        EXPECT_EQ(menu.DarPantalla(), "MenuInGame");
        ASSERT_EQ(menu.Init(&modo, tipo, nullptr, nullptr, nullptr), 0) << tipo;
        EXPECT_EQ(menu.DarPantalla(), "Dialogo");
    }
}

TEST_F(ControladorMenusJuegoTest, ALayoutThatCannotBeReadFailsTheMenu) {
    PonerRaizDatos(testing::TempDir().c_str());
    EXPECT_EQ(menu.Init(&modo, 0, "MenuInGame", nullptr, nullptr), 1);
    EXPECT_FALSE(menu.EstaActivo());
    EXPECT_EQ(menu.DarPantallas()->DarNumPantallas(), 0);
}

TEST_F(ControladorMenusJuegoTest, SalirOrEscapeResumePlay) {
    ASSERT_EQ(menu.Init(&modo, 0, "MenuInGame", nullptr, nullptr), 0);
    Pulsar("Salir");
    EXPECT_EQ(modo.llamadas, (std::vector<std::string>{"volver"}));
    // Escape fires the button that answers it: "Salir".
    EXPECT_TRUE(menu.DarPantallas()->TeclaPulsada(plat::VK_ESCAPE, 0));
    EXPECT_EQ(modo.llamadas, (std::vector<std::string>{"volver", "volver"}));
    EXPECT_EQ(menu.DarPantalla(), "MenuInGame");
}

// Each dialog's acceptance, from the menu that asked for it or opened by the game.
struct TCasoDialogo {
    int32_t dialogo;
    bool victoria;
    const char* llamada;
};

class AceptarDialogo : public ControladorMenusJuegoTest,
                       public testing::WithParamInterface<TCasoDialogo> {};

TEST_P(AceptarDialogo, CarriesTheDialogOut) {
    modo.victoria = GetParam().victoria;
    ASSERT_EQ(menu.Init(&modo, 0, nullptr, nullptr, nullptr), 0);
    menu.MostrarDialogo(true, GetParam().dialogo);
    EXPECT_EQ(menu.DarDialogo(), GetParam().dialogo);
    Pulsar("AceptarDialogo");
    EXPECT_EQ(modo.llamadas, (std::vector<std::string>{GetParam().llamada}));
}

INSTANTIATE_TEST_SUITE_P(
    Dialogos, AceptarDialogo,
    testing::Values(TCasoDialogo{DIALOGO_SALIDA_JUEGO, false, "salir"},
                    TCasoDialogo{DIALOGO_SALIDA_PARTIDA, true, "finalizar victoria menus"},
                    TCasoDialogo{DIALOGO_REINICIAR_PARTIDA, false, "reiniciar"},
                    TCasoDialogo{DIALOGO_VICTORIA, false, "finalizar victoria menus"},
                    TCasoDialogo{DIALOGO_DERROTA, true, "finalizar derrota menus"},
                    TCasoDialogo{DIALOGO_FIN_SECUENCIA, true, "finalizar derrota menus"}));

// "AbortarPartida" asks first; cancelling goes back to the menu, which stays open.
TEST_F(ControladorMenusJuegoTest, ADialogOverTheMenuIsCancelledBackToIt) {
    ASSERT_EQ(menu.Init(&modo, 2, "MenuInGame", nullptr, nullptr), 0);
    Pulsar("AbortarPartida");
    EXPECT_EQ(menu.DarPantalla(), "Dialogo");
    EXPECT_EQ(menu.DarDialogo(), DIALOGO_SALIDA_PARTIDA);
    Pulsar("CancelarDialogo");
    EXPECT_EQ(menu.DarPantalla(), "MenuInGame");
    EXPECT_EQ(menu.DarDialogo(), -1);
    Pulsar("ReiniciarPartida");
    EXPECT_EQ(menu.DarDialogo(), DIALOGO_REINICIAR_PARTIDA);
    // Escape on the dialog cancels it too.
    EXPECT_TRUE(menu.DarPantallas()->TeclaPulsada(plat::VK_ESCAPE, 0));
    menu.Actualizar(0);
    EXPECT_EQ(menu.DarPantalla(), "MenuInGame");
    EXPECT_TRUE(modo.llamadas.empty());
}

TEST_F(ControladorMenusJuegoTest, EnterAcceptsTheDialog) {
    ASSERT_EQ(menu.Init(&modo, 0, nullptr, nullptr, nullptr), 0);
    menu.MostrarDialogo(true, DIALOGO_REINICIAR_PARTIDA);
    EXPECT_TRUE(menu.DarPantallas()->TeclaPulsada(plat::VK_RETURN, 0));
    EXPECT_EQ(modo.llamadas, (std::vector<std::string>{"reiniciar"}));
}

// A dialog the game opened on its own covers no menu: cancelling it resumes play.
TEST_F(ControladorMenusJuegoTest, ADialogOfItsOwnIsCancelledBackToTheGame) {
    ASSERT_EQ(menu.Init(&modo, 0, nullptr, nullptr, nullptr), 0);
    menu.MostrarDialogo(true, DIALOGO_SALIDA_JUEGO);
    Pulsar("CancelarDialogo");
    EXPECT_EQ(modo.llamadas, (std::vector<std::string>{"volver"}));
}

TEST_F(ControladorMenusJuegoTest, OnlyTheSixDialogsShow) {
    ASSERT_EQ(menu.Init(&modo, 0, "MenuInGame", nullptr, nullptr), 0);
    menu.MostrarDialogo(true, NUM_DIALOGOS);
    menu.MostrarDialogo(true, -1);
    EXPECT_EQ(menu.DarPantalla(), "MenuInGame");
    EXPECT_EQ(CControladorMenusJuego::DarClaveDialogo(DIALOGO_FIN_SECUENCIA),
              std::string("LTEXT_MSG_FIN_SECUENCIA"));
    EXPECT_EQ(CControladorMenusJuego::DarClaveDialogo(NUM_DIALOGOS), nullptr);
}

}  // namespace
