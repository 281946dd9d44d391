// The objective base: its troops, its hold on them, its free troops, the script's parameters,
// the needs it records and its save record.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/objectives/Necesidades.h"
#include "ai/strategies/EstrategiaScript.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/PeticionTropa.h"
#include "ai/tactics/TacticaProtegerse.h"
#include "script/ValorScript.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/ai/ObjetivosPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "troops/Tropa.h"

namespace {

// Base fixture: one objective initialised on the fixture's brain. CObjetivoPrueba lets a test set
// what the base asks of its derived class (asentado, combatiendo, libres) and counts the hooks it
// receives (quitadas, listados, construidas), so the base rules can be driven without a real
// objective.
class ObjetivoTest : public ObjetivosPrueba {
protected:
    void SetUp() override {
        ObjetivosPrueba::SetUp();
        // Init returns 0 on success. A fatal assertion here keeps the test body from running on an
        // objective with no brain.
        ASSERT_EQ(objetivo.Init(&Cerebro()), 0);
    }
    // A null troop becomes -1, the same value CopiarTropasLibres writes for a free entry without a
    // troop.
    int32_t Id(CTropa* tropa) { return tropa ? tropa->DarHandle() : -1; }
    // Steps the objective alone. The world does not advance, so its tick count and its troops stay
    // as they were.
    void Pasos(int n) {
        for (int i = 0; i < n; i++) objetivo.Update();
    }

    CObjetivoPrueba objetivo;
};

TEST_F(ObjetivoTest, InitTakesTheNextIdAndStartsWaitingForTroops) {
    // Reading the counter does not advance it; Init does. It has to be read before Init for the
    // comparison with DarId to mean anything.
    const int32_t siguiente = SiguienteIdObjetivo();
    CObjetivoPrueba otro;
    ASSERT_EQ(otro.Init(&Cerebro()), 0);
    EXPECT_EQ(otro.DarId(), siguiente);
    EXPECT_EQ(SiguienteIdObjetivo(), siguiente + 1);
    EXPECT_TRUE(otro.EstaActivo());
    EXPECT_EQ(otro.GetEstado(), E_BASE_RUN);
    EXPECT_EQ(otro.DarSubEstado(), E_SUB_BASE_ESPERANDO_TROPAS);
    EXPECT_EQ(otro.DarEsperaRetencion(), kEsperaRetencion);
    EXPECT_EQ(otro.DarMundo(), &mundo);
    EXPECT_EQ(otro.GetParamEstrategia("MiEstrategia"), estrategia);
    EXPECT_EQ(otro.GetParamEstrategia("OtraEstrategia"), nullptr);
}

TEST_F(ObjetivoTest, RemovingATroopAbortsWhenTheListEndsEmpty) {
    // What counts is the list after the call, not whether a troop was removed: an absent handle
    // aborts an objective that has no troops, but leaves one that still has a troop running.
    const struct {
        const char* caso;
        int tropas;
        bool quitarPresente;
        bool abortado;
    } casos[] = {
        {"the last troop", 1, true, true},
        {"an absent handle from an empty list", 0, false, true},
        {"one of two troops", 2, true, false},
        {"an absent handle from a list", 1, false, false},
    };
    const int32_t ausente = HandleMuerto();
    for (const auto& caso : casos) {
        CObjetivoPrueba prueba;
        ASSERT_EQ(prueba.Init(&Cerebro()), 0);
        std::vector<int32_t> ids;
        for (int i = 0; i < caso.tropas; i++) {
            ids.push_back(Id(NuevaTropa(roma, 5.0f + 3.0f * float(i), 5.0f)));
        }
        // With no troops in the case this adds an empty list, and the objective still has not
        // aborted: that comes with the QuitarTropa call.
        prueba.AnyadirTropas(ids);
        prueba.QuitarTropa(caso.quitarPresente ? ids.front() : ausente);
        EXPECT_EQ(prueba.GetEstado() == E_BASE_ABORTADO, caso.abortado) << caso.caso;
        EXPECT_EQ(prueba.HaTerminado(), caso.abortado) << caso.caso;
        EXPECT_EQ(prueba.GetFlag("Abortado"), caso.abortado) << caso.caso;
        // The hook runs once per call, even when the handle was not in the list.
        EXPECT_EQ(prueba.quitadas, 1) << caso.caso;
    }
}

TEST_F(ObjetivoTest, ADestroyedTroopLeavesAtTheNextStepWithoutTheHook) {
    CTropa* viva = NuevaTropa(roma, 5.0f, 5.0f);
    CTropa* muerta = NuevaTropa(roma, 10.0f, 5.0f);
    const int32_t idMuerta = Id(muerta);
    objetivo.AnyadirTropas({Id(viva), idMuerta});
    // Nobody tells the objective about the death. Its list keeps the handle until Update purges
    // it, so code that reads the list in between must cope with handles that no longer name a
    // troop, as Potencia does by counting just the live one.
    mundo.DestruirTropa(muerta);
    EXPECT_TRUE(objetivo.TieneTropa(idMuerta)) << "until the next step";
    EXPECT_EQ(objetivo.Potencia(), PotenciaTropa(viva));
    objetivo.Update();
    EXPECT_EQ(objetivo.DarTropas(), std::vector<int32_t>{Id(viva)});
    // The purge in Update goes round the removal hook, unlike QuitarTropa. A derived class that
    // keeps its own data per troop cannot count on the hook for troops that die.
    EXPECT_EQ(objetivo.quitadas, 0);
    EXPECT_EQ(objetivo.DarTicks(), 1);
    EXPECT_FALSE(objetivo.HaTerminado());
}

TEST_F(ObjetivoTest, AnUnsettledObjectiveHoldsItsTroopsFor150StepsThenWhileFighting) {
    const int32_t tropa = Id(NuevaTropa(roma, 5.0f, 5.0f));
    objetivo.AnyadirTropa(tropa, nullptr);
    // A value other than 0 beforehand, to show that a refusal writes 0 to the output and does not
    // leave it untouched.
    float valor = 7.0f;
    // The hold starts at kEsperaRetencion and loses one per step: after 149 steps one is left and
    // the troop is still held, and the next step releases it.
    Pasos(kEsperaRetencion - 1);
    EXPECT_FALSE(objetivo.PuedeCederTropa(tropa, &valor));
    EXPECT_EQ(valor, 0.0f);
    objetivo.Update();
    EXPECT_TRUE(objetivo.PuedeCederTropa(tropa, nullptr));
    // Fighting holds the troops by itself, even with the count at 0. Once it ends they can be
    // given up again, so the refusal after ReiniciarEspera comes from the renewed count alone.
    objetivo.combatiendo = true;
    EXPECT_FALSE(objetivo.PuedeCederTropa(tropa, nullptr));
    objetivo.combatiendo = false;
    objetivo.ReiniciarEspera();
    EXPECT_FALSE(objetivo.PuedeCederTropa(tropa, nullptr));

    // A settled objective's hold does not run down.
    objetivo.asentado = true;
    Pasos(3);
    EXPECT_EQ(objetivo.DarEsperaRetencion(), kEsperaRetencion);
}

TEST_F(ObjetivoTest, ASettledObjectiveGivesUpOnlyTheTroopsItListsOncePerStep) {
    CTropa* libre = NuevaTropa(roma, 5.0f, 5.0f);
    CTropa* retenida = NuevaTropa(roma, 10.0f, 5.0f);
    objetivo.AnyadirTropas({Id(libre), Id(retenida)});
    objetivo.asentado = true;
    // For a settled objective this list, not the count, decides what it gives up. The entry
    // without a troop checks that nulls pass through the list without being followed.
    objetivo.libres = {{libre, 2.5f}, {nullptr, 4.0f}};

    float valor = 0.0f;
    EXPECT_TRUE(objetivo.PuedeCederTropa(Id(libre), &valor));
    EXPECT_EQ(valor, 2.5f);
    EXPECT_FALSE(objetivo.PuedeCederTropa(Id(retenida), nullptr));
    // The 99 tells the two modes apart: with false the handles are appended after it, with true
    // the vector is emptied first.
    std::vector<int32_t> copia{99};
    objetivo.CopiarTropasLibres(&copia, false);
    EXPECT_EQ(copia, (std::vector<int32_t>{99, Id(libre), -1}));
    // Both queries and the copy share one listing. Update makes it stale, so the next reader asks
    // the derived class again and the count reaches 2.
    EXPECT_EQ(objetivo.listados, 1) << "listed once in the step";
    objetivo.Update();
    objetivo.CopiarTropasLibres(&copia, true);
    EXPECT_EQ(copia, (std::vector<int32_t>{Id(libre), -1}));
    EXPECT_EQ(objetivo.listados, 2);

    // With PuedeTenerTropasLibres off the objective keeps even a troop that its own list offers,
    // and the derived class is not asked for the list at all.
    CObjetivoPrueba cerrado;
    ASSERT_EQ(cerrado.Init(&Cerebro()), 0);
    cerrado.AnyadirTropa(Id(retenida), nullptr);
    cerrado.asentado = true;
    cerrado.libres = {{retenida, 1.0f}};
    CValorScript valores[2];
    valores[0].PonerTexto("PuedeTenerTropasLibres");
    valores[1].PonerBool(false);
    ASSERT_EQ(cerrado.SetParam(valores, 2, nullptr, 0), 0);
    // Runs one step past the length of the hold, so that a release through the passing of time
    // would show up too.
    for (int paso = 0; paso < kEsperaRetencion + 1; paso++) {
        EXPECT_FALSE(cerrado.PuedeCederTropa(Id(retenida), nullptr)) << paso;
        cerrado.Update();
    }
    EXPECT_EQ(cerrado.listados, 0);
}

TEST_F(ObjetivoTest, AFreeTroopsNewValueMovesItBeforeTheFirstAsLargeOrGreater) {
    CTropa* a = NuevaTropa(roma, 5.0f, 5.0f);
    CTropa* b = NuevaTropa(roma, 10.0f, 5.0f);
    CTropa* c = NuevaTropa(roma, 15.0f, 5.0f);
    objetivo.asentado = true;
    objetivo.libres = {{a, 1.0f}, {b, 2.0f}, {c, 3.0f}};
    std::vector<int32_t> orden;
    // This first copy builds the listing that CambiarValorTropaLibre then edits. No Update runs in
    // this test, so the later copies read the edited listing and not a new one made from libres.
    objetivo.CopiarTropasLibres(&orden, true);

    // The list is in ascending order of value. Raised from 1 to 2, a goes before the first entry
    // of at least 2, which is b, so the order does not change: among equals the one just moved
    // comes first.
    objetivo.CambiarValorTropaLibre(Id(a), 2.0f);
    objetivo.CopiarTropasLibres(&orden, true);
    EXPECT_EQ(orden, (std::vector<int32_t>{Id(a), Id(b), Id(c)}));
    // No other entry reaches 9, so a goes to the end.
    objetivo.CambiarValorTropaLibre(Id(a), 9.0f);
    objetivo.CopiarTropasLibres(&orden, true);
    EXPECT_EQ(orden, (std::vector<int32_t>{Id(b), Id(c), Id(a)}));
    // A handle that is not in the list must change nothing. Had it been inserted with value 0, it
    // would appear at the front.
    objetivo.CambiarValorTropaLibre(HandleMuerto(), 0.0f);
    objetivo.CopiarTropasLibres(&orden, true);
    EXPECT_EQ(orden, (std::vector<int32_t>{Id(b), Id(c), Id(a)}));
    EXPECT_EQ(objetivo.DarTropasLibres().back().valor, 9.0f);
}

TEST_F(ObjetivoTest, AddingRefusesFamiliarsEnemiesAndTroopsAnotherComputerPlayerHolds) {
    CTropa* propia = NuevaTropa(roma, 5.0f, 5.0f);
    CTropa* familiar = NuevaTropa(roma, 8.0f, 5.0f);
    // The flag is what marks a troop as a familiar here; it is added to the flags the troop
    // already has.
    familiar->PonerFlags(familiar->DarFlags() | FLAG_TROPA_SIN_RESALTE);
    CTropa* enemiga = NuevaTropa(galia, 11.0f, 5.0f);
    CTropa* aliada = NuevaTropa(etruria, 14.0f, 5.0f);
    CTropa* retenida = NuevaTropa(etruria, 17.0f, 5.0f);
    CTropa* libre = NuevaTropa(etruria, 20.0f, 5.0f);

    // Etruria gets a brain with its own troop manager, so that its three troops can be in
    // different states: retenida is assigned to an objective, aliada is released from the manager,
    // and libre is left as the manager has it, held but without an objective.
    CEstrategia* otra = Estrategia<CEstrategiaPrueba>(etruria);
    CObjetivoPrueba* suyo = Objetivo(otra);
    otra->DarCerebro()->DarGestorTropas()->AsignarTropa(Id(retenida), suyo, true);
    // Without this release the manager would still hold aliada, and the objective would refuse it
    // just as it refuses libre.
    otra->DarCerebro()->DarGestorTropas()->LiberarTropa(Id(aliada), true);

    const struct {
        const char* caso;
        int32_t tropa;
        bool aceptada;
    } casos[] = {
        {"its own troop", Id(propia), true},
        {"a familiar", Id(familiar), false},
        {"an enemy's troop", Id(enemiga), false},
        {"an ally's troop no manager holds", Id(aliada), true},
        {"an ally's troop its manager holds", Id(retenida), false},
        {"an ally's troop its manager holds free", Id(libre), false},
        {"a handle that names no troop", HandleMuerto(), false},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(objetivo.AnyadirTropa(caso.tropa, nullptr), caso.aceptada) << caso.caso;
        // The list must agree with the answer: a refused troop leaves no trace in it.
        EXPECT_EQ(objetivo.TieneTropa(caso.tropa), caso.aceptada) << caso.caso;
    }
}

TEST_F(ObjetivoTest, AScriptStrategysTacticsDropAnAlliedTroopItTakes) {
    CTropa* aliada = NuevaTropa(etruria, 14.0f, 5.0f);
    auto* guion = Estrategia<CEstrategiaScript>(etruria);
    CTacticaProtegerse tactica;
    ASSERT_EQ(tactica.Init(guion->DarCerebro()), 0);
    tactica.AddTropa(Id(aliada), nullptr);
    ASSERT_TRUE(tactica.ContieneTropa(Id(aliada)));
    // The strategy has to know the tactic, since it is through the strategy that the troop's new
    // owner gets it dropped from there.
    ASSERT_EQ(guion->AnyadirTactica(&tactica, false), 0);
    // Frees the troop from Etruria's manager, or AnyadirTropa would refuse it. The tactic still
    // has it at this point and loses it when the objective takes it.
    guion->DarGestorTropas()->LiberarTropa(Id(aliada), true);

    EXPECT_TRUE(objetivo.AnyadirTropa(Id(aliada), nullptr));
    EXPECT_FALSE(tactica.ContieneTropa(Id(aliada)));
    // The tactic is a local of this test, so it is taken out before it is destroyed and the
    // strategy is not left pointing at it.
    guion->QuitarTactica(&tactica);
}

TEST_F(ObjetivoTest, ScriptParametersSetTheThreeSwitchesAndRejectMalformedCalls) {
    // Calls SetParam as the script would, with the values in a row and a message buffer. The 64
    // must match the size of the buffer declared in the loop below.
    const auto Llamar = [&](std::vector<CValorScript> valores, char* mensaje) {
        return objetivo.SetParam(valores.data(), int(valores.size()), mensaje, 64);
    };
    const auto Texto = [](const char* texto) {
        CValorScript valor;
        valor.PonerTexto(texto);
        return valor;
    };
    const auto Logico = [](bool b) {
        CValorScript valor;
        valor.PonerBool(b);
        return valor;
    };
    const auto Real = [](float f) {
        CValorScript valor;
        valor.PonerFloat(f);
        return valor;
    };
    // A result of 1 means a malformed call: no name, a name that is not text, a switch without its
    // value or with one of another type. An unknown name is not an error and returns 0. A float is
    // refused even when it is 0.0, so numbers are not converted to bool.
    const struct {
        const char* caso;
        std::vector<CValorScript> valores;
        int resultado;
    } casos[] = {
        {"no values", {}, 1},
        {"a name that is no string", {Real(1.0f), Logico(false)}, 1},
        {"a switch without its value", {Texto("PuedeRetirarse")}, 1},
        {"a switch with a float", {Texto("PuedeRetirarse"), Real(0.0f)}, 1},
        {"an unknown name", {Texto("Foo"), Real(3.0f)}, 0},
        {"a bool to the switch", {Texto("PuedeRetirarse"), Logico(false)}, 0},
        {"reinforcements off", {Texto("PuedePedirRefuerzos"), Logico(false)}, 0},
    };
    // The calls all go to the same objective, so what they set adds up. After the loop two
    // switches are off, and the third, which no case touches, still has its initial true.
    for (const auto& caso : casos) {
        char mensaje[64] = "";
        EXPECT_EQ(Llamar(caso.valores, mensaje), caso.resultado) << caso.caso;
        EXPECT_STREQ(mensaje, caso.resultado ? "Error en los parametros" : "") << caso.caso;
    }
    EXPECT_FALSE(objetivo.PuedeRetirarse());
    EXPECT_FALSE(objetivo.DarPuedePedirRefuerzos());
    EXPECT_TRUE(objetivo.DarPuedeTenerTropasLibres());

    // -1 answers an unknown name, while a known one gives its real value: a power of 0, as the
    // objective has no troops.
    EXPECT_EQ(objetivo.GetParamFloat("Foo"), -1.0f);
    EXPECT_EQ(objetivo.GetParamFloat("Potencia"), 0.0f);
    objetivo.combatiendo = true;
    EXPECT_TRUE(objetivo.GetFlag("EstoyCombatiendo"));
    EXPECT_FALSE(objetivo.GetFlag("HaTerminado"));
    // Finalizar ends the objective without marking it aborted. Losing the last troop sets both
    // flags.
    objetivo.Finalizar();
    EXPECT_TRUE(objetivo.GetFlag("HaTerminado"));
    EXPECT_FALSE(objetivo.GetFlag("Abortado"));
    EXPECT_FALSE(objetivo.GetFlag("Foo"));
}

// Reinforcing objectives of 3000 and 2000 near the point, the first with a centurion.
class RefuerzoTest : public ObjetivoTest {
protected:
    void SetUp() override {
        ObjetivoTest::SetUp();
        PonerEnGrupo("CENTURION", "CENTURIA");
        // Three troops of 1000 at distance 3 and two at distance 4 give 5000 within reach; the
        // troop at distance 12 brings the total to 6000 when distance does not matter.
        Reforzar({Diez(2.0f, "CENTURIA"), Diez(6.0f), Diez(10.0f)}, 3.0f);
        Reforzar({Diez(14.0f), Diez(18.0f)}, -4.0f);
        // Beyond 10 of the point: it does not count.
        Reforzar({Diez(22.0f)}, 12.0f);
        // The point is the origin that Reforzar measures desvio from, so the size of desvio is the
        // distance from the point.
        punto.x = 20.0f;
        punto.z = 20.0f;
    }
    // A troop of ten soldiers, of power 1000.
    CTropa* Diez(float x, const char* tipo = "SOLDADO") { return NuevaTropa(roma, x, 5.0f, 10, tipo); }
    // Registers a reinforcing objective and links it to the one under test. The link is just an
    // id, so the reinforcement must be in the brain's table to be found.
    void Reforzar(std::vector<CTropa*> tropas, float desvio) {
        CObjetivoPrueba* refuerzo = Registrado(OBJETIVO_REFUERZO);
        // Distance is measured from the objective's position, not from its troops: these stand at
        // z = 5, at least 15 from the point, and still count.
        refuerzo->posicion = CrearVector2D(20.0f + desvio, 20.0f);
        for (CTropa* tropa : tropas) {
            refuerzo->AnyadirTropa(Id(tropa), nullptr);
        }
        objetivo.AnyadirRefuerzo(refuerzo->DarId());
    }
    // The cast is unchecked: use it just where the first need is known to be a reinforcement.
    // Returns null when there are no needs.
    const CNecesidadRefuerzo* Necesidad() const {
        return objetivo.TieneNecesidades() ? static_cast<const CNecesidadRefuerzo*>(
                                                 objetivo.DarNecesidades().front())
                                           : nullptr;
    }

    TPuntoRefuerzo punto;
};

TEST_F(RefuerzoTest, ANeedAsksOnlyForWhatTheReinforcementsNearThePointLack) {
    // Starts at 0 so that the result holds nothing but the roles found. The soldiers add none.
    int32_t roles = 0;
    EXPECT_EQ(objetivo.PotenciaRefuerzos(punto, &roles), 5000);
    EXPECT_EQ(roles, ROL_CENTURION);
    punto.cualquierDistancia = true;
    EXPECT_EQ(objetivo.PotenciaRefuerzos(punto, nullptr), 6000);
    punto.cualquierDistancia = false;

    // The 5000 nearby exceed the maximum of 4000 and include the centurion, so nothing is lacking
    // and no need is recorded.
    objetivo.PedirRefuerzo(punto, 0, 4000, ROL_CENTURION);
    EXPECT_FALSE(objetivo.TieneNecesidades());

    // What is nearby is subtracted: 5500 - 5000 = 500 and 6000 - 5000 = 1000. Of the two roles the
    // centurion is already there, so the archer remains.
    objetivo.PedirRefuerzo(punto, 5500, 6000, ROL_CENTURION | ROL_ARQUERO);
    const CNecesidadRefuerzo* necesidad = Necesidad();
    ASSERT_NE(necesidad, nullptr);
    EXPECT_EQ(necesidad->GetTipo(), NECESIDAD_REFUERZO);
    EXPECT_EQ(necesidad->DarPotenciaMinima(), 500);
    EXPECT_EQ(necesidad->DarPotenciaMaxima(), 1000);
    EXPECT_EQ(necesidad->DarRoles(), ROL_ARQUERO);
    EXPECT_EQ(necesidad->DarIdObjetivo(), objetivo.DarId());
    EXPECT_FALSE(necesidad->DarSinPeticion());
    EXPECT_EQ(necesidad->DarPunto().x, 20.0f);

    // One pending need at a time.
    objetivo.PedirRefuerzo(punto, 0, 90000, 0);
    objetivo.PedirApoyo(CrearVector2D(1.0f, 1.0f), 10.0f, 100, 200, false);
    EXPECT_EQ(objetivo.DarNecesidades().size(), 1u);
    // The same pointer shows that the later calls neither replaced nor widened the pending need.
    EXPECT_EQ(Necesidad(), necesidad);

    // The planner makes no request yet: the need goes all the same.
    std::vector<CPeticion*> candidatas;
    // Converting empties the list, which lets the objective record a new need afterwards.
    objetivo.ConvertirNecesidades(&candidatas, nullptr);
    EXPECT_FALSE(objetivo.TieneNecesidades());
    EXPECT_TRUE(candidatas.empty());
}

TEST_F(RefuerzoTest, PowersAlreadyMetLeaveOneOrNothingButNoObjectiveAsksWhenItMayNot) {
    // Already more than the minimum: the need keeps asking for at least 1.
    objetivo.PedirRefuerzo(punto, 1000, 7000, 0);
    ASSERT_NE(Necesidad(), nullptr);
    // 1000 - 5000 would be negative and is raised to 1; the maximum is the plain difference, 7000
    // - 5000 = 2000.
    EXPECT_EQ(Necesidad()->DarPotenciaMinima(), 1);
    EXPECT_EQ(Necesidad()->DarPotenciaMaxima(), 2000);

    // This objective has no reinforcements, so the whole request would be lacking. The switch is
    // the one thing that stops it, for support as well as for reinforcements.
    CObjetivoPrueba callado;
    ASSERT_EQ(callado.Init(&Cerebro()), 0);
    CValorScript valores[2];
    valores[0].PonerTexto("PuedePedirRefuerzos");
    valores[1].PonerBool(false);
    ASSERT_EQ(callado.SetParam(valores, 2, nullptr, 0), 0);
    callado.PedirRefuerzo(punto, 1000, 7000, 0);
    callado.PedirApoyo(CrearVector2D(1.0f, 1.0f), 10.0f, 100, 200, false);
    EXPECT_FALSE(callado.TieneNecesidades());
}

TEST_F(ObjetivoTest, ASupportNeedLiftsTheHoldOfTheStrategysUnsettledObjectives) {
    auto* inquieto = Registrado();
    auto* asentado = Registrado();
    asentado->asentado = true;
    // Being in the brain's table is not enough: the hold is lifted on the objectives in the
    // strategy's own list.
    estrategia->AnyadirObjetivo(inquieto, false);
    estrategia->AnyadirObjetivo(asentado, false);

    objetivo.PedirApoyo(CrearVector2D(4.0f, 6.0f), 30.0f, 100, 800, true);
    ASSERT_TRUE(objetivo.TieneNecesidades());
    const auto* apoyo = static_cast<const CNecesidadApoyo*>(objetivo.DarNecesidades().front());
    EXPECT_EQ(apoyo->GetTipo(), NECESIDAD_APOYO);
    // With no other civilization set, the need serves the objective's own.
    EXPECT_EQ(apoyo->DarCivilizacionServida(), roma->DarIndice());
    EXPECT_FALSE(apoyo->DarSirveAOtraCivilizacion());
    EXPECT_EQ(apoyo->DarPotenciaMinima(), 100);
    EXPECT_EQ(apoyo->DarPotenciaMaxima(), 800);
    EXPECT_TRUE(apoyo->DarPrioritario());
    EXPECT_FALSE(apoyo->DarEsperarAlAcabar());
    // A hold of 0 means the unsettled objective can give up its troops to the support at once, not
    // after waiting out the count. A settled one decides by its free list, so its count is left
    // alone.
    EXPECT_EQ(inquieto->DarEsperaRetencion(), 0);
    EXPECT_EQ(asentado->DarEsperaRetencion(), kEsperaRetencion);
}

TEST_F(ObjetivoTest, AnAttackNeedWithoutTargetsIsNotKept) {
    // Without targets there is nothing to attack, and the call leaves no need behind. The next
    // call differs just in its target list.
    objetivo.CrearNecesidadGrupo(3, 100, 200, 400.0f, CrearVector2D(1.0f, 2.0f), nullptr);
    EXPECT_FALSE(objetivo.TieneNecesidades());
    const std::vector<int32_t> enemigas{Id(NuevaTropa(galia, 5.0f, 5.0f))};
    objetivo.CrearNecesidadGrupo(3, 100, 200, 400.0f, CrearVector2D(1.0f, 2.0f), &enemigas);
    ASSERT_TRUE(objetivo.TieneNecesidades());
    const auto* ataque =
        static_cast<const CNecesidadAtaqueTropas*>(objetivo.DarNecesidades().front());
    EXPECT_EQ(ataque->DarClave(), 3);
    EXPECT_EQ(ataque->DarObjetivos(), enemigas);
}

TEST_F(ObjetivoTest, ServingAnotherCivilizationRecordsTheTick) {
    // Moves the world's tick away from 0, so that the recorded tick can be told from the 0 that
    // means no service.
    for (int i = 0; i < 3; i++) mundo.Actualizar();
    objetivo.PonerCivilizacionServida(etruria->DarIndice());
    EXPECT_TRUE(objetivo.DarSirveAOtraCivilizacion());
    EXPECT_EQ(objetivo.DarCivilizacionServida(), etruria->DarIndice());
    EXPECT_EQ(objetivo.DarTickServicio(), mundo.DarTicks());
    // -1 clears the service, and its tick goes back to 0 with it.
    objetivo.PonerCivilizacionServida(-1);
    EXPECT_FALSE(objetivo.DarSirveAOtraCivilizacion());
    EXPECT_EQ(objetivo.DarTickServicio(), 0);

    // The two numbers are packed in one value, the second above the low 24 bits: (5, 2) is stored
    // as 2 * 16777216 + 5 = 33554437. Removing needs the same pair, and the first must fit in 24
    // bits or it would run into the second.
    objetivo.AnyadirApoyo(5, 2);
    objetivo.AnyadirApoyo(7, 1);
    EXPECT_EQ(objetivo.DarApoyos(), (std::vector<int32_t>{(2 << 24) | 5, (1 << 24) | 7}));
    objetivo.QuitarApoyo(5, 2);
    EXPECT_EQ(objetivo.DarApoyos(), std::vector<int32_t>{(1 << 24) | 7});
}

TEST_F(ObjetivoTest, ABuilderWithNothingToDoIsReportedAndLetGoAtTheNextStep) {
    CTropa* obrero = NuevaTropa(roma, 5.0f, 5.0f);
    objetivo.OrdenarConstruir(Id(obrero), "NADA_QUE_CONSTRUIR", CrearVector2D(10.0f, 10.0f));
    // An order for a handle that names no troop is dropped, so the builder list keeps just the
    // live one.
    objetivo.OrdenarConstruir(HandleMuerto(), "NADA_QUE_CONSTRUIR", CrearVector2D(10.0f, 10.0f));
    ASSERT_EQ(objetivo.DarConstructores(), std::vector<int32_t>{Id(obrero)});
    // The order gave the builder no action. That is what the next step notices: it reports the
    // builder through the hook and takes it off the list.
    ASSERT_EQ(DarAccionTropa(obrero), nullptr);
    objetivo.Update();
    EXPECT_TRUE(objetivo.DarConstructores().empty());
    EXPECT_EQ(objetivo.construidas, std::vector<int32_t>{Id(obrero)});
}

TEST_F(ObjetivoTest, TheCentreIsTheMeanOfTheLiveTroops) {
    CTropa* muerta = NuevaTropa(roma, 25.0f, 25.0f);
    objetivo.AnyadirTropas(
        {Id(NuevaTropa(roma, 4.0f, 6.0f)), Id(NuevaTropa(roma, 12.0f, 10.0f)), Id(muerta)});
    // No Update follows, so the dead handle is still in the list and the mean itself has to skip
    // it: (4 + 12) / 2 = 8 and (6 + 10) / 2 = 8. Counting it would give an x of about 13.7.
    mundo.DestruirTropa(muerta);
    TVector2D centro{};
    objetivo.CentroTropas(&centro);
    EXPECT_EQ(centro.x, 8.0f);
    EXPECT_EQ(centro.z, 8.0f);
}

// Troops asked of the troop manager: a unit worth 400 an entry (four soldiers of power 100) in
// the group "LINEA", a unit worth nothing, and a village registered for training.
class PeticionesObjetivoTest : public ObjetivoTest {
protected:
    void SetUp() override {
        ObjetivoTest::SetUp();
        // Must come before the power is read, since an entry's power covers all the soldiers it
        // trains: 4 * 100 = 400.
        soldado->incrementoEntrenamiento = 4;
        potencia = int32_t(DarPotenciaUnidad(soldado));
        centuria = BuscarDefUnidad("CENTURIA");
        ASSERT_NE(centuria, nullptr);
        // SOLDADO is the one unit put in the group, so requests by group and by unit end in the
        // same entries and cover each other.
        PonerEnGrupo("LINEA", "SOLDADO");
        linea = tiposTropa.BuscarGrupo("LINEA");
        gestor = Cerebro().DarGestorTropas();
        ASSERT_NE(gestor, nullptr);
        // The village is placed but not registered with the troop manager here. The tests that
        // need training do it themselves, so that one can check what happens without it.
        pueblo = prueba::AnyadirPueblo(&mundo, CrearVector2D(20.0f, 20.0f));
        ASSERT_NE(pueblo, nullptr);
    }
    // The requests made since the count was taken.
    std::vector<const TPeticionTropa*> Nuevas(size_t antes) const {
        std::vector<const TPeticionTropa*> nuevas;
        // Relies on the manager adding new requests at the end and removing none in between. The
        // pointers returned still belong to the manager.
        for (size_t i = antes; i < gestor->DarPeticiones().size(); i++) {
            nuevas.push_back(gestor->DarPeticiones()[i].get());
        }
        return nuevas;
    }

    // Power of one entry of soldado, that is, of a whole trained troop and not of one soldier.
    int32_t potencia = 0;
    TDefUnidad* centuria = nullptr;
    CGrupoTipoTropa* linea = nullptr;
    CGestorTropasIA* gestor = nullptr;
    CPueblo* pueblo = nullptr;
};

TEST_F(PeticionesObjetivoTest, OpenRequestsCountWhatIsStillToBeTrainedForTheObjective) {
    // The troop manager files requests of objectives its brain knows.
    CObjetivoPrueba* pide = Registrado();
    CObjetivoPrueba* ajeno = Registrado();
    // Creates an empty request and fills in its entries by hand. This skips the checks of the
    // asking methods, so no registered structure is needed.
    const auto Pedir = [&](const CObjetivo* objetivo, std::vector<TDefUnidad*> entradas) {
        TPeticionTropa* peticion =
            gestor->BuscarPeticionTropa(gestor->CrearPeticionTropa(objetivo->DarId(), -1));
        ASSERT_NE(peticion, nullptr);
        ASSERT_EQ(peticion->idObjetivo, objetivo->DarId());
        peticion->pendientes = std::move(entradas);
    };
    Pedir(pide, {soldado, centuria});
    Pedir(pide, {soldado});
    Pedir(ajeno, {soldado});

    int32_t cuenta = 0;
    // Two entries of soldado in two requests of this objective: 2 * 400 = 800. The entry of the
    // other objective must not be added.
    EXPECT_EQ(pide->ContarTropasTipo(soldado, &cuenta), 2 * potencia);
    EXPECT_EQ(cuenta, 2);
    EXPECT_EQ(pide->ContarTropasGrupo(linea, &cuenta), 2 * potencia);
    EXPECT_EQ(cuenta, 2);
    // The unit is worth nothing but its entry still counts, so power and number have to be read
    // separately.
    EXPECT_EQ(pide->ContarTropasTipo(centuria, &cuenta), 0);
    EXPECT_EQ(cuenta, 1);
    // A null group gives 0 and also resets the count left over from the call before.
    EXPECT_EQ(pide->ContarTropasGrupo(nullptr, &cuenta), 0);
    EXPECT_EQ(cuenta, 0);
}

TEST_F(PeticionesObjetivoTest, AskingForTroopsAddsWhatTheOpenRequestsLack) {
    gestor->RegistrarEstructura(pueblo->DarHandle(), nullptr);
    enum EPedido { POTENCIA_TIPO, CANTIDAD_TIPO, POTENCIA_GRUPO, CANTIDAD_GRUPO };
    // A power is rounded up to whole entries: 401 needs two of 400. By group, a power of exactly
    // 400 also gives two, so a sum that merely equals it does not end the request. Zero or
    // negative amounts return false and make no request.
    const struct {
        const char* caso;
        EPedido pedido;
        int32_t cantidad;
        bool sinPotencia;
        bool respuesta;
        size_t entradas;  // of the new request; none made when 0
    } casos[] = {
        {"one troop's power and 1", POTENCIA_TIPO, potencia + 1, false, true, 2},
        {"three troops", CANTIDAD_TIPO, 3, false, true, 3},
        {"the group for one troop's power", POTENCIA_GRUPO, potencia, false, true, 2},
        {"two troops of the group", CANTIDAD_GRUPO, 2, false, true, 2},
        // Its entries never add up: one entry, and the operation ends.
        {"a unit worth nothing", POTENCIA_TIPO, 5000, true, true, 1},
        {"no power", POTENCIA_TIPO, 0, false, false, 0},
        {"a negative number", CANTIDAD_GRUPO, -2, false, false, 0},
    };
    for (const auto& caso : casos) {
        // A new objective for each case, because open requests are counted per objective and those
        // of an earlier case would cover part of the next.
        CObjetivoPrueba* pide = Registrado();
        TDefUnidad* unidad = caso.sinPotencia ? centuria : soldado;
        const size_t antes = gestor->DarPeticiones().size();
        const int32_t k = pueblo->DarHandle();
        const bool respuesta =
            caso.pedido == POTENCIA_TIPO    ? pide->PedirPotenciaTipo(caso.cantidad, unidad, k)
            : caso.pedido == CANTIDAD_TIPO  ? pide->PedirCantidadTipo(caso.cantidad, unidad, k)
            : caso.pedido == POTENCIA_GRUPO ? pide->PedirPotenciaGrupo(caso.cantidad, linea, k)
                                            : pide->PedirCantidadGrupo(caso.cantidad, linea, k);
        EXPECT_EQ(respuesta, caso.respuesta) << caso.caso;
        const std::vector<const TPeticionTropa*> nuevas = Nuevas(antes);
        ASSERT_EQ(nuevas.size(), caso.entradas > 0 ? 1u : 0u) << caso.caso;
        // The refused cases made no request, so there is nothing to index below.
        if (nuevas.empty()) {
            continue;
        }
        EXPECT_EQ(nuevas[0]->idObjetivo, pide->DarId()) << caso.caso;
        EXPECT_EQ(nuevas[0]->idEstructura, k) << caso.caso;
        EXPECT_EQ(nuevas[0]->pendientes, std::vector<TDefUnidad*>(caso.entradas, unidad))
            << caso.caso;
    }
}

TEST_F(PeticionesObjetivoTest, WhatIsOnItsWayCountsFirst) {
    gestor->RegistrarEstructura(pueblo->DarHandle(), nullptr);
    CObjetivoPrueba* pide = Registrado();
    // -1 names no particular structure, and the request keeps it that way.
    ASSERT_TRUE(pide->PedirCantidadTipo(3, soldado, -1));
    // Taken after the first request, so that Nuevas shows just what the later calls add.
    size_t antes = gestor->DarPeticiones().size();
    // Three troops of 400 cover both: nothing new.
    EXPECT_TRUE(pide->PedirCantidadTipo(3, soldado, -1));
    EXPECT_TRUE(pide->PedirPotenciaTipo(3 * potencia, soldado, -1));
    // The open entries were asked for by unit but count for the group as well, since the unit
    // belongs to it. The answer is true although nothing is filed: it says that the amount is
    // covered.
    EXPECT_TRUE(pide->PedirCantidadGrupo(2, linea, -1));
    EXPECT_TRUE(Nuevas(antes).empty());
    // Five troops: a request for the two missing.
    EXPECT_TRUE(pide->PedirCantidadTipo(5, soldado, -1));
    const std::vector<const TPeticionTropa*> nuevas = Nuevas(antes);
    ASSERT_EQ(nuevas.size(), 1u);
    // 5 wanted - 3 on their way = 2.
    EXPECT_EQ(nuevas[0]->pendientes.size(), 2u);
    EXPECT_EQ(nuevas[0]->idEstructura, -1);
}

TEST_F(PeticionesObjetivoTest, NothingIsAskedWithoutATrainingStructureOrWhatTheSideMayTrain) {
    CObjetivoPrueba* pide = Registrado();
    // Tries the four ways of asking, with amounts that would be valid, and checks that none files
    // a request. It runs under two different obstacles.
    const auto TodasFallan = [&](const char* caso) {
        const size_t antes = gestor->DarPeticiones().size();
        EXPECT_FALSE(pide->PedirPotenciaTipo(potencia, soldado, -1)) << caso;
        EXPECT_FALSE(pide->PedirCantidadTipo(1, soldado, -1)) << caso;
        EXPECT_FALSE(pide->PedirPotenciaGrupo(potencia, linea, -1)) << caso;
        EXPECT_FALSE(pide->PedirCantidadGrupo(1, linea, -1)) << caso;
        EXPECT_TRUE(Nuevas(antes).empty()) << caso;
    };
    TodasFallan("no structure registered");
    gestor->RegistrarEstructura(pueblo->DarHandle(), nullptr);
    // The structure is registered by now, so the null unit or group is the reason for the refusal.
    EXPECT_FALSE(pide->PedirCantidadTipo(1, nullptr, -1));
    EXPECT_FALSE(pide->PedirCantidadGrupo(1, nullptr, -1));
    // A unit that needs more honour than the side has cannot be trained now.
    soldado->puntosHonor = 1000;
    // The structure stays registered, so honour is the obstacle here. The group fails too because
    // its one unit cannot be trained.
    TodasFallan("a unit the side may not train");
}

TEST_F(ObjetivoTest, TheRecordComesBackWithItsTroopsNeedsAndTheIdCounter) {
    CTropa* tropa = NuevaTropa(roma, 5.0f, 5.0f);
    objetivo.AnyadirTropa(Id(tropa), nullptr);
    objetivo.AnyadirRefuerzo(41);
    objetivo.AnyadirApoyo(3, 1);
    objetivo.asentado = true;
    objetivo.libres = {{tropa, 1.5f}};
    std::vector<int32_t> copia;
    objetivo.CopiarTropasLibres(&copia, true);
    TPuntoRefuerzo punto;
    punto.x = 7.5f;
    punto.zona = 4;
    objetivo.PedirRefuerzo(punto, 100, 300, ROL_EXPLORADOR);
    // Brings the tick count to 1, so that the loaded value differs from that of a new objective.
    objetivo.Update();
    // Init of the second objective advances the counter past this value. The load has to bring it
    // back, and must also replace the id that Init gave with the saved one.
    const int32_t contador = SiguienteIdObjetivo();
    const prueba::TBytesArchivo bytes = Guardar(&objetivo);

    CObjetivoPrueba otro;
    ASSERT_EQ(otro.Init(&Cerebro()), 0);
    ASSERT_EQ(Cargar(&otro, bytes), 0);
    EXPECT_EQ(SiguienteIdObjetivo(), contador);
    EXPECT_EQ(otro.DarId(), objetivo.DarId());
    EXPECT_EQ(otro.DarTropas(), objetivo.DarTropas());
    EXPECT_EQ(otro.DarRefuerzos(), std::vector<int32_t>{41});
    EXPECT_EQ(otro.DarTicks(), 1);
    ASSERT_EQ(otro.DarNecesidades().size(), 1u);
    // The loaded need has to be tied to the brain again.
    EXPECT_EQ(otro.DarNecesidades().front()->DarCerebro(), &Cerebro());
    EXPECT_TRUE(otro.EstaActivo());
    // Saving again and comparing bytes covers the saved fields that the checks above do not name.
    EXPECT_EQ(Guardar(&otro), bytes);

    // Counts far beyond the bytes left, and a need of an unknown type, fail the load.
    const size_t cuentaTropas = 4 + 2 + 4 + 4 + 4 * 3 + 4 + 4 * 4;
    prueba::TBytesArchivo enorme = bytes;
    // 268435456 handles of four bytes would take 1 GiB. The load must reject the count against
    // what is left in the file before reserving room for it.
    const int32_t mucho = 0x10000000;
    // memcpy because offset 46 is not aligned for an int32_t.
    std::memcpy(&enorme[cuentaTropas], &mucho, 4);
    EXPECT_EQ(Cargar(&otro, enorme), 1);
    const size_t tipoNecesidad = cuentaTropas + 8 + 4 + 4 + 1;
    prueba::TBytesArchivo extranya = bytes;
    // A type that no need has, so the loader cannot create an object for it and must stop.
    const int32_t tipo = 4;
    std::memcpy(&extranya[tipoNecesidad], &tipo, 4);
    EXPECT_EQ(Cargar(&otro, extranya), 1);
    // A null archive is reported as a failure with 1.
    EXPECT_EQ(objetivo.Serializar(nullptr, &contexto), 1);

    // A record cut short after its needs fails; the objective that read them still frees them
    // (the leak checker at exit shows one it did not).
    {
        CObjetivoPrueba cortado;
        // Drops just the last byte, so all that comes before it, the needs included, is read
        // before the failure. An objective that failed to load must not become active.
        EXPECT_NE(Cargar(&cortado, prueba::TBytesArchivo(bytes.begin(), bytes.end() - 1)), 0);
        EXPECT_FALSE(cortado.EstaActivo());
    }
}

}  // namespace
