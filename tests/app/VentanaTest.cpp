/*
 * Drives the application window with synthetic SDL events and checks what comes out at the far
 * end. Events pushed into the SDL queue are pumped by ProcesarMensajes, reach the window, and are
 * passed to a recording receiver whose text lines are compared, in order, with the expected ones.
 * Close requests go to a mode with a preset answer, which decides whether the pump reports a quit.
 * The window tests share one fixture, which creates the window under SDL's dummy video driver and
 * detaches everything afterwards. The last test needs no window: it checks how a full-screen mode
 * is picked from those on offer.
 */
#include "app/Ventana.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/EscritorioVentana.h"
#include "app/ModoAplicacion.h"
#include "frontend/ReceptorEventos.h"
#include "base/CursorEspera.h"
#include "platform/MessageBox.h"
#include "platform/SdlEvents.h"
#include "render/device/DisplayDevice.h"

namespace {

namespace msg = plat::msg;

// The three values are passed whatever the format uses; printf ignores the surplus ones, so
// "ActualizarTeclas" needs none. A format must take them in this order, with the signed value
// third. Text beyond 95 characters would be cut off.
std::string Linea(const char* formato, uint32_t a = 0, uint32_t b = 0, int32_t c = 0) {
    char texto[96];
    snprintf(texto, sizeof texto, formato, a, b, c);
    return texto;
}

// Writes down every call it receives, one line each.
class CReceptorGrabador : public CReceptorEventos {
public:
    std::vector<std::string> llamadas;

    // The key code is written in decimal and the data word as eight hex digits, so the expected
    // strings show each bit of the data, leading zeros included.
    void TeclaPulsada(uint32_t t, uint32_t d) override { Anotar("TeclaPulsada %u %08x", t, d); }
    void TeclaSoltada(uint32_t t, uint32_t d) override { Anotar("TeclaSoltada %u %08x", t, d); }
    // Only the third slot of Anotar is signed, so the width goes through uint32_t and prints with
    // %u. A negative width would show as a huge number, a negative height as itself.
    void Tamano(uint32_t tipo, int32_t ancho, int32_t alto) override {
        Anotar("Tamano %u %u %d", tipo, uint32_t(ancho), alto);
    }
    void MovimientoRaton(uint32_t b, uint32_t p) override { Anotar("Movimiento %x %08x", b, p); }
    void RuedaRaton(uint32_t w, int32_t x, int32_t y) override {
        Anotar("Rueda %08x %u %d", w, uint32_t(x), y);
    }
    void MensajeEspecial(uintptr_t a, intptr_t b) override {
        Anotar("MensajeEspecial %u %u", uint32_t(a), uint32_t(b));
    }
    void BotonIzqPulsado(uint32_t b, uint32_t p) override { Anotar("IzqPulsado %x %08x", b, p); }
    void BotonDerPulsado(uint32_t b, uint32_t p) override { Anotar("DerPulsado %x %08x", b, p); }
    void BotonCenPulsado(uint32_t b, uint32_t p) override { Anotar("CenPulsado %x %08x", b, p); }
    void DobleClickIzq(uint32_t b, uint32_t p) override { Anotar("DobleIzq %x %08x", b, p); }
    void DobleClickDer(uint32_t b, uint32_t p) override { Anotar("DobleDer %x %08x", b, p); }
    void DobleClickCen(uint32_t b, uint32_t p) override { Anotar("DobleCen %x %08x", b, p); }
    void BotonIzqSoltado(uint32_t b, uint32_t p) override { Anotar("IzqSoltado %x %08x", b, p); }
    void BotonDerSoltado(uint32_t b, uint32_t p) override { Anotar("DerSoltado %x %08x", b, p); }
    void BotonCenSoltado(uint32_t b, uint32_t p) override { Anotar("CenSoltado %x %08x", b, p); }
    void Caracter(uint32_t c, uint32_t d) override { Anotar("Caracter %04x %x", c, d); }
    void Activar(bool activada) override { Anotar("Activar %u", activada); }
    void Pintar(const TInfoPintar& p) override {
        Anotar("Pintar %u %u", uint32_t(p.derecha), uint32_t(p.abajo));
    }
    void CapturaPerdida(int32_t valor) override { Anotar("CapturaPerdida %u", uint32_t(valor)); }
    void ActualizarTeclas() override { Anotar("ActualizarTeclas"); }

private:
    // Appends in order of arrival; the tests compare the whole vector, so an extra, missing or
    // swapped call fails them.
    void Anotar(const char* formato, uint32_t a = 0, uint32_t b = 0, int32_t c = 0) {
        llamadas.push_back(Linea(formato, a, b, c));
    }
};

// A mode whose answer to a close request the test chooses.
class CModoPrueba : public CModoAplicacion {
public:
    explicit CModoPrueba(bool permitir) : permitir_(permitir) {}
    // Counts before answering, so a refused request is counted too.
    bool PeticionCerrar() override {
        ++preguntas;
        return permitir_;
    }
    int preguntas = 0;

private:
    bool permitir_;
};

// The tests change shared things outside the fixture: the window, the installed desktop, the
// application mode and the message box hook. SetUp attaches them and TearDown must undo them all,
// or one test would leak into the next.
class VentanaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the window is created, since SDL reads the variable when its video part
        // starts. The dummy driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        InstalarEscritorio(&escritorio_);
        ASSERT_EQ(ventana_.Crear(nullptr, 640, 480, true), 0) << SDL_GetError();
        // Drains the messages left by the creation while no receiver is attached, so that each
        // test starts with an empty record.
        ProcesarMensajes();
        ASSERT_EQ(receptor_.Init(), 0);
        ventana_.PonerReceptor(&receptor_);
        // Refuses to close by default. The fixture keeps this pointer only to read the counter and
        // never deletes the mode itself.
        modo_ = new CModoPrueba(false);
        PonerModoAplicacion(modo_);
    }
    void TearDown() override {
        PonerModoAplicacion(nullptr);
        receptor_.End();
        ventana_.Destruir();
        // The hooks set by the tests capture a local vector by reference, so none may stay
        // installed for a later test.
        plat::SetMessageBoxHook(nullptr);
        // The installed desktop is a member of this fixture and must be taken out before the
        // fixture is destroyed.
        InstalarEscritorio(nullptr);
    }

    // Runs SDL events through the whole road: queue, translation, pump, window, receiver.
    bool Bombear(const std::vector<SDL_Event>& eventos) {
        const uint32_t id = SDL_GetWindowID(ventana_.DarHandle());
        for (SDL_Event e : eventos) {
            // The tests build window events without knowing the id SDL gave the window, so the
            // real one is put in here. The loop works on a copy, which leaves the caller's events
            // as they were.
            if (e.type == SDL_WINDOWEVENT) e.window.windowID = id;
            // SDL_PushEvent gives 1 when the event was queued; 0 means that a filter dropped it
            // and a negative value is an error.
            EXPECT_EQ(SDL_PushEvent(&e), 1);
        }
        // True means that a quit was met while pumping, false that the queue was simply emptied.
        return ProcesarMensajes();
    }

    // The shell's desktop: the base library's boxes and waits go through the window.
    CEscritorioVentana escritorio_;
    // Borrowed, not owned: the fixture's end does not destroy the window, TearDown does it by
    // hand.
    CVentana& ventana_ = *DarVentana();
    CReceptorGrabador receptor_;
    CModoPrueba* modo_ = nullptr;
};

using sdlevents::Motion;
using sdlevents::Text;
using sdlevents::WindowEvent;

// The expected data words follow the Win32 key message layout: repeat count in the low word, scan
// code in bits 16 to 23. A pressed gives 001e0001; released, bits 30 and 31 are set as well,
// giving c01e0001. Alt held sets bit 29, hence 203e0001 for Alt+F4.
SDL_Event Tecla(uint32_t tipo, SDL_Keycode tecla, SDL_Scancode lugar, uint16_t mod = 0) {
    return sdlevents::Key(tipo, tecla, lugar, mod);
}

// The position is fixed at x 30, y 40. It reaches the receiver packed with y in the high word: 40
// is 0x28 and 30 is 0x1e, so each button row expects 0028001e.
SDL_Event Boton(uint32_t tipo, uint8_t boton, uint8_t clics = 1) {
    return sdlevents::Button(tipo, boton, 30, 40, clics);
}

// One notch becomes 120 in the high word: 0x0078 for +1, and 0xff88, which is -120 in 16 bits, for
// -1. The position stays at 5, 6.
SDL_Event Rueda(int notches) {
    return sdlevents::Wheel(notches, 5, 6);
}

// One row: the events are pumped together in a single call, and the receiver must get exactly
// these calls.
struct Caso {
    const char* nombre;
    std::vector<SDL_Event> eventos;
    std::vector<std::string> llamadas;
};

// Key presses alone yield no character, as the A row shows; characters come from text events,
// except Escape, which brings its own 001b. Text outside the BMP arrives as two calls, one for
// each UTF-16 surrogate. Alt+F4 is delivered as a plain key and does not quit.
TEST_F(VentanaTest, EventsReachTheReceiver) {
    // The first number of a button call is the set of buttons held after the event: left 1, right
    // 2, middle 10 in hex. In the double click row it grows 1, 3, 13 as they go down and shrinks
    // 12, 10, 0 as they come up, so those events can't be reordered without changing the strings.
    const std::vector<Caso> casos = {
        {"key down", {Tecla(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A)}, {"TeclaPulsada 65 001e0001"}},
        {"key up", {Tecla(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A)}, {"TeclaSoltada 65 c01e0001"}},
        {"system key", {Tecla(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT)},
         {"TeclaPulsada 115 203e0001"}},
        {"escape", {Tecla(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)},
         {"TeclaPulsada 27 00010001", "Caracter 001b 10001"}},
        {"text", {Text("\xE2\x82\xAC")}, {"Caracter 20ac 1"}},
        {"non-BMP text", {Text("\xF0\x9F\x98\x80")}, {"Caracter d83d 1", "Caracter de00 1"}},
        {"move", {Motion(10, 20, SDL_BUTTON_LMASK)}, {"Movimiento 1 0014000a"}},
        {"left", {Boton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT),
                  Boton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT)},
         {"IzqPulsado 1 0028001e", "IzqSoltado 0 0028001e"}},
        {"right", {Boton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT),
                   Boton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT)},
         {"DerPulsado 2 0028001e", "DerSoltado 0 0028001e"}},
        {"middle", {Boton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE),
                    Boton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE)},
         {"CenPulsado 10 0028001e", "CenSoltado 0 0028001e"}},
        {"double clicks", {Boton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2),
                           Boton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2),
                           Boton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 2),
                           Boton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT),
                           Boton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT),
                           Boton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE)},
         {"DobleIzq 1 0028001e", "DobleDer 3 0028001e", "DobleCen 13 0028001e",
          "IzqSoltado 12 0028001e", "DerSoltado 10 0028001e", "CenSoltado 0 0028001e"}},
        {"wheel", {Rueda(1), Rueda(-1)}, {"Rueda 00780000 5 6", "Rueda ff880000 5 6"}},
        {"activate", {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"Activar 1", "ActualizarTeclas"}},
        {"deactivate", {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, {"Activar 0"}},
        {"size", {WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600)},
         {"Tamano 0 800 600", "ActualizarTeclas"}},
        {"paint", {WindowEvent(SDL_WINDOWEVENT_EXPOSED)}, {"Pintar 800 600"}},
    };
    // Only the record is cleared between rows; the window keeps its state. The paint row expects
    // 800 by 600 because the size row ran before it, so the order of these two matters.
    for (const Caso& caso : casos) {
        receptor_.llamadas.clear();
        EXPECT_FALSE(Bombear(caso.eventos)) << caso.nombre;
        EXPECT_EQ(receptor_.llamadas, caso.llamadas) << caso.nombre;
    }
    EXPECT_EQ(ventana_.DarAncho(), 800);
    EXPECT_EQ(ventana_.DarAlto(), 600);
}

TEST_F(VentanaTest, PrivateMessageReachesTheReceiver) {
    // Posted straight to the message queue, without passing through an SDL event.
    plat::PostMessage(msg::Private, 5, 6);
    EXPECT_FALSE(ProcesarMensajes());
    EXPECT_EQ(receptor_.llamadas, std::vector<std::string>{"MensajeEspecial 5 6"});
}

TEST_F(VentanaTest, WaitingForOneMessageDispatchesItUntilQuit) {
    plat::PostMessage(msg::Private, 7, 8);
    // Queued behind the private message, so the first wait must deliver that message and return
    // true, and only the second one meets the quit.
    plat::PostQuitMessage(0);
    EXPECT_TRUE(EsperarMensaje());
    EXPECT_EQ(receptor_.llamadas, std::vector<std::string>{"MensajeEspecial 7 8"});
    EXPECT_FALSE(EsperarMensaje());
    // False here shows that the wait consumed the quit; one still queued would make the pump
    // return true.
    EXPECT_FALSE(ProcesarMensajes());
}

TEST_F(VentanaTest, WaitCursorPutsTheOldCursorBack) {
    SDL_Cursor* antes = SDL_GetCursor();
    {
        CCursorEspera espera;
        // The cursor must be back at once, before the scope ends. The destructor then runs on an
        // object already restored and must do no harm, which the check after both scopes covers.
        espera.Restaurar();
        EXPECT_EQ(SDL_GetCursor(), antes);
    }
    {
        // Here the destructor alone has to put the cursor back.
        CCursorEspera espera;
    }
    EXPECT_EQ(SDL_GetCursor(), antes);
}

TEST_F(VentanaTest, MinimisingHidesAndRestoringShows) {
    Bombear({WindowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_TRUE(ventana_.EstaMinimizada());
    EXPECT_FALSE(ventana_.EsVisible());
    EXPECT_EQ(receptor_.llamadas, (std::vector<std::string>{"Tamano 1 0 0", "ActualizarTeclas"}));
    Bombear({WindowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_FALSE(ventana_.EstaMinimizada());
    EXPECT_TRUE(ventana_.EsVisible());
    // The 0 by 0 size reported on minimising must not remain as the window's size after restoring.
    EXPECT_EQ(ventana_.DarAncho(), 640);
}

TEST_F(VentanaTest, CloseQuitsOnlyWhenTheModeAgrees) {
    EXPECT_FALSE(Bombear({WindowEvent(SDL_WINDOWEVENT_CLOSE)}));
    EXPECT_EQ(modo_->preguntas, 1);
    // Neither a refused nor an accepted close destroys the window: accepting only makes the pump
    // report the quit.
    EXPECT_TRUE(ventana_.EstaCreada());

    modo_ = new CModoPrueba(true);
    PonerModoAplicacion(modo_);
    EXPECT_TRUE(Bombear({WindowEvent(SDL_WINDOWEVENT_CLOSE)}));
    // This is the new mode's own counter, so 1 means one question to it, not a second one to the
    // first mode.
    EXPECT_EQ(modo_->preguntas, 1);
    EXPECT_TRUE(ventana_.EstaCreada());
}

// A signal or the session's end asks SDL to quit: the program quits whatever the mode would answer
// to its close button.
TEST_F(VentanaTest, QuitRequestOfTheSystemQuitsWithoutAskingTheMode) {
    // The braces set only the event's type, the first member of the SDL_Event union.
    EXPECT_TRUE(Bombear({SDL_Event{SDL_QUIT}}));
    EXPECT_EQ(modo_->preguntas, 0);
}

TEST_F(VentanaTest, WithoutAReceiverMessagesAreOnlyHandledByTheWindow) {
    ventana_.PonerReceptor(nullptr);
    EXPECT_FALSE(Bombear({Tecla(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A),
                          WindowEvent(SDL_WINDOWEVENT_MINIMIZED)}));
    EXPECT_TRUE(receptor_.llamadas.empty());
    // The window keeps its own state up to date even when nobody listens.
    EXPECT_TRUE(ventana_.EstaMinimizada());
}

TEST_F(VentanaTest, EndingTheReceiverDetachesIt) {
    // TearDown calls End again on this receiver, so a second call has to be harmless.
    receptor_.End();
    EXPECT_EQ(ventana_.DarReceptor(), nullptr);
    EXPECT_FALSE(receptor_.EstaActivo());
    {
        // Never initialised nor ended by hand: its destructor alone must detach it, or the window
        // would keep a pointer to a dead object.
        CReceptorGrabador pasajero;
        ventana_.PonerReceptor(&pasajero);
    }
    EXPECT_EQ(ventana_.DarReceptor(), nullptr);
}

TEST_F(VentanaTest, LosingTheCaptureTellsTheReceiverOnce) {
    ventana_.CapturarRaton();
    EXPECT_TRUE(ventana_.EstaCapturado());
    Bombear({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_FALSE(ventana_.EstaCapturado());
    // The loss of the capture is told before the deactivation.
    EXPECT_EQ(receptor_.llamadas, (std::vector<std::string>{"CapturaPerdida 1", "Activar 0"}));
    receptor_.llamadas.clear();
    // The capture is already gone, so releasing it again must not tell the receiver a second time.
    ventana_.LiberarRaton();
    EXPECT_TRUE(receptor_.llamadas.empty());

    ventana_.CapturarRaton();
    ventana_.LiberarRaton();
    EXPECT_EQ(receptor_.llamadas, std::vector<std::string>{"CapturaPerdida 1"});
}

// ShowCursor returns the count after its change, so raising and then lowering reads it and leaves
// it as it was. With the count at -1, it goes to 0 and comes back as -1.
int CuentaCursor() {
    plat::ShowCursor(true);
    return plat::ShowCursor(false);
}

TEST_F(VentanaTest, ShowCursorEndsAtExactlyZeroOrMinusOne) {
    // The starts lie below, at and above both goals. From -4 showing takes four steps up to reach
    // 0, from 3 it takes three steps down; a single ShowCursor call would miss in both cases.
    for (int inicio : {-4, -1, 0, 3}) {
        while (CuentaCursor() < inicio) plat::ShowCursor(true);
        while (CuentaCursor() > inicio) plat::ShowCursor(false);
        ventana_.MostrarCursor(true);
        EXPECT_EQ(CuentaCursor(), 0) << inicio;
        ventana_.MostrarCursor(false);
        EXPECT_EQ(CuentaCursor(), -1) << inicio;
        // Hiding twice must stay at -1, not sink to -2, or a later single show would not bring the
        // cursor back.
        ventana_.MostrarCursor(false);
        EXPECT_EQ(CuentaCursor(), -1) << inicio;
    }
}

TEST_F(VentanaTest, OnlyOneWindow) {
    CVentana otra;
    // The fixture's window already exists, so a second object is refused with 1 and stays
    // uncreated.
    EXPECT_EQ(otra.Crear(nullptr, 100, 100, false), 1);
    EXPECT_FALSE(otra.EstaCreada());
    // The same object may be asked again: that succeeds and takes the new size.
    EXPECT_EQ(ventana_.Crear(nullptr, 320, 240, true), 0);
    EXPECT_EQ(ventana_.DarAncho(), 320);
}

TEST_F(VentanaTest, DeviceLostWhileHiddenEndsInAMessageAndACloseRequest) {
    std::vector<plat::MessageBoxRequest> mostrados;
    // Stands in for the real box: it keeps the request and answers Ok at once, so the test never
    // waits for a user.
    plat::SetMessageBoxHook([&](const plat::MessageBoxRequest& caja) {
        mostrados.push_back(caja);
        return plat::MessageAnswer::Ok;
    });
    CDisplayDevice dispositivo;
    dispositivo.PonerNumFallos(3);
    ventana_.PonerDisplayDevice(&dispositivo);

    ventana_.FalloRestauracion();  // visible all along: nothing to say
    // The call made while visible clears the three failures counted beforehand.
    EXPECT_EQ(dispositivo.DarNumFallos(), 0);
    Bombear({WindowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    ventana_.FalloRestauracion();
    ventana_.FalloRestauracion();  // still hidden: remembered
    EXPECT_TRUE(mostrados.empty());
    Bombear({WindowEvent(SDL_WINDOWEVENT_RESTORED)});
    // The failure remembered while hidden comes out on the first call after the window is visible
    // again: two hidden failures, one box.
    ventana_.FalloRestauracion();
    ASSERT_EQ(mostrados.size(), 1u);
    EXPECT_EQ(mostrados[0].text, "Imposible restaurar el Display Device");
    EXPECT_EQ(mostrados[0].title, "Error");
    // The mode was asked to close without another pump. It refuses, so the window is still there
    // for the lines below.
    EXPECT_EQ(modo_->preguntas, 1);
    // The device is a local of this test and must be detached before it is destroyed.
    ventana_.PonerDisplayDevice(nullptr);
}

TEST_F(VentanaTest, ForgottenFailureWhileHiddenShowsNothing) {
    std::vector<plat::MessageBoxRequest> mostrados;
    plat::SetMessageBoxHook([&](const plat::MessageBoxRequest& caja) {
        mostrados.push_back(caja);
        return plat::MessageAnswer::Ok;
    });
    Bombear({WindowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    ventana_.FalloRestauracion();
    ventana_.FalloRestauracion();
    // Drops what the two hidden calls left behind, so the call after restoring is like one made
    // while visible all along: no box and no close request.
    ventana_.OlvidarFalloRestauracion();
    Bombear({WindowEvent(SDL_WINDOWEVENT_RESTORED)});
    ventana_.FalloRestauracion();
    EXPECT_TRUE(mostrados.empty());
    EXPECT_EQ(modo_->preguntas, 0);
}

// The asked size is tried at its own depth and then at the other one of 16 and 32. Failing that,
// standard sizes are tried, and size goes before depth: for 1152x864 at 32 bits, 800x600 at 16
// wins over 1024x768 at 32. A 24-bit mode is not taken as a substitute, and with nothing suitable
// the answer is false.
TEST(ModoPantallaCompleta, FallsBackToAnOfferedMode) {
    struct Caso {
        const char* nombre;
        std::vector<TModoPantalla> ofrecidos;
        int32_t ancho, alto, bpp;
        bool hay;
        TModoPantalla esperado;
    };
    const std::vector<Caso> casos = {
        {"as asked", {{1024, 768, 32}, {640, 480, 32}}, 1024, 768, 32, true, {1024, 768, 32}},
        {"other depth", {{1024, 768, 16}}, 1024, 768, 32, true, {1024, 768, 16}},
        {"16 falls to 32", {{800, 600, 32}}, 800, 600, 16, true, {800, 600, 32}},
        {"1152x864 not offered", {{640, 480, 32}, {1024, 768, 32}}, 1152, 864, 32, true,
         {640, 480, 32}},
        {"first standard size at the other depth", {{800, 600, 16}, {1024, 768, 32}}, 1152, 864,
         32, true, {800, 600, 16}},
        {"nothing offered", {{1152, 864, 24}}, 1280, 1024, 32, false, {0, 0, 0}},
    };
    for (const Caso& caso : casos) {
        // The chooser can only ask yes or no about an exact mode, so the order in which a row
        // lists its modes has no influence; the preference for 640x480 over 1024x768 is the
        // chooser's own.
        const auto ofrecido = [&](int32_t w, int32_t h, int32_t bpp) {
            for (const TModoPantalla& m : caso.ofrecidos) {
                if (m.ancho == w && m.alto == h && m.bpp == bpp) return true;
            }
            return false;
        };
        // Checked even when nothing is found: the last row expects it to hold zeros.
        TModoPantalla elegido;
        EXPECT_EQ(ElegirModoPantallaCompleta(ofrecido, caso.ancho, caso.alto, caso.bpp, elegido),
                  caso.hay)
            << caso.nombre;
        EXPECT_EQ(elegido.ancho, caso.esperado.ancho) << caso.nombre;
        EXPECT_EQ(elegido.alto, caso.esperado.alto) << caso.nombre;
        EXPECT_EQ(elegido.bpp, caso.esperado.bpp) << caso.nombre;
    }
}

}  // namespace
