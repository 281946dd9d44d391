/*
 * Checks how structure records are read: defaults, bridge surfaces, detour widths, cell grids,
 * flags and nested blocks. CargarUna wraps the given lines in a structure named E, loads the file
 * and looks the record up again, so a null result means it was not kept. The tests compare the
 * values derived after reading, such as parabola coefficients and surface corners, as well as the
 * plain fields. Problems in the data are observed through mensajes and the loader's return code.
 */
#include <gtest/gtest.h>

#include <string>

#include "AyudaDefiniciones.h"
#include "defs/DefEstructura.h"
#include "defs/FicheroDefiniciones.h"
#include "world/NombresInternos.h"

namespace {

class EstructurasTest : public DefinicionesTest {
protected:
    const TDefEstructura* CargarUna(const std::string& lineas) {
        EXPECT_EQ(CargarFicheroDefiniciones(
                      Escribir("Estructuras.dat",
                               "{\n*ESTRUCTURA\n{\n*NOMBRE E\n" + lineas + "\n}\n}\n")
                          .c_str()),
                  0);
        // The name is written as E and looked up as e, so every test that uses this helper also
        // relies on the lookup ignoring case.
        return BuscarDefEstructura("e");
    }
};

TEST_F(EstructurasTest, ValoresPorDefecto) {
    const TDefEstructura* e = CargarUna("");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tipo, nullptr);
    EXPECT_EQ(e->vida, 1);
    EXPECT_EQ(e->maxReparar, 15);
    EXPECT_EQ(e->maxConstruir, 30);
    EXPECT_FLOAT_EQ(e->factorReparacion, 50.0f);
    EXPECT_EQ(e->idSombra, -1);
    // An omitted *BONUS_DEFENSA gives 90 for all five damage kinds, whereas the defences
    // themselves start at 0.
    for (int32_t bonus : {e->bonusDefensa->melee, e->bonusDefensa->proyectil,
                          e->bonusDefensa->incendio, e->bonusDefensa->golpe,
                          e->bonusDefensa->edificio}) {
        EXPECT_EQ(bonus, 90);
    }
    EXPECT_EQ(e->defensas->melee, 0);
    // No surface points: no corners and no width.
    EXPECT_FLOAT_EQ(e->anchoSuperficie, 0.0f);
    EXPECT_FLOAT_EQ(e->esquinasSuperficie[2].x, 0.0f);
}

// The arc spans the width between the surface points and peaks in the middle. With width 10 and
// height 2, the coefficients are -4 x 2 / 100 = -0.08, 4 x 2 / 10 = 0.8 and 0, so at x = 5 the
// height is -2 + 4 = 2.
TEST_F(EstructurasTest, PuenteParabolico) {
    const TDefEstructura* e = CargarUna(
        "*TIPO PUENTE\n*PUNTO_SUPERFICIE 0 0 -1\n*PUNTO_SUPERFICIE 10 0 1\n"
        "*FUNCION_PARABOLICA 2");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tipo, InternarNombre("PUENTE"));
    EXPECT_EQ(e->funcionSuperficie, FUNCION_PARABOLICA);
    EXPECT_FLOAT_EQ(e->anchoSuperficie, 10.0f);
    EXPECT_NEAR(e->parabola[0], -0.08f, 1e-6f);
    EXPECT_NEAR(e->parabola[1], 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(e->parabola[2], 0.0f);
    EXPECT_NEAR(e->DarAlturaSuperficie(5.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(e->DarAlturaSuperficie(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(e->DarAlturaSuperficie(10.0f), 0.0f, 1e-5f);
    // Corners: (min x, max z), (min x, min z), (max x, min z), (max x, max z).
    EXPECT_FLOAT_EQ(e->esquinasSuperficie[0].y, 1.0f);
    EXPECT_FLOAT_EQ(e->esquinasSuperficie[1].y, -1.0f);
    EXPECT_FLOAT_EQ(e->esquinasSuperficie[2].x, 10.0f);
    EXPECT_FLOAT_EQ(e->esquinasSuperficie[3].y, 1.0f);
}

// A single point gives width 0, by which the coefficients cannot be divided. They stay at 0 and
// the surface is flat.
TEST_F(EstructurasTest, ArcoSinAnchuraQuedaPlano) {
    const TDefEstructura* e = CargarUna("*PUNTO_SUPERFICIE 3 0 0\n*FUNCION_PARABOLICA 2");
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->parabola[0], 0.0f);
    EXPECT_FLOAT_EQ(e->parabola[1], 0.0f);
    EXPECT_FLOAT_EQ(e->DarAlturaSuperficie(0.0f), 0.0f);
}

// The X and Y widths replace *ANCHO_RODEO only when both are present, as the length of their
// diagonal: sqrt(9 + 16) = 5. With just one of them the plain width stands, whatever the order of
// the lines. DarRadioRodeo2 is the square of the resulting width.
TEST_F(EstructurasTest, AnchoDeRodeo) {
    struct Caso {
        const char* lineas;
        float ancho;
        float radio2;
    };
    const Caso casos[] = {
        {"*ANCHO_RODEO 2 *ANCHO_RODEO_X 3 *ANCHO_RODEO_Y 4", 5.0f, 25.0f},
        {"*ANCHO_RODEO 2 *ANCHO_RODEO_X 3", 2.0f, 4.0f},
        {"*ANCHO_RODEO_Y 4 *ANCHO_RODEO 1.5", 1.5f, 2.25f},
    };
    for (const Caso& caso : casos) {
        const TDefEstructura* e = CargarUna(caso.lineas);
        ASSERT_NE(e, nullptr) << caso.lineas;
        EXPECT_FLOAT_EQ(e->anchoRodeo, caso.ancho) << caso.lineas;
        EXPECT_FLOAT_EQ(e->DarRadioRodeo2(), caso.radio2) << caso.lineas;
        // Each case defines the same name E, so the definitions are dropped and set up again;
        // otherwise the next lookup could return the previous record. The pointer e must not be
        // used after this.
        LiberarDefiniciones();
        ReiniciarDefiniciones();
    }
}

// Sizes are given as columns then rows, but grids are indexed [row][column]: 3 2 makes two rows of
// three, filled row by row. The cells come from the *CASILLAS line that follows the size, not from
// the one before it.
TEST_F(EstructurasTest, Rejillas) {
    const TDefEstructura* e = CargarUna(
        "*CASILLAS 1 1\n*TAMA_CASILLAS 3 2\n*CASILLAS 1 0 1 0 0 7\n"
        "*TAMA_TERRENOS 2 1\n*TERRENOS 0x10 0xFFFFFFFF\n*SOMBRA_TAMA 1 1\n*SOMBRA 0x180");
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->casillas.DarFilas(), 2);
    ASSERT_EQ(e->casillas.DarColumnas(), 3);
    EXPECT_TRUE(e->casillas[0][0]);
    EXPECT_FALSE(e->casillas[0][1]);
    EXPECT_TRUE(e->casillas[0][2]);
    EXPECT_FALSE(e->casillas[1][1]);
    // Any non-zero cell counts as occupied; the file has 7 here.
    EXPECT_TRUE(e->casillas[1][2]);
    EXPECT_EQ(e->terrenos[0][0], 0x10u);
    // Terrain masks use all 32 bits, so the value must be read as unsigned.
    EXPECT_EQ(e->terrenos[0][1], 0xFFFFFFFFu);
    // Shadow cells keep only the low 8 bits: 0x180 becomes 0x80.
    EXPECT_EQ(e->sombra[0][0], 0x80);
}

TEST_F(EstructurasTest, TamanyoDeRejillaFueraDeRangoDescartaLaEstructura) {
    for (const char* lineas : {"*TAMA_CASILLAS 5000 2\n*CASILLAS 1", "*SOMBRA_TAMA 3 -1"}) {
        // Each pass expects exactly one message, so those of the previous pass are removed first.
        mensajes.clear();
        EXPECT_NE(CargarFicheroDefiniciones(
                      Escribir("E.dat", std::string("{\n*ESTRUCTURA { *NOMBRE E\n") + lineas +
                                            " }\n}\n")
                          .c_str()),
                  0);
        EXPECT_EQ(BuscarDefEstructura("E"), nullptr) << lineas;
        ASSERT_EQ(mensajes.size(), 1u) << lineas;
        EXPECT_NE(mensajes[0].find("tamaño de rejilla no válido"), std::string::npos);
    }
    // mensajes still holds the output of the last pass, which is why the text quotes the shadow
    // size.
    EXPECT_TRUE(
        HayMensaje("*SOMBRA_TAMA 3 -1: tamaño de rejilla no válido (de 0 a 1024 por lado)"));
}

TEST_F(EstructurasTest, CamposYFlags) {
    const TDefEstructura* e = CargarUna(
        "*VIDA 1500\n*FLAG FLAG_CONTENEDOR\n*FLAG FLAG_USA_ENTRADA\n*FLAG FLAG_NADA\n"
        "*PUNTO_ENTRADA 1 2 3\n*DEFENSAS { *MELEE 10 *INCENDIO 120 }\n"
        "*BONUS_DEFENSA { *GOLPE 50 }\n*COORD_PCONSTRUIR 4 5\n*IDTEX_PCONSTRUIR 6\n"
        "*DESPL_SOMBRA 0.5 0 -0.5\n*POSICIONES { *POSICION 1 2 *POSICION 3 4 }\n"
        "*REPRESENTACION barracon");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->vida, 1500);
    EXPECT_EQ(e->flags, FLAG_CONTENEDOR_ESTRUCTURA | FLAG_USA_ENTRADA);
    EXPECT_TRUE(HayMensaje("Tipo de flag de estructura FLAG_NADA no reconocido"));
    EXPECT_FLOAT_EQ(e->puntoEntrada[2], 3.0f);
    // Defences above 100 are kept as written, without clamping.
    EXPECT_EQ(e->defensas->incendio, 120);
    // A stated bonus block starts from zero.
    EXPECT_EQ(e->bonusDefensa->golpe, 50);
    EXPECT_EQ(e->bonusDefensa->melee, 0);
    EXPECT_EQ(e->coordPConstruir[1], 5);
    EXPECT_EQ(e->idTexPConstruir, 6);
    EXPECT_FLOAT_EQ(e->desplSombra[2], -0.5f);
    EXPECT_EQ(e->posiciones.DarNumElementos(), 2);
    EXPECT_STREQ(e->representacion, "barracon");
    EXPECT_STREQ(TDefEstructura::DarNombreFlag(FLAG_USA_ANEXO), "FLAG_USA_ANEXO");
    // A bit with no name in the table gives null, so callers must check before printing it.
    EXPECT_EQ(TDefEstructura::DarNombreFlag(0x800), nullptr);
}

}  // namespace
