// The world's blinding zones: made over the owner's field of view, foreign only to the sides not
// allied with the owner, counted down by the world step, and what they do to the vision of the
// troops standing in them.
#include <gtest/gtest.h>

#include "tests/troops/VisionPrueba.h"

namespace {

// Blinds troops with zones of radius 4 on open ground and checks who is affected and for how long.
// Roma and aliada have the same player, which makes them allies, while galia is the enemy of both.
// Adding a zone and letting it run out both recompute the sight of the troops inside, so the tests
// read the new cells without calling ActualizarVision. A zone remembers its owner by index, so the
// sides need their indices before any zone is made.
class VisionZonasTest : public VisionPrueba {
protected:
    void SetUp() override {
        VisionPrueba::SetUp();
        roma = Civilizacion(0, 0, true);
        aliada = Civilizacion(1, 0);
        galia = Civilizacion(2, 2);
        CrearMapas();
    }
    // Returns the id of the new zone. Ids start at 1, which leaves 0 to mean that no zone was
    // made.
    int32_t Zona(CCivilizacion* duenyo, float x, float z, int32_t ticks) {
        return mundo.AnyadirZonaCegadora(duenyo->DarIndice(), CrearVector3(x, 0.0f, z), 4, ticks,
                                         0, nullptr);
    }

    CCivilizacion* roma = nullptr;
    CCivilizacion* aliada = nullptr;
    CCivilizacion* galia = nullptr;
};

TEST_F(VisionZonasTest, AZoneIsForeignOnlyToSidesNotAlliedWithItsOwner) {
    EXPECT_EQ(mundo.AnyadirZonaCegadora(7, CrearVector3(10.5f, 0.0f, 10.5f), 4, 5, 0, nullptr), 0)
        << "no civilization has that id";
    EXPECT_EQ(mundo.DarZonasCegadoras().DarNumElementos(), 0);
    ASSERT_EQ(Zona(roma, 10.5f, 10.5f, 5), 1);
    ASSERT_EQ(mundo.AnyadirZonaCegadora(0, CrearVector3(30.5f, 0.0f, 30.5f), 2, 5, 0, "niebla"), 2);
    EXPECT_STREQ(mundo.DarZonasCegadoras()[1]->nombre, "niebla");
    EXPECT_EQ(mundo.DarZonasCegadoras()[0]->duenyo, 0);
    struct Caso {
        const char* que;
        int32_t pregunta;
        int x, z;
        bool ajena;
    };
    // The zone reaches 4 cells from its centre at 10, rim included, so 14 is inside and 15
    // outside. The second zone, around 30, touches none of these cells.
    const Caso casos[] = {
        {"the owner itself", 0, 10, 10, false},
        {"an ally of the owner", 1, 12, 10, false},
        {"an enemy at the centre", 2, 10, 10, true},
        {"an enemy at the rim", 2, 14, 10, true},
        {"an enemy past the rim", 2, 15, 10, false},
        {"an id that names no civilization", 9, 10, 10, false},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(mundo.EnZonaCegadoraAjena(caso.pregunta, caso.x, caso.z), caso.ajena) << caso.que;
    }
}

TEST_F(VisionZonasTest, AZoneChangesNeitherItsOwnersMapNorTheTerrain) {
    ASSERT_EQ(Zona(roma, 10.5f, 10.5f, 5), 1);
    // Makes sure the zone did compute its field of view; with an empty one the unchanged map below
    // would prove nothing.
    EXPECT_GT(mundo.DarZonasCegadoras()[0]->celdas.DarNumElementos(), 40);
    for (int z = 0; z < kLado; z++) {
        for (int x = 0; x < kLado; x++) {
            ASSERT_EQ(Celda(roma, x, z), 0);
        }
    }
    EXPECT_EQ(terreno.ContarReveladas(), 0);
}

TEST_F(VisionZonasTest, AnEnemyInsideSeesOnlyItsOwnCellUntilTheZoneEnds) {
    // All three troops stand within the zone's radius, so only their sides can make the difference
    // between them.
    CTropa* enemiga = Tropa(galia, 10.5f, 10.5f);
    CTropa* propia = Tropa(roma, 11.5f, 10.5f);
    CTropa* deAliada = Tropa(aliada, 10.5f, 11.5f);
    for (CTropa* tropa : {enemiga, propia, deAliada}) {
        tropa->ActualizarVision();
    }
    ASSERT_GT(enemiga->DarCeldasVision().DarNumElementos(), 100);

    ASSERT_EQ(Zona(roma, 10.5f, 10.5f, 3), 1);
    // The radius drops to 2 and not to 0, yet the only cell left is the one the troop stands on.
    EXPECT_EQ(enemiga->DarCeldasVision().DarNumElementos(), 1) << "blinded at once";
    EXPECT_EQ(enemiga->DarCeldasVision()[0], EmpaquetarCelda(10, 10));
    EXPECT_EQ(enemiga->DarRadioVision(), 2);
    EXPECT_EQ(Celda(galia, 12, 10), 0x02) << "what it saw fades";
    EXPECT_GT(propia->DarCeldasVision().DarNumElementos(), 100);
    EXPECT_GT(deAliada->DarCeldasVision().DarNumElementos(), 100);
    EXPECT_EQ(propia->DarRadioVision(), 6);

    // The time goes from 3 to 2 to 1 and the zone still blinds; the third step ends it and gives
    // the enemy its sight back in the same call.
    mundo.ActualizarZonasCegadoras();
    mundo.ActualizarZonasCegadoras();
    EXPECT_EQ(mundo.DarZonasCegadoras().DarNumElementos(), 1);
    EXPECT_EQ(enemiga->DarCeldasVision().DarNumElementos(), 1);
    mundo.ActualizarZonasCegadoras();
    EXPECT_EQ(mundo.DarZonasCegadoras().DarNumElementos(), 0);
    EXPECT_GT(enemiga->DarCeldasVision().DarNumElementos(), 100) << "it sees again";
    EXPECT_EQ(enemiga->DarRadioVision(), 6);
}

TEST_F(VisionZonasTest, TheRadiusInAForeignZoneIsTwoUnlessTheTypeCannotBeBlinded) {
    CTropa* enemiga = Tropa(galia, 10.5f, 10.5f);
    ASSERT_EQ(Zona(roma, 10.5f, 10.5f, 0), 1);
    EXPECT_EQ(enemiga->DarRadioVision(), 2);
    // The flag is put on the type, which the troop consults each time it is asked for its radius,
    // so it takes effect on a troop already standing in the zone.
    soldado->flags |= FLAG_NO_CEGUERA;
    EXPECT_EQ(enemiga->DarRadioVision(), 6);
}

TEST_F(VisionZonasTest, AZoneOfZeroTicksIsNeverCountedDownAndTheWorldStepCountsTheRest) {
    ASSERT_EQ(Zona(galia, 10.5f, 10.5f, 0), 1);
    ASSERT_EQ(Zona(galia, 20.5f, 20.5f, -1), 2);
    ASSERT_EQ(Zona(galia, 30.5f, 30.5f, 2), 3);
    // The world step counts zones down too: 2 becomes 1 here, and the next step removes the zone.
    mundo.Actualizar();
    EXPECT_EQ(mundo.DarZonasCegadoras()[2]->tiempo, 1);
    mundo.Actualizar();
    ASSERT_EQ(mundo.DarZonasCegadoras().DarNumElementos(), 2);
    for (int i = 0; i < 50; i++) {
        mundo.ActualizarZonasCegadoras();
    }
    EXPECT_EQ(mundo.DarZonasCegadoras().DarNumElementos(), 2);
    // The times are untouched after 50 more steps, so 0 and -1 are not merely slow to run out:
    // such a zone stays until something else removes it.
    EXPECT_EQ(mundo.DarZonasCegadoras()[0]->tiempo, 0);
    EXPECT_EQ(mundo.DarZonasCegadoras()[1]->tiempo, -1);
}

TEST_F(VisionZonasTest, AZoneWhoseOwnerIsGoneBlindsEverybodyAndAResetFreesThem) {
    ASSERT_EQ(Zona(galia, 10.5f, 10.5f, 4), 1);
    // The zone still names index 2, which no civilization has any more. With no owner to be allied
    // with, it is foreign even to galia, who made it.
    galia->PonerIndice(5);
    EXPECT_TRUE(mundo.EnZonaCegadoraAjena(0, 10, 10));
    EXPECT_TRUE(mundo.EnZonaCegadoraAjena(5, 10, 10)) << "nobody owns it any more";
    // Having lost its owner does not stop the count: 4 becomes 3.
    mundo.ActualizarZonasCegadoras();
    EXPECT_EQ(mundo.DarZonasCegadoras()[0]->tiempo, 3);
    ASSERT_EQ(mundo.Reiniciar(), 0);
    EXPECT_EQ(mundo.DarZonasCegadoras().DarNumElementos(), 0);
}

}  // namespace
