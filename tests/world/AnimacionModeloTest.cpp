/*
 * Checks how a frame position is kept inside an animation and how a model's animation state relies
 * on that. Two table tests call the free functions that wrap or clamp a frame. The fixture then
 * builds a model definition in memory and drives a CAnimacionModelo through starts, timed
 * advances, a blend and lookups by name. Init ties that state to the model before anything is
 * started.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "defs/DefModelo.h"
#include "world/AnimacionModelo.h"

namespace {

// A count of zero gives frame 0. In a loop a negative remainder is lifted by the count: INT32_MIN
// % 10 is -8, and -8 + 10 is 2. Without a loop the range includes the count itself, so 10 of 10
// stays 10.
TEST(NormalizarFrame, EnvuelveEnBucleYSujetaSinBucle) {
    struct Caso {
        int32_t frame, cuenta;
        bool bucle;
        int32_t esperado;
    };
    const Caso casos[] = {
        {5, 0, true, 0},    {-3, 10, true, 7},  {-3, 10, false, 0}, {4, 10, false, 4},
        {10, 10, false, 10}, {23, 10, true, 3}, {23, 10, false, 10},
        {INT32_MIN, 10, true, 2},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(NormalizarFrame(c.frame, c.cuenta, c.bucle), c.esperado)
            << c.frame << " de " << c.cuenta << (c.bucle ? " en bucle" : "");
    }
}

// The result reports that an end was crossed in either direction, looping or not: with 10 frames,
// 12 wraps to 2 and -2 to 8, and both return true.
TEST(AvanzarFrame, DiceCuandoLlegaAlFinal) {
    struct Caso {
        float frame;
        int32_t cuenta;
        bool bucle;
        float esperado;
        bool fin;
    };
    const Caso casos[] = {
        {3.0f, 0, true, 0.0f, true},     {3.5f, 10, false, 3.5f, false},
        {12.0f, 10, true, 2.0f, true},   {12.0f, 10, false, 10.0f, true},
        {-2.0f, 10, true, 8.0f, true},   {-2.0f, 10, false, 0.0f, true},
    };
    for (const Caso& c : casos) {
        // The function writes the new frame through its pointer, so it works on a copy of the
        // const case.
        float frame = c.frame;
        EXPECT_EQ(AvanzarFrame(&frame, c.cuenta, c.bucle), c.fin) << c.frame;
        EXPECT_FLOAT_EQ(frame, c.esperado) << c.frame;
    }
}

class AnimacionModeloTest : public ::testing::Test {
protected:
    // Insertion order fixes the indices the tests use: REPOSO is 0 and ANDAR 1, cuerpo is 0 and
    // escudo 1.
    void SetUp() override {
        ASSERT_EQ(modelo.animaciones.Init(0, 4), 0);
        ASSERT_EQ(modelo.objetos.Init(0, 4), 0);
        Anyadir("REPOSO", 990);
        Anyadir("ANDAR", 660);
        TObjetoDefModelo cuerpo;
        std::strcpy(cuerpo.nombre, "cuerpo");
        cuerpo.texturas = 2;
        TObjetoDefModelo escudo;
        std::strcpy(escudo.nombre, "escudo");
        escudo.texturas = 3;
        ASSERT_EQ(modelo.objetos.Insertar(cuerpo, -1), 0);
        ASSERT_EQ(modelo.objetos.Insertar(escudo, -1), 0);
        animacion.Init(&modelo);
    }
    void Anyadir(const char* nombre, int32_t duracion) {
        TAnimacionDefModelo a;
        std::strcpy(a.nombre, nombre);
        a.duracion = duracion;
        ASSERT_EQ(modelo.animaciones.Insertar(a, -1), 0);
    }

    TDefModelo modelo;
    CAnimacionModelo animacion;
};

TEST_F(AnimacionModeloTest, AvanzaPorTiempoYVelocidad) {
    animacion.PonerAnimacionPorNombre("ANDAR", 600, false, 1.0f);
    EXPECT_EQ(animacion.DarAnimacionActual(), 1);
    // 600 + 66 is 666, past ANDAR's 660 frames, so the position is held at 660.
    animacion.ActualizarAnimacion(66);
    EXPECT_EQ(animacion.DarFrameActual(), 660);
    EXPECT_TRUE(animacion.FinAlcanzado());
    EXPECT_TRUE(animacion.AnimacionTerminada());

    animacion.PonerAnimacion(0, 980, true, 1.0f);
    // 980 + 66 is 1046, and less REPOSO's 990 that is 56. A loop reports the end it passed but
    // never counts as finished.
    animacion.ActualizarAnimacion(66);
    EXPECT_EQ(animacion.DarFrameActual(), 56) << "a loop wraps";
    EXPECT_TRUE(animacion.FinAlcanzado());
    EXPECT_FALSE(animacion.AnimacionTerminada());

    animacion.MezclarAnimacion(1, 100, false, -1.0f);
    animacion.ActualizarAnimacion(66);
    EXPECT_EQ(animacion.DarFrameActual(), 34) << "a blend starts like a plain start";
    // 34 - 66 falls below 0, which is the end for an animation played backwards without a loop.
    animacion.ActualizarAnimacion(66);
    EXPECT_TRUE(animacion.AnimacionTerminada());
}

TEST_F(AnimacionModeloTest, IndicesYNombresQueElModeloNoTiene) {
    // The model has animations 0 and 1 only, so index 2 selects none: the current index is -1 and
    // the frame asked for, 5, is dropped.
    animacion.PonerAnimacion(2, 5, true, 1.0f);
    EXPECT_EQ(animacion.DarAnimacionActual(), -1);
    EXPECT_EQ(animacion.DarFrameActual(), 0);
    EXPECT_EQ(animacion.DarNumFramesActual(), 0);
    animacion.PonerAnimacionPorNombre("CORRER", 5, true, 1.0f);
    EXPECT_EQ(animacion.DarAnimacionActual(), -1);
    animacion.PonerObjetoPorNombre("escudo");
    EXPECT_EQ(animacion.DarObjeto(), 1);
    EXPECT_EQ(animacion.DarNumTexturas(), 3);
    // An unknown object name falls back to object 0, whereas an unknown animation name selects
    // none.
    animacion.PonerObjetoPorNombre("capa");
    EXPECT_EQ(animacion.DarObjeto(), 0);

    // A null model is accepted: starting and advancing do nothing, and the queries answer -1 and
    // 0.
    CAnimacionModelo sinModelo;
    sinModelo.Init(nullptr);
    sinModelo.PonerAnimacion(0, 5, true, 1.0f);
    sinModelo.ActualizarAnimacion(66);
    EXPECT_EQ(sinModelo.DarAnimacionActual(), -1);
    EXPECT_EQ(sinModelo.DarNumTexturas(), 0);
}

}  // namespace
