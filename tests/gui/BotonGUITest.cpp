// Push buttons, check boxes and the popup dialog driven through their screen, as the stack feeds
// it: what fires, when, and what the owner hears.
#include <gtest/gtest.h>

#include "gui/BotonGUI.h"
#include "gui/CheckBoxGUI.h"
#include "gui/DialogoPopupGUI.h"
#include "gui/StaticGUI.h"
#include "platform/KeyCodes.h"
#include "tests/gui/WidgetsPrueba.h"

namespace {

// Each test gets a fresh scene with one button. The button starts at (100, 100) and is 80 by 30,
// so the point (120, 110) the tests click lies inside it and (300, 300) lies well outside.
class BotonGUITest : public testing::Test {
protected:
    void SetUp() override {
        boton = NuevoControl<CConEstilo<CBotonGUI>>(escena.raiz, "boton", 100, 100, 80, 30,
                                                    ST_NORMAL);
        boton->UsarEstilo(&estilo);
    }

    CEscenaPrueba escena;
    // Handed to the button by address, so it is a member and outlives SetUp.
    CEstiloGUI estilo = EstiloPrueba();
    CConEstilo<CBotonGUI>* boton = nullptr;
};

TEST_F(BotonGUITest, AClickReleasedInsideFiresOnceAndPlaysBothSounds) {
    EXPECT_TRUE(escena.gestor.BotonRaton(120, 110, 1, kBotonIzquierdo));
    EXPECT_EQ(boton->DarEstado(), ST_PUSHED);
    EXPECT_TRUE(escena.gestor.BotonRaton(120, 110, 0, kBotonIzquierdo));

    // Comparing the whole list also proves the count: an extra event sent on the press would fail
    // here.
    EXPECT_EQ(escena.ValoresWidget(), std::vector<int32_t>{kBotonPulsado});
    EXPECT_EQ(escena.receptor.eventos[0].origen, boton);
    EXPECT_EQ(boton->DarEstado(), ST_NORMAL);
    EXPECT_EQ(escena.sonidos.codigos, (std::vector<uint32_t>{kSonidoAbajo, kSonidoArriba}));
    // The press captures the mouse, and the release has to give it back.
    EXPECT_EQ(escena.servicios.capturado, false);
}

TEST_F(BotonGUITest, PressMoveOutAndReleaseSendsNothing) {
    (void)escena.gestor.BotonRaton(120, 110, 1, kBotonIzquierdo);
    (void)escena.gestor.MovimientoRaton(300, 300, kBotonIzquierdo);
    // The button pops up as soon as the pointer leaves, while the mouse button is still held.
    EXPECT_EQ(boton->DarEstado(), ST_NORMAL);
    (void)escena.gestor.BotonRaton(300, 300, 0, kBotonIzquierdo);

    EXPECT_TRUE(escena.receptor.eventos.empty());
    EXPECT_EQ(boton->DarEstado(), ST_NORMAL);
    EXPECT_FALSE(boton->TieneFlags(F_ROLLOVER));
    // The release lands outside the button, yet it must still end the capture, or the root would
    // keep a captured child after the click is over.
    EXPECT_EQ(escena.raiz->DarHijoCapturado(), nullptr);
}

TEST_F(BotonGUITest, TheRightButtonFiresOnlyWhenListenedTo) {
    (void)escena.gestor.BotonRaton(120, 110, 1, kBotonDerecho);
    (void)escena.gestor.BotonRaton(120, 110, 0, kBotonDerecho);
    EXPECT_TRUE(escena.receptor.eventos.empty());

    boton->AnyadirFlags(F_LISTEN_RBUTTON);
    (void)escena.gestor.BotonRaton(120, 110, 1, kBotonDerecho);
    (void)escena.gestor.BotonRaton(120, 110, 0, kBotonDerecho);
    // A single entry shows that the earlier click, made without the flag, was not queued and
    // delivered late.
    EXPECT_EQ(escena.ValoresWidget(), std::vector<int32_t>{kBotonPulsadoDerecho});
}

TEST_F(BotonGUITest, SpaceHeldFiresOnlyWhenReleased) {
    EXPECT_TRUE(boton->TeclaPulsada(plat::VK_SPACE, 0));
    // A second press with no release between stands for a held key repeating: it is still handled,
    // but adds neither an event nor another sound.
    EXPECT_TRUE(boton->TeclaPulsada(plat::VK_SPACE, 0));
    EXPECT_TRUE(escena.receptor.eventos.empty());
    EXPECT_EQ(escena.sonidos.codigos, std::vector<uint32_t>{kSonidoAbajo});

    EXPECT_TRUE(boton->TeclaSoltada(plat::VK_SPACE, 0));
    EXPECT_EQ(escena.ValoresWidget(), std::vector<int32_t>{kBotonPulsado});
}

// Mouse and keyboard are both tried. The return values are dropped because only the silence
// matters here, not whether the input was consumed.
TEST_F(BotonGUITest, ADisabledButtonNeitherFiresNorSounds) {
    boton->AnyadirFlags(F_DISABLED);
    (void)escena.gestor.BotonRaton(120, 110, 1, kBotonIzquierdo);
    (void)escena.gestor.BotonRaton(120, 110, 0, kBotonIzquierdo);
    (void)boton->TeclaPulsada(plat::VK_RETURN, 0);
    (void)boton->TeclaSoltada(plat::VK_RETURN, 0);
    EXPECT_TRUE(escena.receptor.eventos.empty());
    EXPECT_TRUE(escena.sonidos.codigos.empty());
}

TEST_F(BotonGUITest, TheCaptionKeepsThirtyOneCharacters) {
    boton->PonerTexto("0123456789012345678901234567890123456789");
    // Of the 40 characters given, 31 stay: three runs of ten digits and one more 0.
    EXPECT_EQ(std::u16string(boton->DarTexto()), u"0123456789012345678901234567890");
}

TEST(CheckBoxGUITest, TogglesOnThePressAndTellsTheParent) {
    CEscenaPrueba escena;
    CEstiloGUI estilo = EstiloPrueba();
    auto* caja = NuevoControl<CConEstilo<CCheckBoxGUI>>(escena.raiz, "caja", 10, 10, 16, 16,
                                                        ST_NORMAL);
    caja->UsarEstilo(&estilo);

    (void)escena.gestor.BotonRaton(12, 12, 1, kBotonIzquierdo);
    EXPECT_TRUE(caja->Marcado());
    // Checked before the release, so the event can only come from the press.
    EXPECT_EQ(escena.ValoresWidget(), std::vector<int32_t>{kCheckBoxCambiado});
    (void)escena.gestor.BotonRaton(12, 12, 0, kBotonIzquierdo);
    EXPECT_TRUE(caja->Marcado());
    // The release neither toggles the box back nor sends a second event.
    EXPECT_EQ(escena.ValoresWidget().size(), 1u);

    // Space toggles without telling anyone.
    EXPECT_TRUE(caja->TeclaPulsada(plat::VK_SPACE, 0));
    EXPECT_FALSE(caja->Marcado());
    EXPECT_EQ(escena.ValoresWidget().size(), 1u);
}

TEST(DialogoPopupGUITest, EscapeInAOneButtonPopupFiresTheAcceptButton) {
    CEscenaPrueba escena;
    auto* popup = new CDialogoPopupGUI;
    TDescControlGUI desc;
    desc.padre = escena.raiz;
    ASSERT_EQ(popup->InitPopup(nullptr, desc, 7, 1, ST_NORMAL | F_DIALOG, u"Seguro?"), 0);
    // The description sets only the parent, so the popup places itself: 340 by 140 centred on 640
    // by 480 gives (150, 170).
    EXPECT_EQ(popup->DarX(), (640 - 340) / 2);
    EXPECT_EQ(popup->DarY(), (480 - 140) / 2);
    EXPECT_EQ(popup->BuscarHijo("CancelarDialogo"), nullptr);
    popup->Mostrar(true, nullptr);
    // Showing the popup disables its parent. This must hold here for the later check that the flag
    // is cleared to mean anything.
    ASSERT_TRUE(escena.raiz->TieneFlags(F_DISABLED));
    EXPECT_EQ(std::u16string(popup->DarTextoHijo()->DarTexto()), u"Seguro?");
    EXPECT_EQ(NombreFoco(escena.raiz), "AceptarDialogo");

    EXPECT_TRUE(escena.gestor.TeclaPulsada(plat::VK_ESCAPE, 0));
    ASSERT_EQ(escena.receptor.eventos.size(), 1u);
    // The origin is the accept button but the type is still cancel, so the owner can tell Escape
    // from a real acceptance.
    EXPECT_EQ(escena.receptor.eventos[0].tipo, kEventoCancelar);
    EXPECT_EQ(escena.receptor.eventos[0].origen, popup->BuscarHijo("AceptarDialogo"));

    // Hidden, then freed at the owner's tick, the owner gets its input back.
    popup->Mostrar(false, nullptr);
    // Hiding does not free the popup at once; this tick does, so the pointer must not be used
    // after it.
    escena.gestor.Tick(1);
    EXPECT_FALSE(escena.raiz->TieneFlags(F_DISABLED));
    EXPECT_EQ(escena.raiz->DarNumHijos(), 0);
}

TEST(DialogoPopupGUITest, TwoButtonsSplitEnterAndEscape) {
    CEscenaPrueba escena;
    auto* popup = new CDialogoPopupGUI;
    TDescControlGUI desc;
    desc.padre = escena.raiz;
    // No text is given here; Mostrar supplies it below.
    ASSERT_EQ(popup->InitPopup(nullptr, desc, 0, 2, ST_NORMAL | F_DIALOG, nullptr), 0);
    popup->Mostrar(true, u"Salir?");

    (void)escena.gestor.TeclaPulsada(plat::VK_RETURN, 0);
    (void)escena.gestor.TeclaPulsada(plat::VK_ESCAPE, 0);
    // Enter does not close the popup by itself: it is still open to receive Escape, which gives
    // the second event. The assertion also guards the indexing below.
    ASSERT_EQ(escena.receptor.eventos.size(), 2u);
    EXPECT_EQ(escena.receptor.eventos[0].origen, popup->BuscarHijo("AceptarDialogo"));
    EXPECT_EQ(escena.receptor.eventos[0].tipo, kEventoAceptar);
    EXPECT_EQ(escena.receptor.eventos[1].origen, popup->BuscarHijo("CancelarDialogo"));
    EXPECT_EQ(escena.receptor.eventos[1].tipo, kEventoCancelar);
}

}  // namespace
