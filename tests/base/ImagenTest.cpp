/*
 * Tests image readers and writers for TGA, BMP and DDS against bytes built by hand. A typical test
 * generates a file image in memory, saves it in the fixture's temporary folder, asks the info
 * reader for the size and bit count, and only then reads the pixels into a buffer of that size.
 * Expected pixels are rows from the top with blue first, whichever way the file stores them. The
 * calls return 0 on success and 1 on refusal, and a guard placed after or instead of the pixels
 * shows writes beyond what the image allows.
 */
#include "base/Imagen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/GeneradoresMedios.h"
#include "base/ZipFixture.h"

namespace {

using prueba::CarpetaTemporal;
using prueba::Dds;
using prueba::InvertirFilas;
using prueba::Tga;

// Bytes that must stay as they are after the pixels a reader may write.
const std::string kGuarda(16, '\x77');

// Closes the file when the owning pointer goes away. A pointer made inside a call's arguments
// lives until the end of that statement, so the file is closed before the next statement reads it
// back. A null pointer never reaches the deleter.
struct CerrarAlSalir {
    void operator()(CFichero* fichero) const { CerrarFichero(fichero); }
};
using FicheroAbierto = std::unique_ptr<CFichero, CerrarAlSalir>;

// GoogleTest builds a fresh fixture object for each test, so tests do not share this folder
// object. Within one test, cases may reuse a file name, so each must write its bytes before
// reading.
class ImagenTest : public ::testing::Test {
protected:
    std::string Guardar(const std::string& nombre, const std::string& bytes) {
        carpeta.Escribir(nombre, bytes);
        return carpeta.Dentro(nombre);
    }
    // Reads the image by extension into a buffer of the size its info gives, followed by a
    // guard; the pixels are handed back without the guard, which must be untouched.
    std::string Pixeles(const std::string& ruta, int32_t& ancho, int32_t& alto, int32_t& bits) {
        if (LeerInfoImagen(ruta.c_str(), ancho, alto, bits) != 0) {
            // ASSERT macros need a void function, so the failure is recorded here and an empty
            // string returned, which also spoils the caller's comparison.
            ADD_FAILURE() << "no info for " << ruta;
            return "";
        }
        // The bit count is rounded up to whole bytes and there is no row padding: 3 x 2 at 24 bits
        // gives 18 bytes. Widening each factor first keeps the product out of 32-bit arithmetic.
        size_t tam = size_t(ancho) * size_t(alto) * size_t((bits + 7) / 8);
        // The filler makes pixels the reader skipped show up as question marks in the caller's
        // comparison.
        std::string buffer(tam, '?');
        buffer += kGuarda;
        EXPECT_EQ(LeerPixelesImagen(ruta.c_str(), buffer.data()), 0) << ruta;
        EXPECT_EQ(buffer.substr(tam), kGuarda) << ruta;
        return buffer.substr(0, tam);
    }
    std::string Pixeles(const std::string& ruta) {
        int32_t ancho = 0, alto = 0, bits = 0;
        return Pixeles(ruta, ancho, alto, bits);
    }
    // A file object to write into.
    FicheroAbierto Crear(const std::string& nombre) {
        FicheroAbierto fichero(
            AbrirFichero(carpeta.Dentro(nombre).c_str(), FICHERO_ESCRITURA_BINARIA));
        // This only records a failure, because the function returns a value; the caller still
        // receives the null pointer.
        EXPECT_NE(fichero, nullptr);
        return fichero;
    }

    CarpetaTemporal carpeta;
};

// The braces build a string of exactly three chars, so zero components are kept as bytes rather
// than ending the text.
std::string Pixel(uint8_t azul, uint8_t verde, uint8_t rojo) {
    return {char(azul), char(verde), char(rojo)};
}

std::string Pixel(uint8_t azul, uint8_t verde, uint8_t rojo, uint8_t alfa) {
    return Pixel(azul, verde, rojo) + char(alfa);
}

// Six distinct 24-bit pixels, rows of 3 from the top.
const std::string kSeis = "abcdefghi" "jklmnopqr";

TEST_F(ImagenTest, TgaRowsStoredFromTheBottomOrTheTopGiveTheSameBuffer) {
    // Each row is 3 pixels of 3 bytes, hence 9: the result starts with "jklmnopqr" and ends with
    // "abcdefghi".
    std::string abajo = InvertirFilas(kSeis, 9);
    // The same rows as raw run-length packets of one row each.
    auto rle = [](const std::string& filas) {
        // A packet byte with its top bit clear announces raw pixels, one more than its value, so 2
        // stands for the 3 pixels of a row.
        return '\x02' + filas.substr(0, 9) + '\x02' + filas.substr(9, 9);
    };
    // All five encodings must decode to the same top-down buffer. The last one also puts 12 bytes
    // of text between the header and the pixels, which the reader has to step over.
    struct Caso {
        const char* nombre;
        std::string bytes;
    } casos[] = {
        {"plain from the top", Tga(TGA_COLOR, 3, 2, 24, TGA_DESDE_ARRIBA, kSeis)},
        {"plain from the bottom", Tga(TGA_COLOR, 3, 2, 24, 0, abajo)},
        {"run-length from the top", Tga(TGA_COLOR_RLE, 3, 2, 24, TGA_DESDE_ARRIBA, rle(kSeis))},
        {"run-length from the bottom", Tga(TGA_COLOR_RLE, 3, 2, 24, 0, rle(abajo))},
        {"with an identification field", Tga(TGA_COLOR, 3, 2, 24, 0, abajo, "made by hand")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        int32_t ancho = 0, alto = 0, bits = 0;
        EXPECT_EQ(Pixeles(Guardar("i.tga", caso.bytes), ancho, alto, bits), kSeis);
        EXPECT_EQ(ancho, 3);
        EXPECT_EQ(alto, 2);
        EXPECT_EQ(bits, 24);
    }
}

TEST_F(ImagenTest, TgaRunLengthPackets) {
    const std::string p = Pixel(1, 2, 3, 4);
    const std::string a = Pixel(10, 11, 12), b = Pixel(20, 21, 22), c = Pixel(30, 31, 32),
                      d = Pixel(40, 41, 42), e = Pixel(50, 51, 52);
    // A packet keeps its count minus one in 7 bits, so 128 pixels is the longest run a single
    // packet can describe.
    std::string ciento28;
    for (int i = 0; i < 128; ++i) {
        ciento28 += p;
    }
    // With the top bit set, a packet repeats one pixel: 0x81 means 2 copies and 0xff means 128. In
    // the case that crosses rows, 0x03 brings a, b, c, d and 0x81 brings e twice, so the stored
    // rows are "abc" and "dee"; the first stored row is the bottom one, which puts "dee" on top in
    // the buffer. In the last two cases the packets promise 128 and 3 pixels for images of 2 and
    // 1, and the guard check in Pixeles would catch the excess.
    struct Caso {
        const char* nombre;
        std::string bytes;
        std::string pixeles;
    } casos[] = {
        {"one repeat packet of 128 pixels",
         Tga(TGA_COLOR_RLE, 128, 1, 32, TGA_DESDE_ARRIBA, '\xff' + p), ciento28},
        {"raw and repeat packets in one row",
         Tga(TGA_COLOR_RLE, 4, 1, 24, 0, '\x01' + a + b + '\x81' + c), a + b + c + c},
        // Stored from the bottom: the raw packet fills the bottom row and goes on into the top.
        {"a packet across the end of a row goes on in the next",
         Tga(TGA_COLOR_RLE, 3, 2, 24, 0, '\x03' + a + b + c + d + '\x81' + e),
         d + e + e + a + b + c},
        {"a packet running past the image is cut at its end",
         Tga(TGA_COLOR_RLE, 2, 1, 24, 0, '\xff' + a), a + a},
        {"a raw packet running past the image is cut at its end",
         Tga(TGA_COLOR_RLE, 1, 1, 24, 0, '\x02' + a + b + c), a},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(Pixeles(Guardar("r.tga", caso.bytes)), caso.pixeles);
    }
}

TEST_F(ImagenTest, ExtensionChoosesTheReaderInAnyLetterCase) {
    // The accepted files all hold the same 3 x 2 picture, so one set of expectations serves the
    // three formats. The BMP uses height -2, meaning rows stored from the top.
    struct Caso {
        const char* nombre;
        std::string bytes;
        int resultado;
    } casos[] = {
        {"lower.tga", Tga(TGA_COLOR, 3, 2, 24, TGA_DESDE_ARRIBA, kSeis), 0},
        {"UPPER.TGA", Tga(TGA_COLOR, 3, 2, 24, TGA_DESDE_ARRIBA, kSeis), 0},
        {"mixed.Bmp", prueba::Bmp24(3, -2, kSeis), 0},
        {"dots.in.name.dds", Dds(3, 2, 64, "", kSeis), 0},
        {"other.png", Tga(TGA_COLOR, 3, 2, 24, TGA_DESDE_ARRIBA, kSeis), 1},
        {"noextension", Tga(TGA_COLOR, 3, 2, 24, TGA_DESDE_ARRIBA, kSeis), 1},
        // The extension decides, not the contents.
        {"wrong.bmp", Tga(TGA_COLOR, 3, 2, 24, TGA_DESDE_ARRIBA, kSeis), 1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        std::string ruta = Guardar(caso.nombre, caso.bytes);
        int32_t ancho = 0, alto = 0, bits = 0;
        EXPECT_EQ(LeerInfoImagen(ruta.c_str(), ancho, alto, bits), caso.resultado);
        if (caso.resultado == 0) {
            EXPECT_EQ(ancho, 3);
            EXPECT_EQ(alto, 2);
            EXPECT_EQ(bits, 24);
            EXPECT_EQ(Pixeles(ruta), kSeis);
        } else {
            // The buffer has no room for pixels at all, so even one byte written by a refused read
            // changes it.
            std::string buffer = kGuarda;
            EXPECT_EQ(LeerPixelesImagen(ruta.c_str(), buffer.data()), 1);
            EXPECT_EQ(buffer, kGuarda);
        }
    }
    // A supported extension on a file that does not exist gives the same result as an unsupported
    // one.
    int32_t ancho = 0, alto = 0, bits = 0;
    EXPECT_EQ(LeerInfoImagen(carpeta.Dentro("missing.tga").c_str(), ancho, alto, bits), 1);
}

TEST_F(ImagenTest, EscribirTgaWritesAThirtyTwoBitTopDownImage) {
    const std::string pixeles = Pixel(1, 2, 3, 4) + Pixel(5, 6, 7, 8) + Pixel(9, 10, 11, 12) +
                                Pixel(13, 14, 15, 16) + Pixel(17, 18, 19, 20) +
                                Pixel(21, 22, 23, 24);
    EXPECT_EQ(EscribirTGA(Crear("w.tga").get(), 3, 2, pixeles.data()), 0);
    std::string escrito = carpeta.Leer("w.tga");
    // The length is passed because the header contains zero bytes. Type 2 is uncompressed colour,
    // width 3 and height 2 are little-endian 16-bit values at offsets 12 and 14, 0x20 is 32 bits
    // per pixel, and 0x28 combines the top-origin flag 0x20 with 8 alpha bits.
    const std::string cabecera("\0\0\x02\0\0\0\0\0\0\0\0\0\x03\0\x02\0\x20\x28", 18);
    EXPECT_EQ(escrito, cabecera + pixeles);

    int32_t ancho = 0, alto = 0, bits = 0;
    EXPECT_EQ(Pixeles(carpeta.Dentro("w.tga"), ancho, alto, bits), pixeles);
    EXPECT_EQ(bits, 32);

    // Sizes a TGA header cannot hold write nothing.
    EXPECT_EQ(EscribirTGA(Crear("big.tga").get(), 65536, 1, pixeles.data()), 1);
    EXPECT_EQ(EscribirTGA(Crear("neg.tga").get(), 1, -1, pixeles.data()), 1);
    EXPECT_EQ(EscribirTGA(Crear("none.tga").get(), 1, 1, nullptr), 1);
    EXPECT_EQ(carpeta.Leer("big.tga"), "");
}

TEST_F(ImagenTest, BmpIsFlippedOnlyForAPositiveHeight) {
    // A positive BMP height means rows stored from the bottom, a negative one from the top. The
    // info reader must report 2 rows for both, and the pixels must come out in the same order.
    for (int32_t alto : {2, -2}) {
        SCOPED_TRACE(alto);
        std::string ruta = Guardar("b.bmp", prueba::Bmp24(3, alto, kSeis));
        int32_t ancho = 0, filas = 0, bits = 0, resX = 0, resY = 0;
        EXPECT_EQ(LeerInfoBMP(ruta.c_str(), ancho, filas, bits, &resX, &resY), 0);
        EXPECT_EQ(filas, 2);
        // The two resolutions differ by one so that swapping them would be noticed.
        EXPECT_EQ(resX, 2835);
        EXPECT_EQ(resY, 2834);
        EXPECT_EQ(Pixeles(ruta), kSeis);
    }
}

TEST_F(ImagenTest, BmpRoundTripsKeepTheBufferOrder) {
    // The writer writes rows in buffer order; the height says which end they start from.
    EXPECT_EQ(EscribirBMP(Crear("arriba.bmp").get(), 3, -2, 24, kSeis.data(), 100, 200), 0);
    EXPECT_EQ(Pixeles(carpeta.Dentro("arriba.bmp")), kSeis);
    EXPECT_EQ(EscribirBMP(Crear("abajo.bmp").get(), 3, 2, 24, kSeis.data(), 0, 0), 0);
    EXPECT_EQ(Pixeles(carpeta.Dentro("abajo.bmp")), InvertirFilas(kSeis, 9));
    // Apart from the image size (0) and the resolutions, the bytes of a hand-made BMP.
    const std::string resoluciones("\0\0\0\0\x64\0\0\0\xc8\0\0\0", 12);
    // The 12 bytes replaced at offset 34 are three little-endian fields: image size, horizontal
    // resolution and vertical resolution. 0x64 is 100 and 0xc8 is 200, the values passed to the
    // writer.
    EXPECT_EQ(carpeta.Leer("arriba.bmp"),
              prueba::Bmp24(3, -2, kSeis).replace(34, 12, resoluciones));
}

TEST_F(ImagenTest, EscribirBmpEightBitsAddsAGreyPalette) {
    const std::string pixeles = "\x01\x02\x03" "\x04\x05\x06";
    EXPECT_EQ(EscribirBMP(Crear("g.bmp").get(), 3, 2, 8, pixeles.data(), 7, 9), 0);
    std::string escrito = carpeta.Leer("g.bmp");
    // File header, information header, 256 palette entries of 4 bytes, and two rows of 3 bytes
    // padded to 4: 1086 in total. The check is fatal because the reads below index into this
    // string.
    ASSERT_EQ(escrito.size(), 14u + 40 + 1024 + 2 * 4);
    auto valor = [&](size_t posicion) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            // Starting from the highest byte assembles a little-endian value. The cast to uint8_t
            // stops bytes of 0x80 and above from being sign-extended.
            v = v << 8 | uint8_t(escrito[posicion + size_t(i)]);
        }
        return v;
    };
    EXPECT_EQ(escrito.substr(0, 2), "BM");
    EXPECT_EQ(valor(2), 1086u);   // file size
    EXPECT_EQ(valor(10), 1078u);  // pixel offset
    EXPECT_EQ(valor(14), 40u);    // information header size
    EXPECT_EQ(valor(18), 3u);
    EXPECT_EQ(valor(22), 2u);
    EXPECT_EQ(valor(26), 0x00080001u);  // 1 plane, 8 bits
    EXPECT_EQ(valor(38), 7u);
    EXPECT_EQ(valor(42), 9u);
    // The palette begins at 54, after both headers, so entry 200 is at 854. It holds 200 (0xc8) in
    // all three colours, making each index its own grey level.
    EXPECT_EQ(escrito.substr(54 + 4 * 200, 4), std::string("\xc8\xc8\xc8\0", 4));
    EXPECT_EQ(escrito.substr(1078), std::string("\x01\x02\x03\0\x04\x05\x06\0", 8));

    // Headers only: a file LeerInfoBMP reads and LeerPixelesBMP refuses for its bit count.
    EXPECT_EQ(EscribirBMP(Crear("h.bmp").get(), 2, 2, 32, nullptr, 0, 0), 0);
    int32_t ancho = 0, alto = 0, bits = 0;
    // Four pixels of 4 bytes make the 16 added here, so the pixel data has its full length and the
    // later refusal is not due to a short file. The old contents are read before Escribir rewrites
    // the same name.
    carpeta.Escribir("h.bmp", carpeta.Leer("h.bmp") + std::string(16, '\0'));
    EXPECT_EQ(LeerInfoBMP(carpeta.Dentro("h.bmp").c_str(), ancho, alto, bits, nullptr, nullptr),
              0);
    EXPECT_EQ(bits, 32);
    std::string buffer = kGuarda;
    EXPECT_EQ(LeerPixelesBMP(carpeta.Dentro("h.bmp").c_str(), buffer.data()), 1);
    EXPECT_EQ(buffer, kGuarda);
}

TEST_F(ImagenTest, EscribirBmpRefusesBadArgumentsButWritesTheHeaders) {
    struct Caso {
        // In turn: zero width, zero height, a bit count of 16, and a negative width.
        int32_t ancho, alto, bits;
    } casos[] = {{0, 2, 24}, {3, 0, 24}, {3, 2, 16}, {-1, 2, 32}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.bits);
        EXPECT_EQ(EscribirBMP(Crear("x.bmp").get(), caso.ancho, caso.alto, caso.bits, kSeis.data(),
                              0, 0),
                  1);
        std::string escrito = carpeta.Leer("x.bmp");
        // 14 + 40 bytes, so neither a palette nor pixels follow the headers. As the name is
        // reused, this also relies on opening for writing to discard the previous case's contents.
        EXPECT_EQ(escrito.size(), 54u);
        EXPECT_EQ(escrito.substr(0, 2), "BM");
    }
}

// Colour blocks of one colour each: all indices 0, colour 1 black so the four-colour mode holds.
std::string Solido(uint16_t color) {
    const uint8_t ceros[4] = {};
    return prueba::BloqueColor(color, 0, ceros);
}

TEST_F(ImagenTest, Dxt1SixBySixWithItsTrueSizeAtTheEnd) {
    // Colours are stored as 5, 6 and 5 bits and widened by shifting alone, so full red or blue is
    // 31 * 8 = 248 and full green 63 * 4 = 252, not 255.
    const std::string rojo = Pixel(0, 0, 248), verde = Pixel(0, 252, 0), azul = Pixel(248, 0, 0),
                      blanco = Pixel(248, 252, 248);
    // Blocks cover 4 x 4 pixels and run left to right, then down: red, green, blue, white.
    std::string bloques = Solido(0xf800) + Solido(0x07e0) + Solido(0x001f) + Solido(0xffff);
    // The header says 8 x 8, while the trailing record gives 6 x 6. Six pixels still need two
    // blocks per direction, so the record fits and the image is cropped.
    std::string ruta = Guardar("s.dds", Dds(8, 8, 4, "DXT1", bloques + prueba::TamanoReal(6, 6)));
    int32_t ancho = 0, alto = 0, bits = 0, tipo = -1;
    EXPECT_EQ(LeerInfoDDS(ruta.c_str(), ancho, alto, bits, tipo), 0);
    EXPECT_EQ(tipo, DDS_DXT1);
    std::string pixeles = Pixeles(ruta, ancho, alto, bits);
    EXPECT_EQ(ancho, 6);
    EXPECT_EQ(alto, 6);
    EXPECT_EQ(bits, 24);
    // 6 rows of 6 pixels at 3 bytes. It must hold before the loop takes substrings by position.
    ASSERT_EQ(pixeles.size(), 6u * 18);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // The crop keeps 4 columns of the left blocks but only 2 of the right ones, and
            // likewise for rows.
            const std::string& esperado = y < 4 ? (x < 4 ? rojo : verde) : (x < 4 ? azul : blanco);
            EXPECT_EQ(pixeles.substr(size_t(y) * 18 + size_t(x) * 3, 3), esperado) << x << "," << y;
        }
    }

    // A true size that does not cover the header's blocks is not taken.
    ruta = Guardar("n.dds", Dds(8, 8, 4, "DXT1", bloques + prueba::TamanoReal(3, 8)));
    EXPECT_EQ(LeerInfoImagen(ruta.c_str(), ancho, alto, bits), 0);
    EXPECT_EQ(ancho, 8);
    EXPECT_EQ(alto, 8);
}

TEST_F(ImagenTest, DxtColourMixesAndExplicitAlpha) {
    // Row 0 uses indices 0, 1, 2, 3; the other rows index 0.
    const uint8_t indices[4] = {0xe4, 0, 0, 0};
    // With the first colour greater, indices 2 and 3 are mixes by thirds, truncated: 248 * 2 / 3 =
    // 165 and 248 / 3 = 82. Otherwise DXT1 gives the average, 124, and then black. DXT3 mixes by
    // thirds even with the smaller colour first. Its alpha is 4 bits per pixel, low half first,
    // scaled by 17: 0x21 0x43 gives 1, 2, 3, 4, hence 17, 34, 51, 68.
    struct Caso {
        const char* nombre;
        std::string bytes;
        std::string fila;  // the first row
    } casos[] = {
        {"four colours", Dds(4, 4, 4, "DXT1", prueba::BloqueColor(0xf800, 0x001f, indices)),
         Pixel(0, 0, 248) + Pixel(248, 0, 0) + Pixel(82, 0, 165) + Pixel(165, 0, 82)},
        {"three colours and black",
         Dds(4, 4, 4, "DXT1", prueba::BloqueColor(0x001f, 0xf800, indices)),
         Pixel(248, 0, 0) + Pixel(0, 0, 248) + Pixel(124, 0, 124) + Pixel(0, 0, 0)},
        {"DXT3 alpha and four colours",
         Dds(4, 4, 4, "DXT3",
             std::string("\x21\x43\0\0\0\0\0\0", 8) + prueba::BloqueColor(0x001f, 0xf800, indices)),
         Pixel(248, 0, 0, 17) + Pixel(0, 0, 248, 34) + Pixel(165, 0, 82, 51) +
             Pixel(82, 0, 165, 68)},
        {"RGB as stored", Dds(2, 1, 64, "", "abcdef"), "abcdef"},
        {"RGBA as stored", Dds(2, 1, 65, "", "abcdefgh"), "abcdefgh"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Only the first row is compared, since the remaining rows of the compressed blocks repeat
        // index 0.
        EXPECT_EQ(Pixeles(Guardar("c.dds", caso.bytes)).substr(0, caso.fila.size()), caso.fila);
    }
}

// Headers that are short, of another kind, or promise more than the file holds: both readers
// give 1 and the buffer stays untouched.
TEST_F(ImagenTest, UnsupportedTruncatedAndLyingHeadersAreRefused) {
    std::string bmp = prueba::Bmp24(3, 2, kSeis);
    // Overwrites one little-endian 32-bit header field in a copy. In the BMP cases below, offset
    // 10 is where the pixels start, 18 the width and 22 the height.
    auto conValor = [](std::string bytes, size_t posicion, uint32_t valor) {
        std::string v;
        prueba::Poner32(v, valor);
        return bytes.replace(posicion, 4, v);
    };
    // Several cases miss by little: 17 bytes where 18 are needed, or three compressed blocks where
    // the size calls for four. Others stress size arithmetic, such as height 0x80000000, which as
    // a signed 32-bit number has no positive counterpart. The 1000 x 1000 run-length image would
    // need at least 7813 packets and has one. Pixel offsets 5000 and 20 point past the file and
    // inside the headers.
    struct Caso {
        const char* nombre;
        std::string bytes;
    } casos[] = {
        {"t.tga", Tga(TGA_COLOR, 3, 2, 24, 0, kSeis).substr(0, 10)},
        {"t.tga", Tga(TGA_COLOR, 3, 2, 24, 0, kSeis.substr(0, 17))},
        {"t.tga", Tga(TGA_COLOR, 65535, 65535, 32, 0, "abcd")},
        {"t.tga", Tga(TGA_COLOR_RLE, 1000, 1000, 24, 0, "\xff" "abc")},
        {"t.tga", Tga(TGA_COLOR, 3, 2, 24, 0, kSeis, "id").replace(1, 1, "\x01")},
        {"t.tga", Tga(3, 3, 2, 8, 0, "abcdef")},
        {"t.tga", Tga(TGA_COLOR, 3, 2, 24, 0, kSeis).replace(0, 1, "\xff")},
        {"b.bmp", bmp.substr(0, 30)},
        {"b.bmp", "BA" + bmp.substr(2)},
        {"b.bmp", bmp.substr(0, bmp.size() - 1)},
        {"b.bmp", conValor(bmp, 10, 5000)},
        {"b.bmp", conValor(bmp, 10, 20)},
        {"b.bmp", conValor(bmp, 22, 0x40000000)},
        {"b.bmp", conValor(bmp, 22, 0x80000000)},
        {"b.bmp", conValor(bmp, 18, 0xffffffff)},
        {"b.bmp", conValor(bmp, 18, 0x7fffffff)},
        {"d.dds", Dds(3, 2, 64, "", kSeis).substr(0, 100)},
        {"d.dds", Dds(3, 2, 64, "", kSeis.substr(0, 17))},
        {"d.dds", Dds(3, 2, 64, "", kSeis).replace(4, 1, "\x7b")},
        {"d.dds", Dds(3, 2, 64, "", kSeis).replace(0, 4, "DDS.")},
        {"d.dds", Dds(4, 4, 4, "DXT5", Solido(1) + Solido(2))},
        {"d.dds", Dds(4, 4, 5, "DXT1", Solido(1))},
        {"d.dds", Dds(8, 8, 4, "DXT1", Solido(1) + Solido(2) + Solido(3))},
        {"d.dds", Dds(8, 4, 4, "DXT3", Solido(1) + Solido(2) + Solido(3))},
        {"d.dds", Dds(0xffffffff, 0xffffffff, 65, "", kSeis)},
        {"d.dds", Dds(0x80000000, 0, 65, "", kSeis)},
    };
    for (const Caso& caso : casos) {
        // File names repeat between cases, so the position in the array is added to tell which one
        // failed.
        SCOPED_TRACE(testing::Message() << caso.nombre << " case " << (&caso - casos));
        std::string ruta = Guardar(caso.nombre, caso.bytes);
        // -9 is a value no reader would produce, so finding it afterwards shows that a refused
        // read left the width alone.
        int32_t ancho = -9, alto = -9, bits = -9;
        EXPECT_EQ(LeerInfoImagen(ruta.c_str(), ancho, alto, bits), 1);
        EXPECT_EQ(ancho, -9);
        std::string buffer = kGuarda;
        EXPECT_EQ(LeerPixelesImagen(ruta.c_str(), buffer.data()), 1);
        EXPECT_EQ(buffer, kGuarda);
    }
}

// Headers that hold, over pixels that end early: the info reader accepts them, the pixel reader
// gives 1 without writing past the image.
TEST_F(ImagenTest, PixelsThatEndEarlyGiveAnError) {
    // The first file holds one raw packet of 6 pixels out of 100. The second has a complete pixel,
    // then a repeat packet whose colour stops after 2 of its 3 bytes. Splitting the literals keeps
    // the letters a and b from being read as part of the hexadecimal escape.
    struct Caso {
        const char* nombre;
        std::string bytes;
    } casos[] = {
        {"a.tga", Tga(TGA_COLOR_RLE, 100, 1, 24, 0, "\x05" "abcdefghijklmnopqr")},
        {"b.tga", Tga(TGA_COLOR_RLE, 4, 1, 24, 0, std::string("\0abc\x83" "ab", 7))},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        std::string ruta = Guardar(caso.nombre, caso.bytes);
        int32_t ancho = 0, alto = 0, bits = 0;
        ASSERT_EQ(LeerInfoImagen(ruta.c_str(), ancho, alto, bits), 0);
        // Both cases are 24-bit, hence 3 bytes per pixel.
        std::string buffer(size_t(ancho) * size_t(alto) * 3, '?');
        buffer += kGuarda;
        EXPECT_EQ(LeerPixelesImagen(ruta.c_str(), buffer.data()), 1);
        // Only the guard is compared; what the image part contains after a failed read is left
        // open.
        EXPECT_EQ(buffer.substr(buffer.size() - kGuarda.size()), kGuarda);
    }
}

TEST(DesmultiplicarAlfaTest, DividesColoursByAlphaAndCapsThem) {
    // Each colour becomes colour * 255 / alpha, truncated and capped at 255: 64 * 255 / 128 gives
    // 127, while 200 * 255 / 100 would be 510 and becomes 255. Alpha 0 leaves the colours as they
    // are, as there is nothing to divide by, and alpha itself is unchanged throughout.
    struct Caso {
        std::string antes, despues;
    } casos[] = {
        {Pixel(64, 32, 0, 128), Pixel(127, 63, 0, 128)},
        {Pixel(200, 100, 50, 100), Pixel(255, 255, 127, 100)},
        {Pixel(9, 8, 7, 0), Pixel(9, 8, 7, 0)},
        {Pixel(9, 8, 7, 255), Pixel(9, 8, 7, 255)},
    };
    // The four cases are joined into one 2 x 2 image and converted in place by a single call, so
    // the test also covers stepping from pixel to pixel and across rows.
    std::string antes, despues;
    for (const Caso& caso : casos) {
        antes += caso.antes;
        despues += caso.despues;
    }
    DesmultiplicarAlfa(2, 2, antes.data());
    EXPECT_EQ(antes, despues);
}

}  // namespace
