/*
 * Checks the loading of visual definitions: defaults, which blocks accumulate and which replace
 * each other, the shadow grid and the handling of bad input. The tests load text through
 * CargarFicheroDefiniciones and inspect the visual found in the registry along with the messages
 * collected. Bad data falls into two classes: an unknown flag warns and keeps the visual, while an
 * impossible shadow size discards it.
 */
#include <gtest/gtest.h>

#include <string>

#include "AyudaDefiniciones.h"
#include "defs/DefVisual.h"
#include "defs/FicheroDefiniciones.h"

namespace {

class VisualesTest : public DefinicionesTest {
protected:
    const TDefVisual* CargarUno(const std::string& lineas) {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. Callers check the pointer themselves.
        EXPECT_EQ(CargarFicheroDefiniciones(
                      Escribir("Visuales.dat", "{\n*VISUAL\n{\n*NOMBRE V\n" + lineas + "\n}\n}\n")
                          .c_str()),
                  0);
        // The record is named V and searched as v, so each test using this helper also depends on
        // the lookup ignoring case.
        return BuscarDefVisual("v");
    }
};

TEST_F(VisualesTest, ValoresPorDefecto) {
    const TDefVisual* v = CargarUno("");
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->radio, 1.0f);
    EXPECT_FLOAT_EQ(v->altura, 2.0f);
    EXPECT_EQ(v->normal.DarNumElementos(), 0);
    EXPECT_EQ(v->flags, 0u);
}

TEST_F(VisualesTest, GeometriasEnOrdenYEstadosUnicos) {
    const TDefVisual* v = CargarUno(
        "*VISUAL { *OBJETO a *GEOMETRIA g1 }\n*VISUAL { *OBJETO a *GEOMETRIA g2 }\n"
        "*VISUAL { *OBJETO b *GEOMETRIA g3 }\n*ROTO { *OBJETO r1 }\n*ROTO { *OBJETO r2 }\n"
        "*CONSTRUCCION { *OBJETO c }\n*DESTRUCCION { *OBJETO d }\n*DESTRUIR { *OBJETO x }\n"
        "*IMPACTO { *OBJETO i }\n*OFFSET 1.5 -2\n*RADIO 3\n*ALTURA 4.5\n"
        "*FLAGS FLAG_SMOOTH_NIEBLA\n*FLAGS FLAG_HUMO_CAMBIO_FASE_DESTRUCCION");
    ASSERT_NE(v, nullptr);
    // Repeated *VISUAL blocks pile up in file order, even for the same object, while a repeated
    // *ROTO overwrites the earlier one and leaves r2.
    ASSERT_EQ(v->normal.DarNumElementos(), 3);
    EXPECT_STREQ(v->normal[0]->geometria, "g1");
    EXPECT_STREQ(v->normal[1]->geometria, "g2");
    EXPECT_STREQ(v->normal[2]->objeto, "b");
    EXPECT_STREQ(v->roto.objeto, "r2");
    EXPECT_STREQ(v->destruido.objeto, "x");
    EXPECT_EQ(v->construccion.DarNumElementos(), 1);
    EXPECT_EQ(v->destruccion.DarNumElementos(), 1);
    EXPECT_EQ(v->impactos.DarNumElementos(), 1);
    EXPECT_FLOAT_EQ(v->offset[0], 1.5f);
    EXPECT_FLOAT_EQ(v->offset[1], -2.0f);
    EXPECT_FLOAT_EQ(v->radio, 3.0f);
    EXPECT_FLOAT_EQ(v->altura, 4.5f);
    EXPECT_EQ(v->flags, FLAG_SMOOTH_NIEBLA | FLAG_HUMO_CAMBIO_FASE_DESTRUCCION);
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(VisualesTest, SombraPorFilasEnBytes) {
    // The size is given as columns then rows, so 4 2 makes 2 rows of 4. The *SOMBRA that comes
    // before any size has no grid to fill and leaves no trace.
    const TDefVisual* v = CargarUno(
        "*VISUAL { *SOMBRA 9 9 *SOMBRA_TAMA 4 2 *SOMBRA 1 2 3 4 0x10 0x1FF 7 8 }");
    ASSERT_NE(v, nullptr);
    const CMatriz2D<uint8_t>& sombra = v->normal[0]->sombra;
    ASSERT_EQ(sombra.DarFilas(), 2);
    ASSERT_EQ(sombra.DarColumnas(), 4);
    EXPECT_EQ(sombra[0][0], 1);
    EXPECT_EQ(sombra[0][3], 4);
    EXPECT_EQ(sombra[1][0], 0x10);
    // Cells are bytes, so 0x1FF keeps its low eight bits, 0xFF.
    EXPECT_EQ(sombra[1][1], 0xFF);
    EXPECT_EQ(sombra[1][3], 8);
}

// As with a structure's grids, a shadow size out of range is broken data: the visual is
// discarded with the warning, never kept with an empty shadow.
TEST_F(VisualesTest, TamanyoDeSombraFueraDeRangoDescartaElVisual) {
    for (const char* lineas : {"*VISUAL { *SOMBRA_TAMA 5000 2 }", "*ROTO { *SOMBRA_TAMA 3 -1 }"}) {
        // Both inputs load within one test, so the messages of the first must go before the second
        // is counted.
        mensajes.clear();
        EXPECT_NE(CargarFicheroDefiniciones(
                      Escribir("V.dat", std::string("{\n*VISUAL { *NOMBRE V\n") + lineas +
                                            " }\n}\n")
                          .c_str()),
                  0);
        EXPECT_EQ(BuscarDefVisual("V"), nullptr) << lineas;
        ASSERT_EQ(mensajes.size(), 1u) << lineas;
        EXPECT_NE(mensajes[0].find("tamaño de rejilla no válido"), std::string::npos);
    }
}

TEST_F(VisualesTest, FlagDesconocidoAvisa) {
    const TDefVisual* v = CargarUno("*FLAGS FLAG_NADA");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->flags, 0u);
    EXPECT_TRUE(HayMensaje("Flag de Definición visual FLAG_NADA no reconocido"));
}

}  // namespace
