/*
 * Checks CFichero and the chunk functions on real files in a temporary folder: the exact bytes
 * written, the values read back, and the return codes on bad input. Most tests write through
 * Escrito, which closes the file before returning its bytes, and then open it again with Leer.
 * Strings and chunks carry their own lengths, so many checks read one more value after a string or
 * chunk to prove that the position is still right. The write, seek and chunk calls report success
 * as 0 or false.
 */
#include "base/Fichero.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/ZipFixture.h"

namespace {

using prueba::CarpetaTemporal;

class FicheroTest : public ::testing::Test {
protected:
    // Writes through a file object, then hands back the bytes on disk.
    template <class F>
    std::string Escrito(F escribir) {
        CFichero* f = AbrirFichero(ruta.c_str(), FICHERO_ESCRITURA_BINARIA);
        EXPECT_NE(f, nullptr);
        if (f) {
            escribir(f);
        }
        // Runs also when the open failed, since CerrarFichero accepts null. It must precede the
        // read so that buffered bytes are on disk.
        CerrarFichero(f);
        return carpeta.Leer("f.bin");
    }
    // The caller has to close what this returns, and gets null if the file cannot be opened.
    CFichero* Leer() { return AbrirFichero(ruta.c_str(), FICHERO_LECTURA_BINARIA); }

    // Must stay declared before ruta, whose initializer uses it; members are initialized in
    // declaration order.
    CarpetaTemporal carpeta;
    std::string ruta = carpeta.Dentro("f.bin");
};

TEST_F(FicheroTest, StringLengthsUseOneByteBelow255AndThreeFrom255) {
    // The long form is the byte ff followed by the length in two bytes, low byte first: 1000 is
    // 0x03e8, so ff e8 03. Length 255 already needs it, because a first byte of ff announces the
    // long form. 65535 is the largest length that fits.
    struct Caso {
        size_t longitud;
        std::string cabecera;
    } casos[] = {
        {0, std::string(1, '\0')},
        {254, std::string(1, char(254))},
        {255, std::string("\xff\xff\x00", 3)},
        {1000, std::string("\xff\xe8\x03", 3)},
        {65535, std::string("\xff\xff\xff", 3)},
    };
    for (const Caso& caso : casos) {
        std::string texto(caso.longitud, 'x');
        std::string bytes = Escrito([&](CFichero* f) { EXPECT_EQ(f->EscribirTexto(texto.c_str()), 0); });
        EXPECT_EQ(bytes, caso.cabecera + texto) << caso.longitud;
        CFichero* f = Leer();
        ASSERT_NE(f, nullptr);
        // One place more than the text, for the terminator; the filler shows whether that
        // terminator is really written.
        std::string leido(caso.longitud + 1, '?');
        EXPECT_EQ(f->LeerTexto(leido.data(), leido.size()), caso.longitud);
        EXPECT_EQ(leido.c_str(), texto) << caso.longitud;
        // The read consumed the header and the text and nothing beyond them.
        EXPECT_EQ(f->DarPosicion(), int64_t(bytes.size()));
        CerrarFichero(f);
    }
}

TEST_F(FicheroTest, AStringTooLongForItsLengthIsNotWritten) {
    std::string texto(65536, 'x');
    // The length does not fit in two bytes. The file stays empty, so the check happens before any
    // header byte goes out.
    EXPECT_EQ(Escrito([&](CFichero* f) { EXPECT_EQ(f->EscribirTexto(texto.c_str()), 1); }), "");
}

TEST_F(FicheroTest, WideStringsAreLittleEndianUnits) {
    const char16_t texto[] = u"Ni\u00f1o\u20ac";
    std::string bytes = Escrito([&](CFichero* f) { EXPECT_EQ(f->EscribirTextoAncho(texto), 0); });
    // The first byte counts units, not bytes: 5 units take 10 bytes, 11 with the header. The euro
    // sign U+20AC is stored as ac 20.
    EXPECT_EQ(bytes, std::string("\x05N\0i\0\xf1\0o\0\xac\x20", 11));
    CFichero* f = Leer();
    ASSERT_NE(f, nullptr);
    char16_t leido[8];
    EXPECT_EQ(f->LeerTextoAncho(leido, 8), 5u);
    EXPECT_EQ(std::u16string(leido), std::u16string(texto));
    CerrarFichero(f);
}

// A string longer than the buffer is cut and terminated, and the next value still reads right.
TEST_F(FicheroTest, ATruncatedStringLeavesTheStreamInStep) {
    Escrito([](CFichero* f) {
        EXPECT_EQ(f->EscribirTexto("abcdefghij"), 0);
        EXPECT_EQ(f->EscribirEntero(0x12345678), 0);
        EXPECT_EQ(f->EscribirTextoAncho(u"abcdefghij"), 0);
        EXPECT_EQ(f->EscribirWord(0xbeef), 0);
        EXPECT_EQ(f->EscribirTexto(std::string(300, 'z').c_str()), 0);
        EXPECT_EQ(f->EscribirFloat(-2.5f), 0);
    });
    CFichero* f = Leer();
    ASSERT_NE(f, nullptr);
    // Room for three characters and the terminator. The return value is the stored length, 10, so
    // a caller can tell that the text was cut.
    char corto[4] = {'?', '?', '?', '?'};
    EXPECT_EQ(f->LeerTexto(corto, sizeof corto), 10u);
    EXPECT_STREQ(corto, "abc");
    // Comes out right only if the seven characters that did not fit were skipped.
    EXPECT_EQ(f->LeerEntero(), 0x12345678);
    // The size is given in units, not bytes: 3 leaves two letters and the terminator.
    char16_t ancho[3];
    EXPECT_EQ(f->LeerTextoAncho(ancho, 3), 10u);
    EXPECT_EQ(std::u16string(ancho), u"ab");
    EXPECT_EQ(f->LeerWord(), 0xbeef);
    EXPECT_EQ(f->LeerTexto(nullptr, 0), 300u);  // skipped whole
    EXPECT_EQ(f->LeerFloat(), -2.5f);
    CerrarFichero(f);
}

TEST_F(FicheroTest, AStringCutShortByTheEndOfTheFileIsTerminated) {
    // The header promises 10 characters and 3 follow. The literal is split because a, b and c are
    // hexadecimal digits and would be taken into the escape.
    carpeta.Escribir("f.bin", std::string("\x0a" "abc", 4));
    CFichero* f = Leer();
    ASSERT_NE(f, nullptr);
    char texto[32];
    memset(texto, '?', sizeof texto);
    // Here the result is what was really read, 3, unlike a string cut by a small buffer, which
    // gives its stored length.
    EXPECT_EQ(f->LeerTexto(texto, sizeof texto), 3u);
    EXPECT_STREQ(texto, "abc");
    // At the end of the file not even the length byte can be read, and the buffer is still
    // terminated.
    EXPECT_EQ(f->LeerTexto(texto, sizeof texto), 0u);
    EXPECT_STREQ(texto, "");
    CerrarFichero(f);
}

TEST_F(FicheroTest, TypedValuesAreLittleEndianAndShortReadsGiveZero) {
    std::string bytes = Escrito([](CFichero* f) {
        EXPECT_EQ(f->EscribirByte(0x81), 0);
        EXPECT_EQ(f->EscribirWord(0x0102), 0);
        EXPECT_EQ(f->EscribirEntero(-2), 0);
        EXPECT_EQ(f->EscribirFloat(1.0f), 0);
    });
    // 1 + 2 + 4 + 4 bytes without padding: 81, then 02 01, then fe ff ff ff for -2, then 00 00 80
    // 3f for 1.0.
    EXPECT_EQ(bytes, std::string("\x81\x02\x01\xfe\xff\xff\xff\x00\x00\x80\x3f", 11));
    CFichero* f = Leer();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->DarTamano(), 11);
    EXPECT_EQ(f->LeerByte(), 0x81);
    // False means success: the same byte is read again on the next line.
    EXPECT_FALSE(f->RetrocederByte());
    EXPECT_EQ(f->LeerByte(), 0x81);
    EXPECT_EQ(f->LeerWord(), 0x0102);
    EXPECT_EQ(f->LeerEntero(), -2);
    EXPECT_EQ(f->LeerFloat(), 1.0f);
    // All 11 bytes are consumed, yet the end is not reported until a read has failed, as in C
    // streams.
    EXPECT_FALSE(f->FinDeFichero());
    EXPECT_EQ(f->LeerEntero(), 0);
    EXPECT_TRUE(f->FinDeFichero());
    // After a read past the end the position is given as -1; a successful seek makes it usable
    // again.
    EXPECT_EQ(f->DarPosicion(), -1);
    EXPECT_FALSE(f->Posicionar(2, FICHERO_DESDE_INICIO));
    EXPECT_EQ(f->DarPosicion(), 2);
    // 7 is not a valid origin, and true reports the failure.
    EXPECT_TRUE(f->Posicionar(0, 7));
    EXPECT_EQ(f->Escribir("x", 1, 1), 0u);  // opened for reading only
    CerrarFichero(f);
}

TEST_F(FicheroTest, ModeFlagsThatContradictEachOtherAreRefused) {
    // Binary and text exclude each other, as do writing and appending when reading is also asked
    // for, and a mode that neither reads, writes nor appends is refused.
    struct Caso {
        int modo;
        int resultado;
    } casos[] = {
        {FICHERO_ESCRITURA_BINARIA, 0},
        {FICHERO_LECTURA_BINARIA, 0},
        {FICHERO_LEER | FICHERO_ESCRIBIR | FICHERO_BINARIO, 0},
        {FICHERO_LEER | FICHERO_ESCRIBIR | FICHERO_ANYADIR, 1},
        {FICHERO_LEER | FICHERO_BINARIO | FICHERO_TEXTO, 1},
        {FICHERO_BINARIO, 1},
    };
    // The file has to exist, or the reading modes would fail for another reason than their flags.
    carpeta.Escribir("f.bin", "x");
    for (const Caso& caso : casos) {
        CFichero f;
        EXPECT_EQ(f.Abrir(ruta.c_str(), caso.modo), caso.resultado) << caso.modo;
        EXPECT_EQ(f.EstaAbierto(), caso.resultado == 0);
    }
    EXPECT_EQ(AbrirFichero(nullptr, FICHERO_LECTURA_BINARIA), nullptr);
    EXPECT_EQ(AbrirFichero("", FICHERO_LECTURA_BINARIA), nullptr);
    CerrarFichero(nullptr);
}

TEST_F(FicheroTest, AppendKeepsWhatWasThere) {
    for (int modo : {FICHERO_ANYADIR | FICHERO_BINARIO,
                     FICHERO_ESCRIBIR | FICHERO_ANYADIR | FICHERO_BINARIO,
                     FICHERO_LEER | FICHERO_ANYADIR | FICHERO_BINARIO}) {
        // Rewritten for each mode, so each result shows a single append. The last mode names
        // reading and appending without writing and must still accept the byte.
        carpeta.Escribir("f.bin", "ab");
        CFichero* f = AbrirFichero(ruta.c_str(), modo);
        ASSERT_NE(f, nullptr) << modo;
        EXPECT_EQ(f->EscribirByte('c'), 0);
        CerrarFichero(f);
        EXPECT_EQ(carpeta.Leer("f.bin"), "abc") << modo;
    }
}

TEST_F(FicheroTest, ADuplicateReadsOnFromTheSamePlace) {
    carpeta.Escribir("f.bin", "0123456789");
    CFichero* f = Leer();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->Posicionar(4, FICHERO_DESDE_INICIO));
    CFichero* copia = DuplicarFichero(f);
    ASSERT_NE(copia, nullptr);
    EXPECT_EQ(copia->LeerByte(), '4');
    // Both give '4': the two objects have separate positions. With a shared one, this read would
    // give '5'.
    EXPECT_EQ(f->LeerByte(), '4');
    CerrarFichero(copia);
    CerrarFichero(f);
    EXPECT_EQ(DuplicarFichero(nullptr), nullptr);
}

TEST_F(FicheroTest, ADuplicateOfAWriterKeepsWhatWasWritten) {
    CFichero* f = AbrirFichero(ruta.c_str(), FICHERO_ESCRITURA_BINARIA);
    ASSERT_NE(f, nullptr);
    for (char c : std::string("0123456789")) EXPECT_EQ(f->EscribirByte(uint8_t(c)), 0);
    // Puts the ten digits on disk before the duplicate opens the same file.
    ASSERT_EQ(f->Vaciar(), 0);
    EXPECT_FALSE(f->Posicionar(4, FICHERO_DESDE_INICIO));
    CFichero* copia = DuplicarFichero(f);
    ASSERT_NE(copia, nullptr);
    // The copy reports the mode that creates an empty file, yet it must not empty this one: only
    // the byte at offset 4 changes.
    EXPECT_EQ(copia->DarModo(), FICHERO_ESCRITURA_BINARIA);
    EXPECT_EQ(copia->DarPosicion(), 4);
    EXPECT_EQ(copia->EscribirByte('X'), 0);
    CerrarFichero(copia);
    CerrarFichero(f);
    EXPECT_EQ(carpeta.Leer("f.bin"), "0123X56789");
}

// Chunk readers ask for the size at every header: a reader keeps it from the first question,
// while a writer's size follows its writes.
TEST_F(FicheroTest, TheSizeOfAFileOpenForReadingIsTakenOnce) {
    carpeta.Escribir("f.bin", "0123456789");
    CFichero* f = Leer();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->Posicionar(3, FICHERO_DESDE_INICIO));
    EXPECT_EQ(f->DarTamano(), 10);
    // Asking for the size must leave the position where it was.
    EXPECT_EQ(f->DarPosicion(), 3);
    // The file grows from 10 to 15 bytes behind the reader's back; only a newly opened reader sees
    // the new size.
    FILE* otro = std::fopen(ruta.c_str(), "ab");
    ASSERT_NE(otro, nullptr);
    std::fputs("abcde", otro);
    std::fclose(otro);
    EXPECT_EQ(f->DarTamano(), 10);
    CerrarFichero(f);
    f = Leer();
    EXPECT_EQ(f->DarTamano(), 15);
    CerrarFichero(f);

    CFichero* escritor = AbrirFichero(ruta.c_str(), FICHERO_ESCRITURA_BINARIA);
    ASSERT_NE(escritor, nullptr);
    EXPECT_EQ(escritor->DarTamano(), 0);
    EXPECT_EQ(escritor->EscribirEntero(7), 0);
    // The four bytes count at once, before the file is closed.
    EXPECT_EQ(escritor->DarTamano(), 4);
    CerrarFichero(escritor);
}

// Nested chunks: outer 1 { int, inner 2 { word }, inner 3 { } }, then 4 { byte }.
TEST_F(FicheroTest, NestedChunkSizesCountInnerHeaders) {
    // A header takes 6 bytes, two for the identifier and four for the size, and the size includes
    // it. Inner 2 is 6 + 2 = 8, inner 3 is 6, and outer 1 is 6 + 4 + 8 + 6 = 24. With the 7 bytes
    // of chunk 4 the file has 31. Each chunk is completed after its inner ones, since its size
    // depends on where they end.
    std::string bytes = Escrito([](CFichero* f) {
        TCabeceraBloque exterior, interior, vacio, siguiente;
        EXPECT_EQ(EscribirCabeceraBloque(exterior, f, 1), 0);
        EXPECT_EQ(f->EscribirEntero(7), 0);
        EXPECT_EQ(EscribirCabeceraBloque(interior, f, 2), 0);
        EXPECT_EQ(f->EscribirWord(9), 0);
        EXPECT_EQ(CompletarCabeceraBloque(interior, f), 0);
        EXPECT_EQ(EscribirCabeceraBloque(vacio, f, 3), 0);
        EXPECT_EQ(CompletarCabeceraBloque(vacio, f), 0);
        EXPECT_EQ(CompletarCabeceraBloque(exterior, f), 0);
        EXPECT_EQ(EscribirCabeceraBloque(siguiente, f, 4), 0);
        EXPECT_EQ(f->EscribirByte(5), 0);
        EXPECT_EQ(CompletarCabeceraBloque(siguiente, f), 0);
        EXPECT_EQ(exterior.tamano, 24u);
        EXPECT_EQ(interior.tamano, 8u);
        EXPECT_EQ(vacio.tamano, 6u);
    });
    ASSERT_EQ(bytes.size(), 31u);
    EXPECT_EQ(bytes.substr(0, 6), std::string("\x01\x00\x18\x00\x00\x00", 6));

    CFichero* f = Leer();
    ASSERT_NE(f, nullptr);
    TCabeceraBloque cabecera;
    ASSERT_EQ(LeerCabeceraBloque(cabecera, f), 0);
    EXPECT_EQ(cabecera.identificador, 1);
    EXPECT_EQ(cabecera.inicio, 0);
    EXPECT_EQ(f->LeerEntero(), 7);
    TCabeceraBloque interior;
    ASSERT_EQ(LeerCabeceraBloque(interior, f), 0);
    EXPECT_EQ(interior.identificador, 2);
    // The rest of the outer chunk is skipped without being read.
    EXPECT_EQ(SaltarFinBloque(cabecera, f), 0);
    // The skip went from offset 16, after the header of chunk 2, straight to 24, where chunk 4
    // begins.
    ASSERT_EQ(LeerCabeceraBloque(cabecera, f), 0);
    EXPECT_EQ(cabecera.identificador, 4);
    EXPECT_EQ(f->LeerByte(), 5);
    EXPECT_EQ(SaltarFinBloque(cabecera, f), 0);
    EXPECT_EQ(LeerCabeceraBloque(cabecera, f), 1);  // end of file
    CerrarFichero(f);
}

TEST_F(FicheroTest, ChunkHeadersWithImpossibleSizesStopTheReader) {
    // The size counts the 6 header bytes, so anything smaller is impossible, and a size of 0 would
    // keep a skipping reader on the same spot. The third case claims 8 bytes where the file has 7.
    struct Caso {
        const char* nombre;
        std::string bytes;
    } casos[] = {
        {"size 0", std::string("\x01\x00\x00\x00\x00\x00", 6)},
        {"size below the header", std::string("\x01\x00\x03\x00\x00\x00", 6)},
        {"size past the end", std::string("\x01\x00\x08\x00\x00\x00\x01", 7)},
        {"huge size", std::string("\x01\x00\xff\xff\xff\xff\x00", 7)},
        {"short header", std::string("\x01\x00\x06", 3)},
    };
    for (const Caso& caso : casos) {
        carpeta.Escribir("f.bin", caso.bytes);
        CFichero* f = Leer();
        ASSERT_NE(f, nullptr);
        TCabeceraBloque cabecera;
        // The same result as at the end of the file, so a loop over chunks stops in both cases.
        EXPECT_EQ(LeerCabeceraBloque(cabecera, f), 1) << caso.nombre;
        CerrarFichero(f);
    }
    TCabeceraBloque cabecera;
    EXPECT_EQ(LeerCabeceraBloque(cabecera, nullptr), 1);
}

}  // namespace
