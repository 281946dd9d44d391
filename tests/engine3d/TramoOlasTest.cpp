// Shore waves: launching rows and wavelets, a full coast waiting, wavelet speeds and a wave's
// life from approach to break.
#include "engine3d/water/TramoOlas.h"

#include <gtest/gtest.h>

#include "render/AleatorioPresentacion.h"

namespace {

// Three points along x at a fixed z: the start, the middle and the end. Linea(8, 3) gives x = 0, 4
// and 8 at z = 3. The tests pass two such lines to Init, the one where waves start and the one
// where they break.
std::vector<TVector3> Linea(float longitud, float z) {
    return {CrearVector3(0.0f, 0.0f, z), CrearVector3(longitud * 0.5f, 0.0f, z),
            CrearVector3(longitud, 0.0f, z)};
}

// Waits out a wave's delay so that it approaches.
void HastaAcercarse(COla* ola) {
    // The limit of 40 ticks keeps a wave that never stops waiting from hanging the test; the
    // caller's own checks then fail instead.
    for (int i = 0; i < 40 && ola->DarEstado() == COla::kEsperando; i++) ola->Actualizar();
}

TEST(TramoOlasTest, AFreshCoastLaunchesARowAtOnceWithSizesByPlace) {
    PonerSemillaAleatorioPresentacion(11);
    CTramoOlas tramo;
    ASSERT_EQ(tramo.Init(nullptr, Linea(8.0f, 0.0f), Linea(8.0f, 3.0f), 0, true, 15), 0);
    EXPECT_TRUE(tramo.DarOlas().empty());
    tramo.Actualizar();
    // A row holds one wave for every two units of coast, so 8 units give 4 waves and the 4 units
    // used further down give 2.
    ASSERT_EQ(tramo.DarOlas().size(), 4u);
    for (size_t i = 0; i < 4; i++) {
        const float tamano = tramo.DarOlas()[i].ola->DarLargo();
        EXPECT_GE(tamano, 2.0f);
        // The first and last waves of the row have a lower limit, 3 units against 4 for the inner
        // ones.
        EXPECT_LE(tamano, (i == 0 || i == 3) ? 3.0f : 4.0f) << i;
    }
    // Launching a row also starts the countdown to the next one, drawn between 70 and 100 ticks.
    EXPECT_GE(tramo.DarCuenta(), 70);
    EXPECT_LE(tramo.DarCuenta(), 100);
}

TEST(TramoOlasTest, AShortCoastNeverLaunches) {
    for (bool ondas : {false, true}) {
        std::unique_ptr<CTramoOlas> tramo =
            ondas ? std::make_unique<CTramoOndas>() : std::make_unique<CTramoOlas>();
        // At 1.9 units the coast is just too short for one wave of the smallest size, 2 units.
        ASSERT_EQ(tramo->Init(nullptr, Linea(1.9f, 0.0f), Linea(1.9f, 3.0f), 0, false, 15), 0);
        // 300 ticks is three times the longest countdown, so a launch would have had time to
        // happen.
        for (int i = 0; i < 300; i++) tramo->Actualizar();
        EXPECT_TRUE(tramo->DarOlas().empty()) << ondas;
    }
}

TEST(TramoOlasTest, AFullCoastWaitsWhileItsCountdownRunsOn) {
    PonerSemillaAleatorioPresentacion(5);
    CTramoOlas tramo;  // n = 2: two rows fill it; waves ten units from their break live long
    // At the 0.05 a tick checked further down for a wave of length 2, ten units take 200 ticks,
    // twice the longest countdown, so the first row is still alive when the second comes.
    ASSERT_EQ(tramo.Init(nullptr, Linea(4.0f, 0.0f), Linea(4.0f, 10.0f), 0, true, 15), 0);
    int32_t ticks = 0;
    while (tramo.DarOlas().size() < 4 && ticks < 300) {
        tramo.Actualizar();
        ticks++;
    }
    ASSERT_EQ(tramo.DarOlas().size(), 4u);
    // Run on until the countdown is due while the coast is still full: nothing launches and
    // the countdown goes on below zero.
    while (tramo.DarCuenta() > 0) tramo.Actualizar();
    for (int i = 0; i < 5; i++) {
        ASSERT_EQ(tramo.DarOlas().size(), 4u);
        const int32_t antes = tramo.DarCuenta();
        tramo.Actualizar();
        EXPECT_LE(tramo.DarOlas().size(), 4u);
        // A full coast holds back only the launch: the countdown still loses one a tick and is not
        // restarted, so after these five ticks it is at -5 or lower.
        EXPECT_EQ(tramo.DarCuenta(), antes - 1);
    }
    EXPECT_LT(tramo.DarCuenta(), 0);
}

TEST(TramoOlasTest, AWaveletMovesSlowerTheLongerItIs) {
    struct Caso {
        float largo;
        float paso;
    };
    // Four times the length gives 0.4 times the step: 0.025 against 0.0625.
    for (const Caso& caso : {Caso{0.5f, 0.0625f}, Caso{2.0f, 0.025f}}) {
        COnda onda;
        ASSERT_EQ(onda.Init(nullptr, CrearVector3(0, 0, 0), CrearVector3(0, 0, 1), caso.largo, 0), 0);
        HastaAcercarse(&onda);
        // One tick runs before measuring, so the step is taken between two ticks of the approach.
        // The path of one unit lasts 16 ticks even at 0.0625, so the wavelet does not reach its
        // break here.
        onda.Actualizar();
        const float antes = onda.DarPosicion().z;
        onda.Actualizar();
        EXPECT_NEAR(onda.DarPosicion().z - antes, caso.paso, 1e-5f) << caso.largo;
        // The greatest width grows with the length: 0.675 for 0.5 and 2.7 for 2.
        EXPECT_NEAR(onda.DarAnchoMaximo(), 2.7f * caso.largo * 0.5f, 1e-5f);
    }
}

TEST(TramoOlasTest, AWaveApproachesBreaksIntoFoamAndFinishes) {
    COla ola;
    ASSERT_EQ(ola.Init(nullptr, CrearVector3(0, 0, 0), CrearVector3(1, 0, 0), 2.0f, 0), 0);
    HastaAcercarse(&ola);
    int ticks = 0;
    while (ola.DarEstado() == COla::kAcercandose && ticks < 100) {
        ola.Actualizar();
        ticks++;
    }
    EXPECT_EQ(ticks, 20);  // one unit at 0.05 a tick
    EXPECT_EQ(ola.DarEstado(), COla::kRompiendo);
    // The foam starts invisible at the break, so it can fade in without a jump.
    EXPECT_FLOAT_EQ(ola.DarEspuma().DarAlfa(), 0.0f);
    float espumaMaxima = 0.0f;
    // The count carries on from the approach, so the limit of 300 covers the whole life after the
    // delay.
    while (!ola.Terminada() && ticks < 300) {
        ola.Actualizar();
        espumaMaxima = std::max(espumaMaxima, ola.DarEspuma().DarAlfa());
        ticks++;
    }
    EXPECT_TRUE(ola.Terminada());
    // The foam must reach full opacity at some tick, while the front has faded out completely by
    // the end.
    EXPECT_FLOAT_EQ(espumaMaxima, 1.0f);
    EXPECT_FLOAT_EQ(ola.DarFrente().DarAlfa(), 0.0f);
}

TEST(TramoOlasTest, AnEmitterWithNoWaveInViewFreezes) {
    PonerSemillaAleatorioPresentacion(2);
    CTramoOlas tramo;
    ASSERT_EQ(tramo.Init(nullptr, Linea(8.0f, 0.0f), Linea(8.0f, 3.0f), 0, true, 15), 0);
    tramo.Actualizar();
    // A view test that refuses everything puts every wave out of sight, which turns the emitter
    // off.
    tramo.ProbarVista([](const TVector3&, const TVector3&) { return false; }, nullptr);
    EXPECT_FALSE(tramo.EstaActivo());
    const float z = tramo.DarOlas()[0].ola->DarPosicion().z;
    const int32_t cuenta = tramo.DarCuenta();
    // A running emitter would have taken 50 from the countdown; a frozen one changes neither the
    // countdown nor its waves.
    for (int i = 0; i < 50; i++) tramo.Actualizar();
    EXPECT_FLOAT_EQ(tramo.DarOlas()[0].ola->DarPosicion().z, z);
    EXPECT_EQ(tramo.DarCuenta(), cuenta);
    // A sample of one point is refused.
    EXPECT_EQ(tramo.Init(nullptr, {CrearVector3(0, 0, 0)}, {CrearVector3(0, 0, 1)}, 0, true, 15), 1);
}

}  // namespace
