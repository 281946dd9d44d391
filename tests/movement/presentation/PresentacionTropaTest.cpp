// A troop's overlays and body: banners planted and shown, icons placed, spread and drawn, the
// drawn position between ticks, the range ring and the debug view.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "map/Muralla.h"
#include "movement/presentation/DepuracionTropa.h"
#include "movement/presentation/IconosTropa.h"
#include "movement/presentation/PendonTropa.h"
#include "structures/TorreDefensa.h"
#include "tests/map/CaminosPrueba.h"
#include "tests/movement/TropaMovimientoPrueba.h"
#include "tests/movement/presentation/PresentacionPrueba.h"
#include "troops/Civilizacion.h"
#include "world/ContextoSerializacion.h"

namespace {

// Puts troops into a test world and checks what the recording screen, drawing context and icon
// table hold after a tick or a frame. Most tests stand a troop with Mostrada, set the mouse,
// Shift, selection or a target, run the overlay's own update or the table's Frame, and then read
// the result back. A changed condition shows up in the next such call, so each change is followed
// by one before it is checked. Icons and the body use the drawn position, which follows a moved
// troop through its ticks and an interpolated frame. Structures that a test holds as locals die
// before the fixture's troops do, so tests let go of them at the end.
class PresentacionTropaTest : public prueba::CPresentacionPrueba {
protected:
    // A defence tower at (20, 20) and a plain structure, with the tower's definition.
    void IniciarEstructuras(CTorreDefensa* torre, CEstructura* muro) {
        // The definition must be in the list under this name before the tower's Init, which is
        // handed the name and not the definition.
        auto* definicion = CrearDefinicion<TDefEstructura>();
        ASSERT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, "TORRE_PRUEBA");
        DarListaDefEstructuras()->Anyadir(definicion);
        ASSERT_EQ(torre->Init(CrearVector3(20.0f, 0.0f, 20.0f), 0.0f, "TORRE_PRUEBA", "", &mundo,
                              false),
                  0);
        ASSERT_EQ(torre->DarTipoEstructura(), TORRE_DEFENSA);
        // Init with the world alone names no definition, so this structure is not a defence tower
        // but still has a handle that a troop can target.
        ASSERT_EQ(muro->Init(&mundo), 0);
    }
};

// --- banners ---

TEST_F(PresentacionTropaTest, ATroopWithoutBannersDrawsNoLine) {
    CTropa* tropa = Mostrada(5.0f, 5.0f);
    // Shift and both debug flags are set before the first draw, so the empty banner list is what
    // keeps the line away. The second draw differs by one planted banner.
    Interfaz().shift = true;
    modo.depuracion = DEPURACION_ACTIVA | DEPURACION_VER_OCULTAS;
    tropa->DarPendon()->DibujarMundo(&contexto);
    EXPECT_TRUE(escenario.lineas.empty());
    // The -1 is the wall section's id and means that the banner stands on no wall.
    ASSERT_TRUE(tropa->PlantarPendon(CrearVector2D(9.0f, 9.0f), -1));
    tropa->DarPendon()->DibujarMundo(&contexto);
    ASSERT_EQ(escenario.lineas.size(), 1u);
    EXPECT_EQ(escenario.lineas[0].puntos.size(), 2u) << "the troop, then its banner";
    EXPECT_TRUE(escenario.lineas[0].noSeleccionada);
}

TEST_F(PresentacionTropaTest, ABannerStandsOnItsWallOrOnTheGround) {
    ASSERT_EQ(mundo.DarAlturasTerreno().Init(32, 32), 0);
    // One raised cell makes the ground under the banners differ from the rest of the map, so a
    // banner left at a fixed height would not match it.
    mundo.DarAlturasTerreno().PonerAlturaCasilla(9, 9, 2.5f);
    CTropa* tropa = Mostrada(5.0f, 5.0f);
    CPendonTropa* pendones = tropa->DarPendon();
    pendones->CrearPendon(9.0f, 9.0f, -1);
    pendones->CrearPendon(9.0f, 9.0f, 12345);  // no such wall section: the ground
    const auto* primero = pendones->DarPendones().DarCabeza();
    EXPECT_EQ(primero->elemento.posicion.y, mundo.DarAlturasTerreno().DarAltura(9.0f, 9.0f));
    EXPECT_EQ(primero->siguiente->elemento.posicion.y, primero->elemento.posicion.y);
    // The model is found through the id kept in the banner; that id is the link between the
    // troop's list and the visual world.
    auto* objeto = escenario.Objeto(primero->elemento.idModelo);
    ASSERT_NE(objeto, nullptr);
    EXPECT_EQ(escenario.modelos[0], kModeloPendon);
    EXPECT_EQ(objeto->animacion, 0);
    EXPECT_EQ(objeto->posicion.x, 9.0f);
}

TEST_F(PresentacionTropaTest, TheOlderOfTwoBannersUnderTheMouseIsHighlighted) {
    CTropa* tropa = Mostrada(5.0f, 5.0f);
    tropa->PonerSeleccionada(true);
    CPendonTropa* pendones = tropa->DarPendon();
    pendones->CrearPendon(20.0f, 20.0f, -1);
    pendones->CrearPendon(20.5f, 20.0f, -1);
    pendones->CrearPendon(30.0f, 30.0f, -1);
    // The screen shows ten pixels to a map unit, so the first two banners stand at x 200 and 205.
    // The mouse at 203 is 3 pixels from the first and 2 from the second, yet the older one is
    // highlighted: the order of planting decides, not the distance.
    Interfaz().raton = TPuntoRaton{203, 200};
    pendones->ActualizarFrame(&contexto, 0.5f);
    const auto* primero = pendones->DarPendones().DarCabeza();
    // The highlight is a pointer to the element inside the list, not a copy of the banner.
    ASSERT_EQ(pendones->DarResaltado(), &primero->elemento);
    EXPECT_EQ(escenario.Objeto(primero->elemento.idModelo)->objeto, 1);
    EXPECT_EQ(escenario.Objeto(primero->siguiente->elemento.idModelo)->objeto, 0);
    // The point need not be on the banner itself: (225, 210) lies 20 pixels across and 10 down
    // from the second banner at (205, 200) and still counts.
    EXPECT_TRUE(pendones->EstaBajoPunto(225.0f, 210.0f, &contexto));
    EXPECT_FALSE(pendones->EstaBajoPunto(240.0f, 200.0f, &contexto)) << "31 pixels off";

    // Removing the highlighted banner drops the highlight.
    EXPECT_EQ(pendones->QuitarPrimero(), 2);
    // The highlight pointed into the removed element, so it has to become null with the removal or
    // it would dangle. For the same reason primero must not be used from here on.
    EXPECT_EQ(pendones->DarResaltado(), nullptr);
    // Removal by place needs the position and the wall id given at planting. Of three banners, the
    // first went above and the one at (30, 30) goes here, which leaves the one at (20.5, 20).
    pendones->QuitarEn(30.0f, 30.0f, -1);
    EXPECT_EQ(pendones->DarPendones().DarNumElementos(), 1);
}

TEST_F(PresentacionTropaTest, AnUnselectedTroopsBannersDoNotWaveButShowWhileShiftIsHeld) {
    CTropa* tropa = Mostrada(5.0f, 5.0f);
    CPendonTropa* pendones = tropa->DarPendon();
    pendones->CrearPendon(9.0f, 9.0f, -1);
    auto* objeto = escenario.Objeto(pendones->DarPendones().DarCabeza()->elemento.idModelo);
    // Ticks and frames both run, so neither of the two paths that advance the animation may move
    // an unselected troop's banner.
    for (int i = 0; i < 3; i++) {
        pendones->ActualizarTick();
        pendones->ActualizarFrame(&contexto, 0.5f);
    }
    EXPECT_EQ(objeto->avanzado, 0u);
    modo.depuracion = DEPURACION_ACTIVA | DEPURACION_VER_OCULTAS;
    pendones->DibujarMundo(&contexto);
    EXPECT_FALSE(objeto->visible) << "without Shift";
    Interfaz().shift = true;
    pendones->DibujarMundo(&contexto);
    EXPECT_TRUE(objeto->visible);
    // The blocked flag wins over Shift, which is still held here.
    Interfaz().flags = INTERFAZ_BLOQUEADA;
    pendones->DibujarMundo(&contexto);
    EXPECT_FALSE(objeto->visible);

    // Selected, they wave a tick's worth of time per tick, split between frames.
    tropa->PonerSeleccionada(true);
    // Two ticks with no frame between them advance the model by one tick's time, because the
    // latest tick is still to be played out by its frames. The frame at 0.5 then adds half of it.
    pendones->ActualizarTick();
    pendones->ActualizarTick();
    EXPECT_EQ(objeto->avanzado, uint64_t(kMilisegundosTick));
    pendones->ActualizarFrame(&contexto, 0.5f);
    EXPECT_EQ(objeto->avanzado, uint64_t(kMilisegundosTick + kMilisegundosTick / 2));
}

TEST_F(PresentacionTropaTest, BannersAreTheSameWhetherOrNotTheirModelsCanBeMade) {
    CTropa* sinModelos = Mostrada(5.0f, 5.0f);
    CTropa* conModelos = Mostrada(6.0f, 5.0f);
    for (CTropa* tropa : {sinModelos, conModelos}) {
        // Model making fails for the first troop and works for the second, while both get the same
        // orders. The banner list is part of the troop's state and must not depend on what the
        // visual world manages to create.
        escenario.fallar = tropa == sinModelos;
        ASSERT_TRUE(tropa->PlantarPendon(CrearVector2D(9.0f, 9.0f), -1));
        ASSERT_TRUE(tropa->PlantarPendon(CrearVector2D(12.0f, 9.0f), 3));
        // Removing the banner at (9, 9) leaves the one at (12, 9) on wall section 3 as the head of
        // both lists, which is what gets compared below.
        tropa->QuitarPendon(CrearVector2D(9.0f, 9.0f), -1);
    }
    const TPendon& sin = sinModelos->DarPendon()->DarPendones().DarCabeza()->elemento;
    const TPendon& con = conModelos->DarPendon()->DarPendones().DarCabeza()->elemento;
    EXPECT_EQ(sinModelos->DarPendon()->DarPendones().DarNumElementos(), 1);
    EXPECT_EQ(conModelos->DarPendon()->DarPendones().DarNumElementos(), 1);
    EXPECT_EQ(sin.posicion.x, con.posicion.x);
    EXPECT_EQ(sin.idMuralla, con.idMuralla);
    // A banner whose model could not be made keeps -1 as its model id and stays in the list.
    EXPECT_EQ(sin.idModelo, -1);
}

// --- icons ---

TEST(BarrasIconoTest, StrengthBarColourAndFill) {
    const struct {
        float vida;
        uint32_t color;
    } casos[] = {{1.0f, 0xFF00FF00}, {0.5f, 0xFFFFFF00}, {0.75f, 0xFF7FFF00},
                 {0.25f, 0xFFFF7F00}, {0.0f, 0xFFFF0000}, {-1.0f, 0xFFFF0000}, {2.0f, 0xFF00FF00}};
    for (const auto& caso : casos) {
        // From full to half strength red rises while green stays full; below half green falls
        // while red stays full. At 0.75 red is half of 255, 127.5, cut to 0x7F, and at 0.25 green
        // is the same. Strengths outside 0 to 1 give the colour of the nearer end.
        EXPECT_EQ(ColorBarraFuerza(caso.vida), caso.color) << caso.vida;
    }
    // A bar from x 100 to 132 fills from 106 to 131: half is 118.5.
    EXPECT_EQ(FinRellenoBarra(100.0f, 132.0f, 0.5f), 118.5f);
    EXPECT_EQ(FinRellenoBarra(100.0f, 132.0f, 1.0f), 131.0f);
}

TEST_F(PresentacionTropaTest, IconsArePlacedBesideTheirTroopsAndKeptOnTheScreen) {
    const struct {
        const char* caso;
        float x;
        float z;
        int soldados;
        bool visible;
        float colocadaX;
    } casos[] = {
        {"near the mouse", 10.0f, 10.0f, 4, true, 100.0f},
        {"one soldier is 30 to the right", 10.0f, 10.0f, 1, true, 130.0f},
        {"at most 608 across", 63.9f, 10.0f, 4, true, 608.0f},
        {"far from the mouse", 40.0f, 40.0f, 4, false, 0.0f},
    };
    // With the mouse at (100, 100), the troops at map (10, 10) are right under it and the one at
    // (40, 40) is shown at (400, 400), too far away for an unselected troop.
    Interfaz().raton = TPuntoRaton{100, 100};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        CTropa* tropa = Mostrada(caso.x, caso.z, caso.soldados);
        CIconosTropa* icono = tropa->DarIconos();
        // This troop is shown at x 639, some 539 pixels from the mouse, and would be hidden for
        // that reason. Selecting it takes the mouse out of the case, so that the limit of 608 is
        // what gets tested.
        if (caso.colocadaX == 608.0f) {
            tropa->PonerSeleccionada(true);
        }
        // The icon is placed on its own, without the table's frame. Troops of earlier cases stay
        // in the world, and the first two cases share one map point.
        icono->Posicionar(&contexto);
        EXPECT_EQ(icono->EstaVisible(), caso.visible);
        if (caso.visible) {
            EXPECT_EQ(icono->DarPosicion().x, caso.colocadaX);
        }
    }
}

TEST_F(PresentacionTropaTest, AnIconClampedToTheLeftEdgeIsHiddenAndABlockedInterfaceShowsNone) {
    // Map x 0 is pixel 0, and the position is the icon's centre, so half of the icon falls to the
    // left of the screen. Selection keeps the mouse from being the reason why it is hidden.
    CTropa* tropa = Mostrada(0.0f, 10.0f);
    tropa->PonerSeleccionada(true);
    Tabla().Frame(&contexto);
    CIconosTropa* icono = tropa->DarIconos();
    EXPECT_EQ(icono->DarPosicion().x, 0.0f);
    EXPECT_FALSE(icono->EstaVisible()) << "its left corners lie off the view";

    CTropa* otra = Mostrada(20.0f, 10.0f);
    otra->PonerSeleccionada(true);
    Tabla().Frame(&contexto);
    EXPECT_TRUE(otra->DarIconos()->EstaVisible());
    // Blocking hides even a selected troop's icon, which was visible one frame earlier.
    Interfaz().bloqueado = true;
    Tabla().Frame(&contexto);
    EXPECT_FALSE(otra->DarIconos()->EstaVisible());
}

TEST_F(PresentacionTropaTest, AnUnselectedTroopFarFromTheMouseShowsOnlyWhileAttacking) {
    CTropa* tropa = Mostrada(40.0f, 40.0f);
    // The troop is shown at (400, 400), far from this mouse position, so selection and attacking
    // are the two conditions left to vary.
    Interfaz().raton = TPuntoRaton{0, 0};
    Tabla().Frame(&contexto);
    EXPECT_FALSE(tropa->DarIconos()->EstaVisible());
    tropa->DarComportamiento()->PonerFlags(FLAG_COMPORTAMIENTO_ATACANDO);
    Tabla().Frame(&contexto);
    EXPECT_TRUE(tropa->DarIconos()->EstaVisible());
    // The attack flag is cleared before the troop is selected, so the last check rests on
    // selection alone.
    tropa->DarComportamiento()->PonerFlags(0);
    tropa->PonerSeleccionada(true);
    Tabla().Frame(&contexto);
    EXPECT_TRUE(tropa->DarIconos()->EstaVisible());
}

TEST_F(PresentacionTropaTest, OfTwentyEligibleTroopsTheFirstSixteenShow) {
    std::vector<CTropa*> muchas;
    for (int i = 0; i < 20; i++) {
        // Eight troops to a row, 35 pixels apart across and 50 down, so that 32 pixel icons do not
        // overlap and the limit on their number is all that can hide one. Troop 19, for example,
        // is in column 3 of row 2, at map (13.5, 15).
        muchas.push_back(Mostrada(3.0f + 3.5f * (i % 8), 5.0f + 5.0f * (i / 8)));
        muchas.back()->PonerSeleccionada(true);
    }
    Tabla().Frame(&contexto);
    EXPECT_EQ(Tabla().mostrados.DarNumElementos(), kMaxIconosMostrados);

    // Places go in the order in which the troops were made: 0 to 15 are shown and 16 to 19 are
    // not, although all of them are selected.
    for (int i = 0; i < 20; i++) {
        EXPECT_EQ(muchas[i]->DarIconos()->EstaVisible(), i < kMaxIconosMostrados) << i;
    }
}

TEST_F(PresentacionTropaTest, ATowersAttackerShowsItsIconWhereItStandsWhateverTheMouse) {
    CTorreDefensa torre;
    CEstructura muro;
    IniciarEstructuras(&torre, &muro);

    CTropa* tropa = Mostrada(40.0f, 40.0f);
    CTropa* otra = Mostrada(45.0f, 40.0f);
    (void)tropa->DarComportamiento()->PonerObjetivoActual(otra->DarHandle(), false);
    // A distant mouse and a blocked interface shut out the usual reasons to show an icon, which
    // leaves the attack on the tower as the one that can.
    Interfaz().raton = TPuntoRaton{0, 0};
    Interfaz().bloqueado = true;
    const struct {
        const char* caso;
        int32_t estructura;
        bool visible;
    } casos[] = {
        {"no structure", -1, false},
        {"a plain structure", muro.DarHandle(), false},
        {"a defence tower", torre.DarHandle(), true},
    };
    // The tower comes last in the table on purpose: the checks after the loop read the state which
    // that case leaves.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        tropa->PonerIdEstructuraObjetivo(caso.estructura);
        Tabla().Frame(&contexto);
        EXPECT_EQ(tropa->DarIconos()->EstaVisible(), caso.visible);
    }
    EXPECT_EQ(tropa->DarIconos()->DarPosicion().x, 400.0f) << "at the troop, not near the mouse";
    EXPECT_EQ(tropa->DarIconos()->DarPosicion().y, 400.0f);
    EXPECT_FALSE(otra->DarIconos()->EstaVisible()) << "a blocked interface shows no other";
    // The tower is a local of this test and is gone before TearDown, while the troop lives on, so
    // the troop must not keep its handle.
    tropa->PonerIdEstructuraObjetivo(-1);
}

TEST_F(PresentacionTropaTest, ATowersAttackerShowsItsIconWhileTheLocalSideHasATroopWithinFive) {
    CTorreDefensa torre;
    CEstructura muro;
    IniciarEstructuras(&torre, &muro);
    // Sides of the world, which looks their troops up on its map.
    CCivilizacion* local = mundo.NuevaCivilizacion("LOCAL");
    CCivilizacion* enemiga = mundo.NuevaCivilizacion("ENEMIGA");
    for (CCivilizacion* civilizacion : {local, enemiga}) {
        ASSERT_NE(civilizacion, nullptr);
        ASSERT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
    }
    local->PonerLocal(true);
    // The attacker is 10 units from the tower at (20, 20) and stays there; the cases move the
    // local troop and change the attacker's owner.
    CTropa* atacante = Mostrada(10.0f, 20.0f);
    CTropa* propia = Mostrada(18.0f, 20.0f);
    propia->PonerCivilizacion(local);
    atacante->PonerIdEstructuraObjetivo(torre.DarHandle());
    // Unlike the attacker in the test above, this one has no target troop, so its icon depends on
    // the local troop near it.
    ASSERT_FALSE(atacante->DarComportamiento()->TieneObjetivo()) << "not fighting it itself";
    Interfaz().raton = TPuntoRaton{0, 0};
    Interfaz().bloqueado = true;
    // The distance runs from the attacker at x 10 to the local troop: 14.9 is 4.9 away and counts,
    // while 15.0 is exactly 5 and does not. At x 18 the local troop is 2 units from the tower but
    // 8 from the attacker, so being near the tower does not help.
    const struct {
        const char* caso;
        CCivilizacion* duenya;
        float xPropia;
        bool visible;
    } casos[] = {
        {"a local troop 4.9 away", enemiga, 14.9f, true},
        {"a local troop exactly 5 away", enemiga, 15.0f, false},
        {"no local troop near", enemiga, 18.0f, false},
        {"an attacker of the local side", local, 14.9f, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        atacante->PonerCivilizacion(caso.duenya);
        propia->PonerPosicion(CrearVector3(caso.xPropia, 0.0f, 20.0f), false, 0, false);
        Tabla().Frame(&contexto);
        EXPECT_EQ(atacante->DarIconos()->EstaVisible(), caso.visible);
        if (caso.visible) {
            EXPECT_EQ(atacante->DarIconos()->DarPosicion().x, 100.0f) << "at the troop";
        }
    }
    // The troops outlive the tower and the test body, so the target and both owners are taken off
    // them first.
    atacante->PonerIdEstructuraObjetivo(-1);
    atacante->PonerCivilizacion(nullptr);
    propia->PonerCivilizacion(nullptr);
}

TEST_F(PresentacionTropaTest, TheLaterOfTwoIconsOnOnePointMovesToTheFreePlaceNearestItsLast) {
    CTropa* primera = Mostrada(20.0f, 20.0f);
    CTropa* segunda = Mostrada(30.0f, 20.0f);
    for (CTropa* tropa : {primera, segunda}) {
        tropa->PonerSeleccionada(true);
    }
    Tabla().Frame(&contexto);
    // The first frame must leave the second icon at its own point, because that place is what the
    // next frame measures the free places from.
    ASSERT_FALSE(segunda->DarIconos()->EstaSolapado());
    // The second troop walks onto the first's point: of the spiral's first ten free places round
    // (200, 200) its icon takes the one nearest where it stood, (300, 200): the tenth, (284, 200).
    segunda->PonerPosicion3D(CrearVector3(20.0f, 0.0f, 20.0f));
    // Moving the troop does not move its drawn position. Two ticks put both the previous and the
    // current position on the new point, and the frame then draws it there; without them the two
    // icons would not meet.
    segunda->DarCuerpoDepuracion()->Actualizar();
    segunda->DarCuerpoDepuracion()->Actualizar();
    segunda->DarCuerpoDepuracion()->ActualizarInterpolado(1.0f, 0.0f);
    Tabla().Frame(&contexto);
    // The earlier icon keeps its place and is not marked as overlapped; the later one gives way,
    // ending 84 pixels to the right of its troop and 16 from where it was.
    EXPECT_FALSE(primera->DarIconos()->EstaSolapado());
    EXPECT_TRUE(segunda->DarIconos()->EstaSolapado());
    EXPECT_EQ(segunda->DarIconos()->DarPosicion().x, 284.0f);
    EXPECT_EQ(segunda->DarIconos()->DarPosicion().y, 200.0f);
}

TEST_F(PresentacionTropaTest, TheIconBlockDrawsBadgeBarsMarksAndGroup) {
    CTropa* tropa = Mostrada(20.0f, 20.0f);
    tropa->PonerSeleccionada(true);
    // The flag is added to those already set, so the troop's other state is kept.
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_CON_MEDICO);
    tropa->DarIconos()->PonerNumeroGrupo(3);
    Tabla().Frame(&contexto);
    // Set after Frame and just before drawing. In this phase a blinking mark would be missing, so
    // the third texture shows that the cross is steady.
    Tabla().tiempo = 0;  // the blink's off phase
    tropa->DarIconos()->Dibujar(&contexto);
    EXPECT_EQ(contexto.Contar("textura"), 3) << "badge base, badge, steady cross";
    EXPECT_EQ(contexto.Contar("relieve"), 4);
    // The group number is printed once, 12 pixels right of and 9 below the icon's position at
    // (200, 200).
    EXPECT_EQ(Tabla().impresos, std::vector<std::string>{"212,209 3"});

    // Without a badge texture, the plain square.
    contexto.dibujos.clear();
    Tabla().conTexturas = false;
    // The icons are started again because that is when the table is asked for the badge texture;
    // changing the table's answer alone would leave the old texture in use.
    ASSERT_EQ(tropa->IniciarIconos(), 0);
    Tabla().Frame(&contexto);
    tropa->DarIconos()->Dibujar(&contexto);
    EXPECT_EQ(contexto.Contar("rectangulo"), 1);
}

TEST_F(PresentacionTropaTest, TheBadgeCellIsTheSidesInAMissionAndThePlayersInAMultiplayerGame) {
    CCivilizacion* local = Local();
    auto* otra = new CCivilizacion;
    // The world owns the civilization from here on, so the test does not delete it.
    ASSERT_TRUE(mundo.AnyadirCivilizacion(otra));
    // The badge texture is four by four cells, each 0.25 wide and high. In a mission the first row
    // holds the own side at cell 1, the neutral at 2 and an enemy at 3. In a multiplayer game the
    // cell is the player's number plus 3: player 1 gets cell 4, the start of row 1, and player 6
    // gets cell 9, row 2 and column 1.
    const struct {
        const char* caso;
        int32_t tipoPartida;
        bool propia;
        bool neutral;
        int32_t jugador;
        float u0;
        float v0;
    } casos[] = {
        {"an enemy in a mission", IObjetos3D::kTipoPartidaMision, false, false, 2, 0.75f, 0.0f},
        {"the neutral side", IObjetos3D::kTipoPartidaMision, false, true, 2, 0.5f, 0.0f},
        {"the player's own", IObjetos3D::kTipoPartidaMision, true, false, 1, 0.25f, 0.0f},
        {"player 1 of a skirmish", IObjetos3D::kTipoPartidaMultijugador, true, false, 1, 0.0f,
         0.25f},
        {"player 6 of a skirmish", IObjetos3D::kTipoPartidaMultijugador, false, false, 6, 0.25f,
         0.5f},
    };
    CTropa* tropa = Mostrada(20.0f, 20.0f);
    tropa->PonerSeleccionada(true);
    tropa->PonerMascaraVisibilidad(0xFFFF);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        CCivilizacion* civilizacion = caso.propia ? local : otra;
        // Number and neutrality are set again in each case because the same two civilizations
        // serve all five and would carry over the last case's values.
        civilizacion->PonerJugador(caso.jugador);
        civilizacion->PonerNeutral(caso.neutral);
        tropa->PonerCivilizacion(civilizacion);
        Tabla().tipoPartida = caso.tipoPartida;
        contexto.dibujos.clear();
        Tabla().Frame(&contexto);
        tropa->DarIconos()->Dibujar(&contexto);
        // Stops the test before the first two entries are indexed if fewer were drawn.
        ASSERT_GE(contexto.Contar("textura"), 2);
        EXPECT_EQ(contexto.dibujos[0].uv.u0, 0.0f) << "the base cell first";
        EXPECT_EQ(contexto.dibujos[1].uv.u0, caso.u0);
        EXPECT_EQ(contexto.dibujos[1].uv.v0, caso.v0);
        EXPECT_EQ(contexto.dibujos[1].uv.u1, caso.u0 + 0.25f);
    }
    tropa->PonerCivilizacion(nullptr);
}

// --- the troop body ---

TEST_F(PresentacionTropaTest, TheBodyDrawsTheTroopBetweenItsLastTwoTicks) {
    CTropa* tropa = Mostrada(5.0f, 5.0f);
    CDepuracionTropa* cuerpo = tropa->DarCuerpoDepuracion();
    // Another tick at rest makes the previous and current positions both (5, 5), so the next
    // tick's movement starts from a known place.
    cuerpo->Actualizar();
    tropa->PonerPosicion3D(CrearVector3(7.0f, 1.0f, 9.0f));
    cuerpo->Actualizar();
    // A quarter of the way from (5, 0, 5) to (7, 1, 9): x is 5 + 2 x 0.25 = 5.5, y is 0.25 and z
    // is 5 + 4 x 0.25 = 6.
    cuerpo->ActualizarInterpolado(0.25f, 0.0f);
    EXPECT_EQ(cuerpo->DarPosicionDibujo().x, 5.5f);
    EXPECT_EQ(cuerpo->DarPosicionDibujo().y, 0.25f);
    EXPECT_EQ(cuerpo->DarPosicionDibujo().z, 6.0f);

    // The save keeps the current position; loading stands every position there.
    CFicheroPrueba fichero("cuerpo_tropa");
    CContextoSerializacion guardado;
    // The context carries the troop and the world; the body read back gets its troop from here.
    guardado.PonerTropa(tropa);
    guardado.PonerMundo(&mundo);
    ASSERT_EQ(fichero.Pasar(true, cuerpo, &guardado), 0);
    CDepuracionTropa leido;
    ASSERT_EQ(fichero.Pasar(false, &leido, &guardado), 0);
    EXPECT_EQ(leido.DarTropa(), tropa);
    // The loaded body is drawn at 7, the current position, and not at the 5.5 that was on the
    // screen when it was saved.
    EXPECT_EQ(leido.DarPosicionDibujo().x, 7.0f);
    EXPECT_EQ(leido.DarPosicionAnterior().z, 9.0f);
    // Writing the loaded body again must give the same bytes, which shows that loading restores
    // everything that the save holds.
    const std::vector<uint8_t> primera = fichero.Contenido();
    ASSERT_EQ(fichero.Pasar(true, &leido, &guardado), 0);
    EXPECT_EQ(fichero.Contenido(), primera);
}

TEST_F(PresentacionTropaTest, TheRangeRingFollowsItsConditions) {
    CCivilizacion* local = Local();
    TDefArma arco;
    arco.tipo = TIPO_DISTANCIA;
    arco.rangoMax = 12.0f;
    CTropa* tropa = Mostrada(5.0f, 5.0f);
    tropa->PonerCivilizacion(local);
    CDepuracionTropa* cuerpo = tropa->DarCuerpoDepuracion();
    tipo->radioAccionCenturion = 4.0f;

    // The ring is chosen afresh in each interpolated frame from the type, the selection and the
    // interface, so each step below changes one of them and runs another frame.
    tipo->tipoEspecial = ESPECIAL_CENTURION;
    cuerpo->ActualizarInterpolado(0.0f, 0.0f);
    EXPECT_EQ(cuerpo->DarAnillo(), -1) << "neither selected nor showing its icon";
    tropa->PonerSeleccionada(true);
    cuerpo->ActualizarInterpolado(0.0f, 0.0f);
    EXPECT_EQ(cuerpo->DarTipoAnillo(), ANILLO_CENTURION);
    EXPECT_EQ(cuerpo->DarRadioAnillo(), 4.0f);

    tipo->tipoEspecial = ESPECIAL_MEDICO;
    cuerpo->ActualizarInterpolado(0.0f, 0.0f);
    EXPECT_EQ(cuerpo->DarTipoAnillo(), ANILLO_MEDICO);
    EXPECT_EQ(cuerpo->DarRadioAnillo(), 0.0f) << "no healing range defined";

    // With no special role the troop falls through to its weapon's range, which needs a ranged
    // weapon in its formation.
    tipo->tipoEspecial = -1;
    tropa->PonerDefFormacion(&formacion);
    formacion.armaDistancia = &arco;
    tropa->PonerDefFormacion(&formacion);
    cuerpo->ActualizarInterpolado(0.0f, 0.0f);
    EXPECT_EQ(cuerpo->DarAnillo(), -1) << "a ranged troop shows its range only with Shift";
    Interfaz().shift = true;
    cuerpo->ActualizarInterpolado(0.0f, 0.0f);
    EXPECT_EQ(cuerpo->DarTipoAnillo(), ANILLO_ALCANCE);
    EXPECT_EQ(cuerpo->DarRadioAnillo(), 12.0f);
    // The flag removes the ring even though the troop is selected and Shift is held.
    Interfaz().flags = INTERFAZ_SIN_ANILLOS;
    cuerpo->ActualizarInterpolado(0.0f, 0.0f);
    EXPECT_EQ(cuerpo->DarAnillo(), -1);
    // As many rings destroyed as made: changing from one kind to another must not leave the old
    // ring in the visual world.
    EXPECT_EQ(escenario.destruidos.size(), escenario.anillos.size());
    // The weapon is a local of this test and the formation is the fixture's, so the pointer is
    // cleared before the weapon goes away.
    formacion.armaDistancia = nullptr;
    tropa->PonerCivilizacion(nullptr);
}

TEST_F(PresentacionTropaTest, TheDebugViewPrintsASelectedTroopsPathCounters) {
    CTropa* tropa = Mostrada(5.0f, 5.0f);
    // An unselected troop prints nothing, so the lines below come from the second call alone.
    tropa->DarCuerpoDepuracion()->DibujarDepuracion(&contexto);
    EXPECT_TRUE(contexto.textos.empty());
    tropa->PonerSeleccionada(true);
    tropa->DarCuerpoDepuracion()->DibujarDepuracion(&contexto);
    // The names are padded so that the counters line up in one column; all three are 0 for a troop
    // that was given no route.
    EXPECT_EQ(contexto.textos, (std::vector<std::string>{"400 Caminos Visitados     0",
                                                          "410 Maximo por visitar    0",
                                                          "420 Total abiertos        0"}));
}

}  // namespace
