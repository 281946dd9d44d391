// The sample battle at the ford, recorded as the sample data keeps it, replayed headless and
// through the game mode as the replay menu asks for it: both follow the recorded game turn by
// turn to the tick where its script ended it, and the sequence ends there too.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "tests/CarpetasPrueba.h"
#include "tests/app/PartidaPrueba.h"
#include "tests/app/SumaMundo.h"
#include "tests/world/DefinicionesMuestra.h"

namespace partida_prueba {
namespace {

using batalla_muestra::CPartidaBatalla;

using suma_mundo::PrimeraDiferencia;
using suma_mundo::TSumasPorTick;

class RepeticionBatallaTest : public GrabadorTest {
protected:
    // The recorded game: the battle played with its orders given at their ticks, as the
    // generator of the sample data records it.
    TSumasPorTick Original() {
        CDefinicionesMuestra definiciones;
        CPartidaBatalla partida;
        TSumasPorTick sumas;
        EXPECT_TRUE(batalla_muestra::JugarGrabando(
            &partida, [&](CMundo& mundo) { sumas[mundo.DarTicks()] = suma_mundo::Suma(mundo); }))
            << "the battle was recorded whole to its end";
        return sumas;
    }
    // The kept sequence played headless from its start until the script ends the battle.
    TSumasPorTick ReplayHeadless() {
        CDefinicionesMuestra definiciones;
        CPartidaBatalla partida;
        TSumasPorTick sumas;
        EXPECT_EQ(partida.Reproducir(), 0);
        while (!partida.Finalizada() &&
               partida.Mundo().DarTicks() < batalla_muestra::kPasosMaximos) {
            partida.Paso();
            sumas[partida.Mundo().DarTicks()] = suma_mundo::Suma(partida.Mundo());
        }
        return sumas;
    }
    // The kept sequence replayed by the game mode, as the replay menu asks for it, until the
    // mission ends or the logic stops stepping; one sum for each tick the world reached.
    TSumasPorTick ReplayModoJuego() {
        fs::copy_file(fs::path(VARNHOLT_DATA) / "Misiones" / "Batalla" / "Vado.sec",
                      Ruta("Savegame", "Vado.sec"), fs::copy_options::overwrite_existing);
        CModoAplicacionJuego modo;
        TSumasPorTick sumas;
        ReproducirEnModoJuego(modo, "Savegame\\Vado", [&sumas](CMundo& mundo) {
            sumas[mundo.DarTicks()] = suma_mundo::Suma(mundo);
        });
        EXPECT_TRUE(modo.MisionTerminada()) << "the replay stopped at tick "
                                            << modo.DarTickMundo();
        return sumas;
    }

};

TEST_F(RepeticionBatallaTest, HeadlessAndGameModeReplaysFollowTheRecordedBattleToItsEnd) {
    const TSumasPorTick original = Original();
    ASSERT_FALSE(original.empty());
    const int32_t tickFinal = original.rbegin()->first;
    const std::string secuencia =
        Bytes(fs::path(VARNHOLT_DATA) / "Misiones" / "Batalla" / "Vado.sec");
    ASSERT_GE(secuencia.size(), size_t(kPosicionTickFinal + 4));
    EXPECT_EQ(Entero(secuencia, kPosicionTickFinal), tickFinal)
        << "the sequence ends where the recorded battle ended";

    const TSumasPorTick headless = ReplayHeadless();
    EXPECT_EQ(PrimeraDiferencia(original, headless), -1)
        << "headless: " << headless.size() << " turns of " << original.size();
    const TSumasPorTick conInterfaz = ReplayModoJuego();
    EXPECT_EQ(PrimeraDiferencia(original, conInterfaz), -1)
        << "game mode: " << conInterfaz.size() << " turns of " << original.size();
    EXPECT_TRUE(escritorio.cajas.empty()) << escritorio.cajas.front().texto;
}

// The sequence browser shows the kept battle's recording date: a real one, not the clock's zero.
TEST_F(RepeticionBatallaTest, TheKeptSequenceShowsItsRecordingDate) {
    fs::copy_file(fs::path(VARNHOLT_DATA) / "Misiones" / "Batalla" / "Vado.sec",
                  Ruta("Savegame", "Vado.sec"), fs::copy_options::overwrite_existing);
    CGrabadorReproductor navegador;
    ASSERT_EQ(navegador.Init(nullptr, nullptr), 0);
    TCabeceraPartida cabecera;
    ASSERT_EQ(navegador.LeerCabeceraSecuencia("Savegame\\Vado", &cabecera), 0);
    // The generator writes it in UTC, in the C locale's date form.
    std::tm grabacion{};
    gmtime_r(&batalla_muestra::kFechaGrabacion, &grabacion);
    char fecha[kTamTextoPartida];
    ASSERT_GT(std::strftime(fecha, sizeof fecha, "%x", &grabacion), 0u);
    EXPECT_STREQ(cabecera.fecha, fecha);
    EXPECT_STREQ(cabecera.hora, "11:00:00");
    EXPECT_GT(grabacion.tm_year + 1900, 1970);
}

}  // namespace
}  // namespace partida_prueba
