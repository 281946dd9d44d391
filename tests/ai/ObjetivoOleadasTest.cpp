// The wave base and its periodic timer: when waves go, how they are composed from the reserve,
// attractable objectives and source groups, the period keywords, the parameters every wave tactic
// gets, troops that split inside a wave, and what a finished wave gives back.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/objectives/ObjetivoOleadas.h"
#include "ai/strategies/RegistroGrupos.h"
#include "ai/tactics/TacticaMantenerPosicion.h"
#include "script/HandleMundo.h"
#include "script/MundoScriptJuego.h"
#include "tests/ai/ObjetivosTacticaPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"

namespace {

// Waves at the periodic timer, each held by a position tactic numbered from 0.
class COleadasPrueba : public CObjetivoOleadasPeriodicas {
public:
    int32_t GetTipo() const override { return OBJETIVO_PATRULLA_OLEADAS_PERIODICAS; }
    // The order matters: a failed Init returns before any troop is taken or any id used up; then
    // the troops pass to the tactic, the stored script parameters reach it, it starts, and
    // AnyadirOleada takes ownership under the next id.
    void LanzarOleada(CLista<int32_t>* tropas) override {
        CObjetivoOleadasPeriodicas::LanzarOleada(tropas);
        auto tactica = std::make_unique<CTacticaMantenerPosicion>();
        ASSERT_EQ(tactica->Init(DarCerebro(), nullptr, 0, false), 0);
        TomarTropasOleada(*tropas, tactica.get());
        AplicarParametrosTacticas(tactica.get());
        tactica->Start();
        AnyadirOleada(siguiente++, std::move(tactica));
    }
    // Ids go up by one per wave and are not given out again, so the second wave is number 1 even
    // when wave 0 is gone.
    int32_t siguiente = 0;
};

// Builds small wave objectives whose minimum power is worked out from the troops in the test, so
// that the number of troops a wave needs is known beforehand. Tests either let Pasos reach a
// check, which comes every 15 steps with periods of 0, or call ComponerOleada directly to look at
// the choice without launching.
class ObjetivoOleadasTest : public ObjetivosTacticaPrueba {
protected:
    // Waves of that minimum power, launched at every check (periods 0).
    COleadasPrueba* Oleadas(int32_t potencia, uint32_t periodoMin = 0, uint32_t periodoMax = 0) {
        auto* oleadas = Registrar(new COleadasPrueba);
        EXPECT_EQ(oleadas->Init(cerebro, potencia, 0, periodoMin, periodoMax), 0);
        // The objective is started before any troop or step reaches it; Registrar has already
        // handed it to the base fixture, which deletes it.
        oleadas->Comenzar();
        return oleadas;
    }
    int Parametro(CObjetivo* objetivo, std::initializer_list<prueba::TArgumentoScript> valores) {
        const std::vector<CValorScript> script = prueba::ValoresScript(valores);
        mensaje[0] = '\0';
        return objetivo->SetParam(script.data(), static_cast<int>(script.size()), mensaje,
                                  sizeof mensaje);
    }
    static bool EnReserva(const CObjetivoOleadas* oleadas, const CTropa* tropa) {
        return oleadas->DarReserva().Buscar(tropa->DarHandle()) != nullptr;
    }
    static const CTactica* Tactica(const CObjetivoOleadas* oleadas, size_t i) {
        // at() throws when there is no wave i, so a wrong index ends the test instead of reading
        // past the end.
        return oleadas->DarOleadas().at(i)->tactica.get();
    }
    void EnGrupo(CTropa* tropa, const char* grupo) {
        mundo.DarDatosIA()->DarRegistroGrupos().PonerTropaEnGrupo(tropa, grupo);
    }

    char mensaje[256] = {};
};

TEST_F(ObjetivoOleadasTest, AWaveLimitHoldsTheNextWaveUntilOneIsOverAndLaunchingCanStop) {
    CTropa* a = Romana(10.0f, 10.0f);
    CTropa* b = Romana(20.0f, 10.0f);
    // The minimum is the power of one troop, so each wave takes a single troop and leaves the
    // other in the reserve.
    auto* oleadas = Oleadas(PotenciaTropa(a));
    Dar(oleadas, a);
    Dar(oleadas, b);
    ASSERT_EQ(Parametro(oleadas, {"MaxNumOleadas", 1.0f}), 0);
    Pasos(oleadas, 14);
    EXPECT_TRUE(oleadas->DarOleadas().empty()) << "the first check comes at the 15th step";
    Pasos(oleadas, 1);
    ASSERT_EQ(oleadas->DarOleadas().size(), 1u);
    EXPECT_TRUE(Lleva(Tactica(oleadas, 0), a));
    EXPECT_FALSE(EnReserva(oleadas, a));
    Pasos(oleadas, 15);
    EXPECT_EQ(oleadas->DarOleadas().size(), 1u) << "the limit holds the second wave";

    oleadas->DarOleadas()[0]->tactica->Finalizar();
    // Finalizar only marks the tactic; it is the objective's next step that drops the wave and
    // takes the troop back. This is step 31, and the next check falls on step 45.
    Pasos(oleadas, 1);
    EXPECT_TRUE(oleadas->DarOleadas().empty());
    EXPECT_TRUE(EnReserva(oleadas, a)) << "the finished wave gave its troop back";
    Pasos(oleadas, 14);
    ASSERT_EQ(oleadas->DarOleadas().size(), 1u) << "at the next check";
    EXPECT_EQ(oleadas->DarOleadas()[0]->id, 1);

    ASSERT_EQ(Parametro(oleadas, {"LanzarOleadas", false}), 0);
    // The limit of 1 is lifted together with launching, so it cannot be what holds the wave back
    // at the next check.
    ASSERT_EQ(Parametro(oleadas, {"MaxNumOleadas", -1.0f}), 0);
    Pasos(oleadas, 15);
    ASSERT_EQ(oleadas->DarOleadas().size(), 1u) << "no launch, the wave out goes on";
    oleadas->DarOleadas()[0]->tactica->Finalizar();
    Pasos(oleadas, 15);
    EXPECT_TRUE(oleadas->DarOleadas().empty());
    EXPECT_EQ(oleadas->DarReserva().DarNumElementos(), 2);
    EXPECT_FALSE(oleadas->HaTerminado()) << "it never ends by itself";
    oleadas->Finalizar();
    EXPECT_TRUE(oleadas->HaTerminado()) << "a script ends it";
}

TEST_F(ObjetivoOleadasTest, WeightedKindsTakeTheirQuotaAndTheTroopCrossingItWhole) {
    CTropa* arqueros[3] = {Tropa(roma, "SAGITARIO", 10.0f, 10.0f),
                           Tropa(roma, "SAGITARIO", 12.0f, 10.0f),
                           Tropa(roma, "SAGITARIO", 14.0f, 10.0f)};
    std::vector<CTropa*> legionarios;
    for (int i = 0; i < 6; i++) {
        legionarios.push_back(Romana(10.0f + 2.0f * i, 20.0f));
    }
    const int32_t arquero = PotenciaTropa(arqueros[0]);
    const int32_t legionario = PotenciaTropa(legionarios[0]);
    // Quotas of weights 2 and 1: 2 (arquero + 1) and arquero + 1.
    auto* oleadas = Oleadas(3 * (arquero + 1));
    // Legionaries are given first and the weights decide all the same: without quotas the wave
    // could fill up from the front of the reserve.
    for (CTropa* tropa : legionarios) {
        Dar(oleadas, tropa);
    }
    for (CTropa* tropa : arqueros) {
        Dar(oleadas, tropa);
    }
    ASSERT_EQ(Parametro(oleadas, {"GrupoTendraDefUnidad", "LEGIONARIO", 2.0f}), 0);
    ASSERT_EQ(Parametro(oleadas, {"GrupoTendraTipoTropa", "ARQUERO", 1.0f}), 0);
    CLista<int32_t> ola;
    // Composing only fills the list; the troops stay where they are until a launch takes them.
    ASSERT_TRUE(oleadas->ComponerOleada(&ola));
    EXPECT_TRUE(ola.Buscar(arqueros[0]->DarHandle()));
    // The quota is one more than an archer troop's power, so the first falls short by 1 and the
    // second is taken whole. The third is not needed.
    EXPECT_TRUE(ola.Buscar(arqueros[1]->DarHandle())) << "the one crossing the quota, whole";
    EXPECT_FALSE(ola.Buscar(arqueros[2]->DarHandle()));
    const int32_t cuotaLegionarios = 2 * (arquero + 1);
    // Division rounded up. With a quota of 202 and 60 per troop, (202 + 59) / 60 gives 4, as three
    // troops reach just 180.
    const int32_t tomados = (cuotaLegionarios + legionario - 1) / legionario;
    EXPECT_EQ(ola.DarNumElementos(), 2 + tomados);
}

TEST_F(ObjetivoOleadasTest, WithoutWeightsPowerComesFromTheReserveThenAttractablesThenSources) {
    CTropa* propia = Romana(10.0f, 10.0f);
    CTropa* prestada = Romana(20.0f, 10.0f);
    CTropa* fuente = Romana(30.0f, 10.0f);
    EnGrupo(fuente, "Ala");
    CObjetivoConRoles* otro = Origen();
    Dar(otro, prestada);
    // All three troops are alike. With power P each, P + 1 needs two of them, 3P needs all three
    // exactly, and 3P + 1 cannot be met.
    auto* oleadas = Oleadas(PotenciaTropa(propia) + 1);
    Dar(oleadas, propia);
    CMundoScriptJuego servicios;
    servicios.PonerMundo(&mundo);
    CHandleTrgObjetivo handle(&servicios);
    ASSERT_EQ(handle.Init(otro, &servicios), 0);
    std::vector<CValorScript> atracable = prueba::ValoresScript({"ObjetivoAtracable"});
    // The handle is put in a value added by hand after the keyword, which makes the two values
    // SetParam is told about.
    atracable.emplace_back();
    atracable.back().PonerHandle(&handle);
    ASSERT_EQ(oleadas->SetParam(atracable.data(), 2, mensaje, sizeof mensaje), 0) << mensaje;
    ASSERT_EQ(Parametro(oleadas, {"GrupoFuente", "Ala"}), 0);

    CLista<int32_t> ola;
    ASSERT_TRUE(oleadas->ComponerOleada(&ola));
    ASSERT_EQ(ola.DarNumElementos(), 2);
    EXPECT_EQ(ola.DarCabeza()->elemento, propia->DarHandle());
    EXPECT_EQ(ola.DarCola()->elemento, prestada->DarHandle());

    ASSERT_EQ(Parametro(oleadas, {"PotenciaMinima", float(PotenciaTropa(propia) * 3)}), 0);
    CLista<int32_t> toda;
    // The first composition took nothing away, so this one finds the same troops again and has to
    // reach the source group as well.
    ASSERT_TRUE(oleadas->ComponerOleada(&toda));
    EXPECT_EQ(toda.DarCola()->elemento, fuente->DarHandle()) << "the source group last";
    EXPECT_TRUE(oleadas->GetFlag("PotenciaSuficiente"));

    ASSERT_EQ(Parametro(oleadas, {"PotenciaMinima", float(PotenciaTropa(propia) * 3 + 1)}), 0);
    CLista<int32_t> corta;
    EXPECT_FALSE(oleadas->ComponerOleada(&corta)) << "too little power";
    EXPECT_FALSE(oleadas->GetFlag("PotenciaSuficiente"));
    // The fixture deletes the objective, not the script's handle.
    handle.PonerObjetivo(nullptr);
}

TEST_F(ObjetivoOleadasTest, AStrictCompositionWithAKindNowhereLaunchesNoWave) {
    CTropa* tropa = Romana(10.0f, 10.0f);
    auto* oleadas = Oleadas(PotenciaTropa(tropa));
    Dar(oleadas, tropa);
    ASSERT_EQ(Parametro(oleadas, {"GrupoTendraDefUnidad", "EQUITE", 1.0f}), 0);
    CLista<int32_t> suelta;
    ASSERT_TRUE(oleadas->ComponerOleada(&suelta)) << "filled with any troop";
    EXPECT_EQ(suelta.DarNumElementos(), 1);
    ASSERT_EQ(Parametro(oleadas, {"ComposicionEstricta", true}), 0);
    // Same reserve and same weight as before; with the strict flag the empty quota refuses the
    // wave instead of being filled with others.
    CLista<int32_t> estricta;
    EXPECT_FALSE(oleadas->ComponerOleada(&estricta));
    Pasos(oleadas, 15);
    EXPECT_TRUE(oleadas->DarOleadas().empty());
    EXPECT_TRUE(EnReserva(oleadas, tropa));
}

TEST_F(ObjetivoOleadasTest, PeriodKeywordsWorkInStepsAndKeepTheMaximumAboveTheMinimum) {
    auto* oleadas = Oleadas(100, 60, 90);
    const struct TCaso {
        const char* clave;
        float segundos;
        uint32_t minimo;
        uint32_t maximo;
    } casos[] = {
        {"PeriodoMin", 2.05f, 30, 90},  // trunc(30.75)
        {"PeriodoMax", 1.0f, 30, 90},   // 15 below the minimum: ignored
        {"PeriodoMin", 8.0f, 120, 120}, // above the maximum raises it
        {"PeriodoMax", 10.0f, 120, 150},
    };
    // The rows run in order on one objective, so each starts from the range the row before it
    // left. An ignored maximum still returns 0.
    for (const TCaso& caso : casos) {
        EXPECT_EQ(Parametro(oleadas, {caso.clave, caso.segundos}), 0) << caso.clave;
        EXPECT_EQ(oleadas->DarPeriodoMin(), caso.minimo) << caso.clave << caso.segundos;
        EXPECT_EQ(oleadas->DarPeriodoMax(), caso.maximo) << caso.clave << caso.segundos;
        // The time of the next wave has to lie in the new range after each keyword, and no step
        // has been run yet, so it can be compared with the range directly.
        EXPECT_GE(oleadas->DarTicksParaOleada(), caso.minimo);
        EXPECT_LE(oleadas->DarTicksParaOleada(), caso.maximo);
    }
    Pasos(oleadas, 7);
    ASSERT_EQ(Parametro(oleadas, {"RetardoSiguiente", 2.9f}), 0);
    // The time is counted from the objective's start, so the 7 steps already run are added. Here
    // 2.9 seconds become steps first and are cut afterwards: 43.5 gives 43.
    EXPECT_EQ(oleadas->DarTicksParaOleada(), 7u + 43u) << "trunc(43.5) from the steps so far";
    EXPECT_EQ(Parametro(oleadas, {"PeriodoMin", "uno"}), 1);
    EXPECT_STREQ(mensaje, "Error en los parametros");
}

TEST_F(ObjetivoOleadasTest, TacticParametersReachEveryWaveOrOneAndAFinishedWaveIsGone) {
    CTropa* a = Romana(10.0f, 10.0f);
    auto* oleadas = Oleadas(PotenciaTropa(a));
    Dar(oleadas, a);
    ASSERT_EQ(Parametro(oleadas, {"ParametrosTacticas", "ActitudBatallon", "Defensiva"}), 0);
    ASSERT_EQ(oleadas->DarParametrosTacticas().size(), 1u);
    Pasos(oleadas, 15);
    ASSERT_EQ(oleadas->DarOleadas().size(), 1u);
    // Number -1 addresses every wave that is out, any other number the wave with that id.
    EXPECT_EQ(Parametro(oleadas, {"Tactica", -1.0f, "ActitudBatallon", "Ofensiva"}), 0);
    EXPECT_EQ(Parametro(oleadas, {"Tactica", -1.0f, "ActitudBatallon", "Ninguna"}), 1);
    EXPECT_STREQ(mensaje, "La actitud no existe") << "the tactic's own message";
    EXPECT_EQ(Parametro(oleadas, {"Tactica", 0.0f, "ActitudBatallon", "Ofensiva"}), 0);
    oleadas->DarOleadas()[0]->tactica->Finalizar();
    // The wave has to be dropped by a step before its id stops being found.
    Pasos(oleadas, 1);
    EXPECT_EQ(Parametro(oleadas, {"Tactica", 0.0f, "ActitudBatallon", "Ofensiva"}), 1);
    EXPECT_STREQ(mensaje, "No existe esa tactica");
    ASSERT_EQ(Parametro(oleadas, {"ResetParametrosTacticas"}), 0);
    EXPECT_TRUE(oleadas->DarParametrosTacticas().empty());
}

TEST_F(ObjetivoOleadasTest, ATroopSplittingInsideAWaveJoinsThatWave) {
    CTropa* a = Romana(10.0f, 10.0f);
    auto* oleadas = Oleadas(PotenciaTropa(a));
    Dar(oleadas, a);
    Pasos(oleadas, 15);
    ASSERT_EQ(oleadas->DarOleadas().size(), 1u);
    ASSERT_EQ(a->DarReceptor(), oleadas) << "the troop reports to the objective";
    CTropa* nueva = Romana(11.0f, 10.0f);
    const int32_t ids[2] = {a->DarHandle(), nueva->DarHandle()};
    // Called through the listener, the way the troop itself would report its split: the old handle
    // first, then the new one.
    a->DarReceptor()->TropasDerivadas(a->DarHandle(), 2, ids);
    EXPECT_TRUE(Lleva(Tactica(oleadas, 0), nueva)) << "not the reserve";
    EXPECT_FALSE(EnReserva(oleadas, nueva));
    EXPECT_TRUE(oleadas->DarUnionesPendientes().empty());
    EXPECT_EQ(nueva->DarReceptor(), oleadas);
    oleadas->QuitarTropa(nueva->DarHandle());
    EXPECT_EQ(nueva->DarReceptor(), cerebro->DarGestorTropas()) << "back to the troop manager";
}

TEST_F(ObjetivoOleadasTest, PowerSufficiencyCountsTheWholeReserveAndDeadTroopsAreDropped) {
    CTropa* dentro = Romana(10.0f, 10.0f);
    CTropa* fuera = Romana(20.0f, 10.0f);
    EnGrupo(dentro, "Elite");
    auto* oleadas = Oleadas(PotenciaTropa(dentro) + PotenciaTropa(fuera));
    Dar(oleadas, dentro);
    Dar(oleadas, fuera);
    ASSERT_EQ(Parametro(oleadas, {"GrupoDebePertenecer", "Elite"}), 0);
    // The flag adds up the whole reserve, so it can be true while a wave cannot be composed: the
    // required group leaves just one of the two troops needed.
    EXPECT_TRUE(oleadas->GetFlag("PotenciaSuficiente")) << "the filter does not apply";
    CLista<int32_t> ola;
    EXPECT_FALSE(oleadas->ComponerOleada(&ola)) << "but the wave takes only members";

    ASSERT_EQ(Parametro(oleadas, {"LimpiarGruposPertenecer"}), 0);
    Pasos(oleadas, 15);
    ASSERT_EQ(oleadas->DarOleadas().size(), 1u);
    oleadas->DarOleadas()[0]->tactica->Finalizar();
    Pasos(oleadas, 1);
    ASSERT_EQ(oleadas->DarReserva().DarNumElementos(), 2) << "both came back";
    // Read before the troop is destroyed, because the pointer must not be used afterwards.
    const int32_t idFuera = fuera->DarHandle();
    mundo.DestruirTropa(fuera);
    Pasos(oleadas, 1);
    EXPECT_FALSE(oleadas->DarReserva().Buscar(idFuera)) << "a dead handle is dropped";
    EXPECT_TRUE(oleadas->DarReserva().Buscar(dentro->DarHandle()));
}

}  // namespace
