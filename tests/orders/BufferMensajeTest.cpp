// The message buffer: byte layouts of every write, string prefixes and cut reads, growth and its
// limit, blocks, appending, angles, and reads past the data.
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orders/BufferMensaje.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies from the first byte to the length, whatever the read position is, so a test can call it
// at any stage.
Bytes Contenido(const CBufferMensaje& buffer) {
    return Bytes(buffer.DarDatos(), buffer.DarDatos() + buffer.DarLongitud());
}

// A buffer in reading mode holding the bytes.
void Cargar(CBufferMensaje& buffer, const Bytes& bytes) {
    // Callers pass temporaries that are gone when the reads begin, so the tests count on the
    // buffer keeping its own copy. A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(buffer.InitDesde(bytes.data(), static_cast<int32_t>(bytes.size())), 0);
}

TEST(BufferMensaje, TypedWritesAreLittleEndianAndUnaligned) {
    CBufferMensaje buffer;
    ASSERT_EQ(buffer.Init(256), 0);
    // The single byte comes first so that the wider values start at odd offsets: the short at 1,
    // the integer at 3, the float at 7. 10.0f is 0x41200000 and so ends in 0x20, 0x41.
    buffer.EscribirByte(0xAB);
    buffer.EscribirCorto(-2);
    buffer.EscribirEntero(0x12345678);
    buffer.EscribirReal(10.0f);
    EXPECT_EQ(Contenido(buffer),
              (Bytes{0xAB, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x20, 0x41}));

    EXPECT_FALSE(buffer.EmpezarLectura());
    EXPECT_EQ(buffer.LeerByte(), 0xAB);
    EXPECT_EQ(buffer.LeerCorto(), -2);
    EXPECT_EQ(buffer.LeerEntero(), 0x12345678);
    EXPECT_EQ(buffer.LeerReal(), 10.0f);
    EXPECT_EQ(buffer.DarPosicion(), buffer.DarLongitud());
    // Already reading: the position stays.
    EXPECT_TRUE(buffer.EmpezarLectura());
    EXPECT_EQ(buffer.DarPosicion(), buffer.DarLongitud());
}

TEST(BufferMensaje, StringPrefixesTakeOneOrThreeBytes) {
    struct Caso {
        size_t caracteres;
        Bytes prefijo;
        int32_t leidos;  // what the prefix announces
    };
    // A length of up to 254 fits in one byte. 0xFF marks the long form, in which the length
    // follows in two little-endian bytes, so 255 itself already needs three.
    const Caso casos[] = {
        {0, {0x00}, 0},
        {1, {0x01}, 1},
        {254, {0xFE}, 254},
        {255, {0xFF, 0xFF, 0x00}, 255},
        {65535, {0xFF, 0xFF, 0xFF}, 65535},
        // Longer strings are cut to what the prefix can hold.
        {70000, {0xFF, 0xFF, 0xFF}, 65535},
    };
    for (const Caso& caso : casos) {
        const std::string texto(caso.caracteres, 'x');
        CBufferMensaje buffer;
        ASSERT_EQ(buffer.Init(256), 0);
        buffer.EscribirCadena(texto.c_str());
        const Bytes bytes = Contenido(buffer);
        ASSERT_EQ(bytes.size(), caso.prefijo.size() + caso.leidos) << caso.caracteres;
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + caso.prefijo.size()), caso.prefijo);

        buffer.EmpezarLectura();
        // One character more than announced leaves room for the terminator, since a maximum of -1
        // puts no limit on the read.
        std::string leido(caso.leidos + 1, '?');
        EXPECT_EQ(buffer.LeerCadena(leido.data(), -1), caso.leidos);
        EXPECT_EQ(leido.c_str(), texto.substr(0, caso.leidos));
        EXPECT_EQ(buffer.DarPosicion(), buffer.DarLongitud());
    }
}

TEST(BufferMensaje, WideStringsCountCharactersAndTakeTwoBytesEach) {
    CBufferMensaje buffer;
    ASSERT_EQ(buffer.Init(16), 0);
    buffer.EscribirCadenaW(u"a\u00F1\u20AC");
    EXPECT_EQ(Contenido(buffer), (Bytes{0x03, 0x61, 0x00, 0xF1, 0x00, 0xAC, 0x20}));
    const std::u16string largo(255, u'w');
    buffer.EscribirCadenaW(largo.c_str());
    // 7 bytes from the first string, a three-byte prefix because 255 is past the short form, then
    // 255 * 2 bytes.
    EXPECT_EQ(buffer.DarLongitud(), 7 + 3 + 510);

    buffer.EmpezarLectura();
    char16_t corto[3];
    // The return value is the announced count, not the number stored. Room for 3 keeps two
    // characters and the terminator, and the third character is skipped so that the next string is
    // read from its start.
    EXPECT_EQ(buffer.LeerCadenaW(corto, 3), 3);
    EXPECT_EQ(std::u16string(corto), u"a\u00F1");
    std::u16string leido(256, u'?');
    EXPECT_EQ(buffer.LeerCadenaW(leido.data(), 256), 255);
    EXPECT_EQ(std::u16string(leido.c_str()), largo);
    // A null text is an empty string.
    buffer.EscribirCadenaW(nullptr);
    EXPECT_EQ(buffer.LeerCadenaW(corto, 3), 0);
    EXPECT_EQ(corto[0], u'\0');
}

TEST(BufferMensaje, StringReadsCutAtTheirDestinationAndSkipTheRest) {
    struct Caso {
        int32_t max;
        const char* esperado;
    };
    // The maximum includes the terminator: 4 keeps three characters, 8 is just enough for all
    // seven, and 1 leaves only the terminator.
    const Caso casos[] = {
        {4, "abc"}, {7, "abcdef"}, {8, "abcdefg"}, {-1, "abcdefg"}, {1, ""},
    };
    for (const Caso& caso : casos) {
        CBufferMensaje buffer;
        Cargar(buffer, {7, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 0x55});
        char destino[16];
        std::fill(std::begin(destino), std::end(destino), '?');
        EXPECT_EQ(buffer.LeerCadena(destino, caso.max), 7) << caso.max;
        EXPECT_STREQ(destino, caso.esperado) << caso.max;
        // The prefix and all seven characters are consumed whatever was stored, and 0x55 shows
        // that the next field is still in step.
        EXPECT_EQ(buffer.DarPosicion(), 8) << caso.max;
        EXPECT_EQ(buffer.LeerByte(), 0x55);
    }
}

TEST(BufferMensaje, ANullDestinationAsksTheLengthAndMovesNothing) {
    CBufferMensaje buffer;
    // The prefix announces 0x012C, which is 300. No characters follow, so the answer comes from
    // the prefix alone, and a caller can size its storage and then read from the same position.
    Cargar(buffer, {0xFF, 0x2C, 0x01});
    EXPECT_EQ(buffer.LeerCadena(nullptr, 10), 300);
    EXPECT_EQ(buffer.DarPosicion(), 0);
}

TEST(BufferMensaje, APrefixPastTheDataEmptiesTheStringAndGoesToTheEnd) {
    const Bytes casos[] = {
        {5, 'a', 'b'},               // more characters announced than remain
        {0xFF, 0x10},                // a long prefix cut short
        {0xFF, 0x03, 0x00, 'a'},     // a long prefix, characters missing
        {},                          // nothing at all
    };
    for (const Bytes& bytes : casos) {
        CBufferMensaje buffer;
        Cargar(buffer, bytes);
        // Filled beforehand so that an empty result can only come from the read writing a
        // terminator.
        char destino[8] = "zzzzzzz";
        buffer.LeerCadena(destino, sizeof destino);
        EXPECT_STREQ(destino, "");
        EXPECT_EQ(buffer.DarPosicion(), buffer.DarLongitud()) << bytes.size();

        CBufferMensaje ancho;
        Cargar(ancho, bytes);
        char16_t destinoAncho[4] = u"zzz";
        ancho.LeerCadenaW(destinoAncho, 4);
        EXPECT_EQ(destinoAncho[0], u'\0');
        EXPECT_EQ(ancho.DarPosicion(), ancho.DarLongitud());
    }
    // Two characters of a wide string need four bytes.
    CBufferMensaje ancho;
    // Three bytes remain after the prefix: enough if characters were compared with bytes, too few
    // for the four needed. The announced 2 is still returned.
    Cargar(ancho, {2, 'a', 0, 'b'});
    char16_t destino[4] = u"zzz";
    EXPECT_EQ(ancho.LeerCadenaW(destino, 4), 2);
    EXPECT_EQ(destino[0], u'\0');
    EXPECT_EQ(ancho.DarPosicion(), 4);
}

TEST(BufferMensaje, ReadsPastTheDataGiveZeroAndKeepThePosition) {
    CBufferMensaje buffer;
    Cargar(buffer, {0x01, 0x02, 0x03});
    // Three bytes cannot give four, and the position stays, so the short read next still finds the
    // first two. The last byte is likewise left for LeerByte after the failed short and angle.
    EXPECT_EQ(buffer.LeerEntero(), 0);
    EXPECT_EQ(buffer.LeerReal(), 0.0f);
    EXPECT_EQ(buffer.DarPosicion(), 0);
    EXPECT_EQ(buffer.LeerCorto(), 0x0201);
    EXPECT_EQ(buffer.LeerCorto(), 0);
    EXPECT_EQ(buffer.LeerAngulo(), 0.0f);
    EXPECT_EQ(buffer.DarPosicion(), 2);
    EXPECT_EQ(buffer.LeerByte(), 0x03);
    EXPECT_EQ(buffer.LeerByte(), 0);
    // A raw read that does not fit copies nothing and goes to the end.
    Cargar(buffer, {0x01, 0x02, 0x03});
    uint8_t destino[4] = {9, 9, 9, 9};
    buffer.Leer(destino, 4);
    EXPECT_EQ(destino[0], 9);
    EXPECT_EQ(buffer.DarPosicion(), 3);
}

TEST(BufferMensaje, InitKeepsLargerStorageAndAllocatesExactlyWhenItOwnsLess) {
    CBufferMensaje buffer;
    ASSERT_EQ(buffer.Init(1024), 0);
    buffer.EscribirEntero(5);
    const uint8_t* datos = buffer.DarDatos();
    // A smaller request keeps the 1024 bytes at the same address; only the content is dropped.
    ASSERT_EQ(buffer.Init(256), 0);
    EXPECT_EQ(buffer.DarCapacidad(), 1024);
    EXPECT_EQ(buffer.DarDatos(), datos);
    EXPECT_EQ(buffer.DarLongitud(), 0);
    EXPECT_FALSE(buffer.EstaLeyendo());
    ASSERT_EQ(buffer.InitLectura(2000), 0);
    EXPECT_EQ(buffer.DarCapacidad(), 2000);
    EXPECT_TRUE(buffer.EstaLeyendo());
    // A negative size returns 1 and also gives up the storage held, so a pointer taken from
    // DarDatos earlier no longer belongs to the buffer.
    EXPECT_EQ(buffer.Init(-1), 1);
    EXPECT_EQ(buffer.DarCapacidad(), 0);
    EXPECT_EQ(buffer.DarDatos(), nullptr);
}

TEST(BufferMensaje, AWriteThatDoesNotFitGrowsToItsSizePlusTwiceTheCapacity) {
    CBufferMensaje buffer;
    ASSERT_EQ(buffer.Init(256), 0);
    const Bytes cien(100, 0x11), trescientos(300, 0x22);
    buffer.Escribir(cien.data(), 100);
    buffer.Escribir(trescientos.data(), 300);
    // The new capacity is 300 + 2 * 256 = 812, counted from the size of the write and not from the
    // 400 bytes in use afterwards.
    EXPECT_EQ(buffer.DarCapacidad(), 812);
    Bytes esperado = cien;
    esperado.insert(esperado.end(), trescientos.begin(), trescientos.end());
    EXPECT_EQ(Contenido(buffer), esperado);
    EXPECT_FALSE(buffer.EscrituraPerdida());
}

TEST(BufferMensaje, GrowthPastThirtyOneBitsFailsAndMarksTheLostWrite) {
    CBufferMensaje buffer;
    ASSERT_EQ(buffer.Init(256), 0);
    buffer.EscribirEntero(7);
    // INT32_MAX - 500 plus twice 256 passes INT32_MAX by 12, so growth is refused. A failed Crecer
    // alone does not mark a lost write; a write that had to be dropped does.
    EXPECT_FALSE(buffer.Crecer(INT32_MAX - 500));
    EXPECT_FALSE(buffer.Crecer(-1));
    EXPECT_EQ(buffer.DarCapacidad(), 256);
    EXPECT_FALSE(buffer.EscrituraPerdida());

    // The size check comes before any byte of the source is looked at.
    const uint8_t pocos[4] = {};
    buffer.Escribir(pocos, INT32_MAX - 2);
    EXPECT_TRUE(buffer.EscrituraPerdida());
    EXPECT_EQ(Contenido(buffer), (Bytes{7, 0, 0, 0}));
    // A new message starts whole.
    ASSERT_EQ(buffer.Init(256), 0);
    EXPECT_FALSE(buffer.EscrituraPerdida());
}

TEST(BufferMensaje, ABlockHeaderHoldsItsIdAndItsSizeWithTheHeader) {
    CBufferMensaje buffer;
    ASSERT_EQ(buffer.Init(64), 0);
    buffer.EscribirByte(0xEE);
    buffer.EmpezarBloque(7);
    const Bytes diez(10, 0x33);
    buffer.Escribir(diez.data(), 10);
    // The size is filled in here, once the content is known: 8 bytes of header and 10 of data make
    // 18, which is 0x12. The 0x44 written next lies outside the block, at 1 + 18 = 19.
    buffer.TerminarBloque();
    buffer.EscribirByte(0x44);
    const Bytes bytes = Contenido(buffer);
    EXPECT_EQ(Bytes(bytes.begin() + 1, bytes.begin() + 9),
              (Bytes{0x07, 0, 0, 0, 0x12, 0, 0, 0}));
    EXPECT_EQ(buffer.DarTamanoBloque(), 18);

    buffer.EmpezarLectura();
    buffer.LeerByte();
    EXPECT_EQ(buffer.LeerBloque(), 7);
    EXPECT_EQ(buffer.DarTamanoBloque(), 18);
    buffer.SaltarBloque();
    EXPECT_EQ(buffer.DarPosicion(), 19);
    EXPECT_EQ(buffer.LeerByte(), 0x44);
}

TEST(BufferMensaje, ABlockSizeFromBadDataKeepsThePositionInsideTheData) {
    const Bytes casos[] = {
        {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 9},   // far past the end
        {1, 0, 0, 0, 0x00, 0x00, 0x00, 0x80, 9},   // far before the start
        {1, 0, 0},                                 // a header cut short
    };
    for (const Bytes& bytes : casos) {
        CBufferMensaje buffer;
        Cargar(buffer, bytes);
        // The first two sizes are INT32_MAX and INT32_MIN, with which a plain sum of position and
        // size would overflow or land before the data.
        buffer.LeerBloque();
        buffer.SaltarBloque();
        EXPECT_GE(buffer.DarPosicion(), 0);
        EXPECT_LE(buffer.DarPosicion(), buffer.DarLongitud());
    }
    CBufferMensaje corto;
    Cargar(corto, {1, 0, 0});
    EXPECT_EQ(corto.LeerBloque(), 0);
    EXPECT_EQ(corto.DarTamanoBloque(), 0);
}

TEST(BufferMensaje, AppendingIntoAReadingBufferReplacesItsContent) {
    CBufferMensaje otro;
    ASSERT_EQ(otro.Init(64), 0);
    const Bytes treinta(30, 0x5A);
    otro.Escribir(treinta.data(), 30);
    otro.EmpezarLectura();
    otro.LeerEntero();  // the other's position plays no part

    CBufferMensaje lectura;
    Cargar(lectura, Bytes(20, 0x01));
    lectura.Anyadir(otro);
    EXPECT_EQ(Contenido(lectura), treinta);
    EXPECT_TRUE(lectura.EstaLeyendo());

    CBufferMensaje escritura;
    ASSERT_EQ(escritura.Init(8), 0);
    escritura.EscribirByte(0x01);
    // In writing mode the bytes go behind those present: 1 + 30 = 31, more than the 8 bytes of
    // storage, so the buffer has to grow.
    escritura.Anyadir(otro);
    EXPECT_EQ(escritura.DarLongitud(), 31);
}

TEST(BufferMensaje, AnglesAreFractionsOfATurn) {
    struct Caso {
        float angulo;
        uint16_t esperado;
    };
    const float pi = 3.14159265f;
    // A turn is 65536 units, so a quarter is 16384. A negative angle comes round from the other
    // end, with -pi/2 one unit short of 49152, and 5 * pi / 2 loses its full turn.
    const Caso casos[] = {
        {0.0f, 0},
        {pi / 2, 16384},
        {-pi / 2, 49151},
        {pi, 32768},
        {2.0f * 3.141592f, 0},
        {5.0f * pi / 2, 16384},
    };
    for (const Caso& caso : casos) {
        CBufferMensaje buffer;
        ASSERT_EQ(buffer.Init(4), 0);
        buffer.EscribirAngulo(caso.angulo);
        buffer.EmpezarLectura();
        EXPECT_EQ(static_cast<uint16_t>(buffer.LeerCorto()), caso.esperado) << caso.angulo;
    }
    CBufferMensaje buffer;
    Cargar(buffer, {0x00, 0x40});
    EXPECT_NEAR(buffer.LeerAngulo(), pi / 2, 1e-5f);
}

TEST(BufferMensaje, AnyFloatIsEncodedInBoundedTime) {
    // NaN and the infinities have no place on a turn, and near 3.0e38 one turn is far smaller than
    // the gap between neighbouring floats, so subtracting turns one by one would never end. Adding
    // a turn to -1.0e-30f rounds to the whole turn, which is just outside the range allowed below.
    const float valores[] = {
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), 134217728.0f /* 2^27 */, -134217728.0f,
        3.0e38f, -1.0e-30f, std::numeric_limits<float>::denorm_min()};
    for (float valor : valores) {
        CBufferMensaje buffer;
        ASSERT_EQ(buffer.Init(4), 0);
        buffer.EscribirAngulo(valor);
        ASSERT_EQ(buffer.DarLongitud(), 2) << valor;
        buffer.EmpezarLectura();
        const float leido = buffer.LeerAngulo();
        EXPECT_GE(leido, 0.0f) << valor;
        EXPECT_LT(leido, 2.0f * 3.141592f) << valor;
    }
}

TEST(BufferMensaje, SettingTheLengthStaysWithinTheStorage) {
    CBufferMensaje buffer;
    ASSERT_EQ(buffer.Init(16), 0);
    // A negative length means the whole storage, and one that is too large is cut to it.
    buffer.PonerLongitud(-1);
    EXPECT_EQ(buffer.DarLongitud(), 16);
    buffer.PonerLongitud(1000);
    EXPECT_EQ(buffer.DarLongitud(), 16);
    buffer.PonerLongitud(4);
    EXPECT_EQ(buffer.DarLongitud(), 4);
}

}  // namespace
