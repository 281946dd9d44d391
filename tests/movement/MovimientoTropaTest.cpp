// The troop movement: turning in place, its speeds, waypoint queries, move orders with their
// route building, and the route followed tick by tick on an open map.
#include "movement/MovimientoTropa.h"

#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "base/Geometria.h"
#include "map/Muralla.h"
#include "movement/MovimientoUnidad.h"
#include "movement/presentation/PendonTropa.h"
#include "orders/Aleatorio.h"
#include "tests/movement/TropaMovimientoPrueba.h"
#include "troops/CerebroTropa.h"

namespace {

// Exercises a troop's movement and checks its state, its list of route sections, its speeds and
// the notices its brain counts. Routes come about in two ways: IrA builds one from an order, or a
// test lays sections by hand with Anyadir. A hand-laid route that is to be walked needs its
// current section and the advancing state set before the first tick, and PrepararTramoFila too
// when it starts on a straight. Actualizar on the troop then drives everything, and the section
// nodes are shared between the movement's list, its current section and the rows.
class MovimientoTropaTest : public CTropaMovimientoPrueba {
protected:
    // Steps the troop until its movement is idle; the ticks it took, or -1 past the limit.
    static int HastaParar(CTropa* tropa, int limite) {
        // The state is read after each update, so the count starts at 1: a troop that stops in its
        // first update took one tick, and one that was idle beforehand also returns 1.
        for (int tick = 1; tick <= limite; tick++) {
            tropa->Actualizar();
            if (tropa->DarMovimiento()->DarEstado() == MOVIMIENTO_PARADO) {
                return tick;
            }
        }
        return -1;
    }
};

TEST_F(MovimientoTropaTest, ATurnInPlaceTakesTheTicksOfItsSteps) {
    struct TCaso {
        float paso;
        float resto;
        int ticks;
    };
    // The excess of 0.005 in the second case is taken within the first step instead of costing
    // another tick. A rest of 0.3 needs 0.2 and then 0.1, so two ticks, and the negative turn
    // counts the same.
    const TCaso casos[] = {{0.2f, 0.2f, 1}, {0.2f, 0.205f, 1}, {0.2f, 0.3f, 2}, {0.2f, -0.3f, 2}};
    for (const TCaso& caso : casos) {
        CTropa* tropa = Tropa(5.5f, 5.5f);
        CMovimientoTropa* movimiento = tropa->DarMovimiento();
        movimiento->PonerVelocidadGiro(caso.paso);
        movimiento->Girar(caso.resto);
        EXPECT_EQ(movimiento->DarEstado(), MOVIMIENTO_GIRANDO);
        EXPECT_EQ(HastaParar(tropa, 10), caso.ticks) << caso.paso << " " << caso.resto;
        // The troop starts at angle 0, so its final angle is the turn itself: the last step lands
        // on the rest exactly, without overshoot, and a negative angle is not wrapped.
        EXPECT_FLOAT_EQ(tropa->DarAngulo(), caso.resto);
    }
    // A type without *VELOCIDADGIRO turns 2 pi / 15 a tick.
    tipo->velocidadGiro = 0.0f;
    // The type is changed before this troop is created, so the default is read from a fresh
    // movement and not from one given its own speed above.
    EXPECT_FLOAT_EQ(Tropa(5.5f, 5.5f)->DarMovimiento()->DarVelocidadGiro(), kDosPi / 15.0f);
}

TEST_F(MovimientoTropaTest, SpeedsFollowTheFixedSpeedAndTheFormationWidth) {
    CTropa* tropa = Tropa(5.5f, 5.5f);
    PonerFilas(tropa, 2, 3);
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    // The fixed speed shows in the troop's speed, 0.3, while the movement's own speed stays at
    // 0.05 and the 0.7 given next is dropped.
    movimiento->ForzarVelocidad(true, 0.3f);
    movimiento->PonerVelocidad(0.7f);
    EXPECT_FLOAT_EQ(movimiento->DarVelocidad(), 0.05f) << "a fixed speed ignores new speeds";
    EXPECT_FLOAT_EQ(tropa->DarVelocidad(), 0.3f);
    movimiento->ForzarVelocidad(false, 0.0f);
    // Set after the first release, so that a second release that wrote to the rows again would
    // overwrite the 0.9 and be noticed.
    tropa->DarFila(0)->PonerVelocidad(0.9f);
    movimiento->ForzarVelocidad(false, 0.0f);
    EXPECT_FLOAT_EQ(tropa->DarFila(0)->DarVelocidad(), 0.9f) << "off when off leaves the rows";

    struct TCaso {
        float ancho;
        float arco;
    };
    // A narrow formation takes arcs faster: width 1 gives three times the base speed of 0.05. From
    // width 2 on the base speed is the floor, which is why 2 and 4 share a value.
    for (const TCaso& caso : {TCaso{1.0f, 0.15f}, TCaso{1.5f, 0.075f}, TCaso{2.0f, 0.05f},
                              TCaso{4.0f, 0.05f}}) {
        tropa->PonerFormacion(caso.ancho, 1.0f);
        EXPECT_FLOAT_EQ(movimiento->DarVelocidadArco(), caso.arco) << caso.ancho;
    }
}

TEST_F(MovimientoTropaTest, WaypointsAnswerWithinTheirTolerance) {
    CMovimientoTropa* movimiento = Tropa(5.5f, 5.5f)->DarMovimiento();
    Anyadir(movimiento, TRAMO_PARADA, P(1, 1), P(1, 1));
    Anyadir(movimiento, TRAMO_RECTO, P(1, 1), P(4, 1));
    Anyadir(movimiento, TRAMO_PARADA, P(4, 1), P(4, 1));
    // Both axes are off by 0.0009, a distance of about 0.0013, and the point still matches, while
    // 0.0011 on one axis alone does not. The tolerance of 0.001 therefore holds per axis and not
    // for the distance.
    EXPECT_TRUE(movimiento->HayParadaEn(P(4.0009f, 0.9991f)));
    EXPECT_FALSE(movimiento->HayParadaEn(P(4.0011f, 1.0f)));
    EXPECT_EQ(movimiento->ContarTramosPendientes(), 2);
    // The index counts stops from 0 and skips the straight, so 1 is the stop at (4, 1).
    EXPECT_FLOAT_EQ(movimiento->DarPuntoParada(1).x, 4.0f);
    // An index past the last stop answers the zero point, which a caller cannot tell from a real
    // stop at the origin.
    EXPECT_FLOAT_EQ(movimiento->DarPuntoParada(2).x, 0.0f);
    EXPECT_FLOAT_EQ(movimiento->DarPuntoParada(2).z, 0.0f);
}

TEST_F(MovimientoTropaTest, MoveOrdersThatChangeNothing) {
    CTropa* tropa = Tropa(5.5f, 5.5f);
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    // An order to where the troop already stands succeeds without creating a route, so true does
    // not mean that the troop will move.
    EXPECT_TRUE(movimiento->IrA(P(5.5f, 5.5f), -1, false, true));
    EXPECT_EQ(movimiento->DarTramos().DarNumElementos(), 0);
    EXPECT_EQ(movimiento->DarEstado(), MOVIMIENTO_PARADO);

    ASSERT_TRUE(movimiento->IrA(P(20.5f, 5.5f), -1, false, true));
    const TNodoTramo* cabeza = movimiento->DarTramos().DarCabeza();
    // Read after the first order, so the comparison below counts only what the repeated one adds.
    // The head pointer alone would be weak evidence, since a rebuilt list could reuse a freed
    // node's address.
    const int nuevas = tropa->DarCerebro()->DarAvisosRuta().nuevasOrdenes;
    // The new point is 0.0005 from the old one, inside the 0.001 within which waypoints count as
    // equal.
    EXPECT_TRUE(movimiento->IrA(P(20.5005f, 5.5f), -1, false, true));
    EXPECT_EQ(movimiento->DarTramos().DarCabeza(), cabeza) << "the same destination keeps";
    EXPECT_EQ(tropa->DarCerebro()->DarAvisosRuta().nuevasOrdenes, nuevas);
}

TEST_F(MovimientoTropaTest, ADestinationBehindRebuildsFromTheTroop) {
    CTropa* tropa = Tropa(10.5f, 5.5f);
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    ASSERT_TRUE(movimiento->IrA(P(20.5f, 5.5f), -1, false, true));
    // Walking first separates the troop's position from the start of the old route, so the head
    // checked below can only match if it was built from where the troop is now.
    for (int tick = 0; tick < 10; tick++) {
        tropa->Actualizar();
    }
    const TVector2D aqui = tropa->DarPosicion2D();
    ASSERT_TRUE(movimiento->IrA(P(2.5f, 5.5f), -1, false, true));
    // Fetched after the second order, because a rebuilt route has new records and a reference into
    // the old one would not survive.
    const TTramoRuta& cabeza = *movimiento->DarTramos().DarCabeza()->elemento;
    EXPECT_EQ(cabeza.nTipo, TRAMO_PARADA);
    EXPECT_FLOAT_EQ(cabeza.vInicio.x, aqui.x);
    // Just the stop at the troop and the stop at the destination: the sections between them are
    // planned by later ticks, not by the order.
    EXPECT_EQ(movimiento->DarTramos().DarNumElementos(), 2);
    EXPECT_EQ(movimiento->DarTramoActual(), movimiento->DarTramos().DarCabeza());
}

TEST_F(MovimientoTropaTest, AWallDestinationIsRefusedToATroopWithAMachine) {
    CTropa* tropa = Tropa(5.5f, 5.5f);
    tropa->PonerIdMaquina(77);
    // The pennant is planted first so that the refusal has one to take away; the checks below
    // expect it gone, one removal notice and no route.
    ASSERT_TRUE(tropa->PlantarPendon(P(28.5f, 28.5f), -1));
    EXPECT_FALSE(tropa->DarMovimiento()->IrA(P(28.5f, 28.5f), -1, false, true));
    EXPECT_EQ(tropa->DarCerebro()->DarAvisosRuta().quitados, 1);
    EXPECT_EQ(tropa->DarPendon()->DarPendones().DarNumElementos(), 0);
    EXPECT_EQ(tropa->DarMovimiento()->DarTramos().DarNumElementos(), 0);
    // Only approaching the point, the order is taken.
    EXPECT_TRUE(tropa->DarMovimiento()->IrA(P(28.5f, 28.5f), -1, false, false));
}

// Also when the order only approaches the point without a range to stop at (as a pursuit or a
// scripted move gives it): the path then runs to the point itself.
TEST_F(MovimientoTropaTest, ATroopWalksItsRouteRoundACornerToItsDestination) {
    LevantarMuro();
    // Each round uses a new troop, so the notice counts and the pennants start afresh for both
    // values of the flag.
    for (const bool metaTransitable : {true, false}) {
        SCOPED_TRACE(metaTransitable);
        CTropa* tropa = Tropa(3.5f, 3.5f);
        PonerFilas(tropa, 2, 2);
        CMovimientoTropa* movimiento = tropa->DarMovimiento();
        ASSERT_TRUE(tropa->PlantarPendon(P(20.5f, 3.5f), -1));
        ASSERT_TRUE(movimiento->IrA(P(20.5f, 3.5f), -1, false, metaTransitable));
        EXPECT_EQ(movimiento->DarEstado(), MOVIMIENTO_AVANZANDO);
        bool giro = false;
        int ticks = 0;
        // The way round the wall's end near z = 26 is about 48 cells, some 960 ticks at 0.05 a
        // tick, so the limit of 3000 only ends a walk that got stuck.
        for (; ticks < 3000 && movimiento->DarEstado() != MOVIMIENTO_PARADO; ticks++) {
            tropa->Actualizar();
            const TNodoTramo* actual = movimiento->DarTramoActual();
            // Gathered over all ticks, since a turn is the current section only for a while. The
            // node is null once the route has ended, hence the check before reading it.
            giro = giro || (actual && actual->elemento->nTipo == TRAMO_GIRO);
            const TVector2D aqui = tropa->DarPosicion2D();
            // The reference point may round the wall's end corner by a hair, never cross the
            // wall.
            ASSERT_FALSE(static_cast<int>(aqui.x) == 12 && aqui.z < 25.9f) << aqui.z;
        }
        ASSERT_LT(ticks, 3000);
        EXPECT_TRUE(giro) << "the corners are walked as turns";
        EXPECT_NEAR(tropa->DarPosicion2D().x, 20.5f, 0.15f);
        EXPECT_NEAR(tropa->DarPosicion2D().z, 3.5f, 0.15f);
        EXPECT_EQ(movimiento->DarTramos().DarNumElementos(), 0);
        EXPECT_EQ(tropa->DarPendon()->DarPendones().DarNumElementos(), 0) << "the route ended";
        EXPECT_GE(tropa->DarCerebro()->DarAvisosRuta().quitados, 1);
        EXPECT_EQ(tropa->DarCerebro()->DarAvisosRuta().inalcanzables, 0);
    }
}

TEST_F(MovimientoTropaTest, ARestartUnderWayFreesTheRouteAndLeavesNoSectionFollowed) {
    LevantarMuro();
    CTropa* tropa = Tropa(3.5f, 3.5f);
    PonerFilas(tropa, 2, 2);
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    ASSERT_TRUE(movimiento->IrA(P(20.5f, 3.5f), -1, false, true));
    // A fresh order leaves two stops, so more than two sections means that a leg was planned in
    // between. The loop ends there, with the route still under way.
    for (int i = 0; i < 10 && movimiento->DarTramos().DarNumElementos() <= 2; i++) {
        tropa->Actualizar();
    }
    ASSERT_GT(movimiento->DarTramos().DarNumElementos(), 2) << "a leg was planned";
    EXPECT_EQ(movimiento->Reiniciar(), 0);
    EXPECT_EQ(movimiento->DarTramos().DarNumElementos(), 0);
    EXPECT_EQ(movimiento->DarTramoActual(), nullptr);
    EXPECT_EQ(movimiento->DarTramoSiguienteRecto(), nullptr);
    // Rows hold their own pointers into the section list, so a restart must clear them as well, or
    // they would point at freed nodes.
    for (int32_t f = 0; f < tropa->DarNumFilas(); f++) {
        EXPECT_EQ(tropa->DarFila(f)->DarNodoTramo(), nullptr) << "row " << f;
    }
    // The records freed with their nodes: the leak check at exit finds none.
}

TEST_F(MovimientoTropaTest, StraightsWithinOneDegreeAreNeverRoundedAndACornerBecomesATurn) {
    struct TCaso {
        float grados;
        int32_t esquina;
    };
    for (const TCaso& caso : {TCaso{0.9f, TRAMO_PUNTO}, TCaso{90.0f, TRAMO_GIRO}}) {
        CMovimientoTropa* movimiento = Tropa(2.5f, 2.5f)->DarMovimiento();
        const float a = caso.grados * kPi / 180.0f;
        const TVector2D esquina = P(12.0f, 2.5f);
        // The second straight leaves the corner at the given angle and is 10 long; at 90 degrees
        // it runs from (12, 2.5) to (12, 12.5).
        const TVector2D fin = esquina.Sumar(CrearVector2D(std::cos(a), std::sin(a)).Escalar(10));
        Anyadir(movimiento, TRAMO_RECTO, P(2.5f, 2.5f), esquina);
        // Rounding changes this node's record in place, so the pointer kept here shows either the
        // untouched point or the turn it became.
        TNodoTramo* punto = Anyadir(movimiento, TRAMO_PUNTO, esquina, esquina);
        Anyadir(movimiento, TRAMO_RECTO, esquina, fin);
        movimiento->RedondearEsquinas(&movimiento->DarTramos());
        EXPECT_EQ(punto->elemento->nTipo, caso.esquina) << caso.grados;
        if (caso.esquina == TRAMO_GIRO) {
            const TTramoRuta& giro = *punto->elemento;
            // Both ends of the turn must lie on its circle, or the troop would jump when entering
            // or leaving it.
            EXPECT_NEAR(giro.vInicio.Diferencia(giro.vCentro).Modulo(), giro.fRadio, 1e-4f);
            EXPECT_NEAR(giro.vFin.Diferencia(giro.vCentro).Modulo(), giro.fRadio, 1e-4f);
            // The neighbouring straights are cut back to the ends of the arc. The first runs along
            // x and the second along z, so these are the coordinates that the cut moves.
            EXPECT_FLOAT_EQ(punto->anterior->elemento->vFin.x, giro.vInicio.x);
            EXPECT_FLOAT_EQ(punto->siguiente->elemento->vInicio.z, giro.vFin.z);
        }
    }
}

TEST_F(MovimientoTropaTest, AnApproachWhosePathGivesTwoEqualPointsIsFoundWithoutSections) {
    CTropa* tropa = Tropa(5.5f, 5.5f);
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    movimiento->PonerFlags(movimiento->DarFlags() | FLAG_MOVIMIENTO_APROXIMACION);
    // The goal is 1 cell away, inside the approach distance of 2, so the path has nowhere to go
    // and its start and end coincide.
    movimiento->PonerAproximacion(2.0f, 0.0f);
    CListaTramos salida;
    (void)salida.Init();
    // Preset to false so that the call itself has to report the path as found, even though it adds
    // no section.
    bool encontrado = false;
    uint8_t cerrado = 0;
    EXPECT_TRUE(movimiento->BuscarCamino(P(5.5f, 5.5f), P(6.5f, 5.5f), &salida, &encontrado,
                                         &cerrado));
    EXPECT_TRUE(encontrado);
    EXPECT_EQ(salida.DarNumElementos(), 0);
}

TEST_F(MovimientoTropaTest, ARouteStartingWithAWaypointReportsItInTheFirstTick) {
    CTropa* tropa = Tropa(5.5f, 5.5f);
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    // With planning off, the tick leaves the two stops as laid and puts no leg between them.
    movimiento->PonerFlags(movimiento->DarFlags() & ~FLAG_MOVIMIENTO_PLANIFICAR);
    Anyadir(movimiento, TRAMO_PARADA, P(5.5f, 5.5f), P(5.5f, 5.5f));
    Anyadir(movimiento, TRAMO_PARADA, P(9.5f, 5.5f), P(9.5f, 5.5f));
    movimiento->PonerTramoActual(movimiento->DarTramos().DarCabeza());
    movimiento->PonerEstado(MOVIMIENTO_AVANZANDO);
    tropa->Actualizar();
    const CCerebroTropa::TAvisosRuta& avisos = tropa->DarCerebro()->DarAvisosRuta();
    EXPECT_EQ(avisos.quitados, 1);
    // The notice for the stop just passed at 5.5 carries the point of the next one, 9.5.
    EXPECT_FLOAT_EQ(avisos.ultimoPunto.x, 9.5f);
}

TEST_F(MovimientoTropaTest, RowsBehindTheFirstLoseTheirSectionsWithIt) {
    CTropa* tropa = Tropa(5.5f, 5.5f);
    PonerFilas(tropa, 3, 1);
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    TNodoTramo* recto = Anyadir(movimiento, TRAMO_RECTO, P(5.5f, 5.5f), P(15.5f, 5.5f));
    // Only the second and third rows get the straight; the first has none, and advancing the rows
    // must take it from those behind as well.
    tropa->DarFila(1)->PonerNodoTramo(recto);
    tropa->DarFila(2)->PonerNodoTramo(recto);
    movimiento->AvanzarFilas();
    for (int f = 0; f < 3; f++) {
        EXPECT_EQ(tropa->DarFila(f)->DarNodoTramo(), nullptr) << f;
    }
}

TEST_F(MovimientoTropaTest, ASwapTowardsTheTroopsOwnCellNeverHappens) {
    CTropa* tropa = Tropa(5.5f, 5.5f);
    // A neighbour in the next cell gives the troop somebody to swap with, so the refusal comes
    // from the target and not from a lack of partners.
    Tropa(6.5f, 5.5f);
    // (5.9, 5.1) differs from the troop's position but falls in the same cell, (5, 5).
    EXPECT_FALSE(tropa->DarMovimiento()->Intercambiar(P(5.9f, 5.1f), true));
    EXPECT_FALSE(tropa->DarMovimiento()->Intercambiar(P(5.9f, 5.1f), false));
}

TEST_F(MovimientoTropaTest, ARunSlowsDownBeforeItsEndWithOneDrawPerSoldierOrOneForACart) {
    formacion.flags |= FLAG_FRENAR;
    struct TCaso {
        const char* tipo;
        int soldados;
        int sorteos;
    };
    for (const TCaso& caso : {TCaso{"CARRO", 3, 1}, TCaso{"SOLDADO", 12, 12}}) {
        CTropa* tropa = Tropa(8.5f, 5.5f, 0.0f, caso.tipo);
        tropa->PonerDefFormacion(&formacion);
        for (int s = 0; s < caso.soldados; s++) {
            Soldado(tropa);
        }
        tropa->PonerCorrer(true);
        CMovimientoTropa* movimiento = tropa->DarMovimiento();
        movimiento->PonerFlags(movimiento->DarFlags() & ~FLAG_MOVIMIENTO_PLANIFICAR);
        // The troop stands at x = 8.5 on this straight, 2 cells before its end, close enough for
        // the braking to begin in the first tick.
        Anyadir(movimiento, TRAMO_RECTO, P(5.5f, 5.5f), P(10.5f, 5.5f));
        Anyadir(movimiento, TRAMO_PARADA, P(10.5f, 5.5f), P(10.5f, 5.5f));
        movimiento->PonerTramoActual(movimiento->DarTramos().DarCabeza());
        movimiento->PrepararTramoFila(-1);
        movimiento->PonerEstado(MOVIMIENTO_AVANZANDO);
        // Seeded after the soldiers are created and right before the tick, so draws made during
        // the setup do not count.
        PonerSemillaAleatorio(1234);
        uint32_t esperada = 1234;
        // Advancing the seed once per expected draw turns the comparison below into an exact
        // count: one draw too many or too few leaves a different seed.
        for (int d = 0; d < caso.sorteos; d++) {
            esperada = SiguienteSemillaAleatorio(esperada);
        }
        tropa->Actualizar();
        EXPECT_NE(movimiento->DarFlags() & FLAG_MOVIMIENTO_FRENANDO, 0u) << caso.tipo;
        EXPECT_EQ(DarSemillaAleatorio(), esperada) << caso.tipo;
        const CMovimientoUnidad* suyo = tropa->DarUnidad(0)->DarMovimiento();
        EXPECT_FLOAT_EQ(suyo->DarAceleracion(), -0.03f);
        // Each wait comes from a random draw, so only its range of 1 to 16 is checked.
        EXPECT_GE(suyo->DarEspera(), 1);
        EXPECT_LE(suyo->DarEspera(), 16);
    }
}

TEST_F(MovimientoTropaTest, TheWallUnderTheTroopListsItOnceAndInitAgainTakesItOff) {
    CTropa* tropa = Tropa(5.5f, 5.5f);
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    CMuralla muralla;
    movimiento->PonerMuralla(&muralla);
    // Setting the same wall twice must not add a second entry, or taking the troop off once would
    // leave a stale handle behind.
    movimiento->PonerMuralla(&muralla);
    ASSERT_EQ(muralla.ocupantes.DarNumElementos(), 1);
    EXPECT_EQ(muralla.ocupantes[0], tropa->DarHandle());
    // Init on a movement in use first leaves the wall and then resets the flags. The wall is a
    // local of this test, so the pointer has to be gone before it is destroyed.
    ASSERT_EQ(movimiento->Init(tropa), 0);
    EXPECT_EQ(muralla.ocupantes.DarNumElementos(), 0);
    EXPECT_EQ(movimiento->DarMuralla(), nullptr);
    EXPECT_EQ(movimiento->DarFlags(), kFlagsMovimientoTropa);
}

TEST_F(MovimientoTropaTest, ADestinationAheadAlmostInLineIsMergedIntoTheStraightUnderWay) {
    CTropa* tropa = Tropa(3.5f, 5.5f);
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    TNodoTramo* recto = Anyadir(movimiento, TRAMO_RECTO, P(3.5f, 5.5f), P(15.5f, 5.5f));
    Anyadir(movimiento, TRAMO_PARADA, P(15.5f, 5.5f), P(15.5f, 5.5f));
    movimiento->PonerTramoActual(recto);
    movimiento->PrepararTramoFila(-1);
    movimiento->PonerEstado(MOVIMIENTO_AVANZANDO);
    for (int tick = 0; tick < 10; tick++) {
        tropa->Actualizar();
    }
    ASSERT_EQ(movimiento->DarTramoActual(), recto);
    // 0.3 degrees off the straight's line.
    ASSERT_TRUE(movimiento->IrA(P(25.5f, 5.5f + 10.0f * 0.005236f), -1, false, true));
    // The straight's node is kept and lengthened, so the troop goes on along the same section
    // without a restart.
    EXPECT_EQ(movimiento->DarTramoActual(), recto);
    EXPECT_EQ(recto->elemento->nTipo, TRAMO_RECTO);
    EXPECT_GT(recto->elemento->vFin.x, 16.0f) << "the new leg's straight joined it";
    ASSERT_NE(recto->siguiente, nullptr);
    // No corner point may remain after the straight: the bend was absorbed by moving its end.
    EXPECT_NE(recto->siguiente->elemento->nTipo, TRAMO_PUNTO);
    // The length is stored apart from the section, so it must be renewed when the end moves; the
    // old value would still be 12, from 3.5 to 15.5.
    EXPECT_FLOAT_EQ(movimiento->DarLongitudTramo(),
                    recto->elemento->vFin.Diferencia(recto->elemento->vInicio).Modulo());
}

// The body on the straight that ends on a waypoint: the leg to it is whole and is not planned
// again. When the route goes on past the waypoint, the leg after it is planned now, from the
// waypoint, while the corner there can still be rounded; once that leg is there, or when the
// waypoint is the route's last, nothing is planned and the straight runs into the waypoint.
TEST_F(MovimientoTropaTest, TheLegPlannedAtTheEndOfAStraightDependsOnWhatFollowsItsWaypoint) {
    // What lies behind the waypoint: nothing, a further stop with no leg to it yet, or a further
    // stop whose leg is already laid.
    enum TDespues { NADA, PARADA, PIERNA };
    for (const TDespues despues : {NADA, PARADA, PIERNA}) {
        SCOPED_TRACE(despues);
        CMovimientoTropa* movimiento = Tropa(5.5f, 5.5f)->DarMovimiento();
        Anyadir(movimiento, TRAMO_PARADA, P(5.5f, 5.5f), P(5.5f, 5.5f));
        TNodoTramo* recto = Anyadir(movimiento, TRAMO_RECTO, P(5.5f, 5.5f), P(15.5f, 5.5f));
        TNodoTramo* parada = Anyadir(movimiento, TRAMO_PARADA, P(15.5f, 5.5f), P(15.5f, 5.5f));
        if (despues == PIERNA) {
            Anyadir(movimiento, TRAMO_PUNTO, P(15.5f, 5.5f), P(15.5f, 5.5f));
            Anyadir(movimiento, TRAMO_RECTO, P(15.5f, 5.5f), P(15.5f, 15.5f));
        }
        // With nothing behind it, the waypoint itself is the last stop, so the final check holds
        // for all three cases.
        TNodoTramo* ultima = despues == NADA ? parada
                                             : Anyadir(movimiento, TRAMO_PARADA, P(15.5f, 15.5f),
                                                       P(15.5f, 15.5f));
        movimiento->PonerTramoActual(recto);
        // Counted once the route is complete: 3 sections for NADA, 4 for PARADA and 6 for PIERNA.
        const int32_t antes = movimiento->DarTramos().DarNumElementos();
        // True is also the answer when there is nothing to plan, so the cases are told apart by
        // the list and not by the result.
        ASSERT_TRUE(movimiento->PlanificarTramo());
        switch (despues) {
            case NADA:
            case PIERNA:
                EXPECT_EQ(movimiento->DarTramos().DarNumElementos(), antes);
                EXPECT_EQ(recto->siguiente, parada);
                break;
            case PARADA:
                EXPECT_EQ(recto->siguiente, parada);
                // The new leg goes between the two stops and needs at least a turn and a straight:
                // the troop arrives along x and must leave along z. The waypoint stays in place
                // ahead of the turn.
                ASSERT_GE(Entre(parada, ultima).size(), 2u);
                EXPECT_EQ(parada->siguiente->elemento->nTipo, TRAMO_GIRO) << "its corner rounded";
                EXPECT_EQ(ultima->anterior->elemento->nTipo, TRAMO_RECTO);
                break;
        }
        EXPECT_EQ(ultima->elemento->bTramoCerrado, 0);
    }
}

}  // namespace
