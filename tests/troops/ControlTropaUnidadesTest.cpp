// The controller's orders on the troop itself: the transformations and their effect, splitting a
// troop, adding soldiers and re-placing them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "defs/DefRaza.h"
#include "defs/Definiciones.h"
#include "tests/combat/MundoComportamientos.h"
#include "tests/world/TablaLlenaPrueba.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/PropiedadIA.h"
#include "troops/ReceptorTropa.h"

namespace {

// Records what a troop's listener hears.
class CReceptorPrueba : public CReceptorTropa {
public:
    // Of the list, the entry at index 1 is kept as the new troop; with fewer than two entries -1
    // is noted, so nothing is read past the end.
    void TropasDerivadas(int32_t id, int32_t numero, const int32_t* tropas) override {
        derivadas.push_back({id, numero, numero > 1 ? tropas[1] : -1});
    }
    // The notice for a single troop is stored in the same form with a count of 1, which lets the
    // tests tell the two kinds of notice apart by numero.
    void TropaDerivada(int32_t id, int32_t nueva) override { derivadas.push_back({id, 1, nueva}); }

    struct TAviso {
        int32_t id, numero, nueva;
    };
    std::vector<TAviso> derivadas;
};

// Roma's heavy infantry ("PESADO"), whose race degrades it to "LIGERA".
class ControlTropaUnidadesTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        pesado = CDefinicionesTropaPrueba::Unidad("PESADO", "INFANTERIA_PESADA", -1, "CUADRO");
        // A minimum of 1 lets these small troops be split. The test of a refused split raises it
        // again.
        pesado->minDivision = 1;
        ligera = CDefinicionesTropaPrueba::Unidad("LIGERA", "INFANTERIA_LIGERA", -1, "CUADRO");
        raza = BuscarDefRaza("Romanos");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use raza
        // without checking it.
        ASSERT_NE(raza, nullptr);
        raza->unidadDegradacion = ligera;
    }
    CTropa* Pesada(int32_t n) {
        CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(10.0f, 0.0f, 10.0f), n,
                                         "PESADO", "CUADRO", false);
        // ASSERT_NE returns without a value and cannot be used in a function that returns one; a
        // null troop is reported here and still handed to the caller.
        EXPECT_NE(tropa, nullptr);
        return tropa;
    }
    // A soldier of the type, made for the troop and joining it.
    CUnidad* Unir(CTropa* tropa, const char* tipo) {
        // Init gives 0 on success. The soldier starts at the troop's own position, and after
        // joining it is reached through the troop; the tests do not delete it.
        auto* unidad = new CUnidad;
        EXPECT_EQ(unidad->Init(tipo, tropa->DarPosicion3D(), 0.0f, &mundo), 0);
        EXPECT_TRUE(tropa->AnyadirUnidad(unidad));
        return unidad;
    }
    void Pasar(CControlTropa& control, int32_t ticks) {
        for (int32_t i = 0; i < ticks; i++) {
            control.Actualizar();
        }
    }

    TDefUnidad* pesado = nullptr;
    TDefUnidad* ligera = nullptr;
    TDefRaza* raza = nullptr;
};

// The cases fit (effects x soldiers - 1) / 30 in whole numbers, held to at most effects - 1. With
// 3 effects, 10 soldiers give 29 / 30 = 0, 11 give 32 / 30 = 1, and 100 give 9, cut to 2. No
// soldiers give -1 / 30 = 0, as division rounds towards zero, and no effects give the limit
// itself, -1, meaning none.
TEST(IndiceEfectoTransformacionTest, OneEffectStepPerThirtySoldiersCappedAtTheLast) {
    struct Caso {
        int32_t efectos, unidades, indice;
    };
    const Caso casos[] = {{3, 30, 2}, {3, 10, 0}, {3, 11, 1}, {3, 100, 2}, {1, 0, 0}, {0, 30, -1}};
    for (const Caso& caso : casos) {
        EXPECT_EQ(IndiceEfectoTransformacion(caso.efectos, caso.unidades), caso.indice)
            << caso.efectos << " effects, " << caso.unidades << " soldiers";
    }
}

TEST_F(ControlTropaUnidadesTest, AfterItsCountdownATroopBecomesTheRacesLightInfantry) {
    // Set before the order, because the effect is chosen when the transformation starts.
    raza->numEfectosTransformacion = 3;
    CTropa* tropa = Pesada(12);
    CControlTropa& control = tropa->DarControl();
    ASSERT_TRUE(control.Transformar(1, false));
    EXPECT_EQ(control.DarEsperaTransformacion(), kEsperaTransformacion);
    EXPECT_EQ(control.DarEfectoTransformacion(), 1) << "(3 x 12 - 1) / 30";
    EXPECT_FALSE(control.Transformar(1, false)) << "not twice";
    // The change of type comes within exactly this many ticks, and by then mode and effect are
    // back at their idle values, 0 and -1.
    Pasar(control, kEsperaTransformacion);
    EXPECT_EQ(control.DarModoTransformacion(), 0);
    EXPECT_EQ(control.DarEfectoTransformacion(), -1);
    EXPECT_EQ(tropa->DarDefUnidad(), ligera);
}

TEST_F(ControlTropaUnidadesTest, ARaceWithoutEffectsPlaysNone) {
    CTropa* tropa = Pesada(4);
    ASSERT_TRUE(tropa->DarControl().Transformar(1, false));
    EXPECT_EQ(tropa->DarControl().DarEfectoTransformacion(), -1);
}

// Mode 2, the centurion, is counted by the civilisation as soon as it starts, so cancelling has to
// take the count back. Mode 1, the change to light infantry, is cancelled and then waited out in
// full to show that no countdown is left running.
TEST_F(ControlTropaUnidadesTest, ACancelledTransformationChangesNeitherTypeNorCenturionCount) {
    CTropa* tropa = Pesada(6);
    CControlTropa& control = tropa->DarControl();
    const int32_t centuriones = roma->DarNumCenturiones();
    ASSERT_TRUE(control.Transformar(2, false));
    EXPECT_EQ(roma->DarNumCenturiones(), centuriones + 1) << "counted from the start";
    EXPECT_TRUE(control.Transformar(2, true));
    EXPECT_EQ(roma->DarNumCenturiones(), centuriones);
    EXPECT_EQ(control.DarEsperaTransformacion(), 0);

    ASSERT_TRUE(control.Transformar(1, false));
    EXPECT_TRUE(control.Transformar(1, true));
    Pasar(control, kEsperaTransformacion);
    EXPECT_EQ(tropa->DarDefUnidad(), pesado);
}

// The soldier is moved, not created: 6 become 5 + 1. The new troop is found at the tail of the
// civilisation's list, where the other tests here look for it too.
TEST_F(ControlTropaUnidadesTest, ACenturionTransformationGivesOneSoldierToANewTroop) {
    CTropa* tropa = Pesada(6);
    CControlTropa& control = tropa->DarControl();
    const int32_t tropas = roma->DarTropas().DarNumElementos();
    ASSERT_TRUE(control.Transformar(2, false));
    Pasar(control, kEsperaTransformacion);
    EXPECT_EQ(roma->DarTropas().DarNumElementos(), tropas + 1);
    EXPECT_EQ(tropa->DarUnidades().DarNumElementos(), 5);
    EXPECT_EQ(roma->DarTropas().DarCola()->elemento->DarUnidades().DarNumElementos(), 1);
}

// Seven soldiers split as 7 / 2 = 3 leaving and 4 staying. Mana goes by head, 70 x 3 / 7 = 30. The
// offensive attitude and the movement property must be carried over as well, since the new troop
// has a brain and a property list of its own.
TEST_F(ControlTropaUnidadesTest, BreakingATroopSendsHalfItsSoldiersTwoCellsAway) {
    CTropa* tropa = Pesada(7);
    tropa->PonerMana(70);
    (void)tropa->DarCerebro()->PonerActitudOfensiva();
    ASSERT_TRUE(tropa->AnyadirPropiedadIA(CrearPropiedadIA("AI_MAX_MOVIMIENTO 5")));
    const int32_t tropas = roma->DarTropas().DarNumElementos();
    TOrdenTropa orden = CControlTropa::Registro(OT_ROMPER_TROPA, tropa->DarPosicion2D(), -1);
    ASSERT_TRUE(tropa->DarControl().EjecutarOrdenTropa(orden));
    ASSERT_EQ(roma->DarTropas().DarNumElementos(), tropas + 1);
    CTropa* nueva = roma->DarTropas().DarCola()->elemento;
    EXPECT_EQ(nueva->DarNumUnidadesFormacion(), 3);
    EXPECT_EQ(tropa->DarNumUnidadesFormacion(), 4);
    EXPECT_EQ(nueva->DarMana(), 30) << "the moved soldiers' share";
    EXPECT_NE(nueva->DarCerebro()->DarFlags() & CEREBRO_OFENSIVO, 0u);
    EXPECT_TRUE(nueva->TienePropiedadIA(PROPIEDAD_AI_MAX_MOVIMIENTO));
    // The new troop gets an order of its own to step 2 units away on both axes, so the two troops
    // do not stay on the same spot.
    const TOrdenTropa& enviada = nueva->DarControl().DarUltimaOrden();
    EXPECT_EQ(enviada.codigo, OT_MOVER);
    EXPECT_FLOAT_EQ(enviada.x, tropa->DarPosicion2D().x + 2.0f);
    EXPECT_FLOAT_EQ(enviada.z, tropa->DarPosicion2D().z + 2.0f);
    EXPECT_EQ(enviada.tipoAccion, kAccionMover);
}

TEST_F(ControlTropaUnidadesTest, ARefusedSplitMakesNoTroop) {
    // More than the seven soldiers there are, so the split is refused; the null result must leave
    // both the list of troops and the soldiers untouched.
    pesado->minDivision = 10;
    CTropa* tropa = Pesada(7);
    const int32_t tropas = roma->DarTropas().DarNumElementos();
    EXPECT_EQ(tropa->Dividir(3, true, true, true, false), nullptr);
    EXPECT_EQ(roma->DarTropas().DarNumElementos(), tropas);
    EXPECT_EQ(tropa->DarNumUnidadesFormacion(), 7);
}

TEST_F(ControlTropaUnidadesTest, ASplitWithoutAnIdForTheNewTroopMakesNoneAndKeepsTheSoldiers) {
    CTropa* tropa = Pesada(7);
    const int32_t tropas = roma->DarTropas().DarNumElementos();
    // The table is filled after the troop exists, since creating it takes ids as well. The live
    // count is read after the filling, so it includes the fillers and would show an entity left
    // behind by the failed split.
    CTablaLlenaPrueba llena(&mundo.DarTablaEntes(), 0);
    const int32_t vivos = mundo.DarTablaEntes().DarNumVivos();
    EXPECT_EQ(tropa->Dividir(3, true, true, true, true), nullptr);
    EXPECT_EQ(roma->DarTropas().DarNumElementos(), tropas);
    EXPECT_EQ(tropa->DarNumUnidadesFormacion(), 7);
    EXPECT_EQ(mundo.DarTablaEntes().DarNumVivos(), vivos);
}

TEST_F(ControlTropaUnidadesTest, AddedSoldiersJoinAtTheTroopsPlace) {
    CTropa* tropa = Pesada(4);
    // In this order the last argument, which is -1 in the other orders, carries the number of
    // soldiers to add: 4 + 3 = 7.
    TOrdenTropa orden = CControlTropa::Registro(OT_ANYADIR_UNIDADES, {}, 3);
    ASSERT_TRUE(tropa->DarControl().EjecutarOrdenTropa(orden));
    EXPECT_EQ(tropa->DarUnidades().DarNumElementos(), 7);
}

TEST_F(ControlTropaUnidadesTest, ReplacingPutsEverySoldierOnItsPlaceAtOnce) {
    CTropa* tropa = Pesada(4);
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->Colocar(2.0f, 2.0f);
    }
    // No tick is run afterwards: the soldiers have to be on their places when the call returns,
    // not on their way to them.
    ASSERT_TRUE(tropa->DarControl().Recolocar());
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CUnidad* unidad = nodo->elemento;
        const TVector2D puesto =
            tropa->DarPosicionFormacion(unidad->DarFila(), unidad->DarColumna(), false);
        EXPECT_NEAR(unidad->DarPosicion2D().x, puesto.x, 1e-4f);
        EXPECT_NEAR(unidad->DarPosicion2D().z, puesto.z, 1e-4f);
    }
}

// Splitting, promoting a centurion and taking a special soldier out each tell the old troop's
// listener of the troop made out of it.
TEST_F(ControlTropaUnidadesTest, EveryWayOfMakingATroopOutOfAnotherTellsItsListener) {
    enum Como { ROMPER, CENTURION, ESPECIAL };
    for (const Como como : {ROMPER, CENTURION, ESPECIAL}) {
        CTropa* tropa = Pesada(7);
        // The listener lives for one turn of the loop while the troop lives on, so it is taken off
        // the troop again at the end of the turn.
        CReceptorPrueba receptor;
        tropa->PonerReceptor(&receptor);
        if (como == ROMPER) {
            TOrdenTropa orden = CControlTropa::Registro(OT_ROMPER_TROPA, tropa->DarPosicion2D(), -1);
            ASSERT_TRUE(tropa->DarControl().EjecutarOrdenTropa(orden));
        } else if (como == CENTURION) {
            ASSERT_TRUE(tropa->DarControl().Transformar(2, false));
            Pasar(tropa->DarControl(), kEsperaTransformacion);
        } else {
            // The special soldier joins first and is then taken out by its handle, so the seven
            // ordinary ones stay together.
            ASSERT_NE(tropa->DarControl().SacarEspecial(Unir(tropa, "CENTURIA")->DarHandle()),
                      nullptr);
        }
        const CTropa* nueva = roma->DarTropas().DarCola()->elemento;
        // The tail of the list would be the old troop itself if nothing had been created, and the
        // comparisons below would then mean nothing.
        ASSERT_NE(nueva, tropa) << como;
        ASSERT_EQ(receptor.derivadas.size(), 1u) << como;
        EXPECT_EQ(receptor.derivadas[0].id, tropa->DarHandle()) << como;
        // The split and the centurion are told through the list, with two troops in it; the
        // special soldier through the notice for a single troop.
        EXPECT_EQ(receptor.derivadas[0].numero, como == ESPECIAL ? 1 : 2) << como;
        EXPECT_EQ(receptor.derivadas[0].nueva, nueva->DarHandle()) << como;
        tropa->PonerReceptor(nullptr);
    }
}

// A special soldier of the troop's own type stays: the ordinary soldiers leave, and whoever
// fought the troop fights them.
TEST_F(ControlTropaUnidadesTest, OrdinarySoldiersLeavingTheirSpecialTakeItsAttackersAlong) {
    // The troop is created from the special type and the ordinary soldiers join later, which makes
    // the special one a soldier of the troop's own type. SacarEspecial then has to move the other
    // three out and leave the centurion where it is.
    CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(10.0f, 0.0f, 10.0f), 1, "CENTURIA",
                                     "CUADRO", false);
    ASSERT_NE(tropa, nullptr);
    CUnidad* centurion = tropa->DarUnidad(0);
    for (int i = 0; i < 3; i++) {
        Unir(tropa, "PESADO");
    }
    CTropa* atacante = Tropa(galia, 14.0f);
    atacante->DarComportamiento()->Atacar(tropa->DarHandle(), true);
    // Makes sure the attacker is aimed at the old troop beforehand; otherwise the new target at
    // the end would not prove that it was passed on.
    ASSERT_EQ(atacante->DarComportamiento()->DarIdObjetivoActual(), tropa->DarHandle());

    const CTropa* nueva = tropa->DarControl().SacarEspecial(centurion->DarHandle());
    ASSERT_NE(nueva, nullptr);
    EXPECT_EQ(nueva->DarUnidades().DarNumElementos(), 3);
    EXPECT_EQ(tropa->DarUnidades().DarNumElementos(), 1);
    EXPECT_EQ(centurion->DarTropa(), tropa);
    EXPECT_EQ(atacante->DarComportamiento()->DarIdObjetivoActual(), nueva->DarHandle());
}

// Placed at once, a soldier's walking familiar comes to its side with its troop, and a flying
// one stays where it flies.
TEST_F(ControlTropaUnidadesTest, ReplacingBringsAWalkingFamiliarBackAndLeavesAFlyingOne) {
    CDefinicionesTropaPrueba::Unidad("LOBO", "LOBO_SCOUT", -1, "CUADRO");
    // The flying flag is what separates the two cases, as both familiars are registered below with
    // the same FAMILIAR_LOBO.
    CDefinicionesTropaPrueba::Unidad("HALCON", "HALCON", -1, "CUADRO")->flags |= FLAG_VOLADORA;
    for (const char* tipo : {"LOBO", "HALCON"}) {
        const bool vuela = std::string(tipo) == "HALCON";
        CTropa* tropa = Pesada(4);
        CTropa* suya = mundo.CrearTropa(roma, 0.0f, CrearVector3(25.0f, 0.0f, 25.0f), 1, tipo,
                                        "CUADRO", false);
        ASSERT_NE(suya, nullptr);
        CUnidad* amo = tropa->DarUnidad(0);
        CUnidad* familiar = suya->DarUnidad(0);
        // The tie has two ends: the master's record of its familiar and the familiar's id of its
        // master. Both are set by hand.
        ASSERT_TRUE(amo->PonerRegistroFamiliar(familiar->DarHandle(), FAMILIAR_LOBO));
        familiar->PonerIdAmo(amo->DarHandle());

        ASSERT_TRUE(tropa->DarControl().Recolocar()) << tipo;
        // The master's position is read after Recolocar, because that call moves the master too.
        // The flying familiar is expected where it was created, at 25, 25.
        const TVector2D esperado =
            vuela ? CrearVector2D(25.0f, 25.0f) : amo->DarPosicion2D();
        EXPECT_NEAR(familiar->DarPosicion2D().x, esperado.x, 1e-4f) << tipo;
        EXPECT_NEAR(familiar->DarPosicion2D().z, esperado.z, 1e-4f) << tipo;
        // The walking familiar is a troop of its own, so the troop has to come along with its
        // soldier and not stay behind at 25, 25.
        if (!vuela) {
            EXPECT_NEAR(suya->DarPosicion2D().x, esperado.x, 1e-4f);
            EXPECT_NEAR(suya->DarPosicion2D().z, esperado.z, 1e-4f);
        }
        EXPECT_EQ(tropa->DarIdPuenteColocacion(), -1) << "nobody stands on a bridge";
    }
}

}  // namespace
