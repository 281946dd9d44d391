/*
 * Checks how CFormatoPixel, set up from a bit depth and four channel masks, converts pixels
 * between a stored format and the 32-bit work pixel, which holds alpha, red, green and blue from
 * the top byte down. Widening goes through ConvertirA32; narrowing goes through Empaquetar for one
 * value or ConvertirDesde32 for a row. The tests share the mask constants but build their formats
 * anew through Formato, so no state passes between them.
 */
#include "render/device/FormatoPixel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The field order is that of the brace lists below and of the arguments to Init. An alfa of 0
// means the format stores no alpha, and its pixels then widen to alpha 255.
struct TMascaras {
    uint32_t bits, rojo, verde, azul, alfa;
};
constexpr TMascaras kR5G6B5{16, 0xF800, 0x07E0, 0x001F, 0};
constexpr TMascaras kA4R4G4B4{16, 0x0F00, 0x00F0, 0x000F, 0xF000};
constexpr TMascaras kA1R5G5B5{16, 0x7C00, 0x03E0, 0x001F, 0x8000};
constexpr TMascaras kA8R8G8B8{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
constexpr TMascaras kX8R8G8B8{32, 0xFF0000, 0xFF00, 0xFF, 0};
constexpr TMascaras kR8G8B8{24, 0xFF0000, 0xFF00, 0xFF, 0};

CFormatoPixel Formato(const TMascaras& m) {
    CFormatoPixel formato;
    formato.Init(m.bits, m.rojo, m.verde, m.azul, m.alfa);
    return formato;
}

struct TCasoA32 {
    const char* caso;
    TMascaras mascaras;
    std::vector<uint8_t> bytes;  // one pixel as stored, little-endian
    uint32_t esperado;
};

// A widened channel is shifted up to 8 bits and its lowest stored bit fills the gap. The A4R4G4B4
// case stores 0x0369: red 3 (0011) becomes 0x3F, green 6 (0110) becomes 0x60 and blue 9 (1001)
// becomes 0x9F. Full scale therefore reaches 255, while red 30 of 31 stays at 240.
TEST(FormatoPixel, ConvertsOnePixelOfEachDepthToA32BitWorkPixel) {
    const TCasoA32 casos[] = {
        {"R5G6B5 white", kR5G6B5, {0xFF, 0xFF}, 0xFFFFFFFF},
        {"R5G6B5 black is opaque", kR5G6B5, {0x00, 0x00}, 0xFF000000},
        {"R5G6B5 red 16 reads 128", kR5G6B5, {0x00, 0x80}, 0xFF800000},
        {"R5G6B5 red 30 reads 240", kR5G6B5, {0x00, 0xF0}, 0xFFF00000},
        {"R5G6B5 green 63 reads 255", kR5G6B5, {0xE0, 0x07}, 0xFF00FF00},
        {"A4R4G4B4 keeps its alpha", kA4R4G4B4, {0x69, 0x03}, 0x003F609F},
        {"A1R5G5B5 alpha bit", kA1R5G5B5, {0x00, 0x80}, 0xFF000000},
        {"24-bit triple, first byte lowest", kR8G8B8, {0x10, 0x20, 0x30}, 0xFF302010},
        {"A8R8G8B8 as it is", kA8R8G8B8, {0x01, 0x02, 0x03, 0x04}, 0x04030201},
        {"X8R8G8B8 reads opaque", kX8R8G8B8, {0x01, 0x02, 0x03, 0x04}, 0xFF030201},
    };
    for (const TCasoA32& c : casos) {
        SCOPED_TRACE(c.caso);
        uint32_t pixel = 0;
        Formato(c.mascaras).ConvertirA32(&pixel, c.bytes.data(), 1);
        EXPECT_EQ(pixel, c.esperado);
    }
}

TEST(FormatoPixel, ConvertsEveryPixelOfARowAndNothingForOtherDepths) {
    const uint8_t fila[] = {0xFF, 0xFF, 0x00, 0x00, 0x00, 0xF8};
    uint32_t pixeles[3] = {};
    Formato(kR5G6B5).ConvertirA32(pixeles, fila, 3);
    EXPECT_EQ(pixeles[0], 0xFFFFFFFF);
    EXPECT_EQ(pixeles[1], 0xFF000000);
    EXPECT_EQ(pixeles[2], 0xFFFF0000);

    uint32_t intacto = 0x12345678;
    // An 8-bit depth has no conversion, so the destination must keep its old value.
    Formato({8, 0xE0, 0x1C, 0x03, 0}).ConvertirA32(&intacto, fila, 1);
    EXPECT_EQ(intacto, 0x12345678u);
}

TEST(FormatoPixel, ChannelSizesShiftsAndLossesComeFromTheMasks) {
    const CFormatoPixel r5g6b5 = Formato(kR5G6B5);
    EXPECT_TRUE(r5g6b5.EsValido());
    EXPECT_EQ(r5g6b5.DarBitsRojo(), 5u);
    EXPECT_EQ(r5g6b5.DarBitsVerde(), 6u);
    EXPECT_EQ(r5g6b5.DarBitsAzul(), 5u);
    EXPECT_EQ(r5g6b5.DarBitsAlfa(), 0u);
    EXPECT_EQ(Formato(kA4R4G4B4).DarBitsAlfa(), 4u);

    CFormatoPixel liberado = Formato(kA8R8G8B8);
    liberado.Liberar();
    EXPECT_FALSE(liberado.EsValido());
}

// Packing cuts each channel to its bits without rounding: (alpha 255, red 51, green 102,
// blue 153) is (15, 3, 6, 9) in 4-bit channels and (6, 25, 19) in 5-6-5.
TEST(FormatoPixel, PacksAWorkPixelIntoTheFormatByTruncation) {
    constexpr uint32_t kPixel = 0xFF336699;
    EXPECT_EQ(Formato(kA4R4G4B4).Empaquetar(kPixel), (15u << 12) | (3u << 8) | (6u << 4) | 9u);
    EXPECT_EQ(Formato(kR5G6B5).Empaquetar(kPixel), (6u << 11) | (25u << 5) | 19u);
    // Alpha 127 has its top bit clear, so the single alpha bit packs to 0.
    EXPECT_EQ(Formato(kA1R5G5B5).Empaquetar(0x7FFFFFFF), 0x7FFFu);
    EXPECT_EQ(Formato(kX8R8G8B8).Empaquetar(kPixel), 0x336699u);

    const uint32_t fila[] = {kPixel, 0xFFFFFFFF};
    uint8_t bytes[6] = {};
    Formato(kR5G6B5).ConvertirDesde32(bytes, fila, 2);
    // 0x3000 for red 6, 0x0320 for green 25 and 0x0013 for blue 19 add up to 0x3333, stored low
    // byte first.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 0x3333);
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 0xFFFF);
    EXPECT_EQ(bytes[4], 0) << "nothing past the row";

    uint8_t triple[3] = {};
    Formato(kR8G8B8).ConvertirDesde32(triple, fila, 1);
    EXPECT_EQ(triple[0], 0x99);
    EXPECT_EQ(triple[1], 0x66);
    EXPECT_EQ(triple[2], 0x33);
}

}  // namespace
