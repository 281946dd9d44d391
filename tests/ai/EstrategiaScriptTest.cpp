// The strategies the mission script drives: the scripted one carries out every request its
// settled objectives' needs make, the human side's steps none of its objectives, the defensive
// one only adds a debug view.
#include "ai/strategies/EstrategiaScript.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/strategies/AcksCPU.h"
#include "ai/strategies/EstrategiaDefensiva.h"
#include "ai/strategies/EstrategiaPlayer.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/tactics/Tactica.h"
#include "orders/Diplomacia.h"
#include "tests/ai/EstrategiaPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/world/ModoJuegoPrueba.h"

namespace {

// Records the text lines and zone outlines drawn.
class CContextoDebugPrueba : public IRenderContext {
public:
    void DibujarLinea3D(const TVector3&, const TVector3&, uint32_t) override { lineas++; }
    void DibujarCirculo3D(const TVector3&, float, const TCuaternion&, uint32_t) override {}
    void DibujarPoligono3D(int, const TVector3*, uint32_t) override {}
    bool DarRayoPantalla(float, float, TVector3*, TVector3*) const override { return false; }
    // Texts are kept in drawing order, so an index in textos tells what was drawn before what. The
    // text is copied into a std::string, as the caller's pointer need not outlive the call.
    void ImprimirTexto(int32_t x, int32_t y, uint32_t, const char* texto) override {
        textos.push_back({x, y, texto});
    }

    struct TTexto {
        int32_t x;
        int32_t y;
        std::string texto;
    };
    std::vector<TTexto> textos;
    int lineas = 0;
};

// Counts its starts and steps.
class CTacticaContada : public CTactica {
public:
    const char* GetName() const override { return "CTacticaContada"; }
    int32_t GetTipo() const override { return 97; }
    // Counted apart from the steps, because whether a tactic is started when it is added depends
    // on the flag given to AnyadirTactica: with true this runs once, with false it does not run.
    bool Start() override {
        ++arranques;
        return true;
    }
    // The observed objective's ticks are read during the tactic's own step. A value that does not
    // yet include the current step shows that the tactic ran before the objective. Without an
    // observed objective only the count goes up.
    void Update() override {
        ++pasos;
        if (observado) ticksVistos.push_back(observado->DarTicks());
    }
    // Its debug view is one line of text, so a view's order shows among the others.
    void DebugDraw(IRenderContext* contexto) override {
        if (contexto) contexto->ImprimirTexto(0, 0, 0xFFFFFFFF, "CTacticaContada");
    }
    // The flag belongs to the test and must outlive the tactic. Tactics that live on a test's
    // stack leave it null, and their end is then not recorded.
    ~CTacticaContada() override {
        if (borrada) *borrada = true;
    }
    int arranques = 0;
    int pasos = 0;
    // The ticks of the observed objective at each step, so that the order of steps shows.
    const CObjetivo* observado = nullptr;
    std::vector<int32_t> ticksVistos;
    bool* borrada = nullptr;
};


// Records the acknowledgement voices played.
class CInterfazVocesPrueba : public CInterfazJuegoMuda {
public:
    void TocarVoz(int32_t voz) override { voces.push_back(voz); }
    std::vector<int32_t> voces;
};

}  // namespace

// Adds the two steps these tests repeat: an objective asking for support, and troops registered
// with the strategy's troop manager without an objective.
class EstrategiaScriptTest : public EstrategiaPrueba {
protected:
    // A support need of the objective at the point, for up to 800 power within 10 cells.
    static void PedirApoyo(CObjetivoPrueba* objetivo, float x, float z) {
        objetivo->PedirApoyo(CrearVector2D(x, z), 10.0f, 100, 800, false);
    }

    // Free troops of the civilization the troop manager may hand out.
    void TropasLibres(CEstrategia* estrategia, CCivilizacion* civilizacion,
                      const std::vector<TVector2D>& puntos) {
        // The null objective is what leaves a troop free to be handed out. A failed ASSERT here
        // only leaves this helper, not the test that called it.
        for (const TVector2D& punto : puntos) {
            CTropa* tropa = NuevaTropa(civilizacion, punto.x, punto.z);
            ASSERT_NE(tropa, nullptr);
            estrategia->DarGestorTropas()->AsignarTropa(tropa->DarHandle(), nullptr, false);
        }
    }
};

TEST_F(EstrategiaScriptTest, EverySupportRequestOfASettledObjectiveIsCarriedOutInOneStep) {
    auto* guion = Estrategia<CEstrategiaScript>(roma);
    // The two troops stand so that each request can reach just one of them. From (6, 6) the troop
    // at (5, 5) is about 1.4 away and the one at (25, 25) about 26.9, beyond the 10 asked for; the
    // request at (24, 24) is the mirror case.
    TropasLibres(guion, roma, {CrearVector2D(5.0f, 5.0f), CrearVector2D(25.0f, 25.0f)});
    // Two settled objectives ask for support (an objective holds one need at a time).
    CObjetivoPrueba* asentado = Objetivo(guion);
    CObjetivoPrueba* otro = Objetivo(guion);
    asentado->asentado = true;
    otro->asentado = true;
    PedirApoyo(asentado, 6.0f, 6.0f);
    PedirApoyo(otro, 24.0f, 24.0f);
    // An objective that is not settled keeps its need.
    CObjetivoPrueba* suelto = Objetivo(guion);
    // It asks at the same point as the first settled objective, so only the missing asentado flag
    // can explain why its need stays.
    PedirApoyo(suelto, 6.0f, 6.0f);
    // Three objectives are listed by now, so the support objectives made by the step are expected
    // at positions 3 and 4.
    const size_t antes = guion->DarObjetivos().size();

    guion->Update();

    ASSERT_EQ(guion->DarObjetivos().size(), antes + 2);
    for (size_t i = antes; i < guion->DarObjetivos().size(); ++i) {
        const CObjetivo* nuevo = guion->DarObjetivos()[i];
        EXPECT_EQ(nuevo->GetTipo(), OBJETIVO_APOYO);
        // A new objective has to be both in the strategy's list and in the brain's table; finding
        // it by its id checks the second.
        EXPECT_EQ(guion->DarCerebro()->BuscarObjetivo(nuevo->DarId()), nuevo);
        EXPECT_EQ(nuevo->DarTropas().size(), 1u);
    }
    EXPECT_FALSE(asentado->TieneNecesidades());
    EXPECT_FALSE(otro->TieneNecesidades());
    EXPECT_TRUE(suelto->TieneNecesidades());
}

TEST_F(EstrategiaScriptTest, WithoutNeedsTheStepMakesNothing) {
    auto* guion = Estrategia<CEstrategiaScript>(roma);
    TropasLibres(guion, roma, {CrearVector2D(5.0f, 5.0f)});
    // A free troop and a settled objective are both present, so the missing need is the only
    // reason that nothing is made.
    Objetivo(guion)->asentado = true;
    guion->Update();
    EXPECT_EQ(guion->DarObjetivos().size(), 1u);
}

TEST_F(EstrategiaScriptTest, AHumanAllysNoticeIsAnsweredUnavailableAndPlacesNoNeed) {
    auto* guion = Estrategia<CEstrategiaScript>(roma);
    ASSERT_NE(DarTablaAcksCPU(), nullptr);
    // The world holds a pointer to this local mode, so the fixture's own mode has to be put back
    // before the test ends.
    CModoJuegoCon<CInterfazVocesPrueba> modoVoces;
    mundo.PonerModoJuego(&modoVoces);
    // The human ally, without a strategy of its own, is the local player.
    etruria->PonerHumana(true);
    etruria->PonerLocal(true);
    ASSERT_NE(DarJugadorDeCivilizacion(etruria), nullptr);
    // The local player is state outside the world. It is saved here and restored at the end so
    // that later tests do not run with etruria's player.
    TJugador* local = DarJugadorLocal();
    PonerJugadorLocal(DarJugadorDeCivilizacion(etruria));
    ASSERT_TRUE(CivilizacionesAliadas(etruria, roma));
    mundo.MarcarPuntoParaAliados(etruria, CrearVector2D(10.0f, 10.0f));
    EXPECT_TRUE(guion->DarNecesidades().empty());
    // The voice played is the first acknowledgement voice plus the index of the answer. Comparing
    // the whole list also checks that the answer is given just once.
    EXPECT_EQ(modoVoces.interfaz.voces,
              std::vector<int32_t>{kVozPrimerAckCPU + ACK_CPU_NO_DISPONIBLE});
    PonerJugadorLocal(local);
    mundo.PonerModoJuego(&modo);
}

TEST_F(EstrategiaScriptTest, TheHumanSidesObjectivesAreNeverSteppedByIt) {
    auto* humana = Estrategia<CEstrategiaPlayer>(roma);
    CObjetivoPrueba* objetivo = Objetivo(humana);
    for (int i = 0; i < 3; ++i) {
        humana->Update();
    }
    // The strategy counts its three steps while the objective's ticks stay at 0, so the step did
    // run and passed the objective by.
    EXPECT_EQ(humana->DarNumUpdates(), 3);
    EXPECT_EQ(objetivo->DarTicks(), 0);
    EXPECT_EQ(humana->DarObjetivos().size(), 1u);
}

TEST_F(EstrategiaScriptTest, BothScriptDrivenStrategiesStepTheTacticsTheScriptGaveThem) {
    auto* guion = Estrategia<CEstrategiaScript>(roma);
    auto* humana = Estrategia<CEstrategiaPlayer>(etruria);
    // Both tactics live on the stack while the strategies belong to their civilizations and live
    // longer. They must be taken out before the test returns, or the strategies would keep
    // pointers to dead objects.
    CTacticaContada deGuion;
    CTacticaContada deHumana;
    ASSERT_EQ(guion->AnyadirTactica(&deGuion, true), 0);
    // Adding the same tactic again also returns 0, but must neither start it nor list it twice:
    // after one Update both arranques and pasos are 1.
    ASSERT_EQ(guion->AnyadirTactica(&deGuion, true), 0) << "once";
    ASSERT_EQ(humana->AnyadirTactica(&deHumana, false), 0);
    guion->Update();
    humana->Update();
    humana->Update();
    EXPECT_EQ(deGuion.arranques, 1);
    EXPECT_EQ(deGuion.pasos, 1);
    EXPECT_EQ(deHumana.arranques, 0);
    EXPECT_EQ(deHumana.pasos, 2);
    guion->QuitarTactica(&deGuion);
    humana->QuitarTactica(&deHumana);
}

TEST_F(EstrategiaScriptTest, TheHumanSidesDebugLineIsDrawnOnlyForTheLocalSide) {
    auto* humana = Estrategia<CEstrategiaPlayer>(roma);
    // This local hides the fixture's serialization context of the same name.
    CContextoDebugPrueba contexto;
    humana->DibujarDebug(&contexto, nullptr);
    EXPECT_TRUE(contexto.textos.empty());
    roma->PonerLocal(true);
    humana->DibujarDebug(&contexto, nullptr);
    // A null render context is accepted even for the local side and draws nothing, so the one text
    // comes from the call before.
    humana->DibujarDebug(nullptr, nullptr);
    ASSERT_EQ(contexto.textos.size(), 1u);
    EXPECT_EQ(contexto.textos[0].x, 0);
    EXPECT_EQ(contexto.textos[0].y, 300);
    EXPECT_EQ(contexto.textos[0].texto, "EstrategiaPlayer");
}

TEST_F(EstrategiaScriptTest, TheHumanSidesDebugViewDrawsItsTacticsAfterItsLine) {
    auto* humana = Estrategia<CEstrategiaPlayer>(roma);
    CTacticaContada primera;
    CTacticaContada segunda;
    ASSERT_EQ(humana->AnyadirTactica(&primera, false), 0);
    ASSERT_EQ(humana->AnyadirTactica(&segunda, false), 0);
    roma->PonerLocal(true);
    CContextoDebugPrueba contexto;
    humana->DibujarDebug(&contexto, nullptr);
    // Both tactics draw the same text, so this proves that the strategy's line comes first but not
    // which tactic follows it.
    ASSERT_EQ(contexto.textos.size(), 3u);
    EXPECT_EQ(contexto.textos[0].texto, "EstrategiaPlayer");
    EXPECT_EQ(contexto.textos[1].texto, "CTacticaContada");
    EXPECT_EQ(contexto.textos[2].texto, "CTacticaContada");
    humana->QuitarTactica(&primera);
    humana->QuitarTactica(&segunda);
}

// The defensive strategy's own elements: stepped before its objectives, drawn after the script
// zones, and deleted with it.
TEST_F(EstrategiaScriptTest, TheDefensiveStrategysElementsAreSteppedDrawnAndDeleted) {
    auto* defensiva = Estrategia<CEstrategiaDefensiva>(roma);
    TEntradaZona* entrada = nullptr;
    const TVector2D triangulo[3] = {CrearVector2D(2.0f, 2.0f), CrearVector2D(6.0f, 2.0f),
                                    CrearVector2D(4.0f, 6.0f)};
    ASSERT_EQ(mundo.DarListaZonas().AnyadirZonaPoligono(3, triangulo, false, &entrada), 0);
    bool borrada = false;
    CObjetivoPrueba* objetivo = Objetivo(defensiva);
    auto elemento = std::make_unique<CTacticaContada>();
    // The strategy takes ownership of the element below. This plain pointer stays usable only
    // until End deletes the element.
    CTacticaContada* visto = elemento.get();
    elemento->observado = objetivo;
    elemento->borrada = &borrada;
    defensiva->AnyadirElemento(std::move(elemento));
    // A null element is ignored, which is why the count stays at 1.
    defensiva->AnyadirElemento(nullptr);
    EXPECT_EQ(defensiva->DarNumElementos(), 1u);
    defensiva->Update();
    defensiva->Update();
    // At the first step the element sees 0 ticks and at the second 1, as the objective has not yet
    // been stepped that time. If the objectives went first, the list would be {1, 2}.
    EXPECT_EQ(visto->ticksVistos, (std::vector<int32_t>{0, 1})) << "each element before the base";
    EXPECT_EQ(objetivo->DarTicks(), 2);

    CContextoDebugPrueba contexto;
    defensiva->DibujarDebug(&contexto, nullptr);
    EXPECT_EQ(contexto.lineas, 3) << "the zone's sides";
    ASSERT_EQ(contexto.textos.size(), 1u);
    EXPECT_EQ(contexto.textos[0].texto, "CTacticaContada");

    defensiva->End();
    // After End the element is gone and visto must not be used; the flag can still be read because
    // it lives in the test.
    EXPECT_TRUE(borrada);
    EXPECT_EQ(defensiva->DarNumElementos(), 0u);
}
