/*
 * Tests the controller that moves between the front end's menus: which menu comes first, where
 * each button leads and how quitting asks for confirmation. A request, made directly or by a
 * control's event, only fills a pending name and code; the next Tick builds that menu as a child
 * of the background screen. The tests therefore look at the pending values right after an event,
 * or call Tick and look at the current menu. The fixture shares the global configuration and data
 * root with other tests and puts back what it changes.
 */
#include "frontend/GestorMenus.h"

#include <gtest/gtest.h>

#include <string>

#include "base/SistemaFicheros.h"
#include "frontend/CatalogoMisiones.h"
#include "frontend/Configuracion.h"
#include "frontend/ShellPrueba.h"
#include "gui/DialogoPopupGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/VentanaGUI.h"
#include "tests/CarpetasPrueba.h"

namespace {

// A control that only has a name: the sender of the events the tests make.
struct TRemitente {
    explicit TRemitente(const char* nombre) {
        // The description only points at this array, so it has to live until Init returns. The
        // check is an EXPECT because gtest's fatal assertions cannot be used in a constructor.
        const int32_t rect[4] = {0, 0, 10, 10};
        TDescControlGUI desc;
        desc.rect = rect;
        desc.nombre = nombre;
        EXPECT_EQ(control.Init(desc, ST_NORMAL, nullptr), 0);
    }
    CControlGUI control;
};

// The controller over a layout in which every menu is a bare window with a "Salir" button.
class GestorMenusTest : public testing::Test {
protected:
    void SetUp() override {
        const char* raiz = DarRaizDatos();
        raizAnterior = raiz != nullptr ? raiz : "";
        PonerRaizDatos((std::string(VARNHOLT_FIXTURES) + "/menus").c_str());
        // The profile has to be there before Init, which already chooses the first menu; without
        // one the tests would start on the profiles. The Tick that follows carries out that
        // choice, so each test begins on the main menu.
        shell.perfil = "Jugador";
        ASSERT_EQ(gestor.Init(nullptr, nullptr), 0);
        gestor.Tick(0);
    }
    void TearDown() override {
        gestor.End();
        // The configuration outlives the test. A result left registered would send the next
        // controller to a statistics screen instead of the main menu.
        DarConfiguracion()->resultadoRegistrado = false;
        PonerRaizDatos(raizAnterior.c_str());
    }

    // Goes to a menu by its code, whatever menu is showing, with no button involved. A failed
    // ASSERT leaves only this helper; the calling test carries on.
    void Ir(int32_t codigo) {
        gestor.PedirMenu(DarNombreMenu(codigo), codigo);
        gestor.Tick(0);
        ASSERT_EQ(gestor.DarCodigoActual(), codigo);
        ASSERT_NE(gestor.DarMenuActual(), nullptr);
    }
    // Hands the controller an event as if the named control had sent it. The control exists only
    // during the call and belongs to no menu, so the name, the type and the value are what tell
    // the events apart.
    void Enviar(const char* remitente, int32_t valor, int32_t tipo = kEventoWidget) {
        TRemitente control(remitente);
        gestor.OnComando({&control.control, tipo, valor});
    }

    CShellPrueba shell;
    CGestorMenus gestor;
    std::string raizAnterior;
};

// The first five fields are the conditions, the last two the menu and code expected from them.
struct TCasoPrimerMenu {
    bool pantallaFinal;
    bool hayPerfil;
    bool sesionRed;
    bool estadisticas;
    bool campanya;
    const char* menu;
    int32_t codigo;
};

// Each row sets conditions that lower rules would also answer, which fixes the order: the closing
// screen beats a missing profile, a missing profile beats a network session, and a session beats
// statistics. A campaign mission alone changes nothing; it only chooses between the two statistics
// screens.
TEST(PrimerMenu, FollowsTheFirstRuleThatApplies) {
    TMision mision;
    const TCasoPrimerMenu casos[] = {
        {true, false, true, true, true, "MenuFinalDemo", 23},
        {false, false, false, true, true, "MenuPerfiles", 13},
        {false, false, true, false, false, "MenuPerfiles", 13},
        {false, true, true, true, true, "MenuPartidaRed", 18},
        {false, true, false, false, true, "MenuPrincipal", 0},
        {false, true, false, true, true, "MenuEstadisticasSingle", 12},
        {false, true, false, true, false, "MenuEstadisticas", 11},
    };
    for (const TCasoPrimerMenu& caso : casos) {
        CConfiguracion config;
        config.mostrarPantallaFinal = caso.pantallaFinal;
        config.resultadoRegistrado = caso.estadisticas;
        config.MisionCampanya = caso.campanya ? &mision : nullptr;
        // No menu in the table has code -1, so a call that leaves the code unset fails.
        int32_t codigo = -1;
        const char* menu =
            CGestorMenus::DarPrimerMenu(config, caso.hayPerfil, caso.sesionRed, &codigo);
        EXPECT_STREQ(menu, caso.menu) << caso.menu;
        EXPECT_EQ(codigo, caso.codigo) << caso.menu;
    }
}

TEST_F(GestorMenusTest, StartsOnTheMainMenuInsideTheBackgroundAndForgetsTheResults) {
    EXPECT_STREQ(gestor.DarAnfitrion()->DarNombre(), "PantallaFondo");
    // The menu is a child of the background and not a screen of its own, so the count stays at
    // one.
    EXPECT_EQ(gestor.DarPantallas()->DarNumPantallas(), 1);
    EXPECT_EQ(gestor.DarCodigoActual(), MENU_PRINCIPAL);
    EXPECT_STREQ(gestor.DarMenuActual()->DarNombre(), "MenuPrincipal");
    EXPECT_EQ(gestor.DarMenuActual()->DarPadre(), gestor.DarAnfitrion());
    EXPECT_FALSE(DarConfiguracion()->resultadoRegistrado);
}

TEST_F(GestorMenusTest, WithoutAProfileTheProfilesComeFirst) {
    // The controller is started again without a profile. No Tick follows, so the choice is still
    // pending when it is checked.
    gestor.End();
    shell.perfil.clear();
    ASSERT_EQ(gestor.Init(nullptr, nullptr), 0);
    EXPECT_STREQ(gestor.DarNombrePendiente(), "MenuPerfiles");
    EXPECT_EQ(gestor.DarCodigoPendiente(), MENU_PERFILES);
}

// One event and its outcome: the menu it is sent in, the sender's name and value, and the request
// expected. Where the menu is null, the destination is not compared.
struct TCasoNavegacion {
    int32_t codigo;
    const char* remitente;
    int32_t valor;
    const char* menu;  // null: nothing is asked for
    int32_t destino;
};

// Some rows test more than a destination. "multiplayer" shows that case is ignored, value 0 on
// SinglePlayer asks for nothing, and NuevaPartida means nothing in the main menu. Menus 3 and 4
// accept Salir with values other than 1, and in menu 13 the sender can be the menu itself with
// value 2. Salir in the main menu is not here because it opens a dialogue.
TEST_F(GestorMenusTest, TheButtonsOfEachMenuLeadWhereTheTableSays) {
    const TCasoNavegacion casos[] = {
        {0, "SinglePlayer", 1, "MenuSinglePlayer", 1},
        {0, "multiplayer", 1, "MenuMultiplayer", 6},
        {0, "Credits", 1, "MenuCredits", 7},
        {0, "Opciones", 1, "MenuOpciones", 9},
        {0, "SinglePlayer", 0, nullptr, -1},
        {0, "NuevaPartida", 1, nullptr, -1},
        {1, "Salir", 1, "MenuPrincipal", 0},
        {1, "NuevaPartida", 1, "MenuPartidaSingle", 10},
        {1, "CargarMision", 1, "MenuCargarConfig", 16},
        {1, "Skirmish", 1, "MenuSkirmish", 8},
        {1, "CargarPartida", 1, "MenuCargarPartida", 2},
        {1, "CargarSecuencia", 1, "MenuCargarSecuencia", 3},
        {1, "CargarSecuenciaSIN", 1, "MenuCargarSecuenciaSIN", 4},
        {2, "Salir", 1, "MenuSinglePlayer", 1},
        {8, "Salir", 1, "MenuSinglePlayer", 1},
        {10, "Salir", 1, "MenuSinglePlayer", 1},
        {16, "Salir", 1, "MenuSinglePlayer", 1},
        {16, "Salir", 0, nullptr, -1},
        {3, "Salir", 0, "MenuSinglePlayer", 1},
        {4, "Salir", 2, "MenuSinglePlayer", 1},
        {6, "Salir", 1, "MenuPrincipal", 0},
        {6, "Conectar", 0, "MenuPartidas", 17},
        {7, "Salir", 1, "MenuPrincipal", 0},
        {9, "Salir", 1, "MenuPrincipal", 0},
        {9, "Atras", 1, "MenuPrincipal", 0},
        {9, "OpcionesVideo", 1, "MenuOpcionesVideo", 19},
        {9, "OpcionesSonido", 1, "MenuOpcionesSonido", 20},
        {9, "OpcionesJuego", 1, "MenuOpcionesJuego", 21},
        {9, "Perfiles", 1, "MenuPerfiles", 13},
        {11, "Salir", 1, "MenuPrincipal", 0},
        {12, "Salir", 1, "MenuPartidaSingle", 10},
        {13, "Salir", 1, "MenuOpciones", 9},
        {13, "Aceptar", 1, "MenuPrincipal", 0},
        {13, "MenuPerfiles", 2, "MenuPrincipal", 0},
        {17, "Salir", 1, "MenuMultiplayer", 6},
        {17, "CrearPartida", 0, "MenuPartidaRed", 18},
        {18, "Salir", 1, "MenuPartidas", 17},
        {19, "Salir", 1, "MenuOpciones", 9},
        {19, "Atras", 1, "MenuOpciones", 9},
        {19, "AdvancedOptions", 1, "MenuOpcionesAvanzadasVideo", 22},
        {20, "Salir", 1, "MenuOpciones", 9},
        {20, "Atras", 1, "MenuOpciones", 9},
        {21, "Salir", 1, "MenuOpciones", 9},
        {21, "Atras", 1, "MenuOpciones", 9},
        {22, "Salir", 1, "MenuOpcionesVideo", 19},
        {22, "Atras", 1, "MenuOpcionesVideo", 19},
    };
    for (const TCasoNavegacion& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.codigo) + " " + caso.remitente);
        // Going to the row's menu also replaces whatever the row before left pending, so no
        // request leaks from one row to the next.
        Ir(caso.codigo);
        Enviar(caso.remitente, caso.valor);
        if (caso.menu == nullptr) {
            EXPECT_FALSE(gestor.CambioPendiente());
            continue;
        }
        EXPECT_TRUE(gestor.CambioPendiente());
        EXPECT_STREQ(gestor.DarNombrePendiente(), caso.menu);
        EXPECT_EQ(gestor.DarCodigoPendiente(), caso.destino);
    }
}

// There is room for one pending request: the second replaces the first, and MenuCredits is never
// built. Until the Tick the old menu stays current.
TEST_F(GestorMenusTest, OnlyTheLastRequestOfATickIsCarriedOut) {
    gestor.PedirMenu("MenuCredits", MENU_CREDITS);
    gestor.PedirMenu("MenuOpciones", MENU_OPCIONES);
    EXPECT_STREQ(gestor.DarMenuActual()->DarNombre(), "MenuPrincipal");
    gestor.Tick(0);
    EXPECT_EQ(gestor.DarCodigoActual(), MENU_OPCIONES);
    EXPECT_STREQ(gestor.DarMenuActual()->DarNombre(), "MenuOpciones");
}

// The failed request is used up and not tried again at each Tick. The old menu is gone too, which
// leaves the background without children.
TEST_F(GestorMenusTest, AMenuTheLayoutLacksLeavesOnlyTheBackground) {
    gestor.PedirMenu("MenuQueNoExiste", 5);
    gestor.Tick(0);
    EXPECT_EQ(gestor.DarMenuActual(), nullptr);
    EXPECT_FALSE(gestor.CambioPendiente());
    EXPECT_EQ(gestor.DarPantallas()->DarNumPantallas(), 1);
    EXPECT_EQ(gestor.DarAnfitrion()->DarNumHijos(), 0);
}

// Of 400 characters 255 are kept. A null name is stored as an empty one, not as the name before
// it. No Tick runs, so neither is looked for in the layout.
TEST_F(GestorMenusTest, ALongNameIsCutToTheRoomOfThePendingName) {
    const std::string largo(400, 'M');
    gestor.PedirMenu(largo.c_str(), 3);
    EXPECT_EQ(std::string(gestor.DarNombrePendiente()), std::string(255, 'M'));
    gestor.PedirMenu(nullptr, 4);
    EXPECT_STREQ(gestor.DarNombrePendiente(), "");
}

TEST_F(GestorMenusTest, ReloadingTheTextsRebuildsTheCurrentMenuUnderItsCode) {
    Ir(MENU_OPCIONES);
    // The event counts whoever sends it. It asks for the menu already showing, under the same
    // code, and the next Tick builds it anew.
    Enviar("CualquierControl", 0, kEventoControlK);
    EXPECT_STREQ(gestor.DarNombrePendiente(), "MenuOpciones");
    EXPECT_EQ(gestor.DarCodigoPendiente(), MENU_OPCIONES);
    gestor.Tick(0);
    EXPECT_EQ(gestor.DarCodigoActual(), MENU_OPCIONES);
}

TEST_F(GestorMenusTest, EventsWithoutASenderAreIgnored) {
    gestor.OnComando({nullptr, kEventoWidget, 1});
    EXPECT_FALSE(gestor.CambioPendiente());
}

// Salir in the main menu requests no change; it opens a dialogue owned by the background, which is
// disabled meanwhile. Cancelling closes it and leaves nothing pending, so the second round starts
// from the same state. Only accepting asks for the closing screen, which waits for a Tick like any
// other menu.
TEST_F(GestorMenusTest, QuittingAsksFirstAndGoesToTheClosingScreen) {
    Enviar("Salir", 1);
    CDialogoPopupGUI* dialogo = gestor.DarDialogoSalida();
    ASSERT_NE(dialogo, nullptr);
    EXPECT_EQ(dialogo->DarDueno(), gestor.DarAnfitrion());
    EXPECT_TRUE(gestor.DarAnfitrion()->TieneFlags(F_DISABLED));
    Enviar("CancelarDialogo", 1);
    EXPECT_EQ(gestor.DarDialogoSalida(), nullptr);
    EXPECT_FALSE(gestor.CambioPendiente());

    Enviar("Salir", 1);
    ASSERT_NE(gestor.DarDialogoSalida(), nullptr);
    Enviar("AceptarDialogo", 1);
    EXPECT_EQ(gestor.DarDialogoSalida(), nullptr);
    EXPECT_STREQ(gestor.DarNombrePendiente(), "MenuFinalDemo");
    EXPECT_EQ(gestor.DarCodigoPendiente(), MENU_FINAL_DEMO);
}

}  // namespace
