// The AI troop group on the sample world: what a group without action answers, who may join,
// members dropped when their troop dies (the action hearing of it before its step), the member
// queries, the power comparison, and the save record (byte-identical round trip, damaged saves).
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/AccionBatallon.h"
#include "ai/groups/AccionSinCombate.h"
#include "ai/groups/AccionesDirectas.h"
#include "ai/groups/MovimientoGrupo.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "troops/Ruta.h"
#include "world/ContextoSerializacion.h"
#include "world/Zona.h"

namespace {

// An action that notes what the group tells it, in order.
class CAccionDiario : public CAccionBatallon {
public:
    // The vector stays the test's property: the action only keeps a pointer to it, so the vector
    // must outlive every call the group makes into the action.
    explicit CAccionDiario(std::vector<std::string>* nuevoDiario) : diario(nuevoDiario) {}
    // Steps and removals go into the same vector, so one comparison shows both what the group
    // called and in which order.
    void Update() override { diario->push_back("paso"); }
    // Not finished at any time, so the action gives the group no end of its own to react to while
    // the test runs.
    bool HaTerminado() override { return false; }
    bool AdmiteTropas() override { return true; }
    void TropaQuitada(int32_t idTropa) override {
        diario->push_back("quitada " + std::to_string(idTropa));
    }
    int32_t GetTipo() const override { return 99; }

private:
    std::vector<std::string>* diario;
};

// Adds save and load helpers to the shared group fixture. They all go through the one file named
// by ruta, so a later save replaces an earlier one there; tests keep the returned bytes and not
// the file.
class BatallonTest : public BatallonPrueba {
protected:
    // The group's record as a saved game holds it.
    prueba::TBytesArchivo Guardar(CBatallon* grupo) { return GuardarGrupo(grupo, ruta); }
    // Gives 0 when the record was read and 1 when it was refused; the tests on damaged records
    // compare with exactly 1.
    int Cargar(CBatallon* grupo, const prueba::TBytesArchivo& bytes) {
        return CargarGrupo(grupo, ruta, bytes);
    }
    // The controller's own record on its own: its length locates it at the group record's end.
    size_t LongitudMovimiento(CBatallon* grupo) {
        // The controller is written with a context that carries the brain, as it is written here
        // on its own and not through the group's save.
        CContextoSerializacion contexto;
        contexto.PonerCerebroIA(cerebro);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a size.
        EXPECT_EQ(prueba::Pasar(ruta, true,
                                [&](CArchivo* a) {
                                    return grupo->DarMovimientoGrupo()->Serializar(a, &contexto);
                                }),
                  0);
        return prueba::Leer(ruta).size();
    }

    std::string ruta = prueba::RutaTemporal("batallon", "registro");
};

// With no action the group answers from defaults: finished, open to troops, neither fighting nor
// waiting, progress complete. The type number 15 stands for having no action, and the
// damaged-record test relies on a load refusing that number as a stored type.
TEST_F(BatallonTest, AGroupWithoutActionIsDoneAcceptsTroopsAndHoldsNoAttitude) {
    CBatallon* grupo = Grupo({Romana(10.0f, 10.0f)});
    EXPECT_TRUE(grupo->EstaActivo());
    EXPECT_EQ(grupo->DarAccion(), nullptr);
    EXPECT_TRUE(grupo->HaTerminadoAccion());
    EXPECT_TRUE(grupo->AceptaTropas());
    EXPECT_FALSE(grupo->EstaCombatiendo());
    EXPECT_FALSE(grupo->EstaEsperando());
    EXPECT_FALSE(grupo->HayAccionEnMarcha());
    EXPECT_EQ(grupo->DarTipoAccion(), 15);
    EXPECT_EQ(grupo->DarActitud(), E_ACTITUD_NINGUNA);
    // Setting an attitude returns 0 here because there is no action to hold it.
    EXPECT_EQ(grupo->PonerActitud(E_ACTITUD_OFENSIVA), 0);
    EXPECT_FLOAT_EQ(grupo->DarProgresoAccion(), 1.0f);
    // Its controller starts without an evaluation.
    EXPECT_EQ(grupo->DarMovimientoGrupo()->DarNumAmenazas(), -1);
}

// Follows one troop through joining, joining again, being marked and leaving, after checking which
// ids the group turns away.
TEST_F(BatallonTest, OnlyLiveTroopsInPlayJoinOnceWithAFreshRecord) {
    CTropa* romana = Romana(10.0f, 12.0f);
    CTropa* fuera = Romana(20.0f, 10.0f);
    // The flag is added to those the troop already has and must be set before the group is built,
    // since membership is decided when the troop is offered.
    fuera->PonerFlags(fuera->DarFlags() | FLAG_TROPA_SIN_RESALTE);
    CBatallon* grupo = Grupo({romana, fuera});
    // Neither a structure's nor a soldier's id is a troop's.
    const CPueblo* pueblo = prueba::AnyadirPueblo(&mundo, CrearVector2D(40.0f, 40.0f));
    ASSERT_NE(pueblo, nullptr);
    grupo->AnyadirTropa(pueblo->DarHandle());
    grupo->AnyadirTropa(romana->DarUnidad(0)->DarHandle());
    grupo->AnyadirTropa(-1);
    // Five ids were offered: the two troops, the town, a soldier and -1. Only the first troop
    // became a member.
    ASSERT_EQ(grupo->NumMiembros(0, false), 1);
    const TMiembroBatallon* miembro = grupo->DarMiembro(romana->DarHandle());
    ASSERT_NE(miembro, nullptr);
    EXPECT_EQ(miembro->flags, 0u);
    // In a fresh record -1 means no route step and no current or previous instruction, while the
    // assigned place starts at 0.
    EXPECT_EQ(miembro->pasoRuta, -1);
    EXPECT_EQ(miembro->instruccion.id, -1);
    EXPECT_EQ(miembro->instruccionAnterior.id, -1);
    EXPECT_EQ(miembro->plazaAsignada, 0);
    // Both the reference point and the last position start where the troop stands, (10, 12). One
    // is checked by its x and the other by its z, so swapped coordinates would show.
    EXPECT_FLOAT_EQ(miembro->puntoReferencia.x, 10.0f);
    EXPECT_FLOAT_EQ(miembro->ultimaPosicion.z, 12.0f);
    ASSERT_NE(miembro->parametros, nullptr);
    EXPECT_TRUE(miembro->parametros->EstaActiva());
    // A member given again stays one member with its first record; the new record is freed.
    grupo->AnyadirTropa(romana->DarHandle(), new CParejaBandosTropa);
    EXPECT_EQ(grupo->NumMiembros(0, false), 1);
    // Compares the pointers and not the contents: a replaced record with equal values would fail
    // here.
    EXPECT_EQ(grupo->DarMiembro(romana->DarHandle()), miembro);
    // Joining does not mark the troop; leaving clears the mark.
    EXPECT_EQ(romana->DarBloqueos() & BLOQUEO_ENFRENTAMIENTO, 0u);
    grupo->MarcarTropas(true);
    EXPECT_NE(romana->DarBloqueos() & BLOQUEO_ENFRENTAMIENTO, 0u);
    EXPECT_TRUE(grupo->QuitarTropa(romana->DarHandle()));
    // The result tells whether a member was really removed, so a second removal of the same handle
    // gives false and does no harm.
    EXPECT_FALSE(grupo->QuitarTropa(romana->DarHandle()));
    EXPECT_EQ(romana->DarBloqueos() & BLOQUEO_ENFRENTAMIENTO, 0u);
    EXPECT_EQ(grupo->NumTropas(), 0);
}

// Covers the gap between a troop's death and the group's next update, in which the member record
// outlives the troop.
TEST_F(BatallonTest, ATroopKilledBetweenTicksIsDroppedAndTheActionHearsBeforeItsStep) {
    CTropa* muere = Romana(10.0f, 10.0f);
    CTropa* vive = Romana(14.0f, 10.0f);
    CBatallon* grupo = Grupo({muere, vive});
    std::vector<std::string> diario;
    grupo->PonerAccion(new CAccionDiario(&diario));
    // The handle is read while the troop still exists, because the pointer must not be used after
    // DestruirTropa.
    const int32_t id = muere->DarHandle();
    mundo.DestruirTropa(muere);
    // Until the next update the record stays, counted but not live.
    EXPECT_EQ(grupo->NumMiembros(0, false), 2);
    EXPECT_EQ(grupo->NumTropas(), 1);
    grupo->Update();
    // The whole diary is compared: exactly one removal, then exactly one step. If the step came
    // first, the action would work with a member whose troop is gone.
    EXPECT_EQ(diario, (std::vector<std::string>{"quitada " + std::to_string(id), "paso"}));
    EXPECT_FALSE(grupo->ContieneTropa(id));
    EXPECT_TRUE(grupo->ContieneTropa(vive->DarHandle()));
}

// Three members at (10, 10), (20, 30) and (30, 20), with only the second flagged, give a different
// mean for each filter, so a mask that is ignored or swapped with the other shows up.
TEST_F(BatallonTest, MemberQueriesSkipGoneTroopsAndFilterByTheirMasks) {
    CTropa* a = Romana(10.0f, 10.0f);
    CTropa* b = Romana(20.0f, 30.0f);
    CTropa* arqueros = Tropa(roma, "SAGITARIO", 30.0f, 20.0f);
    CBatallon* grupo = Grupo({a, b, arqueros});
    grupo->DarMiembro(b->DarHandle())->flags = FLAG_TROPA_ADELANTADA;

    TVector2D media;
    // Both masks 0 and nobody skipped: (10 + 20 + 30) / 3 = 20 in x, and (10 + 30 + 20) / 3 = 20
    // in z.
    ASSERT_TRUE(grupo->DarPosicionMedia(&media, 0, 0, nullptr));
    EXPECT_FLOAT_EQ(media.x, 20.0f);
    EXPECT_FLOAT_EQ(media.z, 20.0f);
    // The first mask leaves out members that carry the flag. Without the second troop the mean is
    // (10 + 30) / 2 = 20 and (10 + 20) / 2 = 15.
    ASSERT_TRUE(grupo->DarPosicionMedia(&media, FLAG_TROPA_ADELANTADA, 0, nullptr));
    EXPECT_FLOAT_EQ(media.x, 20.0f);
    EXPECT_FLOAT_EQ(media.z, 15.0f);
    const int32_t idA = a->DarHandle();
    // The second mask keeps only members that carry the flag, so the mean is the flagged troop's
    // own z, 30.
    ASSERT_TRUE(grupo->DarPosicionMedia(&media, 0, FLAG_TROPA_ADELANTADA, nullptr));
    EXPECT_FLOAT_EQ(media.z, 30.0f);
    // The last argument points to the handle of a member to skip. Without the first troop, x is
    // (20 + 30) / 2 = 25.
    ASSERT_TRUE(grupo->DarPosicionMedia(&media, 0, 0, &idA));
    EXPECT_FLOAT_EQ(media.x, 25.0f);

    CLista<int32_t> ids;
    grupo->DarTropas(&ids, &media, 0, FLAG_TROPA_ADELANTADA, 0, 0);
    ASSERT_EQ(ids.DarNumElementos(), 1);
    EXPECT_EQ(ids.DarCabeza()->elemento, b->DarHandle());
    // The mask of NumMiembros excludes: the two members without the flag are counted.
    EXPECT_EQ(grupo->NumMiembros(FLAG_TROPA_ADELANTADA, false), 2);

    CLista<CTropa*> distancia;
    CLista<CTropa*> otras;
    // Splits the members between two lists: the archers go to the first, the two legions to the
    // second.
    grupo->DarTropasPorAtaque(&distancia, &otras);
    ASSERT_EQ(distancia.DarNumElementos(), 1);
    EXPECT_EQ(distancia.DarCabeza()->elemento, arqueros);
    EXPECT_EQ(otras.DarNumElementos(), 2);
    // Only the troop standing on the point itself counts; the next nearest is more than 20 away.
    EXPECT_EQ(grupo->NumTropasCerca(CrearVector2D(10.0f, 10.0f), 1.0f), 1);
    EXPECT_EQ(grupo->DarPotencia(), PotenciaTropa(a) + PotenciaTropa(b) + PotenciaTropa(arqueros));

    mundo.DestruirTropa(arqueros);
    EXPECT_EQ(grupo->NumTropas(), 2);
    // The dead archers' record still counts as a member until an update drops it, although
    // NumTropas already leaves it out.
    EXPECT_EQ(grupo->NumMiembros(0, true), 3);
    ASSERT_TRUE(grupo->DarPosicionMedia(&media, 0, 0, nullptr));
    // The mean ignores the dead member at once: (10 + 20) / 2 = 15, where it was 20 before.
    EXPECT_FLOAT_EQ(media.x, 15.0f);
}

// Each troop but the first fails for one reason only: one stands at x 25, outside the square from
// 10 to 20, one is inside but dead, and one is inside but not in the group.
TEST_F(BatallonTest, TheTroopsInAZoneAreTheLiveMembersInsideIt) {
    CTropa* dentro = Romana(12.0f, 12.0f);
    CTropa* fuera = Romana(25.0f, 12.0f);
    CTropa* muere = Romana(15.0f, 15.0f);
    CTropa* ajena = Romana(14.0f, 14.0f);
    ASSERT_TRUE(dentro && fuera && muere && ajena);
    CBatallon* grupo = Grupo({dentro, fuera, muere});
    mundo.DestruirTropa(muere);
    CZonaRectangulo zona;
    zona.PonerEsquinas(CrearVector2D(10.0f, 10.0f), CrearVector2D(20.0f, 20.0f));
    CLista<int32_t> ids;
    (void)ids.Anyadir(-7);
    grupo->DarTropasEnZona(zona, &ids);
    // Appended after what the list held; neither a dead member nor a troop outside the group.
    ASSERT_EQ(ids.DarNumElementos(), 2);
    EXPECT_EQ(ids.DarCabeza()->elemento, -7);
    EXPECT_EQ(ids.DarCola()->elemento, dentro->DarHandle());
    // A null list is accepted; the call only has to return.
    grupo->DarTropasEnZona(zona, nullptr);
}

// Conditions are given as functions of a position. One that only the western troop meets separates
// "all of them" from "which of them".
TEST_F(BatallonTest, PositionTestsOverTheLiveMembers) {
    CTropa* a = Romana(10.0f, 10.0f);
    CTropa* b = Romana(16.0f, 10.0f);
    CBatallon* grupo = Grupo({a, b});
    auto alOeste = [](const TVector2D& p) { return p.x < 12.0f; };
    EXPECT_FALSE(grupo->TodasCumplen(alOeste));
    EXPECT_TRUE(grupo->TodasCumplen([](const TVector2D& p) { return p.z == 10.0f; }));
    CLista<int32_t> ids;
    grupo->DarTropasQueCumplen(alOeste, &ids);
    ASSERT_EQ(ids.DarNumElementos(), 1);
    EXPECT_EQ(ids.DarCabeza()->elemento, a->DarHandle());

    // The mean (13, 10) against the route's first waypoint: the node of kind 1.
    CRuta ruta;
    // This route hides the fixture's file path of the same name for the rest of the test, so
    // Guardar is the way to reach that path here.
    ASSERT_EQ(ruta.Init(), 0);
    // A route without nodes has no start to stand at, so the answer is false and not an error.
    EXPECT_FALSE(grupo->EstaEnInicioRuta(&ruta));
    // This node lies exactly on the group's mean. If it were the one measured, the distance would
    // be 0 and the next check would give true.
    ASSERT_EQ(ruta.AnyadirNodo(TNodoRuta{0, 0, 0, CrearVector2D(13.0f, 10.0f), 0}), 0);
    ASSERT_EQ(ruta.AnyadirNodo(TNodoRuta{1, kTipoNodoGoto, 1, CrearVector2D(13.0f, 14.0f), 0}),
              0);
    ruta.PonerNumNodos(2);
    EXPECT_FALSE(grupo->EstaEnInicioRuta(&ruta)) << "exactly 4 away";
    // Moving one of two troops by 0.2 moves the mean by 0.1, to z 10.1. The distance to (13, 14)
    // falls from 4 to 3.9, which is under the strict limit.
    b->PonerPosicion3D(CrearVector3(16.0f, 0.0f, 10.2f));
    EXPECT_TRUE(grupo->EstaEnInicioRuta(&ruta));
    EXPECT_FALSE(grupo->EstaEnInicioRuta(nullptr));
}

// Leaving out the only member would leave nothing to average, so the skip is not applied and the
// call still succeeds with that member's position.
TEST_F(BatallonTest, SkippingTheOnlyMemberStillGivesItsPosition) {
    CTropa* sola = Romana(12.0f, 34.0f);
    CBatallon* grupo = Grupo({sola});
    const int32_t id = sola->DarHandle();
    TVector2D media;
    ASSERT_TRUE(grupo->DarPosicionMedia(&media, 0, 0, &id));
    EXPECT_FLOAT_EQ(media.x, 12.0f);
    EXPECT_FLOAT_EQ(media.z, 34.0f);
}

// Kinds can be combined in one call, and the troops then come back in the order in which they
// joined the group.
TEST_F(BatallonTest, SpecialTroopsByKindAndNothingForKindsAboveEight) {
    CTropa* centurion = Tropa(roma, "CENTURION_ROMANO", 10.0f, 10.0f, 1);
    CTropa* explorador = Tropa(roma, "EXPLORADOR_ROMANO", 14.0f, 10.0f, 1);
    CTropa* legion = Romana(18.0f, 10.0f);
    CTropa* velites = Tropa(roma, "VELITE", 22.0f, 10.0f);
    CBatallon* grupo = Grupo({centurion, explorador, legion, velites});
    struct TCaso {
        uint32_t tipos;
        std::vector<int32_t> ids;
    };
    const TCaso casos[] = {
        {ESPECIAL_BATALLON_CENTURION, {centurion->DarHandle()}},
        {ESPECIAL_BATALLON_EXPLORADOR, {explorador->DarHandle()}},
        {ESPECIAL_BATALLON_CENTURION | ESPECIAL_BATALLON_EXPLORADOR,
         {centurion->DarHandle(), explorador->DarHandle()}},
        {ESPECIAL_BATALLON_LIGERA, {velites->DarHandle()}},
        {ESPECIAL_BATALLON_MEDICO, {}},
        {9, {}},
        {16, {}},
    };
    for (const TCaso& caso : casos) {
        CLista<int32_t> ids;
        grupo->DarTropasEspeciales(&ids, caso.tipos);
        std::vector<int32_t> hallados;
        // The list is copied in its own order, so the comparison checks the order of the handles
        // as well as which ones are there.
        for (const auto* nodo = ids.DarCabeza(); nodo; nodo = nodo->siguiente) {
            hallados.push_back(nodo->elemento);
        }
        EXPECT_EQ(hallados, caso.ids) << caso.tipos;
    }
    // Three of the four members were found by kind above and yet two count as normal, so a troop
    // can be both.
    EXPECT_EQ(grupo->NumTropasNormales(), 2);
}

// State 0 means no enemy power, 1 that the own power reaches the margin, and 2 that it falls
// short.
TEST_F(BatallonTest, ThePowerComparisonTruncatesTheWinningMarginTimesTheEnemyPower) {
    struct TCaso {
        int32_t propia;
        int32_t enemiga;
        int32_t estado;
    };
    // The threshold is the enemy power times 1.2 with the fraction dropped. Against 100 it is 120,
    // so 119 falls short and 120 is enough. Against 1 it is 1, so 1 is enough, though 1.2
    // untruncated would not be reached. Against 5 it is 6.
    const TCaso casos[] = {
        {119, 100, 2}, {120, 100, 1}, {500, 0, 0}, {0, 0, 0}, {0, 1, 2}, {1, 1, 1}, {6, 5, 1},
        {5, 5, 2},
    };
    for (const TCaso& caso : casos) {
        EXPECT_EQ(CompararPotencias(caso.propia, caso.enemiga, 1.2f), caso.estado)
            << caso.propia << " against " << caso.enemiga;
    }
    // A group can be set up without a brain; the margin then falls back to 1.2 instead of being
    // read from the brain's attitude.
    CBatallon sinCerebro;
    ASSERT_EQ(sinCerebro.Init(&mundo, nullptr, roma), 0);
    EXPECT_FLOAT_EQ(sinCerebro.DarVentajaGanando(), 1.2f);
    cerebro->DarActitud()->ventajaIrGanando = 1.5f;
    CBatallon* grupo = Grupo({Romana(10.0f, 10.0f)});
    EXPECT_FLOAT_EQ(grupo->DarVentajaGanando(), 1.5f);
    // No evaluation yet: no enemy power.
    EXPECT_EQ(grupo->EstadoVentaja(), 0);
    EXPECT_EQ(grupo->DeficitPotencia(), 0);
}

// The lookup differs by kind of setting: an option counts if either side has it, whereas the
// group's restricted list, once it holds something, is used in place of the brain's.
TEST_F(BatallonTest, AGroupOptionIsTheGroupsOwnElseTheBrains) {
    CBatallon* grupo = Grupo({Romana(10.0f, 10.0f)});
    EXPECT_FALSE(grupo->TieneOpcion(PAREJA_CORRER));
    cerebro->DarParejaBandos()->PonerOpcion(PAREJA_CORRER, true);
    EXPECT_TRUE(grupo->TieneOpcion(PAREJA_CORRER));
    grupo->DarParametros()->PonerOpcion(PAREJA_ATAQUE_STAND, true);
    EXPECT_TRUE(grupo->TieneOpcion(PAREJA_ATAQUE_STAND));
    // With both lists empty the answer is null and not an empty list, so callers must check for
    // it.
    EXPECT_EQ(grupo->DarTropasRestringidas(), nullptr);
    cerebro->DarParejaBandos()->AnyadirTropaRestringida(7);
    EXPECT_EQ(grupo->DarTropasRestringidas(), &cerebro->DarParejaBandos()->DarTropasRestringidas());
    grupo->DarParametros()->AnyadirTropaRestringida(8);
    // Compares addresses: the group's own list is handed out as it is, with no merging, so the
    // brain's 7 is not in it.
    EXPECT_EQ(grupo->DarTropasRestringidas(), &grupo->DarParametros()->DarTropasRestringidas());
    EXPECT_EQ(grupo->DarFortalezaAtaque(), -1);
}

// Brings a group to a state where many parts of the record hold values other than their defaults,
// then checks the load by saving again and comparing the bytes.
TEST_F(BatallonTest, ASavedGroupLoadsIntoTheSameRecordMidCountdown) {
    CTropa* a = Romana(20.0f, 20.0f);
    CTropa* b = Romana(24.0f, 20.0f);
    CTropa* c = Tropa(roma, "SAGITARIO", 22.0f, 16.0f);
    CTropa* enemiga = Germana(30.0f, 20.0f, 4);
    CBatallon* grupo = Grupo({a, b, c});
    grupo->MoverAPunto(CrearVector2D(40.0f, 40.0f), 1.5f, E_ACTITUD_OFENSIVA);
    grupo->PonerFlags(FLAG_BATALLON_CORRIENDO);
    TMiembroBatallon* miembro = grupo->DarMiembro(b->DarHandle());
    miembro->flags = FLAG_TROPA_ADELANTADA;
    // Two different values, so a field lost in the record or swapped with its neighbour would be
    // noticed.
    miembro->reservado1 = 11;
    miembro->reservado2 = 22;
    miembro->destinoPersonal = CrearVector2D(5.0f, 6.0f);
    miembro->personalPorMovimientoDirecto = 1;
    miembro->parametros->PonerMaxMovimiento(12.5f);
    grupo->DarParametros()->PonerOpcion(PAREJA_ATAQUE_CONJUNTO, true);
    // The simple mode gives orders; the smart one is not built yet.
    grupo->DarParametros()->PonerCombateListo(false);
    // The mode is switched on the controller as well as in the parameters, before any enemy is
    // met.
    ASSERT_EQ(grupo->DarMovimientoGrupo()->CambiarModoCombate(false), 0);
    CMovimientoGrupo* movimiento = grupo->DarMovimientoGrupo();
    ASSERT_TRUE(AvanzarHasta([&] { return movimiento->EstaCombatiendo(); }, 200));
    // The enemy may go only once combat has begun: losing it is what starts the countdown the
    // record should catch halfway.
    mundo.DestruirTropa(enemiga);
    ASSERT_TRUE(AvanzarHasta([&] { return movimiento->CuentaAtrasEnMarcha(); }, 100));

    const prueba::TBytesArchivo guardado = Guardar(grupo);
    CBatallon leido;
    ASSERT_EQ(Cargar(&leido, guardado), 0);
    EXPECT_TRUE(leido.EstaActivo());
    // Equal bytes cover the fields that have no check of their own below.
    EXPECT_EQ(Guardar(&leido), guardado);
    EXPECT_EQ(leido.NumMiembros(0, false), 3);
    // The members keep their order: the first to join is still at the head of the list.
    EXPECT_EQ(leido.DarMiembros().DarCabeza()->elemento->idTropa, a->DarHandle());
    EXPECT_EQ(leido.DarTipoAccion(), ACCION_BATALLON_MOVER);
    EXPECT_EQ(leido.DarActitud(), E_ACTITUD_OFENSIVA);
    EXPECT_EQ(leido.DarFlags(), FLAG_BATALLON_CORRIENDO);
    const TMiembroBatallon* copia = leido.DarMiembro(b->DarHandle());
    ASSERT_NE(copia, nullptr);
    EXPECT_EQ(copia->reservado1, 11);
    EXPECT_EQ(copia->reservado2, 22);
    EXPECT_FLOAT_EQ(copia->parametros->DarMaxMovimiento(), 12.5f);
    EXPECT_TRUE(leido.DarParametros()->TieneOpcion(PAREJA_ATAQUE_CONJUNTO));
    EXPECT_TRUE(leido.DarMovimientoGrupo()->CuentaAtrasEnMarcha());
    EXPECT_EQ(leido.DarMovimientoGrupo()->DarCuentaAtras(), movimiento->DarCuentaAtras());
    // A group loads anew over what it held.
    ASSERT_EQ(Cargar(grupo, guardado), 0);
    // The target already had members, an action and a running countdown; equal bytes show that
    // nothing of them was added to what was loaded.
    EXPECT_EQ(Guardar(grupo), guardado);
}

// Overwrites chosen numbers in valid records and also cuts a record short. A load must return 1
// for each and leave a group that can still be ended.
TEST_F(BatallonTest, ADamagedRecordFailsTheLoadWithoutACrashOrALeak) {
    // No members: the action's type sits right after the count and its presence byte.
    CBatallon* vacio = Grupo({});
    vacio->MoverAPunto(CrearVector2D(10.0f, 10.0f), -1.0f, E_ACTITUD_DEFENSIVA);
    const prueba::TBytesArchivo base = Guardar(vacio);
    CBatallon* lleno = Grupo({Romana(10.0f, 10.0f), Romana(14.0f, 10.0f)});
    lleno->Esperar(true);
    const prueba::TBytesArchivo conMiembros = Guardar(lleno);
    // The controller's record closes the group's.
    const size_t movimiento = conMiembros.size() - LongitudMovimiento(lleno);
    // Tick, last evaluation, state, mode flags, enemy count, enemy power, the power byte and the
    // own power come before the used slots.
    const size_t huecosUsados = movimiento + 6 * 4 + 1 + 4;

    // The used slots come twice, the second time before the table's capacity.
    uint32_t capacidad = 0;
    // The two used counts and the capacity take 4 bytes each, so 12 bytes must follow this offset
    // before they may be read.
    ASSERT_LE(huecosUsados + 12, conMiembros.size());
    std::memcpy(&capacidad, &conMiembros[huecosUsados + 8], 4);
    // Finding the capacity at its expected place confirms the offset worked out above. If the
    // layout changed, the test would stop here and not damage some other field.
    ASSERT_EQ(capacidad, 80u);

    // One damage: the record to start from, the offsets to overwrite, and the 4-byte value written
    // at each of them.
    struct TCaso {
        const char* nombre;
        const prueba::TBytesArchivo* origen;
        std::vector<size_t> posiciones;
        uint32_t valor;
    };
    const TCaso casos[] = {
        {"a member count beyond the bytes left", &conMiembros, {0}, 1000},
        {"a negative member count", &conMiembros, {0}, 0xFFFFFFFFu},
        {"the no-action type number", &base, {5}, 15},
        {"an unknown action type", &base, {5}, 99},
        {"a negative action type", &base, {5}, 0xFFFFFFFFu},
        {"more than 80 used slots", &conMiembros, {huecosUsados, huecosUsados + 4}, 81},
    };
    for (const TCaso& caso : casos) {
        // A fresh copy for each case, so the damage of one does not reach the next.
        prueba::TBytesArchivo bytes = *caso.origen;
        for (size_t posicion : caso.posiciones) {
            ASSERT_LE(posicion + 4, bytes.size()) << caso.nombre;
            // For the used slots 81 goes into both places, so the two counts still agree and only
            // their size, one above the capacity of 80, is wrong.
            std::memcpy(&bytes[posicion], &caso.valor, 4);
        }
        CBatallon leido;
        EXPECT_EQ(Cargar(&leido, bytes), 1) << caso.nombre;
        // The partly loaded group is its owner's to end.
        leido.End();
    }
    // A record cut short fails too.
    for (size_t largo : {size_t{2}, conMiembros.size() / 2, conMiembros.size() - 1}) {
        CBatallon leido;
        EXPECT_EQ(Cargar(&leido, prueba::TBytesArchivo(conMiembros.begin(),
                                                       conMiembros.begin() + largo)),
                  1)
            << largo;
    }
}

// The record names the member whose turn is pending, so a load has to find that member among those
// it has read.
TEST_F(BatallonTest, APassPendingOnAMemberTheGroupLacksFailsTheLoad) {
    CTropa* a = Romana(20.0f, 20.0f, 4);
    CBatallon* grupo = Grupo({a, Romana(24.0f, 20.0f, 4)});
    Germana(30.0f, 20.0f, 4);
    grupo->Esperar(true);
    const CMovimientoGrupo* movimiento = grupo->DarMovimientoGrupo();
    // Right after an evaluation that found enemies the pass over the members is pending.
    ASSERT_TRUE(AvanzarHasta(
        [&] {
            // A tick above 0 rules out the starting state; equal ticks mean the evaluation ran in
            // this very step, before the pass it starts could move on.
            return movimiento->DarTick() > 0 &&
                   movimiento->DarTick() == movimiento->DarTickEvaluacion() &&
                   movimiento->DarNumEnemigos() > 0;
        },
        100));
    const prueba::TBytesArchivo guardado = Guardar(grupo);
    {
        CBatallon leido;
        // The untouched record must load first, so that the failure below can only come from the
        // changed handle.
        ASSERT_EQ(Cargar(&leido, guardado), 0);
        EXPECT_EQ(Guardar(&leido), guardado);
    }
    // The first member's handle follows the member count.
    prueba::TBytesArchivo bytes = guardado;
    int32_t handle = 0;
    std::memcpy(&handle, &bytes[4], 4);
    // Makes sure these 4 bytes really are the first member's handle before they are changed.
    ASSERT_EQ(handle, a->DarHandle());
    // The new number belongs to no member, while the pending pass, stored elsewhere in the record,
    // still names the old one.
    handle += 1000;
    std::memcpy(&bytes[4], &handle, 4);
    CBatallon leido;
    EXPECT_EQ(Cargar(&leido, bytes), 1);
    leido.End();
}

// The loaded group must rebuild the right kind of action from its type number; the attitude and
// the refusal of troops then come from that action, as a group without one would accept them.
TEST_F(BatallonTest, AHoldWithoutCombatLoadsBackWithItsUnappealableAttitude) {
    CBatallon* grupo = Grupo({Romana(10.0f, 10.0f)});
    auto* accion = new CAccionBatallonSinCombate;
    // The action is given its group, world and side before the group takes it over.
    ASSERT_EQ(accion->Init(grupo, &mundo, roma), 0);
    grupo->PonerAccion(accion);
    CBatallon leido;
    ASSERT_EQ(Cargar(&leido, Guardar(grupo)), 0);
    EXPECT_EQ(leido.DarTipoAccion(), ACCION_BATALLON_SIN_COMBATE);
    EXPECT_EQ(leido.DarActitud(), E_ACTITUD_INAPELABLE);
    EXPECT_FALSE(leido.AceptaTropas());
    EXPECT_FALSE(leido.HaTerminadoAccion());
}

}  // namespace
