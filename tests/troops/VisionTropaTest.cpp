// A troop's vision: counting viewers into its side's map and withdrawing them, how long withdrawn
// cells stay shown, lit zones, flyers, the debug switch that shows everything, and the troop's
// highlight and camera-view test.
#include <functional>

#include <gtest/gtest.h>

#include "map/IRenderContext.h"
#include "movement/presentation/DepuracionTropa.h"
#include "tests/troops/VisionPrueba.h"

namespace {

// A camera whose view holds the points a test says.
class CContextoVistaPrueba : public IRenderContext {
public:
    void DibujarLinea3D(const TVector3&, const TVector3&, uint32_t) override { dibujos++; }
    void DibujarCirculo3D(const TVector3&, float, const TCuaternion&, uint32_t) override {
        dibujos++;
    }
    void DibujarPoligono3D(int, const TVector3*, uint32_t) override {}
    bool DarRayoPantalla(float, float, TVector3*, TVector3*) const override { return false; }
    // Each call is counted, so a test can tell a projection that was skipped from one that found
    // the point out of view.
    bool ProyectarPunto(const TVector3&, TPuntoPantalla*) const override {
        proyecciones++;
        return enVista;
    }

    bool enVista = false;
    mutable int proyecciones = 0;
    int dibujos = 0;
};

class VisionTropaTest : public VisionPrueba {
protected:
    // The map pointer is fetched after CrearMapas, since that call makes and links the maps. Roma
    // is the local side, so its map is the one the terrain follows.
    void SetUp() override {
        VisionPrueba::SetUp();
        roma = Civilizacion(0, 0, true);
        galia = Civilizacion(1, 1);
        CrearMapas();
        mapa = roma->DarMapaVisibilidad();
    }
    // Ages the map until the terrain covers the cell; the ticks it took.
    int TicksHastaOcultar(int x, int z) {
        // Counting starts at 1, so a result of 1 means the first ageing step covered the cell. The
        // limit keeps a cell that is never covered from hanging the test.
        for (int tick = 1; tick <= 30; tick++) {
            mapa->Actualizar(0);
            if (!terreno.Revelada(x, z)) {
                return tick;
            }
        }
        return -1;
    }

    CCivilizacion* roma = nullptr;
    CCivilizacion* galia = nullptr;
    CMapaVisibilidad* mapa = nullptr;
};

TEST_F(VisionTropaTest, ViewersCountInAndTheLastOneLeavesTheCellFading) {
    CTropa* una = Tropa(roma, 10.5f, 10.5f);
    CTropa* otra = Tropa(roma, 12.5f, 10.5f);
    una->ActualizarVision();
    otra->ActualizarVision();
    // Cell 11 lies one step from both troops. The high bit marks a cell with viewers and the low
    // seven bits count them, so two viewers give 0x82.
    EXPECT_EQ(Celda(roma, 11, 10), 0x82);
    EXPECT_TRUE(terreno.Revelada(11, 10));
    EXPECT_EQ(una->DarRadioVision(), 6);

    una->QuitarVision(false);
    EXPECT_EQ(Celda(roma, 11, 10), 0x81);
    EXPECT_EQ(una->DarCeldasVision().DarNumElementos(), 0);
    otra->QuitarVision(false);
    // When the last viewer leaves, the high bit goes and the low bits change meaning: they now
    // hold the fade left, here 2, and the terrain still shows the cell.
    EXPECT_EQ(Celda(roma, 11, 10), 0x02);
    EXPECT_TRUE(terreno.Revelada(11, 10));
    const int ticks = TicksHastaOcultar(11, 10);
    // A fade of 1 is held to at most 7 ticks in the lit zones test, so a fade of 2 has to last at
    // least 8.
    EXPECT_GE(ticks, 8);
    EXPECT_LE(ticks, 14);

    // The first withdrawal emptied the troop's cell list, so this one has no cells to touch and
    // cannot start a new fade.
    otra->QuitarVision(false);
    EXPECT_EQ(Celda(roma, 11, 10), 0x00) << "a second withdrawal changes nothing";
}

TEST_F(VisionTropaTest, AMovingTroopLeavesItsOldCellsFadingFourFlyersTwo) {
    CTropa* tropa = Tropa(roma, 10.5f, 10.5f);
    tropa->ActualizarVision();
    tropa->PonerPosicion3D(CrearVector3(30.5f, 0.0f, 30.5f));
    // No explicit withdrawal is needed: finding the troop elsewhere, the update takes its old
    // cells out and counts the new ones in. The move of 20 cells on each axis is longer than two
    // radii of 6, so the two sights share no cell.
    tropa->ActualizarVision();
    EXPECT_EQ(Celda(roma, 10, 10), 0x04);
    EXPECT_EQ(Celda(roma, 30, 30), 0x81);

    // The flyers belong to galia, whose separate map keeps the fade just left at the same cell of
    // roma's map out of the result.
    CTropa* pajaro = Tropa(galia, 10.5f, 10.5f, 2, "AGUILA");
    pajaro->ActualizarVision();
    // A second update without a move must not count the troop twice, or the cell would read 0x82.
    pajaro->ActualizarVision();
    EXPECT_EQ(Celda(galia, 10, 10), 0x81);
    pajaro->QuitarVision(true);
    EXPECT_EQ(Celda(galia, 10, 10), 0x02);
}

TEST_F(VisionTropaTest, TheCountStopsAt127Viewers) {
    // 0xFE is the high bit plus 126 viewers, so the next troop brings the count to 127, the most
    // seven bits can hold.
    mapa->PonerCelda(5, 5, 0xFE);
    CTropa* tropa = Tropa(roma, 5.5f, 5.5f);
    tropa->ActualizarVision();
    EXPECT_EQ(Celda(roma, 5, 5), 0xFF);
    CTropa* otra = Tropa(roma, 5.5f, 5.5f);
    otra->ActualizarVision();
    EXPECT_EQ(Celda(roma, 5, 5), 0xFF) << "never wraps into an unseen cell";
    // The viewer that did not fit was not remembered: the withdrawal takes one from 127, leaving
    // 126.
    otra->QuitarVision(false);
    EXPECT_EQ(Celda(roma, 5, 5), 0xFE);
}

TEST_F(VisionTropaTest, AFlyingTroopOfOneSoldierSeesFromTheSoldier) {
    struct Caso {
        int soldados;
        int xVision;
    };
    for (const Caso& caso : {Caso{1, 20}, Caso{2, 10}}) {
        CTropa* tropa = Tropa(roma, 10.5f, 10.5f, caso.soldados, "AGUILA");
        // Only the soldier is moved, to cell 20, while the troop stays at 10. The first cell seen
        // then tells which of the two positions the sight was taken from.
        tropa->DarUnidad(0)->PonerPosicion3D(CrearVector3(20.5f, 0.0f, 20.5f));
        tropa->ActualizarVision();
        ASSERT_GT(tropa->DarCeldasVision().DarNumElementos(), 0);
        // The list begins with the cell the troop looks from: 20 for the lone soldier, 10 for the
        // troop of two.
        EXPECT_EQ(tropa->DarCeldasVision()[0], EmpaquetarCelda(caso.xVision, caso.xVision))
            << caso.soldados << " soldiers";
        tropa->QuitarVision(false);
    }
}

TEST_F(VisionTropaTest, WhileEverythingIsShownATroopNeitherRevealsNorWithdraws) {
    CTropa* tropa = Tropa(roma, 10.5f, 10.5f);
    tropa->ActualizarVision();
    // Both bits are needed for the switch to act; the end of the test leaves only the second one
    // on and vision works normally again.
    modo.depuracion = DEPURACION_ACTIVA | DEPURACION_VER_TODO;
    tropa->QuitarVision(false);
    EXPECT_EQ(Celda(roma, 10, 10), 0x81);
    // The list has to survive the refused withdrawal, because it is the record of which cells the
    // troop is still counted in.
    EXPECT_GT(tropa->DarCeldasVision().DarNumElementos(), 0);
    tropa->PonerPosicion3D(CrearVector3(30.5f, 0.0f, 30.5f));
    tropa->ActualizarVision();
    EXPECT_EQ(Celda(roma, 30, 30), 0x00);
    modo.depuracion = DEPURACION_VER_TODO;
    tropa->QuitarVision(false);
    // The troop now stands at 30, yet the cells around 10 are the ones withdrawn: the withdrawal
    // goes by the stored list and not by the position.
    EXPECT_EQ(Celda(roma, 10, 10), 0x02) << "the switch needs debugging on";
}

TEST_F(VisionTropaTest, LitZonesRemovedByNameFadeOneExpiredOnesTwo) {
    // The two zones differ in how they end: the named one has a time of -1 and is removed by hand,
    // the nameless one has a time of 1 and runs out at the first Actualizar of its side.
    ASSERT_TRUE(roma->IluminarZona(CrearVector3(10.5f, 0.0f, 10.5f), 3, -1, false, "faro"));
    ASSERT_TRUE(roma->IluminarZona(CrearVector3(30.5f, 0.0f, 30.5f), 3, 1, false, nullptr));
    EXPECT_EQ(Celda(roma, 12, 10), 0x81);
    EXPECT_TRUE(terreno.Revelada(12, 10)) << "the local side's zone shows its cells";
    EXPECT_EQ(Celda(roma, 32, 30), 0x81);

    // The zone was lit as "faro", so the name is compared without regard to case.
    roma->QuitarZonaIluminada("FARO");
    EXPECT_EQ(Celda(roma, 12, 10), 0x01);
    EXPECT_LE(TicksHastaOcultar(12, 10), 7);
    // The ticks spent ageing the map above did not touch the second zone, as its time is counted
    // by its civilization and not by the map. Its cells start to fade only here.
    roma->Actualizar();
    EXPECT_EQ(roma->DarZonasIluminadas().DarNumElementos(), 0);
    EXPECT_EQ(Celda(roma, 32, 30), 0x02);
}

TEST_F(VisionTropaTest, AZoneIsRemovedByItsPlaceRadiusAndFlag) {
    const TVector3 centro = CrearVector3(10.5f, 0.0f, 10.5f);
    ASSERT_TRUE(roma->IluminarZona(centro, 3, -1, true, nullptr));
    // Each of these three calls differs from the zone in one thing, the flag, the radius or the
    // place by 0.1, and none may remove it.
    roma->QuitarZonaIluminadaEn(centro, 3, false);
    roma->QuitarZonaIluminadaEn(centro, 4, true);
    roma->QuitarZonaIluminadaEn(CrearVector3(10.6f, 0.0f, 10.5f), 3, true);
    ASSERT_EQ(roma->DarZonasIluminadas().DarNumElementos(), 1);
    // The place is compared with a small tolerance: a height off by 0.0000001 still matches, where
    // 0.1 above did not.
    roma->QuitarZonaIluminadaEn(CrearVector3(10.5f, 0.0000001f, 10.5f), 3, true);
    EXPECT_EQ(roma->DarZonasIluminadas().DarNumElementos(), 0);
    EXPECT_EQ(Celda(roma, 10, 10), 0x01);
}

TEST_F(VisionTropaTest, RebuildingAfterAResetCountsTroopsAndZonesAgain) {
    CTropa* tropa = Tropa(roma, 10.5f, 10.5f);
    tropa->ActualizarVision();
    ASSERT_TRUE(roma->IluminarZona(CrearVector3(10.5f, 0.0f, 10.5f), 2, -1, false, nullptr));
    EXPECT_EQ(Celda(roma, 10, 10), 0x82);
    // The map has to be cleared before the recount. Added on top of the old count, the troop and
    // the zone would give 0x84.
    mundo.ReiniciarVisibilidad(true, false);
    EXPECT_EQ(Celda(roma, 10, 10), 0x82) << "cleared, then the troop and the zone reveal again";
    // The last viewer to leave decides the fade. The troop takes the cell from 0x82 to 0x81, then
    // the zone takes it to 0x01; in the opposite order the troop's longer fade would remain.
    roma->RehacerVision(false, false, false);
    EXPECT_EQ(Celda(roma, 10, 10), 0x01) << "the troop withdraws first, the zone last, fading 1";
    EXPECT_EQ(tropa->DarCeldasVision().DarNumElementos(), 0);
}

TEST_F(VisionTropaTest, AHighlightNeedsATroopWithoutATarget) {
    CTropa* tropa = Tropa(roma, 10.5f, 10.5f);
    CTropa* enemiga = Tropa(galia, 20.5f, 10.5f);
    tropa->Resaltar(true);
    EXPECT_NE(tropa->DarMarcas() & kMarcaResaltadaTick, 0u);
    // The mark lasts until the troop's next Actualizar, so a lasting highlight has to be asked for
    // again every tick.
    tropa->Actualizar();
    EXPECT_EQ(tropa->DarMarcas() & kMarcaResaltadaTick, 0u) << "for this tick only";
    tropa->PonerObjetivo(enemiga);
    tropa->Resaltar(true);
    EXPECT_EQ(tropa->DarMarcas() & kMarcaResaltadaTick, 0u);
    // The target is cleared first, so that it cannot be what refuses the highlight in the check of
    // the flag.
    tropa->PonerObjetivo(nullptr);
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_SIN_RESALTE);
    tropa->Resaltar(false);
    EXPECT_EQ(tropa->DarMarcas() & kMarcaResaltadaTick, 0u);
}

TEST_F(VisionTropaTest, ATroopOutOfViewIsProjectedEveryThirdCallUntilItIsBack) {
    CTropa* tropa = Tropa(roma, 10.5f, 10.5f);
    CContextoVistaPrueba contexto;
    // The returned value says whether this call projected the troop, not whether the troop is in
    // view: it is true on calls 1, 4 and 7 although the context answers false. What the projection
    // found is kept for EstaEnVista.
    const bool esperados[] = {true, false, false, true, false, false, true};
    for (bool esperado : esperados) {
        EXPECT_EQ(tropa->ComprobarEnVista(&contexto), esperado);
    }
    EXPECT_EQ(contexto.proyecciones, 3);
    EXPECT_FALSE(tropa->EstaEnVista());
    // Coming back into view is not noticed at once: the two calls still to be skipped after the
    // last miss go by first, and the third one projects.
    contexto.enVista = true;
    EXPECT_FALSE(tropa->ComprobarEnVista(&contexto));
    EXPECT_FALSE(tropa->ComprobarEnVista(&contexto));
    EXPECT_TRUE(tropa->ComprobarEnVista(&contexto));
    EXPECT_TRUE(tropa->EstaEnVista());
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(tropa->ComprobarEnVista(&contexto)) << "in view: every call";
    }
    // 3 projections while out of view, 1 that finds the troop again and 3 in view make 7.
    EXPECT_EQ(contexto.proyecciones, 7);
}

TEST_F(VisionTropaTest, ATroopsBaseMaskIsItsSidesAndItIsVisibleThroughItsSoldiers) {
    CTropa* enemiga = Tropa(galia, 30.5f, 30.5f);
    mundo.RefrescarVisibilidadTropas();
    EXPECT_NE(enemiga->DarMascaraVisibilidad() & galia->DarMascara(), 0u);
    // The soldier's mask is set by hand after the refresh, which shows that the question is
    // answered from the soldiers' masks and not from the troop's own.
    enemiga->DarUnidad(0)->PonerMascaraVisibilidad(0);
    EXPECT_FALSE(enemiga->AlgunaUnidadVisiblePara(0));
    enemiga->DarUnidad(0)->PonerMascaraVisibilidad(0x1);
    EXPECT_TRUE(enemiga->AlgunaUnidadVisiblePara(0));
    // The masks have 32 bits, so player 40 has none; the answer must be false and not the bit of
    // some other player.
    EXPECT_FALSE(enemiga->AlgunaUnidadVisiblePara(40)) << "no such player";
    modo.depuracion = DEPURACION_ACTIVA | DEPURACION_VER_TODO;
    // The soldier's mask holds only player 0, so the true for player 5 comes from the debug switch
    // alone.
    EXPECT_TRUE(enemiga->AlgunaUnidadVisiblePara(5));
}

// A soldier standing still is seen through every change of the maps around him: a viewer
// counted in, its withdrawal leaving the cell fading, the fade running out, and a third side
// taking the map of his own.
TEST_F(VisionTropaTest, AStandingSoldierIsSeenAsTheMapsChangeAroundHim) {
    CCivilizacion* germania = Civilizacion(2, 2);
    CTropa* enemiga = Tropa(galia, 30.5f, 30.5f);
    // This local hides the fixture's soldado, which is the type definition and not a soldier.
    CUnidad* soldado = enemiga->DarUnidad(0);
    const uint32_t suya = galia->DarMascara();
    const uint32_t conRoma = suya | roma->DarMascara();
    // Runs as many ageing steps as there are phases, enough for the fade of 1 left by the step
    // before it to end.
    auto envejecer = [&] {
        for (int tick = 0; tick < kFasesVisibilidad; tick++) {
            mapa->Actualizar(0);
        }
    };
    // For each change, the exact mask the soldier must have afterwards, and whether he is marked
    // as shown, which here goes along with roma, the local side, seeing him.
    struct Paso {
        const char* nombre;
        std::function<void()> cambio;
        uint32_t mascara;
        bool mostrado;
    };
    // The order matters: every step starts from the maps the one before it left. The withdrawal
    // needs the viewer counted in, and the fade needs the withdrawal.
    const Paso pasos[] = {
        {"only his own side", [] {}, suya, false},
        {"a viewer counted in", [&] { mapa->PonerCelda(30, 30, SumarVisor(0)); }, conRoma, true},
        {"the viewer withdrawn",
         [&] { mapa->PonerCelda(30, 30, RestarVisor(mapa->DarCelda(30, 30), 1)); }, conRoma,
         true},
        {"the fade run out", envejecer, suya, false},
        {"his side's map shared",
         [&] { germania->PonerMapaVisibilidad(galia->DarMapaVisibilidad()); },
         suya | germania->DarMascara(), false},
    };
    for (const Paso& paso : pasos) {
        paso.cambio();
        // Changing a map does not touch the soldiers; their masks and marks are brought up to date
        // by this refresh.
        mundo.RefrescarVisibilidadTropas();
        EXPECT_EQ(soldado->DarMascaraVisibilidad(), paso.mascara) << paso.nombre;
        EXPECT_EQ((soldado->DarMarcasVista() & MARCA_VISTA_MOSTRADA) != 0, paso.mostrado)
            << paso.nombre;
    }
}

TEST_F(VisionTropaTest, TheFrameStepFollowsATroopOnlyWhileThePointerHighlightsIt) {
    CTropa* tropa = Tropa(roma, 10.5f, 10.5f);
    CDepuracionTropa* cuerpo = tropa->DarCuerpoDepuracion();
    ASSERT_NE(cuerpo, nullptr);
    // The debug body is updated after each move so that it has a previous and a current position
    // to step between.
    auto mover = [&](float x) {
        tropa->PonerPosicion3D(CrearVector3(x, 0.0f, 10.5f));
        cuerpo->Actualizar();
    };
    mover(12.5f);
    const float quieta = cuerpo->DarPosicionDibujo().x;
    tropa->ActualizarInterpolado(0.5f, 0.0f);
    EXPECT_EQ(cuerpo->DarPosicionDibujo().x, quieta) << "not highlighted: no step";

    // The request only becomes marks at the troop's next Actualizar. It sets more than one bit:
    // one lasts for a frame, the other for the tick.
    tropa->PonerPeticionResalte(1);
    tropa->Actualizar();
    ASSERT_EQ(tropa->DarMarcas() & kMarcaResaltePuntero, kMarcaResaltePuntero);
    mover(14.5f);
    tropa->ActualizarInterpolado(0.5f, 0.0f);
    // Halfway from 12.5 to 14.5 is 13.5. The later step with 0.25 gives 12.5 + 0.25 x 2 = 13.0, so
    // each step is measured from the previous position and not from the last one drawn.
    EXPECT_FLOAT_EQ(cuerpo->DarPosicionDibujo().x, 13.5f);
    EXPECT_EQ(tropa->DarMarcas() & kMarcaResaltePuntero, 0x8u) << "this frame's mark ends";
    tropa->ActualizarInterpolado(0.25f, 0.0f);
    EXPECT_FLOAT_EQ(cuerpo->DarPosicionDibujo().x, 13.0f) << "the other mark lasts the tick";
}

TEST_F(VisionTropaTest, ATroopDrawsItsDebugViewOnlyUnderTheDebugSwitches) {
    CTropa* tropa = Tropa(roma, 10.5f, 10.5f, 2);
    CContextoVistaPrueba contexto;
    // The troop is kept in view, so only the debug switches can be the reason why nothing is
    // drawn.
    contexto.enVista = true;
    // No switch at all, then each of the two on its own: none of these is enough.
    for (uint32_t depuracion : {0u, uint32_t{DEPURACION_CRITTERS}, uint32_t{DEPURACION_ACTIVA}}) {
        modo.depuracion = depuracion;
        tropa->DibujarDepuracion(&contexto);
    }
    EXPECT_EQ(contexto.dibujos, 0);
    modo.depuracion = DEPURACION_ACTIVA | DEPURACION_CRITTERS;
    tropa->DibujarDepuracion(&contexto);
    EXPECT_GT(contexto.dibujos, 0);
}

TEST_F(VisionTropaTest, ATroopHasAnActiveSoldierWhileOneOfItsControllersIsActive) {
    EXPECT_TRUE(Tropa(roma, 10.5f, 10.5f, 2)->AlgunaUnidadActiva());
    EXPECT_FALSE(Tropa(roma, 12.5f, 10.5f, 0)->AlgunaUnidadActiva()) << "no soldiers";
}

}  // namespace
