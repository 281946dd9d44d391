// The Teutoburg forest's kept winning game, replayed through the game mode as the replay menu asks
// for it and headless: both worlds follow one course, tick by tick, to the victory. The mission
// is the campaign's busiest in computer players (a strategy, objectives and ambushes on three
// sides, forest creatures, a druid), so a part of the simulation that leans on the game mode
// shows here first.
#include <cstdint>
#include <filesystem>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "tests/app/PartidaPrueba.h"
#include "tests/app/SumaMundo.h"
#include "tests/world/DefinicionesMuestra.h"

namespace partida_prueba {
namespace {

using suma_mundo::PrimeraDiferencia;
using suma_mundo::TSumasPorTick;

constexpr const char* kFixture = VARNHOLT_FIXTURES "/victoria/Barbaros01.sec";
constexpr const char* kMision = "Misiones\\Barbaros\\Barbaros01.MSS";
constexpr const char* kSecuencia = "Savegame\\Teutoburgo";
// Far more world steps than the replay takes.
constexpr int32_t kPasosMaximos = 15 * 60 * 10;
constexpr int32_t kTicksPorSuma = 15;

class RepeticionTeutoburgoTest : public GrabadorTest {
protected:
    // The world's sum every second of play and at the end: a course that parts shows within a
    // second of where it did, at a fifteenth of the cost.
    static void Sumar(CMundo& mundo, bool final, TSumasPorTick* sumas) {
        if (final || mundo.DarTicks() % kTicksPorSuma == 0) {
            (*sumas)[mundo.DarTicks()] = suma_mundo::Suma(mundo);
        }
    }

    void SetUp() override {
        GrabadorTest::SetUp();
        fs::copy_file(kFixture, Ruta("Savegame", "Teutoburgo.sec"),
                      fs::copy_options::overwrite_existing);
    }
    TSumasPorTick ModoJuego(bool* victoria) {
        CModoAplicacionJuego modo;
        TSumasPorTick sumas;
        ReproducirEnModoJuego(modo, kSecuencia, [&modo, &sumas](CMundo& mundo) {
            Sumar(mundo, modo.MisionTerminada(), &sumas);
        });
        *victoria = modo.MisionTerminada() && modo.DarVictoria();
        return sumas;
    }
    TSumasPorTick SinVista(bool* victoria) {
        CDefinicionesMuestra definiciones;
        batalla_muestra::CPartidaBatalla partida(kMision);
        TSumasPorTick sumas;
        EXPECT_EQ(partida.Preparar(), 0);
        EXPECT_EQ(partida.Grabador().ReproducirSecuencia(kSecuencia), 0);
        while (!partida.Finalizada() && partida.Mundo().DarTicks() < kPasosMaximos) {
            partida.Paso();
            Sumar(partida.Mundo(), partida.Finalizada(), &sumas);
        }
        *victoria = partida.Finalizada() && partida.Victoria();
        return sumas;
    }
};

TEST_F(RepeticionTeutoburgoTest, GameModeAndHeadlessReplaysFollowOneCourseToTheVictory) {
    bool victoriaModo = false;
    bool victoriaSinVista = false;
    const TSumasPorTick modo = ModoJuego(&victoriaModo);
    const TSumasPorTick sinVista = SinVista(&victoriaSinVista);
    EXPECT_TRUE(victoriaModo);
    EXPECT_TRUE(victoriaSinVista);
    EXPECT_EQ(PrimeraDiferencia(modo, sinVista), -1)
        << "game mode: " << modo.size() << " ticks, headless: " << sinVista.size();
}

}  // namespace
}  // namespace partida_prueba
