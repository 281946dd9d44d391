/*
 * Feeds hand-made window messages to a stack of screens and checks which control gets the key,
 * click, focus or capture, and which events and sounds follow. Small builders make a Message,
 * Enviar unpacks it and calls the stack, and the stack routes it through the root screen. CEscena
 * builds a ready-made tree for the table of cases, while the fixture gives an initialised stack to
 * tests that add their own children. Test doubles record the outcome: the receiver keeps events,
 * controls count clicks and keys, and the services count captures and releases of the system
 * mouse.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gui/EstiloGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/VentanaGUI.h"
#include "platform/KeyCodes.h"
#include "platform/Window.h"
#include "tests/gui/GUIPrueba.h"

namespace {

using plat::Message;

// The key data travels in lparam. The default 0 is a fresh press; passing plat::kKeyDataWasDown
// makes it an auto-repeat, which the Escape case relies on.
Message Tecla(uint32_t vk, uint32_t datos = 0) {
    return {plat::msg::KeyDown, vk, static_cast<intptr_t>(datos)};
}
Message SoltarTecla(uint32_t vk) {
    return {plat::msg::KeyUp, vk, static_cast<intptr_t>(plat::kKeyDataWasDown)};
}
// The button mask in wparam is 0 even when a test sends this between Pulsar and Soltar, so a
// captured move here is not announced by the mask.
Message Mover(int px, int py) {
    return {plat::msg::MouseMove, 0, static_cast<intptr_t>(plat::PackPoint(px, py))};
}
Message Pulsar(int px, int py) {
    return {plat::msg::LButtonDown, plat::kButtonLeft,
            static_cast<intptr_t>(plat::PackPoint(px, py))};
}
Message Soltar(int px, int py) {
    return {plat::msg::LButtonUp, 0, static_cast<intptr_t>(plat::PackPoint(px, py))};
}

// What the window procedure does with a message: hands it to the stack.
bool Enviar(CGestorPantallas& gestor, const Message& m) {
    // All three values are read from the same lparam before the kind of message is known. Key
    // messages use datos and mouse messages use px and py; the other reading is simply ignored.
    const auto datos = static_cast<uint32_t>(m.lparam);
    const int px = plat::PointX(m.lparam);
    const int py = plat::PointY(m.lparam);
    switch (m.id) {
        case plat::msg::KeyDown: return gestor.TeclaPulsada(static_cast<uint32_t>(m.wparam), datos);
        case plat::msg::KeyUp: return gestor.TeclaSoltada(static_cast<uint32_t>(m.wparam), datos);
        case plat::msg::MouseMove:
            return gestor.MovimientoRaton(px, py, static_cast<uint32_t>(m.wparam));
        // The third argument tells press from release: 1 is down, 0 is up. Both go through the
        // same method of the stack.
        case plat::msg::LButtonDown: return gestor.BotonRaton(px, py, 1, kBotonIzquierdo);
        case plat::msg::LButtonUp: return gestor.BotonRaton(px, py, 0, kBotonIzquierdo);
        default: return false;
    }
}

constexpr uint32_t kEstilo = ST_NORMAL | F_PANTALLA | F_TABSTOP;
// The same constants go into the root's style and into the expected sound lists, so a case can
// tell the focus sound (kAbajo) from the one Escape plays (kArriba).
const uint32_t kAbajo = CodigoSonidoPrueba("DOWN");
const uint32_t kArriba = CodigoSonidoPrueba("UP__");

enum class EEscena { Dialogo, DialogoQuiereTeclas, Solo, Popup, DeshabilitadaSinPopup };

// The screens the cases run on, built on a stack with a listener.
class CEscena {
public:
    // Builds the tree in a fixed order: the stack is initialised, the root gets its style, the
    // children and the focus are set, and the finished root is pushed last. The check on Init is
    // an EXPECT because googletest's fatal assertions cannot be used in a constructor.
    explicit CEscena(EEscena escena) {
        EXPECT_EQ(gestor.Init(nullptr), 0);
        gestor.PonerReceptor(&receptor);
        raiz = NuevaVentana(&gestor, nullptr, "raiz", 0, 0, 640, 480, kEstilo | F_DIALOG);
        estilo.sonidoAbajo = kAbajo;
        estilo.sonidoArriba = kArriba;
        raiz->PonerEstiloPrueba(&estilo);
        switch (escena) {
            case EEscena::Dialogo:
            case EEscena::DialogoQuiereTeclas: ConstruirDialogo(escena); break;
            case EEscena::Solo:
                // "t" has no F_TABSTOP, which leaves "s" as the single tab stop: a Tab from "s"
                // has nowhere else to go and comes back to it.
                NuevoControl(raiz, "t", 10, 40, 50, 20, ST_NORMAL);
                raiz->PonerFocoHijo(NuevoControl(raiz, "s", 10, 10, 50, 20, ST_NORMAL | F_TABSTOP));
                break;
            case EEscena::Popup:
            case EEscena::DeshabilitadaSinPopup: ConstruirDeshabilitada(escena); break;
        }
        gestor.Apilar(raiz);
    }

    // Declared before gestor, so it is destroyed after it; the root is handed a pointer to this
    // style, not a style of its own.
    CEstiloGUI estilo;
    CGestorPantallas gestor;
    CReceptorPrueba receptor;
    CServiciosGUIPrueba servicios;
    CSonidosGUIPrueba sonidos;
    CPantallaPrueba* raiz = nullptr;
    // Stays null in the Solo scene, so the table loop tests it before comparing keys.
    CControlPrueba* primero = nullptr;

private:
    // The order of creation is the tab order: from "a" Tab goes to "n1" and "n2" inside the nested
    // screen, then "b", then back to "a". "c" and "e" are no tab stops, yet Enter and Escape still
    // find them through F_USEENTER and F_USEESC.
    void ConstruirDialogo(EEscena escena) {
        // F_WANTKEYS offers a key to the focused control ahead of the window. A refused plain key
        // is then offered again after the window has passed on it, hence {kX, kX} in the table,
        // while a refused Tab is seen once because the window handles it.
        const uint32_t quiere = escena == EEscena::DialogoQuiereTeclas ? F_WANTKEYS : 0;
        primero = NuevoControl(raiz, "a", 10, 10, 50, 20, ST_NORMAL | F_TABSTOP | quiere);
        auto* anidada = NuevaVentana(&gestor, raiz, "n", 100, 100, 200, 200, kEstilo | F_DIALOG);
        NuevoControl(anidada, "n1", 0, 0, 50, 20, ST_NORMAL | F_TABSTOP);
        NuevoControl(anidada, "n2", 0, 30, 50, 20, ST_NORMAL | F_TABSTOP);
        NuevoControl(raiz, "b", 10, 300, 50, 20, ST_NORMAL | F_TABSTOP | F_USEENTER);
        NuevoControl(raiz, "c", 10, 330, 50, 20, ST_NORMAL | F_USEENTER);
        NuevoControl(raiz, "e", 10, 360, 50, 20, ST_NORMAL | F_USEESC);
        // Has the same Enter flag as "b" and "c" but is hidden, so an event from "h" would show
        // that hidden controls are not skipped.
        NuevoControl(raiz, "h", 10, 390, 50, 20, ST_NORMAL | F_USEENTER | F_HIDDEN);
        // Covers x 400 to 450 and y 10 to 30, so the move to (410, 15) falls inside it. It is no
        // tab stop, which keeps it out of the Tab cases.
        NuevoControl(raiz, "auto", 400, 10, 50, 20, ST_NORMAL | F_AUTOFOCUS);
        raiz->PonerFocoHijo(primero);
    }

    // "fondo" fills the root and answers Enter, so it would react to both keys and clicks if the
    // disabled root let them through. With a popup they go to "p1"; without one nobody gets them.
    void ConstruirDeshabilitada(EEscena escena) {
        raiz->AnyadirFlags(F_DISABLED);
        primero = NuevoControl(raiz, "fondo", 0, 0, 640, 480, ST_NORMAL | F_USEENTER);
        raiz->PonerFocoHijo(primero);
        if (escena == EEscena::Popup) {
            auto* popup = NuevaVentana(&gestor, raiz, "popup", 200, 200, 200, 100,
                                       kEstilo | F_DIALOG | F_POPUP);
            NuevoControl(popup, "p1", 10, 10, 50, 20, ST_NORMAL | F_USEENTER | F_TABSTOP);
        }
    }
};

// A stack with one root screen for the tests that build their own children.
class RutadoGUITest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running on a stack that did not
    // initialise. Tests that build a CEscena send to that scene's stack instead of this one.
    void SetUp() override { ASSERT_EQ(gestor.Init(nullptr), 0); }

    // Pushes the root while it is still empty; the tests attach their children to a screen already
    // on the stack.
    CVentanaGUI* Raiz(uint32_t flags) {
        auto* raiz = NuevaVentana(&gestor, nullptr, "raiz", 0, 0, 640, 480, flags);
        gestor.Apilar(raiz);
        return raiz;
    }

    CServiciosGUIPrueba servicios;
    CGestorPantallas gestor;
};

struct TCasoRutado {
    const char* caso;
    EEscena escena;
    std::vector<Message> mensajes;
    // Needs one name for each message, because the loop reads it with the message's index.
    std::vector<std::string> focos;  // after each message
    // Name of the sender and event type, in order of arrival and gathered over all messages of the
    // case.
    std::vector<std::pair<std::string, int32_t>> eventos;
    // Compared with the answer to the last message; the answers to earlier ones are overwritten.
    bool manejadoUltimo;
    std::vector<uint32_t> teclasPrimero;  // keys the first control got
    std::vector<uint32_t> sonidos;        // codes the root's style played
};

TEST_F(RutadoGUITest, WindowMessagesReachTheControlsTheRoutingChooses) {
    const uint32_t kX = 0x58;
    // In the Control+Tab case the held key comes from the messages themselves: Control goes down,
    // four Tabs walk back from "a" over "b", "n2" and "n1" to "a", and after its release a fifth
    // Tab goes forward to "n1". That makes five focus sounds for seven messages. The first control
    // lists Control once: the press reaches it, and its release is not among the recorded keys.
    const TCasoRutado casos[] = {
        {"Tab walks the tab stops through a nested screen and wraps",
         EEscena::Dialogo,
         {Tecla(plat::VK_TAB), Tecla(plat::VK_TAB), Tecla(plat::VK_TAB), Tecla(plat::VK_TAB)},
         {"n1", "n2", "b", "a"},
         {},
         true,
         {},
         {kAbajo, kAbajo, kAbajo, kAbajo}},
        {"Control+Tab goes back",
         EEscena::Dialogo,
         {Tecla(plat::VK_CONTROL), Tecla(plat::VK_TAB), Tecla(plat::VK_TAB),
          Tecla(plat::VK_TAB), Tecla(plat::VK_TAB), SoltarTecla(plat::VK_CONTROL),
          Tecla(plat::VK_TAB)},
         {"a", "b", "n2", "n1", "a", "a", "n1"},
         {},
         true,
         {plat::VK_CONTROL},
         {kAbajo, kAbajo, kAbajo, kAbajo, kAbajo}},
        {"A lone tab stop keeps the focus, answers handled and plays the focus sound",
         EEscena::Solo,
         {Tecla(plat::VK_TAB)},
         {"s"},
         {},
         true,
         {},
         {kAbajo}},
        {"Enter fires both default controls, not a hidden one",
         EEscena::Dialogo,
         {Tecla(plat::VK_RETURN)},
         {"a"},
         {{"b", kEventoAceptar}, {"c", kEventoAceptar}},
         true,
         {},
         {}},
        {"Escape fires the cancel control and plays the release sound",
         EEscena::Dialogo,
         {Tecla(plat::VK_ESCAPE)},
         {"a"},
         {{"e", kEventoCancelar}},
         true,
         {},
         {kArriba}},
        {"An auto-repeated Escape fires nothing and goes to the focused control",
         EEscena::Dialogo,
         {Tecla(plat::VK_ESCAPE, plat::kKeyDataWasDown)},
         {"a"},
         {},
         false,
         {plat::VK_ESCAPE},
         {}},
        {"A refusing F_WANTKEYS control gets the key again",
         EEscena::DialogoQuiereTeclas,
         {Tecla(kX)},
         {"a"},
         {},
         false,
         {kX, kX},
         {}},
        {"A refusing F_WANTKEYS control does not get a Tab the window handled",
         EEscena::DialogoQuiereTeclas,
         {Tecla(plat::VK_TAB)},
         {"n1"},
         {},
         true,
         {plat::VK_TAB},
         {kAbajo}},
        {"F_AUTOFOCUS takes the focus on hover",
         EEscena::Dialogo,
         {Mover(20, 20), Mover(410, 15)},
         {"a", "auto"},
         {},
         true,
         {},
         {}},
        {"Control+K in a root screen is passed up and answers not handled",
         EEscena::Dialogo,
         {Tecla(plat::VK_CONTROL), Tecla(plat::VK_K)},
         {"a", "a"},
         {{"raiz", kEventoControlK}},
         false,
         {plat::VK_CONTROL, plat::VK_K},
         {}},
        {"A disabled window sends keys to its popup",
         EEscena::Popup,
         {Tecla(plat::VK_RETURN)},
         {"fondo"},
         {{"p1", kEventoAceptar}},
         true,
         {},
         {}},
        {"A disabled window without a popup answers false",
         EEscena::DeshabilitadaSinPopup,
         {Tecla(plat::VK_RETURN), Pulsar(20, 20)},
         {"fondo", "fondo"},
         {},
         false,
         {},
         {}},
    };
    for (const TCasoRutado& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // A new scene for each case, so focus, held keys, events and sounds do not carry over.
        CEscena escena(caso.escena);
        bool manejado = false;
        for (size_t i = 0; i < caso.mensajes.size(); i++) {
            manejado = Enviar(escena.gestor, caso.mensajes[i]);
            EXPECT_EQ(NombreFoco(escena.raiz), caso.focos[i]) << "after message " << i;
        }
        EXPECT_EQ(manejado, caso.manejadoUltimo);
        // The events are turned into names while the scene still exists, since each one points to
        // the control that sent it.
        std::vector<std::pair<std::string, int32_t>> eventos;
        for (const TEventoGUI& e : escena.receptor.eventos) {
            eventos.emplace_back(e.origen->DarNombre(), e.tipo);
        }
        EXPECT_EQ(eventos, caso.eventos);
        if (escena.primero != nullptr) {
            EXPECT_EQ(escena.primero->teclas, caso.teclasPrimero);
        }
        EXPECT_EQ(escena.sonidos.codigos, caso.sonidos);
    }
}

TEST_F(RutadoGUITest, ADisabledWindowSendsMovesAndClicksToItsPopupAndReleasesStillToItsFocus) {
    CEscena escena(EEscena::Popup);
    auto* popup = escena.raiz->DarDialogoActivo();
    ASSERT_NE(popup, nullptr);
    // The cast gives null both when the child is missing and when it is of another type, so the
    // one ASSERT below covers the two.
    auto* boton = dynamic_cast<CControlPrueba*>(popup->BuscarHijo("p1"));
    ASSERT_NE(boton, nullptr);
    // The popup starts at (200, 200) and "p1" lies at (10, 10) inside it, so the button spans x
    // 210 to 260 and y 210 to 230 on the screen, and (215, 215) hits it. "fondo" lies under the
    // same point and must stay untouched.
    EXPECT_TRUE(Enviar(escena.gestor, Mover(215, 215)));
    EXPECT_TRUE(boton->DarRatonDentro());
    EXPECT_FALSE(escena.primero->DarRatonDentro());
    EXPECT_TRUE(Enviar(escena.gestor, Pulsar(215, 215)));
    EXPECT_EQ(boton->clicks, 1);
    EXPECT_EQ(escena.primero->clicks, 0);
    Enviar(escena.gestor, Soltar(215, 215));
    // Key releases ignore the disabled state and reach the focused control.
    EXPECT_FALSE(Enviar(escena.gestor, SoltarTecla(plat::VK_RETURN)));
}

TEST_F(RutadoGUITest, ATransparentScreenLetsAClickThroughWhereNoChildLies) {
    auto* raiz = Raiz(kEstilo);
    auto* debajo = NuevoControl(raiz, "debajo", 0, 0, 640, 480, ST_NORMAL);
    // Added after "debajo" and just as large, so it lies on top everywhere. Being transparent, it
    // counts as hit where one of its own children lies: (15, 15) is inside "encima", (300, 300) is
    // not.
    auto* capa = NuevaVentana(&gestor, raiz, "capa", 0, 0, 640, 480, kEstilo | F_TRANSPARENTE);
    auto* encima = NuevoControl(capa, "encima", 10, 10, 20, 20, ST_NORMAL);
    // The search answers with the direct child of the root, here the layer, and not with the
    // control inside it.
    EXPECT_EQ(raiz->DarHijoBajoRaton(15, 15), capa);
    EXPECT_EQ(raiz->DarHijoBajoRaton(300, 300), debajo);
    gestor.BotonRaton(300, 300, 1, kBotonIzquierdo);
    gestor.BotonRaton(300, 300, 0, kBotonIzquierdo);
    // The counter goes up for each button call that arrives, so one press and one release make 2.
    EXPECT_EQ(debajo->clicks, 2);
    EXPECT_EQ(encima->clicks, 0);
}

TEST_F(RutadoGUITest, ArrowKeysMoveTheFocusWithinTheGroupOfTheFocusedControl) {
    CEscena escena(EEscena::Solo);
    CVentanaGUI* raiz = escena.raiz;
    // Groups start at tab stops: [s t] [g1 g2 g3].
    auto* g1 = NuevoControl(raiz, "g1", 100, 0, 10, 10, ST_NORMAL | F_TABSTOP);
    NuevoControl(raiz, "g2", 100, 20, 10, 10, ST_NORMAL);
    NuevoControl(raiz, "g3", 100, 40, 10, 10, ST_NORMAL);
    raiz->PonerFocoHijo(g1);
    // Each step starts from the focus the previous one left. Down and Right go forward, Up and
    // Left go back, and both ends wrap inside the group: g3 is followed by g1 and g1 is preceded
    // by g3, without reaching "s".
    const std::pair<uint32_t, const char*> pasos[] = {
        {plat::VK_DOWN, "g2"}, {plat::VK_RIGHT, "g3"}, {plat::VK_DOWN, "g1"},
        {plat::VK_UP, "g3"},   {plat::VK_LEFT, "g2"},
    };
    for (const auto& [tecla, foco] : pasos) {
        EXPECT_TRUE(Enviar(escena.gestor, Tecla(tecla)));
        EXPECT_EQ(NombreFoco(raiz), foco) << tecla;
    }
}

TEST_F(RutadoGUITest, ABackgroundPressCapturesAndTheReleaseOutsideReachesTheWindow) {
    auto* raiz = Raiz(kEstilo);
    auto* panel = NuevaVentana(&gestor, raiz, "panel", 100, 100, 200, 200, ST_NORMAL);
    auto* fuera = NuevoControl(raiz, "fuera", 500, 350, 100, 100, ST_NORMAL);

    EXPECT_TRUE(Enviar(gestor, Pulsar(150, 150)));
    // A window that captures for its own background names itself as the captured child, which ends
    // the chain; the root above it names the panel. The system capture is taken once for the whole
    // chain.
    EXPECT_EQ(panel->DarHijoCapturado(), panel);
    EXPECT_EQ(raiz->DarHijoCapturado(), panel);
    EXPECT_EQ(raiz->DarCuentaCapturas(), 1);
    EXPECT_EQ(servicios.capturas, 1);
    EXPECT_TRUE(servicios.capturado);

    // (550, 400) lies inside "fuera" and outside the panel. The release must still go to the
    // panel, or its capture would never be undone and "fuera" would count a click.
    Enviar(gestor, Mover(550, 400));
    EXPECT_TRUE(Enviar(gestor, Soltar(550, 400)));
    EXPECT_EQ(fuera->clicks, 0);
    EXPECT_EQ(panel->DarHijoCapturado(), nullptr);
    EXPECT_EQ(raiz->DarHijoCapturado(), nullptr);
    EXPECT_EQ(raiz->DarCuentaCapturas(), 0);
    EXPECT_EQ(servicios.capturas, 1);
    EXPECT_EQ(servicios.liberaciones, 1);
    EXPECT_FALSE(servicios.capturado);
}

TEST_F(RutadoGUITest, AControlRemovedInItsClickHandlerIsNotHitAndIsFreedAtTheNextTick) {
    auto* raiz = Raiz(kEstilo | F_DIALOG);
    auto* boton = NuevoControl(raiz, "boton", 10, 10, 50, 20, ST_NORMAL | F_TABSTOP);
    NuevoControl(raiz, "otro", 10, 40, 50, 20, ST_NORMAL | F_TABSTOP);
    raiz->PonerFocoHijo(boton);
    // The counter of live controls is static, so the test compares with this starting value
    // instead of a fixed number.
    const int32_t vivos = CControlPrueba::vivos;
    int32_t vivosEnElClick = 0;
    // Removes the control while its own click method is still running. The object has to outlive
    // that call, so removal marks it with F_KILL and leaves the freeing to the next Tick.
    boton->alPulsar = [&](CControlPrueba* c) {
        c->DarPadre()->QuitarHijo(c);
        vivosEnElClick = CControlPrueba::vivos;
    };

    Enviar(gestor, Pulsar(20, 20));
    EXPECT_EQ(vivosEnElClick, vivos);
    EXPECT_EQ(CControlPrueba::vivos, vivos);
    // boton may still be read because the tick has not come yet. For lookups it is already gone:
    // neither the hit test nor the search by name finds it, and the focus has moved to "otro".
    EXPECT_TRUE(boton->TieneFlags(F_KILL));
    EXPECT_EQ(raiz->DarHijoBajoRaton(20, 20), nullptr);
    EXPECT_EQ(raiz->BuscarHijo("boton"), nullptr);
    EXPECT_EQ(NombreFoco(raiz), "otro");
    // A second press on the same spot must not reach the removed control, so its count stays at 1.
    Enviar(gestor, Pulsar(20, 20));
    EXPECT_EQ(boton->clicks, 1);

    gestor.Tick(66);
    EXPECT_EQ(CControlPrueba::vivos, vivos - 1);
    EXPECT_EQ(raiz->DarNumHijos(), 1);
}

TEST_F(RutadoGUITest, RemovingTheCapturingControlLetsTheSystemCaptureGo) {
    auto* raiz = Raiz(kEstilo);
    auto* panel = NuevaVentana(&gestor, raiz, "panel", 100, 100, 200, 200, ST_NORMAL);
    auto* control = NuevoControl(panel, "c", 0, 0, 10, 10, ST_NORMAL);
    // Capturing also moves the focus: nothing else here sets it, yet the root reports "c"
    // afterwards.
    panel->CapturarRaton(control, true);
    EXPECT_EQ(servicios.capturas, 1);
    EXPECT_EQ(NombreFoco(raiz), "c");
    panel->QuitarHijo(control);
    EXPECT_EQ(raiz->DarHijoCapturado(), nullptr);
    EXPECT_EQ(servicios.liberaciones, 1);
}

TEST_F(RutadoGUITest, ClosingARootThatHoldsTheCaptureFreesTheSystemCapture) {
    Raiz(kEstilo);
    EXPECT_TRUE(Enviar(gestor, Pulsar(5, 5)));
    EXPECT_EQ(servicios.capturas, 1);
    // After the pop the test looks at the services alone and does not touch the root again.
    gestor.Desapilar();
    EXPECT_EQ(servicios.liberaciones, 1);
}

TEST_F(RutadoGUITest, LiberarCapturaFreesTheDeepestHolder) {
    auto* raiz = Raiz(kEstilo);
    auto* anidada = NuevaVentana(&gestor, raiz, "n", 0, 0, 300, 300, kEstilo);
    auto* control = NuevoControl(anidada, "c", 0, 0, 10, 10, ST_NORMAL);
    // The capture is asked of the nested screen and is passed up, so the root then names that
    // screen as its captured child. Releasing from the root has to follow this chain down to the
    // control, clear both levels and let the system capture go once.
    anidada->CapturarRaton(control, true);
    EXPECT_EQ(raiz->DarHijoCapturado(), anidada);
    raiz->LiberarCaptura();
    EXPECT_EQ(anidada->DarHijoCapturado(), nullptr);
    EXPECT_EQ(raiz->DarHijoCapturado(), nullptr);
    EXPECT_EQ(raiz->DarCuentaCapturas(), 0);
    EXPECT_EQ(servicios.liberaciones, 1);
}

TEST_F(RutadoGUITest, ReorderRequestsAreCarriedOutByTheNextMouseMovement) {
    auto* raiz = Raiz(kEstilo);
    // All three share one rectangle, so the hit test at (5, 5) shows which one is in front. The
    // list runs from back to front: its last element is hit first.
    auto* a = NuevoControl(raiz, "a", 0, 0, 10, 10, ST_NORMAL);
    auto* b = NuevoControl(raiz, "b", 0, 0, 10, 10, ST_NORMAL);
    auto* c = NuevoControl(raiz, "c", 0, 0, 10, 10, ST_NORMAL);
    auto orden = [&] {
        std::string s;
        for (auto* n = raiz->DarHijos().DarCabeza(); n != nullptr; n = n->siguiente) {
            s += n->elemento->DarNombre();
        }
        return s;
    };
    // The request is just noted, and the list stays "abc" until the next mouse move. Changing it
    // at once could disturb a walk over the children that is under way.
    raiz->TraerAlFrente(a);
    EXPECT_EQ(orden(), "abc");
    Enviar(gestor, Mover(5, 5));
    EXPECT_EQ(orden(), "bca");
    EXPECT_EQ(raiz->DarHijoBajoRaton(5, 5), a);
    raiz->EnviarAlFondo(c);
    Enviar(gestor, Mover(5, 5));
    EXPECT_EQ(orden(), "cba");
    // Puts "a" directly before "b" in the list, so "cba" becomes "cab" and "a" ends up behind "b"
    // on the screen.
    raiz->MoverDelante(a, b);
    Enviar(gestor, Mover(5, 5));
    EXPECT_EQ(orden(), "cab");
    EXPECT_EQ(raiz->DarSiguienteHijo(a), b);
    EXPECT_EQ(raiz->DarSiguienteHijo(b), nullptr);
}

}  // namespace
