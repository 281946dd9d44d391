// Soldiers sent to their formation places while the troop marches, and re-seated at once.
#include <set>

#include <gtest/gtest.h>

#include "combat/ComportamientoUnidad.h"
#include "combat/ControlUnidad.h"
#include "combat/actions/Accion.h"
#include "combat/actions/FabricaAcciones.h"
#include "combat/actions/ControlOrdenes.h"
#include "map/Obstaculo.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "structures/OcupacionTorreAsalto.h"
#include "structures/Puente.h"
#include "tests/troops/FormacionTropaPrueba.h"

namespace {

class ColocacionTropaTest : public FormacionTropaPrueba {
protected:
    // An order is read from the controller's state, so a turn on the spot counts as well as a
    // walk.
    static bool Ordenada(const CUnidad* unidad) {
        return unidad->DarControl()->DarEstado() != ESTADO_CONTROL_QUIETO;
    }
    // Every soldier stands on its slot, facing the troop's heading.
    static void PonerEnPuestos(CTropa* tropa) {
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            CUnidad* u = nodo->elemento;
            // The slot depends on the soldier's row and column, so the troop must have its
            // formation before this is called.
            const TVector2D p = tropa->DarPosicionFormacion(u->DarFila(), u->DarColumna(), false);
            u->Colocar(p.x, p.z);
            // Without the heading, a soldier on its slot would still be ordered to turn when the
            // troop sends its soldiers to their places.
            u->PonerAngulo(tropa->DarAngulo());
        }
    }
    // Every soldier stands far from every slot.
    static void Alejar(CTropa* tropa) {
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            nodo->elemento->Colocar(2.0f, 2.0f);
        }
    }
};

// The result tells whether the step is done. A troop that is not in formation has nothing to
// arrange and answers true without ordering anyone; a marching one with its soldiers far off
// orders them all and answers false.
TEST_F(ColocacionTropaTest, OnlyAMarchingTroopOnFootSendsItsSoldiers) {
    CTropa* quieta = Tropa(6, &filas);
    quieta->PonerFlags(quieta->DarFlags() & ~FLAG_TROPA_EN_FORMACION);
    EXPECT_TRUE(quieta->MandarUnidadesAPuestos(false, false, -1));
    EXPECT_FALSE(Ordenada(quieta->DarUnidad(0)));

    CTropa* marchando = Tropa(6, &filas);
    Alejar(marchando);
    EXPECT_FALSE(marchando->MandarUnidadesAPuestos(false, false, -1));
    for (auto* nodo = marchando->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CUnidad* u = nodo->elemento;
        EXPECT_TRUE(Ordenada(u));
        // The destination must be the slot itself, worked out from the same row and column that
        // the soldier holds.
        const TVector2D puesto = marchando->DarPosicionFormacion(u->DarFila(), u->DarColumna(),
                                                                 false);
        const TVector2D destino = *u->DarMovimiento()->DarDestino();
        EXPECT_FLOAT_EQ(destino.x, puesto.x);
        EXPECT_FLOAT_EQ(destino.z, puesto.z);
    }
}

// A carrier sends its passengers to their places too, all rows, but not those on the tower's.
TEST_F(ColocacionTropaTest, ACarrierSendsItsPassengersAlongButNotThoseOnItsPlaces) {
    CTropa* carro = Tropa(1, &filas);
    auto* ocupacion = new COcupacionTorreAsalto;
    const float entrada[3] = {0.0f, 0.0f, 0.0f};
    ASSERT_EQ(ocupacion->InitTropa(carro, entrada), 0);
    // The test hands the occupation to the carrier after starting it and does not delete it. Both
    // troops board afterwards, and only the second is marked as standing on the carrier's places.
    carro->PonerOcupacion(ocupacion);
    CTropa* abordo = Tropa(9, &filas);
    CTropa* enPlazas = Tropa(3, &filas);
    enPlazas->PonerEnPlazas(true);
    ocupacion->MeterTropa(abordo, false);
    ocupacion->MeterTropa(enPlazas, false);
    // The carrier's own soldier is put on its slot so that the orders to look for are those of the
    // passengers. The call below limits the carrier to one row from the back, yet all rows of the
    // nine passengers must be sent.
    PonerEnPuestos(carro);
    Alejar(abordo);
    Alejar(enPlazas);
    (void)carro->MandarUnidadesAPuestos(false, true, 1);
    for (auto* nodo = abordo->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_TRUE(Ordenada(nodo->elemento)) << "row " << nodo->elemento->DarFila();
    }
    for (auto* nodo = enPlazas->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_FALSE(Ordenada(nodo->elemento));
    }
}

TEST_F(ColocacionTropaTest, TheRowLimitTakesTheFirstRowsOrWithFromBackTheLast) {
    struct Caso {
        bool desdeAtras;
        int32_t limite;
        std::set<int32_t> filasMandadas;
    };
    // Nine soldiers stand in rows 0 to 2. A limit of -1 means no limit; 1 takes row 0 from the
    // front and row 2 from the back; 2 from the back takes rows 1 and 2. With 0 nobody is sent,
    // and the step counts as done at once.
    const Caso casos[] = {
        {false, -1, {0, 1, 2}}, {false, 1, {0}}, {true, 1, {2}}, {true, 2, {1, 2}}, {false, 0, {}},
    };
    for (const Caso& c : casos) {
        CTropa* tropa = Tropa(9, &filas);
        ASSERT_EQ(tropa->DarNumFilas(), 3);
        Alejar(tropa);
        EXPECT_EQ(tropa->MandarUnidadesAPuestos(false, c.desdeAtras, c.limite),
                  c.filasMandadas.empty());
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            const CUnidad* u = nodo->elemento;
            EXPECT_EQ(Ordenada(u), c.filasMandadas.count(u->DarFila()) == 1)
                << "limit " << c.limite << " from back " << c.desdeAtras << " row " << u->DarFila();
        }
    }
}

TEST_F(ColocacionTropaTest, SoldiersOnTheirPlacesAreDoneAndTurnToTheHeading) {
    CTropa* tropa = Tropa(6, &filas);
    PonerEnPuestos(tropa);
    EXPECT_TRUE(tropa->MandarUnidadesAPuestos(false, false, -1));
    EXPECT_FALSE(Ordenada(tropa->DarUnidad(0))) << "already facing: nothing to do";

    // The soldiers now face the old heading. They are told to turn, and the step is still reported
    // as done, because turning on the spot does not hold it up.
    tropa->PonerOrientacion(1.0f, false);
    EXPECT_TRUE(tropa->MandarUnidadesAPuestos(false, false, -1));
    EXPECT_EQ(tropa->DarUnidad(0)->DarControl()->DarEstado(), ESTADO_CONTROL_GIRAR);
}

// The first argument chooses how a soldier goes. With true it walks and ends on a heading, which
// needs an action in its controller; with false it gets a plain movement and no action.
TEST_F(ColocacionTropaTest, TurningBodiesWalkWithAHeadingAndTheOthersMoveStraight) {
    CTropa* girando = Tropa(3, &filas);
    girando->MandarUnidadesAPuestos(true, false, -1);
    EXPECT_NE(girando->DarUnidad(0)->DarControl()->DarAccion(), nullptr)
        << "a walk that ends on a heading runs as an action";

    CTropa* recta = Tropa(3, &filas);
    recta->MandarUnidadesAPuestos(false, false, -1);
    EXPECT_EQ(recta->DarUnidad(0)->DarControl()->DarAccion(), nullptr);
    EXPECT_TRUE(recta->DarUnidad(0)->DarMovimiento()->EstaCorriendo())
        << "a soldier off its place runs to catch up";
}

TEST_F(ColocacionTropaTest, AShortStepThatIsNotAheadWalksWhileTheTroopAdvances) {
    CTropa* tropa = Tropa(3, &filas);
    PonerEnPuestos(tropa);
    CUnidad* u = tropa->DarUnidad(0);
    const TVector2D puesto = tropa->DarPosicionFormacion(u->DarFila(), u->DarColumna(), false);
    // Beyond its place along the row's direction: the place lies behind it.
    const TVector2D direccion = tropa->DarDireccionFila(u->DarFila());
    // Only 0.05 past the slot, so reaching it means a short step back against the row's direction.
    // A soldier off its place would otherwise run, as the test above shows.
    u->Colocar(puesto.x + 0.05f * direccion.x, puesto.z + 0.05f * direccion.z);
    // The troop's movement has to be advancing for this case, so the state is set by hand. The
    // step is not done, but the soldier covers it walking.
    tropa->DarMovimiento()->PonerEstado(MOVIMIENTO_AVANZANDO);
    EXPECT_FALSE(tropa->MandarUnidadesAPuestos(false, false, -1));
    EXPECT_FALSE(u->DarMovimiento()->EstaCorriendo());
}

TEST_F(ColocacionTropaTest, ABusySoldierIsLeftAloneAndTheStepIsNotDone) {
    CTropa* tropa = Tropa(3, &filas);
    PonerEnPuestos(tropa);
    CUnidad* ocupada = tropa->DarUnidad(0);
    ocupada->Colocar(1.0f, 1.0f);
    // The other two are on their slots, so the false answer can come only from this soldier. It is
    // far from its place and still gets no order, because its current action must not be cut
    // short.
    ocupada->PonerFlags(ocupada->DarFlags() | FLAG_UNIDAD_CON_ACCION);
    EXPECT_FALSE(tropa->MandarUnidadesAPuestos(false, false, -1)) << "a busy soldier is not done";
    EXPECT_FALSE(Ordenada(ocupada));
}

// A shooter whose weapon is loaded stows it before it walks; once stowed, the next step sends
// it to its place. Asking a loaded weapon to load would settle at once and send it nowhere.
TEST_F(ColocacionTropaTest, ALoadedShooterStowsItsWeaponAndThenWalksToItsPlace) {
    // Changed on the shared type before the troop is made, so that its soldiers are shooters; the
    // check two lines down confirms it.
    soldado->flags |= FLAG_ATACA_DISTANCIA;
    CTropa* tropa = Tropa(3, &filas);
    ASSERT_TRUE(tropa->AtacaADistancia());
    Alejar(tropa);
    CUnidad* u = tropa->DarUnidad(0);
    CComportamientoUnidad* comportamiento = u->DarComportamiento();
    ASSERT_NE(comportamiento, nullptr);
    // The weapon is marked as loaded by hand, without going through a loading action. The first
    // step must clear this flag and start a weapon action instead of a walk.
    comportamiento->PonerFlags(comportamiento->DarFlags() | FLAG_COMPORTAMIENTO_ARMA_CARGADA);

    EXPECT_FALSE(tropa->MandarUnidadesAPuestos(false, false, -1));
    const CAccion* arma = u->DarControl()->DarAccion();
    ASSERT_NE(arma, nullptr);
    EXPECT_EQ(arma->DarTipo(), ACCION_ARMA_UNIDAD);
    EXPECT_EQ(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ARMA_CARGADA, 0u)
        << "the body was asked to stow the weapon";

    // The weapon action ends; the next step sends the soldier to its place.
    u->DarControl()->Actualizar();
    ASSERT_EQ(u->DarControl()->DarAccion(), nullptr);
    // Still not done, since the soldier has only now been sent off; the destination below proves
    // that this order is the walk and not a second weapon action.
    EXPECT_FALSE(tropa->MandarUnidadesAPuestos(false, false, -1));
    const TVector2D puesto = tropa->DarPosicionFormacion(u->DarFila(), u->DarColumna(), false);
    const TVector2D destino = *u->DarMovimiento()->DarDestino();
    EXPECT_FLOAT_EQ(destino.x, puesto.x);
    EXPECT_FLOAT_EQ(destino.z, puesto.z);
}

TEST_F(ColocacionTropaTest, ASlotPushedOutOfAnObstacleSendsTheTroopBackToItsStandardFormation) {
    CDefFormacion tabla;
    tabla.tortuga = true;
    tabla.amplitudC = tabla.amplitudF = 1.0f;
    CTropa* tropa = Tropa(9, &tabla);
    // The first slot of the first row gets an obstacle 0.1 away with an extent of 0.5, so the slot
    // lies within it and has to be pushed out.
    const TVector2D puesto = tropa->DarFila(0)->DarPosiciones()[0];
    Obstaculo(puesto.Sumar(CrearVector2D(0.1f, 0.0f)), 0.5f);
    // The troop works from its own list of near obstacles, which must be refreshed after the new
    // one is placed or the slot would seem free.
    tropa->ActualizarObstaculosCercanos();
    // Taken before the step, so that the check at the end counts just the one forming order that
    // the change of formation adds.
    const int32_t formadas = tropa->DarControl().DarNumFormar();
    tropa->MandarUnidadesAPuestos(false, false, -1);
    EXPECT_NE(tropa->DarFlags() & FLAG_TROPA_FORMACION_ESTANDAR, 0u);
    EXPECT_EQ(tropa->DarFormacion(), &filas);
    EXPECT_EQ(tropa->DarControl().DarNumFormar(), formadas + 1);
}

// The far troop keeps the mark because none of its soldiers has arrived, and a second flag notes
// that its controller was idle. The seated troop starts with the mark set by hand and loses it,
// since its soldiers are already on their places.
TEST_F(ColocacionTropaTest, ReSeatingMarksTheTroopUntilASoldierSettles) {
    CTropa* lejos = Tropa(3, &filas);
    Alejar(lejos);
    lejos->RecolocarUnidades();
    EXPECT_NE(lejos->DarFlags() & FLAG_TROPA_RECOLOCAR, 0u);
    EXPECT_NE(lejos->DarFlags() & FLAG_TROPA_RECOLOCAR_QUIETA, 0u) << "the controller is idle";

    CTropa* sentada = Tropa(3, &filas);
    PonerEnPuestos(sentada);
    sentada->PonerFlags(sentada->DarFlags() | FLAG_TROPA_RECOLOCAR);
    sentada->RecolocarUnidades();
    EXPECT_EQ(sentada->DarFlags() & FLAG_TROPA_RECOLOCAR, 0u);
}

TEST_F(ColocacionTropaTest, ReSeatingSlowsSoldiersNearTheirPlacesAndSendsTheFarOnes) {
    filas.velocidad = 0.1f;  // a reach of 0.3
    CTropa* tropa = Tropa(3, &filas);
    PonerEnPuestos(tropa);
    CUnidad* cerca = tropa->DarUnidad(0);
    CUnidad* lejos = tropa->DarUnidad(1);
    const TVector2D p = cerca->DarPosicion2D();
    // An offset of 0.01 is well within the reach of 0.3, so this soldier gets a speed of 0.15, one
    // and a half times the formation's 0.1, and no order. The other one is far outside the reach
    // and is sent.
    cerca->Colocar(p.x + 0.01f, p.z);
    lejos->Colocar(1.0f, 1.0f);
    tropa->RecolocarUnidades();
    EXPECT_FLOAT_EQ(cerca->DarMovimiento()->DarVelocidad(), 0.15f);
    EXPECT_FALSE(Ordenada(cerca));
    EXPECT_TRUE(Ordenada(lejos));
}

TEST_F(ColocacionTropaTest, APlaceOffABridgeStepsAcrossOntoItsDeck) {
    CPuente puente;
    ASSERT_EQ(puente.Init(&mundo), 0);
    puente.PonerRectangulo(8, 9, 4, 2);  // the deck: x 8 to 12, z 9 to 11
    puente.PonerPosicion3D(CrearVector3(10.0f, 0.0f, 10.0f));
    struct Caso {
        float x, z, esperadaZ;
    };
    // In steps of 0.1 from the place, never past the bridge's middle line.
    const Caso casos[] = {{10.0f, 12.5f, 10.9f}, {11.0f, 7.0f, 9.0f}, {10.5f, 10.2f, 10.2f}};
    // From z 12.5, sixteen steps of 0.1 lead to 10.9, the first point inside, as the edge at 11
    // does not count as deck. From 7.0, twenty steps lead to 9.0, an edge that does count. The
    // point at 10.2 is already on the deck and stays.
    for (const Caso& c : casos) {
        // A troop without soldiers is enough: with row and column -1 the point used is the troop's
        // own. Its x must not change, because the steps go across the bridge only.
        CTropa* tropa = Tropa(0, &filas, c.x, c.z);
        TVector2D punto;
        tropa->DarPosicionEnEstructura(&punto, &puente, -1, -1);
        EXPECT_FLOAT_EQ(punto.x, c.x);
        // Repeated steps of 0.1 gather rounding errors, hence a tolerance instead of an exact
        // comparison.
        EXPECT_NEAR(punto.z, c.esperadaZ, 1e-4f) << c.z;
    }
}

// A troop whose soldier stands on a bridge has the places off the deck pulled across onto it
// while its own point crosses the deck; once that point has left the deck, the places stay where
// the formation puts them, or the soldiers pulled onto the deck would hold the troop's bridge.
TEST_F(ColocacionTropaTest, PlacesArePulledOntoTheDeckOnlyWhileTheTroopsPointIsOnIt) {
    CPuente puente;
    ASSERT_EQ(puente.Init(&mundo), 0);
    puente.PonerRectangulo(5, 10, 10, 1);  // the deck: x 5 to 15, z 10 to 11
    puente.PonerPosicion3D(CrearVector3(10.0f, 0.0f, 10.5f));
    TCasillaLogica tablero;
    tablero.palabra[0] = FLAG_PUENTE;
    for (int x = 5; x < 15; x++) {
        // The row comes first and the column second. The marked squares, x 5 to 14 in row 10,
        // cover the same ground as the rectangle, so the map and the bridge agree on where the
        // deck is.
        mundo.DarMapa().PonerCasilla(10, x, tablero);
    }
    struct Caso {
        float z;
        bool sobreTablero;
    };
    const Caso casos[] = {{10.5f, true}, {14.5f, false}};
    for (const Caso& c : casos) {
        CTropa* tropa = Tropa(3, &filas, 10.0f, c.z);
        tropa->PonerIdPuenteColocacion(puente.DarHandle());
        // Counts the slots that were really tested. Slots already on the deck are skipped, and
        // without the final check a troop with all its slots on it would pass without testing
        // anything.
        int32_t fueraDelTablero = 0;
        for (int32_t columna = 0; columna < 3; columna++) {
            const TVector2D puesto = tropa->DarPosicionFormacion(0, columna, false);
            const TVector2D valida = tropa->DarPosicionValidaFormacion(0, columna);
            if (puente.ContienePunto(puesto)) {
                continue;
            }
            fueraDelTablero++;
            // With the troop at z 10.5 its point is on the deck, and slots outside are pulled onto
            // it. At 14.5 the point is past the edge at 11, and the slot must come back unchanged
            // in both coordinates, although the troop still holds the bridge's id.
            EXPECT_EQ(puente.ContienePunto(valida), c.sobreTablero) << "column " << columna;
            EXPECT_FLOAT_EQ(valida.x, puesto.x) << "column " << columna;
            if (!c.sobreTablero) {
                EXPECT_FLOAT_EQ(valida.z, puesto.z) << "column " << columna;
            }
        }
        EXPECT_GT(fueraDelTablero, 0) << "the troop at z " << c.z << " has places off the deck";
    }
}

}  // namespace
