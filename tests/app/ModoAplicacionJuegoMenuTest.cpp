// The game mode's in-game menu, window close, end of mission and of the game, chat routes, and
// the frame's view and fractions, on the sample mission played headless.
#include "app/ModoAplicacionJuego.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/BucleAplicacion.h"
#include "frontend/CatalogoMisiones.h"
#include "frontend/Configuracion.h"
#include "app/ModoAplicacion.h"
#include "base/EscritorioPrueba.h"
#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "gui/ControlGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/VentanaGUI.h"
#include "interface/ControladorMenusJuego.h"
#include "interface/GestorEventos.h"
#include "interface/InterfazJuego.h"
#include "orders/GestorRedJuego.h"
#include "platform/KeyCodes.h"
#include "platform/Window.h"
#include "tests/app/MisionMuestraPrueba.h"
#include "tests/app/ServiciosPrueba.h"
#include "world/ListaObjetivos.h"
#include "world/Mundo.h"

namespace {

// The sample mission loaded in a fresh game mode, the settings it touches put back afterwards.
class MenuJuegoTest : public testing::Test {
protected:
    // Runs after the fixture's members are built, so the data root already points at the sample
    // data when the texts load. A failed ASSERT here skips the test body, but googletest still
    // runs TearDown.
    void SetUp() override {
        DarConfiguracion()->DISABLE_SPECIAL_KEYS = false;
        // The sample texts: dialogs, notices and chat recipients.
        ASSERT_EQ(CargarTextos("Textos\\"), 0);
        ASSERT_EQ(modo.Init(0), 0);
        // The mission start needs the mode that Init has built. The interface pointer taken next
        // belongs to that mode and must not be used after modo.End().
        ASSERT_EQ(modo.IniciarMision(), 0);
        interfaz = modo.DarInterfazJuego();
        // The sample mission opens with a cut scene, whose bands lock the interface and hold
        // the end of a mission back: it is played through first.
        for (int paso = 0; paso < kPasosEscenaInicial && EnEscena(); paso++) {
            // One logic step with the return value dropped. What matters is whether the interface
            // flags have cleared, which the loop condition reads again before the next step.
            static_cast<void>(modo.Actualizar(0));
        }
        ASSERT_FALSE(EnEscena());
    }
    // Bounds the wait, so a scene that does not end fails the assertion after the loop instead of
    // hanging the test run.
    static constexpr int kPasosEscenaInicial = 1000;
    bool EnEscena() const {
        // Either bit counts as being in the scene, so the wait goes on until both the bands and
        // the lock are gone.
        return (interfaz->DarFlags() & (IJ_CINEMASCOPE | IJ_BLOQUEADA)) != 0;
    }
    // The settings are a global that outlives the test, so what a finished game wrote there has to
    // be cleared by hand. Otherwise a later test could read this test's result, objectives or
    // statistics as its own.
    void TearDown() override {
        // The mode ends first, while the texts and the sample mission's settings are still in
        // place.
        modo.End();
        CConfiguracion* configuracion = DarConfiguracion();
        configuracion->DISABLE_SPECIAL_KEYS = false;
        configuracion->resultadoRegistrado = false;
        configuracion->ObjetivosResultado.clear();
        configuracion->EstadisticasJugadores.clear();
        // A switch to the menus that a test asked for is carried out and dropped.
        if (CambioModoPedido()) {
            // Lives to the end of this block, so the services are there both while the change is
            // carried out and while the mode is set back to none.
            CServiciosPrueba servicios;
            RealizarCambioModo();
            PonerModoAplicacion(nullptr);
            PonerTipoModo(kModoNinguno);
        }
        // Drains the message queue. The window close test reads the answer of PumpMessages as its
        // proof that nothing quits, so a leftover message must not reach it.
        static_cast<void>(plat::PumpMessages());
        DescargarTextos();
    }

    // Null while no menu is open. The tests ask again after a step instead of keeping the pointer,
    // because a return to the game takes the menu away.
    CControladorMenusJuego* Menu() const { return modo.DarMenuJuego(); }
    // A press of the named button of the open menu's screen.
    void Pulsar(const char* boton) {
        // A fatal assertion in a helper returns from the helper alone. The calling test goes on,
        // and its own expectations then fail as well.
        ASSERT_NE(Menu(), nullptr);
        CVentanaGUI* pantalla = Menu()->DarPantallas()->DarCima();
        ASSERT_NE(pantalla, nullptr);
        CControlGUI* control = pantalla->BuscarHijo(boton);
        ASSERT_NE(control, nullptr) << boton;
        // The event goes straight to the menu controller with the control, the widget event and
        // the left button, so no mouse position or screen layout is involved.
        Menu()->NotificarEvento({control, kEventoWidget, kBotonIzquierdo});
    }
    // Steps until the dialog shows; the steps it took.
    int32_t PasosHastaDialogo(int32_t maximo) {
        // Counts from 1, so a dialog that shows after the first call gives 1. If it has not shown
        // after maximo calls the answer is -1.
        for (int32_t paso = 1; paso <= maximo; paso++) {
            // Calls the countdown directly and not through Actualizar, so the world does not step
            // and the number returned is purely countdown steps.
            modo.CuentaFinMision();
            if (Menu() != nullptr && Menu()->DarDialogo() >= 0) {
                return paso;
            }
        }
        return -1;
    }

    // The order of these members matters. The desktop and the sample mission are built before the
    // mode and destroyed after it, so the data root and the settings outlive the game that reads
    // them.
    CEscritorioPrueba escritorio;
    CMisionMuestraPrueba mision;
    CModoAplicacionJuego modo;
    // Borrowed from the mode and filled in by SetUp once Init has built the interface.
    CInterfazJuego* interfaz = nullptr;
};

// --- in-game menu ---

TEST_F(MenuJuegoTest, EscapeOpensTheMenuOnceAndSalirResumesAtTheNextStep) {
    CGestorEventos* eventos = modo.DarGestorEventos();
    // Both keys go through the same round on the same mode, so the F10 round also shows that a
    // menu closed once can be opened again.
    for (const uint32_t tecla : {plat::VK_ESCAPE, plat::VK_F10}) {
        SCOPED_TRACE(tecla);
        // Auto-repeats of a held key open nothing.
        eventos->TeclaPulsada(tecla, plat::kKeyDataWasDown);
        EXPECT_EQ(Menu(), nullptr);
        // Key data without the was-down bit is a fresh press, the kind that opens the menu.
        eventos->TeclaPulsada(tecla, 0);
        ASSERT_NE(Menu(), nullptr);
        // Kept to compare after the repeat below: the same pointer means the menu was not closed
        // and built anew.
        CControladorMenusJuego* abierto = Menu();
        EXPECT_EQ(abierto->DarPantalla(), "MenuInGame");
        // The interface and its root screen are hidden separately, and the input goes to the
        // menu's screens. The return has to undo these three things, which the second half of the
        // round checks.
        EXPECT_TRUE(interfaz->IsOculta());
        EXPECT_TRUE(interfaz->PantallaRaizOculta());
        EXPECT_EQ(interfaz->DarDestinoEntrada(), abierto->DarPantallas());
        // Held down, the key reaches the menu as repeats, which open nothing more.
        eventos->TeclaPulsada(tecla, plat::kKeyDataWasDown);
        EXPECT_EQ(Menu(), abierto);

        Pulsar("Salir");
        // The button merely records the wish to return. The menu is still handling the press at
        // this moment, so it stays open until the next Actualizar takes it down.
        EXPECT_TRUE(modo.DarVueltaPedida());
        EXPECT_NE(Menu(), nullptr);
        static_cast<void>(modo.Actualizar(0));
        EXPECT_EQ(Menu(), nullptr);
        EXPECT_FALSE(interfaz->IsOculta());
        EXPECT_FALSE(interfaz->PantallaRaizOculta());
        EXPECT_EQ(interfaz->DarDestinoEntrada(), interfaz->DarGestorPantallas());
        EXPECT_EQ(modo.DarFlagsModo() & JUEGO_MENU_ABIERTO, 0u);
    }
}

TEST_F(MenuJuegoTest, EscapeInTheMenuResumesAndTheSettingsApplyAgain) {
    // Written to the settings while the game is already running. The interface takes both values
    // over when the menu closes, which is what the expectations after the step look at.
    DarConfiguracion()->VEL_SCROLL = 2;
    DarConfiguracion()->SHOW_XTRA_INFO = true;
    ASSERT_EQ(modo.AbrirMenuJuego("MenuInGame"), 0);
    modo.DarGestorEventos()->TeclaPulsada(plat::VK_ESCAPE, 0);
    static_cast<void>(modo.Actualizar(0));
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_FLOAT_EQ(interfaz->DarVelocidadScroll(), 2.0f);
    EXPECT_TRUE(interfaz->MuestraPanelXtraInfo());
    // Exactly one refresh of the panels: the return applies the settings once, not once for the
    // scroll speed and again for the extra panel.
    EXPECT_EQ(interfaz->DarPanelesRefrescados(), 1);
    // TearDown does not touch these two settings, so the test puts them back itself.
    DarConfiguracion()->VEL_SCROLL = 0;
    DarConfiguracion()->SHOW_XTRA_INFO = false;
}

TEST_F(MenuJuegoTest, AnInterfaceHiddenBeforeTheMenuStaysHidden) {
    // Both hidings are in force before the menu opens. The menu has to remember them, since a
    // return that simply showed everything would reveal an interface that was hidden for another
    // reason.
    interfaz->OcultarPantallaRaiz(true);
    interfaz->OcultarInterfaz(true, false, false);
    ASSERT_EQ(modo.AbrirMenuJuego("MenuInGame"), 0);
    // The menu counts as open even though there was nothing left for it to hide.
    EXPECT_NE(modo.DarFlagsModo() & JUEGO_MENU_ABIERTO, 0u);
    modo.PedirVolverAlJuego();
    static_cast<void>(modo.Actualizar(0));
    EXPECT_TRUE(interfaz->IsOculta());
    EXPECT_TRUE(interfaz->PantallaRaizOculta());
    // The input does come back to the interface's own screens, although these stay hidden.
    EXPECT_EQ(interfaz->DarDestinoEntrada(), interfaz->DarGestorPantallas());
    EXPECT_EQ(modo.DarFlagsModo() & JUEGO_MENU_ABIERTO, 0u);
}

TEST_F(MenuJuegoTest, WithoutAMissionTheKeysOpenNothing) {
    // Closes the world but leaves the mode initialised, so the key handler still runs and has to
    // find out for itself that no mission is loaded.
    modo.DarMundo()->Cerrar();
    modo.DarGestorEventos()->TeclaPulsada(plat::VK_ESCAPE, 0);
    EXPECT_EQ(Menu(), nullptr);
}

TEST_F(MenuJuegoTest, AfterTheMissionEndedTheMenuRecordsTheResultAndLeaves) {
    // The mission is over from here, with the countdown still to run.
    modo.FinalizarMision(true);
    // Answers 0, the same as a menu that opened, so a caller has to look at DarMenuJuego to tell
    // the two outcomes apart.
    EXPECT_EQ(modo.AbrirMenuJuego("MenuInGame"), 0);
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_TRUE(DarConfiguracion()->resultadoRegistrado);
    EXPECT_TRUE(DarConfiguracion()->victoria);
    // The switch is merely requested here. TearDown carries it out and drops the mode that comes
    // of it.
    EXPECT_TRUE(CambioModoPedido());
}

// --- window close ---

// The confirmation leaves through the menus, which open on their closing screen; nothing quits
// at once.
TEST_F(MenuJuegoTest, TheFirstCloseAsksAndTheConfirmationLeavesForTheClosingScreen) {
    // False means the window must not close yet. The question is put in a dialog of the in-game
    // menu, so a menu exists afterwards.
    EXPECT_FALSE(modo.PeticionCerrar());
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->DarPantalla(), "Dialogo");
    EXPECT_EQ(Menu()->DarDialogo(), DIALOGO_SALIDA_JUEGO);
    Pulsar("AceptarDialogo");
    EXPECT_TRUE(CambioModoPedido());
    EXPECT_TRUE(DarConfiguracion()->mostrarPantallaFinal);
    // The accepted dialog does not leave its confirmation mark behind in the mode flags.
    EXPECT_EQ(modo.DarFlagsModo() & JUEGO_SALIR_CONFIRMADO, 0u);
    // No quit message was posted: leaving goes through the requested mode switch instead.
    EXPECT_FALSE(plat::PumpMessages());
    // Reset here because TearDown does not, and the flag would send the next opening of the menus
    // to the closing screen.
    DarConfiguracion()->mostrarPantallaFinal = false;
}

TEST_F(MenuJuegoTest, NoCloseAsksWhileTheKeysAreLockedOrTheInterfaceRefuses) {
    DarConfiguracion()->DISABLE_SPECIAL_KEYS = true;
    // Starts with the exit already confirmed, the state in which a close has the best chance to
    // get through. The locked keys must still refuse it and take the mark away.
    modo.PonerFlagsModo(modo.DarFlagsModo() | JUEGO_SALIR_CONFIRMADO);
    EXPECT_FALSE(modo.PeticionCerrar());
    // A second refusal in a row: the first one must not have armed the next.
    EXPECT_FALSE(modo.PeticionCerrar());
    EXPECT_EQ(modo.DarFlagsModo() & JUEGO_SALIR_CONFIRMADO, 0u);
    EXPECT_EQ(Menu(), nullptr);

    // With the keys free again, the locked interface is the one reason left to refuse, so the two
    // conditions are checked apart.
    DarConfiguracion()->DISABLE_SPECIAL_KEYS = false;
    interfaz->BloquearInterfaz(true);
    EXPECT_FALSE(modo.PeticionCerrar());
    EXPECT_EQ(Menu(), nullptr);
}

TEST_F(MenuJuegoTest, TheEndOfASequenceShowsItsDialog) {
    modo.MostrarFinSecuencia();
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->DarDialogo(), DIALOGO_FIN_SECUENCIA);
}

// --- end of mission ---

struct TCasoFinMision {
    // Whether the settings point to a campaign mission when the mission ends. That decides between
    // a dialog and the result screen, and it also changes the notice and the voice.
    bool catalogo;
    bool victoria;
    const char* aviso;
    // The voice expected last in the interface's list.
    int32_t voz;
    int32_t dialogo;  // -1: the result screen
};

class FinMisionTest : public MenuJuegoTest, public testing::WithParamInterface<TCasoFinMision> {
protected:
    // The world steps that bring the closing fade in.
    static constexpr int32_t kPasosFundido = 20;
};

TEST_P(FinMisionTest, GivesItsNoticeAndAfterTheCountdownItsDialogOrResultScreen) {
    const TCasoFinMision& caso = GetParam();
    TMision mision;
    // The mission is an empty one on the stack: its presence in the settings is enough to choose
    // the campaign's way of ending.
    if (caso.catalogo) DarConfiguracion()->MisionCampanya = &mision;
    modo.FinalizarMision(caso.victoria);
    // The banner depends on the result alone, unlike the notice and the voice, which differ
    // between campaign and other missions.
    EXPECT_EQ(interfaz->DarRotuloVictoria(),
              caso.victoria ? "LTEXT_MISSION_SUCCESS" : "LTEXT_MISSION_FAILURE");
    // Fatal because the next line calls back(), which is undefined on an empty list.
    ASSERT_FALSE(interfaz->DarVoces().empty());
    EXPECT_EQ(interfaz->DarVoces().back(), caso.voz);
    // A system line: the text in white.
    EXPECT_EQ(interfaz->DarLineasChat().back(),
              u"\bffff" + std::u16string(DarTexto(caso.aviso)));
    EXPECT_NE(modo.DarFlagsModo() & JUEGO_MISION_TERMINADA, 0u);

    // Starts at 1 and so makes one call less than the full count. Nothing may have opened yet, and
    // the single call after the loop must bring the ending.
    for (int32_t paso = 1; paso < CModoAplicacionJuego::kPasosCuentaFinal; paso++) {
        modo.CuentaFinMision();
    }
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_FALSE(CambioModoPedido());
    modo.CuentaFinMision();
    // The end of the countdown clears the flag, so later steps do not run the ending again.
    EXPECT_EQ(modo.DarFlagsModo() & JUEGO_MISION_TERMINADA, 0u);
    if (caso.dialogo >= 0) {
        ASSERT_NE(Menu(), nullptr);
        EXPECT_EQ(Menu()->DarDialogo(), caso.dialogo);
    } else {
        // The result screen is the closing fade: once it is in, the game ends with the result.
        EXPECT_EQ(Menu(), nullptr);
        EXPECT_NE(interfaz->DarFlags() & IJ_FIN_CON_CINE, 0u);
        // The fade has begun but the game is not over: the switch must wait until the fade is in.
        EXPECT_FALSE(CambioModoPedido());
        // The loop allows 22 rounds, two more than the 20 expected, so a late ending fails on the
        // count below instead of looping without end.
        int32_t pasos = 0;
        // Each logic step, then the interface's tick, as the main loop runs them.
        while (!CambioModoPedido() && pasos < kPasosFundido + 2) {
            static_cast<void>(modo.Actualizar(0));
            modo.ActualizarTick(0);
            pasos++;
        }
        EXPECT_EQ(pasos, kPasosFundido);
        EXPECT_TRUE(DarConfiguracion()->resultadoRegistrado);
        EXPECT_EQ(DarConfiguracion()->victoria, caso.victoria);
        EXPECT_TRUE(CambioModoPedido());
    }
}

// The first two cases have no campaign mission and end in the victory or defeat dialog. The last
// two have one and end in the result screen, marked by -1.
INSTANTIATE_TEST_SUITE_P(
    Resultados, FinMisionTest,
    testing::Values(TCasoFinMision{false, true, "LTEXT_AVISO_VICTORY", 11, DIALOGO_VICTORIA},
                    TCasoFinMision{false, false, "LTEXT_AVISO_DEFEAT", 12, DIALOGO_DERROTA},
                    TCasoFinMision{true, true, "LTEXT_AVISO_MISSION_COMPLETE", 10, -1},
                    TCasoFinMision{true, false, "LTEXT_AVISO_OBJECTIVES_FAILED", 9, -1}));

TEST_F(MenuJuegoTest, ASecondEndRestartsTheCountdownWithItsResult) {
    modo.FinalizarMision(true);
    // 40 steps stay short of the full count, so the first ending has not shown its dialog when the
    // second one arrives.
    for (int32_t paso = 0; paso < 40; paso++) {
        modo.CuentaFinMision();
    }
    modo.FinalizarMision(false);
    EXPECT_EQ(modo.DarCuentaFinal(), CModoAplicacionJuego::kPasosCuentaFinal);
    EXPECT_FALSE(modo.DarVictoria());
    // The full count is needed once more. Had the second ending gone on from where the first
    // stood, the dialog would have come 40 steps sooner.
    EXPECT_EQ(PasosHastaDialogo(100), CModoAplicacionJuego::kPasosCuentaFinal);
    EXPECT_EQ(Menu()->DarDialogo(), DIALOGO_DERROTA);
}

TEST_F(MenuJuegoTest, TheInterfaceHoldsTheCountdown) {
    modo.FinalizarMision(true);
    // While this interface bit is set, CuentaFinMision leaves the count where it is. Two hundred
    // calls neither open a dialog nor use up a step.
    interfaz->PonerFlagsInterfaz(0x800);
    EXPECT_EQ(PasosHastaDialogo(200), -1);
    EXPECT_EQ(modo.DarCuentaFinal(), CModoAplicacionJuego::kPasosCuentaFinal);
    interfaz->PonerFlagsInterfaz(0);
    // The full length is still due after the hold, so the steps spent waiting were not counted.
    EXPECT_EQ(PasosHastaDialogo(200), CModoAplicacionJuego::kPasosCuentaFinal);
}

// The logic step runs the countdown while it is on.
TEST_F(MenuJuegoTest, TheStepsRunTheCountdown) {
    modo.FinalizarMision(true);
    for (int32_t paso = 0; paso < CModoAplicacionJuego::kPasosCuentaFinal; paso++) {
        // Goes through the whole logic step and not through CuentaFinMision, which shows that one
        // step takes exactly one from the count.
        static_cast<void>(modo.Actualizar(0));
    }
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->DarDialogo(), DIALOGO_VICTORIA);
}

// --- end of the game ---

TEST_F(MenuJuegoTest, TheGameRecordsItsObjectivesAndStatistics) {
    CListaObjetivos* objetivos = modo.DarListaObjetivos();
    // Only this test's objectives: the sample script declares its own.
    objetivos->Vaciar();
    ASSERT_TRUE(objetivos->Agregar(1, "LTEXT_OBJ_A"));
    ASSERT_TRUE(objetivos->Agregar(2, "LTEXT_OBJ_B"));
    ASSERT_TRUE(objetivos->Agregar(3, "LTEXT_OBJ_C"));
    // Objective 1 is left untouched on purpose, so the three objectives cover the pending, failed
    // and fulfilled states.
    ASSERT_TRUE(objetivos->PonerEstado(2, OBJETIVO_FRACASADO));
    ASSERT_TRUE(objetivos->PonerEstado(3, OBJETIVO_CUMPLIDO));
    // The mission has to be ended before the game is closed. Without this call no result is kept,
    // as the next test shows.
    modo.FinalizarMision(false);
    // The second argument asks for the switch to the menus. False here keeps the game mode, and
    // the last expectation checks that no switch was requested.
    EXPECT_EQ(modo.FinalizarPartida(false, false), 0);
    const CConfiguracion* configuracion = DarConfiguracion();
    EXPECT_TRUE(configuracion->resultadoRegistrado);
    EXPECT_FALSE(configuracion->victoria);
    ASSERT_EQ(configuracion->ObjetivosResultado.size(), 3u);
    // The recorded values by state: 0 for the pending objective, 2 for the failed one and 1 for
    // the fulfilled one, in the order they were added.
    EXPECT_EQ(configuracion->ObjetivosResultado[0].resultado, 0);
    EXPECT_EQ(configuracion->ObjetivosResultado[1].resultado, 2);
    EXPECT_EQ(configuracion->ObjetivosResultado[2].resultado, 1);
    EXPECT_FALSE(configuracion->EstadisticasJugadores.empty());
    EXPECT_FALSE(CambioModoPedido());
}

TEST_F(MenuJuegoTest, AMissionLeftBeforeItEndedKeepsNoResults) {
    modo.DarListaObjetivos()->Vaciar();
    ASSERT_TRUE(modo.DarListaObjetivos()->Agregar(1, "LTEXT_OBJ_A"));
    // FinalizarMision was not called, so the game is left halfway: the switch is requested but the
    // settings receive neither result nor lists.
    EXPECT_EQ(modo.FinalizarPartida(false, true), 0);
    const CConfiguracion* configuracion = DarConfiguracion();
    EXPECT_FALSE(configuracion->resultadoRegistrado);
    EXPECT_TRUE(configuracion->ObjetivosResultado.empty());
    EXPECT_TRUE(configuracion->EstadisticasJugadores.empty());
    EXPECT_TRUE(CambioModoPedido());
}

TEST_F(MenuJuegoTest, AWonVariantStaysWonAfterALaterDefeat) {
    TMision mision;
    ASSERT_EQ(mision.variantes.Insertar(TVarianteMision{0, 1}, -1), 0);
    ASSERT_EQ(mision.variantes.Insertar(TVarianteMision{0, 2}, -1), 0);
    DarConfiguracion()->MisionCampanya = &mision;
    // A level past the variants plays the last one.
    DarConfiguracion()->LEVEL_SP = 5;
    modo.FinalizarMision(true);
    EXPECT_EQ(modo.FinalizarPartida(true, false), 0);
    // With two variants and level 5 the choice is held to the last one, index 1, and that variant
    // gets the completed mark. Variant 0 must stay untouched.
    EXPECT_EQ(mision.variantes[1].flags & kVarianteCompletada, kVarianteCompletada);
    EXPECT_EQ(mision.variantes[0].flags, 0);
    modo.FinalizarMision(false);
    EXPECT_EQ(modo.FinalizarPartida(false, false), 0);
    // The defeat does not take the mark away: a later loss in the same variant leaves the earlier
    // win standing.
    EXPECT_EQ(mision.variantes[1].flags & kVarianteCompletada, kVarianteCompletada);
    // The mission lives on this test's stack, so the settings must let go of it before the test
    // returns.
    DarConfiguracion()->MisionCampanya = nullptr;
}

// --- chat ---

struct TCasoChat {
    // Null stands for the line that the test builds at run time from the allies' word in the text
    // table.
    const char16_t* texto;
    int32_t tipo;
    // How many characters the recipient takes up at the start of the line, colon included. It is 0
    // when the line names nobody known.
    int32_t consumido;
    const char16_t* nombre;
};

class ChatJuegoTest : public MenuJuegoTest, public testing::WithParamInterface<TCasoChat> {};

TEST_P(ChatJuegoTest, TheLineFindsItsRecipient) {
    // The recipient already chosen in the interface. A line that names nobody falls back on it,
    // which is why the last two cases expect Romanos.
    interfaz->PonerDestinatarioChat(CHAT_JUGADOR, u"Romanos");
    // "A: hola", in the sample texts.
    const std::u16string aliados = std::u16string(DarTexto("LTEXT_CHAT_ALIADOS_S")) + u": hola";
    ASSERT_EQ(aliados, u"A: hola");
    // Points into aliados for the null case, so that string has to stay alive until the call is
    // done.
    const char16_t* texto = GetParam().texto != nullptr ? GetParam().texto : aliados.c_str();
    char16_t nombre[16] = u"";
    // Starts at -1, a value that no case expects, so a call that did not write the count would
    // show.
    int32_t consumido = -1;
    EXPECT_EQ(modo.DestinatarioChat(texto, &consumido, nombre, 16), GetParam().tipo);
    EXPECT_EQ(consumido, GetParam().consumido);
    EXPECT_EQ(std::u16string(nombre), std::u16string(GetParam().nombre));
}

// "Barbaros: hola" uses up 9 characters, eight letters and the colon; the space after it is not
// counted. Two leading spaces make it 11, and "A:" makes 2. An unknown name before a colon uses up
// nothing, so it stays part of the message.
INSTANTIATE_TEST_SUITE_P(
    Lineas, ChatJuegoTest,
    testing::Values(TCasoChat{u"Barbaros: hola", CHAT_JUGADOR, 9, u"Barbaros"},
                    TCasoChat{u"  Barbaros: hola", CHAT_JUGADOR, 11, u"Barbaros"},
                    TCasoChat{nullptr, CHAT_ALIADOS, 2, u""},
                    TCasoChat{u"Nadie: hola", CHAT_JUGADOR, 0, u"Romanos"},
                    TCasoChat{u"sin destinatario", CHAT_JUGADOR, 0, u"Romanos"}));

// The name buffer's size bounds the copy, terminator included.
TEST_F(MenuJuegoTest, TheRecipientNameIsCutToItsBuffer) {
    char16_t nombre[5] = u"xxxx";
    int32_t consumido = 0;
    // A size of 5 leaves room for four letters and the terminator, so Barbaros comes back as Barb.
    // The recipient is still found by its full name.
    EXPECT_EQ(modo.DestinatarioChat(u"Barbaros: hola", &consumido, nombre, 5), CHAT_JUGADOR);
    EXPECT_EQ(std::u16string(nombre), u"Barb");
    interfaz->PonerDestinatarioChat(CHAT_ALTERNATIVO, u"");
    interfaz->PonerDestinatarioAlternativo(CHAT_ENEMIGOS);
    // With the alternative recipient chosen in the interface, the answer is what that alternative
    // stands for, here the enemies. A null name buffer of size 0 is accepted.
    EXPECT_EQ(modo.DestinatarioChat(u"hola", &consumido, nullptr, 0), CHAT_ENEMIGOS);
}

TEST_F(MenuJuegoTest, AnEmptyLineSendsNothing) {
    CGestorRedJuego* red = modo.DarGestorRed();
    // Measured against the count before, since the game may already have orders waiting.
    const int pendientes = red->DarNumOrdenesPendientes();
    modo.EnviarChat(u"");
    modo.EnviarChat(nullptr);
    EXPECT_EQ(red->DarNumOrdenesPendientes(), pendientes);
    // The counterpart: a line with text adds exactly one order, so the unchanged count above is
    // not due to a chat that sends nothing at all.
    modo.EnviarChat(u"Barbaros: hola");
    EXPECT_EQ(red->DarNumOrdenesPendientes(), pendientes + 1);
}

// --- the frame ---

struct TCasoVista {
    int32_t ancho;
    int32_t alto;
    bool panel;
    // Height left for the world. In both panel cases it is 88 pixels less than the screen: 768
    // gives 680 and 480 gives 392.
    int32_t altoVista;
    // Lower edge of the projection, where -1 is the full view. For 680 of 768 lines it is -(2 *
    // 680 / 768 - 1), about -0.771.
    float abajo;
};

// A plain test without the fixture: CalcularVista3D works from its three arguments and needs no
// game. The 0 by 0 case asks for a height that does not go negative and for the full lower edge,
// where the formula would divide by zero.
TEST(VistaJuego, TheViewLeavesThePanelOutAndSqueezesTheProjection) {
    const TCasoVista casos[] = {
        {1024, 768, true, 680, -(2.0f * 680.0f / 768.0f - 1.0f)},
        {1024, 768, false, 768, -1.0f},
        {640, 480, true, 392, -(2.0f * 392.0f / 480.0f - 1.0f)},
        {0, 0, true, 0, -1.0f},
    };
    for (const TCasoVista& caso : casos) {
        const TVista3D vista = CalcularVista3D(caso.ancho, caso.alto, caso.panel);
        EXPECT_EQ(vista.rectangulo.x, 0);
        EXPECT_EQ(vista.rectangulo.y, 0);
        EXPECT_EQ(vista.rectangulo.ancho, caso.ancho);
        EXPECT_EQ(vista.rectangulo.alto, caso.altoVista) << caso.alto;
        EXPECT_FLOAT_EQ(vista.abajo, caso.abajo) << caso.alto;
    }
}

TEST_F(MenuJuegoTest, AStoppedGameGivesTheInterfaceAndWorldAWholeFraction) {
    // The sample's opening scene stops the logic; the game here is to move.
    modo.PararLogica(false);
    // The moving game passes the fraction on unchanged, which gives the stopped case below
    // something to differ from.
    modo.InterpolarTick(0.25f);
    EXPECT_FLOAT_EQ(interfaz->DarFraccion(), 0.25f);
    modo.PonerFlagsModo(modo.DarFlagsModo() | JUEGO_DETENIDO);
    // The same quarter is asked for again, but a stopped game has no next step to move towards, so
    // things are drawn at their last position.
    modo.InterpolarTick(0.25f);
    EXPECT_FLOAT_EQ(interfaz->DarFraccion(), 1.0f);
    EXPECT_FLOAT_EQ(modo.FraccionJuego(0.25f), 1.0f);
    // Lifts the stop first, so the debug single step is the one remaining reason for a whole
    // fraction.
    modo.PonerFlagsModo(modo.DarFlagsModo() & ~JUEGO_DETENIDO);
    modo.PonerFlagsDebug(DEPURACION_ACTIVA | DEPURACION_PASO_A_PASO);
    EXPECT_FLOAT_EQ(modo.FraccionJuego(0.25f), 1.0f);
    modo.PonerFlagsDebug(0);
    EXPECT_FLOAT_EQ(modo.FraccionJuego(0.25f), 0.25f);
}

TEST_F(MenuJuegoTest, TheTicksReachTheCameraAndTheInterface) {
    const int32_t antes = interfaz->DarNumTicks();
    // The times given are 66 ms apart. Two calls must add two ticks to the interface's count,
    // whatever it stood at before.
    modo.ActualizarTick(66);
    modo.ActualizarTick(132);
    EXPECT_EQ(interfaz->DarNumTicks(), antes + 2);
}

TEST_F(MenuJuegoTest, ScreenshotNamesSkipFilesThatExist) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path raiz =
        std::filesystem::path(testing::TempDir()) / ("capturas_" + std::to_string(getpid()));
    std::filesystem::create_directories(raiz / "Capturas");
    // Moves the data root for the rest of the test. The fixture's sample mission puts the earlier
    // root back when it is destroyed.
    PonerRaizDatos(raiz.c_str());
    char nombre[64];
    SiguienteNombreCaptura("Varnholt", nombre, sizeof nombre);
    int32_t numero = -1;
    // Reads the number back instead of expecting a fixed one, so the test does not depend on where
    // the numbering starts.
    ASSERT_EQ(std::sscanf(nombre, "Capturas\\Varnholt%05d.tga", &numero), 1) << nombre;
    char siguiente[64];
    std::snprintf(siguiente, sizeof siguiente, "Varnholt%05d.tga", numero + 1);
    // Occupies the number that would come next. If the first name had number 3, this file is
    // number 4 and the second call must answer 5.
    std::ofstream(raiz / "Capturas" / siguiente) << "x";
    SiguienteNombreCaptura("Varnholt", nombre, sizeof nombre);
    char esperado[64];
    std::snprintf(esperado, sizeof esperado, "Capturas\\Varnholt%05d.tga", numero + 2);
    EXPECT_STREQ(nombre, esperado);
    std::filesystem::remove_all(raiz);
}

TEST_F(MenuJuegoTest, TheClockShowsTheWorldsTimeWhileTheInterfaceIsActive) {
    for (int32_t paso = 0; paso < 20; paso++) {
        static_cast<void>(modo.Actualizar(0));
    }
    // The opening cut scene has already run some of the world's time.
    EXPECT_EQ(std::u16string(modo.DarReloj()), CInterfazJuego::TextoReloj(modo.DarTickMundo()));
    // Without this, the comparison above could pass on a clock that stands still at zero.
    EXPECT_NE(std::u16string(modo.DarReloj()), u"00:00:00");
    interfaz->End();
    // Once the interface has ended the clock is empty text, not the last time shown.
    EXPECT_EQ(std::u16string(modo.DarReloj()), u"");
}

}  // namespace
