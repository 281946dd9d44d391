// The explorer of a fighting group keeps out of its enemies' reach: the reach is the enemy's
// weapon range plus 2, never below 4.
#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/HuecoEnemigo.h"
#include "ai/tactics/ExploradorFamiliar.h"
#include "map/MapaLogico.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "world/NombresInternos.h"

// Two fixtures drive CExploradorFamiliar through one order of calls: Init with a brain and an
// explorer's handle, then Actualizar with an array of enemy slots and its length. The first checks
// on a plain troop world that the explorer moves off or stays, and that a destroyed one is
// dropped. The second asks BuscarBlancoHalcon for a target directly, then checks that Actualizar
// alone gets the falcon released.
class ExploradorFamiliarTest : public TropasIAPrueba {
protected:
    void SetUp() override {
        TropasIAPrueba::SetUp();
        cerebro.PonerMundo(&mundo);
        cerebro.PonerCivilizacion(roma);
    }
};

TEST_F(ExploradorFamiliarTest, AnExplorerStepsAwayOnlyFromEnemiesThatReachIt) {
    struct TCaso {
        const char* nombre;
        float rango;
        float distancia;
        bool seAparta;
    };
    // Range 12 gives 12 + 2 = 14, so 13 lies inside and 15 outside. Range 1 would give only 3, so
    // the enemy at 3.5 counts as near only because of the floor of 4.
    const TCaso casos[] = {
        {"range 12 at 13: reach 14", 12.0f, 13.0f, true},
        {"range 12 at 15", 12.0f, 15.0f, false},
        {"range 1 at 3.5: reach 4", 1.0f, 3.5f, true},
        {"range 1 at 4.5", 1.0f, 4.5f, false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The range goes into the fixture's shared weapon before the round's troops are made.
        espada.rangoMax = caso.rango;
        CTropa* explorador = NuevaTropa(roma, 5.0f, 15.0f, 1);
        CTropa* enemigo = NuevaTropa(galia, 5.0f + caso.distancia, 15.0f);
        THuecoEnemigo hueco;
        hueco.idEnemigo = enemigo->DarHandle();
        CExploradorFamiliar familiar;
        ASSERT_EQ(familiar.Init(&cerebro, explorador->DarHandle()), 0);
        familiar.Actualizar(&hueco, 1);
        EXPECT_EQ(!EstaTropaQuieta(explorador), caso.seAparta);
        // The enemy stands at a larger x than the explorer, so a step away must end below the
        // starting x of 5.
        if (caso.seAparta) {
            EXPECT_LT(DarDestinoTropa(explorador).x, 5.0f) << "away from the enemy";
        }
        // Both troops go before the next round, which places new ones on the same line.
        mundo.DestruirTropa(explorador);
        mundo.DestruirTropa(enemigo);
    }
}

TEST_F(ExploradorFamiliarTest, ADeadExplorerIsForgotten) {
    CExploradorFamiliar familiar;
    // A failed Init returns 1 and leaves the id at -1, the same value a lost explorer leaves
    // further down.
    EXPECT_EQ(familiar.Init(&cerebro, HandleMuerto()), 1);
    EXPECT_EQ(familiar.DarIdExplorador(), -1);
    CTropa* explorador = NuevaTropa(roma, 5.0f, 15.0f, 1);
    ASSERT_EQ(familiar.Init(&cerebro, explorador->DarHandle()), 0);
    mundo.DestruirTropa(explorador);
    // A null array with length 0 stands for no enemies, so the id is cleared by the explorer's
    // death alone.
    familiar.Actualizar(nullptr, 0);
    EXPECT_EQ(familiar.DarIdExplorador(), -1);
}

// The falcon's target on the shared group world, with the sample explorer and its falcon.
class BlancoHalconTest : public BatallonPrueba {
protected:
    void SetUp() override {
        BatallonPrueba::SetUp();
        explorador = Tropa(roma, "EXPLORADOR_ROMANO", 32.0f, 32.0f, 1);
        ASSERT_NE(explorador, nullptr);
        ASSERT_EQ(familiar.Init(cerebro, explorador->DarHandle()), 0);
    }
    // A Germania troop that Roma's player does not see.
    CTropa* Oculta(float x, float z) {
        CTropa* tropa = Germana(x, z, 1);
        // The mask holds one bit per player. With Germania as player 1 it would be 1 << 1 = 2,
        // which leaves Roma's bit clear.
        tropa->PonerMascaraVisibilidad(static_cast<uint16_t>(1u << germania->DarJugador()));
        return tropa;
    }
    void Bosque(int x, int z) {
        const uint32_t bosque = PonerTipoTerreno(0, BOSQUE_CERRADO);
        // PonerCasilla takes the row z before the column x, the reverse of this helper's own
        // parameters.
        mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{bosque, 0}});
    }
    // The slots of the troops, in order.
    void Llenar(THuecoEnemigo* huecos, std::initializer_list<const CTropa*> tropas) {
        // Nothing checks the array's size, so it must have a slot for each troop passed.
        for (const CTropa* tropa : tropas) {
            (huecos++)->idEnemigo = tropa->DarHandle();
        }
    }

    CTropa* explorador = nullptr;
    CExploradorFamiliar familiar;
};

TEST_F(BlancoHalconTest, TheFalconGoesToTheFirstUnseenEnemyOutsideClosedForest) {
    // This troop keeps its visibility, so being first in the slots must not make it the target.
    CTropa* vista = Germana(40.0f, 40.0f, 1);
    CTropa* enBosque = Oculta(45.5f, 45.5f);
    CTropa* abierta = Oculta(50.5f, 45.5f);
    Bosque(45, 45);
    THuecoEnemigo huecos[3];
    Llenar(huecos, {vista, enBosque, abierta});
    TVector2D blanco;
    ASSERT_TRUE(familiar.BuscarBlancoHalcon(explorador, huecos, 3, &blanco));
    EXPECT_FLOAT_EQ(blanco.x, abierta->DarPosicion2D().x);
    EXPECT_FLOAT_EQ(blanco.z, abierta->DarPosicion2D().z);
}

TEST_F(BlancoHalconTest, WithoutEnemiesTheFalconGoesToTheLastColumnWithUnseenOpenGround) {
    // The square of half-side 30 around (32, 32) runs over columns 2 to 61.
    TVector2D blanco;
    ASSERT_TRUE(familiar.BuscarBlancoHalcon(explorador, nullptr, 0, &blanco));
    EXPECT_FLOAT_EQ(blanco.x, 61.0f);
    EXPECT_FLOAT_EQ(blanco.z, 2.0f);
    for (int z = 0; z < kLado; ++z) {
        Bosque(61, z);
    }
    // With column 61 all forest, the search moves to column 60. Closing its row 2 as well leaves
    // (60, 3) as the first open cell.
    Bosque(60, 2);
    ASSERT_TRUE(familiar.BuscarBlancoHalcon(explorador, nullptr, 0, &blanco));
    EXPECT_FLOAT_EQ(blanco.x, 60.0f);
    EXPECT_FLOAT_EQ(blanco.z, 3.0f);
}

TEST_F(BlancoHalconTest, ASafeExplorerReleasesItsFalcon) {
    // The enemy is about 22.9 from the explorer at (32, 32), so it is a falcon target and not a
    // threat to flee.
    CTropa* abierta = Oculta(50.5f, 45.5f);
    THuecoEnemigo hueco;
    Llenar(&hueco, {abierta});
    explorador->LlenarMana();
    const TDefHabilidad* halcon = BuscarDefHabilidad(InternarNombre("SOLTAR_FAMILIAR_HALCON"));
    ASSERT_TRUE(explorador->PuedeUsarHabilidad(halcon, -1));
    familiar.Actualizar(&hueco, 1);
    EXPECT_TRUE(explorador->TieneHabilidadActivaDef(halcon));
    EXPECT_NE(explorador->DarFamiliar(), nullptr);
}
