// The attack on several fronts on the groups' open ground: Roma's legionaries against German
// axemen. The plan (analysis, distribution, fronts), a target that moves or dies, the fronts
// going on at the target, the objective's end, and its record at each step of the plan.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ai/objectives/ObjetivoAtacarVariosFrentes.h"
#include "ai/strategies/MemoriaIA.h"
#include "base/Geometria.h"
#include "script/ValorScript.h"
#include "tests/ai/ObjetivosBatallonPrueba.h"

namespace {

// Upper bound for the loops that step the plan, so a plan that stalls ends in a failed check
// instead of an endless run.
constexpr int kPasosMaximos = 400;

class ObjetivoAtacarVariosFrentesTest : public ObjetivosBatallonPrueba {
protected:
    // Builds the objective from the enemies' handles, hands it to the manager with its troops, and
    // only then prepares and starts it, so tests receive it already running. Either list may be
    // empty: no enemies gives an objective with no target, and no troops of its own gives one with
    // nobody to command.
    CObjetivoAtacarVariosFrentes* Ataque(std::initializer_list<const CTropa*> enemigas,
                                         std::initializer_list<CTropa*> propias) {
        std::vector<int32_t> handles;
        for (const CTropa* tropa : enemigas) {
            handles.push_back(tropa->DarHandle());
        }
        auto* ataque =
            Registrar(CrearObjetivoClase<CObjetivoAtacarVariosFrentes>(cerebro, handles));
        Dar(Gestor(), ataque, propias);
        ataque->Preparar();
        ataque->Comenzar();
        return ataque;
    }
    // Steps until the plan reaches the step; false when it does not within the bound.
    bool PasosHasta(CObjetivoAtacarVariosFrentes* ataque, int32_t paso) {
        // The step is tested before advancing, so a plan already there costs no tick. Only
        // equality counts: a step entered and left within one tick would be missed.
        for (int i = 0; i < kPasosMaximos && ataque->DarPaso() != paso; i++) {
            PasosObjetivo(ataque, 1);
        }
        return ataque->DarPaso() == paso;
    }
    // Every troop of the objective answers to exactly one of its tactics.
    static void EnUnaTactica(const CObjetivoAtacarVariosFrentes& ataque) {
        for (int32_t id : ataque.DarTropas()) {
            // The holding tactic counts like a front. A sum of 0 means a troop was dropped in a
            // handover, and 2 means it joined a front without leaving its former tactic. The
            // holding tactic is dereferenced, so the objective must have one.
            int tacticas = ataque.DarMantener()->ContieneTropa(id) ? 1 : 0;
            for (const auto& frente : ataque.DarFrentes()) {
                tacticas += frente->tactica->ContieneTropa(id) ? 1 : 0;
            }
            EXPECT_EQ(tacticas, 1) << id;
        }
    }
    static void Teletransportar(CTropa* tropa, const TVector2D& punto) {
        tropa->PonerPosicion(CrearVector3(punto.x, 0.0f, punto.z), true, -1, false);
    }
    // The bytes a save routine writes.
    prueba::TBytesArchivo Bytes(const std::function<int(CArchivo*)>& guardar) {
        const std::string ruta = prueba::RutaTemporal("varios_frentes", "parte");
        // A non-fatal check, since gtest's ASSERT macros need a function returning void. Every
        // call uses the same temporary file, so its bytes are read back before another call can
        // replace them.
        EXPECT_EQ(prueba::Pasar(ruta, true, guardar), 0);
        return prueba::Leer(ruta);
    }
};

TEST_F(ObjetivoAtacarVariosFrentesTest, AnalysesThenSplitsTheTroopsIntoFronts) {
    CTropa* objetivo = Germana(40.0f, 30.0f);
    // The two troops start 40 units apart in z, far enough to form the two groups that the tick
    // counts below depend on.
    auto* ataque = Ataque({objetivo}, {Romana(8.0f, 10.0f), Romana(8.0f, 50.0f)});
    EXPECT_EQ(ataque->DarObjetivo(), objetivo->DarHandle());
    EXPECT_EQ(ataque->DarPaso(), FRENTES_ANALIZAR);
    EXPECT_LT(DistanciaPlano2(ataque->DarPuntoObjetivo(), objetivo->DarPosicion2D()), 2.0f);
    // No front exists yet, so this holds only if the holding tactic has taken both troops.
    EnUnaTactica(*ataque);

    // One analysis stage per tick, then one distribution step per tick.
    int analisis = 0;
    while (ataque->DarPaso() == FRENTES_ANALIZAR && analisis < kPasosMaximos) {
        PasosObjetivo(ataque, 1);
        analisis++;
    }
    // More than five ticks shows that the analysis is spread over time and not done in one go.
    EXPECT_GT(analisis, 5);
    EXPECT_EQ(ataque->DarAnalisis()->DarEstado(), kEstadoFinAnalisisPueblo);
    ASSERT_EQ(ataque->DarPaso(), FRENTES_REPARTIR);
    // Two groups: step 0, one step per group, the distribution.
    PasosObjetivo(ataque, 3);
    EXPECT_EQ(ataque->DarPaso(), FRENTES_REPARTIR);
    PasosObjetivo(ataque, 1);
    EXPECT_EQ(ataque->DarPaso(), FRENTES_ATACAR);
    EXPECT_EQ(ataque->DarFase(), FASE_HACIA_ACCESOS);
    EXPECT_EQ(ataque->DarDistribuidor(), nullptr);
    ASSERT_EQ(ataque->DarFrentes().size(), 2u);
    // Every troop has moved to a front, so the holding tactic is left empty, though it still
    // exists.
    EXPECT_FALSE(ataque->DarMantener()->TieneTropas());
    EnUnaTactica(*ataque);
    EXPECT_EQ(ataque->GetEstado(), E_BASE_RUN);
}

TEST_F(ObjetivoAtacarVariosFrentesTest, ATargetMovingMoreThan15UnitsGetsANewPlan) {
    CTropa* objetivo = Germana(30.0f, 30.0f);
    auto* ataque = Ataque({objetivo}, {Romana(8.0f, 10.0f)});
    ASSERT_TRUE(PasosHasta(ataque, FRENTES_ATACAR));
    // Kept as a copy, because the objective's own point changes when it plans again and the later
    // distances are measured from this one.
    const TVector2D punto = ataque->DarPuntoObjetivo();
    const size_t frentes = ataque->DarFrentes().size();
    ASSERT_GT(frentes, 0u);

    Teletransportar(objetivo, CrearVector2D(punto.x + 14.0f, punto.z));
    PasosObjetivo(ataque, 1);
    EXPECT_EQ(ataque->DarPaso(), FRENTES_ATACAR) << "14 keeps the plan";

    // This is only 2 units beyond the previous place but 16 from the planned point. The plan is
    // dropped, so the distance is measured from the point the plan was made for, and the move of
    // 14 did not shift that point.
    Teletransportar(objetivo, CrearVector2D(punto.x + 16.0f, punto.z));
    PasosObjetivo(ataque, 1);
    EXPECT_EQ(ataque->DarPaso(), FRENTES_ELEGIR) << "16 makes the objective choose";
    EXPECT_EQ(ataque->DarFrentes().size(), frentes) << "the fronts go on meanwhile";
    // Choosing takes a tick of its own. It picks the same troop again, the only one listed, and
    // starts from its new place.
    PasosObjetivo(ataque, 1);
    EXPECT_EQ(ataque->DarPaso(), FRENTES_ANALIZAR);
    EXPECT_EQ(ataque->DarObjetivo(), objetivo->DarHandle());
    // The target stands 16 units further in x, so the limit of 15 leaves one unit of slack for a
    // point that is not exactly the troop's position.
    EXPECT_GT(ataque->DarPuntoObjetivo().x, punto.x + 15.0f);
    // The analysis must have started afresh; a finished one would describe the ground around the
    // old point.
    EXPECT_NE(ataque->DarAnalisis()->DarEstado(), kEstadoFinAnalisisPueblo);
}

TEST_F(ObjetivoAtacarVariosFrentesTest, ATargetDyingGivesTheTroopsBackAndTheNextIsAnalysed) {
    CTropa* primero = Germana(30.0f, 30.0f);
    CTropa* segundo = Germana(55.0f, 55.0f);
    CTropa* a = Romana(8.0f, 10.0f);
    CTropa* b = Romana(8.0f, 50.0f);
    auto* ataque = Ataque({primero, segundo}, {a, b});
    ASSERT_TRUE(PasosHasta(ataque, FRENTES_ATACAR));
    ASSERT_FALSE(ataque->DarFrentes().empty());

    // The pointer must not be used after this. From here the test refers only to the second target
    // and its handle.
    mundo.DestruirTropa(primero);
    // Unlike a target that moves, a dead one ends the fronts in the same tick: the troops return
    // to the holding tactic and the target handle becomes -1. The next target is chosen one tick
    // later.
    PasosObjetivo(ataque, 1);
    EXPECT_TRUE(ataque->DarFrentes().empty());
    EXPECT_EQ(ataque->DarFase(), FASE_SIN_FRENTES);
    EXPECT_EQ(ataque->DarObjetivo(), -1);
    EXPECT_TRUE(ataque->DarMantener()->ContieneTropa(a->DarHandle()));
    EXPECT_TRUE(ataque->DarMantener()->ContieneTropa(b->DarHandle()));
    EnUnaTactica(*ataque);

    PasosObjetivo(ataque, 1);
    EXPECT_EQ(ataque->DarObjetivo(), segundo->DarHandle());
    EXPECT_EQ(ataque->DarPaso(), FRENTES_ANALIZAR);
    EXPECT_EQ(ataque->DarObjetivos().DarNumElementos(), 1) << "the dead target left the list";
}

TEST_F(ObjetivoAtacarVariosFrentesTest, NoTargetFinishesAndNoTroopAborts) {
    struct TCaso {
        bool conObjetivo;
        bool conTropas;
        int32_t estado;
    };
    // Each row lacks one side. Without a target the objective counts as finished, and without
    // troops as aborted; both are reached in a single tick and both count as ended.
    for (const TCaso caso : {TCaso{false, true, E_BASE_FINALIZADO},
                             TCaso{true, false, E_BASE_ABORTADO}}) {
        CTropa* enemiga = Germana(40.0f, 40.0f);
        CTropa* propia = Romana(8.0f, 8.0f);
        auto* ataque = caso.conObjetivo ? Ataque({enemiga}, {}) : Ataque({}, {propia});
        if (!caso.conTropas) {
            EXPECT_TRUE(ataque->DarTropas().empty());
        }
        PasosObjetivo(ataque, 1);
        EXPECT_EQ(ataque->GetEstado(), caso.estado) << caso.conObjetivo;
        EXPECT_TRUE(ataque->HaTerminado());
        // Removed before the next row, so that only one objective is in play at a time.
        Borrar(ataque);
    }
}

TEST_F(ObjetivoAtacarVariosFrentesTest, AnArrivedFrontGoesOnAtTheTargetOrKeepsItsAttack) {
    struct TCaso {
        bool localizable;
    };
    // Moves each case to its own strip of ground. The first pair stands at z 10 and 30, the second
    // at 35 and 55, because the test does not destroy the first pair's troops.
    float z = 10.0f;
    for (const TCaso caso : {TCaso{true}, TCaso{false}}) {
        SCOPED_TRACE(caso.localizable);
        CTropa* objetivo = Germana(40.0f, z + 20.0f);
        CTropa* propia = Romana(8.0f, z);
        auto* ataque = Ataque({objetivo}, {propia});
        ASSERT_TRUE(PasosHasta(ataque, FRENTES_ATACAR));
        ASSERT_EQ(ataque->DarFrentes().size(), 1u);
        // Kept for its identity. It is dereferenced only before the steps below, which may replace
        // the tactic; after them just the address is compared.
        const CTacticaAtacarPunto* primera = ataque->DarFrentes()[0]->tactica.get();
        if (!caso.localizable) {
            // Unseen, unremembered, and unseen targets no longer count.
            ataque->PonerObjetivosNoVistos(false);
            objetivo->PonerMascaraVisibilidad(0);
            // The mask is cleared on the troop and on each of its units, so that none of them
            // leaves the target visible.
            for (auto* nodo = objetivo->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
                nodo->elemento->PonerMascaraVisibilidad(0);
            }
        }
        // Placing the troop on the front's own point makes it arrive without the walk.
        Teletransportar(propia, primera->DarPunto());
        for (int i = 0; i < kPasosMaximos && !ataque->DarFrentes()[0]->reenviado; i++) {
            // Cleared before each step, in both cases, so that sightings remembered from earlier
            // ticks cannot supply the target's place.
            cerebro->DarMemoria()->DarTropasVistas().clear();
            PasosObjetivo(ataque, 1);
            // Also guards the loop condition, which indexes the first front on its next pass.
            ASSERT_EQ(ataque->DarFrentes().size(), 1u);
        }
        ASSERT_TRUE(ataque->DarFrentes()[0]->reenviado);
        // The front is marked and the phase advances in both cases, even when the tactic stays the
        // same.
        EXPECT_EQ(ataque->DarFase(), FASE_REENVIADOS);
        const CTacticaAtacarPunto* actual = ataque->DarFrentes()[0]->tactica.get();
        if (caso.localizable) {
            // A target that can be located gives the front a new tactic aimed within 4 units of
            // it. Otherwise the front keeps the very same tactic object.
            EXPECT_NE(actual, primera);
            EXPECT_LT(DistanciaPlano2(actual->DarPunto(), objetivo->DarPosicion2D()), 4.0f);
        } else {
            EXPECT_EQ(actual, primera);
        }
        EnUnaTactica(*ataque);
        Borrar(ataque);
        z += 25.0f;
    }
}

TEST_F(ObjetivoAtacarVariosFrentesTest, TheRecordComesBackAtEachStepOfThePlan) {
    CTropa* objetivo = Germana(40.0f, 30.0f);
    // The second target is there so that the list read back at the end has more than one entry to
    // restore.
    auto* ataque = Ataque({objetivo, Germana(55.0f, 55.0f)}, {Romana(8.0f, 10.0f),
                                                              Romana(8.0f, 50.0f)});
    // Analysis under way.
    PasosObjetivo(ataque, 2);
    ASSERT_EQ(ataque->DarPaso(), FRENTES_ANALIZAR);
    auto* leido = static_cast<CObjetivoAtacarVariosFrentes*>(ComprobarIdaYVuelta(ataque));
    ASSERT_NE(leido->DarAnalisis(), nullptr);
    EXPECT_EQ(leido->DarAnalisis()->DarEstado(), ataque->DarAnalisis()->DarEstado());

    // Distribution under way: grouped, one group's paths done.
    ASSERT_TRUE(PasosHasta(ataque, FRENTES_REPARTIR));
    // The first tick forms the groups and the second does the paths of one of them. With two
    // groups, a third tick would finish the paths and a fourth would end the distribution, so the
    // record is taken halfway.
    PasosObjetivo(ataque, 2);
    ASSERT_NE(ataque->DarDistribuidor(), nullptr);
    ASSERT_EQ(ataque->DarDistribuidor()->DarPaso(), PASO_FRENTES_CAMINOS);
    leido = static_cast<CObjetivoAtacarVariosFrentes*>(ComprobarIdaYVuelta(ataque));
    ASSERT_NE(leido->DarDistribuidor(), nullptr);
    EXPECT_EQ(leido->DarDistribuidor()->DarGrupos().size(),
              ataque->DarDistribuidor()->DarGrupos().size());

    // Attacking, with the fronts.
    ASSERT_TRUE(PasosHasta(ataque, FRENTES_ATACAR));
    leido = static_cast<CObjetivoAtacarVariosFrentes*>(ComprobarIdaYVuelta(ataque));
    EXPECT_EQ(leido->DarFrentes().size(), ataque->DarFrentes().size());
    EXPECT_EQ(leido->DarObjetivo(), objetivo->DarHandle());
    EXPECT_EQ(leido->DarObjetivos().DarNumElementos(), 2);
}

TEST_F(ObjetivoAtacarVariosFrentesTest, ADamagedRecordLoadsNothing) {
    CTropa* objetivo = Germana(40.0f, 30.0f);
    auto* ataque = Ataque({objetivo}, {Romana(8.0f, 10.0f)});
    ASSERT_TRUE(PasosHasta(ataque, FRENTES_ATACAR));
    // The offsets below hold for one target only: each further one would push the fronts' count
    // along by another handle.
    ASSERT_EQ(ataque->DarFrentes().size(), 1u);
    const prueba::TBytesArchivo bytes = GuardarObjetivo(ataque);
    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);
    contexto.PonerCerebroIA(cerebro);
    // Block steps write nothing: the targets' count follows the base record, and the fronts'
    // count follows one target, its handle and point, and the holding tactic's presence byte
    // and record.
    const size_t base =
        Bytes([&](CArchivo* a) { return ataque->CObjetivo::Serializar(a, &contexto); }).size();
    const size_t mantener =
        Bytes([&](CArchivo* a) { return ataque->DarMantener()->Serialize(a, &contexto); })
            .size();
    // 8 bytes for the targets' count and its single handle, 4 for the current target, 8 for the
    // point's two coordinates and 1 for the presence byte: the fronts' count lies 21 bytes plus
    // the holding tactic's record after the base.
    const size_t cuentaFrentes = base + 8 + 4 + 8 + 1 + mantener;
    struct TCaso {
        const char* que;
        size_t posicion;
        int32_t valor;
    };
    const TCaso casos[] = {
        {"a target count beyond the bytes left", base, 1 << 20},
        {"a front count beyond the bytes left", cuentaFrentes, 1 << 20},
        {"a negative front count", cuentaFrentes, -1},
    };
    for (const TCaso& caso : casos) {
        ASSERT_LT(caso.posicion + 4, bytes.size());
        // Each case damages a fresh copy, so exactly one field is wrong at a time.
        prueba::TBytesArchivo danyado = bytes;
        std::memcpy(danyado.data() + caso.posicion, &caso.valor, sizeof caso.valor);
        leidos.emplace_back(CrearObjetivoPorTipo(OBJETIVO_ATACAR_VARIOS_FRENTES));
        auto* leido = static_cast<CObjetivoAtacarVariosFrentes*>(leidos.back().get());
        EXPECT_NE(CargarObjetivo(leido, danyado), 0) << caso.que;
        EXPECT_FALSE(leido->EstaActivo()) << caso.que;
        EXPECT_TRUE(leido->DarFrentes().empty()) << caso.que;
        // In the two front count cases the holding tactic's record comes before the damage and is
        // intact, yet the objective must not be left holding it.
        EXPECT_EQ(leido->DarMantener(), nullptr) << caso.que;
    }
    // The fronts' count read where the test expects it.
    int32_t leidoFrentes = 0;
    // Proves the computed offset. If it pointed elsewhere, the cases above could be refused for
    // damage to some other field. The bytes are copied because the offset need not be aligned for
    // an integer.
    std::memcpy(&leidoFrentes, bytes.data() + cuentaFrentes, sizeof leidoFrentes);
    EXPECT_EQ(leidoFrentes, 1);
}

TEST_F(ObjetivoAtacarVariosFrentesTest, ScriptsAndLoadingMakeTheClass) {
    CTropa* objetivo = Germana(40.0f, 30.0f);
    // The name must be registered before the objective is created, since the script gives its
    // target only as text.
    mundo.RegistrarNombreEnte(objetivo, "Arminio");
    CValorScript valores[2];
    valores[0].PonerTexto("AtacarVariosFrentes");
    valores[1].PonerTexto("Arminio");
    char mensaje[kLongitudMensajeIA] = "";
    auto* porNombre = dynamic_cast<CObjetivoAtacarVariosFrentes*>(Registrar(CrearObjetivoPorNombre(
        &mundo, cerebro->DarEstrategia(), valores, 2, mensaje, sizeof mensaje)));
    ASSERT_NE(porNombre, nullptr) << mensaje;
    ASSERT_EQ(porNombre->DarObjetivos().DarNumElementos(), 1);
    EXPECT_EQ(porNombre->DarObjetivos().DarCabeza()->elemento, objetivo->DarHandle());
    EXPECT_TRUE(porNombre->EstaAsentado());
    EXPECT_EQ(porNombre->PotenciaDeseada(), 0);

    // Made by type with nothing known, it has no target and finishes at once.
    auto* porTipo = dynamic_cast<CObjetivoAtacarVariosFrentes*>(
        Registrar(CrearObjetivoIniciado(OBJETIVO_ATACAR_VARIOS_FRENTES, cerebro)));
    ASSERT_NE(porTipo, nullptr);
    // A troop is given so that the lack of a target is the only reason to end; with no troops the
    // objective would be expected to abort instead.
    Dar(Gestor(), porTipo, {Romana(8.0f, 8.0f)});
    PasosObjetivo(porTipo, 1);
    EXPECT_EQ(porTipo->GetEstado(), E_BASE_FINALIZADO);
}

}  // namespace
