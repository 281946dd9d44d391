// Tactics stepped for 600 ticks on the groups' world give the same world bytes and the same
// tactic records every time, whatever the process generator (the one presentation draws from)
// was seeded with.
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/tactics/TacticaEmboscadaYPatrulla.h"
#include "ai/tactics/TacticaExploracionSelectiva.h"
#include "ai/tactics/TacticaLanzarAtaque.h"
#include "base/AleatorioProceso.h"
#include "base/Archivo.h"
#include "tests/ai/BatallonPrueba.h"
#include "world/ContextoSerializacion.h"

class DeterminismoTacticasTest : public BatallonPrueba {
protected:
    static constexpr int kTicks = 600;
    // Long enough for the brain's memory to have seen the enemies once.
    static constexpr int kTicksMemoria = 20;

    // A launch attack of three Roma troops against Germania's axemen, which the brain remembers
    // as the world steps; the tactic is started once the memory holds them.
    std::vector<uint8_t> LanzarAtaque(uint32_t semillaProceso) {
        PonerSemillaAleatorioProceso(semillaProceso);
        CTacticaLanzarAtaquePunto tactica;
        EXPECT_EQ(tactica.Init(&mundo, roma, cerebro, 0, 0), 0);
        for (CTropa* tropa : {Romana(8.0f, 8.0f), Romana(8.0f, 12.0f), Romana(4.0f, 10.0f, 4)}) {
            tactica.AddTropa(tropa->DarHandle(), nullptr);
        }
        for (int i = 0; i < 3; ++i) {
            Germana(44.0f + 4.0f * float(i), 40.0f - 6.0f * float(i));
        }
        Pasos(&tactica, kTicksMemoria);
        EXPECT_FALSE(cerebro->DarMemoria()->DarTropasVistas().empty());
        EXPECT_TRUE(tactica.Start());
        EXPECT_EQ(tactica.DarFase(), E_LANZAR_ORDEN_DADA);
        Pasos(&tactica, kTicks - kTicksMemoria);
        return Huella(&tactica);
    }

    // A Roma ambush patrol on a looping route east and back, and a Germania patrol of axemen
    // walking west along the same line into it.
    std::vector<uint8_t> EmboscadaYPatrulla(uint32_t semillaProceso) {
        PonerSemillaAleatorioProceso(semillaProceso);
        CRuta* ronda = RutaMision(3, {CrearVector2D(10.0f, 20.0f), CrearVector2D(30.0f, 20.0f)},
                                  RUTA_PING_PONG, "Ronda");
        CTacticaEmboscadaYPatrulla tactica;
        EXPECT_EQ(tactica.Init(&mundo, roma, cerebro, ronda), 0);
        for (CTropa* tropa : {Romana(10.0f, 18.0f), Romana(10.0f, 22.0f, 6)}) {
            tactica.AddTropa(tropa->DarHandle(), nullptr);
        }
        EXPECT_TRUE(tactica.Start());
        for (int i = 0; i < 2; ++i) {
            CTropa* enemiga = Germana(56.0f, 18.0f + 4.0f * float(i), 6);
            (void)enemiga->Mover(CrearVector2D(8.0f, 18.0f + 4.0f * float(i)), 0, -1);
        }
        Pasos(&tactica, kTicks);
        EXPECT_NE(tactica.DarCodigoTransicion(), 0) << "the patrols met";
        return Huella(&tactica);
    }

    // Two Roma explorers looking for one of Germania's troops while another walks across
    // their way: their grid draws from the game's generator as it ranks cells.
    std::vector<uint8_t> ExploracionSelectiva(uint32_t semillaProceso) {
        PonerSemillaAleatorioProceso(semillaProceso);
        CLista<int32_t> buscadas;
        (void)buscadas.Anyadir(Germana(56.0f, 56.0f, 4)->DarHandle());
        CTacticaExploracionSelectiva tactica;
        EXPECT_EQ(tactica.Init(cerebro, &buscadas), 0);
        for (CTropa* tropa : {Tropa(roma, "EXPLORADOR_ROMANO", 8.0f, 8.0f, 1),
                              Tropa(roma, "EXPLORADOR_ROMANO", 8.0f, 40.0f, 1)}) {
            tactica.AddTropa(tropa->DarHandle(), nullptr);
        }
        EXPECT_TRUE(tactica.Start());
        (void)Germana(56.0f, 10.0f, 6)->Mover(CrearVector2D(10.0f, 30.0f), 0, -1);
        const auto& exploradores = tactica.DarExploradores();
        const int32_t idPrimera = exploradores.empty() ? -1 : exploradores[0]->idTropa;
        // How far the first explorer got from where it started, at its farthest.
        float lejos2 = 0.0f;
        for (int i = 0; i < kTicks; i++) {
            Pasos(&tactica, 1);
            if (const CTropa* primera = BuscarTropaViva(&mundo, idPrimera)) {
                lejos2 = std::max(lejos2, primera->DarPosicion2D()
                                              .Diferencia(CrearVector2D(8.0f, 8.0f))
                                              .ModuloCuadrado());
            }
        }
        EXPECT_GT(lejos2, 20.0f * 20.0f) << "the explorers walked";
        return Huella(&tactica);
    }

    void Pasos(CTactica* tactica, int n) {
        for (int i = 0; i < n; ++i) {
            mundo.Actualizar();
            tactica->Update();
        }
    }

    // The world, the tactic's record and the generator's seed.
    std::vector<uint8_t> Huella(CTactica* tactica) {
        return BatallonPrueba::Huella(ruta, [&](CArchivo* archivo, CContextoSerializacion* c) {
            return tactica->Serialize(archivo, c);
        });
    }

    // The fixture built again from the start for one more run.
    void Reiniciar() {
        TearDown();
        SetUp();
    }

    std::string ruta =
        ::testing::TempDir() + "determinismo_tacticas_" + std::to_string(getpid()) + ".sav";
};

TEST_F(DeterminismoTacticasTest, ALaunchAttackStepsToTheSameBytes) {
    const std::vector<uint8_t> primera = LanzarAtaque(1);
    Reiniciar();
    const std::vector<uint8_t> segunda = LanzarAtaque(1);
    Reiniciar();
    const std::vector<uint8_t> otraSemilla = LanzarAtaque(987654);
    ASSERT_GT(primera.size(), 100u);
    EXPECT_EQ(primera, segunda);
    EXPECT_EQ(primera, otraSemilla);
}

TEST_F(DeterminismoTacticasTest, AnAmbushPatrolMeetingAnEnemyPatrolStepsToTheSameBytes) {
    const std::vector<uint8_t> primera = EmboscadaYPatrulla(1);
    Reiniciar();
    const std::vector<uint8_t> segunda = EmboscadaYPatrulla(1);
    Reiniciar();
    const std::vector<uint8_t> otraSemilla = EmboscadaYPatrulla(424242);
    ASSERT_GT(primera.size(), 100u);
    EXPECT_EQ(primera, segunda);
    EXPECT_EQ(primera, otraSemilla);
}

TEST_F(DeterminismoTacticasTest, SelectiveExplorersStepToTheSameBytes) {
    const std::vector<uint8_t> primera = ExploracionSelectiva(1);
    Reiniciar();
    const std::vector<uint8_t> segunda = ExploracionSelectiva(1);
    Reiniciar();
    const std::vector<uint8_t> otraSemilla = ExploracionSelectiva(31337);
    ASSERT_GT(primera.size(), 100u);
    EXPECT_EQ(primera, segunda);
    EXPECT_EQ(primera, otraSemilla);
}
