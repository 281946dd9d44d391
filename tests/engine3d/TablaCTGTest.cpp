// .CTG tables written by the test into a folder of its own: a good table, the files refused, an
// empty block, and a second load in place of the first.
#include "engine3d/effects/TablaCTG.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../tools/EscritorCTG.h"
#include "base/ZipFixture.h"

namespace {

using ctg_muestra::TCabeceraCTG;

// Writes small .CTG files into a temporary folder and loads them through CTablaCTG. A header holds
// the magic, the version, a free value W and three dimensions whose product is the size in bytes
// of the block that follows. The tests check that a good load keeps all of this, that a refused
// one leaves the table empty even after a good load, and that a new load replaces the old.
std::vector<uint8_t> Secuencia(size_t n) {
    std::vector<uint8_t> bytes(n);
    // Neighbouring bytes differ (1, 4, 7), so a shifted or short read shows; the pattern repeats
    // only after 256 bytes.
    for (size_t i = 0; i < n; i++) bytes[i] = uint8_t(3 * i + 1);
    return bytes;
}

class TablaCTGTest : public ::testing::Test {
protected:
    // The file's full path.
    std::string Escribir(const std::string& nombre, const TCabeceraCTG& cabecera,
                         const std::vector<uint8_t>& datos) {
        const std::vector<uint8_t> bytes = ctg_muestra::EscribirCTG(cabecera, datos);
        // Built from the byte range, so zeros inside the data are kept.
        carpeta.Escribir(nombre, std::string(bytes.begin(), bytes.end()));
        return carpeta.Ruta() + "/" + nombre;
    }

    prueba::CarpetaTemporal carpeta;
    CTablaCTG tabla;
};

TEST_F(TablaCTGTest, ATableKeepsItsHeaderValuesBlockAndName) {
    const std::string ruta = Escribir("tabla.ctg", {0x4754432Eu, 1, -7, 2, 3, 4}, Secuencia(24));
    ASSERT_EQ(tabla.Cargar(ruta.c_str()), 0);
    EXPECT_TRUE(tabla.IsCargada());
    EXPECT_EQ(tabla.DarW(), -7);
    EXPECT_EQ(tabla.DarA(), 2);
    EXPECT_EQ(tabla.DarB(), 3);
    EXPECT_EQ(tabla.DarC(), 4);
    EXPECT_EQ(tabla.DarDatos(), Secuencia(24));
    EXPECT_EQ(std::string(tabla.DarNombre()), ruta);
}

TEST_F(TablaCTGTest, BadFilesAreRefusedAndLeaveTheTableEmpty) {
    const std::string buena = Escribir("buena.ctg", {0x4754432Eu, 1, 0, 1, 2, 3}, Secuencia(6));
    struct Caso {
        const char* que;
        TCabeceraCTG cabecera;
        size_t bytes;
    };
    // Each case breaks one rule. Two negative dimensions matter because -2 x -1 x 3 is 6, just the
    // bytes present, so the product alone would pass. 2048 x 1024 x 1025 is 2^31 + 2^21, and the
    // last product does not fit even in 64 bits.
    const Caso casos[] = {
        {"version 2", {0x4754432Eu, 2, 0, 1, 2, 3}, 6},
        {"another magic", {0x4754432Fu, 1, 0, 1, 2, 3}, 6},
        {"a negative dimension", {0x4754432Eu, 1, 0, 2, -1, 3}, 6},
        {"two negative dimensions", {0x4754432Eu, 1, 0, -2, -1, 3}, 6},
        {"a block longer than the file", {0x4754432Eu, 1, 0, 2, 2, 2}, 7},
        {"a block over 2^31 bytes", {0x4754432Eu, 1, 0, 2048, 1024, 1025}, 8},
        {"a product that overflows", {0x4754432Eu, 1, 0, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}, 8},
    };
    for (const Caso& caso : casos) {
        // The good table goes in first, so the refusal also has to clear what was loaded.
        ASSERT_EQ(tabla.Cargar(buena.c_str()), 0);
        const std::string ruta = Escribir("mala.ctg", caso.cabecera, Secuencia(caso.bytes));
        EXPECT_EQ(tabla.Cargar(ruta.c_str()), 1) << caso.que;
        EXPECT_FALSE(tabla.IsCargada()) << caso.que;
        EXPECT_TRUE(tabla.DarDatos().empty()) << caso.que;
    }
    // A header cut short, a file that is not there, no name.
    carpeta.Escribir("corta.ctg", std::string("\x2E\x43\x54\x47\x01\x00\x00\x00", 8));
    // These 8 bytes hold a right magic and version and nothing after them.
    EXPECT_EQ(tabla.Cargar((carpeta.Ruta() + "/corta.ctg").c_str()), 1);
    EXPECT_EQ(tabla.Cargar((carpeta.Ruta() + "/no_hay.ctg").c_str()), 1);
    EXPECT_EQ(tabla.Cargar(nullptr), 1);
    EXPECT_FALSE(tabla.IsCargada());
}

TEST_F(TablaCTGTest, ADimensionOfZeroLoadsAnEmptyBlock) {
    const std::string ruta = Escribir("vacia.ctg", {0x4754432Eu, 1, 5, 4, 0, 9}, Secuencia(3));
    ASSERT_EQ(tabla.Cargar(ruta.c_str()), 0);
    // Loaded is a state of its own: the block is empty because 4 x 0 x 9 is 0, and the three bytes
    // left in the file do no harm.
    EXPECT_TRUE(tabla.IsCargada());
    EXPECT_TRUE(tabla.DarDatos().empty());
    EXPECT_EQ(tabla.DarC(), 9);
}

TEST_F(TablaCTGTest, ASecondLoadReplacesTheFirstBlock) {
    const std::string grande = Escribir("grande.ctg", {0x4754432Eu, 1, 1, 4, 4, 4}, Secuencia(64));
    const std::string chica = Escribir("chica.ctg", {0x4754432Eu, 1, 2, 1, 1, 2}, {9, 8});
    ASSERT_EQ(tabla.Cargar(grande.c_str()), 0);
    // The block shrinks from 64 bytes to 2, with no tail of the first left behind.
    ASSERT_EQ(tabla.Cargar(chica.c_str()), 0);
    EXPECT_EQ(tabla.DarDatos(), (std::vector<uint8_t>{9, 8}));
    EXPECT_EQ(tabla.DarW(), 2);
    EXPECT_EQ(std::string(tabla.DarNombre()), chica);
    tabla.Vaciar();
    EXPECT_FALSE(tabla.IsCargada());
    EXPECT_TRUE(tabla.DarDatos().empty());
}

}  // namespace
