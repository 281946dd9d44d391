#pragma once
// The interface over the small world of PartidaInterfazTest with its game screen at hand, for
// the tests that drive that screen with the mouse or the keyboard.
#include <gtest/gtest.h>

#include "interface/PantallaJuego.h"
#include "tests/interface/PartidaInterfazPrueba.h"

class PantallaJuegoPrueba : public PartidaInterfazTest {
protected:
    void SetUp() override {
        PartidaInterfazTest::SetUp();
        pantallaJuego = dynamic_cast<CPantallaJuego*>(interfaz.DarPantallaJuego());
        ASSERT_NE(pantallaJuego, nullptr);
    }

    CPantallaJuego* pantallaJuego = nullptr;
};
