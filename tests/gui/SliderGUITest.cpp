// The slider's arithmetic and keys: positions from drags (rounded half down), a zero maximum or
// travel, page keys of a percentage thumb, the defaults of a slider without "arg".
#include <algorithm>

#include <gtest/gtest.h>

#include "gui/SliderGUI.h"
#include "platform/KeyCodes.h"
#include "tests/gui/WidgetsPrueba.h"

namespace {

// The step count is desplazamiento * maximo / recorrido, rounded, then added to inicio and limited
// to 0..maximo. From 9 a drag of 80 over 100 gives 8 steps, so 17 is cut to 10.
TEST(PosicionSliderTest, PositionsFromDragsRoundHalfDownByMagnitude) {
    struct TCaso {
        int32_t inicio, desplazamiento, recorrido, maximo;
        // Asks for at least one step in the direction of the drag. It holds without travel too,
        // where 3 becomes 4, but the limit comes after it, so a maximum of 0 still gives 0.
        bool minimo;
        int32_t esperada;
    };
    const TCaso casos[] = {
        {0, 50, 100, 10, false, 5},    // exactly 5
        {0, 25, 100, 10, false, 2},    // 2.5 goes down
        {0, 26, 100, 10, false, 3},    // 2.6 goes up
        {5, -25, 100, 10, false, 3},   // -2.5 goes down by magnitude: -2
        {5, -26, 100, 10, false, 2},   // -2.6: -3
        {0, 4, 100, 10, false, 0},     // 0.4 stays
        {0, 4, 100, 10, true, 1},      // a press moves at least one step
        {5, -4, 100, 10, true, 4},
        {9, 80, 100, 10, false, 10},   // limited to the maximum
        {1, -80, 100, 10, false, 0},   // and to 0
        {3, 40, 0, 10, false, 3},      // no travel: no move, no division
        {3, 40, 0, 10, true, 4},
        {0, 40, 100, 0, true, 0},      // maximum 0 keeps 0
    };
    for (const TCaso& c : casos) {
        EXPECT_EQ(CSliderGUI::PosicionDesdeDesplazamiento(c.inicio, c.desplazamiento, c.recorrido,
                                                         c.maximo, c.minimo),
                  c.esperada)
            << c.inicio << " " << c.desplazamiento << " " << c.recorrido << " " << c.maximo;
    }
}

class SliderGUITest : public testing::Test {
protected:
    // Makes a horizontal slider 200 pixels long. A negative pulgar is a percentage of that length,
    // a positive one is pixels. The slider is handed to the root screen, so the tests do not
    // delete it.
    CSliderGUI* Nuevo(int32_t maximo, int32_t posicion, int32_t pulgar) {
        auto* slider = new CConEstilo<CSliderGUI>;
        const int32_t rect[4] = {0, 0, 200, 10};
        (void)slider->InitSlider(DescPrueba(escena.raiz, "slider", rect), maximo, posicion, true,
                                 pulgar, ST_NORMAL, nullptr);
        escena.raiz->AnyadirHijo(slider);
        return slider;
    }

    CEscenaPrueba escena;
};

TEST_F(SliderGUITest, AZeroMaximumKeepsPositionZeroAndTheThumbAtTheTrackStart) {
    CSliderGUI* slider = Nuevo(0, 5, 20);
    // The starting position 5 is already limited to the maximum. The keys below are still answered
    // as handled although nothing can move.
    EXPECT_EQ(slider->DarPosicion(), 0);
    EXPECT_TRUE(slider->TeclaPulsada(plat::VK_RIGHT, 0));
    EXPECT_TRUE(slider->TeclaPulsada(plat::VK_END, 0));
    EXPECT_EQ(slider->DarPosicion(), 0);
    EXPECT_EQ(slider->DarOffsetPulgar(), 0);
    (void)escena.gestor.BotonRaton(150, 5, 1, kBotonIzquierdo);
    EXPECT_EQ(slider->DarPosicion(), 0);
}

TEST_F(SliderGUITest, PageKeysOfAPercentageThumbMoveAQuarter) {
    CSliderGUI* slider = Nuevo(100, 0, -25);
    // 25 percent of 200 pixels is a thumb of 50, which leaves 150 to travel. A page key moves the
    // same share of the maximum: 25 of 100.
    EXPECT_EQ(slider->DarLargoPulgar(), 50);
    EXPECT_EQ(slider->DarRecorrido(), 150);
    EXPECT_TRUE(slider->TeclaPulsada(plat::VK_NEXT, 0));
    EXPECT_EQ(slider->DarPosicion(), 25);
    EXPECT_TRUE(slider->TeclaPulsada(plat::VK_PRIOR, 0));
    EXPECT_EQ(slider->DarPosicion(), 0);
    // Each key tells the parent.
    EXPECT_EQ(escena.ValoresWidget(), (std::vector<int32_t>{kSliderMovido, kSliderMovido}));
}

TEST_F(SliderGUITest, ArrowsFollowTheOrientationUnlessATabStop) {
    // On a horizontal slider Up does nothing and Left takes one step back. With F_TABSTOP the
    // arrows of the other axis work as well, and Down counts as forward: 4 becomes 5.
    CSliderGUI* slider = Nuevo(10, 5, 2);
    (void)slider->TeclaPulsada(plat::VK_UP, 0);
    EXPECT_EQ(slider->DarPosicion(), 5);
    EXPECT_TRUE(slider->TeclaPulsada(plat::VK_LEFT, 0));
    EXPECT_EQ(slider->DarPosicion(), 4);
    slider->AnyadirFlags(F_TABSTOP);
    EXPECT_TRUE(slider->TeclaPulsada(plat::VK_DOWN, 0));
    EXPECT_EQ(slider->DarPosicion(), 5);
    EXPECT_FALSE(slider->TeclaPulsada('A', 0));
}

TEST_F(SliderGUITest, DraggingTheThumbFollowsTheMouse) {
    CSliderGUI* slider = Nuevo(100, 0, 0);
    // Half of the travel is then half of the maximum: 100 * 100 / 200 = 50. At x 1000 the mouse is
    // far outside, but the captured slider still follows it and stops at its maximum.
    ASSERT_EQ(slider->DarLargoPulgar(), 0);  // no style: a thumb of no length, travel 200
    (void)escena.gestor.BotonRaton(0, 5, 1, kBotonIzquierdo);
    (void)escena.gestor.MovimientoRaton(100, 5, kBotonIzquierdo);
    EXPECT_EQ(slider->DarPosicion(), 50);
    (void)escena.gestor.MovimientoRaton(1000, 5, kBotonIzquierdo);
    EXPECT_EQ(slider->DarPosicion(), 100);
    (void)escena.gestor.BotonRaton(1000, 5, 0, kBotonIzquierdo);
    EXPECT_EQ(slider->DarEstado(), ST_NORMAL);
    EXPECT_EQ(escena.raiz->DarHijoCapturado(), nullptr);
}

TEST_F(SliderGUITest, AHeldEndButtonRepeatsEveryTenMilliseconds) {
    CEstiloGUI estilo = EstiloPrueba();
    estilo.anchoBloque = 10;
    estilo.altoBloque = 20;  // end buttons of 20 pixels along the slider
    // Nuevo creates this very type, which makes the static_cast valid; the wrapper is needed for
    // UsarEstilo.
    auto* slider = static_cast<CConEstilo<CSliderGUI>*>(Nuevo(100, 50, 20));
    slider->UsarEstilo(&estilo);
    (void)escena.gestor.BotonRaton(195, 5, 1, kBotonIzquierdo);
    // x 195 falls in the end button from 180 to 200. The press itself takes one step, before time
    // plays a part.
    EXPECT_EQ(slider->DarPosicion(), 51);
    escena.gestor.Tick(1000);  // the first tick only starts the clock
    // Exactly 10 milliseconds after the clock started are not enough; the repeat comes at 11.
    escena.gestor.Tick(1010);
    EXPECT_EQ(slider->DarPosicion(), 51);
    escena.gestor.Tick(1011);
    EXPECT_EQ(slider->DarPosicion(), 52);
    (void)escena.gestor.BotonRaton(195, 5, 0, kBotonIzquierdo);
    // Once the button is up, time alone moves nothing, however long the gap.
    escena.gestor.Tick(2000);
    EXPECT_EQ(slider->DarPosicion(), 52);
    (void)escena.gestor.BotonRaton(5, 5, 1, kBotonIzquierdo);
    EXPECT_EQ(slider->DarPosicion(), 51);
    EXPECT_EQ(escena.ValoresWidget().back(), kSliderPulsado);
}

TEST_F(SliderGUITest, WithoutArgTheSliderRunsToAHundredHorizontally) {
    // Never added to a parent, so the test deletes it itself. The same object is initialised three
    // times, and each call has to replace all values of the one before.
    auto* slider = new CSliderGUI;
    const int32_t rect[4] = {0, 0, 100, 10};
    ASSERT_EQ(slider->Init(DescPrueba(escena.raiz, "s", rect), ST_NORMAL, nullptr), 0);
    EXPECT_EQ(slider->DarMaximo(), 100);
    EXPECT_EQ(slider->DarPosicion(), 0);
    EXPECT_TRUE(slider->EsHorizontal());
    // The values are maximum, position, horizontal and thumb size, in that order.
    ASSERT_EQ(slider->Init(DescPrueba(escena.raiz, "s", rect), ST_NORMAL, "arg=\"20 7 false -10\""),
              0);
    EXPECT_EQ(slider->DarMaximo(), 20);
    EXPECT_EQ(slider->DarPosicion(), 7);
    EXPECT_FALSE(slider->EsHorizontal());
    EXPECT_EQ(slider->DarTamPulgar(), -10);
    // Works without quotes and with the last two values left out. The orientation goes back to
    // horizontal instead of keeping the false of the previous call.
    ASSERT_EQ(slider->Init(DescPrueba(escena.raiz, "s", rect), ST_NORMAL, "arg=5 2"), 0);
    EXPECT_EQ(slider->DarMaximo(), 5);
    EXPECT_EQ(slider->DarPosicion(), 2);
    EXPECT_TRUE(slider->EsHorizontal());
    delete slider;
}

// Numbers of a layout file are clamped to what a screen can show, so the keys and the thumb's
// arithmetic stay within range at the ends.
TEST_F(SliderGUITest, LayoutNumbersBeyondAScreenAreClamped) {
    struct TCaso {
        const char* parametros;
        int32_t maximo, posicion, pulgar;
    };
    // The thumb size has its own lower limit of -100, a full 100 percent. A negative maximum is
    // kept, limited in size, and the position then stays at 0.
    const TCaso casos[] = {
        {"arg=\"2147483647 2147483647 true 10\"", kMaxMedidaGUI, kMaxMedidaGUI, 10},
        {"arg=\"99999999999 -99999999999 true -2000000000\"", kMaxMedidaGUI, 0, -100},
        {"arg=\"-2147483648 0 true 2000000000\"", -kMaxMedidaGUI, 0, kMaxMedidaGUI},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.parametros);
        auto* slider = new CSliderGUI;
        const int32_t rect[4] = {0, 0, 100, 10};
        ASSERT_EQ(slider->Init(DescPrueba(escena.raiz, "s", rect), ST_NORMAL, caso.parametros),
                  0);
        escena.raiz->AnyadirHijo(slider);
        EXPECT_EQ(slider->DarMaximo(), caso.maximo);
        EXPECT_EQ(slider->DarPosicion(), caso.posicion);
        EXPECT_EQ(slider->DarTamPulgar(), caso.pulgar);
        // End goes to the maximum first, so Right and the page key after it try to step past it at
        // the largest allowed numbers.
        for (uint32_t tecla : {plat::VK_END, plat::VK_RIGHT, plat::VK_NEXT, plat::VK_PRIOR}) {
            (void)slider->TeclaPulsada(tecla, 0);
        }
        // The rectangle is not compared; the call makes the thumb's arithmetic run with these
        // extremes.
        int32_t pulgar[4];
        slider->DarRectPulgar(pulgar);
        EXPECT_GE(slider->DarPosicion(), 0);
        // With a negative maximum the allowed range shrinks to 0 alone, hence the std::max.
        EXPECT_LE(slider->DarPosicion(), std::max(caso.maximo, 0));
    }
}

}  // namespace
