// A frontal assault of Roma against Germania's defence of the fortress of FortalezaPrueba,
// stepped for 900 ticks, gives the same world bytes and the same records of both tactics every
// time, whatever the process generator (the one presentation draws from) was seeded with.
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/strategies/EstrategiaDefensiva.h"
#include "ai/tactics/TacticaAtaqueFrontalFort.h"
#include "ai/tactics/TacticaDefensaFortaleza.h"
#include "base/AleatorioProceso.h"
#include "base/Archivo.h"
#include "tests/ai/FortalezaPrueba.h"
#include "world/ContextoSerializacion.h"

// A run is one call of Asedio on a fixture built from nothing, so a difference between two runs
// can't come from troops or tactics left behind by the run before.
class DeterminismoFortalezaTest : public FortalezaPrueba {
protected:
    static constexpr int kTicks = 900;

    // The base fixture supplies Roma's brain; Germania's exists once its strategy has been
    // initialised, handed to the player and told to start it, and the defence tactic's Init takes
    // that brain.
    void SetUp() override {
        FortalezaPrueba::SetUp();
        auto* estrategia = new CEstrategiaDefensiva;
        ASSERT_EQ(estrategia->Init(&mundo), 0);
        germania->PonerEstrategia(estrategia, 1);
        estrategia->IniciarCerebro();
        cerebroGermania = estrategia->DarCerebro();
        ASSERT_NE(cerebroGermania, nullptr);
        Puerta(CrearVector2D(31.5f, kZUnion));
    }

    // Roma's foot, archers, ladders and catapult south of the walls; Germania's axemen and
    // archers behind them.
    std::vector<uint8_t> Asedio(uint32_t semillaProceso) {
        // Seeded before the tactics and troops are made, so that a draw from this generator during
        // setup would show in the bytes too.
        PonerSemillaAleatorioProceso(semillaProceso);
        CTacticaAtaqueFrontalFort asalto;
        EXPECT_EQ(asalto.Init(cerebro, 0, -1), 0);
        for (CTropa* tropa :
             {Romana(26.0f, 14.0f), Romana(36.0f, 14.0f), Tropa(roma, "SAGITARIO", 31.0f, 10.0f),
              Tropa(roma, "ESCALA_ROMANA", 24.0f, 18.0f, 8, "VELITE_DEFAULT"),
              Tropa(roma, "CATAPULTA_ROMANA", 31.0f, 6.0f, 6, "DOTACION_CATAPULTA")}) {
            asalto.AddTropa(tropa->DarHandle(), nullptr);
        }
        CTacticaDefensaFortaleza defensa;
        EXPECT_EQ(defensa.Init(cerebroGermania, 0), 0);
        for (CTropa* tropa : {Germana(26.0f, 38.0f), Germana(36.0f, 38.0f),
                              Tropa(germania, "ARQUERO_BARBARO", 31.0f, 40.0f)}) {
            defensa.AddTropa(tropa->DarHandle(), nullptr);
        }
        EXPECT_TRUE(asalto.Start());
        EXPECT_TRUE(defensa.Start());
        // The world moves first, then the attack, then the defence; the records depend on this
        // order, so it must stay the same for the runs compared.
        for (int i = 0; i < kTicks; ++i) {
            mundo.Actualizar();
            asalto.Update();
            defensa.Update();
        }
        // Without these two checks an attack that stalled before the walls could still give equal
        // bytes.
        EXPECT_EQ(asalto.DarFase(), FASE_FRONTAL_ASALTO);
        EXPECT_TRUE(asalto.AsaltoFinalEmpezado());
        return Huella(ruta, [&](CArchivo* archivo, CContextoSerializacion* contexto) {
            int resultado = asalto.Serialize(archivo, contexto);
            // The context holds one brain at a time, so Germania's replaces the one set before it
            // ahead of the defence's record.
            contexto->PonerCerebroIA(cerebroGermania);
            return resultado | defensa.Serialize(archivo, contexto);
        });
    }

    // Runs the whole teardown and setup inside one test; gtest's own TearDown then closes the last
    // world built.
    void Reiniciar() {
        TearDown();
        SetUp();
    }

    CCerebroIA* cerebroGermania = nullptr;
    // The process id keeps test processes running side by side from writing the same file.
    std::string ruta =
        ::testing::TempDir() + "determinismo_fortaleza_" + std::to_string(getpid()) + ".sav";
};

TEST_F(DeterminismoFortalezaTest, AnAssaultOnADefendedFortressStepsToTheSameBytes) {
    const std::vector<uint8_t> primera = Asedio(1);
    Reiniciar();
    const std::vector<uint8_t> segunda = Asedio(1);
    Reiniciar();
    const std::vector<uint8_t> otraSemilla = Asedio(777777);
    // Two empty results would also compare equal, so the first must hold real content.
    ASSERT_GT(primera.size(), 100u);
    EXPECT_EQ(primera, segunda);
    EXPECT_EQ(primera, otraSemilla);
}
