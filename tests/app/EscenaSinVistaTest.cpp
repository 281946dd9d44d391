// The first mission opens with a scene that holds the logic until its camera flight is over. The
// game mode runs it with its camera and interface; the headless player of the sample games runs it
// with its stand-in, which only counts how long the scene's parts last. Both must hold the logic
// for the same ticks and run the same world through the scene and past it, or a game recorded by
// one replays differently in the other.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "tests/app/PartidaPrueba.h"
#include "tests/app/SumaMundo.h"
#include "tests/world/DefinicionesMuestra.h"

namespace partida_prueba {
namespace {

// Steps past the opening scene (about 50 ticks long) the two worlds are compared for.
constexpr int kPasos = 120;

// The troops' sum after each step, and the first tick the logic ran free again (-1: never).
struct TApertura {
    std::vector<uint64_t> sumas;
    int32_t tickLibre = -1;
};

template <class FPaso, class FLibre>
TApertura JugarApertura(CMundo& mundo, FPaso paso, FLibre libre) {
    TApertura apertura;
    for (int i = 0; i < kPasos; i++) {
        paso();
        apertura.sumas.push_back(suma_mundo::SumaTropas(mundo));
        if (apertura.tickLibre < 0 && libre()) {
            apertura.tickLibre = mundo.DarTicks();
        }
    }
    return apertura;
}

using EscenaSinVistaTest = GrabadorTest;

TEST_F(EscenaSinVistaTest, TheHeadlessPlayerHoldsTheOpeningSceneAsTheGameModeDoes) {
    TApertura juego;
    {
        CModoAplicacionJuego modo;
        ASSERT_NO_FATAL_FAILURE(Empezar(modo));
        ASSERT_NE(modo.DarFlagsModo() & JUEGO_PASO_REDUCIDO, 0u) << "the scene holds nothing";
        juego = JugarApertura(
            *modo.DarMundo(), [&] { modo.Actualizar(0); },
            [&] { return (modo.DarFlagsModo() & JUEGO_PASO_REDUCIDO) == 0; });
    }
    ASSERT_GT(juego.tickLibre, 0) << "the opening scene never ended in the game mode";

    CDefinicionesMuestra definiciones;
    batalla_muestra::CPartidaBatalla partida(kMisionMuestra);
    ASSERT_EQ(partida.Preparar(), 0);
    ASSERT_EQ(partida.Empezar(), 0);
    EXPECT_FALSE(partida.EnJuego());
    const TApertura sinVista =
        JugarApertura(partida.Mundo(), [&] { partida.Paso(); }, [&] { return partida.EnJuego(); });

    EXPECT_EQ(sinVista.tickLibre, juego.tickLibre);
    for (int i = 0; i < kPasos; i++) {
        ASSERT_EQ(sinVista.sumas[size_t(i)], juego.sumas[size_t(i)]) << "after step " << i + 1;
    }
}

}  // namespace
}  // namespace partida_prueba
