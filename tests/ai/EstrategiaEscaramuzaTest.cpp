// The skirmish strategy on the behaviour world: Etruria (index 2) is the computer player, Roma
// its human ally and Galia their enemy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/objectives/Necesidades.h"
#include "ai/objectives/Objetivo.h"
#include "ai/objectives/ObjetivoInterno.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/EstrategiaEscaramuza.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "orders/Aleatorio.h"
#include "structures/Pueblo.h"
#include "tests/ai/EstrategiaPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// A village of the village kind, as a map's village definition makes it.
class CPuebloPrueba : public CPueblo {
public:
    // The kind is set after Init and whatever Init returns; the result is passed on so that the
    // caller can check it for 0.
    int Iniciar(CMundo* mundo) {
        const int resultado = Init(mundo);
        PonerTipoEstructura(PUEBLO);
        return resultado;
    }
};

// A support that counts its start steps.
class CApoyoContado : public CObjetivoInterno {
public:
    // Only counts and does not run the base step, unlike Comenzar, which counts and then does the
    // base's work, so an objective of this type still starts normally.
    void Preparar() override { preparaciones++; }
    void Comenzar() override {
        comienzos++;
        CObjetivoInterno::Comenzar();
    }
    // Tests compare both counters before and after a step, so whatever adding the objective to a
    // strategy has already counted does not matter.
    int preparaciones = 0;
    int comienzos = 0;
};

class EstrategiaEscaramuzaTest : public EstrategiaPrueba {
protected:
    // A support need at a corner of the map, which no troop can serve.
    static CNecesidadApoyo* NecesidadApoyo(CEstrategia* estrategia) {
        // The strategy must have gone through Init first, because the need is tied to its brain
        // here. A failed Init is reported but does not stop the test, so the need is returned
        // either way; callers pass it on to AnyadirNecesidad.
        auto* necesidad = new CNecesidadApoyo;
        EXPECT_EQ(necesidad->Init(estrategia->DarCerebro(), false, -1, -1,
                                  CrearVector2D(1.0f, 1.0f), 5.0f, 0, 100, false, false),
                  0);
        return necesidad;
    }

    // A standing free village of the world, in the map's village list and its sector.
    CPueblo* Pueblo(float x, float z) {
        // Position and centre are set before the village is put in its sector: that call receives
        // nothing but the village, so any place it uses has to be there already. The two
        // coordinates lie on the map plane, with height 0.
        auto* pueblo = new CPuebloPrueba;
        EXPECT_EQ(pueblo->Iniciar(&mundo), 0);
        pueblo->PonerPosicion3D(CrearVector3(x, 0.0f, z));
        pueblo->PonerCentro(CrearVector2D(x, z));
        pueblo->PonerVida(100);
        EXPECT_GT(mundo.DarMapa().AnyadirPueblo(pueblo), 0);
        mundo.DarMapa().AnyadirEstructuraASector(pueblo);
        // Registers the village under its handle. Success is 0 here, whereas AnyadirPueblo above
        // answers with a positive number.
        EXPECT_EQ(mundo.DarIdsEstructuras().Insertar(pueblo->DarHandle(), -1), 0);
        // Roma and Etruria's player has seen it standing.
        pueblo->PonerVista(etruria->DarJugador(), kEstructuraVista, 100);
        return pueblo;
    }
};

// --- timing ---

TEST_F(EstrategiaEscaramuzaTest, TheRulesRunAtTheStartThenStaggeredByIndexThenEvery31Ticks) {
    // The expected schedule below, with its first regular planning at update 9, holds for this
    // player index only.
    ASSERT_EQ(etruria->DarIndice(), 2);
    auto* estrategia = new CEstrategiaEscaramuza;
    ASSERT_EQ(estrategia->Init(&mundo, nullptr, kModoEscaramuzaNormal), 0);
    etruria->PonerEstrategia(estrategia, 1);
    // A planning serves the waiting needs: an emptied need list tells that it ran.
    std::vector<int> planificadas;
    // An empty list proves a planning only because conNecesidad has made sure of a waiting need
    // just before each step.
    const auto anotar = [&](int update) {
        if (estrategia->DarNecesidades().empty()) {
            planificadas.push_back(update);
        }
    };
    // Adds a need only when none waits, so updates without a planning leave a single need in the
    // list instead of piling up more.
    const auto conNecesidad = [&] {
        if (estrategia->DarNecesidades().empty()) {
            estrategia->AnyadirNecesidad(NecesidadApoyo(estrategia));
        }
    };
    // Has to come before the brain starts: with no need waiting, the list would be empty anyway
    // and update 0 would be noted even if nothing had been planned.
    conNecesidad();
    estrategia->IniciarCerebro();
    anotar(0);
    for (int update = 1; update <= 200; ++update) {
        conNecesidad();
        estrategia->Update();
        anotar(update);
    }
    // Gives 0, 9, 40, 71, 102, 133, 164 and 195; the next one, 226, lies beyond the 200 updates
    // run.
    std::vector<int> esperadas{0};
    for (int update = 9; update <= 200; update += 31) {
        esperadas.push_back(update);
    }
    EXPECT_EQ(planificadas, esperadas);
}

TEST_F(EstrategiaEscaramuzaTest, InactiveRulesNeverPlan) {
    auto* estrategia = new CEstrategiaEscaramuza;
    ASSERT_EQ(estrategia->Init(&mundo, nullptr, kModoEscaramuzaNormal), 0);
    // Switched off before the brain starts, since active rules already plan at that moment and
    // would use up the need.
    estrategia->PonerReglasActivas(false);
    etruria->PonerEstrategia(estrategia, 1);
    estrategia->AnyadirNecesidad(NecesidadApoyo(estrategia));
    estrategia->IniciarCerebro();
    // Forty updates reach both the 9th and the 40th, where the timing test sees this player plan
    // with active rules, so the need survives two regular plannings as well as the start.
    for (int update = 0; update < 40; ++update) {
        estrategia->Update();
    }
    EXPECT_EQ(estrategia->DarNecesidades().size(), 1u);
}

TEST_F(EstrategiaEscaramuzaTest, WithNothingChosenNoObjectiveIsMade) {
    auto* estrategia = Estrategia<CEstrategiaEscaramuza>(etruria);
    // Gives the player a troop, so that the empty objective list cannot be put down to having
    // nobody to send.
    NuevaTropa(etruria, 10.0f, 10.0f);
    for (int update = 0; update < 40; ++update) {
        estrategia->Update();
    }
    EXPECT_TRUE(estrategia->DarObjetivos().empty());
}

TEST_F(EstrategiaEscaramuzaTest, AChosenRenewalRestartsItsObjectivesHoldAndCreatesNothing) {
    // Generic over the objective type because it reads preparaciones and comienzos, which both
    // objectives passed below must offer. The strategy must hold that objective and no other, as
    // the size check demands.
    const auto comprobar = [&](CEstrategiaEscaramuza* estrategia, auto* objetivo) {
        // Neither settled nor waiting: the objective asks to be renewed, the only candidate.
        objetivo->PonerEsperaRetencion(0);
        const int preparaciones = objetivo->preparaciones;
        const int comienzos = objetivo->comienzos;
        // A known seed makes a random draw visible: if Planificar drew a number to choose among
        // candidates, the seed would no longer be 7.
        PonerSemillaAleatorio(7);

        std::vector<CObjetivo*> nuevos;
        // Planning is called directly instead of through Update, so the 31-tick schedule plays no
        // part in the result.
        estrategia->DarReglas()->Planificar(&nuevos);
        EXPECT_EQ(DarSemillaAleatorio(), 7u) << "one candidate needs no draw";
        EXPECT_EQ(objetivo->DarEsperaRetencion(), kEsperaRetencion);
        EXPECT_TRUE(nuevos.empty());
        // A failed ASSERT leaves only this lambda, not the test, and then skips the removal of the
        // strategy at its end.
        ASSERT_EQ(estrategia->DarObjetivos().size(), 1u);
        EXPECT_EQ(estrategia->DarObjetivos()[0], objetivo);
        EXPECT_EQ(objetivo->preparaciones, preparaciones);
        EXPECT_EQ(objetivo->comienzos, comienzos);
        // Takes the strategy off the player so that the next block starts with a new one; neither
        // pointer is used after this.
        etruria->PonerEstrategia(nullptr, 1);
    };
    {
        SCOPED_TRACE("zone attack");
        auto* estrategia = Estrategia<CEstrategiaEscaramuza>(etruria);
        comprobar(estrategia, Objetivo(estrategia, OBJETIVO_ATACAR_ZONA2));
    }
    {
        SCOPED_TRACE("support");
        auto* estrategia = Estrategia<CEstrategiaEscaramuza>(etruria);
        auto* apoyo = new CApoyoContado;
        ASSERT_EQ(apoyo->Init(estrategia->DarCerebro(), etruria->DarIndice(), -1,
                              CrearVector2D(10.0f, 10.0f), false),
                  0);
        estrategia->AnyadirObjetivo(apoyo, true);
        comprobar(estrategia, apoyo);
    }
}

TEST_F(EstrategiaEscaramuzaTest, TheBrainGetsTheRuleSetAndTheForcePairItsOptions) {
    // The expected difficulty is the mode plus one, and the three attack options are expected in
    // modes 1 and 2 but not in mode 0.
    const struct {
        int32_t modo;
        bool opciones;
        int32_t dificultad;
    } casos[] = {{0, false, 1}, {1, true, 2}, {2, true, 3}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.modo);
        auto* estrategia = new CEstrategiaEscaramuza;
        ASSERT_EQ(estrategia->Init(&mundo, nullptr, caso.modo), 0);
        etruria->PonerEstrategia(estrategia, 1);
        estrategia->IniciarCerebro();
        EXPECT_EQ(estrategia->DarDificultad(), caso.dificultad);
        EXPECT_EQ(estrategia->DarCerebro()->DarReglas(), estrategia->DarReglas());
        ASSERT_NE(estrategia->DarReglas()->DarMotor(), nullptr);
        const CParejaBandosGrupo* pareja = estrategia->DarCerebro()->DarParejaBandos();
        ASSERT_NE(pareja, nullptr);
        // The three options are expected to go together: all set or all clear, as the mode
        // decides.
        for (uint32_t bit : {PAREJA_ATAQUE_CONJUNTO, PAREJA_ATACAR_CORRIENDO,
                             PAREJA_ATAQUE_SELECTIVO}) {
            EXPECT_EQ(pareja->TieneOpcion(bit), caso.opciones) << bit;
        }
        // Combat readiness and its reserve bit do not follow the mode: both are expected in all
        // three cases.
        EXPECT_TRUE(pareja->DarCombateListo());
        EXPECT_NE(pareja->DarBitsReserva() & PAREJA_GRUPO_COMBATE_LISTO, 0u);
        etruria->PonerEstrategia(nullptr, 1);
    }
}

// --- notices ---

enum class TCercaAviso { Nada, EnemigoCerca, EnemigoLejos, Pueblo, AliadoLuchando };

// One row of the table: what stands near the point, the value given to ConquistarPuebloPorAviso,
// and the need that must come out. esperarAlAcabar is compared only for support needs, so its
// value in the conquest row has no effect.
struct TCasoAviso {
    const char* nombre;
    TCercaAviso cerca;
    bool conquistarPorAviso;
    int32_t tipoNecesidad;
    bool esperarAlAcabar;
};

class AvisoEscaramuzaTest : public EstrategiaEscaramuzaTest,
                            public ::testing::WithParamInterface<TCasoAviso> {};

TEST_P(AvisoEscaramuzaTest, ANoticeIsAnsweredByWhatIsNearThePoint) {
    const TCasoAviso& caso = GetParam();
    const TVector2D punto = CrearVector2D(12.0f, 12.0f);
    CPueblo* pueblo = nullptr;
    if (caso.cerca == TCercaAviso::Pueblo || caso.cerca == TCercaAviso::AliadoLuchando) {
        // Three units from the point. The variable stays null in the other cases, which is why
        // only a row with a village may expect a conquest need.
        pueblo = Pueblo(punto.x + 3.0f, punto.z);
    }
    if (caso.cerca == TCercaAviso::EnemigoCerca) {
        NuevaTropa(galia, punto.x + 5.0f, punto.z);
    } else if (caso.cerca == TCercaAviso::EnemigoLejos) {
        // Sixteen units away, just past the distance of 15 in the case's name, while the near
        // enemy above stands at 5.
        NuevaTropa(galia, punto.x + 16.0f, punto.z);
    } else if (caso.cerca == TCercaAviso::AliadoLuchando) {
        // Romans at (12, 16) and Gauls at (13, 16), about four units from the point. The fight is
        // set at both levels: the troop is ordered to attack and its first unit gets an enemy unit
        // as target.
        CTropa* romanos = NuevaTropa(roma, punto.x, punto.z + 4.0f);
        CTropa* galos = NuevaTropa(galia, punto.x + 1.0f, punto.z + 4.0f);
        ASSERT_TRUE(romanos && galos);
        romanos->DarComportamiento()->Atacar(galos->DarHandle(), true);
        romanos->DarUnidad(0)->DarComportamiento()->PonerObjetivo(
            galos->DarUnidad(0)->DarHandle());
    }
    auto* estrategia = Estrategia<CEstrategiaEscaramuza>(etruria);
    // The name and its value are two separate entries, hence the count of 2 given to SetParam.
    const std::vector<CValorScript> valores =
        Valores({"ConquistarPuebloPorAviso", caso.conquistarPorAviso});
    char error[64] = {};
    ASSERT_EQ(estrategia->SetParam(valores.data(), 2, error, sizeof(error)), 0) << error;

    estrategia->RecibirAviso(roma, punto);
    ASSERT_EQ(estrategia->DarNecesidades().size(), 1u);
    const CNecesidadTropas* necesidad = estrategia->DarNecesidades()[0];
    // Stops the test on a wrong kind, because the casts below rely on it.
    ASSERT_EQ(necesidad->GetTipo(), caso.tipoNecesidad);
    EXPECT_TRUE(necesidad->DarSirveAOtraCivilizacion());
    EXPECT_EQ(necesidad->DarCivilizacionServida(), roma->DarIndice());
    EXPECT_EQ(necesidad->DarIdObjetivo(), -1);
    if (caso.tipoNecesidad == NECESIDAD_CONQUISTA) {
        EXPECT_EQ(static_cast<const CNecesidadConquista*>(necesidad)->DarIdPueblo(),
                  pueblo->DarHandle());
    } else {
        const auto* apoyo = static_cast<const CNecesidadApoyo*>(necesidad);
        EXPECT_EQ(apoyo->DarEsperarAlAcabar(), caso.esperarAlAcabar);
        EXPECT_EQ(apoyo->DarPunto().x, punto.x);
        EXPECT_EQ(apoyo->DarDistanciaMaxima(), 1000.0f);
        // The power limits are compared with the strategy's own attitude, so the test holds
        // whatever numbers that attitude carries.
        EXPECT_EQ(apoyo->DarPotenciaMinima(), estrategia->DarActitud()->potMinApoyoAliado);
        EXPECT_EQ(apoyo->DarPotenciaMaxima(), estrategia->DarActitud()->potMaxApoyoAliado);
    }
}

// The rows work in contrast. An enemy at 5 units turns off the wait at the end, one at 16 does
// not. A free village brings a conquest only with the setting on, and with the notifier fighting
// beside it the answer is support even then.
INSTANTIATE_TEST_SUITE_P(
    Casos, AvisoEscaramuzaTest,
    ::testing::Values(
        TCasoAviso{"NothingNear", TCercaAviso::Nada, true, NECESIDAD_APOYO, true},
        TCasoAviso{"AnEnemyNear", TCercaAviso::EnemigoCerca, true, NECESIDAD_APOYO, false},
        TCasoAviso{"AnEnemyBeyond15", TCercaAviso::EnemigoLejos, true, NECESIDAD_APOYO, true},
        TCasoAviso{"AFreeVillageConquerOn", TCercaAviso::Pueblo, true, NECESIDAD_CONQUISTA,
                   false},
        TCasoAviso{"AFreeVillageConquerOff", TCercaAviso::Pueblo, false, NECESIDAD_APOYO, true},
        TCasoAviso{"TheNotifierFightingByAVillage", TCercaAviso::AliadoLuchando, true,
                   NECESIDAD_APOYO, false}),
    [](const ::testing::TestParamInfo<TCasoAviso>& info) { return info.param.nombre; });

TEST_F(EstrategiaEscaramuzaTest, ANoticeFromAComputerPlayerIsIgnored) {
    auto* estrategia = Estrategia<CEstrategiaEscaramuza>(etruria);
    // Having a strategy of its own is what makes Roma a computer player here. The next test sends
    // the same notice without one, and there the wait of 40 drops to 0.
    Estrategia<CEstrategiaEscaramuza>(roma);
    CObjetivo* objetivo = Objetivo(estrategia);
    objetivo->PonerEsperaRetencion(40);
    estrategia->RecibirAviso(roma, CrearVector2D(15.0f, 15.0f));
    EXPECT_TRUE(estrategia->DarNecesidades().empty());
    EXPECT_EQ(objetivo->DarEsperaRetencion(), 40);
}

TEST_F(EstrategiaEscaramuzaTest, AHumanNoticeEndsTheRetentionWaitOfObjectivesNotSettled) {
    auto* estrategia = Estrategia<CEstrategiaEscaramuza>(etruria);
    CObjetivo* objetivo = Objetivo(estrategia);
    objetivo->PonerEsperaRetencion(40);
    // Precondition of the case: the wait is expected to end for objectives that are not settled.
    ASSERT_FALSE(objetivo->EstaAsentado());
    estrategia->RecibirAviso(roma, CrearVector2D(15.0f, 15.0f));
    EXPECT_EQ(objetivo->DarEsperaRetencion(), 0);
}

// Two hostile sides near a free village: the stronger holds it unless the other comes close.
struct TCasoDuenyo {
    // Power counts 100 for each soldier. A false romaDuenya means that nobody holds the village,
    // not that Galia does.
    int32_t potenciaRoma;
    int32_t potenciaGalia;
    bool romaDuenya;
};

class DuenyoPuebloTest : public EstrategiaEscaramuzaTest,
                         public ::testing::WithParamInterface<TCasoDuenyo> {
protected:
    // Troops of ten soldiers (1000 power) and one of the rest, in a column at x.
    void Fuerza(CCivilizacion* civilizacion, float x, int32_t potencia) {
        // A power of 5500 makes five troops of ten soldiers and a sixth of five, at z from 10 to
        // 15. Zero makes none. Use multiples of 100, since the division drops the rest.
        for (int i = 0; potencia > 0; ++i, potencia -= 1000) {
            NuevaTropa(civilizacion, x, 10.0f + static_cast<float>(i),
                       std::min<int32_t>(potencia, 1000) / 100);
        }
    }
};

TEST_P(DuenyoPuebloTest, AVillageContestedByTwoHostileSidesHasNoOwner) {
    const TCasoDuenyo& caso = GetParam();
    CPueblo* pueblo = Pueblo(15.0f, 15.0f);
    // The columns stand three units to either side of the village. Even the longest, ten troops
    // from z 10 to 19, stays within six units of it, so all the power given counts as near.
    Fuerza(roma, 12.0f, caso.potenciaRoma);
    Fuerza(galia, 18.0f, caso.potenciaGalia);
    auto* estrategia = Estrategia<CEstrategiaEscaramuza>(etruria);
    EXPECT_EQ(estrategia->DarDuenyoPueblo(pueblo), caso.romaDuenya ? roma : nullptr);
}

// In the second row 4000 is less than half of 10000 and trails by 6000, so Roma holds the village.
// In the third 2000 is also less than half of 6000, but trails by only 4000, so nobody does.
INSTANTIATE_TEST_SUITE_P(Casos, DuenyoPuebloTest,
                         ::testing::Values(TCasoDuenyo{10000, 5500, false},  // at least half
                                           TCasoDuenyo{10000, 4000, true},   // neither rule
                                           TCasoDuenyo{6000, 2000, false},   // within 5000
                                           TCasoDuenyo{400, 0, true},        // alone
                                           TCasoDuenyo{0, 0, false}));       // nobody near

TEST_F(EstrategiaEscaramuzaTest, AVillagesOwnerOrGarrisonHoldsItWhateverIsNear) {
    CPueblo* pueblo = Pueblo(15.0f, 15.0f);
    // The garrison enters before the Romans arrive. Three Roman troops of ten then stand within
    // six units, and the answer must still be the side inside.
    pueblo->EntrarTropa(NuevaTropa(galia, 15.0f, 15.0f)->DarHandle());
    for (float z : {10.0f, 11.0f, 12.0f}) {
        NuevaTropa(roma, 12.0f, z, 10);
    }
    auto* estrategia = Estrategia<CEstrategiaEscaramuza>(etruria);
    EXPECT_EQ(estrategia->DarDuenyoPueblo(pueblo), galia);
}

// --- villages and troops handed over ---

TEST_F(EstrategiaEscaramuzaTest, AHandedVillageGetsOneConquestAndNoSecond) {
    CPueblo* libre = Pueblo(8.0f, 8.0f);
    CPueblo* tomado = Pueblo(20.0f, 20.0f);
    auto* estrategia = Estrategia<CEstrategiaEscaramuza>(etruria);
    CMemoriaIA* memoria = estrategia->DarMemoria();
    ASSERT_NE(memoria, nullptr);
    // The memory must already know the village, because the claims checked at the end are looked
    // up through its memory element.
    ASSERT_NE(memoria->DarElemento(libre->DarHandle()), nullptr);
    estrategia->RecibirEstructuras({tomado});
    ASSERT_EQ(estrategia->DarObjetivos().size(), 1u);
    CObjetivo* existente = estrategia->DarObjetivos()[0];

    // The village tomado is handed over a second time together with a new one: the count may rise
    // by one only, and the first objective must keep its place.
    estrategia->RecibirEstructuras({libre, tomado});
    ASSERT_EQ(estrategia->DarObjetivos().size(), 2u);
    EXPECT_EQ(estrategia->DarObjetivos()[0], existente);
    for (CPueblo* pueblo : {tomado, libre}) {
        // Each conquest must be reachable in two ways, as a claim on the village's memory element
        // and by its id through the brain.
        CObjetivo* conquista =
            memoria->DarElemento(pueblo->DarHandle())->DarReclamoDeTipo(OBJETIVO_CONQUISTA_PUEBLO2);
        ASSERT_NE(conquista, nullptr);
        EXPECT_EQ(conquista->DarIdPueblo(), pueblo->DarHandle());
        EXPECT_EQ(estrategia->DarCerebro()->BuscarObjetivo(conquista->DarId()), conquista);
    }
}

TEST_F(EstrategiaEscaramuzaTest, ACivilizationHandsItsTroopsAndVillagesToASkirmishPlayer) {
    CPueblo* pueblo = Pueblo(20.0f, 20.0f);
    CTropa* guarnicion = NuevaTropa(roma, 20.0f, 20.0f);
    CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
    ASSERT_TRUE(guarnicion && tropa);
    // Pueblo() sets no owner, so it is this garrison that makes the village Roma's to hand over.
    pueblo->EntrarTropa(guarnicion->DarHandle());
    auto* estrategia = Estrategia<CEstrategiaEscaramuza>(etruria);
    CGestorTropasIA* gestor = estrategia->DarGestorTropas();
    ASSERT_NE(gestor, nullptr);

    roma->CederEstructuras(etruria);
    roma->CederTropas(etruria);
    EXPECT_EQ(tropa->DarCivilizacion(), etruria);
    // A null objective alone would not show that the manager knows the troop; the flag does, so
    // the two together mean held but unassigned.
    bool encontrada = false;
    EXPECT_EQ(gestor->DarObjetivoDeTropa(tropa->DarHandle(), &encontrada), nullptr);
    EXPECT_TRUE(encontrada) << "taken into the manager free";
    ASSERT_EQ(estrategia->DarObjetivos().size(), 1u);
    EXPECT_EQ(estrategia->DarObjetivos()[0]->DarIdPueblo(), pueblo->DarHandle());
}

// --- the record ---

TEST_F(EstrategiaEscaramuzaTest, TheRecordKeepsTheRuleSetAndRebuildsItOnLoad) {
    auto* estrategia = Estrategia<CEstrategiaEscaramuza>(etruria);
    // Twelve updates go past the 9th, where the timing test sees this player plan, so the saved
    // countdown is one already running towards the next planning.
    for (int update = 0; update < 12; ++update) {
        estrategia->Update();
    }
    const prueba::TBytesArchivo bytes = Guardar(estrategia);
    ReiniciarContadorObjetivos();

    // Neither Init nor a mode is given to this strategy, so the mode, rules and countdown checked
    // below must come from the load. It also belongs to another player than the one saved.
    auto* leida = new CEstrategiaEscaramuza;
    galia->PonerEstrategia(leida, 1);
    ASSERT_EQ(Cargar(leida, galia, bytes), 0);
    EXPECT_EQ(leida->DarCuentaAtras(), estrategia->DarCuentaAtras());
    EXPECT_EQ(leida->DarModo(), kModoEscaramuzaNormal);
    EXPECT_TRUE(leida->DarReglasActivas());
    ASSERT_NE(leida->DarReglas(), nullptr);
    EXPECT_TRUE(leida->DarReglas()->EstaInicializada());
    EXPECT_NE(leida->DarReglas()->DarMotor(), nullptr);
    EXPECT_EQ(leida->DarCerebro()->DarReglas(), leida->DarReglas());
    // Saving again and comparing the bytes also covers recorded values that have no check of their
    // own above.
    EXPECT_EQ(Guardar(leida), bytes);
}

TEST_F(EstrategiaEscaramuzaTest, ARecordCutInsideTheRuleSetFailsTheLoad) {
    auto* estrategia = Estrategia<CEstrategiaEscaramuza>(etruria);
    prueba::TBytesArchivo bytes = Guardar(estrategia);
    // Keeps the subtraction below from wrapping around, as the size is unsigned.
    ASSERT_GT(bytes.size(), 12u);
    bytes.resize(bytes.size() - 12);
    auto* leida = new CEstrategiaEscaramuza;
    galia->PonerEstrategia(leida, 1);
    // Any result other than 0 counts as a failed load; the test does not depend on a particular
    // error code.
    EXPECT_NE(Cargar(leida, galia, bytes), 0);
}

}  // namespace
