/*
 * Checks that key, button and screen size queries answer from the current desktop. While a local
 * CEscritorioPrueba lives, the codes set in its pulsadas read as held; with none, keys read as
 * released.
 */
#include "base/Entrada.h"

#include <gtest/gtest.h>

#include "EscritorioPrueba.h"
#include "platform/KeyCodes.h"

namespace {

TEST(Entrada, HeldKeysAndButtonsAreAskedOfTheDesktop) {
    CEscritorioPrueba escritorio;
    EXPECT_FALSE(TeclaMayusculas());
    EXPECT_FALSE(BotonIzquierdo());
    for (uint32_t tecla : {plat::VK_SHIFT, plat::VK_CONTROL, plat::VK_MENU, plat::VK_LBUTTON,
                           plat::VK_RBUTTON, plat::VK_MBUTTON}) {
        escritorio.pulsadas[tecla] = true;
    }
    EXPECT_TRUE(TeclaMayusculas());
    EXPECT_TRUE(TeclaControl());
    EXPECT_TRUE(TeclaAlt());
    EXPECT_TRUE(BotonIzquierdo());
    EXPECT_TRUE(BotonDerecho());
    EXPECT_TRUE(BotonCentral());
    escritorio.pulsadas[plat::VK_SHIFT] = false;
    EXPECT_FALSE(TeclaMayusculas());
}

TEST(Entrada, RawStateHasTheHighBit) {
    CEscritorioPrueba escritorio;
    EXPECT_EQ(EstadoTecla('Q'), 0);
    escritorio.pulsadas['Q'] = true;
    EXPECT_EQ(EstadoTecla('Q') & 0x8000, 0x8000);
    // The state is a signed value whose bit 0x8000 is the sign, so a held key can be tested by
    // mask or as negative.
    EXPECT_LT(EstadoTecla('Q'), 0);
    // Codes outside the key range, below or above, read as released.
    EXPECT_EQ(EstadoTecla(-5), 0);
    EXPECT_EQ(EstadoTecla(100000), 0);
}

TEST(Entrada, WithoutADesktopNoKeyIsHeld) {
    EXPECT_FALSE(TeclaMayusculas());
    EXPECT_FALSE(BotonIzquierdo());
    EXPECT_EQ(EstadoTecla('Q'), 0);
}

TEST(DarTamanoPantalla, WritesNothingWithoutTheWidth) {
    // A marker value: if it survives, the height was not written when the width pointer was null.
    int alto = -7;
    DarTamanoPantalla(nullptr, &alto);
    EXPECT_EQ(alto, -7);
    int ancho = 0;
    DarTamanoPantalla(&ancho, &alto);
    EXPECT_EQ(ancho, 1024);  // the headless desktop's size
    EXPECT_EQ(alto, 768);
    DarTamanoPantalla(&ancho, nullptr);
}

}  // namespace
