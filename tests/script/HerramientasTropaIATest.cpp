// The troop toolkit the script built-ins call, over the sample mission in play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenesIA.h"
#include "defs/DefUnidad.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "world/ListaZonas.h"
#include "world/Zona.h"

namespace {

// Runs the troop queries, enemy searches and order resets against the named troops and zones of
// the sample mission. Each test fetches its troops by side and name and asserts that they exist
// before using them. The searches write into a list owned by the caller, and the tests carry that
// list from one call to the next, so the expected contents depend on call order. Tests also move a
// troop, flip its flags or start a route by hand, and then check how the toolkit's answers change.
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
    // The formula below is only claimed for a troop whose machine id is -1, so this must hold
    // before the comparison means anything.
    ASSERT_EQ(cohorte->DarIdMaquina(), -1);
    // Multiplying before dividing matters if the values are integers: with a worth of 5, 250
    // points left and 100 per soldier, this gives 1250 / 100 = 12, while dividing first would give
    // 10.
    EXPECT_EQ(PotenciaTropa(cohorte), tipo->potenciaTropa * cohorte->DarVida() / tipo->vida);
    EXPECT_GT(PotenciaTropa(cohorte), 0);
}

TEST_F(HerramientasTropaIATest, NoEnemyIsOwnOrAlliedAndCalmTroopsAreNotHit) {
    CTropa* cohorte = BuscarTropa("Romanos", "PrimeraCohorte");
    CTropa* centurion = BuscarTropa("Romanos", "Centurion");
    ASSERT_TRUE(cohorte && centurion);
    CCivilizacion* romanos = mundo.BuscarObjetoPorNombre("Romanos");
    EXPECT_FALSE(EsTropaEnemigaVisible(romanos, cohorte));
    // The centurion serves as a marker. It would vanish if the search cleared the list, and the
    // cohort at the very centre of the circle would join it if own troops counted as enemies.
    std::vector<CTropa*> enemigos = {centurion};
    BuscarEnemigosEnRadio(cohorte->DarPosicion2D(), 3.0f, &mundo, romanos, &enemigos);
    EXPECT_EQ(enemigos, std::vector<CTropa*>{centurion}) << "the list is not emptied";
    EXPECT_FALSE(EsTropaAtacada(cohorte, &mundo));
    EXPECT_FALSE(TieneObjetivoVivoTropa(cohorte, &mundo));
}

// The names of the troops, in order.
std::vector<std::string> Nombres(const std::vector<CTropa*>& tropas) {
    std::vector<std::string> nombres;
    for (const CTropa* tropa : tropas) {
        // Builds an owned string for each troop, so the pointers in the list must not be null.
        nombres.emplace_back(tropa->DarNombre());
    }
    return nombres;
}

TEST_F(HerramientasTropaIATest, FreeEnemiesInAZoneAreTheOtherSidesTroopsItContains) {
    const TEntradaZona* castro = mundo.DarListaZonas().BuscarPorNombre("Castro");
    ASSERT_NE(castro, nullptr);
    CCivilizacion* romanos = mundo.BuscarObjetoPorNombre("Romanos");
    CCivilizacion* barbaros = mundo.BuscarObjetoPorNombre("Barbaros");
    CTropa* cohorte = BuscarTropa("Romanos", "PrimeraCohorte");
    ASSERT_TRUE(romanos && barbaros && cohorte);

    // The list is emptied first; the fort's own troops are found whether the Romans see them
    // or not.
    std::vector<CTropa*> enemigos = {cohorte};
    BuscarEnemigosLibresEnZona(castro->zona, romanos, &mundo, &enemigos);
    // The comparison covers order as well as content, and it is an ASSERT because the next check
    // indexes the first element.
    ASSERT_EQ(Nombres(enemigos),
              (std::vector<std::string>{"JefeCastro", "GuardiaPuerta", "ArquerosMuralla",
                                        "ArquerosTorre"}));
    // JefeCastro is in the list although the Roman player cannot see it, which shows that
    // visibility does not filter this search.
    EXPECT_FALSE(enemigos[0]->EsVisiblePara(romanos->DarJugador()));

    BuscarEnemigosLibresEnZona(castro->zona, barbaros, &mundo, &enemigos);
    EXPECT_TRUE(enemigos.empty()) << "no Roman stands in the fort";
    cohorte->PonerPosicion(CrearVector3(49.0f, 0.0f, 47.0f), true, -1, false);
    BuscarEnemigosLibresEnZona(castro->zona, barbaros, &mundo, &enemigos);
    EXPECT_EQ(enemigos, std::vector<CTropa*>{cohorte});

    // A summoned animal is nobody's enemy to search for.
    cohorte->PonerFlags(cohorte->DarFlags() | FLAG_TROPA_SIN_RESALTE);
    BuscarEnemigosLibresEnZona(castro->zona, barbaros, &mundo, &enemigos);
    EXPECT_TRUE(enemigos.empty());
    // Clears just this bit and keeps the troop's other flags. The search that follows puts the
    // cohort back in the list, so the calls with null arguments have something to leave untouched.
    cohorte->PonerFlags(cohorte->DarFlags() & ~uint32_t(FLAG_TROPA_SIN_RESALTE));
    BuscarEnemigosLibresEnZona(castro->zona, barbaros, &mundo, &enemigos);

    // Without a zone, side or world the list stays as it was.
    BuscarEnemigosLibresEnZona(nullptr, barbaros, &mundo, &enemigos);
    BuscarEnemigosLibresEnZona(castro->zona, nullptr, &mundo, &enemigos);
    BuscarEnemigosLibresEnZona(castro->zona, barbaros, nullptr, &enemigos);
    EXPECT_EQ(enemigos, std::vector<CTropa*>{cohorte});
    EXPECT_FALSE(EsTropaEnemigaLibre(barbaros, nullptr));
}

TEST_F(HerramientasTropaIATest, ResettingOrdersEmptiesTheQueue) {
    CTropa* cohorte = BuscarTropa("Romanos", "PrimeraCohorte");
    ASSERT_NE(cohorte, nullptr);
    CControlTropa& control = cohorte->DarControl();
    // Two orders are queued so that removing just the first would not be enough to pass.
    control.EncolarOrden(CControlTropa::Registro(3, cohorte->DarPosicion2D(), 0));
    control.EncolarOrden(CControlTropa::Registro(3, cohorte->DarPosicion2D(), 0));
    ResetearOrdenesTropa(cohorte, true);
    EXPECT_EQ(control.DarNumOrdenesEnCola(), 0);
    // A null troop must be accepted; the call passes by returning.
    ResetearOrdenesTropa(nullptr, false);
}

TEST_F(HerramientasTropaIATest, ResettingOrdersLeavesTheRouteOnlyWhenAsked) {
    CTropa* vigias = BuscarTropa("Barbaros", "Vigias");
    ASSERT_NE(vigias, nullptr);
    CCerebroTropa* cerebro = vigias->DarCerebro();
    ASSERT_NE(cerebro, nullptr);
    vigias->DarControl().Parar();
    TVector2D punto;
    float rumbo = 0.0f;
    uint8_t lejos = 0;
    // The point, heading and distance flag are filled only because the call needs somewhere to
    // write them. What matters here is the result 0, without which the checks on the route would
    // start from nothing.
    ASSERT_EQ(cerebro->SeguirRutaPorNombre("RondaVado", 1, 0.0f, &punto, &rumbo, &lejos), 0);
    ASSERT_TRUE(cerebro->SigueRuta());

    // Stopped, the troop keeps its route to take up again; asked to, it drops it.
    ResetearOrdenesTropa(vigias, false);
    EXPECT_NE(cerebro->DarRuta(), nullptr);
    EXPECT_NE(cerebro->DarEstadoRuta(), 0);
    // The dropping call comes second because it cannot be undone: one started route serves both
    // halves of the test this way.
    ResetearOrdenesTropa(vigias, true);
    EXPECT_EQ(cerebro->DarRuta(), nullptr);
    EXPECT_EQ(cerebro->DarEstadoRuta(), 0);
}

}  // namespace
