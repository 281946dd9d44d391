// The flying critters' movement: its steering every third tick, its speed limit, its arrival, the
// world's edge, and its saved block.
#include <cmath>

#include <gtest/gtest.h>

#include "movement/MovimientoCritterVolador.h"
#include "tests/troops/CritterPrueba.h"

namespace {

// Moves a bird that starts at (10.5, 10.5) by updating its movement object directly, then checks
// what that object and the bird's position report. Every test begins with a MoverA order, since
// SetUp only fetches the movement and gives it a height. The save test also passes the movement
// through a file into fresh objects and compares both values and bytes.
class VueloCritterTest : public CritterPrueba {
protected:
    void SetUp() override {
        CritterPrueba::SetUp();
        pajaro = Critter("GORRION", 10.5f, 10.5f);
        // The cast gives null if the bird's movement is not the flying kind; the fatal check then
        // keeps the test body from running.
        vuelo = dynamic_cast<CMovimientoCritterVolador*>(pajaro->DarMovimientoBase());
        ASSERT_NE(vuelo, nullptr);
        vuelo->PonerAltura(5.0f);
    }
    // Only the movement flies: the bird's brain stays out of it.
    void Volar(int ticks) {
        for (int i = 0; i < ticks; i++) {
            vuelo->Actualizar();
        }
    }
    static bool Igual(const TVector3& a, const TVector3& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }

    CCritter* pajaro = nullptr;
    CMovimientoCritterVolador* vuelo = nullptr;
};

TEST_F(VueloCritterTest, TheSteeringIsWorkedOutEveryThirdTickAndTheSpeedNeverPassesTheLimit) {
    ASSERT_TRUE(vuelo->MoverA(CrearVector2D(30.5f, 30.5f), -1));
    TVector3 guia = vuelo->DarGuia();
    for (int tick = 0; tick < 60; tick++) {
        const uint32_t semilla = DarSemillaAleatorio();
        vuelo->Actualizar();
        // True for ticks 0, 3, 6 and so on; in the others the guide must stay exactly as it was.
        const bool nueva = tick % 3 == 0;
        EXPECT_EQ(!Igual(vuelo->DarGuia(), guia), nueva) << "tick " << tick;
        EXPECT_EQ(DarSemillaAleatorio() != semilla, nueva) << "draws only then, tick " << tick;
        guia = vuelo->DarGuia();
        EXPECT_LE(vuelo->DarVelocidadVuelo().Modulo(), vuelo->DarVelocidad() + 1e-6f);
    }
}

TEST_F(VueloCritterTest, TheFlightStopsWithinOneOfItsTarget) {
    ASSERT_TRUE(vuelo->MoverA(CrearVector2D(20.5f, 10.5f), -1));
    int tick = 0;
    // The cap of 2000 ticks turns a flight that never stops into a failure below instead of an
    // endless loop.
    for (; tick < 2000 && vuelo->DarEstado() != MOVIMIENTO_PARADO; tick++) {
        const TVector3 antes = pajaro->DarPosicion3D();
        vuelo->Actualizar();
        if (vuelo->DarEstado() == MOVIMIENTO_PARADO) {
            // Measured from the position before the stopping tick, so that tick's own movement
            // does not count.
            EXPECT_LT(antes.Restar(vuelo->DarObjetivo()).Modulo(), 1.0f);
        }
    }
    EXPECT_EQ(vuelo->DarEstado(), MOVIMIENTO_PARADO);
    EXPECT_FALSE(vuelo->EstaSubiendo()) << "it reached its height on the way";
    EXPECT_NEAR(pajaro->DarPosicion3D().y, 5.0f, 1.5f);
}

TEST_F(VueloCritterTest, AtTheWorldsEdgeTheBirdStaysOnTheMapAndStops) {
    ASSERT_TRUE(vuelo->MoverA(CrearVector2D(10.5f, 80.0f), -1));
    Volar(2000);
    EXPECT_EQ(vuelo->DarEstado(), MOVIMIENTO_PARADO);
    EXPECT_TRUE(mundo.DarMapa().ContienePunto(pajaro->DarPosicion2D()));
    // Rules out an early stop: the bird must end in the last unit before kLado.
    EXPECT_GT(pajaro->DarPosicion2D().z, kLado - 1.0f);
}

TEST_F(VueloCritterTest, TheFlightSavesAndLoadsBackToTheSameBlock) {
    ASSERT_TRUE(vuelo->MoverA(CrearVector2D(30.5f, 20.5f), -1));
    // Seven updates steer on the first, fourth and seventh, so the block holds a guide and a count
    // already in use.
    Volar(7);
    ASSERT_EQ(Pasar(vuelo, true, pajaro), 0);
    const prueba::TBytesArchivo primero = prueba::Leer(ruta);
    CMovimientoCritterVolador leido;
    ASSERT_EQ(Pasar(&leido, false, pajaro), 0);
    EXPECT_EQ(leido.DarCritter(), pajaro);
    EXPECT_TRUE(Igual(leido.DarVelocidadVuelo(), vuelo->DarVelocidadVuelo()));
    EXPECT_TRUE(Igual(leido.DarGuia(), vuelo->DarGuia()));
    EXPECT_EQ(leido.DarCuentaGuia(), vuelo->DarCuentaGuia());
    EXPECT_EQ(leido.DarAltura(), 5.0f);
    ASSERT_EQ(Pasar(&leido, true, pajaro), 0);
    // Byte equality also covers saved values that no getter above compares.
    EXPECT_EQ(prueba::Leer(ruta), primero);
    // A block cut short fails.
    prueba::TBytesArchivo corto(primero.begin(), primero.end() - 6);
    prueba::Escribir(ruta, corto);
    CMovimientoCritterVolador roto;
    EXPECT_NE(Pasar(&roto, false, pajaro), 0);
}

}  // namespace
