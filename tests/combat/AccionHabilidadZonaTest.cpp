// The wolves called out of a forest: where the forest is looked for, what the mana buys, and
// where the wolves' troop appears.
#include <cmath>

#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "combat/actions/AccionCriaturasBosque.h"
#include "defs/DefFormacion.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/MovimientoTropa.h"
#include "tests/combat/AccionHabilidadPrueba.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Places forest cells on the map and checks the search that finds them, then runs the summoning of
// wolves from its start to the new troop. The start looks for a forest near the target and is
// refused without one. The first update turns mana into a number of wolves, a prayer follows, and
// the last update adds their troop to the summoner's civilization. The range and the price per
// wolf set in SetUp are what the expected numbers below are based on.
class AccionHabilidadZonaTest : public AccionHabilidadPrueba {
protected:
    void SetUp() override {
        AccionHabilidadPrueba::SetUp();
        criaturas = Habilidad("CRIATURAS_BOSQUE");
        criaturas->rangoMaximo = 4.0f;
        // The price of one wolf, as an absolute 100 mana.
        criaturas->minimoMana = Valor(true, 100.0f, 0);
    }
    void Bosque(int x, int z, uint32_t terreno = BOSQUE_LIGERO) {
        TCasillaLogica casilla;
        casilla.palabra[0] = PonerTipoTerreno(0, terreno);
        // PonerCasilla takes the row first, so z goes before x; swapping them would put the forest
        // on the mirrored cell.
        mundo.DarMapa().PonerCasilla(z, x, casilla);
    }

    TDefHabilidad* criaturas = nullptr;
};

TEST_F(AccionHabilidadZonaTest, TheNearestForestIsTheOwnCellOrTheFirstOfGrowingRings) {
    const TVector2D punto = CrearVector2D(10.5f, 10.5f);
    TVector2D bosque;
    EXPECT_FALSE(mundo.DarMapa().BuscarBosqueCercano(punto, 4, &bosque));
    Bosque(13, 10, BOSQUE_CERRADO);
    // The cell is at x = 13 and the point's own at x = 10, three rings out, so a limit of 2 misses
    // it and a limit of 3 includes it.
    EXPECT_FALSE(mundo.DarMapa().BuscarBosqueCercano(punto, 2, &bosque)) << "3 rings away";
    ASSERT_TRUE(mundo.DarMapa().BuscarBosqueCercano(punto, 3, &bosque));
    // What comes back is the centre of the cell and not its corner.
    EXPECT_FLOAT_EQ(bosque.x, 13.5f);
    // One ring out, so it is found before the forest at ring 3, which is still there. The light
    // and the closed kind both count as forest.
    Bosque(9, 9);
    ASSERT_TRUE(mundo.DarMapa().BuscarBosqueCercano(punto, 3, &bosque));
    EXPECT_FLOAT_EQ(bosque.x, 9.5f);
    // The point's own cell is looked at before any ring.
    Bosque(10, 10);
    ASSERT_TRUE(mundo.DarMapa().BuscarBosqueCercano(punto, 3, &bosque));
    EXPECT_FLOAT_EQ(bosque.x, 10.5f) << "its own cell";
}

TEST_F(AccionHabilidadZonaTest, WolvesAreRefusedWithoutAForestNearTheTargetOrAgainstOneOnAWall) {
    CAccionCriaturasBosque accion;
    EXPECT_EQ(accion.Iniciar(tropa, enemiga), 1);
    EXPECT_FALSE(accion.EstaInicializada());
    // Three columns from the target at x = 15, inside the range of 4, so from here on the wall is
    // the only reason left to refuse.
    Bosque(12, 10);
    CMuralla muralla;
    ASSERT_NE(enemiga->DarMovimiento(), nullptr);
    enemiga->DarMovimiento()->PonerMuralla(&muralla);
    EXPECT_EQ(accion.Iniciar(tropa, enemiga), 1) << "the target stands on a wall";
    EXPECT_FALSE(accion.EstaInicializada());
    // Taken off so that the last start can succeed, and before the local wall goes out of scope.
    enemiga->DarMovimiento()->PonerMuralla(nullptr);
    EXPECT_EQ(accion.Iniciar(tropa, enemiga), 0);
}

TEST_F(AccionHabilidadZonaTest, TheManaBuysWolvesThatComeOutBehindTheForestFacingTheTarget) {
    CDefinicionesTropaPrueba::Unidad("LOBO", "LOBO", -1, "CUADRO");
    // The wolves bite, so that their attack has a weapon to take, and run in their formation.
    CDefFormacion* manada = BuscarDefFormacion("CUADRO");
    manada->armaCuerpoCuerpo = Arma("MORDISCO", 0.0f, 1.0f);
    manada->flags |= FLAG_CORRER;
    criaturas->flagsTipo |= FLAG_TIEMPO_VIDA;
    // These 50 ticks must turn up on the summoned troop's effect, which is how the wolves' stay is
    // limited.
    criaturas->tiempoVida = 50;
    criaturas->tiempoActivacion = 1;
    Bosque(12, 10);
    tropa->PonerMana(350);
    CAccionCriaturasBosque accion;
    ASSERT_EQ(accion.Iniciar(tropa, enemiga), 0);
    EXPECT_EQ(accion.DarPaso(), 1) << "within twice the range of the forest";
    EXPECT_FALSE(accion.Actualizar());
    // 350 mana at 100 each buys three whole wolves; 300 is spent and the remaining 50 stays with
    // the troop.
    EXPECT_EQ(accion.DarLobos(), 3);
    EXPECT_EQ(tropa->DarMana(), 50);
    // Saved between paying and the wolves' arrival, when the number bought is held by the action
    // alone.
    ComprobarIdaYVuelta(&accion);
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), 3);
    const int antes = propia->DarTropas().DarNumElementos();
    EXPECT_TRUE(accion.Actualizar());
    ASSERT_EQ(propia->DarTropas().DarNumElementos(), antes + 1) << "the wolves came";
    // The new troop is appended, so it is the last one in the civilization's list.
    const CTropa* lobos = propia->DarTropas().DarCola()->elemento;
    EXPECT_EQ(lobos->DarUnidades().DarNumElementos(), 3);
    // The forest point (12.5, 10.5) moved 0.15 away from the target at (15, 10).
    const float angulo = std::atan2(10.0f - 10.5f, 15.0f - 12.5f);
    EXPECT_NEAR(accion.DarPuntoBosque().x, 12.5f - 0.15f * std::cos(angulo), 1e-5f);
    EXPECT_NEAR(accion.DarPuntoBosque().z, 10.5f - 0.15f * std::sin(angulo), 1e-5f);
    EXPECT_NEAR(lobos->DarPosicion2D().x, accion.DarPuntoBosque().x, 1e-5f);
    EXPECT_NEAR(lobos->DarAngulo(), angulo, 1e-5f) << "facing the target";
    EXPECT_TRUE(lobos->EstaCorriendo());
    ASSERT_EQ(lobos->DarNumEfectos(), 1) << "the summons' effect";
    EXPECT_EQ(lobos->DarEfecto(0)->ticks, 50) << "they live their time";
    EXPECT_FLOAT_EQ(lobos->DarEfecto(0)->x, accion.DarPuntoBosque().x) << "and go back here";
    ASSERT_NE(lobos->DarComportamiento(), nullptr);
    EXPECT_EQ(lobos->DarComportamiento()->DarIdObjetivo(), enemiga->DarHandle())
        << "sent at the target";
}

TEST_F(AccionHabilidadZonaTest, AMinimumWorthNothingBuysNoWolfAndSpendsNothing) {
    // A price of 0 cannot divide the mana, so it buys nothing instead of an unlimited pack, and
    // the action goes on with no wolves.
    criaturas->minimoMana = Valor(true, 0.0f, 0);
    Bosque(12, 10);
    tropa->PonerMana(350);
    CAccionCriaturasBosque accion;
    ASSERT_EQ(accion.Iniciar(tropa, enemiga), 0);
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarLobos(), 0);
    EXPECT_EQ(tropa->DarMana(), 350);
}

}  // namespace
