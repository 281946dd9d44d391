#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "defs/Danyo.h"
#include "defs/ValorHabilidad.h"

namespace {

struct CasoDanyo {
    const char* nombre;
    TDanyo cantidades;
    TDanyo porcentajes;
    float multiplicador;
    int32_t danyo;
    int32_t fuego;
};

const CasoDanyo kCasosDanyo[] = {
    {"MeleeYFuego", {10, 0, 40, 0, 0}, {55, 0, 50, 0, 0}, 0.0f, 5, 20},
    {"TerminoNegativoNoResta", {10, 20, 0, 0, 0}, {-50, 50, 0, 0, 0}, 0.0f, 10, 0},
    {"FuegoSinCantidadEsCero", {0, 0, 0, 0, 0}, {0, 0, 100, 0, 0}, 0.0f, 0, 0},
    {"CuatroTiposSuman", {10, 10, 0, 10, 10}, {100, 50, 0, 20, 10}, 0.0f, 18, 0},
    {"MultiplicadorRedondeaArriba", {10, 0, 0, 0, 0}, {55, 0, 0, 0, 0}, 1.5f, 8, 0},
    {"FuegoNoLlevaMultiplicador", {0, 0, 10, 0, 0}, {0, 0, 50, 0, 0}, 3.0f, 0, 5},
    {"FuegoNegativoSeQueda", {0, 0, 10, 0, 0}, {0, 0, -50, 0, 0}, 0.0f, 0, -5},
};

class CalcularDanyoTest : public ::testing::TestWithParam<CasoDanyo> {};

TEST_P(CalcularDanyoTest, DanyoYFuego) {
    const CasoDanyo& caso = GetParam();
    int32_t danyo = -1;
    int32_t fuego = -1;
    CalcularDanyo(caso.cantidades, caso.porcentajes, caso.multiplicador, &danyo, &fuego);
    EXPECT_EQ(danyo, caso.danyo);
    EXPECT_EQ(fuego, caso.fuego);
}

INSTANTIATE_TEST_SUITE_P(Casos, CalcularDanyoTest, ::testing::ValuesIn(kCasosDanyo),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(CalcularDanyo, SalidasNulasSeIgnoran) {
    int32_t fuego = -1;
    CalcularDanyo({10, 0, 40, 0, 0}, {55, 0, 50, 0, 0}, 0.0f, nullptr, &fuego);
    EXPECT_EQ(fuego, 20);
    int32_t danyo = -1;
    CalcularDanyo({10, 0, 40, 0, 0}, {55, 0, 50, 0, 0}, 0.0f, &danyo, nullptr);
    EXPECT_EQ(danyo, 5);
}

// Data files may hold any number: huge amounts and multipliers must give some value, never
// undefined arithmetic (the sanitizers watch this).
TEST(CalcularDanyo, CantidadesExtremasNoSonIndefinidas) {
    int32_t danyo = 0;
    int32_t fuego = 0;
    CalcularDanyo({2000000000, 2000000000, 2000000000, 2000000000, 2000000000},
                  {2000000000, 2000000000, 2000000000, 2000000000, 2000000000}, 1e30f, &danyo,
                  &fuego);
    SUCCEED();
}

TEST(ValorHabilidad, PorcentajeYAbsoluto) {
    const TValorHabilidad porcentaje{false, 25.0f, 0, ORIGEN_NINGUNO};
    EXPECT_EQ(porcentaje.Calcular(10.0f), 2);
    EXPECT_FLOAT_EQ(porcentaje.CalcularReal(10.0f), 2.5f);
    const TValorHabilidad absoluto{true, 25.0f, 0, ORIGEN_NINGUNO};
    EXPECT_EQ(absoluto.Calcular(10.0f), 25);
    const TValorHabilidad negativo{true, -7.9f, 0, ORIGEN_NINGUNO};
    EXPECT_EQ(negativo.Calcular(0.0f), -7);
}

TEST(TruncarAEntero, ExtremosNoSonIndefinidos) {
    EXPECT_EQ(TruncarAEntero(5.9), 5);
    EXPECT_EQ(TruncarAEntero(-5.9), -5);
    EXPECT_EQ(TruncarAEntero(1e30), INT32_MAX);
    EXPECT_EQ(TruncarAEntero(-1e30), INT32_MIN);
    EXPECT_EQ(TruncarAEntero(std::nan("")), 0);
}

TEST(LeerFloatDeTexto, PrefijoDecimalEnLocaleC) {
    EXPECT_FLOAT_EQ(LeerFloatDeTexto("25"), 25.0f);
    EXPECT_FLOAT_EQ(LeerFloatDeTexto("+1.5e2x"), 150.0f);
    EXPECT_FLOAT_EQ(LeerFloatDeTexto("-0.25"), -0.25f);
    EXPECT_FLOAT_EQ(LeerFloatDeTexto("3,5"), 3.0f);
    EXPECT_FLOAT_EQ(LeerFloatDeTexto("abc"), 0.0f);
    EXPECT_FLOAT_EQ(LeerFloatDeTexto("."), 0.0f);
    EXPECT_FLOAT_EQ(LeerFloatDeTexto("2e"), 2.0f);
}

}  // namespace
