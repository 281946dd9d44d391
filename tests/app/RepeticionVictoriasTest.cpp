// Every kept winning game of tests/fixtures/victoria, replayed through the game mode as the replay
// menu asks for it and headless: both worlds follow one course, tick by tick, to the victory. A
// part of the simulation that leans on the game mode (a draw taken outside the tick step, a frame
// count, the local player's view) parts them; a kept game recorded in the game mode then wins
// there and loses, or wins at another tick, headless. The Teutoburg forest, the campaign's
// busiest mission in computer players, showed such a part first.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "tests/CarpetasPrueba.h"
#include "tests/app/PartidaPrueba.h"
#include "tests/app/SumaMundo.h"
#include "tests/world/DefinicionesMuestra.h"

namespace partida_prueba {
namespace {

using suma_mundo::PrimeraDiferencia;
using suma_mundo::TSumasPorTick;

constexpr const char* kSecuencia = "Savegame\\Victoria";
// Far more world steps than any kept game takes.
constexpr int32_t kPasosMaximos = 15 * 60 * 10;
// A course is summed once a second of play and at its end: one that parts shows within a second
// of where it did, at a fifteenth of the cost. Only then is the second summed tick by tick.
constexpr int32_t kTicksPorSuma = 15;

// The kept games, by their file names: every one there is, so that a new one is compared too.
std::vector<std::string> PartidasGuardadas() {
    std::vector<std::string> nombres;
    for (const fs::directory_entry& entrada :
         fs::directory_iterator(fs::path(VARNHOLT_FIXTURES) / "victoria")) {
        if (entrada.path().extension() == ".sec") {
            nombres.push_back(entrada.path().stem().string());
        }
    }
    std::sort(nombres.begin(), nombres.end());
    return nombres;
}

// The ticks a course is summed at: every `cada`-th one from `desde` on, and its last.
struct TMuestreo {
    int32_t desde = 0;
    int32_t cada = kTicksPorSuma;

    bool Sumar(int32_t tick, bool final) const {
        return tick >= desde && (final || (tick - desde) % cada == 0);
    }
};

struct TCurso {
    TSumasPorTick sumas;
    // Of the troops alone, summed where the world is summed tick by tick.
    TSumasPorTick tropas;
    bool victoria = false;

    // The last tick summed; -1 when none was.
    int32_t Final() const { return sumas.empty() ? -1 : sumas.rbegin()->first; }
};

class RepeticionVictoriasTest : public GrabadorTest,
                                public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        GrabadorTest::SetUp();
        fs::copy_file(fs::path(VARNHOLT_FIXTURES) / "victoria" / (GetParam() + ".sec"),
                      Ruta("Savegame", "Victoria.sec"), fs::copy_options::overwrite_existing);
    }
    static void Sumar(TMuestreo muestreo, CMundo& mundo, bool final, TCurso* curso) {
        if (!muestreo.Sumar(mundo.DarTicks(), final)) {
            return;
        }
        curso->sumas[mundo.DarTicks()] = suma_mundo::Suma(mundo);
        if (muestreo.cada == 1) {
            curso->tropas[mundo.DarTicks()] = suma_mundo::SumaTropas(mundo);
        }
    }
    TCurso ModoJuego(TMuestreo muestreo) {
        CModoAplicacionJuego modo;
        TCurso curso;
        ReproducirEnModoJuego(modo, kSecuencia, [&](CMundo& mundo) {
            Sumar(muestreo, mundo, modo.MisionTerminada(), &curso);
        });
        curso.victoria = modo.MisionTerminada() && modo.DarVictoria();
        return curso;
    }
    // Headless, on the mission the kept game names in its header.
    TCurso SinVista(TMuestreo muestreo) {
        CDefinicionesMuestra definiciones;
        TCabeceraPartida cabecera;
        {
            batalla_muestra::CPartidaBatalla lectora;
            EXPECT_EQ(lectora.Preparar(), 0);
            EXPECT_EQ(lectora.Grabador().LeerCabeceraSecuencia(kSecuencia, &cabecera), 0);
        }
        batalla_muestra::CPartidaBatalla partida(cabecera.ficheroMision);
        TCurso curso;
        EXPECT_EQ(partida.Preparar(), 0);
        EXPECT_EQ(partida.Grabador().ReproducirSecuencia(kSecuencia), 0);
        while (!partida.Finalizada() && partida.Mundo().DarTicks() < kPasosMaximos) {
            partida.Paso();
            Sumar(muestreo, partida.Mundo(), partida.Finalizada(), &curso);
        }
        curso.victoria = partida.Finalizada() && partida.Victoria();
        return curso;
    }
};

TEST_P(RepeticionVictoriasTest, GameModeAndHeadlessReplaysFollowOneCourseToTheVictory) {
    const TCurso modo = ModoJuego({});
    const TCurso sinVista = SinVista({});
    EXPECT_TRUE(modo.victoria) << "the game mode's replay did not win";
    EXPECT_TRUE(sinVista.victoria) << "the headless replay did not win";
    const int32_t segundo = PrimeraDiferencia(modo.sumas, sinVista.sumas);
    if (segundo < 0) {
        return;
    }
    // Both again, every tick of the second before the sums parted, to name the first tick.
    const TMuestreo cadaTick{std::max(segundo - kTicksPorSuma, 0), 1};
    const TCurso modoCadaTick = ModoJuego(cadaTick);
    const TCurso sinVistaCadaTick = SinVista(cadaTick);
    // Whether the troops part too, and where, tells a course that went its own way from a
    // difference only in what the world keeps besides them.
    ADD_FAILURE() << "the courses part at tick "
                  << PrimeraDiferencia(modoCadaTick.sumas, sinVistaCadaTick.sumas)
                  << ", the troops at tick "
                  << PrimeraDiferencia(modoCadaTick.tropas, sinVistaCadaTick.tropas)
                  << " (game mode: " << modo.Final() << " ticks, headless: " << sinVista.Final()
                  << ")";
}

INSTANTIATE_TEST_SUITE_P(Victoria, RepeticionVictoriasTest,
                         ::testing::ValuesIn(PartidasGuardadas()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
}  // namespace partida_prueba
