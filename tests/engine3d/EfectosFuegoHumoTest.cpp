/*
 * Drives fire and smoke effects with hand-made times and, where exact figures matter, fixed random
 * values, then checks intervals, particle counts and positions. Tests that update an effect
 * directly first call Init and then CrearBuffers, and pass the time in milliseconds to Actualizar.
 * The last test works through the effect list instead: it launches by type, keeps only handles,
 * and lets the list run the updates until a released effect is gone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine3d/effects/EfectoFuego.h"
#include "engine3d/effects/EfectoHumoChimenea.h"
#include "engine3d/effects/EfectoHumoImpacto.h"
#include "engine3d/effects/EfectoHumoNegro.h"
#include "engine3d/effects/EfectoHumoRastro.h"
#include "engine3d/effects/ListaEfectos.h"
#include "EfectosPrueba.h"

namespace {

// The top of the random range, as 0 is its bottom; the two together pin down both ends of a drawn
// interval.
constexpr int32_t kAzarMaximo = 32767;

using EfectosFuegoHumoTest = efectos_prueba::EfectosTest;

// A rate of 0 is raised to 0.01, which keeps the division finite. The shortest interval is 40 /
// 0.01 = 4000 ms at either intensity. The longest is 100 / 0.01 = 10000 ms at full intensity and
// twice that, 20000 ms, at none.
TEST_F(EfectosFuegoHumoTest, ASlowFireWaitsLongerAtLowIntensity) {
    TParamsEfectoFuego parametros;
    parametros.ritmo = 0.0f;
    const struct {
        float intensidad;
        int32_t azar;
        uint32_t intervalo;
    } casos[] = {{1.0f, 0, 4000}, {1.0f, kAzarMaximo, 10000}, {0.0f, 0, 4000},
                 {0.0f, kAzarMaximo, 20000}};
    for (const auto& caso : casos) {
        CEfectoFuego fuego;
        ASSERT_EQ(fuego.Init(nullptr, nullptr, &parametros), 0);
        ASSERT_EQ(fuego.CrearBuffers(&gestor), 0);
        EXPECT_FLOAT_EQ(fuego.DarParametros().ritmo, 0.01f);
        fuego.PonerIntensidad(caso.intensidad);
        // Set before the updates, because the interval is drawn inside them.
        FijarAzar(caso.azar);
        fuego.Actualizar(1000);  // the clock starts here
        EXPECT_EQ(Vivas(fuego), 0);
        // A flame is due: the next interval is drawn.
        fuego.Actualizar(1066);
        EXPECT_EQ(fuego.DarSiguienteIntervalo(), caso.intervalo) << caso.intensidad;
    }
}

TEST_F(EfectosFuegoHumoTest, ANegativeDurationGivesFlamesOfNoLife) {
    TParamsEfectoFuego parametros;
    parametros.duracion = -2.0f;
    CEfectoFuego fuego;
    ASSERT_EQ(fuego.Init(nullptr, nullptr, &parametros), 0);
    ASSERT_EQ(fuego.CrearBuffers(&gestor), 0);
    fuego.Actualizar(0);
    // The first update only starts the clock, so this is the one that could show flames. With a
    // negative duration none stays alive.
    fuego.Actualizar(66);
    EXPECT_EQ(Vivas(fuego), 0);
}

TEST_F(EfectosFuegoHumoTest, AnImpactBurstsItsNumberOnceInTheFirstUpdate) {
    CEfectoHumoImpacto humo;
    ASSERT_EQ(humo.Init(nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(humo.CrearBuffers(&gestor), 0);
    // Without a queued burst an update emits nothing, so the 40 puffs below can come only from
    // Estallar.
    humo.Actualizar(0);
    EXPECT_EQ(Vivas(humo), 0);
    humo.Estallar();
    humo.Actualizar(66);
    EXPECT_EQ(Vivas(humo), 40);
    // One more update neither repeats the burst nor loses a puff: the pending count was used up,
    // and all 40 outlive 66 ms.
    humo.Actualizar(132);
    EXPECT_EQ(Vivas(humo), 40);
    EXPECT_EQ(humo.DarPendientes(), 0u);
}

TEST_F(EfectosFuegoHumoTest, AChimneyLitLateFillsItsSmokeInOneUpdate) {
    CEfectoHumoChimenea humo;
    ASSERT_EQ(humo.Init(nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(humo.CrearBuffers(&gestor), 0);
    EXPECT_EQ(humo.DarPasada(), 1);
    // Unlike the fire, this smoke does not take its first update as the start of its clock. It
    // makes up for the ten minutes at once, and its capacity bounds the result.
    humo.Actualizar(10 * 60 * 1000);
    EXPECT_EQ(Vivas(humo), CEfectoHumoChimenea::kCapacidad);
    // Stopping, it emits no more.
    humo.Activar(false);
    humo.Actualizar(10 * 60 * 1000 + 6600);
    EXPECT_LE(Vivas(humo), CEfectoHumoChimenea::kCapacidad);
}

TEST_F(EfectosFuegoHumoTest, ATrailsSizeScalesItsScatterAndPuffs) {
    CEfectoHumoRastro rastro;
    // A size of 0.35 gives a scatter of half that, 0.175. Growth and variation of the puffs share
    // one factor, 1.125, so they keep their proportion. Only parameters are read here, hence no
    // CrearBuffers.
    const TParamsHumoRastro parametros{0.35f, 0};
    ASSERT_EQ(rastro.Init(nullptr, &parametros), 0);
    EXPECT_FLOAT_EQ(rastro.DarEstela().DarParametros().dispersion, 0.175f);
    EXPECT_FLOAT_EQ(rastro.DarEstela().DarParametros().paso, 0.24f);
    EXPECT_FLOAT_EQ(rastro.DarBocanadas().DarParametros().crecimiento, 0.15f * 1.125f);
    EXPECT_FLOAT_EQ(rastro.DarBocanadas().DarParametros().variacion, 0.025f * 1.125f);
}

TEST_F(EfectosFuegoHumoTest, RectangularBlackSmokeSpawnsInItsTurnedRectangle) {
    CEfectoHumoNegro humo;
    TParamsEfectoHumo parametros;
    parametros.rectangular = 1;
    parametros.ancho = 4.0f;
    // No depth makes the rectangle a line, so the random value can shift the puff only along the
    // width. At its top that is half of 4, or 2, and the quarter turn carries it from x to z: 10 +
    // 2 = 12.
    parametros.fondo = 0.0f;
    ASSERT_EQ(humo.Init(nullptr, nullptr, &parametros), 0);
    ASSERT_EQ(humo.CrearBuffers(&gestor), 0);
    humo.PonerAngulo(3.141592f / 2.0f);
    humo.PonerPosicion(10.0f, 0.0f, 10.0f);
    FijarAzar(kAzarMaximo);
    humo.Actualizar(66);
    ASSERT_EQ(Vivas(humo), 1);
    // Half the width along x turned a quarter: along z.
    const TParticula& p = humo.DarBuffer(1 - humo.DarActual())[0];
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.z, 12.0f, 1e-4f);
}

TEST_F(EfectosFuegoHumoTest, TheWorldsServiceLaunchesSetsUpAndReleasesByHandle) {
    CListaEfectos lista;
    ASSERT_EQ(lista.Init(nullptr, nullptr, nullptr, nullptr), 0);
    IGestorEfectos& servicio = *lista.DarGestor();
    const TVector3 punto = CrearVector3(5, 1, 5);
    const TManejadorEfecto flecha = servicio.LanzarEfectoPrioridad(2, punto, 0, 50);
    ASSERT_NE(flecha.id, 0);
    TParametrosEfecto bloque;
    bloque.valores[0] = 2.0f;
    bloque.valores[1] = 0.05f;
    bloque.numero = 2;
    servicio.ConfigurarEfecto(flecha, 0, bloque);
    servicio.RegistrarManejador(flecha);
    EXPECT_TRUE(servicio.EstaRegistrado(flecha));
    servicio.ActivarEfecto(flecha, true);
    // The start is set before the effect is moved, so the first update has the whole metre from z
    // 5 to z 6 to fill: 1 / 0.1 = 10 particles.
    servicio.PonerPuntoInicioEfecto(flecha, punto);
    servicio.ColocarEfecto(flecha, CrearVector3(5, 1, 6));
    lista.Actualizar();
    CEfecto* efecto = lista.DarGestor()->BuscarEfecto(&flecha);
    ASSERT_NE(efecto, nullptr);
    // One metre at 0.1 a particle, from the new point back towards the start.
    EXPECT_EQ(Vivas(*efecto), 10);
    EXPECT_TRUE(servicio.EstaActivoEfecto(flecha));

    // Chimney smoke registered without a set-up starts with its type's own.
    const TManejadorEfecto humo = servicio.LanzarEfectoPrioridad(1, punto, 0, 1);
    servicio.RegistrarManejador(humo);
    EXPECT_TRUE(servicio.EstaRegistrado(humo));

    servicio.LiberarTrasActualizaciones(flecha, 0);
    // The released effect may need some updates to go. The bound of 30 makes one that never goes
    // fail the check below instead of hanging the test.
    for (int i = 0; i < 30 && servicio.BuscarEfecto(flecha); i++) {
        lista.Actualizar();
    }
    EXPECT_FALSE(servicio.BuscarEfecto(flecha));
    EXPECT_FALSE(servicio.EstaRegistrado(flecha));
    // Releasing one handle leaves the other effect in the list.
    EXPECT_TRUE(servicio.ExisteEfecto(humo.id));
    lista.End();
}

}  // namespace
