// The game screen's keys from synthetic SDL key and text events through the event manager: the
// chat box that takes the keyboard, the debug toggles and their master bit, the pause step, the
// in-game menu held open once, the extra information panel under Shift, the zoom keys, the letter
// hotkeys with and without text tables, the mission start and the game generator left as found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ai/analysis/MapaInfluencia.h"
#include "base/TablaTextos.h"
#include "frontend/Configuracion.h"
#include "gui/EditBoxGUI.h"
#include "interface/Camara.h"
#include "interface/TeclaRapida.h"
#include "orders/Aleatorio.h"
#include "tests/interface/PantallaJuegoPrueba.h"

namespace {

// Drives the game screen from the keyboard and reads the effects back from objects the fixture
// shares: the selection and armed order from interfaz, the debug word and recorded calls from
// modo, queued orders from gestor, and the view from camara. Tecla builds one key event, Pulsar,
// ConCtrl and ConAlt chain it into whole presses, and Letra sets a text event between a key's down
// and up. Order matters inside a test, because the armed mode, the selection and the recorded
// calls carry over from one press to the next. The configuration, the text tables and the
// influence view are reached through free functions, so tests that touch them have to set or
// restore them.
class PantallaJuegoTeclasTest : public PantallaJuegoPrueba {
protected:
    // The setting and the text tables live outside the fixture and would leak into the next test.
    // They are reset here rather than at the end of a test body, so a failed ASSERT that leaves
    // the body early still gets the reset.
    void TearDown() override {
        DarConfiguracion()->SHOW_XTRA_INFO = false;
        DescargarTextos();
        PantallaJuegoPrueba::TearDown();
    }

    // A key down (repeated: an auto-repeat) or up, with the modifiers held as SDL names them.
    void Tecla(SDL_Keycode tecla, SDL_Scancode lugar, bool abajo, uint16_t modificadores = 0,
               bool repetida = false) {
        SDL_Event evento = Vacio();
        evento.type = abajo ? SDL_KEYDOWN : SDL_KEYUP;
        evento.key.state = abajo ? SDL_PRESSED : SDL_RELEASED;
        // A key held down reaches the screen as further SDL_KEYDOWN events that differ from the
        // first only in this field.
        evento.key.repeat = repetida ? 1 : 0;
        evento.key.keysym.sym = tecla;
        evento.key.keysym.scancode = lugar;
        evento.key.keysym.mod = modificadores;
        Enviar(evento);
    }
    // Down and up carry the same modifiers, as they would with the modifier still held when the
    // key is let go.
    void Pulsar(SDL_Keycode tecla, SDL_Scancode lugar, uint16_t modificadores = 0) {
        Tecla(tecla, lugar, true, modificadores);
        Tecla(tecla, lugar, false, modificadores);
    }
    // The key with Ctrl (or Alt) held around it.
    void ConCtrl(SDL_Keycode tecla, SDL_Scancode lugar) {
        Tecla(SDLK_LCTRL, SDL_SCANCODE_LCTRL, true, KMOD_LCTRL);
        Pulsar(tecla, lugar, KMOD_LCTRL);
        // The release of Ctrl carries no modifier bits, so the state ends clean for the next
        // press.
        Tecla(SDLK_LCTRL, SDL_SCANCODE_LCTRL, false);
    }
    void ConAlt(SDL_Keycode tecla, SDL_Scancode lugar) {
        Tecla(SDLK_LALT, SDL_SCANCODE_LALT, true, KMOD_LALT);
        Pulsar(tecla, lugar, KMOD_LALT);
        Tecla(SDLK_LALT, SDL_SCANCODE_LALT, false);
    }
    void Escribir(const char* texto) {
        SDL_Event evento = Vacio();
        evento.type = SDL_TEXTINPUT;
        // At most the field's size less one byte is copied, and strncpy adds no terminator when it
        // reaches that limit. The last byte is left as Vacio made it.
        std::strncpy(evento.text.text, texto, sizeof evento.text.text - 1);
        Enviar(evento);
    }
    // The letter typed as the platform sends it: the key, then its character.
    void Letra(char letra) {
        // Setting bit 0x20 turns an ASCII capital into its small letter: 'L' is 0x4C and becomes
        // 0x6C, 'l'. This holds for letters only, so digits go through Tecla and Escribir
        // directly.
        const auto minuscula = SDL_Keycode(letra | 0x20);
        // SDL numbers the letter scancodes in alphabetical order, so 'l' - 'a' = 11 steps from
        // SDL_SCANCODE_A give SDL_SCANCODE_L.
        const auto lugar = SDL_Scancode(SDL_SCANCODE_A + (minuscula - 'a'));
        Tecla(minuscula, lugar, true);
        // The text keeps the case asked for while the key events use the small letter, so
        // Letra('L') sends the key l and the text "L".
        Escribir(std::string(1, letra).c_str());
        Tecla(minuscula, lugar, false);
    }
    // Compares whole strings, so "mision congelada" is not counted as "mision". The count runs
    // from the start of the test or from the last clear of modo.llamadas.
    size_t Veces(const std::string& llamada) const {
        return size_t(std::count(modo.llamadas.begin(), modo.llamadas.end(), llamada));
    }
    // Reading takes the orders out of the queue, so a result holds only what was queued since the
    // previous call. Tests lean on this when they expect an empty list after an earlier order was
    // read.
    std::vector<int32_t> TiposOrden() {
        std::vector<int32_t> tipos;
        for (const TOrdenLeida& orden : gestor.Sacar()) tipos.push_back(orden.tipo);
        return tipos;
    }
};

TEST_F(PantallaJuegoTeclasTest, WhileTheChatBoxIsOpenItTakesTabDigitsAndLetters) {
    interfaz.Iniciar();
    CTropa* a = Tropa(roma, 8.0f, 10.0f);
    interfaz.SeleccionarEnte(a, true);
    Pulsar(SDLK_RETURN, SDL_SCANCODE_RETURN);
    ASSERT_TRUE(interfaz.DarPantallaInterfaz() != nullptr);
    auto* chat = dynamic_cast<CEditBoxGUI*>(pantallaJuego->BuscarHijo(CInterfazJuego::kChatEdit));
    ASSERT_NE(chat, nullptr);
    ASSERT_FALSE(chat->TieneFlags(F_HIDDEN)) << "Enter opens the chat box";
    // The box may open with text already in it, so the check further down compares against this
    // prefix plus the typed characters.
    const std::u16string prefijo = chat->DarTexto();

    Pulsar(SDLK_TAB, SDL_SCANCODE_TAB);
    EXPECT_FALSE(interfaz.IsOculta()) << "Tab does not hide the panels";
    // The digit is sent as key, text and release, as a keyboard would. The key alone could trigger
    // the selection hotkey, and the text alone is what the box should take.
    Tecla(SDLK_0, SDL_SCANCODE_0, true);
    Escribir("0");
    Tecla(SDLK_0, SDL_SCANCODE_0, false);
    Letra('l');
    EXPECT_EQ(interfaz.DarModoOrden(), 0) << "no hotkey armed an order";
    EXPECT_EQ(interfaz.DarSeleccion().size(), 1u) << "0 did not select the troops on screen";
    EXPECT_EQ(std::u16string(chat->DarTexto()), prefijo + u"0l");

    // Closed, Tab toggles the panels.
    chat->AnyadirFlags(F_HIDDEN);
    Pulsar(SDLK_TAB, SDL_SCANCODE_TAB);
    EXPECT_TRUE(interfaz.IsOculta());
    Pulsar(SDLK_TAB, SDL_SCANCODE_TAB);
    EXPECT_FALSE(interfaz.IsOculta());
}

TEST_F(PantallaJuegoTeclasTest, GroupKeysAssignRemoveAndRecallAndADigitTwiceCentresOnTheGroup) {
    // Every point may be looked at: the small world is not explored.
    modo.depuracion = DEPURACION_ACTIVA | DEPURACION_VER_TODO;
    CTropa* a = Tropa(roma, 8.0f, 10.0f);
    CTropa* b = Tropa(roma, 14.0f, 4.0f);
    // Group 3 with only a in it is expected twice: after the first assignment and again once b has
    // been taken out.
    const std::vector<int32_t> soloA{a->DarHandle()};
    interfaz.SeleccionarEnte(a, true);
    ConCtrl(SDLK_3, SDL_SCANCODE_3);
    EXPECT_EQ(interfaz.DarGrupo(3), soloA);

    // Clearing the selection first matters: if a were still selected, Ctrl+0 below would take it
    // out of the group as well.
    interfaz.DeseleccionarTipo(-1);
    interfaz.SeleccionarEnte(b, true);
    Tecla(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, true, KMOD_LSHIFT);
    // The digit's own event carries only KMOD_LCTRL. That Shift is down is told only by the Shift
    // press sent just before, so that press has to come first and its release last.
    ConCtrl(SDLK_3, SDL_SCANCODE_3);
    Tecla(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, false);
    EXPECT_EQ(interfaz.DarGrupo(3), (std::vector<int32_t>{a->DarHandle(), b->DarHandle()}))
        << "Shift adds to the group";
    // Only b is selected here, so the group goes from {a, b} back to {a}.
    ConCtrl(SDLK_0, SDL_SCANCODE_0);
    EXPECT_EQ(interfaz.DarGrupo(3), soloA) << "Ctrl+0 takes the selected out of every group";

    interfaz.DeseleccionarTipo(-1);
    // Puts the view on (2, 2), well away from a at (8, 10), so that a recentring shows as a change
    // and its absence can be checked too.
    camara.MirarPunto(CrearVector2D(2.0f, 2.0f), false, false);
    Pulsar(SDLK_3, SDL_SCANCODE_3);
    EXPECT_EQ(interfaz.DarSeleccion().size(), 1u);
    EXPECT_NEAR(camara.DarPuntoSuelo().x, 2.0f, 1e-4f) << "one press only selects";
    // Repeats the same digit with no other key between. The group holds a alone, so the point to
    // centre on is a's own position.
    Pulsar(SDLK_3, SDL_SCANCODE_3);
    EXPECT_NEAR(camara.DarPuntoSuelo().x, a->DarPosicion2D().x, 1e-4f);
    EXPECT_NEAR(camara.DarPuntoSuelo().z, a->DarPosicion2D().z, 1e-4f);

    // X takes every own troop that is free to act.
    Pulsar(SDLK_x, SDL_SCANCODE_X);
    // Both a and b are counted, although the recalled group had left only a selected.
    EXPECT_EQ(interfaz.ContarTropasDistintas(), 2);
}

TEST_F(PantallaJuegoTeclasTest, DebugTogglesReadTheirBitOnlyWithTheMasterBit) {
    struct TCaso {
        const char* nombre;
        uint32_t antes;
        uint32_t despues;  // after Ctrl+D twice
    };
    // With the master bit clear, bit 0x1 reads as off even when set, so the word goes 0, 0x1, 0x1.
    // With it set, the second press sees the bit and removes it, which leaves DEPURACION_ACTIVA
    // alone.
    const TCaso casos[] = {
        {"master bit clear: each press sets", 0x0, 0x1},
        {"master bit set: the second press clears", DEPURACION_ACTIVA, DEPURACION_ACTIVA},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        modo.depuracion = caso.antes;
        ConCtrl(SDLK_d, SDL_SCANCODE_D);
        // The first press gives the same result in both cases: the bit is added and the rest of
        // the word is kept.
        EXPECT_EQ(modo.depuracion, caso.antes | 0x1);
        ConCtrl(SDLK_d, SDL_SCANCODE_D);
        EXPECT_EQ(modo.depuracion, caso.despues);
    }
    modo.depuracion = 0;
    ConAlt(SDLK_z, SDL_SCANCODE_Z);
    ConCtrl(SDLK_x, SDL_SCANCODE_X);
    // The two toggles use different bits of one word, so the second press must add to the first
    // instead of replacing it.
    EXPECT_EQ(modo.depuracion, 0x2000000u | 0x800000u);
}

TEST_F(PantallaJuegoTeclasTest, AltICyclesTheInfluenceViewThroughItsFourVariantsAndOff) {
    // This mode is kept apart from modo and may hold a value from elsewhere, so the cycle is
    // started from a known 0.
    PonerModoDepuracionInfluencia(0);
    std::vector<int32_t> modos;
    for (int i = 0; i < 5; i++) {
        ConAlt(SDLK_i, SDL_SCANCODE_I);
        modos.push_back(DarModoDepuracionInfluencia());
    }
    EXPECT_EQ(modos, (std::vector<int32_t>{1, 2, 3, 4, 0}));
    EXPECT_EQ(modo.depuracion, 0u) << "the debug word is left alone";
}

TEST_F(PantallaJuegoTeclasTest, CtrlF5PausesAndCtrlF6StepsOnlyWhileThePauseCounts) {
    // Starts with the step bit 0x400 set and both the pause and the master bit clear, so the next
    // press has to set 0x200 and drop 0x400 in one go.
    modo.depuracion = 0x400;
    ConCtrl(SDLK_F5, SDL_SCANCODE_F5);
    EXPECT_EQ(modo.depuracion, 0x200u) << "setting the pause drops the pending step";
    ConCtrl(SDLK_F6, SDL_SCANCODE_F6);
    EXPECT_TRUE(TiposOrden().empty()) << "without the master bit the pause does not count";

    // The pause bit 0x200 is still in the word from the first Ctrl+F5. Adding the master bit is
    // enough to make it count, with no new pause press.
    modo.depuracion |= DEPURACION_ACTIVA;
    ConCtrl(SDLK_F6, SDL_SCANCODE_F6);
    EXPECT_EQ(TiposOrden(), std::vector<int32_t>{ORDEN_PASO});
    ConCtrl(SDLK_F5, SDL_SCANCODE_F5);
    EXPECT_EQ(modo.depuracion, DEPURACION_ACTIVA) << "the pause counted, so it is cleared";
    // With the pause gone a step has nothing to step from, so no order is queued even though the
    // master bit is set.
    ConCtrl(SDLK_F6, SDL_SCANCODE_F6);
    EXPECT_TRUE(TiposOrden().empty());
}

TEST_F(PantallaJuegoTeclasTest, ThePeriodTurnsTheOverlayPagesOrCountsItsSteps) {
    modo.depuracion = DEPURACION_ACTIVA | CPantallaJuego::kDepuracionPaginas;
    // The page is static and outlives a test, so only differences from this first value are
    // checked. From page 3, five presses give 4, 0, 1, 2, 3 and the sixth gives 4.
    const int32_t pagina = CPantallaJuego::DarPaginaDepuracion();
    for (int i = 0; i < 5; i++) ConCtrl(SDLK_PERIOD, SDL_SCANCODE_PERIOD);
    EXPECT_EQ(CPantallaJuego::DarPaginaDepuracion(), pagina) << "five pages make a round";
    ConCtrl(SDLK_PERIOD, SDL_SCANCODE_PERIOD);
    EXPECT_EQ(CPantallaJuego::DarPaginaDepuracion(), (pagina + 1) % 5);

    // Assigning the whole word drops the pages bit, so the same key now reaches the step counter.
    modo.depuracion = DEPURACION_ACTIVA | CPantallaJuego::kDepuracionPasos;
    const int32_t paso = CPantallaJuego::DarPasoDepuracion();
    ConCtrl(SDLK_PERIOD, SDL_SCANCODE_PERIOD);
    EXPECT_EQ(CPantallaJuego::DarPasoDepuracion(), paso + 1);
}

TEST_F(PantallaJuegoTeclasTest, EscapeHeldDownOpensTheMenuOnceAndF10DoesToo) {
    Tecla(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true);
    // The two repeats arrive with no release between, which is what a held key looks like; only
    // the first down may open the menu.
    Tecla(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true, 0, true);
    Tecla(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true, 0, true);
    Tecla(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, false);
    EXPECT_EQ(Veces("abrir MenuInGame"), 1u);
    Pulsar(SDLK_F10, SDL_SCANCODE_F10);
    EXPECT_EQ(Veces("abrir MenuInGame"), 2u);

    modo.mundoCargado = false;
    Pulsar(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(Veces("abrir MenuInGame"), 2u) << "no game to pause";
}

TEST_F(PantallaJuegoTeclasTest, ShiftShowsTheExtraInformationWhileHeldUnlessTheSettingKeepsIt) {
    interfaz.Iniciar();
    interfaz.MostrarPanelXtraInfo(true);
    // The case without the setting runs first on purpose of order: the loop then ends with the
    // setting on and the panel showing, which is the state F7 has to undo below.
    for (const bool ajuste : {false, true}) {
        SCOPED_TRACE(ajuste ? "SHOW_XTRA_INFO" : "no setting");
        DarConfiguracion()->SHOW_XTRA_INFO = ajuste;
        Tecla(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, true, KMOD_LSHIFT);
        EXPECT_TRUE(interfaz.MuestraPanelXtraInfo());
        Tecla(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, false);
        // After the release the panel's visibility equals the setting: hidden for false, still
        // shown for true.
        EXPECT_EQ(interfaz.MuestraPanelXtraInfo(), ajuste);
    }
    // F7 turns the setting off and hides the panel with it.
    Pulsar(SDLK_F7, SDL_SCANCODE_F7);
    EXPECT_FALSE(DarConfiguracion()->SHOW_XTRA_INFO);
    EXPECT_FALSE(interfaz.MuestraPanelXtraInfo());
}

TEST_F(PantallaJuegoTeclasTest, F9AndF11OpenTheMenusOfTheGameKind) {
    struct TCaso {
        SDL_Keycode tecla;
        SDL_Scancode lugar;
        int32_t tipoPartida;
        const char* llamada;  // null: nothing opens
    };
    // F9 opens something in both game kinds but not the same thing, while F11 opens the tips in a
    // mission and nothing in the other kind.
    const TCaso casos[] = {
        {SDLK_F9, SDL_SCANCODE_F9, kPartidaMision, "abrir MostrarObjetivos"},
        {SDLK_F9, SDL_SCANCODE_F9, kTipoPartidaSecuencia, "abrir MenuDiplomacia"},
        {SDLK_F11, SDL_SCANCODE_F11, kPartidaMision, "abrir Tips"},
        {SDLK_F11, SDL_SCANCODE_F11, kTipoPartidaSecuencia, nullptr},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.tecla) + " in game kind " +
                     std::to_string(caso.tipoPartida));
        DarConfiguracion()->TipoPartida = caso.tipoPartida;
        // Cleared for each case because the check compares the full list: one extra or left-over
        // call would fail it.
        modo.llamadas.clear();
        Pulsar(caso.tecla, caso.lugar);
        EXPECT_EQ(modo.llamadas, caso.llamada != nullptr ? std::vector<std::string>{caso.llamada}
                                                         : std::vector<std::string>{});
    }
    // TearDown does not restore the game kind, so it is put back here. The checks above are
    // EXPECTs, which do not end the test, so a failing case still reaches this line.
    DarConfiguracion()->TipoPartida = kPartidaMision;
}

TEST_F(PantallaJuegoTeclasTest, PageUpZoomsOutAndPageDownIn) {
    Pulsar(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP);
    EXPECT_GT(camara.distanciaZoom, CCamara::kDistanciaEstandar);
    // Sets the camera up again so that the second key is measured from the standard distance and
    // not from the view already zoomed out.
    ASSERT_EQ(camara.Init(), 0);
    Pulsar(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN);
    EXPECT_LT(camara.distanciaZoom, CCamara::kDistanciaEstandar);
}

TEST_F(PantallaJuegoTeclasTest, WithoutTextTablesEveryHotkeyIsLAndTheFirstEntryWins) {
    // Compares addresses, so the search must return the table's own first entry and not merely one
    // with the same letter.
    EXPECT_EQ(BuscarTeclaRapida('l'), &kTeclasRapidas[0]);
    EXPECT_EQ(BuscarTeclaRapida('m'), nullptr);
    CTropa* a = Tropa(roma, 8.0f, 10.0f);
    Letra('l');
    EXPECT_EQ(interfaz.DarModoOrden(), 0) << "nothing selected";
    interfaz.SeleccionarEnte(a, true);
    // The capital finds the same entry as the small letter, so the lookup does not depend on case.
    Letra('L');
    EXPECT_EQ(interfaz.DarModoOrden(), 2) << "attack, the first entry, is armed";
}

TEST_F(PantallaJuegoTeclasTest, TheSampleHotkeysRunTheirOrdersWithoutAModifier) {
    // The table below needs the letters from these texts; without them only 'l' would match.
    // TearDown unloads them.
    ASSERT_EQ(CargarTextos("Textos\\"), 0);
    CTropa* a = Tropa(roma, 8.0f, 10.0f);
    interfaz.SeleccionarEnte(a, true);
    struct TCaso {
        char letra;
        int32_t modo;
        std::vector<int32_t> ordenes;
    };
    // The first six letters arm a mode and queue nothing until a target is given. The last three
    // act on the selection at once: they queue their order and leave the mode at 0.
    const TCaso casos[] = {
        {'m', 1, {}},
        {'p', 9, {}},
        {'o', 5, {}},
        {'g', 7, {}},
        {'n', 10, {}},
        {'a', 2, {}},
        {'d', 0, {ORDEN_CAMBIO_ACTITUD}},
        {'b', 0, {ORDEN_CAMBIO_ACTITUD}},
        {'h', 0, {ORDEN_HOLD_POSITION}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(std::string(1, caso.letra));
        // An armed mode stays until something clears it. Without this, 'd' would still show mode 2
        // from 'a' before it.
        interfaz.DesarmarOrden();
        Letra(caso.letra);
        EXPECT_EQ(interfaz.DarModoOrden(), caso.modo);
        EXPECT_EQ(TiposOrden(), caso.ordenes);
    }
    // Following the selection, then every own troop of its type.
    Tropa(roma, 14.0f, 4.0f);
    // The second troop was added after the selection was made, so a is still the only one selected
    // and the one to follow.
    Letra('s');
    EXPECT_EQ(camara.DarEnteSeguido(), a->DarHandle());
    Letra('t');
    EXPECT_EQ(interfaz.ContarTropasDistintas(), 2);

    // A modifier held keeps the hotkeys quiet.
    interfaz.DesarmarOrden();
    Tecla(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, true, KMOD_LSHIFT);
    // The same letter gives mode 1 in the table above, so a mode of 0 shows that the held Shift
    // stopped it.
    Escribir("M");
    Tecla(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, false);
    EXPECT_EQ(interfaz.DarModoOrden(), 0);
}

TEST_F(PantallaJuegoTeclasTest, CtrlF1StartsTheConfiguredMissionWithTheGeneratorFreeOnlyWithoutAWorld) {
    ConCtrl(SDLK_F1, SDL_SCANCODE_F1);
    // Both recorded forms of the start are added up, so a start under either name would break the
    // zero.
    EXPECT_EQ(Veces("mision") + Veces("mision congelada"), 0u) << "a world is loaded";
    modo.mundoCargado = false;
    ConCtrl(SDLK_F1, SDL_SCANCODE_F1);
    // Only the plain form may be recorded, since Veces does not match "mision congelada" here.
    EXPECT_EQ(Veces("mision"), 1u);
    EXPECT_FALSE(EstaAleatorioCongelado()) << "the freeze ends with the key";
}

TEST_F(PantallaJuegoTeclasTest, KeysLeaveTheGameGeneratorAsFound) {
    CTropa* a = Tropa(roma, 8.0f, 10.0f);
    interfaz.SeleccionarEnte(a, true);
    // Read after the troop is created and selected, so whatever the setup draws from the generator
    // stays out of the comparison.
    const uint32_t antes = DarSemillaAleatorio();
    Pulsar(SDLK_SPACE, SDL_SCANCODE_SPACE);
    Pulsar(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    Pulsar(SDLK_0, SDL_SCANCODE_0);
    Letra('l');
    ConAlt(SDLK_a, SDL_SCANCODE_A);
    EXPECT_EQ(DarSemillaAleatorio(), antes);
    EXPECT_FALSE(EstaAleatorioCongelado());
}

}  // namespace
