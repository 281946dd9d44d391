// The abilities aimed at troops: pila and bolas thrown by the soldiers the ability and the mana
// allow, blinding after a prayer, mana drained by prayer, the mirage, and their saved forms.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "combat/actions/AccionBoleadoras.h"
#include "combat/actions/AccionCegarTropa.h"
#include "combat/actions/AccionEspejismoManejable.h"
#include "combat/actions/AccionPilum.h"
#include "combat/actions/ConsultasAccion.h"
#include "combat/actions/AccionRezarRobar.h"
#include "defs/DefUnidad.h"
#include "tests/combat/AccionHabilidadPrueba.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"

namespace {

// Drives the abilities aimed at a troop step by step, with the test playing the parts of the
// controller, the attack behaviour and the passing of time. The actions share a shape: approach
// until in reach, commit at step 1, wait for the throws or the prayer, then take effect. What was
// committed is read from the mana, from the soldiers holding a throw or set aside, and from the
// target's effects. End has to give back whatever is still held, also when it comes early or
// twice.
class AccionHabilidadTropaTest : public AccionHabilidadPrueba {
protected:
    // Steps the action until its step is the one asked or it finishes; whether it got there.
    template <class T>
    static bool HastaPaso(T* accion, int32_t paso) {
        // Ten updates at most, so an action that stays in its approach fails the test instead of
        // hanging it. The step is looked at before each update, so one that is already there is
        // not pushed past it.
        for (int i = 0; i < 10; i++) {
            if (accion->DarPaso() == paso) {
                return true;
            }
            if (accion->Actualizar()) {
                return false;
            }
        }
        return accion->DarPaso() == paso;
    }
    // The troop's stroke at its current target, as its attack behaviour strikes in reach.
    void Golpear() {
        CComportamientoTropa* c = tropa->DarComportamiento();
        // Adds the striking flag and keeps the others, because the behaviour's engagement lives in
        // the same word.
        c->PonerFlags(c->DarFlags() | FLAG_COMPORTAMIENTO_ATACANDO);
    }
};

TEST_F(AccionHabilidadTropaTest, PilaAreThrownByEverySoldierUntilTheTargetComesTooNear) {
    Habilidad("PILUM");
    // The two numbers are the weapon's least and greatest reach; the least one ends the throw
    // further down.
    Arma("PILUM", 3.0f, 20.0f);
    tropa->PonerMana(1000);
    CAccionPilum accion;
    ASSERT_EQ(accion.Iniciar(tropa, enemiga), 0);
    EXPECT_EQ(accion.DarTipoGuardado(), ACCION_PILUM);
    ASSERT_TRUE(HastaPaso(&accion, 1)) << "the target is within the pilum's reach";
    (void)tropa->DarComportamiento()->PonerObjetivoActual(enemiga->DarHandle(), false);
    // The troop's first stroke hands its soldiers the target troop to trade for a rival in it,
    // which drops what they hold: the pila wait for it.
    EXPECT_FALSE(accion.Actualizar());
    // Having a target is not enough to leave step 1; the action holds there until the striking
    // flag shows up.
    EXPECT_EQ(accion.DarPaso(), 1);
    EXPECT_EQ(ConLanzamiento(tropa), 0) << "pila handed out before the troop strikes";
    EXPECT_EQ(tropa->DarControl().DarHabilidadEnCurso(), accion.DarHabilidad())
        << "the pilum is the weapon the troop strikes with";
    Golpear();
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), 2);
    // All ten soldiers get a throw in the same update.
    EXPECT_EQ(ConLanzamiento(tropa), 10);
    EXPECT_EQ(tropa->DarControl().DarHabilidadEnCurso(), accion.DarHabilidad());
    // The troop stands at x = 5, so the target is now 7 - 5 = 2 away.
    enemiga->PonerPosicion3D(CrearVector3(7.0f, 0.0f, 10.0f));
    EXPECT_TRUE(accion.Actualizar()) << "2.0 away is nearer than the minimum of 3.0";
    accion.End();
    // The soldiers had not thrown yet, and without this they would go on holding an ability whose
    // action is over.
    EXPECT_EQ(ConLanzamiento(tropa), 0) << "the throws are taken back";
    EXPECT_EQ(tropa->DarControl().DarHabilidadEnCurso(), nullptr);
}

// Pila may not be thrown while fighting; the attack order of the throw's own start engages the
// troop with its target, and that is not the fighting: they fly at a target still closing in.
// Fighting another troop, or locked in melee with the target, ends the throw unthrown.
TEST_F(AccionHabilidadTropaTest, PilaFlyAtTheTargetTheThrowEngagedButNotInAFight) {
    TDefHabilidad* pilum = Habilidad("PILUM");
    // The first condition is the one at stake: the throw's own attack order puts the troop in
    // combat, so testing it bluntly would cancel each throw that had just begun.
    pilum->condiciones = FLAG_CONDICION_NO_COMBATE | FLAG_CONDICION_TARGET_TROPA_ENEMIGA;
    Arma("PILUM", 3.0f, 20.0f);
    // On the target's side but a different troop, for the case of fighting somebody else.
    CTropa* otra = Tropa(4, &filas, 5.0f, 18.0f);
    otra->PonerCivilizacion(ajena);
    struct Caso {
        const char* que;
        // Run once the throw has engaged and struck, right before the update that decides whether
        // the pila fly.
        std::function<void()> antes;
        int lanzan;
    };
    const Caso casos[] = {
        {"engaged by the throw's own order", [] {}, 10},
        {"fighting another troop",
         [&] { (void)tropa->DarComportamiento()->PonerObjetivoActual(otra->DarHandle(), false); },
         0},
        {"locked in melee with the target",
         [&] {
             CComportamientoTropa* c = tropa->DarComportamiento();
             c->PonerFlags(c->DarFlags() | FLAG_COMPORTAMIENTO_TRABADA);
         },
         0},
    };
    for (const Caso& caso : casos) {
        // Filled up again for each case, so that what an earlier throw cost cannot limit the next.
        tropa->PonerMana(1000);
        // Asked before the troop is engaged, when the no-combat condition still holds.
        ASSERT_TRUE(tropa->PuedeUsarHabilidad(pilum, enemiga->DarHandle())) << caso.que;
        CAccionPilum accion;
        ASSERT_EQ(accion.Iniciar(tropa, enemiga), 0) << caso.que;
        ASSERT_TRUE(HastaPaso(&accion, 1)) << caso.que;
        // The attack the start ordered, as the controller carries it out.
        (void)tropa->DarComportamiento()->PonerObjetivoActual(enemiga->DarHandle(), false);
        // Makes sure the first case proves something: the troop really is in combat and the pila
        // fly all the same.
        ASSERT_TRUE(tropa->DarComportamiento()->EstaEnCombate()) << caso.que;
        Golpear();
        caso.antes();
        // The update finishes the action exactly in the cases where nobody is to throw.
        EXPECT_EQ(accion.Actualizar(), caso.lanzan == 0) << caso.que;
        EXPECT_EQ(ConLanzamiento(tropa), caso.lanzan) << caso.que;
        accion.End();
        // Undoes the engagement and the melee lock; otherwise the next case would start in combat
        // and be refused by the ability's condition.
        tropa->DarComportamiento()->DejarDeAtacar(false);
        CComportamientoTropa* c = tropa->DarComportamiento();
        c->PonerFlags(c->DarFlags() & ~FLAG_COMPORTAMIENTO_TRABADA);
    }
}

TEST_F(AccionHabilidadTropaTest, BolasGoToTheSoldiersTheManaPaysForUpToTheTargetsSoldiers) {
    Habilidad("BOLEADORAS");
    Arma("BOLEADORAS", 0.0f, 20.0f);
    struct Caso {
        const char* que;
        int32_t mana;
        int esperado;
    };
    // The smallest limit wins. With 3 mana only three of the ten soldiers throw; with 1,000 the
    // target's four soldiers are the limit, so six of the ten get nothing.
    const Caso casos[] = {
        {"mana 3 below a maximum of 1,000", 3, 3},
        {"full mana: every soldier, up to the target's four", 1000, 4},
    };
    for (const Caso& caso : casos) {
        tropa->PonerMana(caso.mana);
        CAccionBoleadoras accion;
        ASSERT_EQ(accion.Iniciar(tropa, enemiga), 0) << caso.que;
        ASSERT_TRUE(HastaPaso(&accion, 1)) << caso.que;
        // Set a second time so that the update handing out the bolas sees the case's figure,
        // whatever the start and the approach did to it.
        tropa->PonerMana(caso.mana);
        EXPECT_FALSE(accion.Actualizar()) << caso.que;
        EXPECT_EQ(ConLanzamiento(tropa), caso.esperado) << caso.que;
        // Taking the ability from each soldier stands for the throw having been made; the action
        // finishes when it finds none still holding one.
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            nodo->elemento->DarComportamiento()->PonerHabilidad(nullptr);
        }
        EXPECT_TRUE(accion.Actualizar()) << caso.que << ": every throw made";
    }
}

TEST_F(AccionHabilidadTropaTest, BolasAreRefusedAgainstAnEntangledTroopAndEndAgainstATestudo) {
    TDefHabilidad* bolas = Habilidad("BOLEADORAS");
    Arma("BOLEADORAS", 0.0f, 20.0f);
    tropa->PonerMana(1000);
    CDefFormacion tortuga;
    tortuga.tortuga = true;
    // The formation is set before the start, which is accepted all the same: the testudo is only
    // looked at in step 1, when the bolas would be handed out.
    enemiga->PonerDefFormacion(&tortuga);
    CAccionBoleadoras accion;
    ASSERT_EQ(accion.Iniciar(tropa, enemiga), 0);
    ASSERT_TRUE(HastaPaso(&accion, 1));
    EXPECT_TRUE(accion.Actualizar()) << "a testudo ends it at step 1";
    EXPECT_EQ(ConLanzamiento(tropa), 0);
    // One entangled soldier is enough to have the whole troop refused, and this check is made at
    // the start.
    enemiga->DarUnidad(2)->AnyadirEfecto(bolas, 0);
    CAccionBoleadoras otra;
    EXPECT_EQ(otra.Iniciar(tropa, enemiga), 1);
}

TEST_F(AccionHabilidadTropaTest, BlindingPaysInRangeWaitsForThePrayerAndSparesTheUnblindable) {
    TDefHabilidad* cegar = Habilidad("CEGAR_TROPA", FLAG_BLOQUEAR_VISION_TARGET);
    cegar->rangoMaximo = 12.0f;
    cegar->tiempoActivacion = 2;
    cegar->tiempoBloqueoVisionTarget = 50;
    cegar->gastoManaPuntualTropa = Valor(true, 30.0f, 1);
    // The immune pass goes through the same steps and pays the same mana; only the effect at the
    // end is missing.
    for (bool inmune : {false, true}) {
        // The flags belong to the unit type and not to this troop, so both passes write them
        // explicitly.
        TDefUnidad* tipo = const_cast<TDefUnidad*>(enemiga->DarDefUnidad());
        tipo->flags = inmune ? FLAG_NO_CEGUERA : 0;
        // The first pass leaves the target blinded, and the immune pass would otherwise find that
        // old effect.
        enemiga->QuitarTodosLosEfectos();
        tropa->PonerMana(500);
        CAccionCegarTropa accion;
        ASSERT_EQ(accion.Iniciar(tropa, enemiga), 0);
        ASSERT_TRUE(HastaPaso(&accion, 1));
        EXPECT_FALSE(accion.Actualizar());
        EXPECT_EQ(accion.DarPaso(), 2);
        // 500 - 30 = 470: the price is paid on finding the target in range, before the turn and
        // the prayer.
        EXPECT_EQ(tropa->DarMana(), 470);
        EXPECT_FALSE(ControlQuieto(tropa)) << "turning to the target";
        EXPECT_FALSE(accion.Actualizar());
        EXPECT_EQ(accion.DarPaso(), 2) << "waiting for the turn";
        // The turn ends.
        tropa->DarControl().PonerEstado(ESTADO_QUIETO);
        // No controller runs here, so the end of the turn is written by hand; the action waits for
        // state and substate to be at rest.
        tropa->DarControl().PonerSubestado(SUBESTADO_QUIETO);
        EXPECT_FALSE(accion.Actualizar()) << "the troop stands: the prayer starts";
        EXPECT_EQ(accion.DarPaso(), 3);
        // Two updates for an activation time of 2; the blinding itself comes in the update after
        // them.
        EXPECT_FALSE(accion.Actualizar());
        EXPECT_FALSE(accion.Actualizar());
        EXPECT_EQ(accion.DarPaso(), 4) << "after the activation time";
        EXPECT_TRUE(accion.Actualizar());
        EXPECT_EQ(enemiga->TieneVisionBloqueada(), !inmune) << inmune;
    }
}

TEST_F(AccionHabilidadTropaTest, BlindingATargetThatLeftTheRangeEndsWithoutEffectOrCost) {
    TDefHabilidad* cegar = Habilidad("CEGAR_TROPA", FLAG_BLOQUEAR_VISION_TARGET);
    cegar->rangoMaximo = 12.0f;
    cegar->gastoManaPuntualTropa = Valor(true, 30.0f, 1);
    tropa->PonerMana(500);
    CAccionCegarTropa accion;
    ASSERT_EQ(accion.Iniciar(tropa, enemiga), 0);
    ASSERT_TRUE(HastaPaso(&accion, 1));
    // From (5, 10) this is 14 across and 9 down, about 16.6 away and beyond the range of 12. The
    // range is checked again in step 1 before paying, which is why the mana stays at 500.
    enemiga->PonerPosicion3D(CrearVector3(19.0f, 0.0f, 19.0f));
    EXPECT_TRUE(accion.Actualizar());
    EXPECT_EQ(tropa->DarMana(), 500);
    EXPECT_FALSE(enemiga->TieneVisionBloqueada());
}

TEST_F(AccionHabilidadTropaTest, DrainingStartedInRangeSkipsTheApproachAndCountsItselfOut) {
    TDefHabilidad* robar = Habilidad("REZAR_ROBAR");
    robar->rangoMaximo = 12.0f;
    robar->tiempoActivacion = 2;
    robar->roboMana = Valor(false, 25.0f, 0);
    enemiga->PonerMana(300);
    // The share is taken of the target's full maximum and not of the 300 it has now, and the
    // fraction is cut off.
    const int32_t robo = static_cast<int32_t>(enemiga->DarManaMaximoCompleto() * 0.25f);
    CAccionRezarRobar accion;
    ASSERT_EQ(accion.Iniciar(tropa, enemiga), 0);
    EXPECT_EQ(accion.DarPaso(), 1) << "within range";
    EXPECT_FALSE(accion.Actualizar());
    // The first update counts the drain on the target and sets the ten praying soldiers aside; End
    // has to undo both.
    EXPECT_EQ(enemiga->DarNumRobosMana(), 1);
    EXPECT_EQ(tropa->DarUnidadesApartadas().DarNumElementos(), 10);
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), 3);
    EXPECT_TRUE(accion.Actualizar());
    // The target cannot go below zero, even if a quarter of its maximum is more than the 300 it
    // holds.
    EXPECT_EQ(enemiga->DarMana(), std::max(0, 300 - robo));
    accion.End();
    EXPECT_EQ(enemiga->DarNumRobosMana(), 0);
    EXPECT_EQ(tropa->DarUnidadesApartadas().DarNumElementos(), 0);

    CAccionRezarRobar interrumpida;
    ASSERT_EQ(interrumpida.Iniciar(tropa, enemiga), 0);
    EXPECT_FALSE(interrumpida.Actualizar());
    EXPECT_EQ(enemiga->DarNumRobosMana(), 1);
    interrumpida.End();
    // Called twice on purpose: if the second call counted out again, the target's number would
    // drop to -1 or take away another troop's drain.
    interrumpida.End();
    EXPECT_EQ(enemiga->DarNumRobosMana(), 0) << "an action ended early counts itself out once";
}

TEST_F(AccionHabilidadTropaTest, AMirageOfAGoneTargetIsNotRaisedAndCostsNothing) {
    Habilidad("ESPEJISMO_MANEJABLE")->gastoManaPuntualTropa = Valor(true, 40.0f, 1);
    tropa->PonerMana(500);
    CAccionEspejismoManejable accion;
    ASSERT_EQ(accion.Iniciar(tropa, enemiga), 0);
    EXPECT_EQ(accion.DarTipoGuardado(), ACCION_ESPEJISMO_MANEJABLE);
    // Removed from the fixture's list before the delete, so that the list does not keep a dead
    // pointer. The target is looked up before the 40 mana is taken.
    tropas.pop_back();
    delete enemiga;
    EXPECT_TRUE(accion.Actualizar());
    EXPECT_EQ(tropa->DarMana(), 500);
    EXPECT_EQ(tropa->DarEspejismos().DarNumElementos(), 0);
}

TEST_F(AccionHabilidadTropaTest, EachKindRoundTripsByteForByte) {
    for (const char* nombre :
         {"PILUM", "BOLEADORAS", "CEGAR_TROPA", "REZAR_ROBAR", "ESPEJISMO_MANEJABLE"}) {
        // The same range of 12 for each, so that the starts below find the target within reach.
        Habilidad(nombre)->rangoMaximo = 12.0f;
    }
    IniciarIdaYVuelta<CAccionPilum>(enemiga);
    IniciarIdaYVuelta<CAccionBoleadoras>(enemiga);
    IniciarIdaYVuelta<CAccionCegarTropa>(enemiga);
    // Done by hand because the drain needs one update first: only then is it counted on the
    // target, and that mark is part of what is saved.
    CAccionRezarRobar robar;
    ASSERT_EQ(robar.Iniciar(tropa, enemiga), 0);
    EXPECT_FALSE(robar.Actualizar());
    ComprobarIdaYVuelta(&robar);
    CAccionRezarRobar leida;
    ASSERT_EQ(Pasar(&leida, false), 0);
    // A loaded drain has to know it was counted, or its End could not tell whether there is
    // anything to undo.
    EXPECT_TRUE(leida.EstaContada());
    IniciarIdaYVuelta<CAccionEspejismoManejable>(enemiga);
}

TEST_F(AccionHabilidadTropaTest, TheAbilitysNameMakesItsOwnKind) {
    struct Caso {
        const char* nombre;
        int32_t tipo;
    };
    const Caso casos[] = {
        {"PILUM", ACCION_PILUM},
        {"BOLEADORAS", ACCION_BOLEADORAS},
        {"CEGAR_TROPA", ACCION_CEGAR_TROPA},
        {"REZAR_ROBAR", ACCION_REZAR_ROBAR},
        {"ESPEJISMO_MANEJABLE", ACCION_ESPEJISMO_MANEJABLE},
    };
    for (const Caso& caso : casos) {
        Habilidad(caso.nombre);
        std::unique_ptr<CAccion> accion(CrearAccionHabilidad(
            tropa, BuscarDefHabilidad(InternarNombre(caso.nombre)), enemiga, TVector2D{}));
        ASSERT_NE(accion, nullptr) << caso.nombre;
        EXPECT_EQ(accion->DarTipo(), caso.tipo);
        std::unique_ptr<CAccion> sinObjetivo(CrearAccionHabilidad(
            tropa, BuscarDefHabilidad(InternarNombre(caso.nombre)), nullptr, TVector2D{}));
        // Checks both directions: those three give null, and the pilum and the mirage must still
        // give an action without a troop.
        EXPECT_EQ(sinObjetivo == nullptr,
                  caso.tipo == ACCION_CEGAR_TROPA || caso.tipo == ACCION_REZAR_ROBAR ||
                      caso.tipo == ACCION_BOLEADORAS)
            << caso.nombre << ": refused without a target troop";
    }
}

}  // namespace
