// The meadow's flames and smoke over their sources, and the delayed dust burst of a destruction.
#include <gtest/gtest.h>

#include "engine3d/effects/EfectoFuegoPradera.h"
#include "engine3d/effects/EfectoHumoDestruccion.h"
#include "engine3d/effects/EfectoHumoPradera.h"
#include "EfectosPrueba.h"

namespace {

constexpr int32_t kAzarMaximo = 32767;

class EfectosPraderaTest : public efectos_prueba::EfectosTest {
protected:
    // This overload hides the one-argument Crear of the base fixture, so tests here always pass
    // parameters. A failed ASSERT inside it leaves only this helper; the calling test goes on.
    template <class TEfecto, class TParams>
    void Crear(TEfecto& efecto, const TParams& parametros) {
        ASSERT_EQ(efecto.Init(nullptr, nullptr, &parametros), 0);
        ASSERT_EQ(efecto.CrearBuffers(&gestor), 0);
    }
};

TEST_F(EfectosPraderaTest, AMeadowFireWithoutSourcesEmitsNothingButLivesUntilStopped) {
    CEfectoFuegoPradera fuego;
    Crear(fuego, TParamsFuegoPradera{});
    // Twenty updates without a source leave the fire empty yet active: being empty ends an effect
    // only once it has been stopped.
    for (uint32_t t = 0; t < 66 * 20; t += 66) fuego.Actualizar(t);
    EXPECT_EQ(Vivas(fuego), 0);
    EXPECT_TRUE(fuego.IsActivo());
    fuego.Activar(false);
    fuego.Actualizar(66 * 20);
    EXPECT_FALSE(fuego.IsActivo());
}

TEST_F(EfectosPraderaTest, ARateOfSevenGivesIntervalsOfFiveToFourteenMilliseconds) {
    // The range is 40 / 7 = 5.71 to 100 / 7 = 14.28 ms, cut to whole milliseconds: 5 and 14.
    // Without intensity the upper end doubles to 200 / 7 = 28.57, cut to 28.
    const struct {
        float intensidad;
        int32_t azar;
        uint32_t intervalo;
    } casos[] = {{1.0f, 0, 5}, {1.0f, kAzarMaximo, 14}, {0.0f, kAzarMaximo, 28}};
    for (const auto& caso : casos) {
        CEfectoFuegoPradera fuego;
        Crear(fuego, TParamsFuegoPradera{});
        EXPECT_NEAR(fuego.DarIntervaloMinimo(), 40.0f / 7.0f, 1e-4f);
        fuego.PonerIntensidad(caso.intensidad);
        FijarAzar(caso.azar);
        fuego.Actualizar(0);
        fuego.Actualizar(66);
        EXPECT_EQ(fuego.DarSiguienteIntervalo(), caso.intervalo) << caso.intensidad;
    }
}

TEST_F(EfectosPraderaTest, EachSourceGetsSeveralFlamesATick) {
    CEfectoFuegoPradera fuego;
    Crear(fuego, TParamsFuegoPradera{});
    TPuntoEfecto a, b;
    TFocoParticulas focoA, focoB;
    // The source points to its place instead of holding it, so both the point and the source must
    // outlive their use by the fire.
    focoA.enlace = &a;
    focoB.enlace = &b;
    fuego.AnyadirFoco(&focoA);
    fuego.AnyadirFoco(&focoB);
    fuego.Actualizar(0);  // only sets the clock
    EXPECT_EQ(Vivas(fuego), 0);
    fuego.Actualizar(66);
    // At full intensity the longest interval is 14 ms, which fits four times into a tick of 66 ms,
    // so each source gets at least four flames. Both get the same number, which keeps the total
    // even.
    EXPECT_GE(Vivas(fuego), 2 * 4);
    EXPECT_EQ(Vivas(fuego) % 2, 0);
    fuego.QuitarFoco(&focoB);
    EXPECT_EQ(fuego.DarNumFocos(), 1);
}

TEST_F(EfectosPraderaTest, SwitchedOnAgainTheFireOnlySetsItsClock) {
    CEfectoFuegoPradera fuego;
    Crear(fuego, TParamsFuegoPradera{});
    TPuntoEfecto punto;
    TFocoParticulas foco;
    foco.enlace = &punto;
    fuego.AnyadirFoco(&foco);
    fuego.Activar(false);
    // Stopped and without flames, the fire needs this one update to become inactive; Activar alone
    // does not end it.
    fuego.Actualizar(0);
    ASSERT_FALSE(fuego.IsActivo());
    // Switching on makes the next update set the clock anew. Otherwise the fire would owe a minute
    // of flames at intervals of a few milliseconds.
    fuego.Activar(true);
    fuego.Actualizar(60000);  // a minute later: no catch-up burst
    EXPECT_EQ(Vivas(fuego), 0);
    fuego.Actualizar(60066);
    EXPECT_GT(Vivas(fuego), 0);
}

TEST_F(EfectosPraderaTest, MeadowSmokeEmitsAtMostOncePerSourceATick) {
    TParamsHumoPradera parametros;
    parametros.ritmo = 100.0f;  // far shorter intervals than a tick
    CEfectoHumoPradera humo;
    Crear(humo, parametros);
    TPuntoEfecto a, b;
    TFocoParticulas focoA, focoB;
    focoA.enlace = &a;
    focoB.enlace = &b;
    humo.AnyadirFoco(&focoA);
    humo.AnyadirFoco(&focoB);
    for (int tick = 1; tick <= 5; tick++) {
        humo.Actualizar(uint32_t(66 * tick));
        // However many intervals fit into the tick, each source gives one puff: 2 after the first
        // update, 10 after the fifth. The first update emits already, and no puff dies within
        // these five.
        EXPECT_EQ(Vivas(humo), 2 * tick);
    }
    humo.PonerAngulo(0.25f);
    EXPECT_FLOAT_EQ(humo.DarRectangulo().angulo, 0.25f);
}

TEST_F(EfectosPraderaTest, DestructionDustBurstsWhenItsWaitRunsOut) {
    // The wait counts updates, not time. A wait of 3 bursts in the third update and a wait of 1 in
    // the first. With nothing queued the wait runs out without puffs, and a wait of 0 means no
    // burst at all, even with 40 queued.
    const struct {
        uint32_t espera;
        uint32_t pendientes;
        int32_t vivas[4];  // after each update
    } casos[] = {
        {3, 40, {0, 0, 40, 40}},
        {1, 40, {40, 40, 40, 40}},
        {3, 0, {0, 0, 0, 0}},
        {0, 40, {0, 0, 0, 0}},
    };
    for (const auto& caso : casos) {
        TParamsHumoDestruccion parametros;
        parametros.espera = caso.espera;
        parametros.numero = caso.pendientes;
        // Long enough that no puff dies within the four updates, which end at 198 ms, so the
        // counts show only the burst.
        parametros.vidaBase = 5000;
        CEfectoHumoDestruccion humo;
        Crear(humo, parametros);
        humo.Estallar();
        for (int i = 0; i < 4; i++) {
            humo.Actualizar(uint32_t(66 * i));
            EXPECT_EQ(Vivas(humo), caso.vivas[i]) << caso.espera << "/" << caso.pendientes << " " << i;
        }
        EXPECT_EQ(humo.DarEspera(), 0u);
    }
}

TEST_F(EfectosPraderaTest, DustStoppedAtOnceShowsItsBurstUntilThePuffsDie) {
    CEfectoHumoDestruccion humo;
    Crear(humo, TParamsHumoDestruccion{.espera = 3});
    humo.Estallar();
    // The stop comes while the burst is still waiting. The queued puffs must keep the effect
    // active through the empty updates, or the dust would never be seen.
    humo.Activar(false);  // its launcher stops it at once
    uint32_t t = 0;
    for (int i = 0; i < 3; i++) {
        humo.Actualizar(t += 66);
        EXPECT_TRUE(humo.IsActivo()) << i;
    }
    EXPECT_EQ(Vivas(humo), 40);
    humo.Actualizar(t += 66);
    EXPECT_TRUE(humo.IsActivo());
    EXPECT_GT(Vivas(humo), 0);
    // Once the puffs are out nothing else holds the effect, so it ends with the last of them. The
    // loop allows 40 more updates, 2640 ms, before the checks below would fail.
    for (int i = 0; i < 40 && humo.IsActivo(); i++) humo.Actualizar(t += 66);
    EXPECT_FALSE(humo.IsActivo());
    EXPECT_EQ(Vivas(humo), 0);
}

}  // namespace
