// The camera following a troop: a ground troop's position, a flying troop's ground point below
// its first soldier, and the end of the follow when the troop loses its last soldier, goes out of
// the local side's sight or is gone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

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

// A free eye whose standard view falls past the map's edge hands the game camera over to the
// local side: its hero first, else its first troop; a view that falls on the map is kept, and so
// is one past the edge when there is no local army to look at.
class VueltaAlJuegoTest : public SeguirTropaTest {
protected:
    // Back to the game camera from a free eye ten units up.
    TVector2D VolverDesde(float x, float z) {
        camara.MirarLibrePosOrientacion(CrearVector3(x, 10.0f, z), CCamara::kInclinacionEstandar,
                                        CCamara::kGiroEstandar, 0.0f);
        camara.PonerModoJuego(true);
        return camara.DarPuntoSuelo();
    }
};

TEST_F(VueltaAlJuegoTest, AViewPastTheMapEdgeStartsOverTheLocalHeroOrArmy) {
    // No local side yet: the standard view from (0, 10, 0) lands past the edge and stays there.
    const float lejos = 10.0f / std::tan(CCamara::kInclinacionEstandar) / std::sqrt(2.0f);
    EXPECT_NEAR(VolverDesde(0.0f, 0.0f).x, -lejos, 1e-3f);

    roma->PonerLocal(true);
    ASSERT_NE(Crear("SOLDADO", 5.0f, 6.0f), nullptr);
    TVector2D mira = VolverDesde(0.0f, 0.0f);
    EXPECT_EQ(mira.x, 5.0f);
    EXPECT_EQ(mira.z, 6.0f);
    // On the map the eye's own view is kept.
    mira = VolverDesde(15.0f, 2.0f);
    EXPECT_NEAR(mira.x, 15.0f - lejos, 1e-3f);
    EXPECT_NEAR(mira.z, 2.0f + lejos, 1e-3f);

    TDefUnidad* tipoHeroe = CDefinicionesTropaPrueba::Unidad("HEROE", "INFANTERIA_LIGERA", -1,
                                                             "SUELTA");
    std::snprintf(tipoHeroe->nombreUnidad, sizeof tipoHeroe->nombreUnidad, "Tito");
    CTropa* heroe = Crear("HEROE", 12.0f, 14.0f);
    ASSERT_NE(heroe, nullptr);
    ASSERT_TRUE(roma->AnyadirEspecial(heroe->DarHandle()));
    mira = VolverDesde(19.0f, 30.0f);
    EXPECT_EQ(mira.x, 12.0f);
    EXPECT_EQ(mira.z, 14.0f);
}
