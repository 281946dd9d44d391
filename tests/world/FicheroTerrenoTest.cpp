// The terrain file: its fields as read, the files refused before anything is allocated, and the
// world reading its height grid from it with or without a scenery.
#include "world/FicheroTerreno.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/SistemaFicheros.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "../tools/EscritorTerreno.h"
#include "world/AlturasTerreno.h"
#include "world/Mundo.h"

namespace {

namespace fs = std::filesystem;
using escenario_muestra::BytesTerreno;
using escenario_muestra::TTerrenoEscrito;

// A data root of the test's own with an 8 x 6 terrain whose samples, cells and colours differ.
class FicheroTerrenoTest : public ::testing::Test {
protected:
    // The root is named after the running test, so tests do not share a folder. The previous root
    // is kept because the setting is global and TearDown has to put it back.
    void SetUp() override {
        raizAnterior = DarRaizDatos();
        raiz = prueba::RutaTemporal("terreno",
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(raiz);
        PonerRaizDatos(raiz.c_str());
        terreno = TTerrenoEscrito::Plano(8, 6, -2.0f, 10.75f);
        for (size_t i = 0; i < terreno.alturas.size(); i++) {
            // Multiplying by 7 modulo 256 repeats only after 256 steps, so the 221 samples differ
            // from one another: sample 36 is 252 and sample 37 wraps to 3. A shifted or swapped
            // sample therefore shows.
            terreno.alturas[i] = static_cast<uint8_t>(i * 7 % 256);
            terreno.colores[i] = 0x80000000u | static_cast<uint32_t>(i);
        }
        // The tops depend on the heights, so they are computed after the samples change.
        terreno.CalcularTopes();
        terreno.Celda(3, 2).tile0 = 0x25;
        terreno.Celda(3, 2).tile1 = -1;
        // The top bit of the 16 is set, so reading the flags as a signed value would make them
        // negative.
        terreno.Celda(3, 2).flags = 0x81F5;
        // The last cell of the grid, with a value too large for a signed byte.
        terreno.Celda(7, 5).tile0 = -300;
    }
    void TearDown() override {
        // The old root is restored before the folder it replaced is deleted.
        PonerRaizDatos(raizAnterior.c_str());
        fs::remove_all(raiz);
    }
    void Escribir(const std::string& nombre, const std::vector<uint8_t>& bytes) const {
        prueba::Escribir(raiz + "/" + nombre, bytes);
    }

    std::string raizAnterior;
    std::string raiz;
    TTerrenoEscrito terreno;
};

TEST_F(FicheroTerrenoTest, TheCellsHeightsAndColoursReadAsWritten) {
    Escribir("t.ter", BytesTerreno(terreno));
    CFicheroTerreno fichero;
    ASSERT_EQ(fichero.Abrir("t.ter"), 0);
    EXPECT_EQ(fichero.DarCabecera().ancho, 8);
    EXPECT_EQ(fichero.DarCabecera().alto, 6);
    EXPECT_EQ(fichero.DarCabecera().maxH, 10.75f);
    EXPECT_EQ(fichero.DarCabecera().minH, -2.0f);
    // Samples lie on half-cell steps with both edges included: 2 * 8 + 1 across and 2 * 6 + 1
    // down.
    ASSERT_EQ(fichero.DarNumMuestras(), 17 * 13);
    // The read calls get a bare pointer and no size, so the buffers must already hold 48 cells and
    // 221 samples.
    std::vector<TCeldaTerreno> celdas(48);
    std::vector<uint8_t> alturas(17 * 13);
    std::vector<uint32_t> colores(17 * 13);
    ASSERT_EQ(fichero.LeerCeldas(celdas.data()), 0);
    ASSERT_EQ(fichero.LeerColores(colores.data()), 0);
    ASSERT_EQ(fichero.LeerAlturas(alturas.data()), 0);
    // Cells are stored row by row: column 3 of row 2 is index 2 * 8 + 3 = 19, and the last cell is
    // 47.
    EXPECT_EQ(celdas[2 * 8 + 3].tile0, 0x25);
    EXPECT_EQ(celdas[2 * 8 + 3].tile1, -1);
    EXPECT_EQ(celdas[2 * 8 + 3].flags, 0x81F5);
    EXPECT_EQ(celdas[5 * 8 + 7].tile0, -300);
    EXPECT_EQ(celdas[2 * 8 + 3].tope, terreno.Celda(3, 2).tope);
    EXPECT_EQ(alturas, terreno.alturas);
    EXPECT_EQ(colores, terreno.colores);
}

TEST_F(FicheroTerrenoTest, TheGridTakesTheFilesSamplesAndTops) {
    Escribir("t.ter", BytesTerreno(terreno));
    CAlturasTerreno alturas;
    ASSERT_EQ(LeerAlturasTerreno("t.ter", &alturas), 0);
    ASSERT_EQ(alturas.DarAncho(), 8);
    ASSERT_EQ(alturas.DarAlto(), 6);
    const float escala = alturas.DarEscala();
    // The height range spread over the 255 steps of a byte: (10.75 - -2) / 255 = 0.05.
    EXPECT_FLOAT_EQ(escala, 0.05f);
    // Two samples per cell, so position (2.5, 3.5) falls exactly on sample (5, 7) and no
    // interpolation is involved.
    EXPECT_FLOAT_EQ(alturas.DarAltura(2.5f, 3.5f), -2.0f + terreno.Altura(5, 7) * escala);
    EXPECT_EQ(alturas.DarAlturaCasilla(3, 2), terreno.Celda(3, 2).tope * escala + -2.0f);
}

// Each damaged file is refused and leaves no grid, even where one stood.
TEST_F(FicheroTerrenoTest, ADamagedFileIsRefusedAndLeavesFlatGround) {
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> bytes;
    };
    // Works on a copy of the terrain, so each case has a single kind of damage and the fixture's
    // terrain stays intact for the next.
    auto cambiado = [this](auto cambiar) {
        TTerrenoEscrito otro = terreno;
        cambiar(otro);
        return BytesTerreno(otro);
    };
    std::vector<uint8_t> corto = BytesTerreno(terreno);
    corto.pop_back();
    // The size cases aim at the arithmetic of the checks. For example, 0x40000000 by 0x40000000 is
    // 2^60 cells, a product that 32 bits would wrap to 0. A width of 9 asks for 54 cells where 48
    // were written.
    const std::vector<Caso> casos = {
        {"wrong magic", cambiado([](TTerrenoEscrito& t) { t.magia = 0x3334; })},
        {"no columns", cambiado([](TTerrenoEscrito& t) { t.ancho = 0; })},
        {"negative rows", cambiado([](TTerrenoEscrito& t) { t.alto = -6; })},
        {"huge sizes", cambiado([](TTerrenoEscrito& t) { t.ancho = t.alto = 0x40000000; })},
        {"sizes whose counts overflow",
         cambiado([](TTerrenoEscrito& t) { t.ancho = 0x49000003, t.alto = 0x3FFFFFFF; })},
        {"sizes past the contents", cambiado([](TTerrenoEscrito& t) { t.ancho = 9; })},
        {"a height bound not a number",
         cambiado([](TTerrenoEscrito& t) { t.maxH = std::numeric_limits<float>::quiet_NaN(); })},
        {"one colour byte short", corto},
        {"a header cut short", std::vector<uint8_t>(corto.begin(), corto.begin() + 12)},
        {"empty", {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Escribir("t.ter", caso.bytes);
        CAlturasTerreno alturas;
        // The grid starts with a size of its own, so the zero width below proves that the refusal
        // cleared it.
        ASSERT_EQ(alturas.Init(4, 4), 0);
        EXPECT_EQ(LeerAlturasTerreno("t.ter", &alturas), 1);
        EXPECT_EQ(alturas.DarAncho(), 0);
        // The same bytes are also opened directly, to show that the refusal comes from the file
        // class and leaves it closed.
        CFicheroTerreno fichero;
        EXPECT_EQ(fichero.Abrir("t.ter"), 1);
        EXPECT_FALSE(fichero.EstaAbierto());
    }
    CAlturasTerreno alturas;
    // A missing file gives the same result as a damaged one.
    EXPECT_EQ(LeerAlturasTerreno("missing.ter", &alturas), 1);
}

// The mission's visual terrain gives the world its heights, the same with a scenery or none.
TEST_F(FicheroTerrenoTest, TheWorldReadsItsHeightsWithOrWithoutAScenery) {
    Escribir("t.ter", BytesTerreno(terreno));
    CEscritorioPrueba escritorio;
    // Indexed by the loop's bool: 0 holds the headless heights, 1 those read with a scenery.
    std::vector<float> vistas[2];
    for (bool conEscenario : {false, true}) {
        SCOPED_TRACE(conEscenario ? "with a scenery" : "headless");
        // Declared before the world, which is given its address, so it is destroyed after it.
        CEscenarioVisualPrueba visual;
        CMundo mundo;
        ASSERT_EQ(mundo.Reiniciar(), 0);
        mundo.PonerEscenarioVisual(conEscenario ? &visual : nullptr);
        // The name is written into the world's own buffer, after the reset and before the load
        // that uses it.
        std::strcpy(mundo.DarFicheroEscenario(ESCENARIO_VISUAL), "t.ter");
        EXPECT_EQ(mundo.CargarFicherosEscenario(false), 0);
        const CAlturasTerreno& alturas = mundo.DarAlturasTerreno();
        ASSERT_EQ(alturas.DarAncho(), 8);
        for (int i = 0; i < 200; i++) {
            // The points run diagonally across the ground; the last, at i = 199, is about (7.96,
            // 5.77), still within the 8 x 6 cells.
            vistas[conEscenario].push_back(alturas.DarAltura(0.04f * i, 0.029f * i));
        }
        // Unloaded explicitly, so the cleared grid can be checked while the world still exists.
        mundo.Descargar();
        EXPECT_EQ(mundo.DarAlturasTerreno().DarAncho(), 0) << "unloading flattens the ground";
        mundo.PonerEscenarioVisual(nullptr);
    }
    // Compared exactly, without a tolerance: both runs read the same file, so the heights must
    // match to the bit.
    EXPECT_EQ(vistas[0], vistas[1]);
    EXPECT_TRUE(escritorio.cajas.empty());
}

}  // namespace
