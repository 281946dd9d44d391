// What follows the civilization the interface shows, over the small world of PartidaInterfazTest:
// the structures take the look of what the new local player sees at once, as in a replay whose
// viewpoint moves to another side, without waiting for a tick.
#include <gtest/gtest.h>

#include "structures/Estructura.h"
#include "tests/interface/EstructurasInterfazPrueba.h"
#include "tests/interface/PartidaInterfazPrueba.h"

namespace {

class CivilizacionMostradaTest : public PartidaInterfazTest {
protected:
    void SetUp() override {
        PartidaInterfazTest::SetUp();
        interfaz.Iniciar();
        pueblo = prueba::PuebloPrueba(mundo, 14.0f, 14.0f);
        // Galia's player sees the village now; Roma's never did.
        pueblo->PonerVista(galia->DarJugador(), kEstructuraVisibleAhora | kEstructuraVista, 1000);
    }
    // The seat of this machine moves to the side, and the interface shows it.
    void Mostrar(CCivilizacion* civilizacion) {
        roma->PonerLocal(civilizacion == roma);
        galia->PonerLocal(civilizacion == galia);
        interfaz.PonerCivilizacion(civilizacion);
    }

    bool DibujadoParaLocal() const { return (pueblo->DarPresentacion() & kPresentacionVistaLocal) != 0; }

    CPueblo* pueblo = nullptr;
};

TEST_F(CivilizacionMostradaTest, TheStructuresLookAsTheNewlyShownSideSeesThem) {
    ASSERT_FALSE(DibujadoParaLocal());
    Mostrar(galia);
    EXPECT_TRUE(DibujadoParaLocal());
    Mostrar(roma);
    EXPECT_FALSE(DibujadoParaLocal());
    // The view records are the tick's: what each player knows is left as it was.
    EXPECT_NE(pueblo->DarEstadoVista(galia->DarJugador()) & kEstructuraVisibleAhora, 0u);
    EXPECT_EQ(pueblo->DarEstadoVista(roma->DarJugador()) & kEstructuraVista, 0u);
}

}  // namespace
