// Protecting troops and guarding points: the protectors' spiral places and counts, the first
// move, the attacker a protector turns on, the end of a protection, the countdown's draws and
// the guard's choice.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orders/Aleatorio.h"
#include "tests/combat/MundoComportamientos.h"

namespace {

// Each test places troops of four in the world, gives one a protect or guard order, calls its
// update by hand and reads back the flags, the target id, the goal and the protectors' count. The
// world is not stepped between these calls, so troops stay where they were placed and each
// distance follows from the coordinates in the test. An order only records what to do; the choice
// to move, attack or give up comes with ActualizarProteccion or VigilarPunto. The countdown tests
// call a static function instead and follow the shared random seed from call to call.
class ProteccionTropaTest : public MundoComportamientos {
protected:
    // A troop of four at (x, z), seen by every player.
    CTropa* En(CCivilizacion* civilizacion, float x, float z) {
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(x, 0.0f, z), 4,
                                         "SOLDADO", "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        tropa->PonerDefFormacion(&armada);
        // With all sixteen bits set, sight ends no protection by accident; the test that needs a
        // hidden troop clears a bit itself.
        tropa->PonerMascaraVisibilidad(0xFFFF);
        return tropa;
    }
    static CComportamientoTropa* De(const CTropa* tropa) { return tropa->DarComportamiento(); }
    static bool Moviendo(const CTropa* tropa) {
        // The flag is set by an ordered protection move. A protector that is close enough, or that
        // attacks instead, is without it.
        return (De(tropa)->DarFlags() & FLAG_COMPORTAMIENTO_PROTEGIENDO) != 0;
    }
    // The spiral place of the index round the point.
    static TVector2D Espiral(const TVector2D& centro, int indice) {
        // Radius and angle both grow with the root, so the places wind outwards while each index
        // adds the same area. The 1.7 keeps index 0 off the centre: s is 1.30 and r 1.80, which
        // puts it about (0.87, -1.58) from the point. Index 1 lies about (2.17, 0.65) from it.
        const float s = std::sqrt(static_cast<float>(indice) + 1.7f);
        const float r = s * 1.38f;
        return TVector2D{centro.x + r * std::cos(4.0f * s), centro.z + r * std::sin(4.0f * s)};
    }
};

TEST_F(ProteccionTropaTest, ThreeProtectorsGoToTheSpiralPlacesOfIndices120InTurn) {
    CTropa* jefe = En(roma, 15.0f, 15.0f);
    CTropa* protectores[] = {En(roma, 3.0f, 3.0f), En(roma, 27.0f, 3.0f), En(roma, 3.0f, 27.0f)};
    // All three sign up before any of them is updated, so the count is already 3 when the places
    // are handed out.
    for (CTropa* p : protectores) {
        De(p)->Proteger(jefe->DarHandle());
    }
    EXPECT_EQ(De(jefe)->DarNumProtectores(), 3);
    // Places start at 1 and wrap at the number of protectors: (i + 1) % 3 gives 1, 2, 0. Each
    // protector stands about 17 away, far enough to be sent off at its first update.
    const int indices[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        De(protectores[i])->ActualizarProteccion();
        const TVector2D esperado = Espiral(jefe->DarPosicion2D(), indices[i]);
        EXPECT_FLOAT_EQ(De(protectores[i])->DarMetaProteccion().x, esperado.x) << i;
        EXPECT_FLOAT_EQ(De(protectores[i])->DarMetaProteccion().z, esperado.z) << i;
        EXPECT_TRUE(Moviendo(protectores[i])) << i;
        EXPECT_EQ(De(protectores[i])->DarIdTropaProtegida(), jefe->DarHandle());
    }
}

TEST_F(ProteccionTropaTest, ProtectingEndsGuardingAndStoppingOrGuardingTakesOnlyTheStopFromTheCount) {
    CTropa* jefe = En(roma, 15.0f, 15.0f);
    CTropa* guardia = En(roma, 5.0f, 5.0f);
    De(guardia)->GuardarPunto(TVector2D{8.0f, 8.0f});
    EXPECT_NE(De(guardia)->DarFlags() & FLAG_COMPORTAMIENTO_GUARDANDO, 0u);
    De(guardia)->Proteger(jefe->DarHandle());
    EXPECT_EQ(De(guardia)->DarFlags() & FLAG_COMPORTAMIENTO_GUARDANDO, 0u);
    // Proteger resets the goal to this far-off pair, which stands for no goal chosen yet. Other
    // tests here compare x with 500000 to learn whether a place was given.
    EXPECT_EQ(De(guardia)->DarMetaProteccion().x, 500000.0f);
    EXPECT_EQ(De(guardia)->DarMetaProteccion().z, 5000000.0f);
    EXPECT_EQ(De(jefe)->DarNumProtectores(), 1);
    // A guard order leaves the protected troop's count as it was.
    De(guardia)->GuardarPunto(TVector2D{8.0f, 8.0f});
    EXPECT_EQ(De(guardia)->DarIdTropaProtegida(), -1);
    EXPECT_EQ(De(jefe)->DarNumProtectores(), 1);
    // The count goes from 1 to 2 here, since the guard order took nothing from it, and the stop
    // below brings it back to 1.
    De(guardia)->Proteger(jefe->DarHandle());
    De(guardia)->DejarDeProteger();
    EXPECT_EQ(De(guardia)->DarIdTropaProtegida(), -1);
    EXPECT_EQ(De(jefe)->DarNumProtectores(), 1);
    // An id that names no troop protects nothing.
    De(guardia)->Proteger(-1);
    EXPECT_EQ(De(guardia)->DarIdTropaProtegida(), -1);
}

TEST_F(ProteccionTropaTest, TheFirstMoveIsOrderedBeyondEightWhenIdle) {
    struct TCaso {
        float distancia;
        bool mueve;
    } casos[] = {{8.2f, true}, {7.8f, false}, {12.0f, true}, {2.0f, false}};
    // Each round makes a fresh pair, so no goal or flag carries over from the case before. The
    // first two distances lie just either side of the limit of 8.
    for (const TCaso& c : casos) {
        CTropa* jefe = En(roma, 15.0f, 15.0f);
        CTropa* protector = En(roma, 15.0f - c.distancia, 15.0f);
        De(protector)->Proteger(jefe->DarHandle());
        De(protector)->ActualizarProteccion();
        EXPECT_EQ(Moviendo(protector), c.mueve) << c.distancia;
        EXPECT_EQ(De(protector)->DarMetaProteccion().x != 500000.0f, c.mueve) << c.distancia;
        // The countdown is set whether or not a move was ordered, so these bounds hold in all four
        // cases.
        EXPECT_GE(De(protector)->DarCuentaProteccion(), 1);
        EXPECT_LE(De(protector)->DarCuentaProteccion(), 5);
        De(protector)->DejarDeProteger();
    }
}

TEST_F(ProteccionTropaTest, AMovingProtectorIsSentAgainBeyondFive) {
    struct TCaso {
        float distancia;
        bool mueve;
    } casos[] = {{5.2f, true}, {4.8f, false}};
    for (const TCaso& c : casos) {
        CTropa* jefe = En(roma, 15.0f, 15.0f);
        CTropa* protector = En(roma, 15.0f - c.distancia, 15.0f);
        // The order puts the protector in the moving state at once, without a step. The check
        // after it matters: an idle protector has the limit of 8, and 5.2 would then not send it.
        ASSERT_TRUE(protector->DarControl().OrdenMover(TVector2D{5.0f, 25.0f}, -1, false, 0, 1));
        ASSERT_EQ(protector->DarControl().DarEstado(), ESTADO_MOVER);
        De(protector)->Proteger(jefe->DarHandle());
        De(protector)->ActualizarProteccion();
        EXPECT_EQ(De(protector)->DarMetaProteccion().x != 500000.0f, c.mueve) << c.distancia;
        De(protector)->DejarDeProteger();
    }
}

TEST_F(ProteccionTropaTest, AProtectorTurnsOnTheEngagedOrNearAttackerWithTheFewestAttackers) {
    CTropa* jefe = En(roma, 15.0f, 15.0f);
    CTropa* protector = En(roma, 5.0f, 5.0f);
    // It stands about 17 from the protected troop and has no attackers, so it would win on the
    // fewest attackers if it were not ruled out first.
    CTropa* lejanaQuieta = En(galia, 27.0f, 27.0f);   // neither engaged nor near: left alone
    CTropa* atacando = En(galia, 27.0f, 15.0f);       // engaged, two attackers of its own
    // Near is measured from the protected troop: this one is 5 from it, but 18 from the protector.
    CTropa* cercana = En(galia, 20.0f, 15.0f);        // within 8, one attacker of its own
    CTropa* cercanaIgual = En(galia, 15.0f, 21.0f);   // within 8, one attacker too: second
    De(atacando)->PonerFlags(De(atacando)->DarFlags() | FLAG_COMPORTAMIENTO_ATACANDO);
    De(atacando)->AnyadirAtacante(En(etruria, 3.0f, 20.0f));
    De(atacando)->AnyadirAtacante(En(etruria, 3.0f, 24.0f));
    De(cercana)->AnyadirAtacante(En(etruria, 3.0f, 28.0f));
    De(cercanaIgual)->AnyadirAtacante(En(etruria, 8.0f, 28.0f));
    // The order of this list settles the tie: cercana and cercanaIgual have one attacker each, and
    // the one added first is chosen.
    for (CTropa* agresor : {lejanaQuieta, atacando, cercana, cercanaIgual}) {
        De(jefe)->AnyadirAtacante(agresor);
    }
    EXPECT_EQ(De(protector)->ElegirAgresorDeProtegido(jefe), cercana);
    De(protector)->Proteger(jefe->DarHandle());
    // The protector is about 14 from its charge, beyond the idle limit of 8, so it would have been
    // sent to a place had there been no attacker to turn on.
    De(protector)->ActualizarProteccion();
    EXPECT_EQ(De(protector)->DarIdObjetivoActual(), cercana->DarHandle());
    EXPECT_FALSE(Moviendo(protector)) << "it attacks instead of moving";
    // Without the near and engaged ones, nobody qualifies.
    De(jefe)->AnyadirAtacante(nullptr);
    De(jefe)->AnyadirAtacante(lejanaQuieta);
    EXPECT_EQ(De(protector)->ElegirAgresorDeProtegido(jefe), nullptr);
}

TEST_F(ProteccionTropaTest, AProtectionEndsWhenTheTroopIsOutOfSightOrGone) {
    CTropa* jefe = En(roma, 15.0f, 15.0f);
    // At 3 away no move is due, so the first update leaves the protection standing and changes no
    // place.
    CTropa* protector = En(roma, 12.0f, 15.0f);
    De(protector)->Proteger(jefe->DarHandle());
    De(protector)->ActualizarProteccion();
    EXPECT_EQ(De(protector)->DarIdTropaProtegida(), jefe->DarHandle());
    // Only bit 0 is cleared; the other fifteen players still see the troop, and that is enough to
    // end this protection.
    jefe->PonerMascaraVisibilidad(0xFFFF & ~1u);
    De(protector)->ActualizarProteccion();
    EXPECT_EQ(De(protector)->DarIdTropaProtegida(), -1);
    EXPECT_EQ(De(jefe)->DarNumProtectores(), 0);

    // Sight is restored first, so that the later end can come only from the troop being gone.
    jefe->PonerMascaraVisibilidad(0xFFFF);
    De(protector)->Proteger(jefe->DarHandle());
    EXPECT_EQ(De(protector)->DarIdTropaProtegida(), jefe->DarHandle());
    mundo.DestruirTropa(jefe);
    // The protector holds an id, not a pointer, and finds at its update that the id no longer
    // names a troop. The test does not use jefe after destroying it.
    De(protector)->ActualizarProteccion();
    EXPECT_EQ(De(protector)->DarIdTropaProtegida(), -1);
}

TEST_F(ProteccionTropaTest, TheCountdownIsOneToFiveTicksWithOneDrawEach) {
    // Both start outside the range 1 to 5, so the first draw replaces them.
    int menor = 99;
    int mayor = 0;
    for (int i = 0; i < 200; ++i) {
        // The seed is read again each round because the two extreme calls below also draw from it;
        // only the call at distance 0 is compared with the next seed.
        const uint32_t semilla = DarSemillaAleatorio();
        const int32_t cerca = CComportamientoTropa::PlazoProteccion(0.0f);
        EXPECT_EQ(DarSemillaAleatorio(), SiguienteSemillaAleatorio(semilla));
        menor = std::min(menor, cerca);
        mayor = std::max(mayor, cerca);
        EXPECT_EQ(CComportamientoTropa::PlazoProteccion(1.0e6f), 5) << "the longest wait";
        EXPECT_EQ(CComportamientoTropa::PlazoProteccion(-1.0e30f), 1) << "the shortest wait";
    }
    EXPECT_EQ(menor, 1);
    EXPECT_LE(mayor, 5);
    // Even at distance 0 the wait varies with the draw: over 200 rounds it must reach 1 and also
    // at least 3.
    EXPECT_GE(mayor, 3);
}

// Converting a NaN or an out-of-range float to an integer is undefined in C++, so the result has
// to be bounded before the conversion.
TEST_F(ProteccionTropaTest, TheCountdownIsDefinedForDistancesThatAreNotFinite) {
    const float infinito = std::numeric_limits<float>::infinity();
    const struct {
        float distancia2;
        int32_t plazo;
    } casos[] = {
        {std::numeric_limits<float>::quiet_NaN(), 5},  // a broken position counts as far
        {infinito, 5},
        {-infinito, 1},
        {std::numeric_limits<float>::max(), 5},
        {-std::numeric_limits<float>::max(), 1},
    };
    for (const auto& caso : casos) {
        const uint32_t semilla = DarSemillaAleatorio();
        EXPECT_EQ(CComportamientoTropa::PlazoProteccion(caso.distancia2), caso.plazo)
            << caso.distancia2;
        // The draw is taken even when the distance alone decides the result, so the random
        // sequence does not depend on the distances met.
        EXPECT_EQ(DarSemillaAleatorio(), SiguienteSemillaAleatorio(semilla)) << "one draw";
    }
}

TEST_F(ProteccionTropaTest, AGuardAttacksTheNearestEnemyTroopWithinFiveOfItsPoint) {
    CTropa* guardia = En(roma, 5.0f, 5.0f);
    // Distances count from this point, not from the guard, which stands about 14 away from it.
    const TVector2D punto{15.0f, 15.0f};
    En(galia, 15.0f, 20.2f);                      // beyond 5
    CTropa* cerca = En(galia, 19.0f, 15.0f);      // 4 away
    CTropa* igual = En(galia, 15.0f, 11.0f);      // 4 away too, found after
    En(roma, 15.0f, 16.0f);                       // its own side
    En(galia, 21.0f, 21.0f);                      // within the search, beyond 5
    De(guardia)->GuardarPunto(punto);
    De(guardia)->VigilarPunto();
    const int32_t elegido = De(guardia)->DarIdObjetivoActual();
    // Both candidates are exactly 4 from the point, so the test accepts either and does not depend
    // on the order of the search.
    EXPECT_TRUE(elegido == cerca->DarHandle() || elegido == igual->DarHandle());
    // Taking a target does not end the guard order.
    EXPECT_NE(De(guardia)->DarFlags() & FLAG_COMPORTAMIENTO_GUARDANDO, 0u);
}

TEST_F(ProteccionTropaTest, AGuardLeavesAnEnemyBeyondFiveAlone) {
    CTropa* guardia = En(roma, 5.0f, 5.0f);
    // This enemy is 5.1 from the point, just past the limit, and the Roman troop 1 away is no
    // target, so the guard is left with none.
    En(galia, 15.0f, 20.1f);
    En(roma, 15.0f, 16.0f);
    De(guardia)->GuardarPunto(TVector2D{15.0f, 15.0f});
    De(guardia)->VigilarPunto();
    EXPECT_EQ(De(guardia)->DarIdObjetivoActual(), -1);
}

}  // namespace
