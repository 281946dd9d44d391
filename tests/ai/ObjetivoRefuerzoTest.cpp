// The reinforcement objective: where its group goes, which troops count as arrived and are handed
// to the objective it reinforces, how it ends, its registration with that objective, the kinds
// its troops cover for that objective's reinforcement power, and its save record.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ai/groups/AccionBatallon.h"
#include "ai/groups/Batallon.h"
#include "ai/objectives/ObjetivoRefuerzo.h"
#include "ai/strategies/ParejaBandos.h"
#include "tests/ai/ObjetivosBatallonPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "troops/Tropa.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"

namespace {

// Where the reinforcements of most cases go.
constexpr float kX = 30.0f;
constexpr float kZ = 30.0f;

// Each case gets its own target, `reforzado`; Refuerzo() builds objectives that name it, and
// Entregada() checks every hand-over against it.
class ObjetivoRefuerzoTest : public ObjetivosBatallonPrueba {
protected:
    void SetUp() override {
        ObjetivosBatallonPrueba::SetUp();
        reforzado = Destino();
    }

    // A reinforcement of `reforzado` holding the troops, prepared and started.
    CObjetivoRefuerzo* Refuerzo(std::initializer_list<CTropa*> tropas,
                                const TPuntoRefuerzo& destino = {false, kX, kZ, -1}) {
        // The target goes in as an id, not a pointer, so a case can delete the target while the
        // reinforcement lives on.
        CObjetivoRefuerzo* refuerzo = Registrar(
            CrearObjetivoClase<CObjetivoRefuerzo>(cerebro, reforzado->DarId(), destino, 0));
        if (refuerzo) {
            // The troops must be given before Preparar(), which aborts an objective that holds
            // none.
            Dar(Gestor(), refuerzo, tropas);
            refuerzo->Preparar();
            refuerzo->Comenzar();
        }
        return refuerzo;
    }
    // Whether the troop went over to the reinforced objective, for the troop manager too.
    bool Entregada(const CTropa* tropa) const {
        // Both records must agree: the target's own list and the manager's troop-to-objective
        // entry. Checking one alone would let a half-done hand-over pass.
        return reforzado->TieneTropa(tropa->DarHandle()) &&
               Gestor()->DarObjetivoDeTropa(tropa->DarHandle()) == reforzado;
    }

    // The helpers read this at each call, so a case that deletes the target must set it again
    // before it uses them.
    CObjetivoPrueba* reforzado = nullptr;
};

TEST_F(ObjetivoRefuerzoTest, AtAnyDistanceEveryTroopGoesAtTheFirstStepWithoutAnOrder) {
    CTropa* a = Romana(5.0f, 5.0f);
    CTropa* b = Romana(55.0f, 55.0f);
    // The leading true switches the distance rule off. Both troops stand about 35.4 units from
    // (30, 30), far beyond the arrival limit of 10, and still count as arrived.
    CObjetivoRefuerzo* refuerzo = Refuerzo({a, b}, {true, kX, kZ, -1});
    EXPECT_EQ(refuerzo->DarGrupo()->DarTipoAccion(), kSinAccionBatallon);
    refuerzo->Update();
    EXPECT_TRUE(Entregada(a));
    EXPECT_TRUE(Entregada(b));
    // The vectors are compared in order, so the troops must arrive in the order they were given.
    EXPECT_EQ(reforzado->DarTropas(), (std::vector<int32_t>{a->DarHandle(), b->DarHandle()}));
    EXPECT_TRUE(refuerzo->DarTropas().empty());
    // Emptied by handing its troops over, the objective ends as finished; one that loses them by
    // death ends as aborted.
    EXPECT_EQ(refuerzo->GetEstado(), E_BASE_FINALIZADO);
}

TEST_F(ObjetivoRefuerzoTest, TheGroupRunsToThePointAndAttacksAtARun) {
    CObjetivoRefuerzo* refuerzo = Refuerzo({Romana(5.0f, 5.0f)});
    EXPECT_EQ(refuerzo->DarSubEstado(), E_SUB_BASE_RUN);
    CBatallon* grupo = refuerzo->DarGrupo();
    EXPECT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_MOVER);
    EXPECT_FALSE(grupo->HaTerminadoAccion());
    const uint32_t opciones = grupo->DarParametros()->DarOpciones();
    // Only these two bits are masked out, so further options in the word do not matter, but both
    // of these must be set.
    EXPECT_EQ(opciones & (PAREJA_CORRER | PAREJA_ATACAR_CORRIENDO),
              PAREJA_CORRER | PAREJA_ATACAR_CORRIENDO);
}

TEST_F(ObjetivoRefuerzoTest, WhileTheMoveRunsOnlyTroopsNearThePointOrInTheZoneArrive) {
    // The zone is a square with its centre at (50, 50), about 28 units from the point, so a troop
    // inside it cannot pass by the distance rule instead.
    TEntradaZona* entrada = nullptr;
    ASSERT_EQ(mundo.DarListaZonas().AnyadirZonaRectangulo(CrearVector2D(45.0f, 45.0f),
                                                           CrearVector2D(55.0f, 55.0f), false,
                                                           &entrada),
              0);
    const int32_t zona = CListaZonas::DarIdZona(entrada);
    struct TCaso {
        const char* nombre;
        int32_t zona;
        float x, z;
        bool llega;
    };
    // The limit is strict: 9.9 units arrives and 10 does not. A zone the world has replaces the
    // distance rule rather than adding to it, so a troop 2 units from the point but outside the
    // zone stays. With -1 or an unknown number the point decides.
    const TCaso casos[] = {
        {"9.9 from the point", -1, kX + 9.9f, kZ, true},
        {"10 from the point", -1, kX, kZ + 10.0f, false},
        {"inside the zone", zona, 50.0f, 50.0f, true},
        {"near the point, outside the zone", zona, kX + 2.0f, kZ, false},
        {"a zone number the world lacks: the point counts", 99, kX, kZ - 3.0f, true},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A second troop far away keeps the move from ending with the first.
        CTropa* tropa = Romana(caso.x, caso.z);
        CTropa* lejana = Romana(5.0f, 58.0f);
        CObjetivoRefuerzo* refuerzo = Refuerzo({tropa, lejana}, {false, kX, kZ, caso.zona});
        refuerzo->Update();
        // Once the move has ended every troop left is handed over, so the rows that expect no
        // arrival mean something only while it still runs.
        ASSERT_FALSE(refuerzo->DarGrupo()->HaTerminadoAccion());
        EXPECT_EQ(Entregada(tropa), caso.llega);
        // A troop has one holder: handed over, it must also be gone from the reinforcement's own
        // list.
        EXPECT_EQ(refuerzo->TieneTropa(tropa->DarHandle()), !caso.llega);
        EXPECT_FALSE(Entregada(lejana));
        EXPECT_EQ(refuerzo->GetEstado(), E_BASE_RUN);
        // All rows share one world and one target, so each removes its objective and both troops
        // before the next begins.
        Borrar(refuerzo);
        mundo.DestruirTropa(tropa);
        mundo.DestruirTropa(lejana);
    }
}

TEST_F(ObjetivoRefuerzoTest, TroopsGoOneByOneAndTheLastOnceTheMoveHasEndedFinishesIt) {
    // One troop starts 3 units from the point and the other about 35, so the first step can take
    // only the near one.
    CTropa* cerca = Romana(kX + 3.0f, kZ);
    CTropa* lejos = Romana(5.0f, 5.0f);
    CObjetivoRefuerzo* refuerzo = Refuerzo({cerca, lejos});
    refuerzo->Update();
    EXPECT_TRUE(Entregada(cerca));
    EXPECT_FALSE(Entregada(lejos));
    EXPECT_EQ(refuerzo->GetEstado(), E_BASE_RUN);
    refuerzo->Update();
    EXPECT_EQ(refuerzo->GetEstado(), E_BASE_RUN) << "the far troop still walks";

    // The move is over wherever the group stands: every troop left goes.
    refuerzo->DarGrupo()->Detener();
    // This has to hold before the next step, since the ended move is what releases a troop that
    // never came near the point.
    ASSERT_TRUE(refuerzo->DarGrupo()->HaTerminadoAccion());
    refuerzo->Update();
    EXPECT_TRUE(Entregada(lejos));
    EXPECT_EQ(reforzado->DarTropas(), (std::vector<int32_t>{cerca->DarHandle(), lejos->DarHandle()}));
    EXPECT_EQ(refuerzo->GetEstado(), E_BASE_FINALIZADO);
}

TEST_F(ObjetivoRefuerzoTest, LosingItsTargetOrItsTroopsAbortsIt) {
    // The target deleted while the troops walk: aborted, the troops still its own.
    CTropa* tropa = Romana(5.0f, 5.0f);
    CObjetivoRefuerzo* refuerzo = Refuerzo({tropa});
    // One step with the target still there shows that the abort comes from the deletion and not
    // from the start.
    refuerzo->Update();
    Borrar(reforzado);
    refuerzo->Update();
    EXPECT_EQ(refuerzo->GetEstado(), E_BASE_ABORTADO);
    EXPECT_EQ(Gestor()->DarObjetivoDeTropa(tropa->DarHandle()), refuerzo);
    EXPECT_TRUE(refuerzo->TieneTropa(tropa->DarHandle()));

    // Made without a troop: aborted when prepared.
    reforzado = Destino();
    // Refuerzo() still calls Comenzar() after the abort in Preparar(), so this also checks that
    // starting an aborted objective neither revives it nor gives the group an order.
    CObjetivoRefuerzo* vacio = Refuerzo({});
    EXPECT_EQ(vacio->GetEstado(), E_BASE_ABORTADO);
    EXPECT_EQ(vacio->DarGrupo()->DarTipoAccion(), kSinAccionBatallon) << "no order given";

    // Its last troop dead.
    CTropa* muerta = Romana(8.0f, 8.0f);
    CObjetivoRefuerzo* diezmado = Refuerzo({muerta});
    mundo.DestruirTropa(muerta);
    // The death is noticed at the next step, not at the moment the world destroys the troop.
    diezmado->Update();
    EXPECT_EQ(diezmado->GetEstado(), E_BASE_ABORTADO);
}

TEST_F(ObjetivoRefuerzoTest, ACenturionNeitherFightsNorHoldsOnTheWay) {
    CTropa* centurion = Tropa(roma, "CENTURION_ROMANO", 5.0f, 5.0f, 1);
    CTropa* legionarios = Romana(8.0f, 5.0f);
    CObjetivoRefuerzo* refuerzo = Refuerzo({centurion, legionarios});
    const CParejaBandosTropa* suya = refuerzo->DarGrupo()->DarDatosMiembro(centurion->DarHandle());
    const CParejaBandosTropa* otra =
        refuerzo->DarGrupo()->DarDatosMiembro(legionarios->DarHandle());
    ASSERT_TRUE(suya && otra);
    // The whole word is compared, not a mask: the centurion has exactly these two bits. The
    // legionaries in the same group have none, so the bits follow the troop and not the group.
    EXPECT_EQ(suya->DarBitsPropios(), PAREJA_TROPA_SIN_COMBATE | PAREJA_TROPA_PUEDE_HUIR);
    EXPECT_EQ(otra->DarBitsPropios(), 0u);
}

TEST_F(ObjetivoRefuerzoTest, ItRegistersWithItsTargetUntilItEnds) {
    CObjetivoRefuerzo* refuerzo = Refuerzo({Romana(5.0f, 5.0f)});
    EXPECT_EQ(reforzado->DarRefuerzos(), (std::vector<int32_t>{refuerzo->DarId()}));
    // End() takes the id off the target's list and drops the group, while the objective itself can
    // still be queried.
    refuerzo->End();
    EXPECT_TRUE(reforzado->DarRefuerzos().empty());
    EXPECT_EQ(refuerzo->DarGrupo(), nullptr);
}

TEST_F(ObjetivoRefuerzoTest, ItsTroopsCoverTheirKindsInTheTargetsReinforcementPower) {
    PonerEnGrupoTipoTropa(cerebro->DarDefTipoTropa(), "EXPLORADOR_RESERVA", "EQUITE");
    CTropa* explorador = Tropa(roma, "EQUITE", 5.0f, 5.0f, 4, "EQUITE_LINEA");
    CTropa* centurion = Tropa(roma, "CENTURION_ROMANO", 8.0f, 5.0f, 1);
    CTropa* arqueros = Tropa(roma, "SAGITARIO", 11.0f, 5.0f);
    struct TCaso {
        const CTropa* tropa;
        int32_t roles;
    };
    // Each troop must give exactly its one role, with no other bit set.
    for (const TCaso& caso : {TCaso{explorador, ROL_EXPLORADOR}, TCaso{centurion, ROL_CENTURION},
                              TCaso{arqueros, ROL_ARQUERO}}) {
        EXPECT_EQ(RolesTropaRefuerzo(caso.tropa, cerebro), caso.roles) << caso.roles;
    }
    EXPECT_EQ(RolesTropaRefuerzo(nullptr, cerebro), 0);

    CObjetivoRefuerzo* refuerzo = Refuerzo({explorador, centurion});
    int32_t roles = 0;
    // The place asked about is (35, 30), 5 units from the reinforcement's destination, and that is
    // close enough to count. With a single reinforcement registered, the sum equals its own power,
    // and the roles are those of its two troops joined bit by bit.
    const int32_t potencia = reforzado->PotenciaRefuerzos({false, kX + 5.0f, kZ, -1}, &roles);
    EXPECT_EQ(roles, ROL_EXPLORADOR | ROL_CENTURION);
    EXPECT_EQ(potencia, refuerzo->Potencia());
    // The destination counts, not where the troops stand.
    EXPECT_EQ(reforzado->PotenciaRefuerzos({false, 5.0f, 5.0f, -1}, &roles), 0);
}

TEST_F(ObjetivoRefuerzoTest, AReinforcementOnItsWaySavesAndLoadsTheSameRecord) {
    CObjetivoRefuerzo* refuerzo =
        Refuerzo({Romana(5.0f, 5.0f), Tropa(roma, "CENTURION_ROMANO", 8.0f, 5.0f, 1)},
                 {false, kX, kZ, 4});
    // The troops start more than 30 units away, so after five steps the record is taken with the
    // move under way.
    PasosObjetivo(refuerzo, 5);
    ASSERT_EQ(refuerzo->GetEstado(), E_BASE_RUN);
    const auto* leido = static_cast<const CObjetivoRefuerzo*>(ComprobarIdaYVuelta(refuerzo));
    EXPECT_EQ(leido->DarIdObjetivoReforzado(), reforzado->DarId());
    EXPECT_EQ(leido->DarDestino().zona, 4);
    ASSERT_NE(leido->DarGrupo(), nullptr);
    EXPECT_EQ(leido->DarGrupo()->NumTropas(), 2);

    // A short record fails and keeps no group.
    prueba::TBytesArchivo corto = GuardarObjetivo(refuerzo);
    // The cut falls at the end of the record, so the load fails after part of it has been read;
    // the group must be null afterwards, not left half filled.
    corto.resize(corto.size() - 20);
    CObjetivoRefuerzo roto;
    EXPECT_NE(CargarObjetivo(&roto, corto), 0);
    EXPECT_EQ(roto.DarGrupo(), nullptr);
}

}  // namespace
