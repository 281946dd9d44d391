#include "base/Entrada.h"

#include <gtest/gtest.h>

#include "platform/Keys.h"

namespace {

class EntradaTest : public ::testing::Test {
protected:
    void TearDown() override { plat::ClearInjectedKeys(); }
};

TEST_F(EntradaTest, HeldKeysAndButtons) {
    EXPECT_FALSE(TeclaMayusculas());
    EXPECT_FALSE(BotonIzquierdo());
    plat::InjectHeldKey(plat::VK_RSHIFT, true);
    plat::InjectHeldKey(plat::VK_LCONTROL, true);
    plat::InjectHeldKey(plat::VK_LMENU, true);
    plat::InjectHeldKey(plat::VK_LBUTTON, true);
    plat::InjectHeldKey(plat::VK_RBUTTON, true);
    plat::InjectHeldKey(plat::VK_MBUTTON, true);
    EXPECT_TRUE(TeclaMayusculas());
    EXPECT_TRUE(TeclaControl());
    EXPECT_TRUE(TeclaAlt());
    EXPECT_TRUE(BotonIzquierdo());
    EXPECT_TRUE(BotonDerecho());
    EXPECT_TRUE(BotonCentral());
    plat::InjectHeldKey(plat::VK_RSHIFT, false);
    EXPECT_FALSE(TeclaMayusculas());
}

TEST_F(EntradaTest, RawStateHasTheHighBit) {
    EXPECT_EQ(EstadoTecla('Q'), 0);
    plat::InjectHeldKey('Q', true);
    EXPECT_EQ(EstadoTecla('Q') & 0x8000, 0x8000);
    EXPECT_LT(EstadoTecla('Q'), 0);
    EXPECT_EQ(EstadoTecla(-5), 0);
    EXPECT_EQ(EstadoTecla(100000), 0);
}

TEST(DarTamanoPantalla, WritesNothingWithoutTheWidth) {
    int alto = -7;
    DarTamanoPantalla(nullptr, &alto);
    EXPECT_EQ(alto, -7);
    int ancho = 0;
    DarTamanoPantalla(&ancho, &alto);
    EXPECT_GT(ancho, 0);
    EXPECT_GT(alto, 0);
    DarTamanoPantalla(&ancho, nullptr);
}

}  // namespace
