/*
 * Checks how damage is worked out from amounts and percentages, how ability values are read and
 * turned into numbers, and the helpers that truncate numbers and parse floats. The damage cases
 * form a table that one parameterised test runs through row by row. The reading tests write a file
 * with a single record, move the reader past its keyword and hand that same reader to the function
 * under test, which carries on from there. Extreme and malformed input must still give a fixed
 * result.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ostream>
#include <string>

#include "AyudaDefiniciones.h"
#include "base/LectorDatos.h"
#include "defs/Danyo.h"
#include "defs/ValorHabilidad.h"

namespace {

struct CasoDanyo {
    const char* nombre;
    // Amounts and percentages pair up by position, each pair giving amount x percentage / 100. The
    // third pair makes up fuego, the other four add up to danyo.
    TDanyo cantidades;
    TDanyo porcentajes;
    // 0 leaves the sum unscaled instead of wiping it out, as the first case shows. It never
    // touches fuego.
    float multiplicador;
    int32_t danyo;
    int32_t fuego;
};

// A case prints as its name, so the test listing stays short.
void PrintTo(const CasoDanyo& caso, std::ostream* os) {
    *os << caso.nombre;
}

// In the first case 10 x 55 / 100 is cut to 5 and 40 x 50 / 100 gives 20. In the second, the -5 of
// the first pair is dropped and 20 x 50 / 100 = 10 remains, while a negative fuego is kept. In the
// saturating cases 20000 x 100000 = 2e9 still fits in 32 bits, so fuego is exactly 20000000 and
// only the scaled danyo reaches the limit.
const CasoDanyo kCasosDanyo[] = {
    {"MeleeYFuego", {10, 0, 40, 0, 0}, {55, 0, 50, 0, 0}, 0.0f, 5, 20},
    {"TerminoNegativoNoResta", {10, 20, 0, 0, 0}, {-50, 50, 0, 0, 0}, 0.0f, 10, 0},
    {"FuegoSinCantidadEsCero", {0, 0, 0, 0, 0}, {0, 0, 100, 0, 0}, 0.0f, 0, 0},
    {"CuatroTiposSuman", {10, 10, 0, 10, 10}, {100, 50, 0, 20, 10}, 0.0f, 18, 0},
    {"MultiplicadorRedondeaArriba", {10, 0, 0, 0, 0}, {55, 0, 0, 0, 0}, 1.5f, 8, 0},
    {"FuegoNoLlevaMultiplicador", {0, 0, 10, 0, 0}, {0, 0, 50, 0, 0}, 3.0f, 0, 5},
    {"FuegoNegativoSeQueda", {0, 0, 10, 0, 0}, {0, 0, -50, 0, 0}, 0.0f, 0, -5},
    // Data files may hold any number: extreme values give these results, never undefined
    // arithmetic (the sanitizers watch this). A scaled sum beyond 32 bits saturates.
    {"MultiplicadorEnormeSatura", {20000, 0, 20000, 0, 0}, {100000, 0, 100000, 0, 0}, 1e30f,
     INT32_MAX, 20000000},
    {"MultiplicadorNegativoEnormeSatura", {20000, 0, 20000, 0, 0}, {100000, 0, 100000, 0, 0},
     -1e30f, INT32_MIN, 20000000},
    // Products wrap as 32-bit arithmetic does: 2e9 x 2e9 is -1651507200, a negative term.
    {"ProductoQueDesbordaEnvuelve", {2000000000, 2000000000, 2000000000, 2000000000, 2000000000},
     {2000000000, 2000000000, 2000000000, 2000000000, 2000000000}, 1e30f, 0, -16515072},
};

class CalcularDanyoTest : public ::testing::TestWithParam<CasoDanyo> {};

TEST_P(CalcularDanyoTest, DanyoYFuego) {
    const CasoDanyo& caso = GetParam();
    // No case expects -1, so an output left unwritten fails the test.
    int32_t danyo = -1;
    int32_t fuego = -1;
    CalcularDanyo(caso.cantidades, caso.porcentajes, caso.multiplicador, &danyo, &fuego);
    EXPECT_EQ(danyo, caso.danyo);
    EXPECT_EQ(fuego, caso.fuego);
}

// The names become part of the test names, so each nombre must be unique and made of letters and
// digits only.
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

TEST(ValorHabilidad, PorcentajeYAbsoluto) {
    const TValorHabilidad porcentaje{false, 25.0f, 0, ORIGEN_NINGUNO};
    // 25 % of 10 is 2.5, cut to 2. An absolute value ignores the base, and -7.9 is cut towards
    // zero to -7.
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
    // Converting an out-of-range double to an integer is undefined in C++, so the limits, and 0
    // for a NaN, have to be chosen explicitly.
    EXPECT_EQ(TruncarAEntero(1e30), INT32_MAX);
    EXPECT_EQ(TruncarAEntero(-1e30), INT32_MIN);
    EXPECT_EQ(TruncarAEntero(std::nan("")), 0);
}

TEST(LeerFloatDeTexto, PrefijoDecimalEnLocaleC) {
    EXPECT_FLOAT_EQ(LeerFloatDeTexto("25"), 25.0f);
    EXPECT_FLOAT_EQ(LeerFloatDeTexto("+1.5e2x"), 150.0f);
    EXPECT_FLOAT_EQ(LeerFloatDeTexto("-0.25"), -0.25f);
    // Reading stops at the first character that does not fit: the comma ends the number, and an
    // exponent without digits is ignored, so "2e" is 2.
    EXPECT_FLOAT_EQ(LeerFloatDeTexto("3,5"), 3.0f);
    EXPECT_FLOAT_EQ(LeerFloatDeTexto("abc"), 0.0f);
    EXPECT_FLOAT_EQ(LeerFloatDeTexto("."), 0.0f);
    EXPECT_FLOAT_EQ(LeerFloatDeTexto("2e"), 2.0f);
}

// Out of a float's range: too large is an infinity, too small a zero, each with its sign.
TEST(LeerFloatDeTexto, FueraDeRangoSegunElSentido) {
    EXPECT_EQ(LeerFloatDeTexto("1e60"), HUGE_VALF);
    EXPECT_EQ(LeerFloatDeTexto("-1e60"), -HUGE_VALF);
    EXPECT_EQ(LeerFloatDeTexto("1e-60"), 0.0f);
    EXPECT_EQ(LeerFloatDeTexto("-1e-60"), 0.0f);
    // -0.0 equals 0.0, so the comparison above cannot see the sign.
    EXPECT_TRUE(std::signbit(LeerFloatDeTexto("-1e-60")));
    // 1e60 and 1e-60 still fit in a double, but these two exponents do not, so they test a range
    // beyond the double's as well.
    EXPECT_EQ(LeerFloatDeTexto("1e-999"), 0.0f);
    EXPECT_EQ(LeerFloatDeTexto("1e999"), HUGE_VALF);
}

// Ability values are read inside the records that hold them: here one keyword stands in for
// such a record.
class LecturaValorTest : public DefinicionesTest {
protected:
    // Opens a file whose only record is *V followed by the block; true when positioned after it.
    bool Abrir(const std::string& bloque) {
        const std::string fichero = Escribir("Valor.dat", "{\n*V " + bloque + "\n}\n");
        // Static, so the table is still there if the reader looks at it after this function
        // returns.
        static const TPalabraClave kClave[] = {{0, "*V"}};
        if (lector.Abrir(fichero.c_str(), false) != 0) {
            return false;
        }
        lector.RegistrarPalabrasClave(kClave, 1);
        int32_t id = -1;
        return lector.SiguientePalabraClave(&id) && id == 0;
    }
    void TearDown() override {
        // Closed before the base class deletes the folder that holds the file.
        lector.Cerrar(true);
        DefinicionesTest::TearDown();
    }

    CLectorDatos lector;
};

TEST_F(LecturaValorTest, PorcentajeConSignoYAbsoluto) {
    ASSERT_TRUE(Abrir("{ *TIPO X *VALOR %25 *ORIGEN ORIGEN_MAXIMO_MANA_UNIDAD *SI_ES_CERO 3 }"));
    // Starts with values other than those in the file, so the checks show that reading replaced
    // them.
    TValorHabilidad valor{true, 7.0f, 0, 0};
    EXPECT_EQ(valor.Leer(&lector), 0);
    EXPECT_FALSE(valor.absoluto);
    EXPECT_FLOAT_EQ(valor.valor, 25.0f);
    EXPECT_EQ(valor.origen, ORIGEN_MAXIMO_MANA_UNIDAD);
    EXPECT_EQ(valor.siEsCero, 3);
    EXPECT_EQ(valor.Calcular(10.0f), 2);
}

TEST_F(LecturaValorTest, CamposNoNombradosSeConservan) {
    ASSERT_TRUE(Abrir("{ *VALOR 25 *ORIGEN ORIGEN_RARO }"));
    // The 9 stays because *SI_ES_CERO is not in the block. The unknown origin turns the 1 into -1
    // and shows a message, yet reading still succeeds.
    TValorHabilidad valor{false, 0.0f, 9, 1};
    EXPECT_EQ(valor.Leer(&lector), 0);
    EXPECT_TRUE(valor.absoluto);
    EXPECT_FLOAT_EQ(valor.valor, 25.0f);
    EXPECT_EQ(valor.siEsCero, 9);
    EXPECT_EQ(valor.origen, -1);
    EXPECT_TRUE(HayMensaje("Tipo de origen ORIGEN_RARO desconocido"));
}

TEST_F(LecturaValorTest, ValoresDeDanyoConEdificioAntesQueGolpe) {
    ASSERT_TRUE(Abrir("{ *MELEE { *VALOR 5 } *EDIFICIO { *VALOR %50 } *GOLPE { *VALOR 7 } }"));
    TValoresDanyo valores{};
    EXPECT_EQ(LeerValoresDanyo(&valores, &lector), 0);
    EXPECT_FLOAT_EQ(valores.melee.valor, 5.0f);
    EXPECT_FALSE(valores.edificio.absoluto);
    EXPECT_FLOAT_EQ(valores.edificio.valor, 50.0f);
    EXPECT_FLOAT_EQ(valores.golpe.valor, 7.0f);
    // A kind of damage that the block does not name keeps its zero.
    EXPECT_FLOAT_EQ(valores.proyectil.valor, 0.0f);
}

TEST_F(LecturaValorTest, DanyoNombrado) {
    ASSERT_TRUE(Abrir("{ *NOMBRE CORRIENDO *DANYO { *GOLPE 4 *OTRO 9 } }"));
    TDanyoNombrado danyo{};
    EXPECT_EQ(LeerDanyoNombrado(&danyo, &lector), 0);
    EXPECT_STREQ(danyo.nombre, "CORRIENDO");
    // The unknown *OTRO neither stops the reading nor changes the other amounts.
    EXPECT_EQ(danyo.danyo.golpe, 4);
    EXPECT_EQ(danyo.danyo.melee, 0);
}

}  // namespace
