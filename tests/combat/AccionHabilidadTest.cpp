// The ability action base and the launched ability: mana costs by origin and debug switches, the
// launch distance, the approach to a troop and to a point, the attack resumed afterwards, the
// action made by the ability's name, and the saved form.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "combat/actions/AccionHabilidad.h"
#include "combat/actions/FabricaAcciones.h"
#include "tests/combat/AccionHabilidadPrueba.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// Defines abilities by name through the shared fixture and drives the base and launched actions by
// hand, one Actualizar call per tick. A test edits the definition it got back, starts an action
// that looks that definition up by name, and reads the outcome from the troop's mana, the orders
// its controller has counted or the action's step. A launched action goes from step 0, the
// approach, to step 1, the launch, and is over when Actualizar returns true. The definitions are
// shared and mutable, so a launch range is set before the start that should see it.
class AccionHabilidadTest : public AccionHabilidadPrueba {};

TEST_F(AccionHabilidadTest, CostsFollowTheBlocksOriginsTargetsSoldiersAndDebugSwitches) {
    // Picks which of the four spending methods a case calls; the cost block itself is written to
    // all four fields, so only this choice decides which rule applies.
    enum Gasto { PUNTUAL_TROPA, CONTINUO_TROPA, CONTINUO_UNIDAD, PUNTUAL_UNIDAD };
    struct Caso {
        const char* que;
        Gasto gasto;
        // The arguments of Valor are whether the amount is absolute, the amount, and the origin a
        // percentage is taken of. With origin 1 the base is the troop's maximum, so 10 % of 1,000
        // costs 100 and leaves 400 of 500. With origin 0 there is no base and a percentage costs
        // nothing.
        TValorHabilidad bloque;
        uint32_t condiciones;
        bool conObjetivo;
        bool muertas;
        bool gratis;
        int32_t mana;
        int32_t esperado;
    };
    // The per-soldier rows multiply by living soldiers: ten at 3 each cost 30, so 500 becomes 470,
    // and none alive costs 0. Spending stops at zero, so 25 taken from 10 leaves 0 and not -15.
    // Without a target, the running troop cost is waived only if the conditions name a target kind
    // (0x40), while the running soldier cost is still paid and the single soldier cost is not.
    const Caso casos[] = {
        {"10 % of a maximum of 1,000", PUNTUAL_TROPA, Valor(false, 10.0f, 1), 0, true, false,
         false, 500, 400},
        {"an absolute 25", PUNTUAL_TROPA, Valor(true, 25.0f, 1), 0, true, false, false, 500, 475},
        {"more than the mana leaves 0", PUNTUAL_TROPA, Valor(true, 25.0f, 1), 0, true, false,
         false, 10, 0},
        {"no origin gives a percentage of nothing", PUNTUAL_TROPA, Valor(false, 50.0f, 0), 0,
         true, false, false, 500, 500},
        {"targetless, naming a target kind: no running troop cost", CONTINUO_TROPA,
         Valor(true, 25.0f, 1), 0x40, false, false, false, 500, 500},
        {"targetless, naming no target kind", CONTINUO_TROPA, Valor(true, 25.0f, 1), 0x1, false,
         false, false, 500, 475},
        {"running per soldier, targetless: ten soldiers", CONTINUO_UNIDAD, Valor(true, 3.0f, 1),
         0x40, false, false, false, 500, 470},
        {"running per soldier, no living soldier", CONTINUO_UNIDAD, Valor(true, 3.0f, 1), 0,
         true, true, false, 500, 500},
        {"once per soldier, 10 % of ten soldiers' maximum", PUNTUAL_UNIDAD,
         Valor(false, 10.0f, 3), 0, true, false, false, 500, 400},
        {"once per soldier without a target", PUNTUAL_UNIDAD, Valor(true, 5.0f, 1), 0, false,
         false, false, 500, 500},
        {"once per soldier, no living soldier", PUNTUAL_UNIDAD, Valor(true, 5.0f, 1), 0, true,
         true, false, 500, 500},
        {"free mana, once for the troop", PUNTUAL_TROPA, Valor(true, 25.0f, 1), 0, true, false,
         true, 500, 500},
        {"free mana, running per soldier", CONTINUO_UNIDAD, Valor(true, 3.0f, 1), 0, true,
         false, true, 500, 500},
        {"free mana, once per soldier", PUNTUAL_UNIDAD, Valor(true, 5.0f, 1), 0, true, false,
         true, 500, 500},
    };
    TDefHabilidad* habilidad = Habilidad("FRENESI");
    // The percentage rows are worked out for this maximum; with another one their expected values
    // would be wrong, so the test stops here.
    ASSERT_EQ(tropa->DarManaMaximo(), 1000);
    CTropa* muerta = Tropa(3, &filas);
    muerta->PonerCivilizacion(propia);
    // Reads the next node after the life is set to 0, which relies on a dead soldier staying in
    // the troop's list.
    for (auto* nodo = muerta->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->PonerVida(0);
    }
    for (const Caso& caso : casos) {
        CTropa* quien = caso.muertas ? muerta : tropa;
        habilidad->gastoManaPuntualTropa = caso.bloque;
        habilidad->gastoManaContinuoTropa = caso.bloque;
        habilidad->gastoManaContinuoUnidad = caso.bloque;
        habilidad->gastoManaPuntualUnidad = caso.bloque;
        habilidad->condiciones = caso.condiciones;
        // Set in each case, true or false, so that a free-mana row does not carry over into the
        // next one.
        Gratis(caso.gratis);
        CAccionHabilidadBase accion;
        ASSERT_EQ(accion.Iniciar(quien, caso.conObjetivo ? enemiga : nullptr, "FRENESI"), 0);
        // Comes after Iniciar so that the balance starts from the case's figure whatever the start
        // did to it.
        quien->PonerMana(caso.mana);
        switch (caso.gasto) {
        case PUNTUAL_TROPA: accion.GastarManaPuntualTropa(); break;
        case CONTINUO_TROPA: accion.GastarManaContinuoTropa(); break;
        case CONTINUO_UNIDAD: accion.GastarManaContinuoUnidad(); break;
        case PUNTUAL_UNIDAD: accion.GastarManaPuntualUnidad(); break;
        }
        EXPECT_EQ(quien->DarMana(), caso.esperado) << caso.que;
    }
}

TEST_F(AccionHabilidadTest, TheBaseStartIsAnAbilityThatEndsWithoutTheSoldierItNeeds) {
    // The flag is what makes EsInterrumpible answer false below.
    TDefHabilidad* habilidad = Habilidad("FISICO", FLAG_NO_ABORTABLE);
    habilidad->condiciones = FLAG_CONDICION_NECESITA_CENTURION;
    CAccionHabilidadBase accion;
    // This test defines no ability called VENENO, and the start reports the failure with 1 instead
    // of 0.
    EXPECT_EQ(accion.Iniciar(tropa, nullptr, "VENENO"), 1);
    ASSERT_EQ(accion.Iniciar(tropa, enemiga, "FISICO"), 0);
    EXPECT_TRUE(accion.EsHabilidad());
    EXPECT_FALSE(accion.EsInterrumpible());
    // The base action begins at step 1, unlike the launched one, which begins at step 0 because it
    // has an approach to make.
    EXPECT_EQ(accion.DarPaso(), 1);
    EXPECT_EQ(accion.DarIdObjetivo(), enemiga->DarHandle());
    EXPECT_TRUE(accion.Actualizar()) << "the troop has no centurion";
    // The tick is counted even in the update that ends the action.
    EXPECT_EQ(accion.DarTicks(), 1);
}

TEST_F(AccionHabilidadTest, AnEndedActionClearsTheAbilityInProgressOnce) {
    TDefHabilidad* habilidad = Habilidad("FRENESI");
    TDefHabilidad* otra = Habilidad("FISICO");
    // Held by a plain pointer so that the destructor can be run at a chosen moment, between the
    // two checks on the ability in progress.
    auto* accion = new CAccionHabilidadBase;
    ASSERT_EQ(accion->Iniciar(tropa, enemiga, "FRENESI"), 0);
    tropa->DarControl().PonerHabilidadEnCurso(habilidad);
    accion->End();
    EXPECT_EQ(tropa->DarControl().DarHabilidadEnCurso(), nullptr);
    // Stands for an ability that another action put in progress after this one ended. Destroying
    // the old action must leave it alone, so the clearing done by End may not be repeated by the
    // destructor.
    tropa->DarControl().PonerHabilidadEnCurso(otra);
    delete accion;
    EXPECT_EQ(tropa->DarControl().DarHabilidadEnCurso(), otra) << "undone only once";
}

TEST_F(AccionHabilidadTest, TheDefenceBonusTakesEachSubBlockOnItsDefenceValue) {
    TDefHabilidad* habilidad = Habilidad("FRENESI");
    // All the origins here are 0, yet the percentages count, because in a bonus each one is taken
    // of the defence value of its own kind and not of an origin as in the mana costs.
    habilidad->incrementoDefensa.melee = Valor(false, 50.0f, 0);
    habilidad->incrementoDefensa.proyectil = Valor(true, 7.0f, 0);
    habilidad->incrementoDefensa.golpe = Valor(false, 10.0f, 0);
    habilidad->incrementoDefensa.edificio = Valor(true, 1.0f, 0);
    CAccionHabilidadBase accion;
    ASSERT_EQ(accion.Iniciar(tropa, nullptr, "FRENESI"), 0);
    // The values are melee, missile, fire, blow and building in that order. Half of 20 gives 10
    // and 10 % of 50 gives 5, while the absolute 7 and 1 ignore the 30 and the 60. Fire has no
    // block set, so its bonus is 0.
    TDanyo defensa{20, 30, 40, 50, 60};
    TDanyo bonificacion;
    accion.DarBonificacionDefensa(defensa, &bonificacion);
    EXPECT_EQ(bonificacion.melee, 10);
    EXPECT_EQ(bonificacion.proyectil, 7);
    EXPECT_EQ(bonificacion.incendio, 0);
    EXPECT_EQ(bonificacion.golpe, 5);
    EXPECT_EQ(bonificacion.edificio, 1);
}

TEST_F(AccionHabilidadTest, TheLaunchDistanceIsTheWeaponsTheAbilitysOrTheFormationsDepth) {
    TDefHabilidad* habilidad = Habilidad("DISPARO_RAPIDO", FLAG_LANZABLE);
    // The second value, 2.5, is the depth, which becomes the launch distance while the ability has
    // no range of its own.
    tropa->PonerFormacion(4.0f, 2.5f);
    CAccionHabilidad accion;
    ASSERT_EQ(accion.IniciarContraTropa(tropa, enemiga, "DISPARO_RAPIDO"), 0);
    EXPECT_FLOAT_EQ(accion.DarDistanciaLanzamiento(), 2.5f);
    EXPECT_EQ(accion.DarTipoGuardado(), ACCION_HABILIDAD);
    EXPECT_EQ(accion.DarPaso(), 0);
    EXPECT_EQ(accion.DarModo(), 0);
    EXPECT_EQ(accion.DarIdObjetivo(), enemiga->DarHandle());
    habilidad->rangoMaximo = 7.0f;
    // Starts the same object again: the new range of 7 is read now, the mode changes from 0
    // (troop) to 1 (point), and the earlier target gives way to -1.
    ASSERT_EQ(accion.IniciarEnPunto(tropa, CrearVector2D(12.0f, 10.0f), "DISPARO_RAPIDO"), 0);
    EXPECT_FLOAT_EQ(accion.DarDistanciaLanzamiento(), 7.0f);
    EXPECT_EQ(accion.DarModo(), 1);
    EXPECT_EQ(accion.DarIdObjetivo(), -1);
}

TEST_F(AccionHabilidadTest, APointAbilityLaunchesOnceWithinTheDistanceAndResumesTheAttack) {
    TDefHabilidad* habilidad = Habilidad("DISPARO_RAPIDO", FLAG_LANZABLE);
    habilidad->rangoMaximo = 3.0f;
    CAccionHabilidad accion;
    ASSERT_EQ(accion.IniciarEnPunto(tropa, CrearVector2D(8.0f, 10.0f), "DISPARO_RAPIDO"), 0);
    // The comparison is strict: from x = 5 to the point at x = 8 is exactly 3.0, so the action
    // stays in its approach.
    EXPECT_FALSE(accion.Actualizar()) << "3.0 away is not within 3.0";
    EXPECT_EQ(accion.DarPaso(), 0);
    // Now 8.0 - 5.5 = 2.5 is under the range. The update that finds this only moves on to step 1;
    // the launch happens in the update after it.
    tropa->PonerPosicion3D(CrearVector3(5.5f, 0.0f, 10.0f));
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), 1);
    // Counted between the two updates so that the one extra order can only come from the launch.
    const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
    EXPECT_TRUE(accion.Actualizar()) << "the generic launch finishes";
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes + 1);
    EXPECT_EQ(tropa->DarControl().DarUltimaOrden().codigo, OT_ATACAR);
    // An ability aimed at a point has no troop to go back to, so the resumed attack names no
    // target.
    EXPECT_EQ(tropa->DarControl().DarUltimaOrden().valor, -1);
    EXPECT_FLOAT_EQ(tropa->DarControl().DarUltimaOrden().extra, -1.0f);
    EXPECT_EQ(tropa->DarControl().DarUltimaOrden().tipoAccion, -1);
}

// The troop's ticks run on while it is held where it stands, out of reach of the target, its
// behaviour engaged or not; the troop ticks at which an update of the action gave a move order.
std::vector<uint32_t> MovidasHacia(CTropa* tropa, CAccion* accion, int ticks,
                                   bool enCombate = false) {
    // Compares the controller's order count before and after each update, and notes the tick only
    // if the newest order is a move, so that orders of another kind do not count.
    std::vector<uint32_t> movidas;
    const TVector3 sitio = tropa->DarPosicion3D();
    for (int i = 0; i < ticks; i++) {
        const int32_t antes = tropa->DarControl().DarNumOrdenes();
        // Set again on every pass, because the troop's own update at the end of the previous pass
        // may have changed it.
        tropa->DarComportamiento()->PonerEnCombateRaiz(enCombate);
        EXPECT_FALSE(accion->Actualizar());
        if (tropa->DarControl().DarNumOrdenes() > antes &&
            tropa->DarControl().DarUltimaOrden().codigo == OT_MOVER) {
            movidas.push_back(tropa->DarTicks());
        }
        // Runs after the action's update, so a noted tick is the one the action saw. The troop is
        // then put back, as any step it took would shorten the distance and could let the launch
        // begin.
        tropa->Actualizar();
        tropa->PonerPosicion3D(sitio);
    }
    return movidas;
}

TEST_F(AccionHabilidadTest, TheMoveTowardsTheTargetIsGivenAgainAfterThirtyTicksWhileNoTargetIsHeld) {
    Habilidad("DISPARO_RAPIDO", FLAG_LANZABLE)->rangoMaximo = 1.0f;
    CAccionHabilidad accion;
    ASSERT_EQ(accion.IniciarContraTropa(tropa, enemiga, "DISPARO_RAPIDO"), 0);
    // The last order counts from tick 0, and a new one needs more than 30 ticks: 31 - 0 = 31
    // passes, then 62 - 31 = 31. The next would fall on 93, beyond the 70 ticks run here.
    EXPECT_EQ(MovidasHacia(tropa, &accion, 70), (std::vector<uint32_t>{31, 62}))
        << "thirty ticks after the last order are not yet more than thirty";
    EXPECT_EQ(accion.DarTickUltimaOrden(), 62);
    EXPECT_FLOAT_EQ(tropa->DarControl().DarUltimaOrden().x, enemiga->DarPosicion2D().x);

    // Covers ticks 70 to 109. The stored tick stays at 62 because no order is given, so the wait
    // goes on running.
    EXPECT_TRUE(MovidasHacia(tropa, &accion, 40, true).empty())
        << "an engaged behaviour closes in itself";
    EXPECT_EQ(accion.DarTickUltimaOrden(), 62);
    // At tick 110 the wait is 110 - 62 = 48, already over 30, so the first update without an
    // engaged behaviour gives the order at once.
    EXPECT_EQ(MovidasHacia(tropa, &accion, 1), (std::vector<uint32_t>{110}));
}

TEST_F(AccionHabilidadTest, ALaunchQueuesNoAttackWhileTheBehaviourHoldsATarget) {
    Habilidad("DISPARO_RAPIDO", FLAG_LANZABLE)->rangoMaximo = 3.0f;
    CAccionHabilidad accion;
    ASSERT_EQ(accion.IniciarEnPunto(tropa, CrearVector2D(6.0f, 10.0f), "DISPARO_RAPIDO"), 0);
    EXPECT_FALSE(accion.Actualizar());
    ASSERT_EQ(accion.DarPaso(), 1);
    // Engaged only after step 1 is reached, so that the launch itself meets the fight and not the
    // approach.
    tropa->DarComportamiento()->PonerEnCombateRaiz(true);
    const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
    EXPECT_TRUE(accion.Actualizar());
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes) << "the fight goes on as it is";
    // Both counts are needed: an attack might be carried out at once or be left waiting in the
    // queue.
    EXPECT_EQ(tropa->DarControl().DarNumOrdenesEnCola(), 0);
}

TEST_F(AccionHabilidadTest, ATroopAbilityEndsStoppedWhenItsTargetIsGone) {
    Habilidad("DISPARO_RAPIDO", FLAG_LANZABLE);
    CAccionHabilidad accion;
    ASSERT_EQ(accion.IniciarContraTropa(tropa, enemiga, "DISPARO_RAPIDO"), 0);
    EXPECT_FALSE(accion.Actualizar());
    enemiga->DarCivilizacion();
    // The target is the last entry of the fixture's list and leaves it before being deleted, so
    // that no pointer to a dead troop remains there. The action knows its target by handle and
    // notices at the next update that it no longer resolves.
    tropas.pop_back();
    delete enemiga;
    EXPECT_TRUE(accion.Actualizar());
}

TEST_F(AccionHabilidadTest, AThrownAbilityStopsOnceTheBehaviourHoldsNoTarget) {
    Habilidad("DISPARO_RAPIDO", FLAG_LANZABLE | FLAG_ATAQUE_ARROJADIZO);
    ASSERT_NE(tropa->DarComportamiento(), nullptr);
    CAccionHabilidad accion;
    ASSERT_EQ(accion.IniciarContraTropa(tropa, enemiga, "DISPARO_RAPIDO"), 0);
    const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
    // No target was ever given to the behaviour, so a thrown ability ends at its first update,
    // without approaching.
    EXPECT_TRUE(accion.Actualizar());
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes + 1) << "the attack is resumed";
    // Unlike the launch at a point, this one has a troop to return to, and the order carries its
    // handle.
    EXPECT_EQ(tropa->DarControl().DarUltimaOrden().valor, enemiga->DarHandle());
}

TEST_F(AccionHabilidadTest, ALaunchedActionRoundTripsItsPointDistanceModeAndLastMove) {
    Habilidad("DISPARO_RAPIDO", FLAG_LANZABLE);
    CAccionHabilidad accion;
    ASSERT_EQ(accion.IniciarEnPunto(tropa, CrearVector2D(8.0f, 11.0f), "DISPARO_RAPIDO"), 0);
    // Passing true writes the action to the fixture's file and false reads it back, so the write
    // has to come first.
    ASSERT_EQ(Pasar(&accion, true), 0);
    CAccionHabilidad leida;
    ASSERT_EQ(Pasar(&leida, false), 0);
    EXPECT_FLOAT_EQ(leida.DarPunto().x, 8.0f);
    EXPECT_FLOAT_EQ(leida.DarPunto().z, 11.0f);
    EXPECT_FLOAT_EQ(leida.DarDistanciaLanzamiento(), accion.DarDistanciaLanzamiento());
    EXPECT_EQ(leida.DarModo(), 1);
    EXPECT_EQ(leida.DarTickUltimaOrden(), 0);
    // The comparison is of definitions, not names: loading must lead back to the same registered
    // ability.
    EXPECT_EQ(leida.DarHabilidad(), accion.DarHabilidad());
    ComprobarIdaYVuelta(&accion);
}

TEST_F(AccionHabilidadTest, ALoadedAbilityThatNoLongerExistsFails) {
    Habilidad("AURA_MANA", FLAG_LANZABLE);
    CAccionHabilidad accion;
    ASSERT_EQ(accion.IniciarEnPunto(tropa, CrearVector2D(8.0f, 11.0f), "AURA_MANA"), 0);
    ASSERT_EQ(Pasar(&accion, true), 0);
    prueba::TBytesArchivo bytes = Bytes();
    // The saved name becomes one no ability has.
    bool cambiado = false;
    // The bound i + 9 keeps the nine-character comparison inside the buffer, also when the file is
    // shorter than the name.
    for (size_t i = 0; i + 9 <= bytes.size() && !cambiado; i++) {
        if (std::string(reinterpret_cast<const char*>(&bytes[i]), 9) == "AURA_MANA") {
            // Replaces one letter and keeps the length, so everything after the name is still read
            // from its right place and only the lookup can fail.
            bytes[i] = 'X';
            cambiado = true;
        }
    }
    ASSERT_TRUE(cambiado);
    prueba::Escribir(ruta, bytes);
    CAccionHabilidad leida;
    EXPECT_EQ(Pasar(&leida, false), 1);
}

TEST_F(AccionHabilidadTest, TheAbilitysNameChoosesItsActionAndAFailedStartGivesNone) {
    Habilidad("DISPARO_RAPIDO", FLAG_LANZABLE);
    Habilidad("FISICO");
    const TVector2D punto = CrearVector2D(9.0f, 10.0f);
    // The caller owns what the factory returns.
    std::unique_ptr<CAccion> generica(
        CrearAccionHabilidad(tropa, BuscarDefHabilidad(InternarNombre("DISPARO_RAPIDO")),
                             enemiga, punto));
    ASSERT_NE(generica, nullptr);
    EXPECT_EQ(generica->DarTipo(), ACCION_HABILIDAD);
    // Both a troop and a point were offered, and the generic action took the point, which is mode
    // 1.
    EXPECT_EQ(static_cast<CAccionHabilidad*>(generica.get())->DarModo(), 1);
    // FISICO is defined without the launchable flag, and the caller gets null instead of an action
    // that never started.
    EXPECT_EQ(CrearAccionHabilidad(tropa, BuscarDefHabilidad(InternarNombre("FISICO")),
                                   enemiga, punto),
              nullptr);
    EXPECT_EQ(CrearAccionHabilidad(tropa, nullptr, enemiga, punto), nullptr);
}

}  // namespace
