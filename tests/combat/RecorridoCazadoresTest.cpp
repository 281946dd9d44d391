// In the kept winning game of the Teutoburg forest, replayed as the game loads it, the Cherusci
// hunters go into the thick of the south-west wood, lie hidden there and make ready to fall on the
// first enemy that comes near: when the Roman beaters searching the woods come within their reach
// the hunters spring out at a run, and the troop they fall on is stopped and held where it stands
// under their arrows. Every
// troop is held by its id and looked up at each use; the replay is played twice and both games end
// in the same world bytes.
#include <filesystem>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "combat/ComportamientoTropa.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/combat/PasosPartida.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/Tropa.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr const char* kMision = "Misiones\\Barbaros\\Barbaros01.MSS";
constexpr const char* kSecuencia = "Victoria";
constexpr const char* kFixture = VARNHOLT_FIXTURES "/victoria/Barbaros01.sec";
// The game is won in well under this many steps.
constexpr int kPasosMaximos = 15 * 60 * 3;
// How long the struck troop is watched after the strike (it stands held all that time), and the
// life it loses in that time at least (about 90 in the kept game).
constexpr int kPasosGolpe = 15 * 20;
constexpr int32_t kVidaPerdida = 50;

// The replay of the kept game.
struct CRepeticion {
    explicit CRepeticion(const std::string& raiz) : partida(kMision) {
        std::filesystem::copy_file(kFixture, std::filesystem::path(raiz) / "Victoria.sec",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    CPartidaBatalla partida;
};

class RecorridoCazadoresTest : public ::testing::Test {
protected:
    CRaizMisionMuestra raiz{"cazadores",
                            {"Misiones/Barbaros/Barbaros01.MSS", "Misiones/Barbaros/Barbaros01.scr"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

TEST_F(RecorridoCazadoresTest, TheHiddenHuntersFallBySurpriseOnAPassingTroopWhichIsHeldAndHurt) {
    ASSERT_TRUE(raiz.Lista());
    pasos_partida::JugarDosVeces<CRepeticion>(
        raiz.DarRaiz() + "/mundo.sav",
        [&](CRepeticion& juego) {
            CPartidaBatalla& partida = juego.partida;
            ASSERT_EQ(partida.Preparar(), 0);
            ASSERT_EQ(partida.Grabador().ReproducirSecuencia(kSecuencia), 0);
            const int32_t cazadores = pasos_partida::Id(partida, "Queruscos", "Cazadores");
            ASSERT_NE(cazadores, -1);
            // Hidden, and ready to spring.
            ASSERT_TRUE(pasos_partida::PasarHasta(partida, kPasosMaximos, [&] {
                const CTropa* tropa = pasos_partida::Tropa(partida, cazadores);
                return tropa && (tropa->DarFlags() & FLAG_TROPA_OCULTA_BOSQUE) != 0 &&
                       tropa->TieneHabilidadActiva("ATAQUE_SORPRESA");
            })) << "the hunters never lay hidden, ready to spring";
            // The strike: out of hiding, on a troop.
            int32_t presa = -1;
            ASSERT_TRUE(pasos_partida::PasarHasta(partida, kPasosMaximos, [&] {
                const CTropa* tropa = pasos_partida::Tropa(partida, cazadores);
                const CComportamientoTropa* comportamiento =
                    tropa ? tropa->DarComportamiento() : nullptr;
                presa = comportamiento ? comportamiento->DarIdObjetivoActual() : -1;
                return presa != -1 && pasos_partida::Tropa(partida, presa) != nullptr;
            })) << "the hidden hunters never fell on anyone";
            const CTropa* golpeada = pasos_partida::Tropa(partida, presa);
            EXPECT_NE(golpeada->DarBloqueos() & BLOQUEO_MOVIMIENTO, 0u)
                << "the troop fallen on by surprise is not held";
            EXPECT_TRUE(pasos_partida::Tropa(partida, cazadores)->EstaCorriendo())
                << "the hunters do not fall on it at a run";
            // Held where it stands under the hunters' arrows.
            const TVector2D donde = golpeada->DarPosicion2D();
            const int32_t vida = golpeada->DarVida();
            bool quieta = true;
            (void)pasos_partida::PasarHasta(partida, kPasosGolpe, [&] {
                const CTropa* tropa = pasos_partida::Tropa(partida, presa);
                quieta = quieta && (!tropa || (tropa->DarPosicion2D().x == donde.x &&
                                               tropa->DarPosicion2D().z == donde.z));
                return false;
            });
            const CTropa* despues = pasos_partida::Tropa(partida, presa);
            EXPECT_TRUE(quieta) << "the troop fallen on walked away";
            EXPECT_GE(vida - (despues ? despues->DarVida() : 0), kVidaPerdida)
                << "the hunters' arrows hardly hurt the troop fallen on";
        },
        raiz.DarRaiz());
}

}  // namespace
