// A long skirmish of computer players with many troops, saved at many ticks: every save loads,
// and the loaded world played on to the next save gives the bytes the unbroken game gives there.
// The small worlds of the other save tests never reach what the players build and fight over in
// a long game (a scaffold a builder put up, villages taken and emptied).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orders/Aleatorio.h"
#include "tests/ai/HuellaEscaramuzaPrueba.h"
#include "tests/ai/MundoEscaramuzaPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "tests/world/RaizMisionMuestra.h"

namespace {

constexpr uint32_t kSemilla = 31337;
// Four players of 11 troops of 16 (one holding the player's village) on a 128 x 128 map with 8
// free villages: enough troops that the players send builders out.
constexpr prueba::TRepartoEscaramuza kReparto{128, 4, 11, 16, 1, 8, 0};
constexpr int kPrimerGuardado = 50;
constexpr int kEntreGuardados = 50;
constexpr int kGuardados = 10;

// A save of the unbroken game: its file, the generator's seed then, and the fingerprint of the
// world at its tick.
struct TGuardado {
    int tick = 0;
    std::string ruta;
    uint32_t semilla = 0;
    prueba::TBytesArchivo huella;
};

class GuardadoEscaramuzaTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const TGuardado& guardado : guardados) {
            std::remove(guardado.ruta.c_str());
        }
        std::remove(Ruta("bytes").c_str());
    }

    static std::string Ruta(const std::string& nombre) {
        return ::testing::TempDir() + "guardado_escaramuza_" + nombre + "_" +
               std::to_string(getpid()) + ".sav";
    }

    // The unbroken game, saved at every save tick.
    void Partida() {
        PonerSemillaAleatorio(kSemilla);
        prueba::CMundoEscaramuzaIA escaramuza(kReparto);
        ASSERT_TRUE(escaramuza.Listo());
        for (int i = 0; i < kGuardados; i++) {
            TGuardado guardado;
            guardado.tick = kPrimerGuardado + i * kEntreGuardados;
            guardado.ruta = Ruta(std::to_string(guardado.tick));
            prueba::JugarEscaramuza(escaramuza.Mundo(), guardado.tick);
            ASSERT_FALSE(GuardarMundo(&escaramuza.Mundo(), guardado.ruta).empty());
            guardado.semilla = DarSemillaAleatorio();
            guardado.huella = prueba::HuellaEscaramuza(escaramuza.Mundo(), Ruta("bytes"));
            guardados.push_back(guardado);
        }
    }

    // The save loaded into a world of its own and played on to the tick; empty when it does
    // not load.
    static prueba::TBytesArchivo Continuar(const TGuardado& guardado, int hasta) {
        prueba::CConfiguracionEscaramuza configuracion(kReparto);
        CMundo mundo;
        mundo.PonerConfiguracion(&configuracion);
        if (CargarMundo(&mundo, guardado.ruta) != 0) {
            mundo.Descargar();
            return {};
        }
        EXPECT_EQ(mundo.DarTicks(), guardado.tick);
        PonerSemillaAleatorio(guardado.semilla);
        prueba::JugarEscaramuza(mundo, hasta);
        prueba::TBytesArchivo bytes = prueba::HuellaEscaramuza(mundo, Ruta("bytes"));
        mundo.Descargar();
        return bytes;
    }

    CEscritorioPrueba escritorio;
    // The map's file and the AI data's files live in the root; the definitions are the tree's.
    CRaizMisionMuestra raiz{"guardado_escaramuza"};
    CDefinicionesMuestra definiciones;
    std::vector<TGuardado> guardados;
};

TEST_F(GuardadoEscaramuzaTest, EverySaveOfALongGameLoadsAndPlaysOnAsTheUnbrokenGame) {
    Partida();
    ASSERT_EQ(guardados.size(), static_cast<size_t>(kGuardados));
    for (size_t i = 0; i + 1 < guardados.size(); i++) {
        const TGuardado& siguiente = guardados[i + 1];
        const prueba::TBytesArchivo cargada = Continuar(guardados[i], siguiente.tick);
        ASSERT_FALSE(cargada.empty()) << "the save of tick " << guardados[i].tick
                                      << " does not load";
        EXPECT_EQ(PrimeraDiferencia(cargada, siguiente.huella), -1)
            << "loaded at tick " << guardados[i].tick << ", compared at tick " << siguiente.tick;
    }
}

}  // namespace
