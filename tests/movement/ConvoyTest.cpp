// A convoy's follower copies the leader's route, shifted at its ends.
#include <gtest/gtest.h>

#include "movement/MovimientoTropa.h"
#include "tests/movement/TropaMovimientoPrueba.h"

namespace {

// The leader's route has five sections: a stop, a straight of 10 along x, a waypoint, a straight
// of 2 along z and a final stop. The short last straight matters to the test of a follower that
// stays behind.
class ConvoyTest : public CTropaMovimientoPrueba {
protected:
    void SetUp() override {
        CTropaMovimientoPrueba::SetUp();
        lider = Tropa(2.5f, 5.5f)->DarMovimiento();
        // Stops and waypoints have no length: start and end are the same point, so the tests can
        // read their place from vInicio alone.
        Anyadir(lider, TRAMO_PARADA, P(2.5f, 5.5f), P(2.5f, 5.5f));
        Anyadir(lider, TRAMO_RECTO, P(2.5f, 5.5f), P(12.5f, 5.5f));
        Anyadir(lider, TRAMO_PUNTO, P(12.5f, 5.5f), P(12.5f, 5.5f));
        Anyadir(lider, TRAMO_RECTO, P(12.5f, 5.5f), P(12.5f, 7.5f));
        Anyadir(lider, TRAMO_PARADA, P(12.5f, 7.5f), P(12.5f, 7.5f));
    }
    // The route must not be empty, since the tail is dereferenced unchecked. The reference points
    // into the route itself and is good only while that section exists.
    static const TTramoRuta& Ultimo(const CMovimientoTropa* movimiento) {
        return *movimiento->DarTramos().DarCola()->elemento;
    }

    CMovimientoTropa* lider = nullptr;
};

TEST_F(ConvoyTest, ACopyOntoATroopWithoutRouteStartsOnItsFirstSectionAtOnce) {
    CMovimientoTropa* seguidor = Tropa(2.5f, 4.5f)->DarMovimiento();
    // Copying no route at all succeeds and leaves the follower without sections, so the real copy
    // below still starts from an empty route.
    EXPECT_EQ(seguidor->CopiarRuta(nullptr, true, 1.0f), 0);
    EXPECT_EQ(seguidor->DarTramos().DarNumElementos(), 0);
    EXPECT_EQ(seguidor->CopiarRuta(&lider->DarTramos(), true, 1.0f), 0);
    EXPECT_EQ(seguidor->DarTramos().DarNumElementos(), 5);
    EXPECT_EQ(seguidor->DarTramoActual(), seguidor->DarTramos().DarCabeza());
    EXPECT_EQ(seguidor->DarEstado(), MOVIMIENTO_AVANZANDO);
    EXPECT_EQ(seguidor->DarFlags() & FLAG_MOVIMIENTO_PLANIFICAR, 0u) << "a copy is not planned";
    // Ahead of the leader by 1 at both ends; the leader's route is untouched.
    EXPECT_FLOAT_EQ(Ultimo(seguidor).vInicio.z, 8.5f);
    // Each end moves along its own straight: the start along x, 2.5 + 1 = 3.5, and the end along
    // z, 7.5 + 1 = 8.5.
    EXPECT_FLOAT_EQ(seguidor->DarTramos().DarCabeza()->elemento->vInicio.x, 3.5f);
    EXPECT_FLOAT_EQ(Ultimo(lider).vInicio.z, 7.5f);
}

// A leader that plans its next leg while it walks hands over its route from the straight it is
// on: the follower ahead already stands level with its place there, so the start of the leg after
// the waypoint stays where it is; only the end moves ahead.
TEST_F(ConvoyTest, ACopyTakenOnTheWayKeepsTheStartOfItsLaterStraights) {
    CMovimientoTropa* enCamino = Tropa(6.5f, 5.5f)->DarMovimiento();
    // This route begins with the straight itself, not with a stop as the fixture's does; that is
    // the shape of a route handed over on the way. The troop at x 6.5 is inside this straight.
    Anyadir(enCamino, TRAMO_RECTO, P(2.5f, 5.5f), P(12.5f, 5.5f));
    Anyadir(enCamino, TRAMO_PARADA, P(12.5f, 5.5f), P(12.5f, 5.5f));
    Anyadir(enCamino, TRAMO_RECTO, P(12.5f, 5.5f), P(12.5f, 9.5f));
    Anyadir(enCamino, TRAMO_PARADA, P(12.5f, 9.5f), P(12.5f, 9.5f));
    // At x 8.5 the follower is already 2 ahead of the leader at 6.5, the same distance the copy is
    // given. Shifting the first straight or the waypoint as well would count that lead twice.
    CMovimientoTropa* seguidor = Tropa(8.5f, 5.5f)->DarMovimiento();
    ASSERT_EQ(seguidor->CopiarRuta(&enCamino->DarTramos(), true, 2.0f), 0);
    const TNodoTramo* primero = seguidor->DarTramos().DarCabeza();
    // Two steps from the head: past the straight under way and the stop at the waypoint, to the
    // leg after it.
    const TTramoRuta& siguiente = *primero->siguiente->siguiente->elemento;
    EXPECT_FLOAT_EQ(primero->elemento->vInicio.x, 2.5f);
    EXPECT_FLOAT_EQ(primero->siguiente->elemento->vInicio.x, 12.5f);
    EXPECT_FLOAT_EQ(siguiente.vInicio.x, 12.5f);
    EXPECT_FLOAT_EQ(siguiente.vInicio.z, 5.5f) << "the leg after the waypoint starts at it";
    // Only the far end gets the lead: 9.5 + 2 = 11.5.
    EXPECT_FLOAT_EQ(siguiente.vFin.z, 11.5f);
    EXPECT_FLOAT_EQ(Ultimo(seguidor).vInicio.z, 11.5f);
}

// The leader's last straight runs from z 5.5 to 7.5, so it is 2 long. A follower 3 behind would
// have to stop before that straight begins, so it keeps the end at 7.5; one that is 1 behind stops
// at 7.5 - 1 = 6.5.
TEST_F(ConvoyTest, AFollowerBehindALastStraightShorterThanItsDistanceKeepsTheLeadersEnd) {
    struct TCaso {
        float distancia;
        float finZ;
    };
    for (const TCaso& caso : {TCaso{3.0f, 7.5f}, TCaso{1.0f, 6.5f}}) {
        // Each case takes a new troop, so no route from the case before influences the copy.
        CMovimientoTropa* seguidor = Tropa(2.5f, 4.5f)->DarMovimiento();
        ASSERT_EQ(seguidor->CopiarRuta(&lider->DarTramos(), false, caso.distancia), 0);
        EXPECT_FLOAT_EQ(Ultimo(seguidor).vInicio.z, caso.finZ) << caso.distancia;
    }
}

TEST_F(ConvoyTest, ARowWithoutSectionTakesTheBodysSectionAndProgress) {
    CTropa* tropa = Tropa(4.5f, 5.5f);
    PonerFilas(tropa, 2, 1);
    CMovimientoTropa* seguidor = tropa->DarMovimiento();
    Anyadir(seguidor, TRAMO_RECTO, P(2.5f, 5.5f), P(12.5f, 5.5f));
    seguidor->PonerTramoActual(seguidor->DarTramos().DarCabeza());
    seguidor->PrepararTramoFila(-1);
    // Row 0 gets a section and row 1 is left without one, the state the copy has to repair.
    tropa->DarFila(0)->PonerNodoTramo(seguidor->DarTramos().DarCabeza());
    // With distance 0 the ends are not shifted, so the straight copied matches the one the
    // follower is on. The body, at x 4.5 within it, goes on there instead of starting over at the
    // stop that heads the copy.
    ASSERT_EQ(seguidor->CopiarRuta(&lider->DarTramos(), true, 0.0f), 0);
    const TNodoTramo* recto = seguidor->DarTramos().DarCabeza()->siguiente;
    EXPECT_EQ(seguidor->DarTramoActual(), recto);
    EXPECT_EQ(tropa->DarFila(0)->DarNodoTramo(), recto);
    EXPECT_EQ(tropa->DarFila(1)->DarNodoTramo(), recto);
    EXPECT_FLOAT_EQ(tropa->DarFila(1)->DarRecorrido(), seguidor->DarRecorrido());
    // Row 1 had no section of its own to measure; the length is that of the straight taken over,
    // 12.5 - 2.5 = 10.
    EXPECT_FLOAT_EQ(tropa->DarFila(1)->DarLongitudTramo(), 10.0f);
}

TEST_F(ConvoyTest, BehindALeaderInATurnAFollowerWalksItsStraightToTheTurnFirst) {
    // The leader is in the turn east-to-north about (12.5, 7.5); its copy starts there. A
    // follower still on the straight before it takes the turn rather than cutting the corner to
    // the straight after it.
    CMovimientoTropa* girando = Tropa(12.5f, 5.5f)->DarMovimiento();
    // Anyadir takes just the two ends, so the centre is set on the node it returns. It lies 2 from
    // both ends, which makes the turn a quarter circle of radius 2.
    Anyadir(girando, TRAMO_GIRO, P(12.5f, 5.5f), P(14.5f, 7.5f))->elemento->vCentro =
        P(12.5f, 7.5f);
    Anyadir(girando, TRAMO_RECTO, P(14.5f, 7.5f), P(14.5f, 15.5f));
    Anyadir(girando, TRAMO_PARADA, P(14.5f, 15.5f), P(14.5f, 15.5f));
    // The leader's turn is identified by its centre. TGirosLider is given the address of this
    // list, so the list has to outlive the calls below.
    const std::vector<TVector2D> pivotes = {P(12.5f, 7.5f)};
    struct TCaso {
        const char* nombre;
        float x;
        bool girandoAhora;
        bool adelante;
        bool alGiro;
    };
    // The first case meets all three conditions: the follower is behind, the leader is turning,
    // and x 6.5 is short of the turn's start at 12.5. Each of the others breaks exactly one of
    // them, so a failure tells which condition was lost.
    const TCaso casos[] = {
        {"behind, the leader turning", 6.5f, true, false, true},
        {"ahead of the leader", 6.5f, true, true, false},
        {"the leader not turning", 6.5f, false, false, false},
        {"already past the turn's start", 13.0f, true, false, false},
    };
    for (const TCaso& caso : casos) {
        CMovimientoTropa* seguidor = Tropa(caso.x, 5.5f)->DarMovimiento();
        Anyadir(seguidor, TRAMO_RECTO, P(2.5f, 5.5f), P(12.5f, 5.5f));
        seguidor->PonerTramoActual(seguidor->DarTramos().DarCabeza());
        ASSERT_EQ(seguidor->CopiarRuta(&girando->DarTramos(), caso.adelante, 0.0f,
                                       TGirosLider{&pivotes, caso.girandoAhora}),
                  0)
            << caso.nombre;
        const TNodoTramo* actual = seguidor->DarTramoActual();
        ASSERT_NE(actual, nullptr) << caso.nombre;
        // In both outcomes the follower ends up on a straight, never on the turn itself; the
        // branches below tell which straight it is.
        ASSERT_EQ(actual->elemento->nTipo, TRAMO_RECTO) << caso.nombre;
        if (caso.alGiro) {
            // The follower's own straight, 2.5 to 12.5, is kept in front of the three copied
            // sections, giving 1 + 3 = 4, and the turn comes next.
            EXPECT_FLOAT_EQ(actual->elemento->vInicio.x, 2.5f) << caso.nombre;
            EXPECT_FLOAT_EQ(actual->elemento->vFin.x, 12.5f) << caso.nombre;
            ASSERT_NE(actual->siguiente, nullptr) << caso.nombre;
            EXPECT_EQ(actual->siguiente->elemento->nTipo, TRAMO_GIRO) << caso.nombre;
            EXPECT_EQ(seguidor->DarTramos().DarNumElementos(), 4) << caso.nombre;
        } else {
            // The copy stands alone with its three sections, and the follower is put on the
            // straight that begins where the turn ends, at x 14.5.
            EXPECT_FLOAT_EQ(actual->elemento->vInicio.x, 14.5f) << caso.nombre;
            EXPECT_EQ(seguidor->DarTramos().DarNumElementos(), 3) << caso.nombre;
        }
    }
}

}  // namespace
