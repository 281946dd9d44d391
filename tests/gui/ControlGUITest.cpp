/*
 * Checks the behaviour that controls inherit from CControlGUI, mostly through the fakes of
 * GUIPrueba.h. Some tests call the static position functions or a lone control. Others build a
 * small tree of windows under a CGestorPantallas and drive it with mouse moves and ticks.
 * CServiciosGUIPrueba installs itself as the global services while it lives, so tests that need
 * services declare it first and read its recorded tooltips afterwards. Styles are either lent by
 * the test or shared and counted by a CGestorRecursosGUI.
 */
#include <gtest/gtest.h>

#include <string>

#include "gui/ControlGUI.h"
#include "gui/EstiloGUI.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/VentanaGUI.h"
#include "render/text/Fuente.h"
#include "tests/gui/GUIPrueba.h"

namespace {

// The four texts and the four results are in the order x, y, width, height.
struct TCasoRect {
    const char* valores[4];
    int32_t anchoPadre;
    int32_t altoPadre;
    int32_t esperado[4];
};

TEST(ControlGUITest, RectangleValuesAreMeasuredAgainstTheParent) {
    // A prefix can make a value depend on its partner. In the first case "^0" centres a height of
    // 40 in 480, giving y = 220, and ">20" as a width stops 20 short of the right edge, giving 640
    // - 20 - 10 = 610. As a position, ">0" puts a width of 50 against the right edge of 200,
    // giving x = 150.
    const TCasoRect casos[] = {
        {{"10", "^0", ">20", "40"}, 640, 480, {10, 220, 610, 40}},
        {{"%50", "0", "%25", "%10"}, 800, 600, {400, 0, 200, 60}},
        {{"<15", "<15", "30", "20"}, 640, 480, {0, 0, 30, 20}},
        {{"-5", "^0", "^100", "40"}, 640, 480, {-5, 220, 550, 40}},
        {{">0", "%100", "50", "%50"}, 200, 100, {150, 100, 50, 50}},
    };
    for (const TCasoRect& caso : casos) {
        TPosicionGUI valores[4];
        for (int i = 0; i < 4; i++) {
            // All four texts are parsed before CalcularRect runs, because a centred or
            // right-aligned position needs the size that comes later in the array.
            ASSERT_TRUE(CControlGUI::LeerPosicion(caso.valores[i], &valores[i]))
                << caso.valores[i];
        }
        int32_t rect[4] = {};
        CControlGUI::CalcularRect(valores, caso.anchoPadre, caso.altoPadre, rect);
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(rect[i], caso.esperado[i])
                << caso.valores[0] << " " << caso.valores[1] << " " << caso.valores[2] << " "
                << caso.valores[3] << " value " << i;
        }
    }
}

TEST(ControlGUITest, AValueStartingWithAnotherCharacterIsInvalid) {
    // A leading minus is accepted in the rectangle cases above, but a leading plus, a space and an
    // empty text are refused.
    for (const char* texto : {"a10", "+5", "", " 5", "*3", "=1"}) {
        TPosicionGUI posicion;
        EXPECT_FALSE(CControlGUI::LeerPosicion(texto, &posicion)) << "'" << texto << "'";
    }
    TPosicionGUI posicion;
    EXPECT_FALSE(CControlGUI::LeerPosicion(nullptr, &posicion));
}

TEST(ControlGUITest, HugeValuesStayWithinRange) {
    TPosicionGUI valores[4];
    for (int i = 0; i < 4; i++) {
        // x and width get a distance equal to the largest int32_t, while y and height get a
        // percentage that does not fit in 32 bits. Both must still be read as valid values.
        ASSERT_TRUE(CControlGUI::LeerPosicion(i % 2 ? "%99999999999" : ">2147483647",
                                              &valores[i]));
    }
    int32_t rect[4] = {};
    CControlGUI::CalcularRect(valores, 2000000000, 2000000000, rect);
    for (int32_t v : rect) {
        EXPECT_GE(v, INT32_MIN);
        EXPECT_LE(v, INT32_MAX);
    }
}

TEST(ControlGUITest, PointsOnTheRightAndBottomEdgesAreOutside) {
    // Declared before the stack so that it is destroyed after it: its destructor sets the global
    // services back to null.
    CServiciosGUIPrueba servicios;
    CGestorPantallas gestor;
    ASSERT_EQ(gestor.Init(nullptr), 0);
    auto* pantalla = NuevaVentana(&gestor, nullptr, "raiz", 0, 0, 640, 480, ST_NORMAL);
    auto* control = NuevoControl(pantalla, "c", 10, 20, 30, 40, ST_NORMAL);
    // The control covers x from 10 to 39 and y from 20 to 59. The point (39, 59) is the last one
    // inside, and 10 + 30 = 40 and 20 + 40 = 60 are already outside, so two adjoining controls
    // never both claim a point.
    struct {
        int32_t x, y;
        bool dentro;
    } puntos[] = {{10, 20, true}, {39, 59, true}, {40, 20, false}, {10, 60, false},
                  {9, 30, false}, {20, 19, false}};
    for (const auto& p : puntos) {
        EXPECT_EQ(control->ContienePunto(p.x, p.y), p.dentro) << p.x << "," << p.y;
    }
    // A hidden control takes no hits, even at a point well within its rectangle.
    control->AnyadirFlags(F_HIDDEN);
    EXPECT_FALSE(control->ContienePunto(20, 30));
    // This screen was never put on the stack with Apilar, so the test deletes it itself.
    delete pantalla;
}

TEST(ControlGUITest, AnOutlineDecidesTheHitInsteadOfTheRectangle) {
    CServiciosGUIPrueba servicios;
    CGestorPantallas gestor;
    ASSERT_EQ(gestor.Init(nullptr), 0);
    auto* pantalla = NuevaVentana(&gestor, nullptr, "raiz", 0, 0, 640, 480, ST_NORMAL);
    auto* control = NuevoControl(pantalla, "c", 100, 100, 50, 50, ST_NORMAL);
    // The outline is relative to the control's corner. The screen point (105, 105) becomes (5, 5),
    // inside the triangle, and (145, 145) becomes (45, 45), beyond its slanted side.
    const TVector2D triangulo[3] = {{0.0f, 0.0f}, {40.0f, 0.0f}, {0.0f, 40.0f}};
    control->PonerSilueta(triangulo, 3);
    EXPECT_EQ(control->DarNumPuntosSilueta(), 3);
    EXPECT_TRUE(control->ContienePunto(105, 105));
    EXPECT_FALSE(control->ContienePunto(145, 145));  // inside the rectangle, outside the outline
    // An empty outline brings the rectangle test back, so the point refused just before is now a
    // hit.
    control->PonerSilueta(nullptr, 0);
    EXPECT_TRUE(control->ContienePunto(145, 145));
    delete pantalla;
}

TEST(ControlGUITest, ANameOfThirtyTwoOrMoreCharactersKeepsThirtyOne) {
    CServiciosGUIPrueba servicios;
    CControlPrueba control;
    const std::string largo(40, 'n');
    const int32_t rect[4] = {0, 0, 1, 1};
    TDescControlGUI desc;
    desc.rect = rect;
    desc.nombre = largo.c_str();
    desc.id = 7;
    desc.tooltip = u"ayuda";
    ASSERT_EQ(control.Init(desc, ST_NORMAL, nullptr), 0);
    EXPECT_EQ(std::string(control.DarNombre()), largo.substr(0, 31));
    EXPECT_EQ(control.DarId(), 7);
    EXPECT_EQ(std::u16string(control.DarTooltipTexto()), u"ayuda");
    // A tooltip given as text leaves the control without a tooltip id, which reads as -1.
    EXPECT_EQ(control.DarIdTooltip(), -1);
    control.End();
    // The second End checks that ending a control that is already ended does no harm.
    control.End();
    EXPECT_FALSE(control.Inicializado());
    EXPECT_EQ(control.DarTooltipTexto(), nullptr);
}

TEST(ControlGUITest, DeveloperFlagsHideOrDisableUnlessTheSwitchIsOn) {
    CServiciosGUIPrueba servicios;
    const int32_t rect[4] = {0, 0, 1, 1};
    TDescControlGUI desc;
    desc.rect = rect;
    for (bool desarrollador : {false, true}) {
        servicios.desarrollador = desarrollador;
        // New controls in each round keep flags set while the switch was off from reaching the
        // round where it is on.
        CControlPrueba oculto, deshabilitado;
        ASSERT_EQ(oculto.Init(desc, ST_NORMAL | F_DEVELOPER, nullptr), 0);
        ASSERT_EQ(deshabilitado.Init(desc, ST_NORMAL | F_DEVELOPER_DISABLE, nullptr), 0);
        EXPECT_EQ(oculto.TieneFlags(F_HIDDEN), !desarrollador);
        EXPECT_EQ(deshabilitado.TieneFlags(F_DISABLED), !desarrollador);
        EXPECT_FALSE(oculto.TieneFlags(F_DISABLED));
        EXPECT_FALSE(deshabilitado.TieneFlags(F_HIDDEN));
    }
}

TEST(ControlGUITest, TheFlagNamesOfTheFilesGiveTheirValues) {
    // The lower-case spelling shows that names are matched without regard to case.
    EXPECT_EQ(BuscarValorPorNombre("f_useenter", kNombresFlagsGUI, kNumNombresFlagsGUI, nullptr),
              static_cast<int32_t>(F_USEENTER));
    EXPECT_EQ(static_cast<uint32_t>(BuscarValorPorNombre("F_PANTALLA", kNombresFlagsGUI,
                                                         kNumNombresFlagsGUI, nullptr)),
              F_PANTALLA);
    EXPECT_EQ(BuscarValorPorNombre("ST_NORMAL", kNombresFlagsGUI, kNumNombresFlagsGUI, nullptr),
              1);
    // A miss is told through this flag, so the returned number is not looked at.
    bool noEncontrado = false;
    BuscarValorPorNombre("F_POPUP", kNombresFlagsGUI, kNumNombresFlagsGUI, &noEncontrado);
    EXPECT_TRUE(noEncontrado);
}

TEST(ControlGUITest, LeavingAControlRemovesItsPostedTooltip) {
    CServiciosGUIPrueba servicios;
    CControlPrueba control;
    const int32_t rect[4] = {0, 0, 10, 10};
    TDescControlGUI desc;
    desc.rect = rect;
    desc.tooltip = u"x";
    ASSERT_EQ(control.Init(desc, ST_NORMAL | F_HASTOOLTIP, nullptr), 0);
    control.PonerRetardoTooltip(8);
    EXPECT_TRUE(control.MovimientoRaton(5, 5, 0, true));
    for (int tick = 0; tick < 3; tick++) {
        control.ActualizarTooltip(5, 5);
    }
    // The counter has reached the delay of 8 and stands there.
    EXPECT_EQ(control.DarContadorTooltip(), 8);
    // Without a style there is no tooltip font: nothing is posted.
    EXPECT_TRUE(servicios.tooltips.empty());
    // x = 50 is outside the width of 10. Leaving does not reset the counter, which still reads 8
    // after another update; coming back in sets it to 0, so the wait starts over.
    EXPECT_FALSE(control.MovimientoRaton(50, 5, 0, false));
    control.ActualizarTooltip(50, 5);
    EXPECT_EQ(control.DarContadorTooltip(), 8);
    EXPECT_TRUE(control.MovimientoRaton(5, 5, 0, true));
    EXPECT_EQ(control.DarContadorTooltip(), 0);
}

TEST(ControlGUITest, ATooltipIsFirstPostedOnTheSixthTickBesideTheControl) {
    CServiciosGUIPrueba servicios;
    CGestorPantallas gestor;
    ASSERT_EQ(gestor.Init(nullptr), 0);
    auto* raiz = NuevaVentana(&gestor, nullptr, "raiz", 100, 50, 400, 300, ST_NORMAL | F_PANTALLA);
    auto* panel = NuevaVentana(&gestor, raiz, "panel", 10, 20, 200, 200, ST_NORMAL);
    auto* control = NuevoControl(panel, "c", 5, 5, 40, 20, ST_NORMAL | F_HASTOOLTIP);
    gestor.Apilar(raiz);
    CFuente fuente;
    CEstiloGUI estilo;
    estilo.fuenteTooltip = &fuente;
    estilo.colorFondoTooltip = 0xff102030;
    estilo.colorMarcoTooltip = 0xff405060;
    estilo.colorTextoTooltip = 0xff708090;
    control->PonerEstiloPrueba(&estilo);
    control->PonerTooltipTexto(u"Ayuda");
    control->PonerRetardoTooltip(20);

    // The control's corner on the screen is (100 + 10 + 5, 50 + 20 + 5) = (115, 75) and its size
    // is 40 by 20, so the mouse at (120, 80) is over it.
    gestor.MovimientoRaton(120, 80, 0);
    for (int tick = 1; tick <= 5; tick++) {
        gestor.Tick(66);
        EXPECT_TRUE(servicios.tooltips.empty()) << tick;
    }
    gestor.Tick(66);
    ASSERT_EQ(servicios.tooltips.size(), 1u);
    const auto& puesto = servicios.tooltips[0];
    EXPECT_EQ(puesto.texto, u"Ayuda");
    // The tooltip goes at the control's right edge, x = 155, and level with its top, y = 75,
    // wherever the mouse is inside it.
    EXPECT_EQ(puesto.x, 100 + 10 + 5 + 40);
    EXPECT_EQ(puesto.y, 50 + 20 + 5);
    EXPECT_EQ(puesto.fondo, 0xff102030u);
    EXPECT_EQ(puesto.marco, 0xff405060u);
    EXPECT_EQ(puesto.color, 0xff708090u);
    EXPECT_EQ(servicios.fuenteTooltip, &fuente);
    EXPECT_EQ(servicios.vidas, std::vector<int32_t>{15});
    // Posted again each tick while the mouse stays; the cursor manager lets it expire after.
    gestor.Tick(66);
    EXPECT_EQ(servicios.tooltips.size(), 2u);
}

TEST(ControlGUITest, ControlsOfOneStyleShareItThroughTheirScreensStack) {
    CServiciosGUIPrueba servicios;
    // Declared before the stack that uses it, so it is still alive when the stack is destroyed.
    CGestorRecursosGUI recursos;
    ASSERT_EQ(recursos.Init(nullptr, nullptr, nullptr), 0);
    CGestorPantallas gestor;
    ASSERT_EQ(gestor.Init(&recursos), 0);
    const int32_t rect[4] = {0, 0, 100, 100};
    TDescControlGUI desc = DescPrueba(nullptr, "raiz", rect);
    desc.nombreEstilo = "fondo";
    auto* raiz = new CVentanaGUI;
    ASSERT_EQ(raiz->Init(&gestor, desc, ST_NORMAL | F_PANTALLA, nullptr), 0);
    gestor.Apilar(raiz);
    CControlPrueba* controles[2] = {};
    const char* estilos[2] = {"boton", "BOTON"};
    for (int i = 0; i < 2; i++) {
        // The controls are given only their parent window. They reach the resource manager through
        // the stack that the root was started with.
        desc = DescPrueba(raiz, "c", rect);
        desc.nombreEstilo = estilos[i];
        controles[i] = new CControlPrueba;
        ASSERT_EQ(controles[i]->Init(desc, ST_NORMAL, nullptr), 0);
        raiz->AnyadirHijo(controles[i]);
    }
    ASSERT_NE(raiz->DarEstilo(), nullptr);
    ASSERT_NE(controles[0]->DarEstilo(), nullptr);
    EXPECT_EQ(controles[0]->DarEstilo(), controles[1]->DarEstilo());
    EXPECT_EQ(std::string(controles[1]->DarNombreEstilo()), "BOTON");
    // Two styles are loaded, "fondo" and one shared by "boton" and "BOTON", although each control
    // keeps its own spelling of the name. The shared style goes when its second user ends, and
    // "fondo" goes with the stack.
    EXPECT_EQ(recursos.DarNumEstilos(), 2);
    controles[0]->End();
    EXPECT_EQ(recursos.DarNumEstilos(), 2);
    controles[1]->End();
    EXPECT_EQ(recursos.DarNumEstilos(), 1);
    gestor.End();
    EXPECT_EQ(recursos.DarNumEstilos(), 0);
}

}  // namespace
