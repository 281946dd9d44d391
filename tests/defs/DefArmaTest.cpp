/*
 * Checks how weapon records are read from definition text and how damage is worked out from them.
 * The loading tests pass a few lines to CargarUna, which writes a complete file, loads it and
 * returns the stored weapon; they then look at its fields and at the warnings gathered in
 * mensajes. The two damage tests skip the loader and fill a TDefArma by hand, so their numbers
 * depend only on ritmo, the damage values and the bonuses.
 */
#include <gtest/gtest.h>

#include <string>

#include "AyudaDefiniciones.h"
#include "defs/DefArma.h"
#include "defs/FicheroDefiniciones.h"
#include "defs/GrupoArmas.h"

namespace {

class ArmasTest : public DefinicionesTest {
protected:
    // Loads one weapon of unit type U with the given lines; returns it (null when discarded).
    TDefArma* CargarUna(const std::string& lineas) {
        // EXPECT is used because the fatal ASSERT macros only compile in functions returning void.
        // A failed load is recorded here, and the caller's own null check then stops the test.
        EXPECT_EQ(CargarFicheroDefiniciones(
                      Escribir("Armas.dat", "{\n*ARMA\n{\n*UNIDAD U\n" + lineas + "\n}\n}\n")
                          .c_str()),
                  0);
        CGrupoArmas* grupo = BuscarGrupoArmas("U");
        return grupo && grupo->armas.DarNumElementos() > 0 ? grupo->armas[0] : nullptr;
    }
};

// 1.32 seconds become a period of 20 ticks, and ritmo is its reciprocal, 1 / 20 = 0.05 attacks per
// tick.
TEST_F(ArmasTest, RitmoEnSegundosPasaATicks) {
    const TDefArma* arma = CargarUna("*ESTADO NORMAL\n*RITMO 1.32");
    ASSERT_NE(arma, nullptr);
    EXPECT_FLOAT_EQ(arma->periodo, 20.0f);
    EXPECT_FLOAT_EQ(arma->ritmo, 0.05f);
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(ArmasTest, SinRitmoAvisaYAtacaUnaVezPorSegundo) {
    const TDefArma* arma = CargarUna("*ESTADO NORMAL");
    ASSERT_NE(arma, nullptr);
    EXPECT_FLOAT_EQ(arma->periodo, kRitmoPorDefecto * kTicksPorSegundoRitmo);
    EXPECT_FLOAT_EQ(arma->ritmo, 1.0f / (kRitmoPorDefecto * kTicksPorSegundoRitmo));
    ASSERT_EQ(mensajes.size(), 1u);
    // The warning identifies the weapon as unit/state, so both must already be known when it is
    // issued.
    EXPECT_NE(mensajes[0].find("U/NORMAL"), std::string::npos);
    EXPECT_NE(mensajes[0].find("*RITMO"), std::string::npos);
}

// A zero period has no finite reciprocal, so an explicit 0 is handled like a missing *RITMO, with
// one warning.
TEST_F(ArmasTest, RitmoCeroTambienTomaElPorDefecto) {
    const TDefArma* arma = CargarUna("*ESTADO NORMAL\n*RITMO 0");
    ASSERT_NE(arma, nullptr);
    EXPECT_GT(arma->ritmo, 0.0f);
    EXPECT_EQ(mensajes.size(), 1u);
}

TEST_F(ArmasTest, ValoresPorDefecto) {
    const TDefArma* arma = CargarUna("*RITMO 1");
    ASSERT_NE(arma, nullptr);
    EXPECT_EQ(arma->tipoDanyo, DANYO_FINAL);
    EXPECT_EQ(arma->tipologiaDanyo, CUERPO_A_CUERPO);
    EXPECT_FLOAT_EQ(arma->coefAreaB, 1.0f);
    EXPECT_FLOAT_EQ(arma->coefAreaA, 0.0f);
    EXPECT_EQ(arma->flags, 0u);
    EXPECT_FALSE(arma->infinito);
}

TEST_F(ArmasTest, CamposLeidos) {
    const TDefArma* arma = CargarUna(
        "*ESTADO DISPARO\n*RAZA Romanos\n*RITMO 2\n*TIPO TIPO_DISTANCIA\n*TIPO_DANYO DANYO_AREA\n"
        "*TIPOLOGIA_DANYO FUEGO\n*MUNICION FLECHA\n*FLAG FLAG_FUEGO\n*FLAG FLAG_METRALLA\n"
        "*INFINITO si\n*FUEGO_ALIADO SI\n*RANGO_MIN 3\n*RANGO_MAX 16.5\n*USOS 2\n"
        "*DANYO { *MELEE 1 *PROYECTIL 2 *INCENDIO 3 *GOLPE 4 *EDIFICIO 5 }");
    ASSERT_NE(arma, nullptr);
    EXPECT_STREQ(arma->estado, "DISPARO");
    EXPECT_STREQ(arma->raza, "Romanos");
    EXPECT_STREQ(arma->municion, "FLECHA");
    EXPECT_EQ(arma->tipo, TIPO_DISTANCIA);
    EXPECT_EQ(arma->tipoDanyo, DANYO_AREA);
    EXPECT_EQ(arma->tipologiaDanyo, FUEGO);
    // FLAG_FUEGO gives 0x1 and FLAG_METRALLA 0x10; repeated *FLAG lines add up rather than replace
    // each other.
    EXPECT_EQ(arma->flags, 0x11u);
    EXPECT_TRUE(arma->infinito);
    EXPECT_TRUE(arma->fuegoAliado);
    EXPECT_FLOAT_EQ(arma->rangoMin, 3.0f);
    EXPECT_FLOAT_EQ(arma->rangoMax, 16.5f);
    EXPECT_EQ(arma->usos, 2);
    EXPECT_EQ(arma->danyo.melee, 1);
    EXPECT_EQ(arma->danyo.proyectil, 2);
    EXPECT_EQ(arma->danyo.incendio, 3);
    EXPECT_EQ(arma->danyo.golpe, 4);
    EXPECT_EQ(arma->danyo.edificio, 5);
    EXPECT_TRUE(mensajes.empty());
}

// An unknown name does not discard the weapon. Fields holding a single choice become -1, not their
// default, while an unknown flag adds no bit. *INFINITO 1 reads as false: the accepted word is
// "si", in either case.
TEST_F(ArmasTest, NombresDesconocidosAvisanYSiguen) {
    const TDefArma* arma = CargarUna("*RITMO 1\n*INFINITO 1\n*FLAG FLAG_FUEGO\n*FLAG FLAG_NADA\n"
                                     "*TIPO TIPO_NADA\n*TIPO_DANYO NADA\n*TIPOLOGIA_DANYO NADA");
    ASSERT_NE(arma, nullptr);
    EXPECT_FALSE(arma->infinito);
    EXPECT_EQ(arma->flags, 0x1u);
    EXPECT_EQ(arma->tipo, -1);
    EXPECT_EQ(arma->tipoDanyo, -1);
    EXPECT_EQ(arma->tipologiaDanyo, -1);
    EXPECT_TRUE(HayMensaje("Flag FLAG_NADA no reconocido"));
    EXPECT_TRUE(HayMensaje("Tipo de arma TIPO_NADA no reconocido"));
    EXPECT_TRUE(HayMensaje("Tipo de daño NADA no reconocido"));
    EXPECT_TRUE(HayMensaje("Tipologia de daño NADA no reconocido"));
}

// The damage kinds are summed before the rate is applied: 40 x 0.05 = 2, where rounding each 10 x
// 0.05 up to 1 would give 4. Fire damage is left out, so 500 of it yields 0.
TEST_F(ArmasTest, DanyoPorTick) {
    TDefArma arma{};
    arma.ritmo = 0.05f;
    arma.danyo.melee = 10;
    EXPECT_EQ(arma.DanyoPorTick(), 1);
    arma.danyo = TDanyo{0, 0, 500, 0, 0};
    EXPECT_EQ(arma.DanyoPorTick(), 0);
    arma.danyo = TDanyo{10, 10, 0, 10, 10};
    EXPECT_EQ(arma.DanyoPorTick(), 2);
}

TEST_F(ArmasTest, DanyoContraDefensaConBonificaciones) {
    TDefArma arma{};
    arma.ritmo = 0.05f;
    // Defence is the percentage of damage that gets through, so 100 stops nothing. The 50 of fire
    // would add 50 if it counted here.
    arma.danyo = TDanyo{20, 0, 50, 0, 0};
    const TDanyo defensa{50, 100, 100, 100, 100};
    // Without formations: 50 x 20 x 0.01 = 10.
    EXPECT_EQ(CalcularDanyoArmaContraDefensa(arma, nullptr, defensa, nullptr, false), 10);
    // With the last argument true the result is per tick: 10 x 0.05 = 0.5, which comes out as 1.
    EXPECT_EQ(CalcularDanyoArmaContraDefensa(arma, nullptr, defensa, nullptr, true), 1);
    CDefFormacion atacante;
    TDanyo bonoAtaque{50, 0, 0, 0, 0};
    atacante.bonificacionDanyo = &bonoAtaque;
    CDefFormacion defensor;
    TDanyo bonoDefensa{-20, 0, 0, 0, 0};
    defensor.bonificacionDefensa = &bonoDefensa;
    // (50 - 10) x (20 + 10) x 0.01 = 12.
    EXPECT_EQ(CalcularDanyoArmaContraDefensa(arma, &atacante, defensa, &defensor, false), 12);
    // -200% of 50 takes the defence to -50; the result stops at 0 instead of going negative.
    bonoDefensa.melee = -200;
    EXPECT_EQ(CalcularDanyoArmaContraDefensa(arma, &atacante, defensa, &defensor, false), 0);
    // The bonuses are locals declared after their formations, so they are destroyed first.
    // Clearing the pointers keeps the formation destructors from seeing dangling ones.
    atacante.bonificacionDanyo = nullptr;
    defensor.bonificacionDefensa = nullptr;
}

}  // namespace
