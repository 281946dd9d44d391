// The camera following a troop: a ground troop's position, a flying troop's ground point below
// its first soldier, and the end of the follow when the troop loses its last soldier, goes out of
// the local side's sight or is gone.
#include <gtest/gtest.h>

#include "tests/interface/MundoCamara.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

class SeguirTropaTest : public MundoCamaraTest {
protected:
    void SetUp() override {
        MundoCamaraTest::SetUp();
        CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA_LIGERA", -1, "CUADRO");
        CDefinicionesTropaPrueba::Unidad("AGUILA", "AGUILA", -1, "SUELTA")->flags |=
            FLAG_VOLADORA;
        CDefinicionesTropaPrueba::Raza("Romanos", nullptr);
        roma = mundo.CrearCivilizacion("Roma", "Romanos", 2, "HUMANA");
        ASSERT_NE(roma, nullptr);
    }
    CTropa* Crear(const char* tipo, float x, float z) {
        CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(x, 0.0f, z), 4, tipo,
                                         tipo[0] == 'S' ? "CUADRO" : "SUELTA", false);
        EXPECT_NE(tropa, nullptr);
        return tropa;
    }

    CDefinicionesTropaPrueba definiciones;
    CCivilizacion* roma = nullptr;
};

TEST_F(SeguirTropaTest, AGroundTroopIsFollowedUntilTheLocalSideLosesSightOfIt) {
    CTropa* tropa = Crear("SOLDADO", 5.0f, 6.0f);
    ASSERT_NE(tropa, nullptr);
    camara.EngancharATropa(1, tropa->DarHandle());
    EXPECT_EQ(camara.movimiento, CAMARA_SIGUIENDO);
    EXPECT_EQ(camara.DarEnteSeguido(), tropa->DarHandle());
    EXPECT_EQ(camara.puntoMira.x, 5.0f);
    tropa->PonerPosicion3D(CrearVector3(7.0f, 0.0f, 8.0f));
    camara.Tick();
    EXPECT_EQ(camara.puntoMira.z, 8.0f);
    CCivilizacion* galia = mundo.CrearCivilizacion("Galia", "Romanos", 3, "HUMANA");
    ASSERT_NE(galia, nullptr);
    galia->PonerLocal(true);
    tropa->PonerMascaraVisibilidad(0);
    camara.Tick();
    EXPECT_EQ(camara.movimiento, CAMARA_QUIETA);
    camara.EngancharATropa(1, tropa->DarHandle());
    EXPECT_EQ(camara.movimiento, CAMARA_QUIETA);
}

TEST_F(SeguirTropaTest, AFlyingTroopIsSeenOnTheGroundUntilItLosesItsLastSoldier) {
    CTropa* tropa = Crear("AGUILA", 10.0f, 10.0f);
    ASSERT_NE(tropa, nullptr);
    ASSERT_GT(tropa->DarUnidades().DarNumElementos(), 0);
    CUnidad* primera = tropa->DarUnidades().DarCabeza()->elemento;
    primera->PonerPosicion3D(CrearVector3(10.0f, 6.0f, 10.0f));
    camara.EngancharATropa(1, tropa->DarHandle());
    ASSERT_EQ(camara.movimiento, CAMARA_SIGUIENDO);
    const TVector3 esperado = camara.PuntoMiradoDesde(primera->DarPosicion3D());
    EXPECT_EQ(camara.puntoMira.x, esperado.x);
    EXPECT_NEAR(camara.puntoMira.y, 0.0f, 1e-5f);
    while (tropa->DarUnidades().DarNumElementos() > 0) {
        CUnidad* unidad = tropa->DarUnidades().DarCabeza()->elemento;
        tropa->QuitarUnidad(unidad);
        mundo.DestruirUnidad(unidad);
    }
    camara.Tick();
    EXPECT_EQ(camara.movimiento, CAMARA_QUIETA);
    camara.EngancharATropa(1, -5);
    EXPECT_EQ(camara.movimiento, CAMARA_QUIETA);
}

}  // namespace
