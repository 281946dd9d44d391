#pragma once
// The interface over the small world of PartidaInterfazTest with a layout of its own whose
// interface screen holds an orders panel of 320 x 120 with its three tabs and placeholders.
#include <gtest/gtest.h>

#include "interface/PantallaInterfaz.h"
#include "interface/PantallaOrdenes.h"
#include "tests/CarpetasPrueba.h"
#include "tests/interface/PartidaInterfazPrueba.h"

class PanelOrdenesTest : public PartidaInterfazTest {
protected:
    static inline const std::string kDisenyoPanel =
        std::string(VARNHOLT_FIXTURES) + "/interface/PanelOrdenes.GUI";

    void SetUp() override {
        PartidaInterfazTest::SetUp();
        ASSERT_EQ(interfaz.CargarDisenyo(kDisenyoPanel.c_str()), 0);
        interfaz.Iniciar();
        interfaz.Redimensionar(kAncho, kAlto);
        pantallaInterfaz = dynamic_cast<CPantallaInterfaz*>(interfaz.DarPantallaInterfaz());
        ASSERT_NE(pantallaInterfaz, nullptr);
        ordenes = pantallaInterfaz->DarPanelOrdenes();
        ASSERT_NE(ordenes, nullptr);
    }

    CPantallaInterfaz* pantallaInterfaz = nullptr;
    CPantallaOrdenes* ordenes = nullptr;
};
