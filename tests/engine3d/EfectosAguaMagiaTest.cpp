// Water rings, debris, magic sparks and the aura around a troop.
#include <gtest/gtest.h>

#include <cmath>

#include "engine3d/effects/EfectoAura.h"
#include "engine3d/effects/EfectoMagia.h"
#include "engine3d/effects/EfectoOndaAgua.h"
#include "engine3d/effects/EfectoPiezasRotas.h"
#include "EfectosPrueba.h"

namespace {

using EfectosAguaMagiaTest = efectos_prueba::EfectosTest;

TEST_F(EfectosAguaMagiaTest, AnEmitterOnlyRingDrawsNothingAndFeedsItsTarget) {
    CEfectoOndaAgua visible;
    Crear(visible);
    CEfectoOndaAgua emisor;
    Crear(emisor);
    // With this first field set to 1 the effect keeps no particles of its own, hence the capacity
    // of 0 after the second Init. Its rings can only go to the effect passed to Avanzar.
    const TParamsOndaAgua solo{1, 1.0f, 3.7f};
    ASSERT_EQ(emisor.Init(nullptr, nullptr, &solo), 0);
    EXPECT_EQ(emisor.DarCapacidad(), 0);
    EXPECT_EQ(visible.DarCapacidad(), CEfectoOndaAgua::kCapacidad);
    // A full step makes a ring due at once.
    EXPECT_TRUE(emisor.Avanzar(4.0f, 0.0f, 4.0f, 1.0f, &visible));
    // The emitter is updated as well, to show that the ring it was due does not turn up in its own
    // buffers later.
    emisor.Actualizar(0);
    EXPECT_EQ(Vivas(emisor), 0);
    EXPECT_EQ(Vivas(visible), 1);
    EXPECT_NEAR(visible.DarBuffer(0)[0].x, 4.0f, 0.02f);
}

TEST_F(EfectosAguaMagiaTest, ARateOfAQuarterMakesEveryFourthCallARing) {
    FijarAzar(0);  // no random start phase and no extra rings
    CEfectoOndaAgua onda;
    Crear(onda);
    ASSERT_FLOAT_EQ(onda.DarAcumulador(), 0.0f);
    // Each call adds 0.25 to the accumulator, so a whole ring is due at calls 4, 8 and 12. A
    // quarter is exact in binary, so the sum does not drift. The emit flag behaves differently
    // from the return value: once raised at call 4 it stays raised, because no update runs in this
    // loop.
    for (int llamada = 1; llamada <= 12; llamada++) {
        const bool debido = onda.Avanzar(2.0f, 0.0f, 2.0f, 0.25f, nullptr);
        EXPECT_EQ(debido, llamada % 4 == 0) << llamada;
        EXPECT_EQ(onda.DarEmitir(), llamada >= 4) << llamada;
    }
    // The intensity flickers downward.
    EXPECT_LT(onda.DarIntensidad(), 1.0f);
}

TEST_F(EfectosAguaMagiaTest, DebrisThrowsItsPendingPiecesEvenWhenStopped) {
    CEfectoPiezasRotas piezas;
    Crear(piezas);
    // Stopped and without particles, the effect ends in its next update. That gives a truly
    // inactive effect for the burst to wake.
    piezas.Activar(false);
    piezas.Actualizar(0);
    EXPECT_FALSE(piezas.IsActivo());
    piezas.Estallar();
    EXPECT_TRUE(piezas.IsActivo());  // a pending burst keeps it alive
    // This update throws all 14 pieces although the effect was never switched on again, and clears
    // the pending count so that they are not thrown twice.
    piezas.Actualizar(66);
    EXPECT_EQ(Vivas(piezas), 14);
    EXPECT_EQ(piezas.DarPendientes(), 0u);
}

TEST_F(EfectosAguaMagiaTest, MagicIntervalsFollowClaseScaleAndRate) {
    // The shortest interval is 1500 / (escala * ritmo), and class 2 halves it: 1500 / 3.5 = 428.6
    // ms for class 0, 214.3 ms for class 2. With a scale of 0 the product would be 0, and the
    // expected 150000 equals 1500 / 0.01. The longest interval is 2.5 times the shortest, so 500
    // goes with 1250.
    const struct {
        int32_t clase;
        float escala;
        float ritmo;
        float minimo;
    } casos[] = {{2, 0.5f, 7.0f, 1500.0f / 3.5f / 2.0f},
                 {0, 0.5f, 7.0f, 1500.0f / 3.5f},
                 {3, 1.0f, 3.0f, 500.0f},
                 {1, 0.0f, 7.0f, 150000.0f}};  // no scale: the slowest rate, not an endless wait
    for (const auto& caso : casos) {
        TParamsMagia p;
        p.clase = caso.clase;
        p.escala = caso.escala;
        p.ritmo = caso.ritmo;
        CEfectoMagia magia;
        ASSERT_EQ(magia.Init(nullptr, nullptr, &p), 0);
        EXPECT_NEAR(magia.DarIntervaloMinimo(), caso.minimo, 0.01f) << caso.clase;
        EXPECT_NEAR(magia.DarIntervaloMaximo(), 2.5f * caso.minimo, 0.03f);
        EXPECT_FLOAT_EQ(magia.DarParametros().segundo, 0.04f);
        EXPECT_FLOAT_EQ(magia.DarParametros().sexto, 1.5f);
    }
}

TEST_F(EfectosAguaMagiaTest, MagicPointsFollowTheirOwnersAndHighClasesStandHigher) {
    TParametrosEfecto bloque;
    const float valores[] = {0.18f, 0.8f, 7.0f, 0.5f, 0.55f, 0.0f, 0.0f, 1.0f, 1.0f};
    std::copy(std::begin(valores), std::end(valores), bloque.valores);
    bloque.numero = 9;
    CEfectoMagia magia;
    // The first argument becomes the class, and the values come from the block, whose numero tells
    // that nine are filled.
    ASSERT_EQ(magia.ConfigurarBloque(2, nullptr, nullptr, &bloque), 0);
    ASSERT_EQ(magia.CrearBuffers(&gestor), 0);
    EXPECT_EQ(magia.DarParametros().clase, 2);
    magia.PonerPosicion(1.0f, 1.0f, 1.0f);
    // Class 2 stands 1.0 above the place it is given: y goes in as 1 and reads back as 2.
    EXPECT_FLOAT_EQ(magia.DarPosicion().y, 2.0f);
    TPuntoEfecto punto;
    magia.AnyadirPunto(&punto);
    ASSERT_NE(punto.activo, 0);
    // Adding marked the point as active, so a second call with the same point changes nothing and
    // the count stays at 1.
    magia.AnyadirPunto(&punto);
    EXPECT_EQ(magia.DarNumFocos(), 1);
    // The point is moved after it was added. The sparks still appear at x 20, so its position is
    // read when they are born and the point must stay valid until QuitarPunto.
    punto.posicion = CrearVector3(20, 3, 30);
    magia.Actualizar(0);
    magia.Actualizar(66);
    ASSERT_GT(Vivas(magia), 0);
    const TParticula& p = magia.DarBuffer(0)[0];
    EXPECT_NEAR(p.x, 20.0f, 0.7f);
    EXPECT_NEAR(p.y, 4.0f, 0.1f);  // raised by 1.0, then one rise of the spiral
    magia.QuitarPunto(&punto);
    EXPECT_EQ(magia.DarNumFocos(), 0);
    // These sources are plain positions without an owner, so they are taken away together by
    // QuitarFocos.
    magia.AgregarFoco(CrearVector3(0, 0, 0));
    magia.AgregarFoco(CrearVector3(1, 0, 0));
    EXPECT_EQ(magia.DarNumFocos(), 2);
    magia.QuitarFocos();
    EXPECT_EQ(magia.DarNumFocos(), 0);
}

TEST_F(EfectosAguaMagiaTest, AnAurasSparksSpawnOnItsCircleAndFollowHalfTheMove) {
    FijarAzar(16384);  // the middle of the circle's wobble
    CEfectoAura aura;
    Crear(aura);
    EXPECT_EQ(aura.DarPasada(), 1);
    EXPECT_FLOAT_EQ(aura.DarRadio(), 2.0f);
    aura.PonerRadio(4.0f);
    // The argument is not stored as it stands: 4.0 gives a radius of 1.4, and the spawn distance
    // below is checked against that value.
    EXPECT_FLOAT_EQ(aura.DarRadio(), 1.4f);
    aura.PonerPosicion(10.0f, 0.0f, 10.0f);
    aura.Actualizar(0);
    aura.Actualizar(66);
    ASSERT_GT(Vivas(aura), 0);
    // A copy, not a reference: the next PonerPosicion moves the sparks in the buffer, and the old
    // x is needed for comparison.
    const TParticula primera = aura.DarBuffer(aura.DarActual())[0];
    EXPECT_NEAR(std::hypot(primera.x - 10.0f, primera.z - 10.0f), 1.4f, 0.001f);
    aura.PonerPosicion(12.0f, 0.0f, 10.0f);
    // The aura moved 2 along x and the spark 1. The shift is made by PonerPosicion itself, with no
    // update in between.
    EXPECT_NEAR(aura.DarBuffer(aura.DarActual())[0].x, primera.x + 1.0f, 1e-4f);
}

}  // namespace
