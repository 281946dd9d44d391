/*
 * Checks terrain type records: default values, forest colours, texture numbers, birds, weather and
 * smoke trails. The fixture loads a single terrain named T and looks it up as t. Fields are
 * applied in the order in which they are written, so a later line can replace what an earlier one
 * stored, and several tests rely on that order.
 */
#include <gtest/gtest.h>

#include <string>

#include "AyudaDefiniciones.h"
#include "defs/DefTipoTerreno.h"
#include "defs/FicheroDefiniciones.h"

namespace {

class TiposTerrenoTest : public DefinicionesTest {
protected:
    const TDefTipoTerreno* CargarUno(const std::string& lineas) {
        EXPECT_EQ(CargarFicheroDefiniciones(
                      Escribir("Terrenos.dat",
                               "{\n*TIPO_TERRENO\n{\n*TIPO T\n" + lineas + "\n}\n}\n")
                          .c_str()),
                  0);
        return BuscarDefTipoTerreno("t");
    }
};

TEST_F(TiposTerrenoTest, ValoresPorDefecto) {
    const TDefTipoTerreno* t = CargarUno("");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->minPajaros, 15);
    EXPECT_EQ(t->maxPajaros, 25);
    // This default is already in ticks, whereas a value from the file is multiplied by 15, as the
    // 10 that becomes 150 in the next test shows.
    EXPECT_EQ(t->periodoPajaros, 2000);
    EXPECT_FLOAT_EQ(t->probabilidadPajaros, 0.1f);
    EXPECT_EQ(t->tiempoMinConLluvia, 900);
    EXPECT_EQ(t->tiempoMaxSinLluvia, 1350);
    EXPECT_EQ(t->cantidadRelampagos, 100);
    EXPECT_EQ(t->clima, CLIMA_LLUVIA);
    EXPECT_EQ(t->coloresBosque[8], 0u);
    // An unknown texture name gives 0, the same as a texture numbered 0 would.
    EXPECT_EQ(t->BuscarTextura("hierba"), 0);
}

TEST_F(TiposTerrenoTest, ColoresTexturasYTiempos) {
    const TDefTipoTerreno* t = CargarUno(
        "*COLOR_EN_BOSQUE 2 0x11\n*DEFAULT_BOSQUE 0xFF00FF00\n*COLOR_EN_BOSQUE 8 0x22\n"
        "*COLOR_HUMO 0x80808080\n*DEFTEXTURA Hierba 3\n*DEFTEXTURA roca 4\n*DEFTEXTURA HIERBA 7\n"
        "*TIPO_PAJARO PAJARO\n*TIPO_PAJARO CUERVO\n*PERIODO_PAJAROS 10\n*NIEVE\n"
        "*TIEMPO_MIN_CON_LLUVIA 0x10\n*CANTIDAD_RELAMPAGOS 5\n"
        "*TIPO_HUMO_RASTRO TIPO_HUMO_RASTRO_NIEVE\n*TIPO_PUENTE PUENTE_MADERA");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->colorBosqueDefecto, 0xFF00FF00u);
    EXPECT_EQ(t->coloresBosque[2], 0xFF00FF00u);  // the default came after and overwrote it
    EXPECT_EQ(t->coloresBosque[8], 0x22u);
    EXPECT_EQ(t->colorHumo, 0x80808080u);
    // Hierba and HIERBA are the same name, and the later number wins: 3 is replaced by 7.
    EXPECT_EQ(t->BuscarTextura("hierba"), 7);
    EXPECT_EQ(t->BuscarTextura("ROCA"), 4);
    ASSERT_EQ(t->pajaros.DarNumElementos(), 2);
    EXPECT_STREQ(t->pajaros[1], "CUERVO");
    EXPECT_EQ(t->periodoPajaros, 150);
    EXPECT_EQ(t->clima, CLIMA_NIEVE);
    // Numbers may be written in hexadecimal, so 0x10 is 16. This time is stored as it stands,
    // without the factor of 15.
    EXPECT_EQ(t->tiempoMinConLluvia, 16);
    EXPECT_EQ(t->cantidadRelampagos, 5);
    EXPECT_EQ(t->tipoHumoRastro, TIPO_HUMO_RASTRO_NIEVE);
    EXPECT_STREQ(t->tipoPuente, "PUENTE_MADERA");
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(TiposTerrenoTest, ColorFueraDeRangoRechazado) {
    const TDefTipoTerreno* t =
        CargarUno("*COLOR_EN_BOSQUE 9 0x33\n*COLOR_EN_BOSQUE -1 0x44\n*COLOR_EN_BOSQUE 0 0x55");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(HayMensaje("*COLOR_EN_BOSQUE 9: el indice de bosque va de 0 a 8"));
    EXPECT_TRUE(HayMensaje("*COLOR_EN_BOSQUE -1: el indice de bosque va de 0 a 8"));
    EXPECT_EQ(t->coloresBosque[0], 0x55u);
    // Index 0 is valid and was set, so the check starts at 1. It shows that the rejected 9 and -1
    // did not end up in another entry.
    for (int i = 1; i < kNumColoresBosque; i++) {
        EXPECT_EQ(t->coloresBosque[i], 0u) << i;
    }
}

TEST_F(TiposTerrenoTest, HumoDesconocidoConservaElTipo) {
    const TDefTipoTerreno* t =
        CargarUno("*TIPO_HUMO_RASTRO TIPO_HUMO_RASTRO_ARENA\n*TIPO_HUMO_RASTRO CENIZA");
    ASSERT_NE(t, nullptr);
    // An unknown smoke name is reported and leaves the type set by the line before it, instead of
    // going back to a default.
    EXPECT_EQ(t->tipoHumoRastro, TIPO_HUMO_RASTRO_ARENA);
    EXPECT_TRUE(HayMensaje("Tipo Humo Rastro CENIZA no definido"));
}

}  // namespace
