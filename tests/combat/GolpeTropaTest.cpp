// A troop's strikes: the weapon's rhythm, the soldiers taking the target on strokes, a mirage
// that vanishes, hand-to-hand fighting, and the search for a better firing place.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "movement/MovimientoTropa.h"
#include "tests/combat/MundoComportamientos.h"
#include "troops/OrdenTropa.h"

namespace {

// Checks when a troop strikes and what a stroke changes, with a Roman troop attacking a Gallic one
// 4 units away. Tests call GolpearObjetivo by hand and read the stroke from a soldier:
// SoltarObjetivos clears the soldiers' targets, so a target seen afterwards was given by that
// call. Tick moves time on between strokes. The later tests report shots through Disparos and read
// the outcome of Reposicionar from the troop's flags and its last order. Cases in a loop share one
// pair of troops, so state left by one case reaches the next unless it is reset.
class GolpeTropaTest : public MundoComportamientos {
protected:
    void SetUp() override {
        // The base goes first because espada, roma, galia and Tropa come from it, and its own
        // setup must not overwrite the values given below.
        MundoComportamientos::SetUp();
        // 2.0 s between strokes.
        espada.periodo = 2.0f * kTicksPorSegundoRitmo;
        arco.tipo = TIPO_DISTANCIA;
        arco.rangoMax = 10.0f;
        // The formation holds a pointer to arco, not a copy, so a later change to arco changes
        // what the archers shoot with.
        arqueros.armaDistancia = &arco;
        arqueros.flags = FLAG_MOVIBLE;
        arqueros.movilidad = MOVILIDAD_MOVIL;
        romanos = Tropa(roma, 10.0f);
        galos = Tropa(galia, 14.0f);
        // Seen by both sides: an unseen soldier has no room for attackers.
        for (CTropa* tropa : {romanos, galos}) {
            for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
                nodo->elemento->PonerMascaraVisibilidad(0xFFFF);
            }
        }
        comportamiento = romanos->DarComportamiento();
    }
    // The qualified call bypasses virtual dispatch: only the step of CComportamiento runs, without
    // whatever an override in the troop's class would add. Strokes therefore stay under the
    // control of the test, which calls GolpearObjetivo itself.
    void Tick() { comportamiento->CComportamiento::Actualizar(); }
    // The soldiers drop their targets, so that a stroke shows as soldiers that have one again.
    void SoltarObjetivos() {
        for (auto* nodo = romanos->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            CComportamientoUnidad* suyo = nodo->elemento->DarComportamiento();
            suyo->PonerIdObjetivo(-1);
            suyo->PonerEnCombateRaiz(false);
        }
    }
    // The shots at the current target, so many of them blocked.
    void Disparos(int disparos, int bloqueados) {
        for (int i = 0; i < disparos; ++i) {
            comportamiento->ContarDisparo(false);
        }
        // A blocked shot is reported on top of the shot itself. Disparos(20, 15) makes 35 calls,
        // 20 with false and then 15 with true, and the cases below read that as 15 blocked out of
        // 20, not out of 35.
        for (int i = 0; i < bloqueados; ++i) {
            comportamiento->ContarDisparo(true);
        }
    }
    // Gives -1 when the soldier has no target, which after SoltarObjetivos means that no stroke
    // has reached it.
    int32_t ObjetivoSoldado(int n = 0) const {
        return Soldado(romanos, n)->DarComportamiento()->DarIdObjetivo();
    }

    TDefArma arco;
    CDefFormacion arqueros;
    CTropa* romanos = nullptr;
    CTropa* galos = nullptr;
    CComportamientoTropa* comportamiento = nullptr;
};

TEST_F(GolpeTropaTest, ATroopStrikesOnItsFirstTickInReachThenAtItsWeaponsRhythm) {
    // Five ticks pass before the attack, so the first stroke is expected at tick 5: it comes at
    // once and is not tied to a tick count of zero.
    for (int i = 0; i < 5; ++i) {
        Tick();
    }
    comportamiento->Atacar(galos->DarHandle(), false);
    std::vector<int32_t> golpes;
    // The 70 turns cover ticks 5 to 74. That is room for three strokes, since a fourth would fall
    // at 67 + 31 = 98.
    for (int i = 0; i < 70; ++i) {
        // The order within a turn matters: targets are dropped, the stroke is tried, its tick is
        // noted, and only then does time advance. Dropping them after the stroke would hide it,
        // and ticking earlier would note it one tick late.
        SoltarObjetivos();
        comportamiento->GolpearObjetivo();
        if (ObjetivoSoldado() == galos->DarHandle()) {
            golpes.push_back(comportamiento->DarTicks());
        }
        Tick();
    }
    // The first stroke needs no wait; after it the gap is 31 ticks, so 5 + 31 = 36 and 36 + 31 =
    // 67.
    EXPECT_EQ(golpes, (std::vector<int32_t>{5, 36, 67}));
    EXPECT_NE(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ATACANDO, 0u);
}

TEST_F(GolpeTropaTest, ABlindedTroopStillStrikesHandToHandButNeverShoots) {
    espada.flags |= FLAG_ARMA_CUERPO_A_CUERPO;
    struct TCaso {
        const char* caso;
        CDefFormacion* formacion;
        bool ciega;
        bool golpea;
    };
    const TCaso casos[] = {
        {"ranged", &arqueros, false, true},
        {"ranged and blinded", &arqueros, true, false},
        {"melee and blinded", &armada, true, true},
    };
    for (const TCaso& caso : casos) {
        romanos->PonerDefFormacion(caso.formacion);
        romanos->PonerVisionBloqueada(caso.ciega);
        // No tick passes between cases, so a stroke in the same attack would still be held back by
        // the weapon's rhythm. Ending the attack and starting another lets each case have its
        // immediate first stroke.
        comportamiento->DejarDeAtacar(true);
        comportamiento->Atacar(galos->DarHandle(), false);
        SoltarObjetivos();
        comportamiento->GolpearObjetivo();
        EXPECT_EQ(ObjetivoSoldado() == galos->DarHandle(), caso.golpea) << caso.caso;
    }
}

TEST_F(GolpeTropaTest, OnlyTheFirstStrokeOfAnAttackStartsTheSoldiersJostleAfresh) {
    CComportamientoUnidad* suyo = Soldado(romanos)->DarComportamiento();
    // The soldier's upkeep while its troop strikes and it has no opponent of its own decides
    // its jostle: it waits.
    const auto empujar = [&] {
        // The soldier must have no opponent when its upkeep runs, or the upkeep would not put it
        // in the waiting state 1 that the test compares against.
        SoltarObjetivos();
        suyo->CComportamientoUnidad::Actualizar();
        return suyo->DarEstadoEscaramuza();
    };
    comportamiento->Atacar(galos->DarHandle(), false);
    comportamiento->GolpearObjetivo();
    ASSERT_EQ(empujar(), 1);
    // 31 ticks is the gap between two strokes of this weapon, so the next call is due to strike
    // again within the same attack.
    for (int i = 0; i < 31; ++i) {
        Tick();
    }
    comportamiento->GolpearObjetivo();
    ASSERT_EQ(ObjetivoSoldado(), galos->DarHandle()) << "a later stroke";
    EXPECT_EQ(suyo->DarEstadoEscaramuza(), 1) << "a later stroke keeps the jostle";

    // Brings the state back to 1, so that the 0 expected after the new attack can only come from a
    // reset.
    ASSERT_EQ(empujar(), 1);
    comportamiento->DejarDeAtacar(true);
    SoltarObjetivos();
    comportamiento->Atacar(galos->DarHandle(), false);
    comportamiento->GolpearObjetivo();
    ASSERT_EQ(ObjetivoSoldado(), galos->DarHandle()) << "the first stroke of a new attack";
    EXPECT_EQ(suyo->DarEstadoEscaramuza(), 0);
    EXPECT_EQ(suyo->DarEstadoAproximacion(), 0);
}

TEST_F(GolpeTropaTest, TheFirstStrokeOfAMeleeTroopLocksBothTroopsAndGivesTheTargetItsAttacker) {
    comportamiento->Atacar(galos->DarHandle(), false);
    comportamiento->GolpearObjetivo();
    const CComportamientoTropa* suyo = galos->DarComportamiento();
    EXPECT_NE(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_TRABADA, 0u);
    EXPECT_NE(suyo->DarFlags() & FLAG_COMPORTAMIENTO_TRABADA, 0u);
    // The Gauls were never ordered to attack. Their current target comes from the Romans' stroke
    // alone.
    EXPECT_EQ(suyo->DarIdObjetivoActual(), romanos->DarHandle());
}

TEST_F(GolpeTropaTest, ARangedTroopLocksWithNobody) {
    romanos->PonerDefFormacion(&arqueros);
    comportamiento->Atacar(galos->DarHandle(), false);
    comportamiento->GolpearObjetivo();
    EXPECT_EQ(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_TRABADA, 0u);
    EXPECT_EQ(galos->DarComportamiento()->DarIdObjetivoActual(), -1);
    // Shows that a stroke did take place, so the missing lock above is due to the ranged weapon
    // and not to a troop that stayed idle.
    EXPECT_EQ(ObjetivoSoldado(), galos->DarHandle());
}

TEST_F(GolpeTropaTest, AMirageNeverStrikesAndVanishesOnceASoldierComesWithin2OfItsTarget) {
    romanos->PonerFlags(romanos->DarFlags() | FLAG_TROPA_ESPEJISMO);
    comportamiento->Atacar(galos->DarHandle(), false);
    // The target is 4 away, beyond the limit of 2, so the mirage gives up the attack but its
    // soldiers stay alive.
    comportamiento->GolpearObjetivo();
    EXPECT_EQ(ObjetivoSoldado(), -1);
    EXPECT_EQ(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ATACANDO, 0u);
    EXPECT_GT(Soldado(romanos)->DarVida(), 0);

    // A second target only 1 away is within the limit, and this time every soldier of the mirage
    // loses its life.
    CTropa* cerca = Tropa(galia, 11.0f);
    comportamiento->Atacar(cerca->DarHandle(), false);
    comportamiento->GolpearObjetivo();
    EXPECT_EQ(ObjetivoSoldado(), -1);
    for (auto* nodo = romanos->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_EQ(nodo->elemento->DarVida(), 0);
    }
}

TEST_F(GolpeTropaTest, HandToHandNeedsAnAttackAndACloseWeaponOrASoldierInCloseCombat) {
    TDefArma lanza = espada;
    lanza.flags = FLAG_ARMA_CUERPO_A_CUERPO;
    struct TCaso {
        const char* caso;
        bool atacando;
        TDefArma* arma;
        bool soldadoEnCombate;
        bool esperado;
    };
    const TCaso casos[] = {
        {"not attacking", false, &lanza, true, false},
        {"a hand-to-hand weapon", true, &lanza, false, true},
        {"a soldier in close combat", true, &espada, true, true},
        {"neither", true, &espada, false, false},
    };
    for (const TCaso& caso : casos) {
        // armada outlives this test while lanza is local to it. The last case points the weapon
        // back at espada, so keep a case with espada at the end.
        armada.armaCuerpoCuerpo = caso.arma;
        romanos->PonerDefFormacion(&armada);
        comportamiento->PonerFlags(caso.atacando ? FLAG_COMPORTAMIENTO_ATACANDO : 0);
        // Soldier 2 is used rather than the first, so a check that looked only at the head of the
        // list would fail.
        CComportamientoUnidad* suyo = Soldado(romanos, 2)->DarComportamiento();
        suyo->PonerFlags(caso.soldadoEnCombate ? FLAG_COMPORTAMIENTO_EN_COMBATE : 0);
        EXPECT_EQ(comportamiento->EnCuerpoACuerpo(), caso.esperado) << caso.caso;
    }
}

// --- firing place ---

TEST_F(GolpeTropaTest, OnlyARangedTroopThatLostThreeQuartersOfEnoughShotsLooksForAPlace) {
    struct TCaso {
        const char* caso;
        bool distancia;
        int disparos;
        int bloqueados;
        bool busca;
    };
    // The limit is inclusive: 15 / 20 = 0.75 starts the search, 14 / 20 = 0.70 does not. With 14
    // shots the share does not matter, as there are too few of them, while for a machine a single
    // shot is enough.
    const TCaso casos[] = {
        {"20 shots, 15 blocked", true, 20, 15, true},
        {"20 shots, 14 blocked", true, 20, 14, false},
        {"14 shots, all blocked", true, 14, 14, false},
        {"a melee troop", false, 20, 15, false},
        {"a machine, one shot blocked", true, 1, 1, true},
        {"a machine, no shot blocked", true, 1, 0, false},
    };
    for (const TCaso& caso : casos) {
        // The machine cases come last: a machine soldier stays the troop's from then on.
        if (caso.disparos == 1) {
            romanos->PonerIdMaquina(Soldado(romanos, 3)->DarHandle());
        }
        romanos->PonerDefFormacion(caso.distancia ? &arqueros : &armada);
        comportamiento->Atacar(galos->DarHandle(), false);
        Disparos(caso.disparos, caso.bloqueados);
        if (comportamiento->DebeReposicionarse()) {
            comportamiento->Reposicionar(galos);
        }
        const bool busca = (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_MEJOR_PUESTO) != 0;
        EXPECT_EQ(busca, caso.busca) << caso.caso;
        // Starting a search sets the shot count back to zero; without a search the count is kept.
        EXPECT_EQ(comportamiento->DarDisparos() == 0, caso.busca) << caso.caso;
        // The next case needs a clean start: neither the search flag nor the shots of this case
        // may survive into the next attack.
        comportamiento->DejarDeAtacar(true);
    }
}

TEST_F(GolpeTropaTest, TheRoundSearchTriesEachTurnFirstOneWayThenTheOther) {
    romanos->PonerDefFormacion(&arqueros);
    // The troop at (10, 10) turned about its target at (14, 10) by the angle.
    const auto girado = [](float angulo) {
        return TVector2D{14.0f - 4.0f * std::cos(angulo), 10.0f - 4.0f * std::sin(angulo)};
    };
    struct TCaso {
        std::vector<float> abiertos;
        float esperado;
    };
    // The turns are tried as 0.3, -0.3, 0.6, -0.6, 0.9. In the last case 0.9 is listed first but
    // -0.6 comes earlier in the search and wins, so the order within abiertos has no effect.
    const TCaso casos[] = {
        {{0.3f, -0.3f}, 0.3f},
        {{-0.3f, 0.6f}, -0.3f},
        {{0.9f, -0.6f}, -0.6f},
    };
    for (const TCaso& caso : casos) {
        TCasillaLogica cerrada;
        cerrada.palabra[0] = FLAG_NOPASABLE;
        // The whole 30 by 30 area is closed again for each case, which also removes the places
        // opened by the case before.
        for (int z = 0; z < 30; ++z) {
            for (int x = 0; x < 30; ++x) {
                mundo.DarMapa().PonerCasilla(z, x, cerrada);
            }
        }
        for (const float angulo : caso.abiertos) {
            const TVector2D punto = girado(angulo);
            // The row z comes before the column x, and the cast drops the fraction: the point for
            // 0.3 opens row 8, column 10.
            mundo.DarMapa().PonerCasilla(static_cast<int>(punto.z), static_cast<int>(punto.x),
                                         TCasillaLogica{});
        }
        comportamiento->Atacar(galos->DarHandle(), false);
        Disparos(20, 16);
        comportamiento->Reposicionar(galos);
        const TOrdenTropa& orden = romanos->DarControl().DarUltimaOrden();
        const TVector2D esperado = girado(caso.esperado);
        // The order carries the exact turned point, not a corner or centre of the cell that was
        // opened for it.
        EXPECT_NEAR(orden.x, esperado.x, 0.001f) << caso.esperado;
        EXPECT_NEAR(orden.z, esperado.z, 0.001f) << caso.esperado;
        comportamiento->DejarDeAtacar(true);
    }
}

// A wall section along x = 8 in three straight joints: z 0 to 8, 8 to 16 and 16 to 30; the
// middle one meets the others at both ends.
TEST_F(GolpeTropaTest, ATroopOnAPlainWallSectionLooksForItsFiringPlaceAlongTheWall) {
    CMuralla seccion;
    seccion.id = 4;
    CMuralla vecina;
    vecina.id = 5;
    CSegmentoMuralla* uniones[3] = {};
    const float tramos[4] = {0.0f, 8.0f, 16.0f, 30.0f};
    for (int i = 0; i < 3; ++i) {
        uniones[i] = new CSegmentoMuralla;
        uniones[i]->PonerExtremos(CrearVector2D(8.0f, tramos[i]), CrearVector2D(8.0f, tramos[i + 1]));
        // Only the first joint goes to vecina. The troop's joint and the last one belong to
        // seccion, so ids 5 and 4 tell the two ends apart.
        ASSERT_EQ((i == 0 ? vecina : seccion).AnyadirSegmento(uniones[i]), 0);
    }
    // Each link is entered on both joints: end B of one joint meets end A of the next, at z 8 and
    // at z 16.
    ASSERT_EQ(uniones[1]->segmentosEnA.Insertar(uniones[0], -1), 0);
    ASSERT_EQ(uniones[1]->segmentosEnB.Insertar(uniones[2], -1), 0);
    ASSERT_EQ(uniones[0]->segmentosEnB.Insertar(uniones[1], -1), 0);
    ASSERT_EQ(uniones[2]->segmentosEnA.Insertar(uniones[1], -1), 0);
    // The troop stands on the middle joint at z 10, nearer its end at z 8; the target is 6 off
    // the wall.
    romanos->PonerDefFormacion(&arqueros);
    romanos->PonerPosicion3D(CrearVector3(8.0f, 0.0f, 10.0f));
    romanos->DarMovimiento()->PonerMuralla(&seccion);
    comportamiento->Atacar(galos->DarHandle(), false);
    Disparos(20, 16);
    comportamiento->Reposicionar(galos);
    // Both sections are locals that die with this test, while the troop lives on until the fixture
    // is torn down, so it must let go of the wall here.
    romanos->DarMovimiento()->PonerMuralla(nullptr);

    EXPECT_NE(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_MEJOR_PUESTO, 0u);
    const TOrdenTropa& orden = romanos->DarControl().DarUltimaOrden();
    EXPECT_FLOAT_EQ(orden.x, 8.0f) << "on the wall";
    EXPECT_FLOAT_EQ(orden.z, 11.0f) << "one step along the joint, away from its nearer end";
    EXPECT_EQ(orden.valor, vecina.id) << "the section of the joint met at that end";
}

}  // namespace
