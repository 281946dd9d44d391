// The ground texture set: the .pte file's layouts and the files refused, and its textures loaded
// on first use with their mip levels, stored or made, at full size or reduced.
#include "engine3d/terrain/PaletaSuelo.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/EscritorTerreno.h"
#include "engine3d/terrain/FicheroPaletaSuelo.h"
#include "render/device/Textura.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/render/device/DispositivoGrabacion.h"

namespace {

using escenario_muestra::BytesPaletaSuelo;

// Sizes count three bytes per texel: 196608, 49152 and 12288, which add up to the 258048 expected
// of a texture with two stored levels.
constexpr size_t kNivel0 = 256 * 256 * 3;
constexpr size_t kNivel1 = 128 * 128 * 3;
constexpr size_t kNivel2 = 64 * 64 * 3;

// Level 0: white on every fourth texel of every fourth row, black elsewhere; its first byte
// names the texture. Stored levels follow, level k filled with the byte relleno[k - 1].
std::vector<uint8_t> Textura(uint8_t nombre, const std::vector<uint8_t>& relleno = {}) {
    // The spacing of four is chosen for the halvings: level 1 has a lit texel in every second
    // place, and in level 2 each texel comes from a lit one.
    std::vector<uint8_t> bytes(kNivel0, 0);
    for (size_t y = 0; y < 256; y += 4) {
        for (size_t x = 0; x < 256; x += 4) {
            for (size_t c = 0; c < 3; c++) {
                bytes[3 * (y * 256 + x) + c] = 0xFF;
            }
        }
    }
    // The name replaces the middle byte of texel (0, 0), and the readers' tests find it again at
    // buffer[1]. The lit checks therefore use other texels.
    bytes[1] = nombre;
    for (size_t k = 0; k < relleno.size(); k++) {
        // Index 0 of relleno is level 1: k = 0 gives a side of 128, k = 1 a side of 64.
        const size_t lado = 256 >> (k + 1);
        bytes.insert(bytes.end(), 3 * lado * lado, relleno[k]);
    }
    return bytes;
}

// Textures are joined with no gap or padding, so the start of texture i depends on the stored
// levels of those before it.
std::vector<uint8_t> Juntar(const std::vector<std::vector<uint8_t>>& texturas) {
    std::vector<uint8_t> bytes;
    for (const auto& textura : texturas) {
        bytes.insert(bytes.end(), textura.begin(), textura.end());
    }
    return bytes;
}

// Each test works on its own temporary file, named after the running test, so that tests cannot
// overwrite each other's data. The path is ready before the body runs, but the file exists only
// once Escribir is called.
class PaletaSueloTest : public ::testing::Test {
protected:
    void TearDown() override { std::remove(ruta.c_str()); }
    void Escribir(const std::vector<uint8_t>& bytes) { prueba::Escribir(ruta, bytes); }

    std::string ruta = prueba::RutaTemporal(
        "paleta", ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(PaletaSueloTest, WithoutTheMagicTexturesStartAtFourWithNoStoredLevels) {
    // The second argument is the number of stored levels; -1 writes the layout without the magic,
    // hence the start at 4 and no levels.
    Escribir(BytesPaletaSuelo(2, -1, Juntar({Textura(1), Textura(2)})));
    CFicheroPaletaSuelo fichero;
    ASSERT_EQ(fichero.Abrir(ruta.c_str()), 0);
    EXPECT_EQ(fichero.DarNumTexturas(), 2);
    EXPECT_EQ(fichero.DarInicio(), 4);
    EXPECT_EQ(fichero.DarNumMips(), 0);
    EXPECT_EQ(fichero.DarTamTextura(), 196608);
    std::vector<uint8_t> buffer(kBytesBufferSuelo);
    ASSERT_EQ(fichero.LeerTextura(1, buffer.data()), 0);
    EXPECT_EQ(buffer[1], 2);
    // With two textures the valid indices are 0 and 1, so 2 is the first one refused.
    EXPECT_EQ(fichero.LeerTextura(2, buffer.data()), 1) << "index N";
    EXPECT_EQ(fichero.LeerTextura(-1, buffer.data()), 1);
    int32_t ancho = 0, alto = 0, bits = 0;
    EXPECT_EQ(fichero.DarFormato(0, &ancho, &alto, &bits), 0);
    // Packs the three values into one number so that a single comparison covers them: 256 wide,
    // 256 high and 24 bits give 256256024.
    EXPECT_EQ(ancho * 1000000 + alto * 1000 + bits, 256256024);
}

TEST_F(PaletaSueloTest, WithTheMagicAndTwoLevelsTexturesStartAtSixteenAndTakeTheirLevels) {
    Escribir(BytesPaletaSuelo(2, 2, Juntar({Textura(1, {3, 4}), Textura(2, {5, 6})})));
    CFicheroPaletaSuelo fichero;
    ASSERT_EQ(fichero.Abrir(ruta.c_str()), 0);
    EXPECT_EQ(fichero.DarInicio(), 16);
    EXPECT_EQ(fichero.DarNumMips(), 2);
    EXPECT_EQ(fichero.DarTamTextura(), 258048);
    std::vector<uint8_t> buffer(kBytesBufferSuelo);
    ASSERT_EQ(fichero.LeerTextura(1, buffer.data()), 0);
    EXPECT_EQ(buffer[1], 2);
    // The two probes are the first byte after level 0 and the last byte of level 2. Reading
    // texture 1 with a wrong stride or one level too few would miss the 5 or the 6.
    EXPECT_EQ(buffer[kNivel0], 5);
    EXPECT_EQ(buffer[kNivel0 + kNivel1 + kNivel2 - 1], 6);
}

TEST_F(PaletaSueloTest, ABadFileIsRefused) {
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> bytes;
    };
    // Bytes for levels of side 128, 64, 32, 16 and 8. The data is complete, so the file is refused
    // for its level count and not for being short.
    const std::vector<uint8_t> cinco(kNivel1 + kNivel2 + kNivel2 / 4 + kNivel2 / 16 + kNivel2 / 64,
                                     0);
    const Caso casos[] = {
        {"five stored levels", BytesPaletaSuelo(1, 5, Juntar({Textura(1), cinco}))},
        {"a texture past the end", BytesPaletaSuelo(2, -1, Textura(1))},
        {"a negative count", BytesPaletaSuelo(-1, -1, {})},
        {"a count cut short", {1, 0}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Escribir(caso.bytes);
        CFicheroPaletaSuelo fichero;
        EXPECT_EQ(fichero.Abrir(ruta.c_str()), 1);
        // A refused file must also leave the reader closed, not only return 1.
        EXPECT_FALSE(fichero.EstaAbierto());
    }
    CFicheroPaletaSuelo fichero;
    EXPECT_EQ(fichero.Abrir((ruta + ".missing").c_str()), 1);
}

// The set over a recording device.
class PaletaSueloDispositivoTest : public PaletaSueloTest {
protected:
    void SetUp() override { ASSERT_EQ(entorno.Iniciar(), 0); }
    // The test must have written its file first. Init is asked for two levels; reduccion says how
    // many of the largest ones are skipped.
    int Iniciar(int32_t reduccion) {
        if (fichero.Abrir(ruta.c_str()) != 0) {
            return 1;
        }
        return paleta.Init(&fichero, &entorno.DarRenderDevice(), entorno.DarSistema(), reduccion,
                           2, true);
    }
    // Whether texel (x, y) of a level is lit: the pattern's white or a light fill.
    static bool Encendido(CTextura& textura, uint32_t nivel, uint32_t x, uint32_t y) {
        // Reads the level back from the surface in whatever pixel format the device gave it, so
        // the check works from the format's masks instead of assuming 24 bits.
        const prueba::TNivelLeido leido = prueba::LeerNivel(textura, nivel);
        const uint32_t bytesTexel = leido.descripcion.format.bitCount / 8;
        // Rows are stepped by the pitch because a surface row may be longer than its texels.
        const size_t inicio = size_t(y) * leido.descripcion.pitch + size_t(x) * bytesTexel;
        uint32_t texel = 0;
        for (uint32_t i = 0; i < bytesTexel; i++) {
            texel |= uint32_t(leido.bytes[inicio + i]) << (8 * i);
        }
        // Green alone is enough, as the tests use only greys: white or 0xFF sets its bits and
        // black clears them.
        return (texel & leido.descripcion.format.greenMask) != 0;
    }

    // Members are destroyed in reverse order, so paleta goes before the file and the device whose
    // addresses Init receives. Keep this order.
    prueba::CDispositivoGrabacion entorno;
    CFicheroPaletaSuelo fichero;
    CPaletaSuelo paleta;
};

TEST_F(PaletaSueloDispositivoTest, ATextureLoadsOnceWithLevelsMadeFromTheOneAbove) {
    Escribir(BytesPaletaSuelo(1, -1, Textura(1)));
    ASSERT_EQ(Iniciar(0), 0);
    CTextura* textura = nullptr;
    ASSERT_EQ(paleta.DarTextura(0, 0, 0, &textura), 0);
    ASSERT_NE(textura, nullptr);
    EXPECT_EQ(textura->DarAnchoNivel(0), 256u);
    ASSERT_EQ(textura->DarNumNiveles(), 2u);
    EXPECT_TRUE(textura->EnMemoriaSistema());
    // Both coordinates of (4, 8) are multiples of four, so it is white; x = 2 is not, so (2, 8) is
    // black.
    EXPECT_TRUE(Encendido(*textura, 0, 4, 8));
    EXPECT_FALSE(Encendido(*textura, 0, 2, 8));
    EXPECT_TRUE(Encendido(*textura, 1, 2, 4)) << "texel (4, 8) of the level above";
    EXPECT_FALSE(Encendido(*textura, 1, 1, 4));
    CTextura* otra = nullptr;
    ASSERT_EQ(paleta.DarTextura(0, 0, 0, &otra), 0);
    EXPECT_EQ(otra, textura) << "kept for the mission";
    EXPECT_EQ(paleta.DarTextura(1, 0, 0, &otra), 1) << "index N";
    // A failed call clears the caller's pointer, which still held the texture of the call before.
    EXPECT_EQ(otra, nullptr);
}

TEST_F(PaletaSueloDispositivoTest, AReductionDropsLevelZeroAndUploadsTheTwoBelow) {
    Escribir(BytesPaletaSuelo(1, -1, Textura(1)));
    ASSERT_EQ(Iniciar(1), 0);
    CTextura* textura = nullptr;
    ASSERT_EQ(paleta.DarTextura(0, 0, 0, &textura), 0);
    EXPECT_EQ(textura->DarAnchoNivel(0), 128u);
    EXPECT_EQ(textura->DarAnchoNivel(1), 64u);
    // Level 0 of the texture is now level 1 of the file, so (2, 4) comes from (4, 8) and (1, 4)
    // from the black (2, 8).
    EXPECT_TRUE(Encendido(*textura, 0, 2, 4));
    EXPECT_FALSE(Encendido(*textura, 0, 1, 4));
    EXPECT_TRUE(Encendido(*textura, 1, 1, 3)) << "every texel of level 2 is a lit one";
}

TEST_F(PaletaSueloDispositivoTest, StoredLevelsAreUploadedAsStored) {
    Escribir(BytesPaletaSuelo(1, 2, Textura(1, {0x00, 0xFF})));
    ASSERT_EQ(Iniciar(1), 0);
    CTextura* textura = nullptr;
    ASSERT_EQ(paleta.DarTextura(0, 0, 0, &textura), 0);
    // Levels made from level 0 would light this texel, as in the test above, so black proves that
    // the stored bytes were used.
    EXPECT_FALSE(Encendido(*textura, 0, 2, 4)) << "the stored level 1 is black";
    EXPECT_TRUE(Encendido(*textura, 1, 1, 3)) << "the stored level 2 is white";
}

TEST_F(PaletaSueloDispositivoTest, LoadedTexturesComeBackAfterADeviceLoss) {
    Escribir(BytesPaletaSuelo(2, -1, Juntar({Textura(1), Textura(2)})));
    ASSERT_EQ(Iniciar(0), 0);
    CTextura* textura = nullptr;
    ASSERT_EQ(paleta.DarTextura(1, 0, 0, &textura), 0);
    // Liberar drops the surface but keeps the CTextura object, so the pointer the caller holds
    // stays usable and Restaurar fills that same object again.
    paleta.Liberar();
    EXPECT_FALSE(textura->TieneSuperficie());
    ASSERT_EQ(paleta.Restaurar(entorno.DarRenderDevice(), *entorno.DarSistema()), 0);
    ASSERT_TRUE(textura->TieneSuperficie());
    EXPECT_TRUE(Encendido(*textura, 1, 2, 4));
}

TEST_F(PaletaSueloDispositivoTest, LevelsBeyondTheFivesOfTheFileAreRefused) {
    Escribir(BytesPaletaSuelo(1, -1, Textura(1)));
    ASSERT_EQ(fichero.Abrir(ruta.c_str()), 0);
    // Init is called directly because Iniciar fixes the levels at two. The pairs try a reduction
    // of 2, a negative one, five levels after a reduction of 1, and no levels at all. The first
    // element spells out std::pair so that the type of the list can be deduced.
    for (auto [reduccion, mips] : {std::pair{2, 1}, {-1, 2}, {1, 5}, {0, 0}}) {
        EXPECT_EQ(paleta.Init(&fichero, &entorno.DarRenderDevice(), entorno.DarSistema(),
                              reduccion, mips, true),
                  1)
            << reduccion << ", " << mips;
    }
}

}  // namespace
