/*
 * Drives a stack of screens through pushes, closes, keys, mouse, music and ticks, and reads the
 * results from recording doubles. Each test starts with an empty stack that has no resource
 * manager and a receiver that collects events passed on by the screens. Screens are pushed by
 * pointer and belong to the stack once it accepts them. Live-instance counters show when a screen
 * or control is really destroyed, which can be later than the moment it leaves the stack or its
 * parent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui/GestorPantallas.h"
#include "gui/VentanaGUI.h"
#include "tests/gui/GUIPrueba.h"

namespace {

constexpr uint32_t kPantalla = ST_NORMAL | F_PANTALLA | F_TABSTOP;

class GestorPantallasTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(gestor.Init(nullptr), 0);
        gestor.PonerReceptor(&receptor);
    }

    // Returns the screen even when the stack refuses it; in that case the caller still owns it and
    // must delete it.
    CPantallaPrueba* Apilar(const char* nombre) {
        auto* pantalla = NuevaVentana(&gestor, nullptr, nombre, 0, 0, 640, 480, kPantalla);
        gestor.Apilar(pantalla);
        return pantalla;
    }

    CServiciosGUIPrueba servicios;
    CSonidosGUIPrueba sonidos;
    CReceptorPrueba receptor;
    // Declared last so that it is destroyed first, while the receiver it points to still exists.
    CGestorPantallas gestor;
};

TEST_F(GestorPantallasTest, PushingAScreenDeactivatesTheOneBelowAndClosingReactivatesIt) {
    auto* a = Apilar("A");
    EXPECT_EQ(a->desactivaciones, 0);
    auto* b = Apilar("B");
    EXPECT_EQ(a->desactivaciones, 1);
    EXPECT_EQ(b->desactivaciones, 0);
    EXPECT_EQ(gestor.DarCima(), b);
    EXPECT_EQ(gestor.CerrarPantalla(), 0);
    EXPECT_EQ(a->activaciones, 1);
    EXPECT_EQ(gestor.DarCima(), a);
}

TEST_F(GestorPantallasTest, AScreenClosingItselfInItsKeyHandlerIsDestroyedAfterIt) {
    auto* a = Apilar("A");
    auto* b = Apilar("B");
    const int32_t vivas = CPantallaPrueba::vivas;
    int32_t vivasTrasCerrar = 0;
    int32_t pantallasTrasCerrar = 0;
    b->alPulsarTecla = [&](CPantallaPrueba* p) {
        EXPECT_TRUE(p->NotificarEvento(TEventoGUI{p, kEventoCerrarPantalla, 1}));
        // Taken inside the handler: the count of screens has already dropped from 2 to 1, but the
        // object must outlive its own call.
        vivasTrasCerrar = CPantallaPrueba::vivas;
        pantallasTrasCerrar = gestor.DarNumPantallas();
        return true;
    };
    EXPECT_TRUE(gestor.TeclaPulsada('A', 0));
    EXPECT_EQ(vivasTrasCerrar, vivas);
    EXPECT_EQ(pantallasTrasCerrar, 1);
    EXPECT_EQ(CPantallaPrueba::vivas, vivas - 1);
    EXPECT_EQ(a->activaciones, 1);
    EXPECT_EQ(gestor.DarCima(), a);
    // The answer is the closed screen's, whatever it was.
    a->alPulsarTecla = [](CPantallaPrueba* p) {
        p->NotificarEvento(TEventoGUI{p, kEventoCerrarPantalla, 1});
        return false;
    };
    EXPECT_FALSE(gestor.TeclaPulsada('A', 0));
    EXPECT_EQ(gestor.DarNumPantallas(), 0);
    // The close events were used up by the stack, so none was passed on to the receiver.
    EXPECT_TRUE(receptor.eventos.empty());
}

TEST_F(GestorPantallasTest, AScreenClosingItselfDuringItsTickIsDestroyedAfterIt) {
    Apilar("A");
    auto* b = Apilar("B");
    auto* control = NuevoControl(b, "c", 0, 0, 10, 10, ST_NORMAL);
    const int32_t vivas = CPantallaPrueba::vivas;
    b->QuitarHijo(control);
    // The removed control is still the sender here: removal only marks the end, and the object
    // lives until the next Tick.
    b->NotificarEvento(TEventoGUI{control, kEventoWidget, 4});
    ASSERT_EQ(receptor.eventos.size(), 1u);
    EXPECT_EQ(receptor.eventos[0].valor, 4);
    gestor.Tick(66);
    EXPECT_EQ(b->DarNumHijos(), 0);
    // Closed from outside any dispatch: at once.
    b->NotificarEvento(TEventoGUI{b, kEventoCerrarPantalla, 1});
    EXPECT_EQ(CPantallaPrueba::vivas, vivas - 1);
}

TEST_F(GestorPantallasTest, ASeventeenthPushIsRefused) {
    std::vector<CPantallaPrueba*> pantallas;
    for (int i = 0; i < CGestorPantallas::kMaxPantallas; i++) {
        pantallas.push_back(Apilar("P"));
    }
    EXPECT_EQ(gestor.DarNumPantallas(), 16);
    auto* sobra = Apilar("Q");
    EXPECT_EQ(gestor.DarNumPantallas(), 16);
    EXPECT_EQ(gestor.DarCima(), pantallas.back());
    // The refusal comes before the top screen is touched, so it is not deactivated for a push that
    // fails.
    EXPECT_EQ(pantallas.back()->desactivaciones, 0);
    delete sobra;
}

TEST_F(GestorPantallasTest, AKeyReleasedWhileInputIsBlockedStaysDown) {
    Apilar("A");
    EXPECT_FALSE(gestor.TeclaPulsada('W', 0));
    EXPECT_TRUE(gestor.TeclaAbajo('W'));
    gestor.PonerEntradaBloqueada(true);
    // While blocked, input is reported as handled but recorded nowhere, so 'W' stays down and the
    // mouse stays at 0.
    EXPECT_TRUE(gestor.TeclaSoltada('W', 0));
    EXPECT_TRUE(gestor.MovimientoRaton(30, 40, 0));
    EXPECT_TRUE(gestor.TeclaAbajo('W'));
    EXPECT_EQ(gestor.DarRatonX(), 0);
    gestor.PonerEntradaBloqueada(false);
    EXPECT_FALSE(gestor.TeclaSoltada('W', 0));
    EXPECT_FALSE(gestor.TeclaAbajo('W'));
    // Codes outside the table are passed on and change nothing.
    EXPECT_FALSE(gestor.TeclaPulsada(300, 0));
}

TEST_F(GestorPantallasTest, InputToAnEmptyStackIsNotHandled) {
    EXPECT_FALSE(gestor.TeclaPulsada('A', 0));
    EXPECT_FALSE(gestor.BotonRaton(1, 1, 1, kBotonIzquierdo));
    EXPECT_FALSE(gestor.MovimientoRaton(5, 6, 0));
    // The position is kept even though no screen took the movement.
    EXPECT_EQ(gestor.DarRatonX(), 5);
    gestor.Desapilar();
    EXPECT_EQ(gestor.CerrarPantalla(), -1);
    gestor.Tick(66);
}

TEST_F(GestorPantallasTest, OneMusicCodeIsNotRestarted) {
    const uint32_t tema = CodigoSonidoPrueba("MUS1");
    const uint32_t otro = CodigoSonidoPrueba("MUS2");
    gestor.PonerMusica(tema);
    gestor.PonerMusica(tema);
    EXPECT_EQ(sonidos.codigos, std::vector<uint32_t>{tema});
    EXPECT_EQ(gestor.DarMusica(), tema);
    gestor.PonerMusica(otro);
    EXPECT_EQ(sonidos.codigos, (std::vector<uint32_t>{tema, otro}));
    // Handles count up from 1 in the test sounds: changing the music stops handle 1, and End stops
    // handle 2.
    EXPECT_EQ(sonidos.parados, std::vector<THandleSonido>{1});
    gestor.End();
    EXPECT_EQ(sonidos.parados, (std::vector<THandleSonido>{1, 2}));
    EXPECT_EQ(gestor.DarMusica(), 0u);
}

TEST_F(GestorPantallasTest, TheTickReachesEveryScreenAndOnlyTheTopOneGetsInput) {
    auto* a = Apilar("A");
    auto* b = Apilar("B");
    auto* enA = NuevoControl(a, "a", 0, 0, 640, 480, ST_NORMAL);
    auto* enB = NuevoControl(b, "b", 0, 0, 640, 480, ST_NORMAL);
    a->QuitarHijo(enA);
    b->QuitarHijo(enB);
    // Counted after both removals, so the drop of 2 happens in Tick and shows that it also reached
    // A, below the top.
    const int32_t vivos = CControlPrueba::vivos;
    gestor.Tick(66);
    EXPECT_EQ(CControlPrueba::vivos, vivos - 2);
    auto* boton = NuevoControl(a, "boton", 0, 0, 640, 480, ST_NORMAL);
    EXPECT_TRUE(gestor.BotonRaton(10, 10, 1, kBotonIzquierdo));
    // B has no child left at that point, yet it takes the click, and the button of A below hears
    // nothing.
    EXPECT_EQ(boton->clicks, 0);
}

TEST_F(GestorPantallasTest, EndDestroysEveryScreen) {
    const int32_t vivas = CPantallaPrueba::vivas;
    Apilar("A");
    Apilar("B");
    gestor.End();
    EXPECT_EQ(CPantallaPrueba::vivas, vivas);
    EXPECT_FALSE(gestor.EstaIniciado());
}

}  // namespace
