// The sample data's fonts as the generator writes them, loaded as the game loads them; and the
// tests' fonts in the fixtures folder, which are the generator's own.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "../tools/FuentesMuestra.h"
#include "base/ZipFixture.h"
#include "render/device/DispositivoGrabacion.h"
#include "render/text/Fuente.h"
#include "tests/CarpetasPrueba.h"

namespace {

// A file that cannot be opened gives an empty string and no error, so callers have to check for
// that themselves.
std::string LeerBytes(const std::string& ruta) {
    std::ifstream entrada(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(entrada), {});
}

class FuentesMuestraTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(dispositivo.Iniciar(), 0);
        std::string error;
        // The fonts are written afresh into a temporary folder for each test.
        ASSERT_TRUE(fuentes_muestra::GenerarFuentes(carpeta.Ruta(), error)) << error;
    }

    prueba::CDispositivoGrabacion dispositivo;
    prueba::CarpetaTemporal carpeta;
};

// Checks the metrics and the character coverage of both generated fonts. Vertical values are
// relative to the baseline and negative above it, so a capital's top of -14 means 14 pixels up.
TEST_F(FuentesMuestraTest, BothFontsMapPrintableAsciiAndTheSpanishLetters) {
    const struct {
        const char* nombre;
        int32_t paginas, altoLinea, espacio, topeMayuscula;
    } fuentes[] = {
        {"Fonts/Arial_20.fnb", 2, 20, 8, -14},
        {"Fonts/Arial_10.FNB", 1, 10, 4, -7},
    };
    for (const auto& caso : fuentes) {
        SCOPED_TRACE(caso.nombre);
        // A new font each round, so nothing from the first can satisfy the checks on the second.
        CFuente fuente;
        ASSERT_EQ(fuente.Cargar(carpeta.Dentro(caso.nombre).c_str(), false,
                                &dispositivo.DarRenderDevice(), dispositivo.DarSistema()),
                  0)
            << fuente.DarError();
        EXPECT_EQ(fuente.DarNumPaginas(), caso.paginas);
        EXPECT_EQ(fuente.DarAltoLinea(), caso.altoLinea);
        EXPECT_EQ(fuente.DarAvanceEspacio(), caso.espacio);
        EXPECT_EQ(fuente.DarTopeMayuscula(), caso.topeMayuscula);
        // The range starts after the space, which has an advance but no glyph.
        for (uint32_t c = 33; c <= 126; c++) {
            EXPECT_NE(fuente.DarGlifo(c), nullptr) << c;
        }
        // Latin-1 codes of the accented vowels in both cases, the n with tilde, the u with
        // diaeresis and the two inverted marks.
        for (uint32_t c : {0xE1u, 0xE9u, 0xEDu, 0xF3u, 0xFAu, 0xC1u, 0xC9u, 0xCDu, 0xD3u, 0xDAu,
                           0xF1u, 0xD1u, 0xFCu, 0xDCu, 0xBFu, 0xA1u}) {
            EXPECT_NE(fuente.DarGlifo(c), nullptr) << c;
        }
        EXPECT_EQ(fuente.DarGlifo(' '), nullptr);
        // Accented capitals reach above the capitals; the turned question mark goes below the
        // baseline as a g does.
        EXPECT_LT(fuente.DarGlifo(0xC1)->offsetY, fuente.DarGlifo('A')->offsetY);
        const TGlifoFuente* pregunta = fuente.DarGlifo(0xBF);
        // Offset plus height is the glyph's bottom edge; above 0 it lies below the baseline.
        EXPECT_GT(pregunta->offsetY + pregunta->alto, 0);
    }
}

// Compares byte for byte, so a change in the generator's output fails here until the stored
// fixtures are written again.
TEST_F(FuentesMuestraTest, TheFixturesAreWhatTheGeneratorWrites) {
    std::string error;
    ASSERT_TRUE(fuentes_muestra::GenerarFixtures(carpeta.Dentro("fixtures"), error)) << error;
    for (const char* nombre : {"dos_paginas.fnb", "antigua.fnb"}) {
        SCOPED_TRACE(nombre);
        const std::string fixture =
            LeerBytes(std::string(VARNHOLT_FIXTURES) + "/render/fuentes/" + nombre);
        // Needed because two unreadable files would both come back empty and compare as equal.
        EXPECT_FALSE(fixture.empty());
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing the binary contents of both
        // files.
        EXPECT_TRUE(fixture == LeerBytes(carpeta.Dentro(std::string("fixtures/") + nombre)));
    }
}

}  // namespace
