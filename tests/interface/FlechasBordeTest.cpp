// The screen-edge scroll arrows: shown for the edges the view scrolls towards this tick, and not
// while the middle button explores the map.
#include <gtest/gtest.h>

#include "tests/interface/PartidaInterfazPrueba.h"

namespace {

// Moves a faked pointer or sets scroll flags by hand, then compares the interface's scroll flags
// with what FlechasBordeVisibles answers. TearDown puts MOUSE_EXPLORER back to true before the
// base fixture ends, because the setting lives in the configuration that other tests read too.
class FlechasBordeTest : public PartidaInterfazTest {
protected:
    void TearDown() override {
        DarConfiguracion()->MOUSE_EXPLORER = true;
        PartidaInterfazTest::TearDown();
    }
};

TEST_F(FlechasBordeTest, AnArrowShowsForEachEdgeTheViewScrollsTowardsThisTick) {
    struct TCaso {
        int32_t x, y;
        uint32_t flags;
    };
    const TCaso casos[] = {
        {0, 300, IJ_SCROLL_X_MENOS},
        {kAncho - 1, 300, IJ_SCROLL_X_MAS},
        {500, 0, IJ_SCROLL_Z_MAS},
        {0, 0, IJ_SCROLL_X_MENOS | IJ_SCROLL_Z_MAS},
        {500, 300, 0},
    };
    constexpr uint32_t kTodas = IJ_SCROLL_Z_MAS | IJ_SCROLL_Z_MENOS | IJ_SCROLL_X_MENOS |
                                IJ_SCROLL_X_MAS;
    // The cases share one interface, so the last one, (500, 300) with 0, also proves that a tick
    // drops the flags the corner case before it had set.
    for (const TCaso& caso : casos) {
        shell.ratonX = caso.x;
        shell.ratonY = caso.y;
        interfaz.Tick();
        EXPECT_EQ(interfaz.DarFlags() & kTodas, caso.flags) << caso.x << " " << caso.y;
        EXPECT_EQ(interfaz.FlechasBordeVisibles(), caso.flags != 0) << caso.x << " " << caso.y;
    }
}

TEST_F(FlechasBordeTest, NoArrowWhileTheMiddleButtonExploresTheMap) {
    // The position packs x in the low sixteen bits and y in the high ones: 500 + 300 * 65536 =
    // 19661300.
    const uint32_t posicion = 500u | (300u << 16);
    eventos.BotonCenPulsado(4, posicion);
    ASSERT_TRUE(eventos.BotonCentralAbajo());
    interfaz.PonerFlagsInterfaz(interfaz.DarFlags() | IJ_SCROLL_Z_MENOS);
    DarConfiguracion()->MOUSE_EXPLORER = true;
    EXPECT_FALSE(interfaz.FlechasBordeVisibles());
    DarConfiguracion()->MOUSE_EXPLORER = false;
    EXPECT_TRUE(interfaz.FlechasBordeVisibles());
    eventos.BotonCenSoltado(0, posicion);
    DarConfiguracion()->MOUSE_EXPLORER = true;
    EXPECT_TRUE(interfaz.FlechasBordeVisibles());
}

}  // namespace
