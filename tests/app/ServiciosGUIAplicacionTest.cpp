/*
 * Checks that calls made through the GUI's service interface reach the cursor manager and the
 * settings. The fixture starts the cursor manager before plugging the services in, and undoes both
 * in TearDown, since they are global and outlive each test.
 */
#include "app/ServiciosGUIAplicacion.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/Configuracion.h"
#include "app/GestorCursores.h"

namespace {

// Once the shell plugs its services in, the GUI's tooltips are the cursor manager's and its
// developer switch is the settings'.
class ServiciosGUIAplicacionTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(DarGestorCursores()->Init(0), 0);
        PonerServiciosGUI(DarServiciosGUIAplicacion());
    }
    void TearDown() override {
        // Unplugged before the cursor manager ends, the reverse of SetUp.
        PonerServiciosGUI(nullptr);
        DarGestorCursores()->End();
        DarConfiguracion()->modoDesarrollador = 0;
    }
};

TEST_F(ServiciosGUIAplicacionTest, TooltipsGoToTheCursorManager) {
    IServiciosGUI* servicios = DarServiciosGUI();
    CGestorCursores* cursores = DarGestorCursores();
    const int32_t id =
        servicios->PonerTooltip(u"Ayuda", 20, 30, 0xFF000000, 0xFFFFFFFF, 0xFF00FF00);
    EXPECT_EQ(id, cursores->DarIdTooltip());
    EXPECT_EQ(std::u16string(cursores->DarTextoTooltip()), u"Ayuda");
    // A life of 1 is used up by a single count, so the tooltip is gone after the next call.
    servicios->PonerVidaTooltip(1);
    cursores->ContarTooltip();
    EXPECT_FALSE(cursores->HayTooltip());
    const int32_t otro = servicios->PonerTooltip(u"Otra", 0, 0, 0, 0, 0);
    // The expired id must not take down the newer tooltip; only its own id, otro, removes it.
    servicios->QuitarTooltip(id);
    EXPECT_TRUE(cursores->HayTooltip());
    servicios->QuitarTooltip(otro);
    EXPECT_FALSE(cursores->HayTooltip());
}

TEST_F(ServiciosGUIAplicacionTest, TheDeveloperSwitchIsTheSettingsRunTimeByte) {
    EXPECT_FALSE(DarServiciosGUI()->ModoDesarrollador());
    DarConfiguracion()->modoDesarrollador = 1;
    EXPECT_TRUE(DarServiciosGUI()->ModoDesarrollador());
}

}  // namespace
