// Skirmish computer players plan alike on every machine: the skirmish world stepped 600 ticks
// from one seed gives the same world bytes twice, again with the process generator (the one
// presentation draws from) seeded otherwise and another civilization local, and from a save at
// tick 300 loaded twice.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "ai/objectives/Objetivo.h"
#include "base/AleatorioProceso.h"
#include "orders/Aleatorio.h"
#include "tests/ai/MundoEscaramuzaPrueba.h"
#include "tests/ai/HuellaEscaramuzaPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "tests/world/RaizMisionMuestra.h"

namespace {

constexpr uint32_t kSemilla = 31337;
constexpr int kTicks = 600;
constexpr int kTickGuardado = 300;
// The benchmark's skirmish at half its size, so that 2,400 ticks stay short under the
// sanitizers: four players of 8 troops of 8 (one holding the player's village) on a 128 x 128
// map with 8 free villages.
constexpr prueba::TRepartoEscaramuza kReparto{128, 4, 8, 8, 1, 8, 0};

class DeterminismoEscaramuzaTest : public ::testing::Test {
protected:
    void TearDown() override {
        std::remove(Ruta("guardada").c_str());
        std::remove(Ruta("bytes").c_str());
    }

    static std::string Ruta(const char* nombre) {
        return ::testing::TempDir() + "determinismo_escaramuza_" + nombre + "_" +
               std::to_string(getpid()) + ".sav";
    }

    static prueba::TBytesArchivo Huella(CMundo& mundo) {
        return prueba::HuellaEscaramuza(mundo, Ruta("bytes"));
    }

    // The skirmish from its start, with the process generator so seeded and that civilization
    // local, up to tick 600; saved at tick 300 when asked (the seed kept apart).
    prueba::TBytesArchivo Partida(uint32_t semillaProceso, int local, bool guardar) {
        PonerSemillaAleatorio(kSemilla);
        PonerSemillaAleatorioProceso(semillaProceso);
        prueba::TRepartoEscaramuza reparto = kReparto;
        reparto.local = local;
        prueba::CMundoEscaramuzaIA escaramuza(reparto);
        EXPECT_TRUE(escaramuza.Listo());
        if (!escaramuza.Listo()) {
            return {};
        }
        prueba::JugarEscaramuza(escaramuza.Mundo(), kTickGuardado);
        if (guardar) {
            EXPECT_FALSE(GuardarMundo(&escaramuza.Mundo(), Ruta("guardada")).empty());
            semillaGuardada = DarSemillaAleatorio();
        }
        prueba::JugarEscaramuza(escaramuza.Mundo(), kTicks);
        int objetivos = 0;
        prueba::CMundoEscaramuzaIA::ParaCadaObjetivo(
            escaramuza.Mundo(), [&](int, const CObjetivo&) { objetivos++; });
        EXPECT_GT(objetivos, 0) << "the players planned";
        return Huella(escaramuza.Mundo());
    }

    // The save of tick 300 loaded into a world of its own and played on to tick 600.
    prueba::TBytesArchivo Cargada() {
        prueba::CConfiguracionEscaramuza configuracion(kReparto);
        CMundo mundo;
        mundo.PonerConfiguracion(&configuracion);
        EXPECT_EQ(CargarMundo(&mundo, Ruta("guardada")), 0);
        EXPECT_EQ(mundo.DarTicks(), kTickGuardado);
        PonerSemillaAleatorio(semillaGuardada);
        prueba::JugarEscaramuza(mundo, kTicks);
        prueba::TBytesArchivo bytes = Huella(mundo);
        mundo.Descargar();
        return bytes;
    }

    CEscritorioPrueba escritorio;
    // The map's file and the AI data's files live in the root; the definitions are the tree's.
    CRaizMisionMuestra raiz{"escaramuza_ia"};
    CDefinicionesMuestra definiciones;
    uint32_t semillaGuardada = 0;
};

TEST_F(DeterminismoEscaramuzaTest, PlayersPlanAlikeWhateverTheProcessSeedLocalSideOrASave) {
    const prueba::TBytesArchivo primera = Partida(1, 0, true);
    const prueba::TBytesArchivo segunda = Partida(1, 0, false);
    const prueba::TBytesArchivo otra = Partida(987654, 3, false);
    ASSERT_GT(primera.size(), 100u);
    EXPECT_EQ(PrimeraDiferencia(primera, segunda), -1);
    EXPECT_EQ(PrimeraDiferencia(primera, otra), -1);
    const prueba::TBytesArchivo carga1 = Cargada();
    const prueba::TBytesArchivo carga2 = Cargada();
    EXPECT_EQ(PrimeraDiferencia(carga1, carga2), -1);
    EXPECT_EQ(PrimeraDiferencia(primera, carga1), -1);
}

}  // namespace
