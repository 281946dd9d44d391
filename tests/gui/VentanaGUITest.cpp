/*
 * Checks how windows form a tree under a screen stack: searches by name and id, positions summed
 * through the parents, focus handed down to a child, and which controls receive input. The fixture
 * starts the stack before it creates and stacks a root dialog, and the tests hang their controls
 * from that root. Calls on a window take its own coordinates, while the stack takes those of the
 * display.
 */
#include <gtest/gtest.h>

#include "gui/GestorPantallas.h"
#include "gui/VentanaGUI.h"
#include "tests/gui/GUIPrueba.h"

namespace {

// F_PANTALLA is what makes a window a screen, which searches from its parent go into.
constexpr uint32_t kTabulable = ST_NORMAL | F_PANTALLA | F_TABSTOP;

class VentanaGUITest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(gestor.Init(nullptr), 0);
        // The root is away from the origin, so that a position left in window coordinates cannot
        // pass for a display one.
        raiz = NuevaVentana(&gestor, nullptr, "raiz", 100, 50, 400, 300, kTabulable | F_DIALOG);
        gestor.Apilar(raiz);
    }

    CServiciosGUIPrueba servicios;
    CGestorPantallas gestor;
    CVentanaGUI* raiz = nullptr;
};

TEST_F(VentanaGUITest, SearchesGoDepthFirstIntoScreensOnlyAndSkipRemovedControls) {
    auto* anidada = NuevaVentana(&gestor, raiz, "anidada", 0, 0, 100, 100, kTabulable);
    auto* dentro = NuevoControl(anidada, "x", 0, 0, 10, 10, ST_NORMAL);
    dentro->PonerId(4);
    auto* panel = NuevaVentana(&gestor, raiz, "panel", 0, 0, 100, 100, ST_NORMAL);
    NuevoControl(panel, "oculto", 0, 0, 10, 10, ST_NORMAL);
    auto* segundo = NuevoControl(raiz, "x", 0, 0, 10, 10, ST_NORMAL);
    segundo->PonerId(4);

    // Both controls share name and id; the nested one wins because its screen was added before
    // segundo and is searched in full first.
    EXPECT_EQ(raiz->BuscarHijo("x"), dentro);
    EXPECT_EQ(raiz->BuscarHijoPorId(4), dentro);
    EXPECT_EQ(raiz->BuscarHijo("X"), nullptr);  // names match exactly
    EXPECT_EQ(raiz->BuscarHijo("oculto"), nullptr);  // a plain window is not searched
    EXPECT_EQ(raiz->BuscarHijo(nullptr), nullptr);
    anidada->QuitarHijo(dentro);
    EXPECT_EQ(raiz->BuscarHijo("x"), segundo);
    EXPECT_EQ(raiz->BuscarHijoPorId(4), segundo);
}

TEST_F(VentanaGUITest, PositionsAddUpToTheDisplay) {
    auto* panel = NuevaVentana(&gestor, raiz, "panel", 10, 20, 200, 200, ST_NORMAL);
    auto* control = NuevoControl(panel, "c", 5, 6, 10, 10, ST_NORMAL);
    int32_t px = 1, py = 2;
    panel->ClienteAPantalla(&px, &py);
    EXPECT_EQ(px, 1 + 10 + 100);
    EXPECT_EQ(py, 2 + 20 + 50);
    px = py = 0;
    control->SumarPosicionPadres(&px, &py);
    // Only the parents count, 10 + 100 and 20 + 50; the control's own (5, 6) is left out.
    EXPECT_EQ(px, 110);
    EXPECT_EQ(py, 70);
    EXPECT_EQ(panel->DarGestorPantallas(), &gestor);
    EXPECT_EQ(panel->DarGestorPropio(), nullptr);
}

TEST_F(VentanaGUITest, AFocusedDialogFocusesTheFirstControlAddedThatCanTakeIt) {
    // The root has the focus before it has children, so each addition is a chance to take it: the
    // first two cannot, "primero" does, and "segundo" does not take it away.
    raiz->PonerFoco(true);
    NuevoControl(raiz, "nofoco", 0, 0, 10, 10, ST_NORMAL | F_NOFOCUS);
    NuevoControl(raiz, "inerte", 0, 0, 10, 10, ST_NONE);
    NuevoControl(raiz, "primero", 0, 0, 10, 10, ST_NORMAL);
    NuevoControl(raiz, "segundo", 0, 0, 10, 10, ST_NORMAL);
    EXPECT_EQ(NombreFoco(raiz), "primero");
    EXPECT_TRUE(raiz->BuscarHijo("primero")->TieneFlags(F_HASFOCUS));
    raiz->PonerFoco(false);
    EXPECT_EQ(NombreFoco(raiz), "");
    EXPECT_FALSE(raiz->BuscarHijo("primero")->TieneFlags(F_HASFOCUS));
}

TEST_F(VentanaGUITest, EnfocarPrimeroSkipsScreensWithNothingToFocus) {
    auto* vacia = NuevaVentana(&gestor, raiz, "vacia", 0, 0, 10, 10, kTabulable);
    NuevoControl(vacia, "deshabilitado", 0, 0, 10, 10, ST_NORMAL | F_DISABLED);
    auto* llena = NuevaVentana(&gestor, raiz, "llena", 0, 0, 10, 10, kTabulable);
    NuevoControl(llena, "dentro", 0, 0, 10, 10, ST_NORMAL);
    EXPECT_TRUE(raiz->EnfocarPrimero());
    // Each window keeps only its direct child with the focus, so the root points to the screen and
    // the screen to the control.
    EXPECT_EQ(raiz->DarHijoFoco(), llena);
    EXPECT_EQ(NombreFoco(raiz), "dentro");
    EXPECT_FALSE(vacia->EnfocarPrimero());
}

TEST_F(VentanaGUITest, AControlWithoutAStateIsNeitherHitNorGivenInput) {
    auto* inerte = NuevoControl(raiz, "inerte", 0, 0, 400, 300, F_TABSTOP);
    auto* panel = NuevaVentana(&gestor, raiz, "panel", 0, 0, 400, 300, ST_NONE);
    EXPECT_FALSE(panel->TeclaPulsada('A', 0));
    EXPECT_FALSE(panel->BotonRaton(5, 5, 1, kBotonIzquierdo, true));
    EXPECT_FALSE(panel->MovimientoRaton(5, 5, 0, true));
    EXPECT_EQ(raiz->DarHijoBajoRaton(5, 5), nullptr);
    // The display point (105, 55) is (5, 5) in the root, inside both controls, so only their lack
    // of a state keeps the click away.
    gestor.BotonRaton(105, 55, 1, kBotonIzquierdo);
    gestor.BotonRaton(105, 55, 0, kBotonIzquierdo);
    EXPECT_EQ(inerte->clicks, 0);
}

TEST_F(VentanaGUITest, EndingAControlWithoutAStateStillFreesWhatItHolds) {
    CControlPrueba control;
    const int32_t rect[4] = {0, 0, 1, 1};
    TDescControlGUI desc = DescPrueba(nullptr, "c", rect);
    desc.tooltip = u"texto";
    // F_TABSTOP alone gives the control no state, and End must still release the tooltip and the
    // outline.
    ASSERT_EQ(control.Init(desc, F_TABSTOP, nullptr), 0);
    const TVector2D punto[1] = {{1.0f, 1.0f}};
    control.PonerSilueta(punto, 1);
    control.End();
    EXPECT_EQ(control.DarTooltipTexto(), nullptr);
    EXPECT_EQ(control.DarNumPuntosSilueta(), 0);
}

}  // namespace
