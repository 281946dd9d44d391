// The wind: the phase with and without weather, a gust's travel, arrival and turn, and the sway
// it gives an object.
#include "engine3d/atmosphere/Viento.h"

#include <cmath>

#include <gtest/gtest.h>

#include "base/Cuaternion.h"
#include "render/AleatorioPresentacion.h"
#include "render/device/DisplayDevice.h"

namespace {

// Holds a wind over an area of 65 by 49 with a single gust. Init gets the address of parametros,
// which is declared before viento and so outlives it; a test that changes the parameters calls
// Init again afterwards.
class VientoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Seeded before Init, because the gust's first target comes from this generator.
        PonerSemillaAleatorioPresentacion(7);
        ASSERT_EQ(viento.Init(&parametros, 65, 49), 0);
    }
    // Puts the only gust at p heading for objetivo, travelling along +x.
    TRafaga& Colocar(const TVector3& p, const TVector3& objetivo) {
        // The reference is to the live gust, so a test can watch it change through Actualizar.
        // Only the four fields below are set; the area limits and the turn progress keep their
        // earlier values.
        TRafaga& rafaga = viento.DarRafaga(0);
        rafaga.posicion = p;
        rafaga.objetivo = objetivo;
        rafaga.direccion = CrearVector3(1.0f, 0.0f, 0.0f);
        rafaga.estado = CViento::kViajando;
        return rafaga;
    }

    TParametrosMotor parametros;
    CViento viento;
};

TEST_F(VientoTest, TheGustStartsAtTheOriginHeadingForAPointOfTheArea) {
    ASSERT_EQ(viento.DarRafagas().size(), 1u);
    const TRafaga& rafaga = viento.DarRafagas()[0];
    EXPECT_EQ(rafaga.estado, CViento::kViajando);
    EXPECT_FLOAT_EQ(rafaga.maximo.x, 65.0f);
    EXPECT_FLOAT_EQ(rafaga.maximo.z, 49.0f);
    EXPECT_GE(rafaga.objetivo.x, 0.0f);
    EXPECT_LE(rafaga.objetivo.x, 65.0f);
    EXPECT_GE(rafaga.objetivo.z, 0.0f);
    EXPECT_LE(rafaga.objetivo.z, 49.0f);
    // The gust starts at the origin, so the target's own position, normalised, is the direction it
    // must travel in.
    const TVector3 haciaObjetivo = rafaga.objetivo.Normalizado(0.000001f);
    EXPECT_NEAR(rafaga.direccion.x, haciaObjetivo.x, 1e-5f);
    EXPECT_NEAR(rafaga.direccion.z, haciaObjetivo.z, 1e-5f);
    // Init again replaces the gust instead of adding one.
    ASSERT_EQ(viento.Init(&parametros, 10, 10), 0);
    EXPECT_EQ(viento.DarRafagas().size(), 1u);
}

TEST_F(VientoTest, ThePhaseRunsFasterInHeavyWeather) {
    struct Caso {
        int32_t pasosPorSegundo;
        const float* clima;
        float avance;
    };
    const float lluvia = 1000.0f;
    const float nieve = 1500.0f;
    // The phase advances 2.25 a second without weather whatever the tick rate: 15 * 0.15 = 30 *
    // 0.075. A weather value of 1000 doubles the step, and 1500 makes it two and a half times as
    // long, 0.375.
    const Caso casos[] = {
        {15, nullptr, 0.15f}, {15, &lluvia, 0.3f}, {15, &nieve, 0.375f}, {30, nullptr, 0.075f}};
    for (const Caso& caso : casos) {
        parametros.pasosPorSegundo = caso.pasosPorSegundo;
        // Init also takes the phase back to zero; without that, each case would start from the
        // phase the last one left.
        ASSERT_EQ(viento.Init(&parametros, 65, 49), 0);
        viento.Actualizar(caso.clima);
        EXPECT_NEAR(viento.DarFase(), caso.avance, 1e-6f) << caso.pasosPorSegundo;
        viento.Actualizar(caso.clima);
        EXPECT_NEAR(viento.DarFase(), 2.0f * caso.avance, 1e-6f) << caso.pasosPorSegundo;
        // Interpolation blends the phases of the last two ticks: halfway between one step and two
        // steps is 1.5 steps.
        viento.Interpolar(0.5f);
        EXPECT_NEAR(viento.DarFaseInterpolada(), 1.5f * caso.avance, 1e-6f);
    }
}

TEST_F(VientoTest, AGustTravelsHalfAUnitATickUntilItArrives) {
    // The target is 1.2 away, not a whole number of half-unit steps, so the gust cannot land on
    // it: the distance goes 1.2, 0.7, 0.2, and a further step to 11.5 would make it 0.3.
    TRafaga& rafaga = Colocar(CrearVector3(10.0f, 0.0f, 10.0f), CrearVector3(11.2f, 0.0f, 10.0f));
    viento.Actualizar(nullptr);
    EXPECT_FLOAT_EQ(rafaga.posicion.x, 10.5f);
    EXPECT_EQ(rafaga.estado, CViento::kViajando);
    viento.Actualizar(nullptr);
    EXPECT_FLOAT_EQ(rafaga.posicion.x, 11.0f);
    // 0.2 from the target: one more step would take it farther, so it arrives where it is.
    viento.Actualizar(nullptr);
    EXPECT_FLOAT_EQ(rafaga.posicion.x, 11.0f);
    EXPECT_EQ(rafaga.estado, CViento::kGirando);
    // The tick of arrival only begins the turn; progress starts on the next tick.
    EXPECT_FLOAT_EQ(rafaga.progresoGiro, 0.0f);
}

TEST_F(VientoTest, ANewTargetOnTopOfTheGustMovesTwoAlongX) {
    // The target the generator will give next, seen with the same seed.
    PonerSemillaAleatorioPresentacion(99);
    // z is drawn before x, the order in which the wind draws a target. Swapping these two lines
    // would predict a different point.
    const float rz = AleatorioPresentacion01();
    const float rx = AleatorioPresentacion01();
    const TVector3 siguiente = CrearVector3(rx * 65.0f, 0.0f, rz * 49.0f);
    // The two draws above used up values, so the seed is set again for the wind to draw the same
    // ones.
    PonerSemillaAleatorioPresentacion(99);
    // The gust is half a unit past its target and moving away along +x, so it arrives at once. The
    // new target it draws is that same point, too close to give a useful direction, and is
    // therefore moved 2 along x.
    TRafaga& rafaga = Colocar(CrearVector3(siguiente.x + 0.5f, 0.0f, siguiente.z), siguiente);
    viento.Actualizar(nullptr);
    EXPECT_EQ(rafaga.estado, CViento::kGirando);
    EXPECT_FLOAT_EQ(rafaga.objetivo.x, siguiente.x + 2.0f);
    EXPECT_FLOAT_EQ(rafaga.objetivo.z, siguiente.z);
}

TEST_F(VientoTest, ATurnTakesTwoThousandTicksWithoutMoving) {
    // Placed exactly on its target, the gust can only get farther with a step, so the first tick
    // starts the turn.
    TRafaga& rafaga = Colocar(CrearVector3(20.0f, 0.0f, 20.0f), CrearVector3(20.0f, 0.0f, 20.0f));
    viento.Actualizar(nullptr);
    ASSERT_EQ(rafaga.estado, CViento::kGirando);
    // Replaces the target just drawn at random. The turn reads the target as it goes, so it now
    // ends facing +z.
    rafaga.objetivo = CrearVector3(20.0f, 0.0f, 40.0f);  // a quarter turn toward +z
    int ticks = 0;
    while (rafaga.estado == CViento::kGirando && ticks < 3000) {
        viento.Actualizar(nullptr);
        ticks++;
        EXPECT_FLOAT_EQ(rafaga.posicion.x, 20.0f);
        // The direction must stay a unit vector all through the turn, not only at its ends.
        EXPECT_NEAR(rafaga.direccion.Modulo(), 1.0f, 1e-5f);
        if (ticks == 1000) {
            // Halfway, the direction lies halfway between +x and +z.
            EXPECT_NEAR(rafaga.direccion.x, std::cos(0.785398f), 1e-3f);
            EXPECT_NEAR(rafaga.direccion.z, std::sin(0.785398f), 1e-3f);
        }
    }
    // Progress grows by about 1/2000 a tick; the margin of one tick allows for rounding in the
    // repeated sum.
    EXPECT_NEAR(ticks, 2000, 1);
    EXPECT_NEAR(rafaga.direccion.z, 1.0f, 1e-6f);
    EXPECT_NEAR(rafaga.direccion.x, 0.0f, 1e-6f);
}

// The rotation's angle, 2 acos(w).
float Angulo(const TTransformacion& t) { return 2.0f * std::acos(t.orientacion.w); }

TEST_F(VientoTest, TheSwayOfAGustAtTheObjectIsAboutATenthOfARadian) {
    const TVector3 p = CrearVector3(30.0f, 0.0f, 12.0f);
    // Forty passes with a growing fraction, and a tick after each, sample the sway at many phases,
    // so the limits below are tested over its swing and not at one moment.
    for (int paso = 0; paso < 40; paso++) {
        // Put back on every pass, because the tick at the end of the loop moves the gust half a
        // unit away from the object.
        Colocar(p, CrearVector3(60.0f, 0.0f, 12.0f));
        viento.Interpolar(static_cast<float>(paso) / 40.0f);
        const TTransformacion balanceo = viento.DarBalanceo(p, 1.0f);
        // The angle swings between 90 and 100 percent of 0.12 radians, so a gust at the object
        // never lets it come upright.
        EXPECT_GE(Angulo(balanceo), 0.108f - 1e-5f);
        EXPECT_LE(Angulo(balanceo), 0.12f + 1e-5f);
        // About the gust's direction, with no position.
        EXPECT_NEAR(balanceo.orientacion.y, 0.0f, 1e-6f);
        // The gust travels along +x, so the rotation axis is x and the quaternion has no y or z
        // part.
        EXPECT_NEAR(balanceo.orientacion.z, 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(balanceo.posicion.x, 0.0f);
        viento.Actualizar(nullptr);
    }
}

TEST_F(VientoTest, AFarGustSwaysLessAndNoAmountGivesNoSway) {
    const TVector3 p = CrearVector3(30.0f, 0.0f, 12.0f);
    // 300 units away the sway falls to a sixth but does not vanish: 0.12 / 6 = 0.02 and 0.108 / 6
    // = 0.018, the limits checked below.
    Colocar(CrearVector3(p.x + 300.0f, 0.0f, p.z), CrearVector3(500.0f, 0.0f, 12.0f));
    const float lejos = Angulo(viento.DarBalanceo(p, 1.0f));
    EXPECT_GE(lejos, 0.018f - 1e-5f);
    EXPECT_LE(lejos, 0.02f + 1e-5f);
    // An amount of zero gives the identity rotation, whose w of 1 makes the angle 2 acos(1) = 0.
    EXPECT_NEAR(Angulo(viento.DarBalanceo(p, 0.0f)), 0.0f, 1e-6f);
}

}  // namespace
