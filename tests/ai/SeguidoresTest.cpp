// What the escort's and the convoy's followers share: the speed steps that keep a guard on its
// place, the wait before a blocked guard is sent again, the turns in which no speed is forced,
// the pivot a turn is bent round so that the inner guard's lane can sweep it, and the lane each
// escort guard walks beside the escorted troop's route.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/OrdenesIA.h"
#include "ai/groups/CarrilGuardia.h"
#include "ai/groups/PasoSeguidor.h"
#include "map/TramoRuta.h"
#include "tests/ai/BatallonPrueba.h"

namespace {

// Base speed of these tests. With the guards' deviation of 0.024 the band is 0.076 to 0.124.
constexpr float kBase = 0.1f;

// Feeds each result back in as the next tick's speed. Steps of 0.004 from 0.1 reach 0.124 on the
// sixth tick, and the seventh stays there.
TEST(PasoSeguidorTest, ALaggingGuardSpeedsUpByFourThousandthsATickUpToItsCapAndNoFurther) {
    float actual = kBase;
    const std::vector<float> esperadas = {0.104f, 0.108f, 0.112f, 0.116f, 0.12f, 0.124f, 0.124f};
    for (size_t i = 0; i < esperadas.size(); i++) {
        actual = CambiarVelocidad(actual, kBase, true);
        EXPECT_NEAR(actual, esperadas[i], 1e-6f) << "tick " << i;
    }
    // Ties the cap to the constant: it is the base plus the allowed deviation, not a fixed speed.
    EXPECT_NEAR(actual - kBase, kDesvioVelocidadGuardia, 1e-6f);
    struct TCaso {
        float actual;
        bool acelerar;
        float esperada;
    };
    // The two directions have different floors. Slowing from 0.002 would give -0.002 and is held
    // at 0, well under the band; speeding up from 0.050 lands on 0.076, the band's lower edge, and
    // not on 0.054.
    const std::vector<TCaso> casos = {
        {0.110f, false, 0.106f},
        // Slowing down stops at 0, never below.
        {0.002f, false, 0.0f},
        // A speed far under the base comes back within the band at once when speeding up.
        {0.050f, true, kBase - kDesvioVelocidadGuardia},
    };
    for (const TCaso& caso : casos) {
        EXPECT_NEAR(CambiarVelocidad(caso.actual, kBase, caso.acelerar), caso.esperada, 1e-6f)
            << caso.actual << " " << caso.acelerar;
    }
}

// The same distance to the lead calls for opposite answers in front and behind: 4 cells out, the
// guard ahead must speed up and the one behind must slow down. Distance cannot settle the flanks,
// where both guards are equally far from the lead; there it counts whether the place lies ahead
// along the heading.
TEST(PasoSeguidorTest, WhichWayAGuardOffItsPlaceChangesItsSpeed) {
    const TVector2D lider = CrearVector2D(0.0f, 0.0f);
    struct TCaso {
        TLadoGuardia lado;
        TVector2D guardia;
        TVector2D objetivo;
        bool acelerar;
    };
    // Heading east, places 5 cells out.
    const std::vector<TCaso> casos = {
        {TLadoGuardia::DELANTE, {4.0f, 0.0f}, {5.0f, 0.0f}, true},    // the lead caught up
        {TLadoGuardia::DELANTE, {6.0f, 0.0f}, {5.0f, 0.0f}, false},   // ran ahead
        {TLadoGuardia::DETRAS, {-4.0f, 0.0f}, {-5.0f, 0.0f}, false},  // too close behind
        {TLadoGuardia::DETRAS, {-6.0f, 0.0f}, {-5.0f, 0.0f}, true},   // fell behind
        {TLadoGuardia::FLANCO, {-1.0f, 5.0f}, {0.0f, 5.0f}, true},    // place ahead of it
        {TLadoGuardia::FLANCO, {1.0f, -5.0f}, {0.0f, -5.0f}, false},  // place behind it
    };
    for (const TCaso& caso : casos) {
        // The 0 is the lead's heading, along +x, and the 5 is how far from the lead the places
        // are.
        EXPECT_EQ(DebeAcelerar(caso.lado, lider, 0.0f, caso.guardia, caso.objetivo, 5.0f),
                  caso.acelerar)
            << int(caso.lado) << " " << caso.guardia.x << "," << caso.guardia.z;
    }
}

// Checks the pivot together with the choice of inner and outer side, as both depend on which way
// the route turns.
TEST(PasoSeguidorTest, ATurnIsBentRoundThePivotTheInnerLaneSweepsAndAUTurnKeepsItsOwn) {
    struct TCaso {
        const char* nombre;
        TVector2D despues;
        TVector2D inicioDespues;
        bool hay;
        TVector2D pivote;
        int32_t interior;
        int32_t exterior;
    };
    // Eastwards to (10, 0), then a quarter turn; lane 2 cells in, radius 3: the circle touching
    // the shifted lanes z = +-2 and x = 8.
    const std::vector<TCaso> casos = {
        {"left", {0.0f, 1.0f}, {10.0f, 0.0f}, true, {5.0f, 5.0f}, 2, 3},
        {"right", {0.0f, -1.0f}, {10.0f, 0.0f}, true, {5.0f, -5.0f}, 3, 2},
        {"u-turn", {-1.0f, 0.0f}, {10.0f, 1.0f}, false, {}, 2, 3},
    };
    const TVector2D antes = CrearVector2D(1.0f, 0.0f);
    for (const TCaso& caso : casos) {
        // A value no case can produce, to see whether the call wrote to it.
        TVector2D pivote = CrearVector2D(-99.0f, -99.0f);
        EXPECT_EQ(PivoteCarrilInterior(antes, CrearVector2D(10.0f, 0.0f), caso.despues,
                                       caso.inicioDespues, 2.0f, 3.0f, &pivote),
                  caso.hay)
            << caso.nombre;
        if (caso.hay) {
            EXPECT_NEAR(pivote.x, caso.pivote.x, 1e-4f) << caso.nombre;
            EXPECT_NEAR(pivote.z, caso.pivote.z, 1e-4f) << caso.nombre;
        } else {
            // Without a pivot the output is left as it was, so a caller has to look at the result
            // before using it.
            EXPECT_FLOAT_EQ(pivote.x, -99.0f) << caso.nombre;
        }
        // Positive for a left turn and negative for a right one. The u-turn's directions are
        // opposite, which gives 0, and 0 is treated as a left turn: inner 2, outer 3.
        const float cruce = antes.ProductoCruzado(caso.despues);
        EXPECT_EQ(LadoInteriorGiro(cruce), caso.interior) << caso.nombre;
        EXPECT_EQ(LadoExteriorGiro(cruce), caso.exterior) << caso.nombre;
    }
}

// --- the guards' lanes ---

// A lead's route as sections: waypoint, straights and turns; freed with the fixture.
class CarrilGuardiaTest : public ::testing::Test {
protected:
    // Both lists hold their sections by pointer. A test that copies a second lane must free the
    // first one itself, as a lane that is not empty is refused.
    void TearDown() override {
        LiberarCopiaCamino(&ruta);
        LiberarCopiaCamino(&carril);
    }
    // A waypoint is a section that starts and ends at the same point.
    void Parada(float x, float z) {
        ruta.Anyadir(CMovimientoTropa::CrearTramo(TRAMO_PARADA, CrearVector2D(x, z),
                                                  CrearVector2D(x, z)));
    }
    void Recto(float x0, float z0, float x1, float z1) {
        ruta.Anyadir(CMovimientoTropa::CrearRecto(CrearVector2D(x0, z0), CrearVector2D(x1, z1)));
    }
    // East from (0, 0) to (20, 0).
    void RutaRecta() {
        Parada(0.0f, 0.0f);
        Recto(0.0f, 0.0f, 20.0f, 0.0f);
        Parada(20.0f, 0.0f);
    }
    // The offset is given as cells ahead of the lead, then cells to its left; negative values mean
    // behind and to the right.
    bool Copiar(const TVector2D& lider, TDesvioCarril desvio, const TVector2D& guardia) {
        return CopiarCarrilGuardia(ruta.DarCabeza(), lider, desvio, guardia, &carril);
    }
    // The lane as "kind (x,z)-(x,z)" records, one decimal.
    std::vector<std::string> Carril() const {
        // Text makes a failed comparison readable and absorbs rounding below the first decimal.
        // The leading number is the section kind: 0 for a waypoint, 1 for a straight.
        std::vector<std::string> tramos;
        for (const TNodoTramo* nodo = carril.DarCabeza(); nodo; nodo = nodo->siguiente) {
            const TTramoRuta& t = *nodo->elemento;
            char texto[96];
            std::snprintf(texto, sizeof(texto), "%d (%.1f,%.1f)-(%.1f,%.1f)", t.nTipo,
                          double(t.vInicio.x), double(t.vInicio.z), double(t.vFin.x),
                          double(t.vFin.z));
            tramos.push_back(texto);
        }
        return tramos;
    }

    CListaTramos ruta;
    CListaTramos carril;
};

// The lead is already 5 cells along its straight, so a guard's place is (5, 0) plus its offset,
// and the lane ends at (20, 0) plus the same offset. The lane starts where the guard stands, not
// at its place.
TEST_F(CarrilGuardiaTest, AGuardWalksTheLeadsStraightAtItsSideFromWhereItStands) {
    const TVector2D lider = CrearVector2D(5.0f, 0.0f);
    // A guard about 1.1 from its place heads directly for the lane's end, while one 5 away first
    // walks to its place. With an offset of -30 the place is 5 - 30 = -25 and the end 20 - 30 =
    // -10, so that guard goes back to -25 before it follows.
    const struct {
        const char* nombre;
        TDesvioCarril desvio;
        TVector2D guardia;
        std::vector<std::string> carril;
    } casos[] = {
        {"left flank", {0.0f, 3.0f}, {5.0f, 3.0f},
         {"0 (5.0,3.0)-(5.0,3.0)", "1 (5.0,3.0)-(20.0,3.0)", "0 (20.0,3.0)-(20.0,3.0)"}},
        {"right flank, a little off its lane: no side step", {0.0f, -3.0f}, {4.0f, -3.5f},
         {"0 (4.0,-3.5)-(4.0,-3.5)", "1 (4.0,-3.5)-(20.0,-3.0)", "0 (20.0,-3.0)-(20.0,-3.0)"}},
        {"ahead: it stops as far beyond the lead's end", {4.0f, 0.0f}, {9.0f, 0.0f},
         {"0 (9.0,0.0)-(9.0,0.0)", "1 (9.0,0.0)-(24.0,0.0)", "0 (24.0,0.0)-(24.0,0.0)"}},
        {"ahead of its place: no turning back", {4.0f, 0.0f}, {12.0f, 0.0f},
         {"0 (12.0,0.0)-(12.0,0.0)", "1 (12.0,0.0)-(24.0,0.0)", "0 (24.0,0.0)-(24.0,0.0)"}},
        {"behind", {-4.0f, 0.0f}, {1.0f, 0.0f},
         {"0 (1.0,0.0)-(1.0,0.0)", "1 (1.0,0.0)-(16.0,0.0)", "0 (16.0,0.0)-(16.0,0.0)"}},
        {"behind by more than the straight: its place lies before the route", {-30.0f, 0.0f},
         {1.0f, 0.0f},
         {"0 (1.0,0.0)-(1.0,0.0)", "1 (1.0,0.0)-(-25.0,0.0)", "1 (-25.0,0.0)-(-10.0,0.0)",
          "0 (-10.0,0.0)-(-10.0,0.0)"}},
        {"far off its lane: straight to its place first", {0.0f, 3.0f}, {5.0f, 8.0f},
         {"0 (5.0,8.0)-(5.0,8.0)", "1 (5.0,8.0)-(5.0,3.0)", "1 (5.0,3.0)-(20.0,3.0)",
          "0 (20.0,3.0)-(20.0,3.0)"}},
    };
    // Built once for the whole table: copying a lane reads the route and leaves it as it was.
    RutaRecta();
    for (const auto& caso : casos) {
        ASSERT_TRUE(Copiar(lider, caso.desvio, caso.guardia)) << caso.nombre;
        EXPECT_EQ(Carril(), caso.carril) << caso.nombre;
        // Needed before the next case, whose copy would otherwise be refused.
        LiberarCopiaCamino(&carril);
    }
}

// A lane beside a turn keeps the centre and the angle swept, and only its radius changes, so
// guards on both sides stay level with the lead through the curve.
TEST_F(CarrilGuardiaTest, EveryLaneSweepsATurnAboutTheLeadsPivot) {
    // East to (10, 0), a left turn about (10, 5), then north.
    Recto(0.0f, 0.0f, 10.0f, 0.0f);
    // Created without ends: HacerGiroTramo sets the centre, the radius and the angles from the
    // three points.
    auto* giro = CMovimientoTropa::CrearTramo(TRAMO_GIRO, {}, {});
    HacerGiroTramo(giro, CrearVector2D(10.0f, 5.0f), CrearVector2D(10.0f, 0.0f),
                   CrearVector2D(15.0f, 5.0f));
    ruta.Anyadir(giro);
    Recto(15.0f, 5.0f, 15.0f, 20.0f);
    // The lead's radius is 5. Two cells to the left, towards the centre, give 5 - 2 = 3 and an
    // exit at x = 15 - 2 = 13; two to the right give 5 + 2 = 7 and x = 17.
    const struct {
        float izquierda;
        float radio;
        std::string salida;
    } casos[] = {{2.0f, 3.0f, "1 (13.0,5.0)-(13.0,20.0)"}, {-2.0f, 7.0f, "1 (17.0,5.0)-(17.0,20.0)"}};
    for (const auto& caso : casos) {
        ASSERT_TRUE(Copiar(CrearVector2D(2.0f, 0.0f), {0.0f, caso.izquierda},
                           CrearVector2D(2.0f, caso.izquierda)));
        // The turn is looked up by its kind, since the lane has sections before it whose number
        // does not matter here.
        const TTramoRuta* curva = nullptr;
        for (const TNodoTramo* nodo = carril.DarCabeza(); nodo; nodo = nodo->siguiente) {
            curva = nodo->elemento->nTipo == TRAMO_GIRO ? nodo->elemento : curva;
        }
        ASSERT_NE(curva, nullptr) << caso.izquierda;
        EXPECT_FLOAT_EQ(curva->vCentro.x, 10.0f);
        EXPECT_FLOAT_EQ(curva->vCentro.z, 5.0f);
        EXPECT_NEAR(curva->fRadio, caso.radio, 1e-5f) << caso.izquierda;
        // A positive quarter, because the turn goes left; the lane must keep the direction as well
        // as the size.
        EXPECT_NEAR(curva->fAnguloFin - curva->fAnguloInicio, float(M_PI) * 0.5f, 1e-5f);
        // This route has no closing waypoint, so the lane's last section is the straight after the
        // turn.
        EXPECT_EQ(Carril().back(), caso.salida);
        LiberarCopiaCamino(&carril);
    }
}

TEST_F(CarrilGuardiaTest, NothingToWalkOrALaneAlreadyGivenMakesNoLane) {
    // Two waypoints with no straight or turn between them leave nothing to follow, and the lane
    // stays empty.
    Parada(0.0f, 0.0f);
    Parada(5.0f, 0.0f);
    EXPECT_FALSE(Copiar(CrearVector2D(0.0f, 0.0f), {}, CrearVector2D(0.0f, 1.0f)));
    EXPECT_EQ(carril.DarNumElementos(), 0);
    // Empties the route as well as freeing it, so the next one is built from nothing.
    LiberarCopiaCamino(&ruta);
    RutaRecta();
    ASSERT_TRUE(Copiar(CrearVector2D(0.0f, 0.0f), {}, CrearVector2D(0.0f, 0.0f)));
    const int32_t antes = carril.DarNumElementos();
    EXPECT_FALSE(Copiar(CrearVector2D(0.0f, 0.0f), {}, CrearVector2D(0.0f, 0.0f)));
    // The refused copy neither adds to the lane already given nor replaces it.
    EXPECT_EQ(carril.DarNumElementos(), antes);
}

// From here on the tests need live troops, because the functions read their orders, route and
// movement flags.
class SeguidorGuardiaTest : public BatallonPrueba {};

TEST_F(SeguidorGuardiaTest, ABlockedGuardIsSentAgainOnlyAfterThirtyIdleTicks) {
    CTropa* guardia = Romana(20.0f, 20.0f);
    ASSERT_NE(guardia, nullptr);
    // The caller keeps the count between ticks, and TocaReintentar both reads and changes it.
    int32_t cuenta = 0;
    ASSERT_TRUE(OrdenarMoverTropa(guardia, CrearVector2D(40.0f, 20.0f), 0.0f, true));
    EXPECT_FALSE(TocaReintentar(*guardia, &cuenta)) << "busy";
    // While the guard is busy the count is set back to the full wait, so idle ticks from before an
    // order do not shorten the next wait.
    EXPECT_EQ(cuenta, kEsperaReintentoGuardia);
    ResetearOrdenesTropa(guardia, true);
    // Clearing the orders does not have to leave the troop idle at once, so the world runs on
    // until it is. The count is not touched meanwhile and still holds the full wait.
    ASSERT_TRUE(AvanzarHasta([&] { return EstaTropaOciosa(*guardia); }, 100));
    // The full wait is used up by refusals, and the call after them is the first to answer yes.
    for (int i = 0; i < kEsperaReintentoGuardia; i++) {
        EXPECT_FALSE(TocaReintentar(*guardia, &cuenta)) << "idle tick " << i;
    }
    EXPECT_TRUE(TocaReintentar(*guardia, &cuenta));
}

TEST_F(SeguidorGuardiaTest, OnItsPlaceAGuardIsBackAtTheBaseSpeedAndInATurnNoSpeedIsForced) {
    CTropa* guardia = Romana(20.0f, 20.0f);
    ASSERT_NE(guardia, nullptr);
    CMovimientoTropa* movimiento = guardia->DarMovimiento();
    ASSERT_NE(movimiento, nullptr);
    // Only a marching troop takes a forced speed.
    ASSERT_TRUE(OrdenarMoverTropa(guardia, CrearVector2D(50.0f, 20.0f), 0.0f, true));
    Avanzar(3);
    // Three steps above the base, so that a return in one call can be told from a single step down
    // to 0.108.
    float actual = kBase + 0.012f;
    // The first flag says whether the guard is off its place. On its place the speed goes straight
    // to the base, whatever the second flag, the one for speeding up, says.
    RegularVelocidadGuardia(guardia, false, true, kBase, &actual);
    EXPECT_FLOAT_EQ(actual, kBase);
    EXPECT_FLOAT_EQ(movimiento->DarVelocidadFija(), kBase);
    RegularVelocidadGuardia(guardia, true, true, kBase, &actual);
    // Off its place it moves one step from the base: 0.1 + 0.004 = 0.104.
    EXPECT_NEAR(movimiento->DarVelocidadFija(), kBase + kPasoVelocidadGuardia, 1e-6f);

    // On a turn section the movement's own turn rate rules.
    auto* giro = CMovimientoTropa::CrearTramo(TRAMO_GIRO, guardia->DarPosicion2D(),
                                             CrearVector2D(40.0f, 22.0f));
    ASSERT_NE(giro, nullptr);
    // The turn is added at the end of the route and made the current section by hand, so the test
    // need not march the troop into a real one.
    movimiento->PonerTramoActual(movimiento->DarTramos().Anyadir(giro));
    ASSERT_TRUE(EstaEnGiro(*movimiento));
    EXPECT_FALSE(MantienePuesto(*guardia, false));
    // The base passed is 0.3 so that the two effects can be told apart: the caller's speed goes
    // back to the base given, while the movement keeps the 0.104 forced before the turn.
    RegularVelocidadGuardia(guardia, false, false, 0.3f, &actual);
    EXPECT_FLOAT_EQ(actual, 0.3f);
    EXPECT_NEAR(movimiento->DarVelocidadFija(), kBase + kPasoVelocidadGuardia, 1e-6f);
    ResetearOrdenesTropa(guardia, true);
    // Takes the turn away too, so the refusal below comes from having no path.
    movimiento->VaciarRuta();
    EXPECT_FALSE(MantienePuesto(*guardia, false)) << "no path to keep a place on";
}

// A lead counts as turning while its current section is a turn, or when the flag says it has just
// finished one; the flag alone, without a path, is not enough.
TEST_F(SeguidorGuardiaTest, ARePlanSeesTheLeadTurningInATurnOrJustOutOfOne) {
    CTropa* lider = Romana(20.0f, 20.0f);
    ASSERT_NE(lider, nullptr);
    CMovimientoTropa* movimiento = lider->DarMovimiento();
    ASSERT_NE(movimiento, nullptr);
    struct TCaso {
        const char* nombre;
        int32_t tipo;  // -1: no path
        bool giroTerminado;
        bool gira;
    };
    const TCaso casos[] = {
        {"in a turn", TRAMO_GIRO, false, true},
        {"on a straight", TRAMO_RECTO, false, false},
        {"on a straight just out of a turn", TRAMO_RECTO, true, true},
        {"no path", -1, true, false},
    };
    for (const TCaso& caso : casos) {
        // Removes the section of the case before, which would otherwise still be the current one.
        movimiento->VaciarRuta();
        if (caso.tipo >= 0) {
            movimiento->PonerTramoActual(movimiento->DarTramos().Anyadir(
                CMovimientoTropa::CrearTramo(caso.tipo, CrearVector2D(20.0f, 20.0f),
                                             CrearVector2D(30.0f, 20.0f))));
        }
        // Changes just the flag under test and keeps the others. It is cleared as well as set, or
        // it would carry over from one case to the next.
        const uint32_t otros = movimiento->DarFlags() & ~uint32_t(FLAG_MOVIMIENTO_GIRO_TERMINADO);
        movimiento->PonerFlags(caso.giroTerminado ? otros | FLAG_MOVIMIENTO_GIRO_TERMINADO : otros);
        EXPECT_EQ(GiraAlReplanificar(*movimiento), caso.gira) << caso.nombre;
    }
    movimiento->VaciarRuta();
}

}  // namespace
