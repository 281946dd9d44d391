// The soldier actions stepped on a soldier with a recording movement and body: the walks and
// turns they ask for, the body requests of the stances, and when each finishes.
#include <limits>

#include <gtest/gtest.h>

#include "combat/actions/AccionesUnidad.h"
#include "combat/actions/FabricaAcciones.h"
#include "tests/combat/MundoCombate.h"

namespace {

using prueba::MundoCombate;
using prueba::TSoldado;

// The tests put one soldier through the walking, turning, stance and waiting actions, calling
// Actualizar by hand. The soldier's movement writes down the turns and destinations it is asked
// for, and his body counts the requests made to it; neither carries them out. A test therefore
// plays the world's part between updates: it stops the movement, then places, turns or flags the
// soldier as if the request had been fulfilled. Leaving out that second half is how a test shows a
// request that failed.
class AccionesUnidadTest : public MundoCombate {};

// The steps run from 0, the first turn, through 1, the walk, to 2, the final turn. The target lies
// straight along x, which the soldier already faces, so step 0 is skipped and the walk is asked
// for within Iniciar.
TEST_F(AccionesUnidadTest, FacingThePointAlreadyWalksAtOnceThenTurnsToTheFinalHeading) {
    TSoldado s = Soldado("LEGIONARIO", 4.0f, 4.0f);
    CAccionEncararYAndarUnidad accion;
    ASSERT_EQ(accion.Iniciar(s.unidad, CrearVector2D(8.0f, 4.0f), 1.0f, 5), 0);
    EXPECT_EQ(accion.DarPaso(), 1);
    EXPECT_TRUE(s.movimiento->giros.empty());
    ASSERT_EQ(s.movimiento->destinos.size(), 1u);
    EXPECT_EQ(s.movimiento->murallas[0], 5);
    EXPECT_FALSE(accion.Actualizar());
    // Stopping the movement and standing on the point are separate things, and both are set here
    // so that the action sees a walk that arrived.
    s.movimiento->Detener();
    s.unidad->Colocar(8.0f, 4.0f);
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), 2);
    ASSERT_EQ(s.movimiento->giros.size(), 1u);
    EXPECT_EQ(s.movimiento->giros[0], 1.0f);
    EXPECT_FALSE(accion.HaTerminado());
    s.movimiento->Detener();
    // The end of the turning movement is enough: the soldier's angle was not set to 1.0 by the
    // test.
    EXPECT_TRUE(accion.HaTerminado());
    EXPECT_TRUE(accion.Actualizar());
}

TEST_F(AccionesUnidadTest, FacingAnotherWayTurnsFirstAndARefusedWalkFinishes) {
    TSoldado s = Soldado("LEGIONARIO", 4.0f, 4.0f);
    CAccionEncararYAndarUnidad accion;
    ASSERT_EQ(accion.Iniciar(s.unidad, CrearVector2D(4.0f, 8.0f), 0.0f, -1), 0);
    EXPECT_EQ(accion.DarPaso(), 0);
    ASSERT_EQ(s.movimiento->giros.size(), 1u);
    // From (4, 4) to (4, 8) is straight along z, a quarter turn from x, hence half of pi.
    EXPECT_FLOAT_EQ(s.movimiento->giros[0], 1.5707964f);
    s.movimiento->Detener();
    // A movement that refuses the walk ends the action at once, so a soldier with no way through
    // does not stay busy with it.
    s.movimiento->aceptar = false;
    EXPECT_TRUE(accion.Actualizar());
}

TEST_F(AccionesUnidadTest, AWalkStoppedShortIsSentAgainUntilTheMovementRefuses) {
    TSoldado s = Soldado("LEGIONARIO", 4.0f, 4.0f);
    CAccionGirarYAndarUnidad accion;
    ASSERT_EQ(accion.Iniciar(s.unidad, 0.0f, CrearVector2D(9.0f, 4.0f), 2), 0);
    EXPECT_EQ(accion.DarPaso(), 1);
    // Iniciar made the first request, so the count after the first retry is 2. The soldier stays
    // at (4, 4), 5 short of his goal, and every stop brings a new request until the movement
    // refuses one.
    for (int intento = 2; intento <= 4; intento++) {
        s.movimiento->Detener();
        EXPECT_FALSE(accion.Actualizar());
        EXPECT_EQ(s.movimiento->destinos.size(), static_cast<size_t>(intento));
    }
    s.movimiento->Detener();
    s.movimiento->aceptar = false;
    EXPECT_TRUE(accion.Actualizar());
}

TEST_F(AccionesUnidadTest, AWalkThatArrivesFinishesAndATurnFirstWaitsForTheHeading) {
    TSoldado s = Soldado("LEGIONARIO", 4.0f, 4.0f);
    CAccionGirarYAndarUnidad accion;
    ASSERT_EQ(accion.Iniciar(s.unidad, 2.0f, CrearVector2D(9.0f, 4.0f), -1), 0);
    EXPECT_EQ(accion.DarPaso(), 0);
    EXPECT_TRUE(s.movimiento->destinos.empty());
    // The movement stops but the angle is still the old one, so the turn is asked for a second
    // time. The walk waits until the heading is really 2.0.
    s.movimiento->Detener();
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(s.movimiento->giros.size(), 2u);
    s.movimiento->Detener();
    s.unidad->PonerAngulo(2.0f);
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), 1);
    s.movimiento->Detener();
    s.unidad->Colocar(9.0f, 4.0f);
    EXPECT_TRUE(accion.Actualizar());
}

TEST_F(AccionesUnidadTest, AWalkTurnsToItsFinalHeadingOnArrivalOrSetsItWhenClose) {
    struct Caso {
        float final;
        // A difference of 1.0 needs a turn on arrival, while 0.005 is small enough for the heading
        // to be set directly, which saves the soldier a movement too small to see.
        bool gira;
    } casos[] = {{1.0f, true}, {0.005f, false}};
    for (const Caso& c : casos) {
        TSoldado s = Soldado("LEGIONARIO", 4.0f, 4.0f);
        CAccionAndarUnidad accion;
        ASSERT_EQ(accion.Iniciar(s.unidad, CrearVector2D(30.0f, 4.0f), c.final, -1), 0);
        // The goal is 26 away, but the first destination handed to the movement is less than 16
        // away: a long walk is not asked for in one piece.
        EXPECT_LT(s.movimiento->destinos[0].x, 20.0f);
        s.movimiento->Detener();
        // The soldier has not left his place, yet the stop counts as the end of the walk. This
        // action does not send him again, unlike the one that turns and then walks.
        EXPECT_EQ(accion.Actualizar(), !c.gira) << c.final;
        EXPECT_EQ(s.movimiento->giros.size(), c.gira ? 1u : 0u);
        if (!c.gira) {
            EXPECT_EQ(s.unidad->DarAngulo(), c.final);
            EXPECT_EQ(s.cuerpo->Contar("PonerReposo"), 1);
        }
    }
}

TEST_F(AccionesUnidadTest, UnloadingAPlantedSoldierMakesItRiseAndFinishesWhenItHas) {
    TSoldado s = Soldado("LEGIONARIO", 4.0f, 4.0f);
    s.PonerFlag(FLAG_UNIDAD_AGACHADA, true);
    CAccionArmaUnidad accion;
    ASSERT_EQ(accion.Iniciar(s.unidad, false), 0);
    EXPECT_EQ(s.cuerpo->Contar("Descargar"), 1);
    EXPECT_NE(s.unidad->DarFlags() & FLAG_UNIDAD_CON_ACCION, 0u);
    // Standing up is asked for by the update, after the start has asked for the unloading. The
    // action then lasts until the crouching flag is gone.
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(s.cuerpo->Contar("Levantarse"), 1);
    s.PonerFlag(FLAG_UNIDAD_AGACHADA, false);
    EXPECT_TRUE(accion.HaTerminado());
    EXPECT_TRUE(accion.Actualizar());
}

TEST_F(AccionesUnidadTest, StancesAskTheBodyAgainUntilTheSoldierFlagMatches) {
    TSoldado s = Soldado("LEGIONARIO", 4.0f, 4.0f);
    CAccionEmboscarUnidad emboscar;
    ASSERT_EQ(emboscar.Iniciar(s.unidad, true), 0);
    EXPECT_FALSE(emboscar.Actualizar());
    // One request comes from the start and one from the update, since the flag has not changed in
    // between.
    EXPECT_EQ(s.cuerpo->Contar("Ocultarse"), 2);
    s.PonerFlag(FLAG_UNIDAD_OCULTA, true);
    EXPECT_TRUE(emboscar.Actualizar());

    CAccionPlantarUnidad plantar;
    ASSERT_EQ(plantar.Iniciar(s.unidad, true), 0);
    EXPECT_FALSE(plantar.Actualizar());
    // Planting has made a single request after the same two calls, so the stances do not all
    // repeat themselves at the same rate.
    EXPECT_EQ(s.cuerpo->Contar("Agacharse"), 1);
    s.PonerFlag(FLAG_UNIDAD_AGACHADA, true);
    EXPECT_TRUE(plantar.Actualizar());

    CAccionArmaUnidad cargar;
    ASSERT_EQ(cargar.Iniciar(s.unidad, true), 0);
    EXPECT_FALSE(cargar.Actualizar());
    EXPECT_EQ(s.cuerpo->Contar("Cargar"), 2);
    s.PonerCargada(true);
    EXPECT_TRUE(cargar.Actualizar());
}

TEST_F(AccionesUnidadTest, AWaitOfABadTimeFinishesAtOnce) {
    TSoldado s = Soldado("LEGIONARIO", 4.0f, 4.0f);
    // NaN fails every ordered comparison, and -1e30 does not fit in a 32-bit count, where the
    // conversion from float would be undefined. Such times have to be caught before they become
    // ticks, and they come out as 0 rather than as a negative count.
    for (float segundos : {-2.0f, std::numeric_limits<float>::quiet_NaN(), -1e30f}) {
        CAccionEsperarUnidad accion;
        ASSERT_EQ(accion.Iniciar(s.unidad, segundos, ""), 0);
        EXPECT_EQ(accion.DarTicksRestantes(), 0) << segundos;
        EXPECT_TRUE(accion.Actualizar()) << segundos;
    }
}

}  // namespace
