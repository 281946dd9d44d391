// The in-game menu controller over the sample layouts and a small one of plain screens: the
// screen each name opens, the way between the screens, the confirmations and what their answers
// ask of the game, the main menu's clock and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "frontend/Configuracion.h"
#include "gui/ControlGUI.h"
#include "gui/DialogoPopupGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/StaticGUI.h"
#include "gui/VentanaGUI.h"
#include "interface/ControladorMenusJuego.h"
#include "frontend/FabricaMenus.h"
#include "frontend/MenuOpciones.h"
#include "interface/DialogoMenu.h"
#include "interface/FabricaMenusJuego.h"
#include "interface/MenuInGame.h"
#include "orders/ConexionDirectPlay.h"
#include "platform/KeyCodes.h"
#include "tests/CarpetasPrueba.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"
#include "tests/orders/TransporteMemoria.h"

namespace {

using Llamadas = std::vector<std::string>;

// A game mode whose replay state is a plain field, so a test turns a replay on or off without
// playing one. What the menus ask of the game is read back from the inherited llamadas, in the
// order of the calls; the list grows over a whole test unless the test clears it.
class CModoMenusPrueba : public CModoJuegoInterfazPrueba {
public:
    bool ReproduciendoSecuencia() const override { return reproduciendo; }
    bool reproduciendo = false;
};

// The mode and the controller are new for each test, but the data root, the loaded texts and the
// kind of game are global to the process. SetUp therefore notes the root and the kind before
// changing them, and TearDown puts them back.
class ControladorMenusJuegoTest : public testing::Test {
protected:
    void SetUp() override {
        const char* raiz = DarRaizDatos();
        // Kept as a string of its own, not as the pointer. A null root is stored as empty, so
        // TearDown hands back "" in that case and not null.
        raizAnterior = raiz != nullptr ? raiz : "";
        PonerRaizDatos(VARNHOLT_DATA);
        // The texts are found under the root, so this comes after PonerRaizDatos. A failure here
        // is fatal: the test body is skipped, though TearDown still runs.
        ASSERT_EQ(CargarTextos("Textos\\"), 0);
        tipoAnterior = DarConfiguracion()->TipoPartida;
        DarConfiguracion()->TipoPartida = kPartidaMision;
    }
    void TearDown() override {
        // The menu ends first, while the texts and the kind of game it was opened with are still
        // in place.
        menu.End();
        DescargarTextos();
        DarConfiguracion()->TipoPartida = tipoAnterior;
        PonerRaizDatos(raizAnterior.c_str());
    }

    // The menus of the small layout of plain screens.
    void UsarFixture() {
        // To be called before Abrir, since the layouts are read from the root in force at the
        // opening. The texts stay those loaded in SetUp, and TearDown restores the root.
        PonerRaizDatos((std::string(VARNHOLT_FIXTURES) + "/menus_juego").c_str());
    }

    // The name decides both the first screen and where leaving it leads; null opens the dialog
    // screen. The loops below call it again on a menu that is already open, with no End between. A
    // failed ASSERT leaves only this helper, so the calling test goes on.
    void Abrir(const char* nombre) { ASSERT_EQ(menu.Iniciar(&modo, nombre, nullptr), 0); }
    // Asked anew at each use: a tick can replace the screen, and a pointer kept from before it
    // would be to the old one.
    CVentanaGUI* Pantalla() { return menu.DarMenuActual(); }
    // The named control of the shown screen, its popup's included.
    CControlGUI* Hijo(const char* nombre) {
        return Pantalla() != nullptr ? Pantalla()->BuscarHijo(nombre) : nullptr;
    }
    // An event of the named control, then the controller's next tick.
    void Notificar(const char* boton, int32_t tipo) {
        // Looked up by name on the screen shown now. A name the screen lacks stops the helper
        // here, before an event with a null control reaches the controller.
        CControlGUI* control = Hijo(boton);
        ASSERT_NE(control, nullptr) << boton;
        menu.NotificarEvento({control, tipo, 1});
        // A change of screen is checked only after a tick, while calls to the mode are there as
        // soon as the event is notified. Tests that notify an event by hand add their own Tick
        // when they expect another screen.
        menu.Tick(0);
    }
    void Pulsar(const char* boton) { Notificar(boton, kEventoWidget); }
    CDialogoPopupGUI* Popup() {
        // Null stands for three cases alike: no screen, no active dialog, or an active dialog of
        // another class.
        return Pantalla() != nullptr ? dynamic_cast<CDialogoPopupGUI*>(Pantalla()->DarDialogoActivo())
                                     : nullptr;
    }

    std::string raizAnterior;
    int32_t tipoAnterior = 0;
    // Declared before the menu, which receives its address in Iniciar: members are destroyed in
    // reverse order, so the mode outlives the controller.
    CModoMenusPrueba modo;
    CControladorMenusJuego menu;
};

// --- opening ---

TEST_F(ControladorMenusJuegoTest, EachKindOfGameHasItsLayoutAndItsMainMenu) {
    struct TCaso {
        int32_t tipo;
        const char* layout;
        // A plain function pointer; the lambdas of the table capture nothing and so convert to it.
        bool (*esSuyo)(const CVentanaGUI*);
    };
    const TCaso casos[] = {
        {kPartidaMision, "GUI\\Menus\\MenuInGameSingle.GUI",
         [](const CVentanaGUI* v) { return dynamic_cast<const CMenuInGameSingle*>(v) != nullptr; }},
        {kTipoPartidaRed, "GUI\\Menus\\MenuInGameMulti.GUI",
         [](const CVentanaGUI* v) { return dynamic_cast<const CMenuInGameMulti*>(v) != nullptr; }},
        {kTipoPartidaSecuencia, "GUI\\Menus\\MenuInGameSkirmish.GUI",
         [](const CVentanaGUI* v) {
             return dynamic_cast<const CMenuInGameSkirmish*>(v) != nullptr;
         }},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        EXPECT_STREQ(CControladorMenusJuego::DarLayout(caso.tipo), caso.layout);
        // Set before opening, because Iniciar is not told the kind of game: it takes it from the
        // configuration. DarLayout above gets it as an argument and does not depend on this.
        DarConfiguracion()->TipoPartida = caso.tipo;
        Abrir("MenuInGame");
        EXPECT_EQ(menu.DarPantalla(), "MenuInGame");
        EXPECT_EQ(menu.DarCodigoActual(), MENU_JUEGO);
        EXPECT_TRUE(caso.esSuyo(Pantalla()));
        // Any control of the screen is enough to find the controller that owns it, which is what
        // De is for.
        EXPECT_EQ(CControladorMenusJuego::De(Hijo("Salir")), &menu);
        // The twelve buttons and the clock.
        for (const char* boton :
             {"Salir", "ReiniciarPartida", "AbortarPartida", "Opciones", "GuardarPartida",
              "CargarPartida", "GuardarSecuencia", "CargarSecuencia", "MostrarObjetivos",
              "MenuDiplomacia", "MenuRuidoRed", "Tips", "RelojMenu"}) {
            EXPECT_NE(Hijo(boton), nullptr) << boton;
        }
    }
}

TEST_F(ControladorMenusJuegoTest, ANameOpensItsScreen) {
    struct TCaso {
        const char* nombre;
        int32_t codigo;
        bool vuelveAMenuInGame;
    };
    // An unknown name falls back to the main menu and null gives the dialog screen. Case does not
    // matter: "opciones" and "TIPS" find their screens. The last column is true just for the rows
    // that end in the main menu or the dialog screen; the others go back to the game.
    const TCaso casos[] = {
        {"MenuInGame", MENU_JUEGO, true},
        {"cualquier otro", MENU_JUEGO, true},
        {nullptr, MENU_JUEGO_DIALOGO, true},
        {"MenuDiplomacia", MENU_JUEGO_DIPLOMACIA, false},
        {"opciones", MENU_JUEGO_OPCIONES, false},
        {"GuardarPartida", MENU_JUEGO_GRABAR_PARTIDA, false},
        {"CargarPartida", MENU_JUEGO_CARGAR_PARTIDA, false},
        {"GuardarSecuencia", MENU_JUEGO_GRABAR_SECUENCIA, false},
        {"CargarSecuencia", MENU_JUEGO_CARGAR_SECUENCIA, false},
        {"MostrarObjetivos", MENU_JUEGO_OBJETIVOS, false},
        {"MenuPrincipal", MENU_JUEGO_PRINCIPAL, false},
        {"MenuRuidoRed", MENU_JUEGO_RUIDO_RED, false},
        {"TIPS", MENU_JUEGO_TIPS, false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre != nullptr ? caso.nombre : "null");
        Abrir(caso.nombre);
        EXPECT_EQ(menu.DarCodigoPendiente(), caso.codigo);
        // The name is compared with the one the code maps to, so code and name cannot drift apart.
        // EXPECT_STREQ compares the characters, not the pointers.
        EXPECT_STREQ(menu.DarNombrePendiente(), CControladorMenusJuego::DarNombrePantalla(caso.codigo));
        EXPECT_EQ(menu.VolverAMenuInGame(), caso.vuelveAMenuInGame);
    }
}

// Both factories make the confirmation screen; a kind of game without a main menu of its own gets
// a plain window.
TEST_F(ControladorMenusJuegoTest, TheFactoryMakesEachScreenByItsTypeWord) {
    CFabricaMenusJuego fabrica;
    CFabricaMenus fabricaMenus;
    struct TCaso {
        CFabricaGUI* fabrica;
        const char* tipo;
        int32_t tipoPartida;
        bool (*esSuyo)(const CControlGUI*);
    };
    // The type word is matched without regard to case, as "dialogo", "Dialogo" and "VENTANA" show.
    // The row with kind 7 stands for a game without a main menu class.
    const TCaso casos[] = {
        {&fabrica, "dialogo", kPartidaMision,
         [](const CControlGUI* c) { return dynamic_cast<const CDialogoMenu*>(c) != nullptr; }},
        {&fabricaMenus, "Dialogo", kPartidaMision,
         [](const CControlGUI* c) { return dynamic_cast<const CDialogoMenu*>(c) != nullptr; }},
        {&fabrica, "MenuOpciones", kPartidaMision,
         [](const CControlGUI* c) { return dynamic_cast<const CMenuOpciones*>(c) != nullptr; }},
        {&fabrica, "MenuInGame", 7,
         [](const CControlGUI* c) {
             // Both halves are needed: a main menu is a CVentanaGUI too, so the second cast alone
             // would accept one.
             return dynamic_cast<const CMenuInGame*>(c) == nullptr &&
                    dynamic_cast<const CVentanaGUI*>(c) != nullptr;
         }},
        {&fabrica, "VENTANA", kPartidaMision,
         [](const CControlGUI* c) { return dynamic_cast<const CVentanaGUI*>(c) != nullptr; }},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        DarConfiguracion()->TipoPartida = caso.tipoPartida;
        CControlGUI* creado = caso.fabrica->Crear(caso.tipo);
        // A null result fails every row, since each check needs at least one cast to succeed.
        // EXPECT and not ASSERT, so the delete below is still reached; the caller owns what Crear
        // returns.
        EXPECT_TRUE(caso.esSuyo(creado));
        delete creado;
    }
}

// A failed opening returns 1 and leaves the controller inactive with an empty screen name.
// TearDown then calls End on a menu that never opened, so End has to bear that.
TEST_F(ControladorMenusJuegoTest, ALayoutThatCannotBeReadFailsTheMenu) {
    PonerRaizDatos((std::string(VARNHOLT_FIXTURES) + "/no-existe").c_str());
    EXPECT_EQ(menu.Iniciar(&modo, "MenuInGame", nullptr), 1);
    EXPECT_FALSE(menu.EstaActivo());
    EXPECT_EQ(menu.DarPantalla(), "");
}

// The opening name and the screen name differ here: "MostrarObjetivos" opens "MenuObjetivos".
// Reabrir takes no name and must come back to the same screen, not to the main menu that an
// unknown name would give.
TEST_F(ControladorMenusJuegoTest, ReopeningKeepsTheScreenItWasOpenedWith) {
    UsarFixture();
    Abrir("MostrarObjetivos");
    ASSERT_EQ(menu.Reabrir(), 0);
    EXPECT_EQ(menu.DarPantalla(), "MenuObjetivos");
}

// --- the way between the screens ---

TEST_F(ControladorMenusJuegoTest, SalirOrEscapeOrF10OfTheMainMenuResumePlay) {
    Abrir("MenuInGame");
    Pulsar("Salir");
    Notificar("Salir", kEventoCancelar);
    // F10 closes as Escape does; with Alt it is no key of the menu.
    EXPECT_TRUE(menu.DarPantallas()->TeclaPulsada(plat::VK_F10, 0));
    // One "volver" for each of the three ways out. They can follow one another because the test
    // mode only records the call and closes nothing, which is also why the main menu is still
    // shown.
    EXPECT_EQ(modo.llamadas, (Llamadas{"volver", "volver", "volver"}));
    EXPECT_EQ(menu.DarPantalla(), "MenuInGame");
}

// The same button as in the next test with another result: opened directly by its name, the screen
// has no main menu to return to, so Salir asks the game to resume.
TEST_F(ControladorMenusJuegoTest, AScreenOpenedByItsKeyGoesBackToTheGame) {
    UsarFixture();
    Abrir("MenuDiplomacia");
    Pulsar("Salir");
    EXPECT_EQ(modo.llamadas, (Llamadas{"volver"}));
}

TEST_F(ControladorMenusJuegoTest, AScreenOpenedFromTheMainMenuGoesBackToIt) {
    UsarFixture();
    for (const char* boton : {"MenuDiplomacia", "MostrarObjetivos", "GuardarPartida"}) {
        SCOPED_TRACE(boton);
        // Opened again in each round, so that each screen is reached from the main menu and Salir
        // has that menu to return to.
        Abrir("MenuInGame");
        Pulsar(boton);
        EXPECT_NE(menu.DarPantalla(), "MenuInGame");
        Pulsar("Salir");
        EXPECT_EQ(menu.DarPantalla(), "MenuInGame");
    }
    // Escape in diplomacy goes straight back to the game.
    Pulsar("MenuDiplomacia");
    menu.NotificarEvento({Pantalla(), kEventoCancelar, 1});
    // A single "volver" also shows that the three returns in the loop asked nothing of the game.
    EXPECT_EQ(modo.llamadas, (Llamadas{"volver"}));
}

// The same event on the same screen, twice: reached from the main menu it leads back there after a
// tick, and opened by name it resumes play. Diplomacy differs, as its Escape resumes play in the
// first case too.
TEST_F(ControladorMenusJuegoTest, EscapeInTheObjectivesGoesBackWhereTheMenuWasOpened) {
    UsarFixture();
    Abrir("MenuInGame");
    Pulsar("MostrarObjetivos");
    menu.NotificarEvento({Pantalla(), kEventoCancelar, 1});
    menu.Tick(0);
    EXPECT_EQ(menu.DarPantalla(), "MenuInGame");
    EXPECT_TRUE(modo.llamadas.empty());
    Abrir("MostrarObjetivos");
    menu.NotificarEvento({Pantalla(), kEventoCancelar, 1});
    EXPECT_EQ(modo.llamadas, (Llamadas{"volver"}));
}

TEST_F(ControladorMenusJuegoTest, TheOptionScreensLeadToEachOther) {
    struct TCaso {
        const char* desde;
        const char* boton;
        int32_t tipo;
        const char* hacia;
    };
    // Opciones leads to the main menu on Salir even though each row opens it by its own name,
    // unlike diplomacy. The other screens climb one level: from the advanced options to video, and
    // from video, sound and game to Opciones.
    const TCaso casos[] = {
        {"Opciones", "OpcionesVideo", kEventoWidget, "MenuOpcionesVideo"},
        {"Opciones", "OpcionesSonido", kEventoWidget, "MenuOpcionesSonido"},
        {"Opciones", "OpcionesJuego", kEventoWidget, "MenuOpcionesJuego"},
        {"Opciones", "Salir", kEventoWidget, "MenuInGame"},
        {"OpcionesVideo", "AdvancedOptions", kEventoWidget, "MenuOpcionesAvanzadasVideo"},
        {"OpcionesVideo", "Salir", kEventoWidget, "MenuOpciones"},
        {"OpcionesSonido", "Salir", kEventoWidget, "MenuOpciones"},
        {"OpcionesJuego", "Salir", kEventoWidget, "MenuOpciones"},
        {"AdvancedOptions", "Salir", kEventoWidget, "MenuOpcionesVideo"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(std::string(caso.desde) + " " + caso.boton);
        Abrir("Opciones");
        // The names are C strings, so one side is made a std::string; == on two pointers would
        // compare addresses.
        if (std::string(caso.desde) != "Opciones") {
            // The advanced options lie two presses deep. For the last row: open Opciones, press
            // "OpcionesVideo", press "AdvancedOptions", then Salir, which gives
            // "MenuOpcionesVideo".
            Pulsar(caso.desde == std::string("AdvancedOptions") ? "OpcionesVideo" : caso.desde);
            if (caso.desde == std::string("AdvancedOptions")) Pulsar("AdvancedOptions");
        }
        Notificar(caso.boton, caso.tipo);
        EXPECT_EQ(menu.DarPantalla(), caso.hacia);
    }
    EXPECT_TRUE(modo.llamadas.empty());
}

// --- confirmations ---

TEST_F(ControladorMenusJuegoTest, LeavingTheGameAsksAndEndsItWithItsResult) {
    Abrir("MenuInGame");
    Pulsar("AbortarPartida");
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(menu.DarDialogo(), DIALOGO_SALIDA_PARTIDA);
    EXPECT_EQ(std::u16string(Popup()->DarTextoHijo()->DarTexto()),
              DarTexto("LTEXT_MSG_SALIDA_PARTIDA"));
    Pulsar("CancelarDialogo");
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(menu.DarPantalla(), "MenuInGame");
    EXPECT_TRUE(modo.llamadas.empty());

    // The result passed on is the one the mode reports when the player accepts; with the flag left
    // alone the same answer gives "finalizar derrota menus", as the network test below expects.
    modo.victoria = true;
    Pulsar("AbortarPartida");
    Pulsar("AceptarDialogo");
    EXPECT_EQ(modo.llamadas, (Llamadas{"finalizar victoria menus"}));
}

TEST_F(ControladorMenusJuegoTest, RestartingAsksOutsideANetworkSession) {
    Abrir("MenuInGame");
    Pulsar("ReiniciarPartida");
    EXPECT_EQ(menu.DarDialogo(), DIALOGO_REINICIAR_PARTIDA);
    Pulsar("AceptarDialogo");
    // The order matters: play is resumed first and the restart asked after it.
    EXPECT_EQ(modo.llamadas, (Llamadas{"volver", "reiniciar"}));
}

TEST_F(ControladorMenusJuegoTest, RestartingDoesNothingWhileANetworkSessionIsOpen) {
    CTransporteMemoria* transporte = nullptr;
    // The creator is a plain function, so its lambda cannot capture the local pointer. The static
    // carries the address instead, and is assigned on its own line because a static initialiser
    // runs only the first time.
    static CTransporteMemoria** creado = nullptr;
    creado = &transporte;
    PonerCreadorTransporteDirectPlay([]() -> CTransporteDirectPlay* {
        *creado = new CTransporteMemoria();
        return *creado;
    });
    ASSERT_EQ(IniciarDirectPlay(), 0);
    ASSERT_NE(transporte, nullptr);
    // One player is listed before the session is created on this transport.
    transporte->jugadores = {TJugadorRed{}};
    ASSERT_EQ(CrearSesion(u"Partida", u"Ana", 4), 0);
    ASSERT_TRUE(EnSesionRed());

    Abrir("MenuInGame");
    Pulsar("ReiniciarPartida");
    // With a session open the button gives no confirmation at all, so there is nothing to accept.
    EXPECT_EQ(Popup(), nullptr);
    // Leaving closes the session.
    Pulsar("AbortarPartida");
    Pulsar("AceptarDialogo");
    EXPECT_FALSE(EnSesionRed());
    EXPECT_EQ(modo.llamadas, (Llamadas{"finalizar derrota menus"}));

    // The network layer and its creator are global. The layer is shut down while the creator is
    // still set, and then the creator is cleared for the tests that follow.
    TerminarDirectPlay();
    PonerCreadorTransporteDirectPlay(nullptr);
}

TEST_F(ControladorMenusJuegoTest, AWindowCloseAsksOnTheDialogScreenAndCancellingResumes) {
    Abrir(nullptr);
    EXPECT_EQ(menu.DarPantalla(), "Dialogo");
    EXPECT_NE(dynamic_cast<CDialogoMenu*>(Pantalla()), nullptr);
    menu.MostrarDialogo(true, DIALOGO_SALIDA_JUEGO);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(menu.DarDialogo(), DIALOGO_SALIDA_JUEGO);
    EXPECT_EQ(std::u16string(Popup()->DarTextoHijo()->DarTexto()),
              DarTexto("LTEXT_MSG_SALIDA_JUEGO"));
    // Escape answers as "CancelarDialogo" does.
    Notificar("CancelarDialogo", kEventoCancelar);
    EXPECT_EQ(Popup(), nullptr);
    // With no main menu behind the dialog screen, cancelling resumes play. Over the main menu the
    // same answer makes no call, as the next test shows.
    EXPECT_EQ(modo.llamadas, (Llamadas{"volver"}));

    menu.MostrarDialogo(true, DIALOGO_SALIDA_JUEGO);
    Pulsar("AceptarDialogo");
    EXPECT_EQ(modo.llamadas, (Llamadas{"volver", "salir"}));
}

TEST_F(ControladorMenusJuegoTest, QuittingAskedOverTheMainMenuIsCancelledBackToIt) {
    Abrir("MenuInGame");
    menu.MostrarDialogo(true, DIALOGO_SALIDA_JUEGO);
    // The same confirmation again replaces the open one.
    menu.MostrarDialogo(true, DIALOGO_SALIDA_JUEGO);
    menu.Tick(0);
    // The main menu's thirteen named controls and one popup. A first confirmation left behind
    // would make it fifteen.
    EXPECT_EQ(Pantalla()->DarNumHijos(), 14);
    Pulsar("CancelarDialogo");
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(menu.DarPantalla(), "MenuInGame");
    EXPECT_TRUE(modo.llamadas.empty());
}

TEST_F(ControladorMenusJuegoTest, TheEndOfAReplayHasOneButtonThatEndsTheGame) {
    Abrir(nullptr);
    menu.MostrarDialogo(true, DIALOGO_FIN_SECUENCIA);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->BuscarHijo("CancelarDialogo"), nullptr);
    Pulsar("AceptarDialogo");
    // A defeat because modo.victoria keeps its initial value: the end of a replay has no result of
    // its own, unlike the victory and defeat dialogs below.
    EXPECT_EQ(modo.llamadas, (Llamadas{"finalizar derrota menus"}));
}

TEST_F(ControladorMenusJuegoTest, VictoryAndDefeatEndTheGameOrResume) {
    for (const int32_t tipo : {DIALOGO_VICTORIA, DIALOGO_DERROTA}) {
        SCOPED_TRACE(tipo);
        // One mode serves both rounds, and the calls of the first would otherwise lead the list of
        // the second.
        modo.llamadas.clear();
        Abrir(nullptr);
        menu.MostrarDialogo(true, tipo);
        EXPECT_EQ(menu.DarDialogo(), tipo);
        Pulsar("CancelarDialogo");
        menu.MostrarDialogo(true, tipo);
        Pulsar("AceptarDialogo");
        // The dialog decides the result here, not the mode: modo.victoria is not touched, yet
        // accepting DIALOGO_VICTORIA ends the game as a victory.
        EXPECT_EQ(modo.llamadas,
                  (Llamadas{"volver", tipo == DIALOGO_VICTORIA ? "finalizar victoria menus"
                                                               : "finalizar derrota menus"}));
    }
}

TEST_F(ControladorMenusJuegoTest, OnlyTheSixConfirmationsShow) {
    Abrir("MenuInGame");
    // The values just past each end of the range. Both are ignored without a popup, so the range
    // check has to come before a text key is looked up.
    menu.MostrarDialogo(true, NUM_DIALOGOS);
    menu.MostrarDialogo(true, -1);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(CControladorMenusJuego::DarClaveDialogo(DIALOGO_FIN_SECUENCIA),
              std::string("LTEXT_MSG_FIN_SECUENCIA"));
}

// --- the main menu ---

TEST_F(ControladorMenusJuegoTest, AReplayDisablesSavingInAMission) {
    for (const bool reproduciendo : {false, true}) {
        SCOPED_TRACE(reproduciendo);
        // Set before opening, since the buttons get their state for the screen being opened. The
        // round without a replay shows that saving is not simply disabled in every mission.
        modo.reproduciendo = reproduciendo;
        Abrir("MenuInGame");
        for (const char* boton : {"GuardarPartida", "GuardarSecuencia"}) {
            EXPECT_EQ(Hijo(boton)->TieneFlags(F_DISABLED), reproduciendo) << boton;
        }
        EXPECT_FALSE(Hijo("CargarPartida")->TieneFlags(F_DISABLED));
    }
}

TEST_F(ControladorMenusJuegoTest, TheClockLineUsesItsFormatOnlyWhenItTakesOneText) {
    EXPECT_EQ(CMenuInGame::TextoReloj(u"0:01:02"), u"Tiempo de juego: 0:01:02");
    // Without an interface the menu has no clock.
    EXPECT_EQ(CMenuInGame::TextoReloj(nullptr), u"Tiempo de juego: ");
    Abrir("MenuInGame");
    EXPECT_EQ(std::u16string(Hijo("RelojMenu")->DarTexto()), u"Tiempo de juego: ");
    // A format that takes a number is shown as it stands.
    DescargarTextos();
    PonerRaizDatos(VARNHOLT_FIXTURES);
    ASSERT_EQ(CargarFicheroTextos("textos\\RelojEntero.dat"), 0);
    EXPECT_EQ(CMenuInGame::TextoReloj(u"0:01:02"), u"Turno %d");
}

}  // namespace
