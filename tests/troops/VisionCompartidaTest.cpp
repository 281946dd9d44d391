// Allies sharing one visibility map and splitting it again, and the debug switch that uncovers
// the whole terrain.
#include <gtest/gtest.h>

#include "tests/troops/VisionPrueba.h"

namespace {

// Three civilizations each get one troop with a sight radius of 6, standing 15 cells apart on the
// same row. No two troops see a common cell, so a 0x81 in a map tells which troop was counted into
// it. Only a is local, so the terrain is expected to show what the map held by a shows. The maps
// are made after the civilizations and before the first ActualizarVision, which counts each troop
// into its own side's map.
class VisionCompartidaTest : public VisionPrueba {
protected:
    void SetUp() override {
        VisionPrueba::SetUp();
        a = Civilizacion(0, 0, true);
        b = Civilizacion(1, 1);
        c = Civilizacion(2, 2);
        CrearMapas();
        tropaA = Tropa(a, 5.5f, 5.5f);
        tropaB = Tropa(b, 20.5f, 5.5f);
        tropaC = Tropa(c, 35.5f, 5.5f);
        for (CTropa* tropa : {tropaA, tropaB, tropaC}) {
            tropa->ActualizarVision();
        }
    }
    // Gives the map made for that index, whichever side uses it now; comparing it with a
    // civilization's DarMapaVisibilidad shows who shares with whom.
    CMapaVisibilidad* Mapa(int indice) { return mundo.DarMapaVisibilidad(indice); }

    CCivilizacion* a = nullptr;
    CCivilizacion* b = nullptr;
    CCivilizacion* c = nullptr;
    CTropa* tropaA = nullptr;
    CTropa* tropaB = nullptr;
    CTropa* tropaC = nullptr;
};

TEST_F(VisionCompartidaTest, TwoAlliesMakingAThirdOneAnAllyEndOnTheFirstOnesMap) {
    mundo.CompartirVisibilidad(a, b, true);
    EXPECT_EQ(b->DarMapaVisibilidad(), Mapa(0));
    EXPECT_EQ(Mapa(0)->DarCelda(20, 5), 0x81) << "b's troop revealed into the shared map";
    EXPECT_EQ(Mapa(0)->DarCelda(5, 5), 0x81);
    // b already uses Mapa(0), so what it passes on to c is that map and not Mapa(1).
    mundo.CompartirVisibilidad(b, c, true);
    for (CCivilizacion* civilizacion : {a, b, c}) {
        EXPECT_EQ(civilizacion->DarMapaVisibilidad(), Mapa(0));
    }
    for (int x : {5, 20, 35}) {
        EXPECT_EQ(Mapa(0)->DarCelda(x, 5), 0x81) << "every troop once, x " << x;
    }
    EXPECT_TRUE(terreno.Revelada(35, 5)) << "the local player's map is the shared one";
}

TEST_F(VisionCompartidaTest, WithoutRebuildingOnlyTheMapsChangeHands) {
    mundo.CompartirVisibilidad(c, b, false);
    EXPECT_EQ(b->DarMapaVisibilidad(), Mapa(2));
    EXPECT_EQ(Mapa(2)->DarCelda(20, 5), 0x00);
    // With false as the last argument b's troop is not moved over: its count stays in the map b
    // has just left.
    EXPECT_EQ(Mapa(1)->DarCelda(20, 5), 0x81);
}

TEST_F(VisionCompartidaTest, BreakingAnAllianceOfThreeReturnsEachToItsMap) {
    mundo.CompartirVisibilidad(a, b, true);
    mundo.CompartirVisibilidad(a, c, true);
    // a is the one leaving, and it keeps Mapa(0) because that is its own. The two left behind stay
    // together on b's map.
    mundo.SepararVisibilidad(a);
    EXPECT_EQ(a->DarMapaVisibilidad(), Mapa(0));
    EXPECT_EQ(b->DarMapaVisibilidad(), Mapa(1));
    EXPECT_EQ(c->DarMapaVisibilidad(), Mapa(1));
    EXPECT_EQ(Mapa(0)->DarCelda(5, 5), 0x81);
    // The cell reads 0x00 and not a fade value, so a's map is built anew and not merely rid of b's
    // viewer.
    EXPECT_EQ(Mapa(0)->DarCelda(20, 5), 0x00);
    EXPECT_EQ(Mapa(1)->DarCelda(20, 5), 0x81);
    EXPECT_EQ(Mapa(1)->DarCelda(35, 5), 0x81);
    EXPECT_EQ(Mapa(1)->DarCelda(5, 5), 0x00);
    EXPECT_FALSE(terreno.Revelada(20, 5)) << "the local player no longer sees b's sight";
    EXPECT_TRUE(terreno.Revelada(5, 5));

    mundo.SepararVisibilidad(a);
    EXPECT_EQ(a->DarMapaVisibilidad(), Mapa(0)) << "alone already: nothing happens";
    EXPECT_EQ(Mapa(0)->DarCelda(5, 5), 0x81);
}

TEST_F(VisionCompartidaTest, CoveringTheTerrainKeepsWhatTheLocalPlayerSees) {
    mundo.ConmutarTerrenoDescubierto(true);
    EXPECT_EQ(terreno.ContarReveladas(), kLado * kLado);
    mundo.ConmutarTerrenoDescubierto(false);
    EXPECT_TRUE(terreno.Revelada(5, 5));
    EXPECT_FALSE(terreno.Revelada(20, 5));
    // The total equals the cells of a's troop alone, so nothing uncovered by the switch is left
    // over.
    EXPECT_EQ(terreno.ContarReveladas(), tropaA->DarCeldasVision().DarNumElementos());
}

TEST_F(VisionCompartidaTest, CoveringWithoutALocalSideIsNotDone) {
    // With no local side there is no sight to cover the terrain back to, so all 40 x 40 cells stay
    // uncovered.
    a->PonerLocal(false);
    mundo.ConmutarTerrenoDescubierto(true);
    mundo.ConmutarTerrenoDescubierto(false);
    EXPECT_EQ(terreno.ContarReveladas(), kLado * kLado);
}

}  // namespace
