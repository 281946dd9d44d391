/*
 * Writes small PTX files into a temporary folder and reads them back through CLectorPTX. DarInfo
 * reports width, height and depth, and Leer fills a buffer the caller has sized; both return 0 on
 * success. Malformed files must make both calls fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ZipFixture.h"
#include "engine3d/models/LectorPTX.h"
#include "../tools/EscritorPBA.h"

namespace {

std::string Texto(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(LectorPTX, ReadsTheSizeDepthAndPixelsOfAFile) {
    prueba::CarpetaTemporal carpeta;
    // The same 24 bytes fill both images: 3 * 2 pixels of 4 bytes and 4 * 2 pixels of 3 bytes.
    const std::vector<uint8_t> pixeles = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                          17, 18, 19, 20, 21, 22, 23, 24};
    carpeta.Escribir("a.ptx", Texto(pba::EscribirPTX(3, 2, 32, pixeles)));
    carpeta.Escribir("b.ptx", Texto(pba::EscribirPTX(4, 2, 24, pixeles)));
    CLectorPTX lector;
    const struct {
        const char* fichero;
        int32_t ancho, alto, bits;
    } casos[] = {{"a.ptx", 3, 2, 32}, {"b.ptx", 4, 2, 24}};
    for (const auto& c : casos) {
        int32_t ancho = 0, alto = 0, bits = 0;
        ASSERT_EQ(lector.DarInfo(carpeta.Dentro(c.fichero).c_str(), &ancho, &alto, &bits), 0);
        EXPECT_EQ(ancho, c.ancho);
        EXPECT_EQ(alto, c.alto);
        EXPECT_EQ(bits, c.bits);
        std::vector<uint8_t> leidos(pixeles.size());
        ASSERT_EQ(lector.Leer(carpeta.Dentro(c.fichero).c_str(), leidos.data()), 0);
        EXPECT_EQ(leidos, pixeles);
    }
}

TEST(LectorPTX, RefusesHeadersThatDoNotDescribeThePixelsItHolds) {
    prueba::CarpetaTemporal carpeta;
    const std::vector<uint8_t> cuatro(16, 0x7F);
    // One of the 16 pixel bytes is missing while the header still describes 2 by 2 at 32 bits.
    std::vector<uint8_t> corto = pba::EscribirPTX(2, 2, 32, cuatro);
    corto.resize(corto.size() - 1);
    std::vector<uint8_t> bloqueCorto = pba::EscribirPTX(2, 2, 32, cuatro);
    // Byte 2 is the low byte of the chunk's length. 6 + 12 + 8 = 26 leaves room for 8 of the 16
    // pixel bytes, although the file itself is complete.
    bloqueCorto[2] = 6 + 12 + 8;  // the chunk says it ends halfway through the pixels
    // In the "too wide" case 12291 bytes are 4097 pixels of 3 bytes, so with a limit of 4096 only
    // the width is at fault.
    const struct {
        const char* caso;
        std::vector<uint8_t> bytes;
    } casos[] = {
        {"16 bits", pba::EscribirPTX(2, 2, 16, std::vector<uint8_t>(8))},
        {"no width", pba::EscribirPTX(0, 2, 32, {})},
        {"a negative height", pba::EscribirPTX(2, -2, 32, cuatro)},
        {"too wide", pba::EscribirPTX(kLadoMaximoPTX + 1, 1, 24, std::vector<uint8_t>(12291))},
        {"the file ends early", corto},
        {"the chunk ends early", bloqueCorto},
        {"only a header", {0x01, 0x05, 6, 0, 0, 0}},
    };
    CLectorPTX lector;
    for (const auto& c : casos) {
        carpeta.Escribir("x.ptx", Texto(c.bytes));
        int32_t ancho = -1, alto = -1, bits = -1;
        EXPECT_NE(lector.DarInfo(carpeta.Dentro("x.ptx").c_str(), &ancho, &alto, &bits), 0)
            << c.caso;
        std::vector<uint8_t> buffer(64);
        EXPECT_NE(lector.Leer(carpeta.Dentro("x.ptx").c_str(), buffer.data()), 0) << c.caso;
    }
    int32_t ancho = 0, alto = 0, bits = 0;
    // A file that does not exist gives exactly 1; the malformed ones above need only give
    // something other than 0.
    EXPECT_EQ(lector.DarInfo(carpeta.Dentro("falta.ptx").c_str(), &ancho, &alto, &bits), 1);
}

}  // namespace
