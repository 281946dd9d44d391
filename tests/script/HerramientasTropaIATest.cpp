// The troop toolkit the script built-ins call, over the sample mission in play.
#include <gtest/gtest.h>

#include <vector>

#include "ai/analysis/HerramientasTropaIA.h"
#include "defs/DefUnidad.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/ControlTropa.h"

namespace {

class HerramientasTropaIATest : public PruebaMisionMuestra {
protected:
    HerramientasTropaIATest() : PruebaMisionMuestra("herramientas") {}
};

TEST_F(HerramientasTropaIATest, PowerWeighsEachSoldiersWorthOfHitPoints) {
    EXPECT_EQ(PotenciaTropa(nullptr), 0);
    CTropa* cohorte = BuscarTropa("Romanos", "PrimeraCohorte");
    ASSERT_NE(cohorte, nullptr);
    const TDefUnidad* tipo = cohorte->DarDefUnidad();
    ASSERT_TRUE(tipo && tipo->vida > 0);
    ASSERT_EQ(cohorte->DarIdMaquina(), -1);
    EXPECT_EQ(PotenciaTropa(cohorte), tipo->potenciaTropa * cohorte->DarVida() / tipo->vida);
    EXPECT_GT(PotenciaTropa(cohorte), 0);
}

TEST_F(HerramientasTropaIATest, NoEnemyIsOwnOrAlliedAndCalmTroopsAreNotHit) {
    CTropa* cohorte = BuscarTropa("Romanos", "PrimeraCohorte");
    CTropa* centurion = BuscarTropa("Romanos", "Centurion");
    ASSERT_TRUE(cohorte && centurion);
    CCivilizacion* romanos = mundo.BuscarObjetoPorNombre("Romanos");
    EXPECT_FALSE(EsTropaEnemigaVisible(romanos, cohorte));
    std::vector<CTropa*> enemigos = {centurion};
    BuscarEnemigosEnRadio(cohorte->DarPosicion2D(), 3.0f, &mundo, romanos, &enemigos);
    EXPECT_EQ(enemigos, std::vector<CTropa*>{centurion}) << "the list is not emptied";
    EXPECT_FALSE(EsTropaAtacada(cohorte, &mundo));
    EXPECT_FALSE(TieneObjetivoVivoTropa(cohorte, &mundo));
}

TEST_F(HerramientasTropaIATest, ResettingOrdersEmptiesTheQueue) {
    CTropa* cohorte = BuscarTropa("Romanos", "PrimeraCohorte");
    ASSERT_NE(cohorte, nullptr);
    CControlTropa& control = cohorte->DarControl();
    control.EncolarOrden(CControlTropa::Registro(3, cohorte->DarPosicion2D(), 0));
    control.EncolarOrden(CControlTropa::Registro(3, cohorte->DarPosicion2D(), 0));
    ResetearOrdenesTropa(cohorte, true);
    EXPECT_EQ(control.DarNumOrdenesEnCola(), 0);
    ResetearOrdenesTropa(nullptr, false);
}

}  // namespace
