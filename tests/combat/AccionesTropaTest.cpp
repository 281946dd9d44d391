// The troop move actions on a troop whose order controller records the orders it is given: moves
// with a final heading, going to another troop, ladders, leaving the map and a familiar's wander.
#include <gtest/gtest.h>

#include "combat/actions/AccionAbandonarMapa.h"
#include "combat/actions/AccionDeambular.h"
#include "combat/actions/AccionEscalas.h"
#include "combat/actions/AccionIrATropa.h"
#include "combat/actions/AccionMoverTropa.h"
#include "combat/actions/FabricaAcciones.h"
#include "movement/MovimientoVolador.h"
#include "orders/Aleatorio.h"
#include "tests/combat/MundoCombate.h"

namespace {

using prueba::MundoCombate;
using prueba::TSoldado;

// The tests here step troop actions by hand instead of running the world. A test starts an action
// on the troop, puts the order controller in the state a march or a turn would leave it in, and
// calls Actualizar until it answers true. Between updates it reads the orders the controller has
// recorded, which show what the action asked for. Where an action judges arrival by place, the
// test moves the troop, and its soldiers if needed, straight to the spot.
class AccionesTropaTest : public MundoCombate {
protected:
    // Gives a reference to the controller's record, so call it again after a step instead of
    // keeping the result across a later order.
    const TOrdenTropa& UltimaOrden() const { return tropa->DarControl().DarUltimaOrden(); }
};

TEST_F(AccionesTropaTest, AMoveFinishesWithoutTurningWhenItArrivesFacingItsHeading) {
    // The first heading is the float nearest to 0.01 and still counts as already facing it, so no
    // turn follows; 0.5 is far enough off to need one.
    struct Caso {
        float final;
        bool gira;
    } casos[] = {{0.00999999978f, false}, {0.5f, true}};
    ASSERT_EQ(tropa->CrearSubobjetos(), 0);
    PonerFormacion(FLAG_MOVIBLE);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.final);
        CAccionMoverTropa accion;
        ASSERT_EQ(accion.Iniciar(tropa, CrearVector2D(3.0f, 4.0f), c.final, -1), 0);
        EXPECT_EQ(UltimaOrden().codigo, OT_MOVER);
        EXPECT_EQ(UltimaOrden().x, 3.0f);
        EXPECT_EQ(accion.DarTipoGuardado(), ACCION_MOVER_TROPA);
        // The action reads the end of the march from the controller's state: it waits while the
        // state is ESTADO_MOVER and goes on once it is ESTADO_QUIETO. The test leaves the troop
        // where it stands, so the quiet state alone stands for the arrival here.
        tropa->DarControl().PonerEstado(ESTADO_MOVER);
        EXPECT_FALSE(accion.Actualizar());
        tropa->DarControl().PonerEstado(ESTADO_QUIETO);
        EXPECT_EQ(accion.Actualizar(), !c.gira);
        // Without a turn the last order is still the march, which shows that the action finished
        // on the same update that saw the troop stop.
        if (!c.gira) {
            EXPECT_EQ(UltimaOrden().codigo, OT_MOVER);
            continue;
        }
        EXPECT_EQ(UltimaOrden().codigo, OT_ORIENTAR);
        EXPECT_EQ(UltimaOrden().extra, 0.5f);
        // A turn goes through the same wait as the march. HaTerminado is asked before Actualizar
        // both times, so its answer comes from the state of the controller and does not depend on
        // another step having been made.
        tropa->DarControl().PonerEstado(ESTADO_GIRAR);
        EXPECT_FALSE(accion.HaTerminado());
        EXPECT_FALSE(accion.Actualizar());
        tropa->DarControl().PonerEstado(ESTADO_QUIETO);
        EXPECT_TRUE(accion.HaTerminado());
        EXPECT_TRUE(accion.Actualizar());
    }
}

// The body here just records requests and does not change the soldier's ladder flag, so the test
// sets that flag itself when a request is to count as carried out.
TEST_F(AccionesTropaTest, LaddersAreAskedForUntilEverySoldierHasThemAsAsked) {
    TSoldado a = Soldado("LEGIONARIO", 9.0f, 9.0f);
    TSoldado b = Soldado("LEGIONARIO", 9.0f, 10.0f);
    CAccionEscalas soltar;
    ASSERT_EQ(soltar.IniciarTropa(tropa, false), 0);
    EXPECT_TRUE(soltar.Actualizar());
    // Nobody carries a ladder, so an order to drop them is fulfilled at the first update and no
    // body is bothered with a request.
    EXPECT_TRUE(a.cuerpo->peticiones.empty());

    CAccionEscalas coger;
    ASSERT_EQ(coger.IniciarTropa(tropa, true), 0);
    EXPECT_FALSE(coger.Actualizar());
    EXPECT_EQ(a.cuerpo->Contar("CogerEscala"), 1);
    EXPECT_EQ(b.cuerpo->Contar("CogerEscala"), 1);
    // One soldier now has his ladder and the other is dead without one. The action finishing on
    // this shows that a dead soldier is left out of the count; otherwise one loss would keep the
    // troop waiting for good.
    a.PonerFlag(FLAG_UNIDAD_LLEVA_ESCALA, true);
    b.unidad->PonerVida(0);
    EXPECT_TRUE(coger.Actualizar());

    CAccionEscalas unaSola;
    ASSERT_EQ(unaSola.IniciarUnidad(a.unidad, false), 0);
    // The request is already there before the first update, so starting the action on a single
    // soldier makes it. The update that follows just waits for the flag to go.
    EXPECT_EQ(a.cuerpo->Contar("SoltarEscala"), 1);
    EXPECT_FALSE(unaSola.Actualizar());
    a.PonerFlag(FLAG_UNIDAD_LLEVA_ESCALA, false);
    EXPECT_TRUE(unaSola.Actualizar());
}

TEST_F(AccionesTropaTest, ATroopLeavesTheMapOnceItAndItsSoldiersAreOffIt) {
    TSoldado a = Soldado("LEGIONARIO", 9.0f, 9.0f);
    Soldado("CENTURION", 9.0f, 10.0f);
    // The soldiers' pace further down is worked out from this speed: 2.0 times 1.1 gives 2.2.
    formacion.velocidad = 2.0f;
    PonerFormacion(0);
    CAccionAbandonarMapa accion;
    ASSERT_EQ(accion.Iniciar(tropa, CrearVector2D(15.0f, 2.0f)), 0);
    EXPECT_EQ(accion.DarIdMuralla(), -1);
    EXPECT_EQ(UltimaOrden().codigo, OT_MOVER);
    // Counted after the start has given its own march order, so the one extra order below can come
    // only from the update.
    const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
    // Standing short of the point on the map: it marches there again, its soldiers keeping
    // pace.
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes + 1);
    // Marching again also puts the troop in formation, and its soldiers get a tenth more than the
    // formation's speed.
    EXPECT_NE(tropa->DarFlags() & FLAG_TROPA_EN_FORMACION, 0u);
    EXPECT_EQ(a.movimiento->DarVelocidad(), 2.0f * 1.1f);

    // A negative x lies off the map. The troop's own position and those of its soldiers are
    // separate, so both have to be moved out before the action may go on.
    tropa->PonerPosicion3D(CrearVector3(-3.0f, 0.0f, 5.0f));
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->PonerPosicion3D(CrearVector3(-2.0f, 0.0f, 5.0f));
    }
    // Leaving takes two updates: the first sees everyone off the map and goes to step 1, the
    // second finishes and leaves the troop without soldiers. The soldiers' list must therefore not
    // be walked with a node kept from before the second update.
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), 1);
    EXPECT_TRUE(accion.Actualizar());
    EXPECT_EQ(tropa->DarUnidades().DarNumElementos(), 0);
}

// Arrival is the other way to reach step 1: the soldier is 0.1 from the point and well inside the
// map, yet the action goes on as if the troop had left. The update still answers false because
// passing to the next step is not the end.
TEST_F(AccionesTropaTest, ATroopOnItsPlacesAtThePointHasArrived) {
    Soldado("LEGIONARIO", 10.0f, 10.0f);
    CAccionAbandonarMapa accion;
    ASSERT_EQ(accion.Iniciar(tropa, CrearVector2D(10.1f, 10.0f)), 0);
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), 1);
}

// A flyer sent off the map or on a wander heads for its target again, even after its own flight
// had given the target run up; a soldier that does not fly keeps its movement as it was.
TEST_F(AccionesTropaTest, LeavingAndWanderingSendAFlyerForItsTargetAgain) {
    Definicion("HALCON", "HALCON", 10)->flags |= FLAG_VOLADORA;
    struct TCaso {
        const char* caso;
        bool deambular;
    };
    // Both actions are built in each round, but only the one the case names is started. The flyer
    // is made anew each time so that the second case does not inherit a flag from the first.
    for (const TCaso& caso : {TCaso{"leaving", false}, TCaso{"wandering", true}}) {
        TSoldado s = Soldado("HALCON", 10.0f, 10.0f);
        auto* volador = new CMovimientoVolador;
        ASSERT_EQ(volador->Init(s.unidad), 0);
        s.unidad->PonerMovimiento(volador);
        // Cleared after Init, so that the target flag seen below can come only from the start of
        // the action.
        volador->PonerFlags(0);
        CAccionAbandonarMapa abandonar;
        CAccionDeambular deambular;
        ASSERT_EQ(caso.deambular ? deambular.Iniciar(tropa, CrearVector2D(10.0f, 5.0f))
                                 : abandonar.Iniciar(tropa, CrearVector2D(15.0f, 2.0f)),
                  0);
        EXPECT_EQ(volador->DarFlags() & FLAG_VOLADOR_HACIA_OBJETIVO, FLAG_VOLADOR_HACIA_OBJETIVO)
            << caso.caso;
        // The soldier leaves the troop's list before he is deleted; the troop outlives him and
        // would otherwise keep a pointer to a deleted soldier into the next case.
        tropa->QuitarUnidad(s.unidad);
        delete s.unidad;
    }
}

// The random numbers come from one shared seed, so an extra or a missing draw would shift the
// results of whatever draws next. The test therefore fixes how much a wander takes from the
// sequence at each tick, not which soldier it picks.
TEST_F(AccionesTropaTest, AWanderDrawsOneSoldierEveryTickEvenStandingStill) {
    for (int i = 0; i < 6; i++) {
        Soldado("LEGIONARIO", 9.0f + i, 9.0f);
    }
    PonerSemillaAleatorio(12345);
    CAccionDeambular accion;
    ASSERT_EQ(accion.Iniciar(tropa, CrearVector2D(5.0f, 5.0f)), 0);
    EXPECT_NE(tropa->DarFlags() & FLAG_TROPA_VOLVIENDO_AMO, 0u);
    for (int tick = 0; tick < 10; tick++) {
        // The seed is noted before and after the update, then rewound so that the test can make a
        // single draw of a soldier itself. Ending on the same seed shows that the update used up
        // just that draw.
        const uint32_t antes = DarSemillaAleatorio();
        EXPECT_FALSE(accion.Actualizar());
        const uint32_t despues = DarSemillaAleatorio();
        PonerSemillaAleatorio(antes);
        (void)tropa->DarUnidadAleatoria();
        EXPECT_EQ(DarSemillaAleatorio(), despues) << tick;
        // Guards against both sides having drawn nothing, in which case the comparison above would
        // hold without proving anything. The seed is by now back where the update left it, so the
        // next tick carries on with the same sequence.
        EXPECT_NE(despues, antes) << tick;
    }
}

TEST_F(AccionesTropaTest, AWanderGoesAwayFromThePointAndEndsWithoutAMaster) {
    Soldado("LEGIONARIO", 10.0f, 10.0f);
    PonerSemillaAleatorio(777);
    CAccionDeambular accion;
    ASSERT_EQ(accion.Iniciar(tropa, CrearVector2D(10.0f, 5.0f)), 0);
    const TVector2D objetivo = accion.DarObjetivo();
    // The wander goes between 5 and 10 from where the troop stands, at (10, 10); the bounds are
    // widened by 0.001 for rounding in the float arithmetic.
    const float distancia = objetivo.Diferencia(CrearVector2D(10.0f, 10.0f)).Modulo();
    EXPECT_GE(distancia, 4.999f);
    EXPECT_LE(distancia, 10.001f);
    // Away from the point: within 60 degrees of straight away (+z).
    EXPECT_GT(objetivo.z, 10.0f);
    EXPECT_EQ(UltimaOrden().x, objetivo.x);
    // Placing the troop on its target makes the next update see it as arrived, which starts the
    // wait at step 1.
    tropa->PonerPosicion3D(CrearVector3(objetivo.x, 0.0f, objetivo.z));
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), 1);
    // It waits there 15 ticks, then looks for its master and, without one, has finished.
    int pasos = 0;
    // The count includes the update that answers true, so 15 ticks of waiting and the one that
    // looks for the master make 16. The limit of 100 keeps a wander that does not end from hanging
    // the test.
    do {
        pasos++;
    } while (!accion.Actualizar() && pasos < 100);
    EXPECT_EQ(pasos, 16);
}

TEST_F(AccionesTropaTest, ALoneCenturionReachingATroopIsTakenInAndACrewMansALoneMachine) {
    // Uses EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
    // stand in a function that returns the troop.
    auto deTipo = [&](const char* tipo, float x) {
        auto* nueva = new CTropa;
        EXPECT_EQ(nueva->Init(0.0f, tipo, CrearVector3(x, 0.0f, 10.0f), &mundo.DarMapa(), &mundo),
                  0);
        EXPECT_TRUE(civilizacion->AnyadirTropa(nueva));
        return nueva;
    };
    // Seven updates are enough for two looks at the other troop. This troop is put back in motion
    // before each one, so that a stop ordered by the action is not mixed up with a march that
    // ended by itself. A failed ASSERT leaves just this helper, not the whole test.
    auto llegar = [](CTropa* yo, CTropa* otra, bool unir) {
        CAccionIrATropa accion;
        ASSERT_EQ(accion.Iniciar(yo, otra, unir), 0);
        otra->DarControl().PonerEstado(ESTADO_MOVER);
        bool terminada = false;
        for (int n = 0; n < 7 && !terminada; n++) {
            yo->DarControl().PonerEstado(ESTADO_MOVER);
            terminada = accion.Actualizar();
        }
        EXPECT_TRUE(terminada);
    };
    CTropa* solo = deTipo("CENTURION", 10.0f);
    CUnidad* jefe = Soldado("CENTURION", 10.0f, 10.0f, solo).unidad;
    CTropa* acoge = deTipo("LEGIONARIO", 10.5f);
    Soldado("LEGIONARIO", 10.5f, 10.0f, acoge);
    // The centurion is taken in although the action was started without asking to join. His
    // soldier object stays the same and changes troop, so the pointer kept from before is still
    // good for the checks.
    llegar(solo, acoge, false);
    EXPECT_EQ(jefe->DarTropa(), acoge);
    EXPECT_EQ(acoge->DarIdCenturion(), jefe->DarHandle());

    // How many of the crew go aboard is the machine's formation's business; that they man it
    // shows in the machine's crew type.
    CTropa* dotacion = deTipo("LEGIONARIO", 20.0f);
    Soldado("LEGIONARIO", 20.0f, 10.0f, dotacion);
    CTropa* ariete = deTipo("ARIETE", 20.5f);
    Soldado("ARIETE", 20.5f, 10.0f, ariete);
    llegar(dotacion, ariete, true);
    // Definitions are compared by address: the crew type is the very definition that the name
    // finds.
    EXPECT_EQ(ariete->DarTipoTripulacion(), BuscarDefUnidad("LEGIONARIO"));
}

TEST_F(AccionesTropaTest, AGoToAnotherTroopEndsAsTheOtherTroopAndTheDistanceSay) {
    // The other troop is looked at on the first update and then every sixth tick.
    constexpr int kSeptima = 7;
    struct Caso {
        const char* nombre;
        float otraX;            // the other troop stands at (otraX, 10)
        bool unir;
        bool centurionSolo;     // this troop is a lone centurion, else one legionary
        bool maquinaTripulada;  // the other troop is a ram with a crew soldier
        bool desaparece;        // the other troop is destroyed after the start
        int terminaEn;          // the update that finishes it, 0 none within kSeptima
        bool otraParada;        // the other troop was stopped
    } casos[] = {
        {"gone", 10.5f, true, false, false, true, 1, false},
        {"crewed machine", 10.5f, false, false, true, false, 1, false},
        {"lone centurion joins", 14.0f, true, true, false, false, 1, false},
        {"far", 14.0f, true, false, false, false, 0, false},
        {"near, joining", 10.5f, true, false, false, false, kSeptima, false},
        {"near, taken in", 10.5f, false, false, false, false, kSeptima, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CTropa* yo = Tropa(10.0f, 10.0f);
        Soldado(c.centurionSolo ? "CENTURION" : "LEGIONARIO", 10.0f, 10.0f, yo);
        CTropa* otra = Tropa(c.otraX, 10.0f);
        Soldado(c.maquinaTripulada ? "ARIETE" : "LEGIONARIO", c.otraX, 10.0f, otra);
        if (c.maquinaTripulada) {
            Soldado("LEGIONARIO", c.otraX, 10.0f, otra);
        }
        CAccionIrATropa accion;
        ASSERT_EQ(accion.Iniciar(yo, otra, c.unir), 0);
        EXPECT_EQ(accion.DarTipoGuardado(), ACCION_IR_A_TROPA);
        otra->DarControl().PonerEstado(ESTADO_MOVER);
        // The troop disappears while the action is still under way. The local pointer is cleared
        // so that the checks and the clean-up below skip it.
        if (c.desaparece) {
            mundo.DestruirTropa(otra);
            otra = nullptr;
        }
        int terminada = 0;
        for (int n = 1; n <= kSeptima && terminada == 0; n++) {
            yo->DarControl().PonerEstado(ESTADO_MOVER);
            if (accion.Actualizar()) {
                terminada = n;
            }
        }
        EXPECT_EQ(terminada, c.terminaEn);
        // This troop was set moving before each update, so finding it quiet means that the action
        // stopped it, which it does exactly when it finishes.
        EXPECT_EQ(yo->DarControl().DarEstado() == ESTADO_QUIETO, terminada != 0);
        if (otra) {
            EXPECT_EQ(otra->DarControl().DarEstado() == ESTADO_QUIETO, c.otraParada);
        }
        const TOrdenTropa& orden = yo->DarControl().DarUltimaOrden();
        // The number of orders is tested first, so that the fields of the last order are compared
        // only when some order was given.
        const bool fueHacia = yo->DarControl().DarNumOrdenes() > 0 && orden.codigo == OT_MOVER &&
                              orden.x == c.otraX;
        EXPECT_EQ(fueHacia, terminada == 0);
        // Both troops go before the next case, which places new ones on the same spot and would
        // otherwise have these as neighbours.
        mundo.DestruirTropa(yo);
        if (otra) {
            mundo.DestruirTropa(otra);
        }
    }
}

TEST_F(AccionesTropaTest, AGoToAnotherTroopIsRefusedWhenTheTroopsMayNotMeet) {
    CTropa* otra = Tropa(12.0f, 10.0f);
    Soldado("LEGIONARIO", 12.0f, 10.0f, otra);
    Soldado("CENTURION", 10.0f, 10.0f);
    Soldado("ARIETE", 10.0f, 10.0f);
    // The centurion and the ram are the two special soldiers counted here. Having both is what
    // makes the start answer 1 and leave the action uninitialised.
    ASSERT_EQ(tropa->DarNumEspeciales(), 2);
    CAccionIrATropa accion;
    EXPECT_EQ(accion.Iniciar(tropa, otra, true), 1);
    EXPECT_FALSE(accion.EstaInicializada());
}

}  // namespace
