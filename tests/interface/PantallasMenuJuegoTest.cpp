// The in-game menu's own screens over a small game of Roma (played here) against Galia, opened by
// the in-game menu controller from the sample layouts: diplomacy and the chat recipients, the
// objectives, the tips, the network noise, and the save and load browsers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Fichero.h"
#include "base/SistemaFicheros.h"
#include "gui/CheckBoxGUI.h"
#include "gui/EditBoxGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/ListBoxGUI.h"
#include "gui/SliderGUI.h"
#include "interface/ControladorMenusJuego.h"
#include "interface/DatosTutorial.h"
#include "interface/FilaDiplomacia.h"
#include "interface/MenuDiplomacia.h"
#include "interface/MenuObjetivos.h"
#include "interface/MenuRuidoRed.h"
#include "interface/MenuTips.h"
#include "orders/ColaRetardo.h"
#include "orders/ConexionDirectPlay.h"
#include "orders/GrabadorReproductor.h"
#include "platform/KeyCodes.h"
#include "platform/Window.h"
#include "tests/CarpetasPrueba.h"
#include "tests/frontend/PartidaGuardadaPrueba.h"
#include "tests/interface/ModoMenuJuegoPrueba.h"
#include "tests/interface/PartidaInterfazPrueba.h"
#include "world/ListaObjetivos.h"

namespace {

// Shared by the two fixtures: the controller, what opening and pressing look like.
class CMenuAbierto {
public:
    // The fixtures call End themselves in TearDown, so for them this is a further call on a
    // controller already ended. It covers an object whose owner did not get that far.
    ~CMenuAbierto() { menu.End(); }

    // Gives back the code of Iniciar, 0 on success, for the caller to check. The tick runs
    // whatever that code is, so the first screen has had one step before a test looks at it.
    int32_t Abrir(IModoJuegoInterfaz* modo, const char* nombre) {
        const int32_t resultado = menu.Iniciar(modo, nombre, nullptr);
        menu.Tick(0);
        return resultado;
    }
    CVentanaGUI* Cima() { return menu.DarMenuActual(); }
    // Null when no screen is open, when the search finds nothing, or when the control found is not
    // a T. Asking for the concrete type therefore also checks what the layout built under that
    // name.
    template <class T>
    T* Hijo(const char* nombre) {
        return Cima() != nullptr ? dynamic_cast<T*>(Cima()->BuscarHijo(nombre)) : nullptr;
    }
    // What a child tells its screen, then the controller's next step.
    void Notificar(CControlGUI* control, int32_t tipo, int32_t valor) {
        // A failed ASSERT leaves this helper and not the test that called it, so the test goes on
        // with its next line.
        ASSERT_NE(control, nullptr);
        static_cast<void>(Cima()->NotificarEvento({control, tipo, valor}));
        menu.Tick(0);
    }
    // Builds the button's notification by hand instead of sending a mouse press, and does not look
    // at the button's disabled flag. The tips test uses this to press Next while it is disabled
    // and see that the step stays put.
    void Pulsar(const char* boton) {
        CControlGUI* control = Cima() != nullptr ? Cima()->BuscarHijo(boton) : nullptr;
        ASSERT_NE(control, nullptr) << boton;
        Notificar(control, kEventoWidget, 1);
    }
    // A click on a check box toggles it and tells its screen.
    void Marcar(CControlGUI* casilla) {
        ASSERT_NE(casilla, nullptr);
        // The press (1) and the release (0) both land one pixel inside the control's corner.
        // Unlike Pulsar, this goes through the control's own mouse handling, so its state changes
        // as well as its screen being told.
        static_cast<void>(casilla->BotonRaton(casilla->DarX() + 1, casilla->DarY() + 1, 1,
                                              kBotonIzquierdo, true));
        static_cast<void>(casilla->BotonRaton(casilla->DarX() + 1, casilla->DarY() + 1, 0,
                                              kBotonIzquierdo, true));
        menu.Tick(0);
    }
    // Tells whether the screens took the key, noted before the tick because the tick may change
    // the screen. False does not mean that nothing happened: End and Home in the tips move the
    // step and still give false.
    bool Tecla(uint32_t tecla, uint32_t datos) {
        const bool usada = menu.DarPantallas()->TeclaPulsada(tecla, datos);
        menu.Tick(0);
        return usada;
    }

    // Public so that the fixtures can end it at the right moment of their TearDown.
    CControladorMenusJuego menu;
};

// Adds to the loaded world what the menu's screens read: the alliances, the local player and the
// texts. Tests open a screen with Abrir and then look at three places: the controls, the calls
// recorded in modo, and the orders left in gestor.
class PantallasMenuJuegoTest : public PartidaInterfazTest {
protected:
    void SetUp() override {
        PartidaInterfazTest::SetUp();
        ASSERT_EQ(IniciarAlianzas(), 0);
        // The base SetUp must have run by now, since it creates roma.
        PonerJugadorLocal(DarJugadorDeCivilizacion(roma));
        ASSERT_EQ(CargarTextos("Textos\\"), 0);
    }
    void TearDown() override {
        // The screens go first, while the texts and the interface they were opened over still
        // exist. Leaving it to the destructor of abierto would be too late: that runs after the
        // base TearDown has released the interface.
        abierto.menu.End();
        DescargarTextos();
        PartidaInterfazTest::TearDown();
    }

    void Abrir(const char* nombre) { ASSERT_EQ(abierto.Abrir(&modo, nombre), 0); }
    // Looks the row up by the name that the class gives its rows. Galia is the one opponent here,
    // so there is a single row to find.
    CFilaDiplomacia* Fila() { return abierto.Hijo<CFilaDiplomacia>(CFilaDiplomacia::kNombre); }
    // Sacar empties the outgoing list, so each call gives the orders sent since the call before.
    // The orders are read and dropped, not carried out: asking for an alliance this way does not
    // make one.
    std::vector<int32_t> Ordenes() {
        std::vector<int32_t> tipos;
        for (const TOrdenLeida& orden : gestor.Sacar()) tipos.push_back(orden.tipo);
        return tipos;
    }

    CMenuAbierto abierto;
};

// --- diplomacy ---

TEST_F(PantallasMenuJuegoTest, DiplomacyListsTheOtherPlayersEachWithItsRowAndSalirResumesPlay) {
    Abrir("MenuDiplomacia");
    ASSERT_NE(dynamic_cast<CMenuDiplomacia*>(abierto.Cima()), nullptr);
    auto* lista = abierto.Hijo<CListBoxGUI>("ListaJugadores");
    ASSERT_NE(lista, nullptr);
    // Two civilizations exist and one line is listed: Roma, the local player, is left out.
    ASSERT_EQ(lista->DarNumLineas(), 1);
    EXPECT_EQ(std::u16string(lista->DarTextoLinea(0)), u"Galia");
    CFilaDiplomacia* fila = Fila();
    ASSERT_NE(fila, nullptr);
    // The row's id is turned back into a civilization to prove that the row belongs to the player
    // named on the line.
    EXPECT_EQ(CMenuDiplomacia::CivilizacionDeJugador(fila->DarId()), galia);
    // The row stands beyond the right edge of the list, not over it.
    EXPECT_GT(fila->DarX(), lista->DarX() + lista->DarAncho());
    abierto.Pulsar("Salir");
    EXPECT_EQ(modo.llamadas, (std::vector<std::string>{"volver"}));
}

// The same Salir as in the test before, but here the diplomacy was reached by a button of
// MenuInGame. It returns there and the game mode is not told to resume.
TEST_F(PantallasMenuJuegoTest, OpenedFromTheMainMenuSalirGoesBackToIt) {
    Abrir("MenuInGame");
    abierto.Pulsar("MenuDiplomacia");
    ASSERT_NE(dynamic_cast<CMenuDiplomacia*>(abierto.Cima()), nullptr);
    abierto.Pulsar("Salir");
    EXPECT_EQ(abierto.menu.DarPantalla(), "MenuInGame");
    EXPECT_TRUE(modo.llamadas.empty());
}

// The steps build on one another: each starts from the alliance state left by the one before, so
// their order matters. The colours are those of index 3 for Roma and 5 for Galia. The row shows 3
// while Roma's request is pending and 5 in the other states, the finished alliance included.
TEST_F(PantallasMenuJuegoTest, EachTickARowFollowsTheAllianceAndTakesTheColourOfWhoAsked) {
    roma->PonerIndiceColor(3);
    galia->PonerIndiceColor(5);
    Abrir("MenuDiplomacia");
    CFilaDiplomacia* fila = Fila();
    ASSERT_NE(fila, nullptr);
    struct TPaso {
        void (*hacer)(CCivilizacion* roma, CCivilizacion* galia);
        int32_t estado;
        uint32_t color;
    };
    const TPaso pasos[] = {
        {[](CCivilizacion*, CCivilizacion*) {}, ALIANZA_NINGUNA, CMenuDiplomacia::kColores[5]},
        {[](CCivilizacion* r, CCivilizacion* g) { SolicitarAlianza(r, g); }, ALIANZA_PEDIDA,
         CMenuDiplomacia::kColores[3]},
        {[](CCivilizacion* r, CCivilizacion* g) {
             // Clears the request that Roma made in the step before, so that the one pending
             // afterwards is Galia's.
             RomperAlianza(r, g, false);
             SolicitarAlianza(g, r);
         },
         ALIANZA_OFRECIDA, CMenuDiplomacia::kColores[5]},
        {[](CCivilizacion* r, CCivilizacion* g) { CrearAlianza(r, g, false); }, ALIANZA_HECHA,
         CMenuDiplomacia::kColores[5]},
    };
    for (const TPaso& paso : pasos) {
        paso.hacer(roma, galia);
        // No event is sent to the row: a tick alone must bring it up to date.
        abierto.menu.Tick(0);
        EXPECT_EQ(fila->DarEstadoAlianza(), paso.estado);
        EXPECT_EQ(fila->DarColor(), paso.color);
        // The box stays as the player left it.
        EXPECT_FALSE(fila->Marcado());
    }
}

// Three clicks on one box. The first checks it and asks for the alliance, the second unchecks it
// and orders nothing, the third checks it again with the alliance made and breaks it.
TEST_F(PantallasMenuJuegoTest, CheckingARowAsksForTheAllianceOrBreaksItAndUncheckingOrdersNothing) {
    Abrir("MenuDiplomacia");
    CFilaDiplomacia* fila = Fila();
    ASSERT_NE(fila, nullptr);
    abierto.Marcar(fila);
    EXPECT_TRUE(fila->Marcado());
    EXPECT_EQ(Ordenes(), (std::vector<int32_t>{ORDEN_SOLICITAR_ALIANZA}));
    abierto.Marcar(fila);
    EXPECT_TRUE(Ordenes().empty());
    // Made directly on the civilizations, because the request read above was taken out of the list
    // and never carried out. It also leaves no order of its own, as the exact comparison below
    // shows.
    CrearAlianza(roma, galia, false);
    abierto.Marcar(fila);
    EXPECT_EQ(Ordenes(), (std::vector<int32_t>{ORDEN_ROMPER_ALIANZA}));
    EXPECT_EQ(modo.llamadas, std::vector<std::string>{});
}

// The recipient is one choice out of four: everybody, allies, enemies or a listed player. Taking
// one must release the others, whether it is a pressed box or a selected line.
TEST_F(PantallasMenuJuegoTest, AliadosAfterChoosingAPlayerClearsTheListAndTheNextChatGoesToAllies) {
    Abrir("MenuDiplomacia");
    auto* lista = abierto.Hijo<CListBoxGUI>("ListaJugadores");
    ASSERT_NE(lista, nullptr);
    // Opened with everybody as the recipient: "Todos" pressed, no player chosen.
    EXPECT_EQ(abierto.Hijo<CControlGUI>("Todos")->DarEstado(), ST_DOWN);
    EXPECT_EQ(lista->DarSeleccion(), -1);
    // The line is selected before the notification, which says that the list was clicked but not
    // on which line.
    lista->Seleccionar(0, true);
    abierto.Notificar(lista, kEventoWidget, kListaClick);
    EXPECT_EQ(interfaz.DarDestinatarioAlternativo(), CHAT_JUGADOR);
    EXPECT_EQ(std::u16string(interfaz.DarNombreDestinatario()), u"Galia");
    // With a player chosen none of the three group boxes stays pressed.
    for (const char* boton : {"Todos", "Aliados", "Enemigos"}) {
        EXPECT_EQ(abierto.Hijo<CControlGUI>(boton)->DarEstado(), ST_NORMAL) << boton;
    }
    // A real click, since these boxes keep a pressed state that the mouse handling changes.
    abierto.Marcar(abierto.Hijo<CControlGUI>("Aliados"));
    EXPECT_EQ(lista->DarSeleccion(), -1);
    EXPECT_EQ(abierto.Hijo<CControlGUI>("Aliados")->DarEstado(), ST_DOWN);
    EXPECT_EQ(abierto.Hijo<CControlGUI>("Todos")->DarEstado(), ST_NORMAL);
    EXPECT_EQ(interfaz.DarDestinatarioAlternativo(), CHAT_ALIADOS);
    // The choice must also reach the chat entry: the next line typed goes to the allies.
    EXPECT_EQ(interfaz.DestinoEntradaChat(), CHAT_ALIADOS);
    // A second click on the pressed recipient keeps it pressed.
    abierto.Marcar(abierto.Hijo<CControlGUI>("Aliados"));
    EXPECT_EQ(abierto.Hijo<CControlGUI>("Aliados")->DarEstado(), ST_DOWN);
}

TEST_F(PantallasMenuJuegoTest, OpenedAgainItShowsTheChosenPlayerAndTheChatLinesToTheLast) {
    // The recipient lives in the interface and not in the screen, so setting it here stands for a
    // choice made in an earlier visit to the menu.
    interfaz.PonerDestinatarioChat(CHAT_JUGADOR, u"Galia");
    interfaz.PonerDestinatarioAlternativo(CHAT_JUGADOR);
    for (int i = 0; i < 40; i++) {
        interfaz.AnyadirMensajeChat(0, u"Galia", (u"linea " + std::u16string(1, u'a' + i % 26)).c_str(),
                                    nullptr);
    }
    Abrir("MenuDiplomacia");
    auto* lista = abierto.Hijo<CListBoxGUI>("ListaJugadores");
    ASSERT_NE(lista, nullptr);
    // Galia, the first and only line, is found again from the stored recipient.
    EXPECT_EQ(lista->DarSeleccion(), 0);
    for (const char* boton : {"Todos", "Aliados", "Enemigos"}) {
        EXPECT_EQ(abierto.Hijo<CControlGUI>(boton)->DarEstado(), ST_NORMAL) << boton;
    }
    auto* historico = abierto.Hijo<CListBoxGUI>("HistoricoChat");
    ASSERT_NE(historico, nullptr);
    // Compared with what the interface holds and not with 40, so the test does not depend on how
    // many lines it keeps.
    ASSERT_EQ(historico->DarNumLineas(), int32_t(interfaz.DarLineasChat().size()));
    EXPECT_EQ(std::u16string(historico->DarTextoLinea(historico->DarNumLineas() - 1)),
              interfaz.DarLineasChat().back());
    // First visible line plus visible lines equals the total: the list is scrolled right to its
    // end.
    EXPECT_EQ(historico->DarPrimeraLinea() + historico->DarLineasVisibles(),
              historico->DarNumLineas());
}

// A player's line longer than the recipient's room gives its first 255 characters.
TEST_F(PantallasMenuJuegoTest, TheRecipientsNameIsCutTo255Characters) {
    Abrir("MenuDiplomacia");
    auto* lista = abierto.Hijo<CListBoxGUI>("ListaJugadores");
    ASSERT_NE(lista, nullptr);
    const std::u16string largo(300, u'x');
    lista->AnyadirLinea(CrearLineaListBox(largo.c_str(), largo.c_str(), 7));
    lista->Seleccionar(1, true);
    abierto.Notificar(lista, kEventoWidget, kListaClick);
    EXPECT_EQ(std::u16string(interfaz.DarNombreDestinatario()), largo.substr(0, 255));
}

// F9 closes the diplomacy and the objectives; with Alt held it does not.
TEST_F(PantallasMenuJuegoTest, F9WithoutAltClosesDiplomacyAndObjectives) {
    for (const char* pantalla : {"MenuDiplomacia", "MostrarObjetivos"}) {
        // The first round ends with a "volver" recorded, which would spoil the empty check of the
        // second.
        modo.llamadas.clear();
        Abrir(pantalla);
        // The refused key comes first, while the screen is open: had it closed the screen, the
        // call would show up in modo.
        EXPECT_FALSE(abierto.Tecla(plat::VK_F9, plat::kKeyDataAltDown)) << pantalla;
        EXPECT_TRUE(modo.llamadas.empty()) << pantalla;
        EXPECT_TRUE(abierto.Tecla(plat::VK_F9, 0)) << pantalla;
        EXPECT_EQ(modo.llamadas, (std::vector<std::string>{"volver"})) << pantalla;
    }
}

// --- the tips ---

class TipsMenuJuegoTest : public PantallasMenuJuegoTest {
protected:
    void SetUp() override {
        PantallasMenuJuegoTest::SetUp();
        for (const char* clave : {"A", "B", "C", "D"}) interfaz.AnyadirTip(clave, clave);
        // The player has seen the first two.
        interfaz.MostrarTip(1);
        // Going back to step 0 does not lower the furthest step, which stays at 1. The tests thus
        // start on "1/4 A" with exactly one step ahead open.
        interfaz.MostrarTip(0);
        // Drops whatever showing the tips recorded, so that the tests see the calls of the menu
        // alone.
        modo.llamadas.clear();
        Abrir("Tips");
    }
    // The steps are read from the interface, where they count from 0. The title counts from 1, so
    // pasoActual 1 goes with "2/4 B".
    const TDatosTutorial& Datos() const { return interfaz.DarDatosConsejos(); }
    // Expects the button to exist in the open screen; there is no check for null.
    bool Habilitado(const char* boton) {
        return !abierto.Hijo<CControlGUI>(boton)->TieneFlags(F_DISABLED);
    }
    std::u16string Titulo() { return abierto.Hijo<CControlGUI>("Titulo")->DarTexto(); }
};

// Two tips of four have been seen, so Next works once, from step 0 to step 1, and is then disabled
// although two more tips exist.
TEST_F(TipsMenuJuegoTest, NextStaysDisabledOnTheFurthestStepReached) {
    EXPECT_EQ(Titulo(), u"1/4 A");
    EXPECT_FALSE(Habilitado("Prev"));
    EXPECT_TRUE(Habilitado("Next"));
    abierto.Pulsar("Next");
    EXPECT_EQ(Titulo(), u"2/4 B");
    EXPECT_FALSE(Habilitado("Next"));
    EXPECT_TRUE(Habilitado("Prev"));
    // Neither the button nor the keys go past the furthest step.
    abierto.Pulsar("Next");
    // The key counts as used even when the step cannot advance, so the result alone does not tell
    // whether it moved.
    EXPECT_TRUE(abierto.Tecla(plat::VK_RIGHT, 0));
    EXPECT_TRUE(abierto.Tecla(plat::VK_NEXT, 0));
    EXPECT_EQ(Datos().pasoActual, 1);
    // Going back is allowed from the furthest step, and Up does it as the counterpart of the
    // forward keys.
    EXPECT_TRUE(abierto.Tecla(plat::VK_UP, 0));
    EXPECT_EQ(Datos().pasoActual, 0);
}

TEST_F(TipsMenuJuegoTest, EndUnlocksEveryStepAndHomeGoesBackToTheFirst) {
    // End acts but reports the key as not used, unlike the arrows; Home below does the same.
    EXPECT_FALSE(abierto.Tecla(plat::VK_END, 0));
    // Step 3 is the fourth tip: the furthest step jumps from 1 to the last one.
    EXPECT_EQ(Datos().pasoMaximo, 3);
    EXPECT_EQ(Titulo(), u"4/4 D");
    EXPECT_FALSE(Habilitado("Next"));
    EXPECT_FALSE(abierto.Tecla(plat::VK_HOME, 0));
    EXPECT_EQ(Titulo(), u"1/4 A");
    // Every step is open now.
    for (int paso = 1; paso < 4; paso++) abierto.Pulsar("Next");
    EXPECT_EQ(Datos().pasoActual, 3);
}

// The same rule as F9 in the other screens: the key data carries the Alt state, and with Alt held
// the key is left unused and the screen open.
TEST_F(TipsMenuJuegoTest, F11WithoutAltCloses) {
    EXPECT_FALSE(abierto.Tecla(plat::VK_F11, plat::kKeyDataAltDown));
    EXPECT_TRUE(modo.llamadas.empty());
    EXPECT_TRUE(abierto.Tecla(plat::VK_F11, 0));
    EXPECT_EQ(modo.llamadas, (std::vector<std::string>{"volver"}));
}

// --- the objectives, the noise and the browsers: the game mode alone ---

class MenuJuegoSinPartidaTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(CargarTextos("Textos\\"), 0); }
    void TearDown() override {
        abierto.menu.End();
        DescargarTextos();
    }
    void Abrir(const char* nombre) { ASSERT_EQ(abierto.Abrir(&modo, nombre), 0); }

    // Declared as a member so that the data root is in place before SetUp loads the texts from it.
    CRaizDatosJuego raiz;
    CModoMenuJuegoPrueba modo;
    CMenuAbierto abierto;
};

TEST_F(MenuJuegoSinPartidaTest, ObjectivesShowTheColourOfTheirState) {
    CListaObjetivos objetivos;
    ASSERT_TRUE(objetivos.Agregar(1, "LTEXT_OBJ_UNO"));
    ASSERT_TRUE(objetivos.Agregar(2, "LTEXT_OBJ_DOS"));
    ASSERT_TRUE(objetivos.Agregar(3, "LTEXT_OBJ_TRES"));
    // The states are set by objective number, while the lines follow the order of adding.
    // Objective 3 is left in the state it was added with.
    ASSERT_TRUE(objetivos.PonerEstado(1, OBJETIVO_FRACASADO));
    ASSERT_TRUE(objetivos.PonerEstado(2, OBJETIVO_CUMPLIDO));
    // The screen gets its list through the mode, so this must be set before it is opened.
    modo.objetivos = &objetivos;
    Abrir("MostrarObjetivos");
    auto* lista = abierto.Hijo<CListBoxGUI>("ListaObjetivos");
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->DarNumLineas(), 3);
    // One colour prefix for each line: failed, fulfilled, and the untouched third objective. It
    // goes in front of the objective's text within the same string.
    const char16_t* prefijos[] = {u"\bff00", u"\bf0f0", u"\bffff"};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(std::u16string(lista->DarTextoLinea(i)),
                  std::u16string(prefijos[i]) + objetivos.DarObjetivo(i).texto)
            << i;
    }
    // Shown again, the list is read afresh.
    ASSERT_TRUE(objetivos.Eliminar(2));
    // Three objectives less the one removed leaves two lines. The list control is the same one, so
    // the pointer taken before stays in use.
    abierto.Cima()->Activar();
    EXPECT_EQ(lista->DarNumLineas(), 2);
}

class RuidoRedTest : public MenuJuegoSinPartidaTest {
protected:
    void TearDown() override {
        // The queue is shared by the whole program, so it is reset for the next test. The base
        // goes first because leaving the screen applies what it shows: with Init first, the
        // closing screen would write its values back into the queue.
        MenuJuegoSinPartidaTest::TearDown();
        DarColaRetardo().Init();
    }
    int32_t Slider(const char* nombre) { return abierto.Hijo<CSliderGUI>(nombre)->DarPosicion(); }
    std::u16string Texto(const char* nombre) { return abierto.Hijo<CControlGUI>(nombre)->DarTexto(); }
};

TEST_F(RuidoRedTest, ANegativeSettingShowsZeroAndAppliesZero) {
    CColaRetardo& cola = DarColaRetardo();
    // The first value is the period, shown on the slider, and the second the duration, shown in
    // the edit box. Only the period is negative here.
    cola.PonerPerdida(-50, 40);
    cola.PonerLatencia(-1);
    cola.PonerLag(300);
    Abrir("MenuRuidoRed");
    EXPECT_EQ(Slider("SlPerdida"), 0);
    EXPECT_EQ(Slider("SlLatencia"), 0);
    EXPECT_EQ(Slider("SlLag"), 300);
    EXPECT_EQ(Texto("StPerdida"), u"0");
    EXPECT_EQ(Texto("StLag"), u"300");
    EXPECT_EQ(Texto("EdPerdida"), u"40");
    // Apply writes back what the screen shows and not what was read: the period goes from -50 to 0
    // and the latency from -1 to 0, while 40 and 300 come back unchanged.
    abierto.Pulsar("Apply");
    EXPECT_EQ(cola.DarPeriodoPerdida(), 0);
    EXPECT_EQ(cola.DarDuracionPerdida(), 40);
    EXPECT_EQ(cola.DarLatencia(), 0);
    EXPECT_EQ(cola.DarLag(), 300);
}

TEST_F(RuidoRedTest, MovingASliderRelabelsItAndLeavingAppliesWhatIsShown) {
    Abrir("MenuRuidoRed");
    auto* latencia = abierto.Hijo<CSliderGUI>("SlLatencia");
    ASSERT_NE(latencia, nullptr);
    latencia->PonerPosicion(250);
    // Moving the slider from code is followed by the notification that a drag would send; the
    // label is renewed in answer to it.
    abierto.Notificar(latencia, kEventoWidget, kSliderMovido);
    EXPECT_EQ(Texto("StLatencia"), u"250");
    abierto.Hijo<CControlGUI>("EdPerdida")->PonerTextoW(u"75");
    // Not applied until asked, or until the screen is left.
    EXPECT_EQ(DarColaRetardo().DarLatencia(), 0);
    abierto.Pulsar("Salir");
    // Apply is never pressed in this test: the values reach the queue through leaving, so they are
    // checked once the menu has ended.
    abierto.menu.End();
    EXPECT_EQ(DarColaRetardo().DarLatencia(), 250);
    EXPECT_EQ(DarColaRetardo().DarDuracionPerdida(), 75);
}

// --- the browsers: a data root of the test's own, with the layouts and a "Savegame" folder ---

namespace fs = std::filesystem;

// Works on a throwaway data root, so saving and loading touch nothing of the real data. The
// recorder is real and the game mode records what it is asked, so the tests check both the files
// written and the calls made.
class NavegadoresMenuJuegoTest : public MundoCamaraTest {
protected:
    void SetUp() override {
        MundoCamaraTest::SetUp();
        {
            // The texts come from the game's own data, since the test's root gets no text folder.
            // The block ends this root's life before the test's own is put in place.
            CRaizDatosJuego datos;
            ASSERT_EQ(CargarTextos("Textos\\"), 0);
        }
        // Named after the running test, so that two tests do not share a folder.
        raiz = fs::path(testing::TempDir()) /
               ("navegadores_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A folder left by an interrupted run would make the copies below fail, as copy_file does
        // not overwrite by default.
        fs::remove_all(raiz);
        fs::create_directories(raiz / "Savegame");
        fs::create_directories(raiz / "GUI" / "Menus");
        const fs::path gui = fs::path(VARNHOLT_DATA) / "GUI";
        fs::copy_file(gui / "Estilos.GUI", raiz / "GUI" / "Estilos.GUI");
        for (const auto& fichero : fs::directory_iterator(gui / "Menus")) {
            // Takes the layouts that lie directly in the folder; other files and anything in
            // subfolders are passed over.
            if (fichero.path().extension() == ".GUI") {
                fs::copy_file(fichero.path(), raiz / "GUI" / "Menus" / fichero.path().filename());
            }
        }
        // Copied into a string before the root is replaced, so that TearDown can put it back. A
        // null root is kept as an empty string.
        anterior = DarRaizDatos() != nullptr ? DarRaizDatos() : "";
        PonerRaizDatos(raiz.string().c_str());
        ASSERT_EQ(grabador.Init(&mundo, &modo), 0);
        modo.grabador = &grabador;
        modo.mundo = &mundo;
    }
    void TearDown() override {
        // The menu and the recorder end before the folder is removed, because a test may leave a
        // recording running. One test has already ended the recorder by then.
        abierto.menu.End();
        grabador.End();
        PonerRaizDatos(anterior.c_str());
        fs::remove_all(raiz);
        DescargarTextos();
        MundoCamaraTest::TearDown();
    }

    fs::path Savegame(const std::string& nombre) const { return raiz / "Savegame" / nombre; }
    // The browser opened from the main in-game menu by its button, the name typed and accepted.
    void Aceptar(const char* boton, const char16_t* nombre) {
        // The button's name is also the screen's name and is opened directly, not through the main
        // menu. That is why a successful save ends in "volver".
        ASSERT_EQ(abierto.Abrir(&modo, boton), 0);
        auto* edicion = abierto.Hijo<CControlGUI>("EditBox");
        ASSERT_NE(edicion, nullptr);
        // Typed without an extension: the browser adds .gam for games and .sec for sequences.
        edicion->PonerTextoW(nombre);
        abierto.Pulsar("Aceptar");
    }
    // The path as the game writes it, with backslashes, to compare with what the mode was asked.
    // Savegame above gives the same file as a path for the test's own file access.
    std::string Ruta(const std::string& fichero) const {
        return raiz.string() + "\\Savegame\\" + fichero;
    }

    CModoMenuJuegoPrueba modo;
    CGrabadorReproductor grabador;
    CMenuAbierto abierto;
    fs::path raiz;
    std::string anterior;
};

TEST_F(NavegadoresMenuJuegoTest, SavingAGameWritesItAndResumesPlay) {
    Aceptar("GuardarPartida", u"mi partida");
    EXPECT_TRUE(fs::exists(Savegame("mi partida.gam")));
    EXPECT_EQ(modo.llamadas, (std::vector<std::string>{"volver"}));
    TCabeceraPartida cabecera;
    // Reading the header back shows that the file is a readable saved game and not just a name on
    // disk.
    EXPECT_EQ(grabador.LeerCabeceraPartida(Ruta("mi partida.gam").c_str(), &cabecera), 0);
}

TEST_F(NavegadoresMenuJuegoTest, AFailedSaveKeepsTheBrowserOpenAndPlayPaused) {
    // Without its recorder the save cannot succeed, which gives the failure that this test needs.
    grabador.End();
    Aceptar("GuardarPartida", u"otra");
    EXPECT_FALSE(fs::exists(Savegame("otra.gam")));
    EXPECT_TRUE(modo.llamadas.empty());
    EXPECT_NE(abierto.Cima()->DarDialogoActivo(), nullptr);
}

TEST_F(NavegadoresMenuJuegoTest, LoadingAGameAsksTheGameModeForIt) {
    ASSERT_TRUE(prueba::EscribirPartidaGuardada(Savegame("guardada.gam").string(),
                                                prueba::CabeceraPrueba("Prueba", 60, {u"Ana"}),
                                                0));
    Aceptar("CargarPartida", u"guardada");
    // Two calls in this order: play is resumed, then the game is asked for by its full path. Games
    // are asked for with 1 and sequences, in the test below, with 3.
    EXPECT_EQ(modo.llamadas, (std::vector<std::string>{
                                 "volver", "peticion 1 " + Ruta("guardada.gam") + " 0"}));
}

// Sequences: a played one is asked of the game mode as a recorded sequence with its camera path;
// saving one writes the recording so far and resumes play.
TEST_F(NavegadoresMenuJuegoTest, SequencesPlayThroughTheGameModeAndSavingWritesTheRecording) {
    {
        CFichero fichero;
        // An empty file is enough, because the browser hands over the path and the mode of the
        // test does not play it.
        ASSERT_EQ(fichero.Abrir(Savegame("vista.sec").string().c_str(), FICHERO_ESCRITURA_BINARIA), 0);
        fichero.Cerrar();
    }
    Aceptar("CargarSecuencia", u"vista");
    EXPECT_EQ(modo.llamadas,
              (std::vector<std::string>{"volver", "peticion 3 " + Ruta("vista.sec") + " 0"}));
    modo.llamadas.clear();
    // Saving a sequence needs a recording under way; the next test shows what happens without one.
    ASSERT_EQ(grabador.EmpezarGrabacion(), 0);
    Aceptar("GuardarSecuencia", u"nueva");
    EXPECT_EQ(modo.llamadas, (std::vector<std::string>{"volver"}));
    EXPECT_TRUE(fs::exists(Savegame("nueva.sec")));
}

// Nothing recorded, nothing to save: the browser stays open with its message and play stays
// paused.
TEST_F(NavegadoresMenuJuegoTest, SavingASequenceWithoutARecordingKeepsTheBrowserOpen) {
    // The recorder is initialised but EmpezarGrabacion was never called, so there is nothing to
    // write.
    Aceptar("GuardarSecuencia", u"nada");
    EXPECT_TRUE(modo.llamadas.empty());
    EXPECT_FALSE(fs::exists(Savegame("nada.sec")));
    EXPECT_NE(abierto.Cima()->DarDialogoActivo(), nullptr);
}

}  // namespace
