// Edit boxes fed keys and characters with the stack's key table, over a clipboard hook: the
// maximum, the protected prefix, selections, the clipboard and the shared history.
#include <gtest/gtest.h>

#include <string>

#include "base/GestorMemoria.h"
#include "gui/EditBoxGUI.h"
#include "gui/EditBoxHistoricoGUI.h"
#include "platform/KeyCodes.h"
#include "platform/Portapapeles.h"
#include "tests/gui/WidgetsPrueba.h"

namespace {

// Puts a box of type T in a scene with an in-memory clipboard. Derived fixtures change the
// parameters in their constructor, which runs before SetUp passes them to Init.
template <class T = CEditBoxGUI>
class EditBoxPrueba : public testing::Test {
protected:
    void SetUp() override {
        caja = new CConEstilo<T>;
        const int32_t rect[4] = {10, 10, 200, 20};
        ASSERT_EQ(caja->Init(DescPrueba(escena.raiz, "caja", rect), ST_NORMAL, parametros), 0);
        escena.raiz->AnyadirHijo(caja);
        caja->UsarEstilo(&estilo);
    }
    std::u16string Texto() const { return caja->DarTextoCompleto(); }
    void Escribir(const std::u16string& texto) {
        for (char16_t c : texto) (void)caja->Caracter(c, 0);
    }
    // The Control key goes to the stack and the letter straight to the box, so the box has to ask
    // the stack whether Control is down. It is released afterwards so that later keys are plain
    // ones.
    void Control(uint32_t tecla) {
        (void)escena.gestor.TeclaPulsada(plat::VK_CONTROL, 0);
        (void)caja->TeclaPulsada(tecla, 0);
        (void)escena.gestor.TeclaSoltada(plat::VK_CONTROL, 0);
    }

    const char* parametros = "Max=5";
    CEscenaPrueba escena;
    plat::CPortapapelesMemoria portapapeles;
    CEstiloGUI estilo = EstiloPrueba();
    CConEstilo<T>* caja = nullptr;
};

using EditBoxGUITest = EditBoxPrueba<>;

TEST_F(EditBoxGUITest, AFullBoxDropsTheCharacterButStillSounds) {
    Escribir(u"abcde");
    // Typing the first five letters already left sounds and events, which would mix with those of
    // the sixth.
    escena.sonidos.codigos.clear();
    escena.receptor.eventos.clear();
    // The character counts as handled although it is dropped. A sound is played, but no event is
    // sent because the text did not change.
    EXPECT_TRUE(caja->Caracter('f', 0));
    EXPECT_EQ(Texto(), u"abcde");
    EXPECT_EQ(escena.sonidos.codigos, std::vector<uint32_t>{kSonidoArriba});
    EXPECT_TRUE(escena.receptor.eventos.empty());
    EXPECT_FALSE(caja->Caracter(8, 0));  // control codes are not characters
}

TEST_F(EditBoxGUITest, BackspaceAtThePrefixDeletesNothing) {
    caja->PonerTextoW(u"> hi");
    // The first two characters are now fixed. Two backspaces remove "hi" and the third finds the
    // cursor at the prefix. DarTexto gives only what follows the prefix, and Home stops at 2.
    caja->PonerPrefijo(2);
    (void)caja->TeclaPulsada(plat::VK_BACK, 0);
    (void)caja->TeclaPulsada(plat::VK_BACK, 0);
    (void)caja->TeclaPulsada(plat::VK_BACK, 0);
    EXPECT_EQ(Texto(), u"> ");
    EXPECT_EQ(std::u16string(caja->DarTexto()), u"");
    (void)caja->TeclaPulsada(plat::VK_HOME, 0);
    EXPECT_EQ(caja->DarCursor(), 2);
}

TEST_F(EditBoxGUITest, ALongPasteIsCutAtTheMaximum) {
    Escribir(u"ab");
    (void)caja->TeclaPulsada(plat::VK_LEFT, 0);
    // The cursor is at 1 and two of the five places are taken, so three characters fit: "XYZ" goes
    // in and the cursor ends at 1 + 3 = 4.
    portapapeles.texto = "XYZW\xc3\xa1";  // UTF-8 of "XYZWá"
    Control('V');
    EXPECT_EQ(Texto(), u"aXYZb");
    EXPECT_EQ(caja->DarCursor(), 4);
}

TEST_F(EditBoxGUITest, ShiftSelectsAndControlXCutsToTheClipboard) {
    Escribir(u"ab\u00f1d");
    (void)escena.gestor.TeclaPulsada(plat::VK_SHIFT, 0);
    (void)caja->TeclaPulsada(plat::VK_LEFT, 0);
    (void)caja->TeclaPulsada(plat::VK_LEFT, 0);
    (void)escena.gestor.TeclaSoltada(plat::VK_SHIFT, 0);
    Control('X');
    // The literal is split because "d" is a hexadecimal digit and would otherwise be read as part
    // of the escape.
    EXPECT_EQ(portapapeles.texto, "\xc3\xb1" "d");
    EXPECT_EQ(Texto(), u"ab");
    (void)caja->TeclaPulsada(plat::VK_DELETE, 0);
    // The cut leaves no selection and the cursor at the end, so Delete has nothing to remove.
    EXPECT_EQ(Texto(), u"ab");
}

TEST_F(EditBoxGUITest, TheFocusSelectsTheWholeTextAndItsLossIsTold) {
    caja->PonerTextoW(u"hola");
    escena.receptor.eventos.clear();
    caja->PonerFoco(true);
    EXPECT_TRUE(caja->HaySeleccion());
    EXPECT_EQ(caja->DarCursor(), 4);
    (void)caja->Caracter('x', 0);
    // The focus selected all four letters, so the typed one replaces them.
    EXPECT_EQ(Texto(), u"x");
    caja->PonerFoco(false);
    EXPECT_EQ(escena.ValoresWidget(), (std::vector<int32_t>{kEditBoxTextoCambiado,
                                                            kEditBoxFocoPerdido}));
}

TEST_F(EditBoxGUITest, EnterAndEscapeSendTheAcceptAndCancelKinds) {
    (void)caja->TeclaPulsada(plat::VK_RETURN, 0);
    (void)caja->TeclaPulsada(plat::VK_ESCAPE, 0);
    ASSERT_EQ(escena.receptor.eventos.size(), 2u);
    EXPECT_EQ(escena.receptor.eventos[0].tipo, kEventoAceptar);
    EXPECT_EQ(escena.receptor.eventos[1].tipo, kEventoCancelar);
    EXPECT_EQ(escena.receptor.eventos[1].origen, caja);
}

TEST(EditBoxMaximoTest, MaxIsLimitedToWhatTheTextHolds) {
    CEscenaPrueba escena;
    CEditBoxGUI caja;
    const int32_t rect[4] = {0, 0, 100, 20};
    ASSERT_EQ(caja.Init(DescPrueba(escena.raiz, "c", rect), ST_NORMAL, "Max=1000"), 0);
    EXPECT_EQ(caja.DarMaximo(), CEditBoxGUI::kMaxTexto);
    const std::u16string largo(400, u'a');
    caja.PonerTextoW(largo.c_str());
    EXPECT_EQ(caja.DarLongitud(), CEditBoxGUI::kMaxTexto);
    // The full box may return either answer, as long as its text does not grow.
    EXPECT_FALSE(caja.Caracter('b', 0) && caja.DarLongitud() > CEditBoxGUI::kMaxTexto);
    ASSERT_EQ(caja.Init(DescPrueba(escena.raiz, "c", rect), ST_NORMAL,
                        "FlagEsp=FE_NOSELONFOCUS Text=abcdefghijkl"), 0);
    EXPECT_EQ(caja.DarFlagsEspeciales(), FE_NOSELONFOCUS);
    EXPECT_EQ(std::u16string(caja.DarTexto()), u"abcdefghi");
}

class EditBoxHistoricoGUITest : public EditBoxPrueba<CEditBoxHistoricoGUI> {
protected:
    // Drops the limit of five characters set by the base fixture.
    EditBoxHistoricoGUITest() { parametros = nullptr; }
    void TearDown() override {
        // The history is destroyed before the scene that holds the box, so the box must let go of
        // it first. The saved texts are then freed here, one for each node.
        caja->PonerHistorico(nullptr);
        for (auto* nodo = historico.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
            Liberar(nodo->elemento);
        }
    }
    CEditBoxHistoricoGUI::THistorico historico;
};

TEST_F(EditBoxHistoricoGUITest, UpAndDownWalkTheSharedHistory) {
    caja->PonerHistorico(&historico);
    // An attached box holds one walk over the list, and detaching it gives the walk back.
    EXPECT_EQ(historico.DarRecorridos(), 1);
    Escribir(u"uno");
    caja->Guardar();
    caja->PonerTextoW(u"");
    Escribir(u"dos");

    (void)caja->TeclaPulsada(plat::VK_UP, 0);  // "dos" saved, "uno" shown
    EXPECT_EQ(Texto(), u"uno");
    // Up stored the unsaved "dos" before moving, so the history now has two entries and Down can
    // return to it.
    ASSERT_EQ(historico.DarNumElementos(), 2);
    (void)caja->TeclaPulsada(plat::VK_DOWN, 0);
    EXPECT_EQ(Texto(), u"dos");
    (void)caja->TeclaPulsada(plat::VK_DOWN, 0);  // past the end: back to the prefix
    EXPECT_EQ(Texto(), u"");
    caja->PonerHistorico(nullptr);
    EXPECT_EQ(historico.DarRecorridos(), 0);
}

}  // namespace
