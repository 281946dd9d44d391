// The shy deer: how it notices troops near and far, catches a neighbour's alarm once, flees
// where it can, and grazes as a herd.
#include <gtest/gtest.h>

#include "tests/troops/CritterPrueba.h"
#include "troops/CerebroCiervoMiedoso.h"

namespace {

// Drives the brains mostly by calling their checks directly, without ticks, so the deer stay at
// their starting points and the distances in the tests hold.
class CiervoMiedosoTest : public CritterPrueba {
protected:
    static CCerebroCiervoMiedoso* Cerebro(const CCritter* critter) {
        return dynamic_cast<CCerebroCiervoMiedoso*>(critter->DarCerebro());
    }
    // Runs the threat check until it is due (its wait is 0 to 10 calls); whether it started a
    // flight.
    static bool Comprobar(CCerebroCiervoMiedoso* cerebro, bool forzar) {
        // Eleven calls cover the longest wait: with a wait of 10, ten calls do nothing and the
        // eleventh runs the check.
        for (int llamada = 0; llamada < 11; llamada++) {
            const uint32_t antes = DarSemillaAleatorio();
            const bool huida = cerebro->DetectarAmenaza(forzar);
            // A check that ran without causing a flight is told from one still waiting by the
            // random seed, which moves only when the check runs.
            if (huida || DarSemillaAleatorio() != antes) {
                return huida;
            }
        }
        ADD_FAILURE() << "the check never ran";
        return false;
    }
    static float Distancia(const TVector2D& punto, float x, float z) {
        return punto.Diferencia(CrearVector2D(x, z)).Modulo();
    }
};

TEST_F(CiervoMiedosoTest, ATroopWithinTheAlarmRadiusCountsFromItsSecondSighting) {
    CCritter* ciervo = Critter("CIERVO_MIEDOSO", 20.5f, 20.5f);
    CCerebroCiervoMiedoso* cerebro = Cerebro(ciervo);
    // At 9 the troop is beyond the 8 that startles at once but within the alarm radius, so the
    // first check only records it and the second one counts it.
    Tropa(29.5f, 20.5f);  // 9 away
    EXPECT_FALSE(Comprobar(cerebro, true));
    EXPECT_EQ(cerebro->DarNumAmenazasContadas(), 0) << "ignored at the first check";
    EXPECT_EQ(cerebro->DarAmenazas().DarNumElementos(), 1) << "but seen";
    EXPECT_FALSE(cerebro->EstaSobresaltado());
    EXPECT_TRUE(Comprobar(cerebro, true));
    EXPECT_EQ(cerebro->DarNumAmenazasContadas(), 1) << "counted at the next";
    EXPECT_TRUE(cerebro->EstaHuyendo());
    EXPECT_LT(cerebro->DarDestino().x, 20.5f) << "away from the troop";
}

TEST_F(CiervoMiedosoTest, ATroopAppearingWithinEightStartlesAtOnceEvenUnforced) {
    CCritter* ciervo = Critter("CIERVO_MIEDOSO", 20.5f, 20.5f);
    CCerebroCiervoMiedoso* cerebro = Cerebro(ciervo);
    Tropa(25.5f, 20.5f);
    EXPECT_TRUE(Comprobar(cerebro, false));
    EXPECT_TRUE(cerebro->EstaSobresaltado());
    EXPECT_TRUE(cerebro->EstaHuyendo());
    // The troop starts 5 from the deer, so a goal more than 5 from the troop means that the flight
    // gains distance.
    const float antes = Distancia(cerebro->DarDestino(), 25.5f, 20.5f);
    EXPECT_GT(antes, 5.0f) << "it moves away from the troop";
    // Seen before, the same troop no longer startles an unforced check.
    EXPECT_FALSE(Comprobar(cerebro, false));
    EXPECT_FALSE(cerebro->EstaSobresaltado());
}

TEST_F(CiervoMiedosoTest, ADeerFourToEightFromAFleeingDeerFleesTooButPassesTheAlarmNoFurther) {
    CCritter* primero = Critter("CIERVO_MIEDOSO", 20.5f, 20.5f);
    // The deer stand 6 apart. The second is within 4 to 8 of the first, while the third is 12 from
    // the first and has only the second within that range.
    CCritter* segundo = Critter("CIERVO_MIEDOSO", 26.5f, 20.5f);
    CCritter* tercero = Critter("CIERVO_MIEDOSO", 32.5f, 20.5f);
    Tropa(14.5f, 20.5f);  // 6 from the first, 12 from the second
    ASSERT_TRUE(Comprobar(Cerebro(primero), false));
    Cerebro(segundo)->ContagiarAlarma();
    EXPECT_TRUE(Cerebro(segundo)->EstaHuyendo());
    // Catching the alarm widens the radius by 0.1 over the base, on top of handing over the
    // neighbour's threat list.
    EXPECT_FLOAT_EQ(Cerebro(segundo)->DarRadioAlarma(), Cerebro(segundo)->DarRadioAlarmaBase() + 0.1f);
    EXPECT_EQ(Cerebro(segundo)->DarAmenazas().DarNumElementos(), 1) << "the neighbour's threats";
    // The second deer is fleeing just 6 away, yet its alarm was itself caught, so it must not set
    // off the third.
    Cerebro(tercero)->ContagiarAlarma();
    EXPECT_FALSE(Cerebro(tercero)->EstaHuyendo()) << "a caught alarm goes no further";
    // The troop, 12 away but now a known threat, sends the second deer off at its next check.
    EXPECT_TRUE(Comprobar(Cerebro(segundo), true));
}

TEST_F(CiervoMiedosoTest, WithNoValidFlightTheDeerStaysWhereItIs) {
    for (int x = 14; x <= 27; x++) {
        for (int z = 14; z <= 27; z++) {
            // Leaves open just the cell under the deer; the blocked square around it reaches six
            // cells one way and seven the other.
            if (x != 20 || z != 20) {
                PonerTerreno(x, z, BLOQUEADO);
            }
        }
    }
    // Without this bit in the terrain mask the blocked cells would not hold the deer back. It is
    // set before the deer is created.
    const_cast<TDefUnidad*>(BuscarDefUnidad("CIERVO_MIEDOSO"))->mascaraTerreno = 1u << BLOQUEADO;
    CCritter* ciervo = Critter("CIERVO_MIEDOSO", 20.5f, 20.5f);
    Tropa(23.5f, 20.5f);
    EXPECT_FALSE(Comprobar(Cerebro(ciervo), true));
    EXPECT_FALSE(Cerebro(ciervo)->EstaHuyendo());
    EXPECT_EQ(Cerebro(ciervo)->DarDestino().x, 20.5f);
    EXPECT_EQ(Cerebro(ciervo)->DarDestino().z, 20.5f);
}

TEST_F(CiervoMiedosoTest, AHerdGrazesCalmlyAndFleesFromATroopThatComes) {
    std::vector<CCritter*> manada;
    for (float x : {18.5f, 20.5f, 22.5f, 24.5f}) {
        manada.push_back(Critter("CIERVO_MIEDOSO", x, 20.5f));
    }
    Pasos(600);
    for (CCritter* ciervo : manada) {
        EXPECT_FALSE(Cerebro(ciervo)->EstaHuyendo());
        EXPECT_GT(ciervo->DarPosicion2D().x, 5.0f) << "it stays round the meadow";
        EXPECT_LT(ciervo->DarPosicion2D().x, 35.0f);
    }
    // Placed from where the first deer stands now, since 600 ticks of grazing have moved the herd.
    // At 3 away it is well inside the startling distance of 8.
    Tropa(manada[0]->DarPosicion2D().x - 3.0f, manada[0]->DarPosicion2D().z);
    int huyeron = 0;
    for (int tick = 0; tick < 40; tick++) {
        Paso();
        for (CCritter* ciervo : manada) {
            // Summed over all forty ticks, so a flight that ends before the last one still counts.
            huyeron += Cerebro(ciervo)->EstaHuyendo() ? 1 : 0;
        }
    }
    EXPECT_GT(huyeron, 0);
    EXPECT_GT(Cerebro(manada[0])->DarVelocidadHuida(), 0.0f);
    // 0.4 is the default speed that Definicion gives, so the flight speed comes to 1.4.
    EXPECT_FLOAT_EQ(Cerebro(manada[0])->DarVelocidadHuida(), 0.4f * 3.5f);
}

}  // namespace
