// The explorer of a fighting group keeps out of its enemies' reach: the reach is the enemy's
// weapon range plus 2, never below 4.
#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/HuecoEnemigo.h"
#include "ai/tactics/ExploradorFamiliar.h"
#include "tests/ai/TropasIAPrueba.h"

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
    const TCaso casos[] = {
        {"range 12 at 13: reach 14", 12.0f, 13.0f, true},
        {"range 12 at 15", 12.0f, 15.0f, false},
        {"range 1 at 3.5: reach 4", 1.0f, 3.5f, true},
        {"range 1 at 4.5", 1.0f, 4.5f, false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        espada.rangoMax = caso.rango;
        CTropa* explorador = NuevaTropa(roma, 5.0f, 15.0f, 1);
        CTropa* enemigo = NuevaTropa(galia, 5.0f + caso.distancia, 15.0f);
        THuecoEnemigo hueco;
        hueco.idEnemigo = enemigo->DarHandle();
        CExploradorFamiliar familiar;
        ASSERT_EQ(familiar.Init(&cerebro, explorador->DarHandle()), 0);
        familiar.Actualizar(&hueco, 1);
        EXPECT_EQ(!EstaTropaQuieta(explorador), caso.seAparta);
        if (caso.seAparta) {
            EXPECT_LT(DarDestinoTropa(explorador).x, 5.0f) << "away from the enemy";
        }
        mundo.DestruirTropa(explorador);
        mundo.DestruirTropa(enemigo);
    }
}

TEST_F(ExploradorFamiliarTest, ADeadExplorerIsForgotten) {
    CExploradorFamiliar familiar;
    EXPECT_EQ(familiar.Init(&cerebro, HandleMuerto()), 1);
    EXPECT_EQ(familiar.DarIdExplorador(), -1);
    CTropa* explorador = NuevaTropa(roma, 5.0f, 15.0f, 1);
    ASSERT_EQ(familiar.Init(&cerebro, explorador->DarHandle()), 0);
    mundo.DestruirTropa(explorador);
    familiar.Actualizar(nullptr, 0);
    EXPECT_EQ(familiar.DarIdExplorador(), -1);
}
