// The animals' brains: the deer's waits, leaders and sidesteps, the squirrel's flights and
// hiding, the fish's swimming and the birds' flocks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include <gtest/gtest.h>

#include "combat/ControlUnidad.h"
#include "combat/actions/Accion.h"
#include "movement/Movimiento.h"
#include "movement/MovimientoCritterVolador.h"
#include "tests/troops/CritterPrueba.h"
#include "troops/CerebroArdilla.h"
#include "troops/CerebroCiervo.h"
#include "troops/CerebroPajaro.h"
#include "troops/CerebroPeces.h"

namespace {

// Adds typed access to a critter's brain, so that a test can read its waits, goals and leaders
// directly.
class CerebrosCritterTest : public CritterPrueba {
protected:
    template <class T>
    static T* Cerebro(const CCritter* critter) {
        // Yields null when the brain is of another class or the critter has none, as with ALDEANO,
        // so T has to match the kind that was placed.
        return dynamic_cast<T*>(critter->DarCerebro());
    }
};

TEST_F(CerebrosCritterTest, AVillagerMovesOnlyWhenOrdered) {
    CCritter* ciervo = Critter("ALDEANO", 5.5f, 5.5f);
    Pasos(30);
    EXPECT_EQ(ciervo->DarPosicion2D().x, 5.5f);
    ASSERT_EQ(ciervo->OrdenMoverGirando(CrearVector2D(9.5f, 5.5f), kSobreSuelo), 0);
    Pasos(3);
    // The reference is read three ticks into the order, so the later comparison shows that the
    // walk goes on and not just that it began.
    const float antes = ciervo->DarPosicion2D().x;
    Pasos(30);
    EXPECT_GT(ciervo->DarPosicion2D().x, antes);
}

}  // namespace

namespace {

// --- deer ---

TEST_F(CerebrosCritterTest, ADeerWaitsTwoHundredTo599TicksBetweenWalks) {
    // More than one distinct length over twelve seeds shows that the wait is drawn and not fixed.
    std::set<int32_t> esperas;
    for (uint32_t semilla = 1; semilla <= 12; semilla++) {
        (void)PonerSemillaAleatorio(semilla);
        CCritter* ciervo = Critter("CIERVO", 20.5f, 20.5f);
        auto* cerebro = Cerebro<CCerebroCiervo>(ciervo);
        Paso();
        ASSERT_FALSE(cerebro->EstaEsperando()) << "the first wait is over at once";
        // Bounded, so that a deer that never arrives fails the assertion below instead of hanging
        // the test.
        for (int tick = 0; tick < 400 && !cerebro->EstaEsperando(); tick++) {
            Paso();
        }
        ASSERT_TRUE(cerebro->EstaEsperando()) << "it arrives and waits";
        EXPECT_GE(cerebro->DarDuracionEspera(), 200);
        EXPECT_LE(cerebro->DarDuracionEspera(), 599);
        esperas.insert(cerebro->DarDuracionEspera());
        const TVector2D quieto = ciervo->DarPosicion2D();
        // One tick short of the full wait: for a wait of 200, 199 steps pass and the deer must
        // still stand where it stopped.
        Pasos(cerebro->DarDuracionEspera() - 1);
        EXPECT_EQ(ciervo->DarPosicion2D().x, quieto.x) << "still grazing";
        VaciarMundo();
    }
    EXPECT_GT(esperas.size(), 1u);
}

TEST_F(CerebrosCritterTest, DeerNeverFollowEachOtherAndALeaderHasOneFollowerAtMost) {
    for (int i = 0; i < 5; i++) {
        // Places x from 18.5 to 22.5 with z alternating between 20.5 and 21.5, so neighbours are
        // about 1.41 apart.
        Critter("CIERVO", 18.5f + i, 20.5f + (i % 2));
    }
    int seguidos = 0;
    for (int tick = 0; tick < 3000; tick++) {
        Paso();
        // Rebuilt on each tick, because a leader may have different followers at different times;
        // only two in the same tick break the rule.
        std::set<int32_t> lideres;
        for (auto* nodo = mundo.DarCritters().DarCabeza(); nodo; nodo = nodo->siguiente) {
            const auto* cerebro = Cerebro<CCerebroCiervo>(nodo->elemento);
            if (!cerebro->EstaSiguiendo()) {
                continue;
            }
            seguidos++;
            // insert reports false when the id is already in the set, which means that a second
            // deer follows the same leader.
            EXPECT_TRUE(lideres.insert(cerebro->DarIdLider()).second) << "tick " << tick;
            const auto* lider = Cerebro<CCerebroCiervo>(
                CCritter::Buscar(&mundo, cerebro->DarIdLider()));
            ASSERT_NE(lider, nullptr);
            EXPECT_FALSE(lider->EstaSiguiendo() &&
                         lider->DarIdLider() == nodo->elemento->DarHandle())
                << "tick " << tick;
        }
    }
    // The counter adds up deer per tick, not distinct deer. It has to be above zero, or the checks
    // in the loop would have passed without ever running.
    EXPECT_GT(seguidos, 0) << "some deer followed";
}

TEST_F(CerebrosCritterTest, AWalkingDeerStepsAsideFromACritterAheadOrStopsNearItsGoal) {
    struct Caso {
        const char* nombre;
        float destinoX;
        float otroX, otroZ;
        bool esquiva;
        TVector2D punto;  // the sidestep point
    };
    // The deer stands at (10, 10) with its goal along x. The sidestep lies half a unit across,
    // away from the other critter: one at z 10.3 sends it to z 9.5, one at 9.7 to 10.5, and one
    // dead ahead to 9.5. With the other 0.3 off the line, the point also lies 0.3 forward, at x
    // 10.3.
    const Caso casos[] = {
        {"ahead on the way", 25.0f, 10.5f, 10.0f, true, {10.0f, 9.5f}},
        {"ahead, to the left", 25.0f, 10.5f, 10.3f, true, {10.3f, 9.5f}},
        {"ahead, to the right", 25.0f, 10.5f, 9.7f, true, {10.3f, 10.5f}},
        {"behind", 25.0f, 9.5f, 10.0f, false, {}},
        {"at the goal", 10.5f, 10.4f, 10.0f, false, {}},
    };
    for (const Caso& c : casos) {
        CCritter* ciervo = Critter("CIERVO", 10.0f, 10.0f);
        Critter("ALDEANO", c.otroX, c.otroZ);
        auto* cerebro = Cerebro<CCerebroCiervo>(ciervo);
        cerebro->PonerDestino(CrearVector2D(c.destinoX, 10.0f));
        // The walking state is set by hand and Esquivar is called without a tick, so the expected
        // points follow from the starting places alone.
        ciervo->DarMovimientoBase()->PonerEstado(MOVIMIENTO_AVANZANDO);
        cerebro->Esquivar();
        EXPECT_EQ(cerebro->EstaEsquivando(), c.esquiva) << c.nombre;
        if (c.esquiva) {
            EXPECT_NEAR(cerebro->DarPuntoEsquiva().x, c.punto.x, 1e-5f) << c.nombre;
            EXPECT_NEAR(cerebro->DarPuntoEsquiva().z, c.punto.z, 1e-5f) << c.nombre;
        }
        // True for the last row only, whose goal is 10.5. The other critter at 10.4 is practically
        // on it, so the deer gives up the remaining half unit and stops at x 10.0.
        if (c.destinoX < 11.0f) {
            EXPECT_EQ(cerebro->DarDestino().x, 10.0f) << "the goal becomes its place";
            EXPECT_EQ(ciervo->DarMovimientoBase()->DarEstado(), MOVIMIENTO_PARADO);
        }
        VaciarMundo();
    }
}

TEST_F(CerebrosCritterTest, ADeerOffTheMapWaitsInsteadOfDrawingForEver) {
    CCritter* ciervo = Critter("CIERVO", 1.5f, 1.5f);
    // The map covers 0 to 40 on both axes, so nothing lies under a deer at -80. The three steps
    // have to return and leave it waiting on the spot.
    ciervo->PonerPosicion3D(CrearVector3(-80.0f, 0.0f, -80.0f));
    Pasos(3);
    EXPECT_TRUE(Cerebro<CCerebroCiervo>(ciervo)->EstaEsperando());
    EXPECT_EQ(ciervo->DarPosicion2D().x, -80.0f);
}

// --- squirrel ---

class CerebroArdillaTest : public CerebrosCritterTest {
protected:
    // The base runs first because Critter needs its definitions and world. No step is made here:
    // the squirrel takes its home on its first step, so a test can still move it beforehand.
    void SetUp() override {
        CerebrosCritterTest::SetUp();
        ardilla = Critter("ARDILLA", 20.5f, 20.5f);
        cerebro = Cerebro<CCerebroArdilla>(ardilla);
    }
    // Both bounds are inclusive: Bosque(23, 25, 19, 21) turns nine cells into light forest.
    void Bosque(int x0, int x1, int z0, int z1) {
        for (int x = x0; x <= x1; x++) {
            for (int z = z0; z <= z1; z++) {
                PonerTerreno(x, z, BOSQUE_LIGERO);
            }
        }
    }
    bool Mostrada() const { return (ardilla->DarMarcasVista() & MARCA_VISTA_MOSTRADA) != 0; }

    CCritter* ardilla = nullptr;
    CCerebroArdilla* cerebro = nullptr;
};

TEST_F(CerebroArdillaTest, WithoutATroopWithinEightItOnlySitsAndWalks) {
    Tropa(33.0f, 20.5f);  // beyond 8 wherever it walks round home
    std::set<int32_t> estados;
    for (int tick = 0; tick < 1500; tick++) {
        Paso();
        estados.insert(cerebro->DarEstado());
        // Leans on the order of the state values: the calm ones go up to ARDILLA_MOVIENDOSE, so a
        // higher value means that it fled or hid.
        ASSERT_LE(cerebro->DarEstado(), ARDILLA_MOVIENDOSE) << "tick " << tick;
    }
    EXPECT_EQ(estados.size(), 2u) << "it walks now and then";
}

TEST_F(CerebroArdillaTest, ATroopCloseBySendsItToTheFarthestForestCellWhereItHidesUntilItIsGone) {
    Bosque(23, 25, 19, 21);
    CTropa* tropa = Tropa(16.5f, 20.5f);
    for (int tick = 0; tick < 40 && cerebro->DarEstado() != ARDILLA_HUYENDO_A_BOSQUE; tick++) {
        Paso();
    }
    ASSERT_EQ(cerebro->DarEstado(), ARDILLA_HUYENDO_A_BOSQUE);
    // The centres (25.5, 19.5) and (25.5, 21.5) tie at sqrt(82), about 9.06 from the troop, ahead
    // of 9 for (25.5, 20.5). The tie goes to the lower z.
    EXPECT_EQ(cerebro->DarDestino().x, 25.5f);
    EXPECT_EQ(cerebro->DarDestino().z, 19.5f) << "the first of the farthest cells";
    // The extra comes to about 1.07, so 8 plus the extra just exceeds the 9.06 between troop and
    // hiding cell. A troop that stays put is therefore still noticed from there and keeps the
    // squirrel hidden.
    EXPECT_FLOAT_EQ(cerebro->DarRadioAlarmaExtra(), std::sqrt(82.0f) - 8.0f + 0.01f)
        << "how far the troop is from the forest beyond 8";
    for (int tick = 0; tick < 400 && cerebro->DarEstado() != ARDILLA_ESCONDIDA; tick++) {
        Paso();
    }
    ASSERT_EQ(cerebro->DarEstado(), ARDILLA_ESCONDIDA);
    EXPECT_FALSE(Mostrada());
    Pasos(300);
    EXPECT_EQ(cerebro->DarEstado(), ARDILLA_ESCONDIDA) << "the troop is still in sight";
    // From (2.5, 2.5) the troop is about 28.6 from the hiding cell, well beyond the widened
    // radius.
    MoverTropa(tropa, 2.5f, 2.5f);
    for (int tick = 0; tick < 40 && cerebro->DarEstado() == ARDILLA_ESCONDIDA; tick++) {
        Paso();
    }
    EXPECT_EQ(cerebro->DarEstado(), ARDILLA_MOVIENDOSE) << "it comes out and walks home";
    EXPECT_TRUE(Mostrada());
    EXPECT_EQ(cerebro->DarDestino().x, 20.5f);
    EXPECT_EQ(cerebro->DarRadioAlarmaExtra(), 0.0f);
}

TEST_F(CerebroArdillaTest, EachReversedFlightGrowsThePanicUpToAnAlarmRadiusOfForty) {
    Paso();  // home taken
    CTropa* tropa = Tropa(23.5f, 20.5f);
    float esperado = 0.0f;
    for (int huida = 0; huida < 30; huida++) {
        // The troop stands on the side the squirrel fled to last.
        const TVector2D aqui = ardilla->DarPosicion2D();
        // Even rounds put the troop 3 to the right and odd rounds 3 to the left, so that each
        // flight reverses the one before.
        MoverTropa(tropa, aqui.x + (huida % 2 == 0 ? 3.0f : -3.0f), aqui.z);
        // Percibir has to come before Huir, which flees from the threats just gathered.
        cerebro->Percibir();
        ASSERT_EQ(cerebro->DarNumAmenazas(), 1);
        cerebro->Huir();
        ASSERT_EQ(cerebro->DarEstado(), ARDILLA_HUYENDO_A_CAMPO);
        // The first flight adds its 1.7 too. After 30 flights the panic stands at 51, while the
        // alarm radius has stopped at 40.
        esperado += 1.7f;
        EXPECT_NEAR(cerebro->DarRadioPanico(), esperado, 1e-3f) << huida;
        EXPECT_LE(cerebro->DarRadioAlarma(), 40.0f);
    }
    EXPECT_EQ(cerebro->DarRadioAlarma(), 40.0f);
}

TEST_F(CerebroArdillaTest, WithNoRoomInTheFieldItRunsWhereverAStraightWayIsFree) {
    // Walls of blocked cells west and south of the squirrel leave it no room away from the
    // troop north-east of it.
    for (int i = 10; i <= 24; i++) {
        PonerTerreno(16, i, BLOQUEADO);
        PonerTerreno(i, 16, BLOQUEADO);
    }
    TDefUnidad* definicion = const_cast<TDefUnidad*>(ardilla->DarDefUnidad());
    // The bit in the terrain mask is what closes the BLOQUEADO cells to the squirrel. SetUp makes
    // new definitions for each test, so the change stays in this one.
    definicion->mascaraTerreno = 1u << BLOQUEADO;
    // The wall cells numbered 16 end at coordinate 17, which leaves 0.02 of room on either side.
    ardilla->PonerPosicion3D(CrearVector3(17.02f, 0.0f, 17.02f));
    Paso();
    Tropa(20.5f, 20.5f);  // flight towards the corner, which is blocked
    cerebro->Percibir();
    cerebro->Huir();
    EXPECT_EQ(cerebro->DarEstado(), ARDILLA_HUYENDO_SIN_CONTROL);
    EXPECT_GT(cerebro->DarDestino().Diferencia(ardilla->DarPosicion2D()).Modulo(), 8.0f);
}

// --- fish ---

TEST_F(CerebrosCritterTest, AFishSwimsThroughWaterAndOneEnclosedByLandStays) {
    for (int x = 0; x < kLado; x++) {
        for (int z = 0; z < kLado; z++) {
            PonerTerreno(x, z, BLOQUEADO);
        }
    }
    // The river is 25 cells long and three wide; the single water cell at (35, 35) has land all
    // round it.
    for (int x = 5; x < 30; x++) {
        for (int z = 9; z <= 11; z++) {
            PonerTerreno(x, z, AGUA_PROFUNDA);
        }
    }
    PonerTerreno(35, 35, AGUA_PROFUNDA);
    const_cast<TDefUnidad*>(BuscarDefUnidad("PECES"))->mascaraTerreno = 1u << BLOQUEADO;
    CCritter* pez = Critter("PECES", 10.5f, 10.5f);
    CCritter* encerrado = Critter("PECES", 35.5f, 35.5f);
    float masLejos = 10.5f;
    for (int tick = 0; tick < 600; tick++) {
        Paso();
        const TVector2D aqui = pez->DarPosicion2D();
        // Truncating gives the cell under the fish, 10 for 10.5. Checking on every tick also
        // catches a brief crossing of the bank.
        ASSERT_EQ(mundo.DarMapa().DarTerreno(static_cast<int>(aqui.x), static_cast<int>(aqui.z)),
                  AGUA_PROFUNDA)
            << "tick " << tick;
        // Keeps the greatest reach and not the last position, since the fish may turn back before
        // the end.
        masLejos = std::max(masLejos, std::fabs(aqui.x - 10.5f));
    }
    EXPECT_GT(masLejos, 3.0f) << "it swims along the river";
    const auto* cerebro = Cerebro<CCerebroPeces>(encerrado);
    EXPECT_EQ(cerebro->DarDestino().x, 35.5f);
    EXPECT_EQ(cerebro->DarDestino().z, 35.5f);
    EXPECT_EQ(encerrado->DarPosicion2D().x, 35.5f);
}

// --- birds ---

class BandadaPajarosTest : public CerebrosCritterTest {
protected:
    void SetUp() override {
        CerebrosCritterTest::SetUp();
        // A chain 2.5 apart is one flock; a bird 3.5 from the last is another.
        for (float x : {20.5f, 23.0f, 25.5f}) {
            // The outer two are 5 apart and belong together only through the bird at 23.0.
            bandada.push_back(Critter("GORRION", x, 30.5f));
        }
        sola = Critter("GORRION", 29.0f, 30.5f);
    }
    std::vector<CCritter*> bandada;
    CCritter* sola = nullptr;
};

TEST_F(BandadaPajarosTest, BirdsChainedWithinThreeShareAFlockPerchAndExitEdge) {
    Paso();
    for (CCritter* pajaro : bandada) {
        const auto* cerebro = Cerebro<CCerebroPajaro>(pajaro);
        EXPECT_EQ(cerebro->DarBandada().DarNumElementos(), 3);
        // The shared perch is the middle of the flock: (20.5 + 23.0 + 25.5) / 3 = 23.0.
        EXPECT_FLOAT_EQ(cerebro->DarPuntoPosado().x, 23.0f);
        EXPECT_EQ(cerebro->DarBordeSalida(), BORDE_Z_LEJANO) << "9.5 from the far z edge";
    }
    EXPECT_EQ(Cerebro<CCerebroPajaro>(sola)->DarBandada().DarNumElementos(), 1);
    EXPECT_EQ(Cerebro<CCerebroPajaro>(sola)->DarBordeSalida(), BORDE_Z_LEJANO);
}

TEST_F(BandadaPajarosTest, FarFromTroopsBirdsStayPerchedAndHidden) {
    // Together with the next test this brackets the alarm distance: a troop 4.1 from the perch
    // leaves the birds calm, one 3.0 away raises them.
    Tropa(23.0f, 26.4f);  // 4.1 from the perch
    Pasos(500);
    for (CCritter* pajaro : bandada) {
        EXPECT_FALSE(Cerebro<CCerebroPajaro>(pajaro)->EstaVolando());
        EXPECT_EQ(pajaro->DarMarcasVista() & MARCA_VISTA_MOSTRADA, 0u);
        EXPECT_EQ(pajaro->DarFlags() & FLAG_UNIDAD_VISIBILIDAD, 0u);
        EXPECT_EQ(pajaro->DarPosicion2D().z, 30.5f);
    }
}

TEST_F(BandadaPajarosTest, AnAlarmedFlockLeavesByOneEdgeAndEachBirdDiesThere) {
    // This step forms the flock before the troop appears. The next one alone has to put all three
    // birds in the air, although the outer two are about 3.9 from the troop.
    Paso();
    Tropa(23.0f, 27.5f);
    Paso();
    for (CCritter* pajaro : bandada) {
        EXPECT_TRUE(Cerebro<CCerebroPajaro>(pajaro)->EstaVolando());
    }
    EXPECT_FALSE(Cerebro<CCerebroPajaro>(sola)->EstaVolando()) << "another flock";
    for (int tick = 0; tick < 800; tick++) {
        // Paso skips critters without life but leaves them in the world's list, so the pointers in
        // the flock can still be read after the birds have died.
        Paso();
    }
    for (CCritter* pajaro : bandada) {
        EXPECT_EQ(pajaro->DarVida(), 0);
        EXPECT_GT(pajaro->DarPosicion2D().z, kLado - 2.0f) << "at the far z edge";
    }
    // Each bird leaves the lists of the birds still alive: the last one is alone in its own.
    int menor = 3;
    for (CCritter* pajaro : bandada) {
        // Takes the minimum so that the test need not know in which order the birds die.
        menor = std::min(menor, Cerebro<CCerebroPajaro>(pajaro)->DarBandada().DarNumElementos());
    }
    EXPECT_EQ(menor, 1);
}

}  // namespace
