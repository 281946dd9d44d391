// The group actions on the sample world: places handed out in order, arrivals, the running
// control, the direct moves (the target clamped or kept, joining troops), the stances, the hold
// without combat and entering combat.
#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/AccionBatallon.h"
#include "ai/groups/AccionSinCombate.h"
#include "ai/groups/AccionesDirectas.h"
#include "ai/groups/MovimientoGrupo.h"
#include "ai/strategies/ParejaBandos.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "troops/CerebroTropa.h"
#include "world/NombresInternos.h"

namespace {

class AccionBatallonTest : public BatallonPrueba {
protected:
    // A waiting action on the group, whose shared operations a case calls directly.
    CAccionBatallon* Espera(CBatallon* grupo) {
        // The group keeps the action, so the pointer handed back is borrowed: fetch it again once
        // the group has been given another one.
        grupo->Esperar(false);
        return grupo->DarAccion();
    }
    // The troop's order leads somewhere: it is not idle.
    static bool EnMarcha(const CTropa* tropa) { return !EstaTropaQuieta(tropa); }
};

// Five troops meet three places. Places go out in the order the troops joined, and when they run
// out the last is reused, so the third, fourth and fifth troops all expect x = 36.
TEST_F(AccionBatallonTest, TroopsBeyondThePlannedPlacesShareTheLastOne) {
    std::vector<CTropa*> tropas;
    CBatallon* grupo = Grupo({});
    // Added one by one, so the joining order matches the index into tropas and esperadas.
    for (int i = 0; i < 5; i++) {
        tropas.push_back(Romana(10.0f + 4.0f * static_cast<float>(i), 10.0f, 4));
        grupo->AnyadirTropa(tropas.back()->DarHandle());
    }
    CAccionBatallon* accion = Espera(grupo);
    CLista<TVector2D> plazas;
    for (float x : {30.0f, 33.0f, 36.0f}) {
        plazas.Anyadir(CrearVector2D(x, 40.0f));
    }
    accion->AsignarPlazas(plazas, true, 0, 0);
    const float esperadas[] = {30.0f, 33.0f, 36.0f, 36.0f, 36.0f};
    for (int i = 0; i < 5; i++) {
        const TMiembroBatallon* miembro = grupo->DarMiembro(tropas[i]->DarHandle());
        EXPECT_FLOAT_EQ(miembro->plaza.x, esperadas[i]) << i;
        EXPECT_EQ(miembro->plazaAsignada, 1) << i;
        EXPECT_TRUE(EnMarcha(tropas[i])) << i;
    }
    // No places: nobody is ordered, no place changes.
    CTropa* quieta = Romana(50.0f, 50.0f, 4);
    CBatallon* otro = Grupo({quieta});
    Espera(otro)->AsignarPlazas(CLista<TVector2D>(), true, 0, 0);
    // The place flag still at 0 and the idle troop together show that an empty list touches
    // neither the member nor its orders.
    EXPECT_EQ(otro->DarMiembro(quieta->DarHandle())->plazaAsignada, 0);
    EXPECT_FALSE(EnMarcha(quieta));
}

// The flag given to EnviarAPunto names the members to leave out. One of the three carries it and
// must keep no place and no order, while the other two are placed and sent.
TEST_F(AccionBatallonTest, SendingPlacesEveryPassingTroopThroughThePlanner) {
    CTropa* a = Romana(10.0f, 10.0f, 4);
    CTropa* b = Romana(14.0f, 10.0f, 4);
    CTropa* adelantada = Romana(18.0f, 10.0f, 4);
    CBatallon* grupo = Grupo({a, b, adelantada});
    grupo->DarMiembro(adelantada->DarHandle())->flags = FLAG_TROPA_ADELANTADA;
    CAccionBatallon* accion = Espera(grupo);
    accion->EnviarAPunto(CrearVector2D(40.0f, 40.0f), -1.0f, false, true, FLAG_TROPA_ADELANTADA,
                         0, nullptr);
    for (CTropa* tropa : {a, b}) {
        const TMiembroBatallon* miembro = grupo->DarMiembro(tropa->DarHandle());
        EXPECT_EQ(miembro->plazaAsignada, 1);
        // The planner picks places around the target, so the case bounds their distance instead of
        // fixing coordinates. The check that a and b lie more than 0.5 apart then rules out that
        // both were simply given the same point.
        EXPECT_LT(miembro->plaza.Diferencia(CrearVector2D(40.0f, 40.0f)).Modulo(), 8.0f);
        EXPECT_TRUE(EnMarcha(tropa));
    }
    EXPECT_GT(grupo->DarMiembro(a->DarHandle())
                  ->plaza.Diferencia(grupo->DarMiembro(b->DarHandle())->plaza)
                  .Modulo(),
              0.5f)
        << "each troop its own place";
    EXPECT_EQ(grupo->DarMiembro(adelantada->DarHandle())->plazaAsignada, 0);
    EXPECT_FALSE(EnMarcha(adelantada));
}

TEST_F(AccionBatallonTest, AnIdleTroopHasArrivedWhenItHasNowhereLeftOrStandsOnItsPlace) {
    CTropa* tropa = Romana(20.0f, 20.0f, 4);
    CBatallon* grupo = Grupo({tropa});
    CAccionBatallon* accion = Espera(grupo);
    TMiembroBatallon* miembro = grupo->DarMiembro(tropa->DarHandle());
    ASSERT_TRUE(EstaTropaQuieta(tropa));
    struct TCaso {
        bool destinoMarcado;
        float desvio;  // from the troop's position to its place, along x
        bool llegada;
    };
    // The limit lies between 0.09 and 0.1: with its place at 20.09 a troop standing at 20 has
    // arrived, at 20.1 it has not. In the first row the place is 30 away, yet with no destination
    // marked the troop counts as arrived.
    const TCaso casos[] = {
        {false, 30.0f, true},
        {true, 0.0f, true},
        {true, 0.1f, false},
        {true, 0.09f, true},
        {true, 5.0f, false},
    };
    for (const TCaso& caso : casos) {
        // The troop stays idle through the whole table, so the mark and the distance alone decide
        // each row.
        tropa->DarCerebro()->PonerCaminoNuevo(caso.destinoMarcado);
        miembro->plaza = CrearVector2D(20.0f + caso.desvio, 20.0f);
        // Cleared for each row, so the 1 expected further down must come from the calls of that
        // row and not from an earlier one.
        miembro->plazaAsignada = 0;
        int32_t total = 0;
        // The return value counts the arrivals and total the members looked at, so total is 1 also
        // in the rows where nobody has arrived.
        EXPECT_EQ(accion->ContarLlegadas(&total, 0, 0), caso.llegada ? 1 : 0) << caso.desvio;
        EXPECT_EQ(total, 1);
        EXPECT_EQ(accion->TodasEnPlaza(0, 0), caso.llegada);
        if (!caso.destinoMarcado) {
            // Where it stands becomes its place.
            EXPECT_FLOAT_EQ(miembro->plaza.x, 20.0f);
            EXPECT_EQ(miembro->plazaAsignada, 1);
        }
    }
    // A moving troop has not arrived.
    (void)tropa->Mover(CrearVector2D(40.0f, 40.0f), 0, -1);
    int32_t total = 0;
    EXPECT_EQ(accion->ContarLlegadas(&total, 0, 0), 0);
    EXPECT_EQ(total, 1);
}

// Running has two thresholds: it starts when the whole group is at full mana and stops when a
// member falls below the cost. Between the two the earlier state holds, so the steps depend on
// their order: b at exactly the cost still runs because the step before had started it.
TEST_F(AccionBatallonTest, RunningFollowsTheManaOfEveryMemberAgainstTheRunningCost) {
    TDefUnidad* legionario = BuscarDefUnidad("LEGIONARIO");
    ASSERT_NE(legionario, nullptr);
    // Gives the troops a mana range. The asserts below then make sure that the cost lies above 0
    // and under the maximum, without which the two thresholds could not be told apart.
    legionario->manaMaximo = 10;
    CTropa* a = Romana(10.0f, 10.0f, 4);
    CTropa* b = Romana(14.0f, 10.0f, 4);
    CBatallon* grupo = Grupo({a, b});
    grupo->DarParametros()->PonerOpcion(PAREJA_CORRER, true);
    CAccionBatallon* accion = Espera(grupo);
    const TDefHabilidad* fisico = BuscarDefHabilidad(InternarNombre("FISICO"));
    ASSERT_NE(fisico, nullptr);
    const int32_t coste = a->DarCosteActivacion(fisico);
    ASSERT_GT(coste, 0);
    ASSERT_GT(a->DarManaMaximo(), coste);
    // Reads the flags afresh on each call, since ControlarCarrera changes them between the checks.
    auto corriendo = [&] { return (grupo->DarFlags() & FLAG_BATALLON_CORRIENDO) != 0; };

    a->PonerMana(a->DarManaMaximo());
    // One point short in one member is the smallest gap, and it separates a rule on each member
    // from one on a rounded share.
    b->PonerMana(b->DarManaMaximo() - 1);
    accion->ControlarCarrera();
    EXPECT_FALSE(corriendo()) << "one member short of full mana";
    b->PonerMana(b->DarManaMaximo());
    accion->ControlarCarrera();
    EXPECT_TRUE(corriendo()) << "every member at full mana";
    b->PonerMana(coste);
    accion->ControlarCarrera();
    EXPECT_TRUE(corriendo()) << "still the cost";
    b->PonerMana(coste - 1);
    accion->ControlarCarrera();
    EXPECT_FALSE(corriendo()) << "a member below the cost";
    // The option cleared: the control leaves the running alone.
    grupo->DarParametros()->PonerOpcion(PAREJA_CORRER, false);
    // The group is not running at this point and both members are full, which started it earlier.
    // That it stays as it was shows that the cleared option is what counts.
    b->PonerMana(b->DarManaMaximo());
    accion->ControlarCarrera();
    EXPECT_FALSE(corriendo());
}

// The behaviour world's definitions know no "FISICO".
class CarreraSinFisicoTest : public TropasIAPrueba {};

// With no ability there is no cost to hold the mana against. The group therefore runs even with a
// troop at mana 0, and the repeated calls show that a later one does not stop it.
TEST_F(CarreraSinFisicoTest, WithoutTheRunningAbilityTheGroupRunsAtOnceAndNeverStops) {
    // Guards the premise: if these definitions ever gained the ability, the case would be testing
    // the ordinary rule.
    ASSERT_EQ(BuscarDefHabilidad(InternarNombre("FISICO")), nullptr);
    CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
    CBatallon grupo;
    ASSERT_EQ(grupo.Init(&mundo, nullptr, roma), 0);
    grupo.AnyadirTropa(tropa->DarHandle());
    grupo.DarParametros()->PonerOpcion(PAREJA_CORRER, true);
    grupo.Esperar(true);
    tropa->PonerMana(0);
    for (int i = 0; i < 3; i++) {
        grupo.DarAccion()->ControlarCarrera();
        EXPECT_NE(grupo.DarFlags() & FLAG_BATALLON_CORRIENDO, 0u) << i;
    }
}

// Both calls get the same point, (-5, 70). The move pulls each axis into the map on its own,
// giving (0, 63), while the hold keeps the point as it was given.
TEST_F(AccionBatallonTest, MovingClampsTheTargetIntoTheMapAndHoldingKeepsIt) {
    CTropa* tropa = Romana(20.0f, 20.0f, 4);
    CBatallon* grupo = Grupo({tropa});
    grupo->MoverAPunto(CrearVector2D(-5.0f, 70.0f), -1.0f, E_ACTITUD_DEFENSIVA);
    // The cast checks the kind of action as well: another kind gives null and fails the assert.
    auto* mover = dynamic_cast<CAccionBatallonMover*>(grupo->DarAccion());
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->DarObjetivo().x, 0.0f);
    EXPECT_FLOAT_EQ(mover->DarObjetivo().z, 63.0f);
    EXPECT_EQ(grupo->DarActitud(), E_ACTITUD_DEFENSIVA);
    // Until it starts, each member's place is where it stands.
    EXPECT_FLOAT_EQ(grupo->DarMiembro(tropa->DarHandle())->plaza.x, 20.0f);
    EXPECT_FALSE(EnMarcha(tropa));
    // Choosing an action and starting it are separate steps; the troop was still idle after
    // MoverAPunto and gets its order here.
    grupo->IniciarAccion();
    EXPECT_TRUE(EnMarcha(tropa));

    grupo->OcuparPosicion(CrearVector2D(-5.0f, 70.0f), -1.0f, E_ACTITUD_OFENSIVA);
    auto* ocupar = dynamic_cast<CAccionBatallonOcuparPosicion*>(grupo->DarAccion());
    ASSERT_NE(ocupar, nullptr);
    EXPECT_FLOAT_EQ(ocupar->DarObjetivo().x, -5.0f);
    EXPECT_FLOAT_EQ(ocupar->DarObjetivo().z, 70.0f);
    EXPECT_EQ(ocupar->DarEstado(), CAccionBatallonOcuparPosicion::EN_CAMINO);
    EXPECT_EQ(grupo->DarActitud(), E_ACTITUD_OFENSIVA);

    CTropa* otra = Romana(30.0f, 25.0f, 4);
    grupo->OcuparPosicionDe(*otra);
    // The action was replaced by the call above, so the earlier pointer must not be used and is
    // fetched again.
    ocupar = dynamic_cast<CAccionBatallonOcuparPosicion*>(grupo->DarAccion());
    ASSERT_NE(ocupar, nullptr);
    EXPECT_FLOAT_EQ(ocupar->DarObjetivo().x, otra->DarPosicion2D().x);
    EXPECT_FLOAT_EQ(ocupar->DarObjetivo().z, otra->DarPosicion2D().z);
    // The offensive attitude of the previous hold does not carry over; holding another troop's
    // position sets none.
    EXPECT_EQ(grupo->DarActitud(), E_ACTITUD_NINGUNA);
}

TEST_F(AccionBatallonTest, AMovingGroupReachesItsPlacesAndIsDone) {
    CTropa* a = Romana(10.0f, 10.0f, 4);
    CTropa* b = Romana(14.0f, 10.0f, 4);
    CBatallon* grupo = Grupo({a, b});
    grupo->MoverAPunto(CrearVector2D(30.0f, 30.0f), -1.0f, E_ACTITUD_INAPELABLE);
    grupo->IniciarAccion();
    EXPECT_FALSE(grupo->HaTerminadoAccion());
    // 2000 bounds the wait and is no expected duration. The check just before it makes sure that
    // the action was not already finished at its start.
    ASSERT_TRUE(AvanzarHasta([&] { return grupo->HaTerminadoAccion(); }, 2000));
    for (CTropa* tropa : {a, b}) {
        // The troops end on places of their own around the target, so closeness is tested and not
        // the exact point.
        EXPECT_LT(tropa->DarPosicion2D().Diferencia(CrearVector2D(30.0f, 30.0f)).Modulo(), 8.0f);
    }
    EXPECT_GT(grupo->DarAccion()->DarTicks(), 0);
}

TEST_F(AccionBatallonTest, ATroopJoiningAMovingGroupIsSentToItsOwnPlaceButNotOnceItHolds) {
    CTropa* a = Romana(10.0f, 10.0f, 4);
    CBatallon* grupo = Grupo({a});
    grupo->MoverAPunto(CrearVector2D(40.0f, 40.0f), -1.0f, E_ACTITUD_DEFENSIVA);
    grupo->IniciarAccion();
    CTropa* nueva = Romana(10.0f, 20.0f, 4);
    // Joining gives the place and the order within this call; the world is not advanced before the
    // checks below.
    grupo->AnyadirTropa(nueva->DarHandle());
    const TMiembroBatallon* miembro = grupo->DarMiembro(nueva->DarHandle());
    ASSERT_NE(miembro, nullptr);
    EXPECT_EQ(miembro->plazaAsignada, 1);
    EXPECT_LT(miembro->plaza.Diferencia(CrearVector2D(40.0f, 40.0f)).Modulo(), 8.0f);
    EXPECT_GT(miembro->plaza.Diferencia(grupo->DarMiembro(a->DarHandle())->plaza).Modulo(), 0.5f)
        << "its own place, not the first troop's";
    EXPECT_TRUE(EnMarcha(nueva));

    CTropa* c = Romana(50.0f, 50.0f, 4);
    CBatallon* quieto = Grupo({c});
    // The target is where the troop already stands, so the action can soon pass from EN_CAMINO to
    // holding.
    quieto->OcuparPosicion(c->DarPosicion2D(), -1.0f, E_ACTITUD_DEFENSIVA);
    auto* ocupar = dynamic_cast<CAccionBatallonOcuparPosicion*>(quieto->DarAccion());
    // The pointer stays usable through the wait because the group is given no other action. State
    // 1 is the one in which newcomers are no longer sent.
    ASSERT_TRUE(AvanzarHasta([&] { return ocupar->DarEstado() == 1; }, 500));
    CTropa* tarde = Romana(40.0f, 50.0f, 4);
    // The same call as for the moving group, yet here the newcomer is left where it stands, with
    // no place and no order.
    quieto->AnyadirTropa(tarde->DarHandle());
    EXPECT_EQ(quieto->DarMiembro(tarde->DarHandle())->plazaAsignada, 0);
    EXPECT_FALSE(EnMarcha(tarde));
    // Holding never counts ticks.
    EXPECT_EQ(ocupar->DarTicks(), 0);
}

TEST_F(AccionBatallonTest, ATroopJoiningWithoutAPlannedPlaceGoesToTheTargetItself) {
    // A holding target the planner refuses (it plans only points within its range).
    const TVector2D lejos = CrearVector2D(2.0e6f, 30.0f);
    CBatallon* grupo = Grupo({Romana(10.0f, 10.0f, 4)});
    grupo->OcuparPosicion(lejos, -1.0f, E_ACTITUD_DEFENSIVA);
    CTropa* nueva = Romana(20.0f, 20.0f, 4);
    // With no plan to take a place from, the newcomer's place is the raw target, compared here by
    // its exact coordinates, and it still counts as assigned.
    grupo->AnyadirTropa(nueva->DarHandle());
    const TMiembroBatallon* miembro = grupo->DarMiembro(nueva->DarHandle());
    EXPECT_EQ(miembro->plazaAsignada, 1);
    EXPECT_FLOAT_EQ(miembro->plaza.x, lejos.x);
    EXPECT_FLOAT_EQ(miembro->plaza.z, lejos.z);
    // The steps afterwards show that a place so far away costs the group neither of its troops.
    Avanzar(40);
    EXPECT_EQ(grupo->NumTropas(), 2);
}

TEST_F(AccionBatallonTest, StancesAreDoneAtOnceWaitingAndHoldingWithoutCombatNever) {
    CBatallon* grupo = Grupo({Romana(10.0f, 10.0f, 4)});
    struct TCaso {
        int32_t tipo;
        int32_t actitud;
        bool hecha;
    };
    // The order of the rows matters after the loop: the hold without combat comes last and is
    // still the group's action when AceptaTropas is asked.
    const TCaso casos[] = {
        {ACCION_BATALLON_DEFENDER, E_ACTITUD_DEFENSIVA, true},
        {ACCION_BATALLON_ATACAR, E_ACTITUD_OFENSIVA, true},
        {ACCION_BATALLON_ESPERAR, E_ACTITUD_OFENSIVA, false},
        {ACCION_BATALLON_SIN_COMBATE, E_ACTITUD_INAPELABLE, false},
    };
    for (const TCaso& caso : casos) {
        switch (caso.tipo) {
        case ACCION_BATALLON_DEFENDER: grupo->Defender(); break;
        case ACCION_BATALLON_ATACAR: grupo->Atacar(); break;
        case ACCION_BATALLON_ESPERAR: grupo->Esperar(true); break;
        default: {
            // Built by hand, unlike the other three. Init ties it to the group, the world and the
            // side and must answer 0 before PonerAccion hands it over; the group owns it from then
            // on, so the case does not delete it.
            auto* accion = new CAccionBatallonSinCombate;
            ASSERT_EQ(accion->Init(grupo, &mundo, roma), 0);
            grupo->PonerAccion(accion);
        }
        }
        EXPECT_EQ(grupo->DarTipoAccion(), caso.tipo);
        EXPECT_EQ(grupo->DarActitud(), caso.actitud) << caso.tipo;
        EXPECT_EQ(grupo->EstaEsperando(), caso.tipo == ACCION_BATALLON_ESPERAR);
        Avanzar(20);
        EXPECT_EQ(grupo->HaTerminadoAccion(), caso.hecha) << caso.tipo;
        // Progress has no middle value for these actions: 1 for a finished one, 0 for one that
        // goes on.
        EXPECT_FLOAT_EQ(grupo->DarProgresoAccion(), caso.hecha ? 1.0f : 0.0f) << caso.tipo;
    }
    EXPECT_FALSE(grupo->AceptaTropas()) << "the hold without combat takes no troops";
}

TEST_F(AccionBatallonTest, AHoldWithoutCombatNeverEngagesWhateverEnemiesAreNear) {
    CBatallon* grupo = Grupo({Romana(20.0f, 20.0f, 4), Romana(24.0f, 20.0f, 4)});
    // Four units from the nearer troop, closer than the six at which the offensive group of a
    // later case enters combat, so distance does not explain the peace.
    Germana(28.0f, 20.0f, 4);
    auto* accion = new CAccionBatallonSinCombate;
    ASSERT_EQ(accion->Init(grupo, &mundo, roma), 0);
    grupo->PonerAccion(accion);
    // One step at a time, so that even an engagement of a single tick would be caught, with i
    // naming the step.
    for (int i = 0; i < 80; i++) {
        Avanzar(1);
        ASSERT_FALSE(grupo->DarMovimientoGrupo()->EstaCombatiendo()) << i;
        ASSERT_EQ(accion->DarEstadoCombate(), E_ACTITUD_NORMAL) << i;
    }
    // This action counts a tick for each step, while the holding of a position above stays at 0.
    EXPECT_EQ(accion->DarTicks(), 80);
}

TEST_F(AccionBatallonTest, EnteringCombatStopsOnlyTheTroopsWithoutAnInstruction) {
    CTropa* libre = Romana(10.0f, 10.0f, 4);
    CTropa* ordenada = Romana(14.0f, 10.0f, 4);
    CBatallon* grupo = Grupo({libre, ordenada});
    CAccionBatallon* accion = Espera(grupo);
    // Both troops must be moving first, or a stop could not be told from never having started.
    for (CTropa* tropa : {libre, ordenada}) {
        (void)tropa->Mover(CrearVector2D(40.0f, 40.0f), 0, -1);
        ASSERT_TRUE(EnMarcha(tropa));
    }
    // A member with an instruction of its own keeps its order through EntrarEnCombate; this is the
    // sole difference between the two troops.
    grupo->DarMiembro(ordenada->DarHandle())->instruccion.tipo = 3;
    accion->EntrarEnCombate();
    EXPECT_TRUE(accion->EnPausaCombate());
    // Stopped: its order dropped (its soldiers may still be re-forming).
    EXPECT_EQ(libre->DarControl().DarEstado(), ESTADO_QUIETO);
    EXPECT_EQ(NumPuntosCerebroTropa(libre), 0);
    EXPECT_NE(ordenada->DarControl().DarEstado(), ESTADO_QUIETO);
    // Leaving sends every troop back to its place.
    grupo->DarMiembro(libre->DarHandle())->plaza = CrearVector2D(30.0f, 10.0f);
    // The troop was ordered directly and not through the group, so its place is set by hand above;
    // SalirDeCombate sends it there.
    accion->SalirDeCombate();
    EXPECT_FALSE(accion->EnPausaCombate());
    EXPECT_TRUE(EnMarcha(libre));
}

TEST_F(AccionBatallonTest, WalkingThroughPointsQueuesEachButTheLastThenEveryOwnPlace) {
    CTropa* a = Romana(10.0f, 10.0f, 4);
    CTropa* b = Romana(14.0f, 10.0f, 4);
    CBatallon* grupo = Grupo({a, b});
    CAccionBatallon* accion = Espera(grupo);
    CLista<TVector2D> puntos;
    puntos.Anyadir(CrearVector2D(20.0f, 30.0f));
    puntos.Anyadir(CrearVector2D(40.0f, 40.0f));
    // Two points are the shortest list that shows the split: (20, 30) is queued as it is for both
    // troops, while (40, 40) serves as the target around which each gets its own place.
    accion->SeguirPuntos(&puntos, true, 0, 0, nullptr);
    for (CTropa* tropa : {a, b}) {
        const TMiembroBatallon* miembro = grupo->DarMiembro(tropa->DarHandle());
        EXPECT_EQ(miembro->plazaAsignada, 1);
        EXPECT_LT(miembro->plaza.Diferencia(CrearVector2D(40.0f, 40.0f)).Modulo(), 8.0f);
        EXPECT_EQ(NumPuntosCerebroTropa(tropa), 2) << "the first point, then its own place";
        // Mutual support: each keeps the other as its companion.
        ASSERT_EQ(tropa->DarControl().DarAcompanyantes().DarNumElementos(), 1);
    }
    // With two troops the companion of a can be checked by handle: it must be b and not a itself.
    EXPECT_EQ(a->DarControl().DarAcompanyantes().DarElementos()[0].id, b->DarHandle());
}

TEST_F(AccionBatallonTest, TheUnappealableAttitudeTakesAFightingGroupOutOfCombat) {
    CTropa* a = Romana(20.0f, 20.0f, 4);
    CTropa* b = Romana(24.0f, 20.0f, 4);
    Germana(30.0f, 20.0f, 4);
    CBatallon* grupo = Grupo({a, b});
    grupo->DarParametros()->PonerCombateListo(false);
    ASSERT_EQ(grupo->DarMovimientoGrupo()->CambiarModoCombate(false), 0);
    grupo->DarParametros()->PonerOpcion(PAREJA_ATACAR_CORRIENDO, true);
    // The target is where the first troop already stands, so the fight comes from the enemy six
    // units from the second troop and not from a march towards it.
    grupo->MoverAPunto(CrearVector2D(20.0f, 20.0f), -1.0f, E_ACTITUD_OFENSIVA);
    CAccionBatallon* accion = grupo->DarAccion();
    ASSERT_TRUE(AvanzarHasta([&] { return accion->DarEstadoCombate() == E_ACTITUD_COMBATE; },
                             200));
    // The pause does not end the action: it is held for the combat, while the movement and the
    // action still count as under way.
    EXPECT_TRUE(accion->EnPausaCombate());
    EXPECT_TRUE(accion->MovimientoEnMarcha());
    EXPECT_TRUE(grupo->HayAccionEnMarcha());
    EXPECT_NE(grupo->DarFlags() & FLAG_BATALLON_CORRIENDO, 0u) << "it attacks running";

    EXPECT_EQ(grupo->PonerActitud(E_ACTITUD_INAPELABLE), 0);
    // One step is allowed for the new attitude to reach the action. Within it the group must leave
    // the combat state, end the pause, stop running and disengage.
    Avanzar(1);
    EXPECT_EQ(accion->DarEstadoCombate(), E_ACTITUD_NORMAL);
    EXPECT_FALSE(accion->EnPausaCombate());
    EXPECT_EQ(grupo->DarFlags() & FLAG_BATALLON_CORRIENDO, 0u);
    EXPECT_FALSE(grupo->DarMovimientoGrupo()->EstaCombatiendo()) << "disengaged";
    // Nothing has moved the enemy away by hand, so these steps check that the group does not slip
    // back into combat.
    for (int i = 0; i < 40; i++) {
        Avanzar(1);
        ASSERT_EQ(accion->DarEstadoCombate(), E_ACTITUD_NORMAL) << i;
    }
}

TEST_F(AccionBatallonTest, TheFactoryMakesTheBuiltTypesOnly) {
    // The range runs past both ends of the built types, with -1 below and 14 and 15 above. Inside
    // it 3 and 9 are gaps, and for these five values the factory must give null.
    for (int32_t tipo = -1; tipo <= 15; tipo++) {
        CAccionBatallon* accion = CrearAccionBatallonPorTipo(tipo);
        const bool construido = (tipo >= 0 && tipo <= 2) || (tipo >= 4 && tipo <= 8) ||
                                (tipo >= 10 && tipo <= 13);
        ASSERT_EQ(accion != nullptr, construido) << tipo;
        if (accion) {
            EXPECT_EQ(accion->GetTipo(), tipo);
            // The factory makes the object without calling Init, which stays with whoever asked
            // for it.
            EXPECT_FALSE(accion->EstaInicializada());
            // No group has taken this action over, so the case has to release it.
            CAccionBatallon::Destruir(accion);
        }
    }
}

}  // namespace
