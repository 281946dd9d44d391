// Soldiers passing between troops with their mana, whether a troop may move, which way it faces
// and the point behind it.
#include <vector>

#include <gtest/gtest.h>

#include "base/Geometria.h"
#include "map/MapaLogico.h"

#include "tests/troops/FormacionTropaPrueba.h"
#include "troops/ReceptorTropa.h"

namespace {

// Keeps the troops each notice named.
class CReceptorAnotador : public CReceptorTropa {
public:
    // A notice is kept as one row, the troop that sent it first and then the troops it lists, so a
    // notice naming two troops makes a row of three.
    void TropasDerivadas(int32_t idTropa, int32_t numero, const int32_t* tropas) override {
        avisos.push_back({idTropa});
        avisos.back().insert(avisos.back().end(), tropas, tropas + numero);
    }
    void TropaDerivada(int32_t idTropa, int32_t idNueva) override {
        avisos.push_back({idTropa, idNueva});
    }
    std::vector<std::vector<int32_t>> avisos;
};

class TransferirTropaTest : public FormacionTropaPrueba {
protected:
    void SetUp() override {
        // The base fixture goes first, as it prepares the world and the definitions that the two
        // special types are added to.
        FormacionTropaPrueba::SetUp();
        maquina = CDefinicionesTropaPrueba::Unidad("ARIETE", "ARIETE", ESPECIAL_MAQUINA, "CUADRO");
        centurion =
            CDefinicionesTropaPrueba::Unidad("CENTURION", "CENTURION", ESPECIAL_CENTURION, "CUADRO");
    }
    // Makes a living special soldier and puts it in the troop. It counts in the formation like the
    // others, which is why a machine alone already gives a count of 1.
    CUnidad* Especial(CTropa* tropa, const TDefUnidad* def) {
        auto* unidad = new CUnidad;
        EXPECT_EQ(unidad->Init(&mundo), 0);
        unidad->PonerDefUnidad(def);
        unidad->PonerVida(10);
        EXPECT_TRUE(tropa->AnyadirUnidad(unidad));
        return unidad;
    }
    TDefUnidad* maquina = nullptr;
    TDefUnidad* centurion = nullptr;
};

TEST_F(TransferirTropaTest, AtMostTheSoldierCountMovesWithItsShareOfMana) {
    CTropa* origen = Tropa(4, &filas);
    CTropa* destino = Tropa(2, &filas, 5.0f, 5.0f);
    origen->PonerMana(103);
    destino->PonerMana(10);
    // Nine are asked for and four are there, so four go, and the troop that gave them stays behind
    // empty with the 3 mana left by the division.
    origen->TransferirUnidades(9, destino);
    EXPECT_EQ(origen->DarNumUnidadesFormacion(), 0);
    EXPECT_EQ(destino->DarNumUnidadesFormacion(), 6);
    // 103 / 4 = 25 a soldier, taken from the value before the move.
    EXPECT_EQ(origen->DarMana(), 103 - 4 * 25);
    EXPECT_EQ(destino->DarMana(), 10 + 4 * 25);
    // Moving a soldier must also change the troop it points to, not just the list it is in.
    for (auto* nodo = destino->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_EQ(nodo->elemento->DarTropa(), destino);
    }
}

TEST_F(TransferirTropaTest, ATroopOfSpecialsMovesNoneAndKeepsItsMana) {
    CTropa* origen = Tropa(0, &filas);
    Especial(origen, centurion);
    CTropa* destino = Tropa(2, &filas, 5.0f, 5.0f);
    origen->PonerMana(50);
    // Mana travels with the soldiers that move. The centurion does not, so the 50 stays whole.
    origen->TransferirUnidades(1, destino);
    EXPECT_EQ(origen->DarNumUnidadesFormacion(), 1);
    EXPECT_EQ(destino->DarNumUnidadesFormacion(), 2);
    EXPECT_EQ(origen->DarMana(), 50);
    EXPECT_EQ(destino->DarMana(), 0);
}

TEST_F(TransferirTropaTest, AMachineWithoutCrewCannotMove) {
    CTropa* tropa = Tropa(0, &filas);
    Especial(tropa, maquina);
    // Rules out the other reason for not moving: the troop does take orders, so the refusal below
    // comes from the missing crew. One ordinary soldier is enough to lift it.
    ASSERT_TRUE(tropa->DarControl().AceptaOrdenes());
    EXPECT_FALSE(tropa->PuedeMoverse());
    Soldado(tropa, CrearVector2D(10.0f, 10.0f));
    EXPECT_TRUE(tropa->PuedeMoverse());
}

TEST_F(TransferirTropaTest, FacingIsStrictlyWithinThirtyDegrees) {
    CTropa* tropa = Tropa(1, &filas);
    CTropa* otra = Tropa(1, &filas, 14.0f, 10.0f);
    // The other troop lies straight along +x; the heading turns away from it.
    struct Caso {
        float orientacion;
        bool encarado;
    };
    // Exactly 30 degrees to either side is already outside. The last heading, just under a full
    // turn, must count as -0.1 and not as a large angle.
    const Caso casos[] = {{0.0f, true},        {kPi / 6 - 0.01f, true}, {kPi / 6, false},
                          {-kPi / 6, false},   {-kPi / 6 + 0.01f, true}, {kPi, false},
                          {2 * kPi - 0.1f, true}};
    for (const Caso& c : casos) {
        tropa->PonerOrientacion(c.orientacion, false);
        EXPECT_EQ(tropa->EstaEncarado(otra), c.encarado) << c.orientacion;
    }
}

TEST_F(TransferirTropaTest, ThePointBehindATroopHeadingZeroIsStraightBehind) {
    CTropa* tropa = Tropa(1, &filas);
    const TVector2D detras = tropa->BuscarPuntoDetras();
    // The troop stands at (10, 10) heading along +x, and the first try is one unit back.
    EXPECT_FLOAT_EQ(detras.x, 9.0f);
    EXPECT_FLOAT_EQ(detras.z, 10.0f);
}

TEST_F(TransferirTropaTest, AMachineTroopsPointsBehindReachPastItsMachine) {
    // Set before the troop is made. The first point is then 10 - 2.5 = 7.5, and the waiting place
    // of the special soldier 10 - 3 = 7.
    maquina->desplazamientoMaquina = 1.5f;
    CTropa* tropa = TropaDeTipo("ARIETE", 2, &filas);
    Especial(tropa, maquina);
    // The first try stands one past the machine's reach.
    const TVector2D detras = tropa->BuscarPuntoDetras();
    EXPECT_FLOAT_EQ(detras.x, 10.0f - (1.0f + 1.5f));
    EXPECT_FLOAT_EQ(detras.z, 10.0f);
    // A special soldier without a slot waits half a unit past the reach, one more back.
    const TVector2D especial = tropa->DarPosicionFormacion(-1, -1, true);
    // Passing -1 twice asks for a place without a slot in the formation.
    EXPECT_FLOAT_EQ(especial.x, 10.0f - ((1.5f + 0.5f) + 1.0f));
    EXPECT_FLOAT_EQ(especial.z, 10.0f);
}

TEST_F(TransferirTropaTest, ThePointBehindTurnsByTheHeadingAtEveryTry) {
    // A cell blocks a troop through the flags they share, so the soldier type and the cell below
    // are given the same bit.
    soldado->flagsNoPasables = 0x1;
    CTropa* tropa = Tropa(1, &filas);
    tropa->PonerOrientacion(kPi / 2, false);
    // Try 1 looks along pi/2 (behind is -z); block it, and try 2 looks along pi (behind is +x).
    TCasillaLogica bloqueada;
    bloqueada.palabra[0] = bloqueada.palabra[1] = 0x1;
    // The z comes first here: this is the cell at x 10, z 9, where the first try lands.
    mundo.DarMapa().PonerCasilla(9, 10, bloqueada);
    const TVector2D detras = tropa->BuscarPuntoDetras();
    // The second try stands two units off instead of one, hence 10 + 2.
    EXPECT_NEAR(detras.x, 12.0f, 1e-4f);
    EXPECT_NEAR(detras.z, 10.0f, 1e-4f);
}

TEST_F(TransferirTropaTest, ACrewMansAMachineUpToItsFormationMinimumAndSharesItsMana) {
    // The machine counts toward the minimum of 3, so two crew are enough to fill it. From five,
    // two leave and three stay.
    filas.minimoUnidades = 3;
    struct Caso {
        int32_t tripulacion, quedan, enMaquina, manaMaquina;
    };
    // 50 mana over the crew left: 50 * 100 / (1000 * 3) = 1 %, times two crew of 1000 each; a
    // crew troop left empty gives the machine none.
    const Caso casos[] = {{5, 3, 3, 20}, {2, 0, 3, 0}};
    for (const Caso& c : casos) {
        CTropa* ariete = TropaDeTipo("ARIETE", 0, &filas, 5.0f, 5.0f);
        Especial(ariete, maquina);
        // This mana must not survive: the machine's troop ends with what its new crew brings, 20
        // or 0, and nothing of the 77.
        ariete->PonerMana(77);
        CTropa* tropa = Tropa(c.tripulacion, &filas);
        tropa->PonerMana(50);
        EXPECT_TRUE(tropa->Tripular(ariete));
        EXPECT_EQ(tropa->DarNumUnidadesFormacion(), c.quedan) << c.tripulacion;
        EXPECT_EQ(ariete->DarNumUnidadesFormacion(), c.enMaquina) << c.tripulacion;
        EXPECT_EQ(ariete->DarTipoTripulacion(), soldado);
        EXPECT_EQ(ariete->DarMana(), c.manaMaquina) << c.tripulacion;
    }
}

TEST_F(TransferirTropaTest, ASpecialSoldierAtTheHeadOfTheCrewStaysBehind) {
    // The minimum leaves room for three beside the machine. Two soldiers go and a place stays
    // free, so the centurion is not kept back for lack of room.
    filas.minimoUnidades = 4;
    CTropa* ariete = TropaDeTipo("ARIETE", 0, &filas, 5.0f, 5.0f);
    Especial(ariete, maquina);
    CTropa* tropa = Tropa(0, &filas);
    CUnidad* jefe = Especial(tropa, centurion);
    Soldado(tropa, CrearVector2D(10.0f, 10.0f));
    Soldado(tropa, CrearVector2D(10.0f, 10.0f));
    EXPECT_TRUE(tropa->Tripular(ariete));
    EXPECT_EQ(ariete->DarNumUnidadesFormacion(), 3);
    EXPECT_EQ(jefe->DarTropa(), tropa);
}

TEST_F(TransferirTropaTest, ACrewThatMansAMachineTellsItsListenerOfBoth) {
    filas.minimoUnidades = 3;
    CTropa* ariete = TropaDeTipo("ARIETE", 0, &filas, 5.0f, 5.0f);
    Especial(ariete, maquina);
    CTropa* tropa = Tropa(4, &filas);
    CReceptorAnotador receptor;
    tropa->PonerReceptor(&receptor);
    EXPECT_TRUE(tropa->Tripular(ariete));
    const int32_t tripulacion = tropa->DarHandle();
    // Two of the four soldiers board and two remain, so the notice names both the crew troop and
    // the machine's troop.
    EXPECT_EQ(receptor.avisos, (std::vector<std::vector<int32_t>>{
                                   {tripulacion, tripulacion, ariete->DarHandle()}}));

    // Taking a special soldier out of a troop with no machine makes no new troop.
    CTropa* otra = TropaDeTipo("CENTURION", 0, &filas, 15.0f, 5.0f);
    Especial(otra, centurion);
    EXPECT_TRUE(tropa->Tripular(otra));
    EXPECT_EQ(receptor.avisos.size(), 1u);
}

TEST_F(TransferirTropaTest, WithoutAMachineTheTroopTakesTheSpecialSoldierAndItsMana) {
    CTropa* otra = TropaDeTipo("CENTURION", 0, &filas, 5.0f, 5.0f);
    CUnidad* jefe = Especial(otra, centurion);
    otra->PonerMana(30);
    CTropa* tropa = Tropa(3, &filas);
    tropa->PonerMana(5);
    EXPECT_TRUE(tropa->Tripular(otra));
    EXPECT_EQ(jefe->DarTropa(), tropa);
    // The troop must also record the handle of the centurion it has taken in, besides holding him
    // in its list.
    EXPECT_EQ(tropa->DarIdCenturion(), jefe->DarHandle());
    EXPECT_EQ(tropa->DarMana(), 35);
}

TEST_F(TransferirTropaTest, AbsorbedTroopsHandOverSoldiersAndManaAndGo) {
    CTropa* tropa = Tropa(2, &filas);
    tropa->PonerMana(4);
    CLista<CTropa*> absorbidas;
    for (int32_t i = 0; i < 2; i++) {
        CTropa* otra = Tropa(3, &filas, 5.0f + static_cast<float>(i), 5.0f);
        otra->PonerMana(10 + i);
        // The world destroys it: the fixture no longer owns it.
        tropas.pop_back();
        ASSERT_TRUE(absorbidas.Anyadir(otra));
    }
    // The absorbed troops are gone after this call, so the test looks only at the list, which must
    // be empty, and at the troop that took them in.
    tropa->AbsorberTropas(&absorbidas);
    EXPECT_EQ(absorbidas.DarNumElementos(), 0);
    EXPECT_EQ(tropa->DarNumUnidadesFormacion(), 8);
    EXPECT_EQ(tropa->DarMana(), 4 + 10 + 11);
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_EQ(nodo->elemento->DarTropa(), tropa);
    }
}

TEST_F(TransferirTropaTest, AMachineTellsTheTroopsInItsReachOfItsObstacle) {
    maquina->radioRodeoX = maquina->radioRodeoY = 2.0f;  // a reach of sqrt(32)
    CTropa* ariete = TropaDeTipo("ARIETE", 0, &filas, 10.0f, 10.0f);
    CUnidad* ram = Especial(ariete, maquina);
    // Ties the machine to an obstacle of its own, whose id is what the nearby troops should
    // receive.
    ram->PonerIdObstaculo(Obstaculo(CrearVector2D(10.0f, 10.0f), 1.0f)->id);
    CTropa* cerca = Tropa(2, &filas, 13.0f, 10.0f);
    CTropa* lejos = Tropa(2, &filas, 16.0f, 10.0f);
    // Both listed the obstacle when they were made; only the machine lists it again.
    cerca->DarObstaculosCercanos().Vaciar();
    lejos->DarObstaculosCercanos().Vaciar();
    // The troops stand 3 and 6 away and the reach is about 5.66, so the first is told to take its
    // places again and lists the obstacle, while the second is left as it was.
    ariete->AvisarMaquina();
    EXPECT_NE(cerca->DarFlags() & FLAG_TROPA_RECOLOCAR, 0u);
    EXPECT_NE(cerca->DarObstaculosCercanos().Buscar(ram->DarIdObstaculo()), nullptr);
    EXPECT_EQ(lejos->DarFlags() & FLAG_TROPA_RECOLOCAR, 0u);
    EXPECT_EQ(lejos->DarObstaculosCercanos().Buscar(ram->DarIdObstaculo()), nullptr);
}

}  // namespace
