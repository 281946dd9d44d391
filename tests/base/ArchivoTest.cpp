/*
 * Exercises the save archive by running typed operations through CArchivoFichero over a temporary
 * file, then checking return codes, exact bytes and the values read back. The fixture's Guardar
 * and Cargar open an archive in one direction, run a lambda over it and close it. Both use the
 * same path, so a load without bytes of its own reads what the last save left. The same
 * serialising call works in both directions, so saving and loading must list fields in the same
 * order. Damaged input is given as literal bytes, and there a result of 1 is the expected outcome.
 */
#include "base/Archivo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "ConGestorMemoria.h"
#include "base/Fichero.h"
#include "base/Vector2D.h"
#include "base/Vector3.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Every typed operation over one field each.
struct TRegistro {
    // These are plain ints in memory but take 2, 2, 1 and 4 bytes in the file, so a test value
    // must fit the narrower stored form to come back equal.
    int entero16 = 0, word = 0, byteEntero = 0, entero = 0;
    int32_t entero32 = 0;
    bool si = false;
    char byte = 0;
    float real = 0.0f;
    char texto[32] = {};
    char16_t ancho[32] = {};
    float v2[2] = {}, v3[3] = {};
    int32_t par[2] = {};
    uint8_t bytes[5] = {};

    // One sequence serves saving and loading. Results are joined with OR instead of returning
    // early, so a failure anywhere gives a nonzero result while the later fields are still
    // attempted. The block step at both ends adds no bytes here, because the skip flag is off.
    int Serializar(CArchivo* a, CContextoSerializacion*) {
        int r = SaltarBloqueArchivo(a);
        r |= a->SerializarMarca();
        r |= a->SerializarEntero16(&entero16);
        r |= a->SerializarWord(&word);
        r |= a->SerializarByteEntero(&byteEntero);
        r |= a->SerializarEntero(&entero);
        r |= a->SerializarEntero32(&entero32);
        r |= a->SerializarBool(&si);
        r |= a->SerializarByte(&byte);
        r |= a->SerializarFloat(&real);
        r |= a->SerializarTexto(texto, sizeof texto);
        r |= a->SerializarTextoAncho(ancho, int(std::size(ancho)));
        r |= a->SerializarVector2(v2);
        r |= a->SerializarVector3(v3);
        r |= a->SerializarPar(par);
        r |= a->SerializarBytes(bytes, 1, int(sizeof bytes));
        return r | SaltarBloqueArchivo(a);
    }
    // Texts are compared up to their terminator, so leftover bytes after it do not matter. The
    // arrays are compared byte by byte, which for the float vectors means the exact bit pattern.
    bool operator==(const TRegistro& o) const {
        return entero16 == o.entero16 && word == o.word && byteEntero == o.byteEntero &&
               entero == o.entero && entero32 == o.entero32 && si == o.si && byte == o.byte &&
               real == o.real && std::strcmp(texto, o.texto) == 0 &&
               std::u16string(ancho) == o.ancho && std::memcmp(v2, o.v2, sizeof v2) == 0 &&
               std::memcmp(v3, o.v3, sizeof v3) == 0 && std::memcmp(par, o.par, sizeof par) == 0 &&
               std::memcmp(bytes, o.bytes, sizeof bytes) == 0;
    }
};

// Holds the path shared by every save and load of a test. Guardar must run before a Cargar that
// gets no bytes, or there is no file to read.
class ArchivoTest : public ConGestorMemoria {
protected:
    void SetUp() override {
        ConGestorMemoria::SetUp();
        // The process id keeps test processes running at the same time from overwriting each
        // other's file.
        ruta = ::testing::TempDir() + "archivo_" + std::to_string(getpid()) + ".sav";
    }
    void TearDown() override {
        // The result is ignored: a missing file only makes remove return an error, which does not
        // matter here.
        std::remove(ruta.c_str());
        ConGestorMemoria::TearDown();
    }

    // Runs the operations over an archive writing the file; returns the file's bytes.
    TBytes Guardar(const std::function<void(CArchivo&)>& operaciones) {
        // The archive is given its file and direction before any operation runs. Contenido comes
        // after Cerrar, since bytes still held in a buffer would be missing from the result.
        CArchivoFichero archivo;
        archivo.Abrir();
        archivo.PonerFichero(AbrirFichero(ruta.c_str(), FICHERO_ESCRITURA_BINARIA));
        archivo.PonerEscribiendo(true);
        operaciones(archivo);
        archivo.Cerrar();
        return Contenido();
    }
    // Runs the operations over an archive reading the file (after writing the bytes to it when
    // given).
    void Cargar(const std::function<void(CArchivo&)>& operaciones, const TBytes* bytes = nullptr,
                bool saltarBloques = false) {
        // A null pointer means reading the file as it stands, while a pointer to an empty vector
        // truncates it to zero bytes. Tests use the second form to check reads with nothing to
        // read.
        if (bytes) {
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before the archive opens the same path.
            std::ofstream(ruta, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
        }
        CArchivoFichero archivo;
        archivo.Abrir();
        archivo.PonerFichero(AbrirFichero(ruta.c_str(), FICHERO_LECTURA_BINARIA));
        // PonerEscribiendo is not called in this direction: the archive reads unless told to
        // write. The skip flag must be set before the operations, since they consult it.
        archivo.PonerSaltarBloques(saltarBloques);
        operaciones(archivo);
        archivo.Cerrar();
    }
    TBytes Contenido() const {
        std::ifstream f(ruta, std::ios::binary);
        // Stream buffer iterators take the bytes raw, without skipping whitespace. A file that
        // cannot be opened gives an empty vector.
        return TBytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

    std::string ruta;
};

TEST_F(ArchivoTest, EveryTypedOperationRoundTrips) {
    TRegistro original;
    original.entero16 = -2;
    // 65534 does not fit a signed 16-bit value, nor 200 below a signed 8-bit one, so a sign
    // extension on reading would make the comparison fail.
    original.word = 65534;
    original.byteEntero = 200;
    original.entero = -123456789;
    original.entero32 = 0x7F00FF01;
    original.si = true;
    original.byte = 'x';
    original.real = -3.5f;
    std::strcpy(original.texto, "Legio X");
    // Copies six characters without a terminator. The zeros the array starts with supply it, and
    // it is saved as the seventh character.
    std::u16string(u"Espa\u00f1a").copy(original.ancho, 6);
    original.v2[0] = 1.5f;
    original.v3[2] = -7.25f;
    original.par[1] = -1;
    // The bytes include a zero, so the length is given explicitly. A string copy would stop after
    // the second byte.
    std::memcpy(original.bytes, "\x01\x02\x00\xFF\x7F", 5);
    // Starts at -1, a value no successful call leaves, so the check also fails if the lambda does
    // not run.
    int resultado = -1;
    const TBytes escrito =
        Guardar([&](CArchivo& a) { resultado = original.Serializar(&a, nullptr); });
    // The sum is 87 bytes. It also shows that fields are stored without padding and that the two
    // block steps wrote nothing.
    EXPECT_EQ(resultado, 0);
    // Mark 10, 2 + 2 + 1 + 4 + 4 + 1 + 1 + 4, texts 1 + 8 and 2 + 14, vectors 8 + 12 + 8, bytes 5.
    EXPECT_EQ(escrito.size(), 10u + 19u + 9u + 16u + 28u + 5u);
    TRegistro leido;
    Cargar([&](CArchivo& a) { resultado = leido.Serializar(&a, nullptr); });
    EXPECT_EQ(resultado, 0);
    EXPECT_TRUE(leido == original);
}

// Both forms store -2 as FE FF. They differ only on reading, where the same two bytes give -2
// through SerializarEntero16 and 65534 through SerializarWord.
TEST_F(ArchivoTest, SixteenBitFormsDifferInSign) {
    int valor = -2;
    EXPECT_EQ(Guardar([&](CArchivo& a) {
                  EXPECT_EQ(a.SerializarEntero16(&valor), 0);
                  EXPECT_EQ(a.SerializarWord(&valor), 0);
              }),
              (TBytes{0xFE, 0xFF, 0xFE, 0xFF}));
    int conSigno = 0, sinSigno = 0;
    Cargar([&](CArchivo& a) {
        EXPECT_EQ(a.SerializarEntero16(&conSigno), 0);
        EXPECT_EQ(a.SerializarWord(&sinSigno), 0);
    });
    EXPECT_EQ(conSigno, -2);
    EXPECT_EQ(sinSigno, 65534);
}

// Stored lengths count the terminator. An empty text is length 1 and a zero byte, and the wide "A"
// is a 16-bit length of 2 followed by two 16-bit characters. The mark is an ordinary text of eight
// digits, hence 9 and ten bytes in all.
TEST_F(ArchivoTest, TextForms) {
    EXPECT_EQ(Guardar([](CArchivo& a) { EXPECT_EQ(a.EscribirTexto(""), 0); }), (TBytes{1, 0}));
    EXPECT_EQ(Guardar([](CArchivo& a) { EXPECT_EQ(a.EscribirTextoAncho(u"A"), 0); }),
              (TBytes{2, 0, 'A', 0, 0, 0}));
    const TBytes marca = Guardar([](CArchivo& a) { EXPECT_EQ(a.SerializarMarca(), 0); });
    EXPECT_EQ(marca, (TBytes{9, '0', '5', '0', '1', '2', '0', '0', '3', 0}));
}

// The length is one byte and includes the terminator, so the longest text has 254 characters: 1 +
// 254 + 1 gives the 256 bytes expected below. One character more is refused before anything is
// written, length byte included, so the file stays empty.
TEST_F(ArchivoTest, TextsTooLongForTheirLengthAreRefused) {
    const std::string maximo(kLongitudMaximaTexto, 'a');
    const std::string largo(kLongitudMaximaTexto + 1, 'a');
    int resultado = -1;
    EXPECT_TRUE(Guardar([&](CArchivo& a) { resultado = a.EscribirTexto(largo.c_str()); }).empty());
    EXPECT_EQ(resultado, 1);
    // SerializarTexto takes a writable buffer because it also reads, so the text is copied and its
    // terminator added by hand.
    std::vector<char> buffer(largo.begin(), largo.end());
    buffer.push_back(0);
    EXPECT_TRUE(Guardar([&](CArchivo& a) {
                    resultado = a.SerializarTexto(buffer.data(), int(buffer.size()));
                }).empty());
    EXPECT_EQ(resultado, 1);
    EXPECT_EQ(Guardar([&](CArchivo& a) { resultado = a.EscribirTexto(maximo.c_str()); }).size(),
              256u);
    EXPECT_EQ(resultado, 0);
}

// A stored text longer than the buffer: what fits, terminated; the next field reads right.
TEST_F(ArchivoTest, TextCutToTheBufferKeepsTheStreamInStep) {
    // Thirty characters are stored as 31 bytes after the length. The 20-byte buffer keeps 19 and a
    // terminator, but the rest must still be consumed, or the integer that follows would be read
    // out of the leftover letters.
    const std::string treinta(30, 'z');
    int despues = 77;
    Guardar([&](CArchivo& a) {
        EXPECT_EQ(a.EscribirTexto(treinta.c_str()), 0);
        EXPECT_EQ(a.SerializarEntero(&despues), 0);
    });
    char corto[20];
    int leido = 0;
    Cargar([&](CArchivo& a) {
        EXPECT_EQ(a.SerializarTexto(corto, sizeof corto), 0);
        EXPECT_EQ(a.SerializarEntero(&leido), 0);
    });
    EXPECT_EQ(std::string(corto), std::string(19, 'z'));
    EXPECT_EQ(leido, 77);
}

TEST_F(ArchivoTest, BadTextLengthsAreErrors) {
    // A length of zero, which leaves no room even for the terminator; a length of 5 with only two
    // bytes behind it; and a file without a length at all.
    const TBytes casos[] = {{0, 'x', 'y'}, {5, 'a', 'b'}, {}};
    for (const TBytes& bytes : casos) {
        char texto[8] = "basura";
        int resultado = 0;
        Cargar([&](CArchivo& a) { resultado = a.SerializarTexto(texto, sizeof texto); }, &bytes);
        EXPECT_EQ(resultado, 1);
        // Even after a failed read the buffer holds a terminated string, so a caller that prints
        // it does not run past its end.
        EXPECT_LT(std::strlen(texto), sizeof texto);
    }
}

TEST_F(ArchivoTest, ListsRoundTripAndAMissingListIsReported) {
    CLista<TTernaEnteros> ternas;
    CLista<TParEnteros> pares;
    CLista<TEntero32> enteros;
    ternas.Anyadir({1, 2, 3});
    ternas.Anyadir({-4, 5, -6});
    pares.Anyadir({7, 8});
    enteros.Anyadir(9);
    int nula = 0;
    const TBytes escrito = Guardar([&](CArchivo& a) {
        EXPECT_EQ(a.SerializarListaTernas(&ternas), 0);
        EXPECT_EQ(a.SerializarListaPares(&pares), 0);
        EXPECT_EQ(a.SerializarListaEnteros(&enteros), 0);
        // A null list reports an error but still writes a count of zero. Those are the last 4
        // bytes of the size below, and they load later as the empty list, which keeps the stream
        // in step.
        nula = a.SerializarListaEnteros(nullptr);
    });
    EXPECT_EQ(nula, 1);
    EXPECT_EQ(escrito.size(), 4u + 24u + 4u + 8u + 4u + 4u + 4u);
    CLista<TTernaEnteros> ternasLeidas;
    CLista<TParEnteros> paresLeidos;
    CLista<TEntero32> enterosLeidos, vacia;
    enterosLeidos.Anyadir(100);  // replaced by what is read
    Cargar([&](CArchivo& a) {
        EXPECT_EQ(a.SerializarListaTernas(&ternasLeidas), 0);
        EXPECT_EQ(a.SerializarListaPares(&paresLeidos), 0);
        EXPECT_EQ(a.SerializarListaEnteros(&enterosLeidos), 0);
        EXPECT_EQ(a.SerializarListaEnteros(&vacia), 0);
    });
    ASSERT_EQ(ternasLeidas.DarNumElementos(), 2);
    // Checking the last field of the last element confirms that both the order of the elements and
    // the order inside each one survive.
    EXPECT_EQ(ternasLeidas.DarCola()->elemento.c, -6);
    ASSERT_EQ(paresLeidos.DarNumElementos(), 1);
    EXPECT_EQ(paresLeidos.DarCabeza()->elemento.b, 8);
    ASSERT_EQ(enterosLeidos.DarNumElementos(), 1);
    EXPECT_EQ(enterosLeidos.DarCabeza()->elemento, 9);
    EXPECT_EQ(vacia.DarNumElementos(), 0);
}

// Reading a list empties it first, whatever the count turns out to be.
TEST_F(ArchivoTest, CountsBeyondTheFileOrCutShortAreErrorsAndLeaveTheListEmpty) {
    // In turn: a count of 2147483647 with bytes for a single element, a count of -1, a count cut
    // after two bytes, and an empty file.
    const TBytes cuentas[] = {
        {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}, {1, 0}, {}};
    for (const TBytes& bytes : cuentas) {
        SCOPED_TRACE(bytes.size());
        CLista<TEntero32> lista;
        lista.Anyadir(100);
        int resultado = 0;
        Cargar([&](CArchivo& a) { resultado = a.SerializarListaEnteros(&lista); }, &bytes);
        EXPECT_EQ(resultado, 1);
        EXPECT_EQ(lista.DarNumElementos(), 0);
        CLista<int*> referencias, punteros;
        // Gives the list one element, null as it is, so that the zero count below can only come
        // from the load emptying it.
        punteros.Anyadir(nullptr);
        // Cleared so that the 1 expected next comes from this load and not from the previous one.
        resultado = 0;
        Cargar([&](CArchivo& a) {
            SerializarListaReferencias(&a, nullptr, &resultado, &punteros, &referencias);
        }, &bytes);
        EXPECT_EQ(resultado, 1);
        EXPECT_EQ(punteros.DarNumElementos(), 0);
    }
}

// Two bytes cannot fill a four-byte integer. After that failure the remaining count is 0, not 2,
// so not even one element of one byte passes as readable.
TEST_F(ArchivoTest, AfterAShortReadNothingIsLeftToCount) {
    const TBytes bytes = {1, 2};
    Cargar([&](CArchivo& a) {
        int valor = 0;
        EXPECT_EQ(a.SerializarEntero(&valor), 1);
        EXPECT_EQ(a.DarBytesRestantes(), 0);
        EXPECT_FALSE(CuentaLegible(&a, 1, 1));
    }, &bytes);
}

// A count and an element size read from a file are weighed against the bytes left without a
// product that could overflow; the fuzzer found sizes whose product did.
TEST_F(ArchivoTest, AHugeCountOfHugeElementsIsNeverReadable) {
    // With 16 bytes left, two elements of 8 fit exactly and three do not. The product of the third
    // pair is about 1.8e19, beyond a signed 64-bit integer. Wrapped around it would be negative
    // and look smaller than 16.
    const TBytes bytes(16, 0);
    Cargar([&](CArchivo& a) {
        EXPECT_TRUE(CuentaLegible(&a, 2, 8));
        EXPECT_FALSE(CuentaLegible(&a, 3, 8));
        EXPECT_FALSE(CuentaLegible(&a, 2122219134, 8488876536));
        EXPECT_FALSE(CuentaLegible(&a, 2147483647, INT64_MAX));
    }, &bytes);
}

// When writing, the step adds nothing even with the flag set. When reading with it, the step takes
// a 32-bit size and passes over that many bytes: here 3, then "abc", which leaves the stream at
// the 42.
TEST_F(ArchivoTest, BlockStepSkipsOnlyWhenReadingWithTheFlag) {
    int resultado = -1;
    EXPECT_TRUE(Guardar([&](CArchivo& a) {
                    a.PonerSaltarBloques(true);
                    resultado = SaltarBloqueArchivo(&a);
                }).empty());
    EXPECT_EQ(resultado, 0);
    const TBytes bloque = {3, 0, 0, 0, 'a', 'b', 'c', 42, 0, 0, 0};
    int valor = 0;
    Cargar([&](CArchivo& a) {
        resultado = SaltarBloqueArchivo(&a);
        EXPECT_EQ(a.SerializarEntero(&valor), 0);
    }, &bloque, true);
    EXPECT_EQ(resultado, 0);
    EXPECT_EQ(valor, 42);
    // A negative size, -2, and a size of 9 with a single byte after it. Both must fail, since
    // following them would move the position outside the file.
    const TBytes malos[] = {{0xFE, 0xFF, 0xFF, 0xFF}, {9, 0, 0, 0, 1}};
    for (const TBytes& bytes : malos) {
        Cargar([&](CArchivo& a) { resultado = SaltarBloqueArchivo(&a); }, &bytes, true);
        EXPECT_EQ(resultado, 1);
    }
}

// Pointers are stored as positions in referencias, not as addresses. Loading against a list with
// the same elements in the same order therefore gives back the same pointers, and a null is kept
// as an element in its place.
TEST_F(ArchivoTest, ReferencesRoundTripAsPositionsNullsIncluded) {
    int items[3] = {10, 20, 30};
    CLista<int*> referencias;
    for (int& item : items) referencias.Anyadir(&item);
    CLista<int*> lista;
    lista.Anyadir(&items[2]);
    lista.Anyadir(nullptr);
    lista.Anyadir(&items[0]);
    CVectorDinamico<int*> vector;
    // Init must come before the first insertion, and an index of -1 appends. The vector loaded
    // below gets no Init from the test, so loading has to work on a fresh one.
    EXPECT_EQ(vector.Init(kPasoVectorDinamico, kPasoVectorDinamico), 0);
    EXPECT_EQ(vector.Insertar(&items[1], -1), 0);
    EXPECT_EQ(vector.Insertar(nullptr, -1), 0);
    int resultado = 0;
    Guardar([&](CArchivo& a) {
        SerializarListaReferencias(&a, nullptr, &resultado, &lista, &referencias);
        SerializarVectorReferencias(&a, nullptr, &resultado, &vector, &referencias);
    });
    EXPECT_EQ(resultado, 0);
    CLista<int*> listaLeida;
    CVectorDinamico<int*> vectorLeido;
    Cargar([&](CArchivo& a) {
        SerializarListaReferencias(&a, nullptr, &resultado, &listaLeida, &referencias);
        SerializarVectorReferencias(&a, nullptr, &resultado, &vectorLeido, &referencias);
    });
    EXPECT_EQ(resultado, 0);
    ASSERT_EQ(listaLeida.DarNumElementos(), 3);
    EXPECT_EQ(listaLeida.DarCabeza()->elemento, &items[2]);
    EXPECT_EQ(listaLeida.DarCabeza()->siguiente->elemento, nullptr);
    EXPECT_EQ(listaLeida.DarCola()->elemento, &items[0]);
    ASSERT_EQ(vectorLeido.DarNumElementos(), 2);
    EXPECT_EQ(vectorLeido[0], &items[1]);
    EXPECT_EQ(vectorLeido[1], nullptr);
}

TEST_F(ArchivoTest, UnresolvableReferencesFail) {
    int items[2] = {1, 2};
    CLista<int*> referencias;
    referencias.Anyadir(&items[0]);
    int* ajeno = &items[1];
    int resultado = 0;
    // Not in the list: stored as absent, and the save fails.
    EXPECT_EQ(Guardar([&](CArchivo& a) {
                  SerializarReferencia(&a, nullptr, &resultado, &ajeno, &referencias);
              }),
              TBytes{0});
    EXPECT_EQ(resultado, 1);
    // A presence byte of 1 followed by position 5, while the list has a single element.
    const TBytes fueraDeLista = {1, 5, 0, 0, 0};
    // Starts at a valid pointer so that the null expected below shows that a failed load clears
    // it.
    int* leido = &items[0];
    resultado = 0;
    Cargar([&](CArchivo& a) {
        SerializarReferencia(&a, nullptr, &resultado, &leido, &referencias);
    }, &fueraDeLista);
    EXPECT_EQ(resultado, 1);
    EXPECT_EQ(leido, nullptr);
}

// The smallest type the object helpers accept here: default constructible, with a Serializar
// member of this signature.
struct TObjeto {
    int valor = 0;
    int Serializar(CArchivo* a, CContextoSerializacion*) { return a->SerializarEntero(&valor); }
};

// Three slots are saved, one of them null, and two objects come back. Positions therefore shift,
// unlike with references: the object valued 7 moves from index 2 to index 1.
TEST_F(ArchivoTest, OwnedObjectsLoseTheirNullElements) {
    TObjeto primero{5}, tercero{7};
    CVectorDinamico<TObjeto*> vector;
    EXPECT_EQ(vector.Init(kPasoVectorDinamico, kPasoVectorDinamico), 0);
    EXPECT_EQ(vector.Insertar(&primero, -1), 0);
    EXPECT_EQ(vector.Insertar(nullptr, -1), 0);
    EXPECT_EQ(vector.Insertar(&tercero, -1), 0);
    int resultado = 0;
    Guardar([&](CArchivo& a) {
        SerializarVectorObjetos(&a, nullptr, &resultado, &vector);
        SerializarObjetoSiOk(&a, nullptr, &resultado, &primero);
    });
    EXPECT_EQ(resultado, 0);
    CVectorDinamico<TObjeto*> leido;
    TObjeto suelto;
    Cargar([&](CArchivo& a) {
        SerializarVectorObjetos(&a, nullptr, &resultado, &leido);
        SerializarObjetoSiOk(&a, nullptr, &resultado, &suelto);
    });
    EXPECT_EQ(resultado, 0);
    ASSERT_EQ(leido.DarNumElementos(), 2);
    EXPECT_EQ(leido[0]->valor, 5);
    EXPECT_EQ(leido[1]->valor, 7);
    EXPECT_EQ(suelto.valor, 5);
    // Loading allocates the objects and the caller owns them, so they are deleted here. The vector
    // does not free its elements, which is also why the first vector can hold objects from the
    // stack.
    for (int i = 0; i < leido.DarNumElementos(); ++i) delete leido[i];
}

// The helpers share one result variable and act only while it is 0. With 3 already pending nothing
// is written and the 3 stays, so the first error of a sequence is the one reported.
TEST_F(ArchivoTest, HelpersStopAtThePendingError) {
    int64_t valor = 0x0102030405060708;
    uint8_t byte = 0x2A;
    int resultado = 3;
    EXPECT_TRUE(Guardar([&](CArchivo& a) {
                    SerializarSiOk64(&a, nullptr, &resultado, &valor);
                    SerializarSiOk32(&a, nullptr, &resultado, &valor);
                    SerializarSiOk(&a, nullptr, &resultado, &byte);
                }).empty());
    EXPECT_EQ(resultado, 3);
    resultado = 0;
    // The 32-bit form writes only the low half of the 64-bit value, 0x05060708, lowest byte first.
    // The plain form takes its size from the type, one byte here.
    EXPECT_EQ(Guardar([&](CArchivo& a) {
                  SerializarSiOk32(&a, nullptr, &resultado, &valor);
                  SerializarSiOk(&a, nullptr, &resultado, &byte);
              }),
              (TBytes{8, 7, 6, 5, 0x2A}));
    const TBytes unByte{0x11};
    byte = 0;
    Cargar([&](CArchivo& a) { SerializarSiOk(&a, nullptr, &resultado, &byte); }, &unByte);
    EXPECT_EQ(byte, 0x11);
    EXPECT_EQ(resultado, 0);
    const TBytes vacio;
    // The result is still 0 from the read before, so the helper does try to read and reports the
    // empty file itself.
    Cargar([&](CArchivo& a) { SerializarSiOk(&a, nullptr, &resultado, &byte); }, &vacio);
    EXPECT_EQ(resultado, 1) << "nothing left to read";
}

// A diplomacy entry as the records see it: saved by its own routine.
struct TEntradaPrueba {
    int32_t valor = 0;
};

// The record's serialiser is a template from a header included earlier, so it can find this
// function only through the type of its argument. It must stay in the same namespace as
// TEntradaPrueba.
int SerializarEntradaDiplomacia(TEntradaPrueba* entrada, CArchivo* archivo,
                                CContextoSerializacion*) {
    return archivo->SerializarEntero32(&entrada->valor);
}

// Joins the parts in order, so an expected layout can be written with one row per group of fields.
TBytes Concatenar(std::initializer_list<TBytes> partes) {
    TBytes todo;
    for (const TBytes& parte : partes) todo.insert(todo.end(), parte.begin(), parte.end());
    return todo;
}

// Points and distances load only when finite: the value a damaged save carries becomes 0 and
// the read fails, and whatever follows in a sequence is not read.
TEST_F(ArchivoTest, PointsAndDistancesLoadOnlyWhenFinite) {
    // The expected result applies to loading only, since saving succeeds for every value in the
    // table.
    struct Caso {
        const char* nombre;
        float valor;
        int resultado;
    };
    const float grande = std::numeric_limits<float>::max();
    const float minimo = std::numeric_limits<float>::denorm_min();
    const Caso casos[] = {
        {"an ordinary value", -12.5f, 0},
        {"negative zero", -0.0f, 0},
        {"the largest float", grande, 0},
        {"a denormal", minimo, 0},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 1},
        {"a signalling NaN", std::numeric_limits<float>::signaling_NaN(), 1},
        {"plus infinity", std::numeric_limits<float>::infinity(), 1},
        {"minus infinity", -std::numeric_limits<float>::infinity(), 1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A copy, because SerializarFinito needs a writable field even when saving.
        float escrito = caso.valor;
        int resultado = -1;
        // Saving writes what the field holds, as SerializarFloat does.
        const TBytes bytes = Guardar([&](CArchivo& a) { resultado = SerializarFinito(&a, &escrito); });
        EXPECT_EQ(resultado, 0);
        TBytes esperado(4);
        // Comparing the bit patterns keeps the check meaningful for NaN, which is not equal to
        // itself.
        std::memcpy(esperado.data(), &caso.valor, 4);
        EXPECT_EQ(bytes, esperado);

        // Starts at 3 so that a 0 after a failed load shows that the field was overwritten and not
        // left alone.
        float leido = 3.0f;
        Cargar([&](CArchivo& a) { resultado = SerializarFinito(&a, &leido); }, &bytes);
        EXPECT_EQ(resultado, caso.resultado);
        if (caso.resultado == 0) {
            // An ordinary comparison would accept 0 in place of -0, so the bytes are compared to
            // make sure the sign is kept.
            EXPECT_EQ(std::memcmp(&leido, &caso.valor, 4), 0);
        } else {
            EXPECT_EQ(leido, 0.0f);
        }

        // As the last coordinate of a point, and ahead of a field of a sequence.
        TBytes punto(8);
        // The first coordinate is a good 1.0 and the second is the case's value. A failure in the
        // second must leave the first as read.
        const float x = 1.0f;
        std::memcpy(punto.data(), &x, 4);
        std::memcpy(punto.data() + 4, &caso.valor, 4);
        TVector2D plano{};
        Cargar([&](CArchivo& a) { resultado = SerializarPunto(&a, &plano); }, &punto);
        EXPECT_EQ(resultado, caso.resultado);
        EXPECT_EQ(plano.x, 1.0f);
        TVector3 espacio{};
        // The four added bytes are 1.0 in little-endian order, so the case's value is now in the
        // middle, with a good value on each side.
        const TBytes punto3 = Concatenar({punto, TBytes{0, 0, 0x80, 0x3F}});
        Cargar([&](CArchivo& a) { resultado = SerializarPunto(&a, &espacio); }, &punto3);
        EXPECT_EQ(resultado, caso.resultado);
        float primero = 0.0f, segundo = 0.0f, tercero = 0.0f;
        // Must be 0 beforehand: with the result of the previous load still pending, the sequence
        // would not be read.
        resultado = 0;
        Cargar([&](CArchivo& a) {
            SerializarFinitosSiOk(&a, &resultado, {&primero, &segundo, &tercero});
        }, &punto3);
        EXPECT_EQ(resultado, caso.resultado);
        EXPECT_EQ(tercero, caso.resultado == 0 ? 1.0f : 0.0f) << "read only after a good value";
    }
}

TEST_F(ArchivoTest, RecordsOfOtherModulesKeepTheirBlockLayouts) {
    TParEnteros par{-1, 7};
    TOrdenControl orden;
    orden.codigo = 3;
    std::memcpy(orden.datos, "ABCDEFGH", 8);
    for (int i = 0; i < 5; ++i) orden.valores[i] = i + 1;
    orden.marcas[0] = 9;
    orden.marcas[1] = 10;
    orden.valor = -2;
    std::strcpy(orden.texto, "Ir");
    TRegistroDiplomacia<TEntradaPrueba> registro;
    std::strcpy(registro.nombre, "Roma");
    registro.valores.Anyadir(4);
    registro.valores.Anyadir(5);
    registro.entrada.valor = 77;
    registro.valor = 8;
    registro.marca = 1;
    int resultados[3] = {-1, -1, -1};
    const TBytes escrito = Guardar([&](CArchivo& a) {
        resultados[0] = SerializarPar(&par, &a, nullptr);
        resultados[1] = SerializarOrdenControl(&orden, &a, nullptr);
        resultados[2] = SerializarRegistroDiplomacia(&registro, &a, nullptr);
    });
    EXPECT_THAT(resultados, ::testing::Each(0));
    // One row per group of fields, 77 bytes in all. The 32-bit -2 follows the two marks directly,
    // at an unaligned position, so the layout is that of the fields one by one and not the
    // structure's memory. Texts are cut to their real length: "Ir" takes 4 bytes whatever the size
    // of its buffer.
    const TBytes esperado = Concatenar({
        {0xFF, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0},
        {3, 0, 0, 0, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'},
        {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0},
        {9, 10, 0xFE, 0xFF, 0xFF, 0xFF, 3, 'I', 'r', 0},
        {5, 'R', 'o', 'm', 'a', 0, 2, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0},
        {77, 0, 0, 0, 8, 0, 0, 0, 1},
    });
    EXPECT_EQ(escrito, esperado);

    TParEnteros parLeido{};
    TOrdenControl ordenLeida;
    TRegistroDiplomacia<TEntradaPrueba> registroLeido;
    registroLeido.valores.Anyadir(100);  // replaced by what is read
    // The three records are read from one stream in the order they were saved, so a record that
    // consumed too much or too little would also spoil the ones after it.
    Cargar([&](CArchivo& a) {
        EXPECT_EQ(SerializarPar(&parLeido, &a, nullptr), 0);
        EXPECT_EQ(SerializarOrdenControl(&ordenLeida, &a, nullptr), 0);
        EXPECT_EQ(SerializarRegistroDiplomacia(&registroLeido, &a, nullptr), 0);
    });
    EXPECT_EQ(parLeido.a, -1);
    EXPECT_EQ(parLeido.b, 7);
    EXPECT_EQ(std::memcmp(&ordenLeida.datos, "ABCDEFGH", 8), 0);
    EXPECT_EQ(ordenLeida.valores[4], 5);
    EXPECT_EQ(ordenLeida.marcas[1], 10);
    EXPECT_EQ(ordenLeida.valor, -2);
    EXPECT_STREQ(ordenLeida.texto, "Ir");
    EXPECT_STREQ(registroLeido.nombre, "Roma");
    ASSERT_EQ(registroLeido.valores.DarNumElementos(), 2);
    EXPECT_EQ(registroLeido.valores.DarCola()->elemento, 5);
    EXPECT_EQ(registroLeido.entrada.valor, 77);
    EXPECT_EQ(registroLeido.valor, 8);
    EXPECT_EQ(registroLeido.marca, 1);
}

TEST_F(ArchivoTest, RecordsReadTheirBlockSizeFirstAndReportWhatIsMissing) {
    // A block size of 2, two filler bytes to skip, and then the pair 1 and 2. Without the skip
    // flag the size itself would be read as the first number.
    const TBytes conBloque = {2, 0, 0, 0, 'x', 'x', 1, 0, 0, 0, 2, 0, 0, 0};
    TParEnteros par{};
    int resultado = -1;
    Cargar([&](CArchivo& a) { resultado = SerializarPar(&par, &a, nullptr); }, &conBloque, true);
    EXPECT_EQ(resultado, 0);
    EXPECT_EQ(par.b, 2);

    // Six bytes end inside every record. The pair lacks half of its second number and the order
    // has two of its eight data bytes. The diplomacy record reads an empty name from the first two
    // bytes and then a count of 131072 with nothing behind it.
    const TBytes corto = {1, 0, 0, 0, 2, 0};
    TOrdenControl orden;
    TRegistroDiplomacia<TEntradaPrueba> registro;
    Cargar([&](CArchivo& a) { EXPECT_EQ(SerializarPar(&par, &a, nullptr), 1); }, &corto);
    Cargar([&](CArchivo& a) { EXPECT_EQ(SerializarOrdenControl(&orden, &a, nullptr), 1); },
           &corto);
    Cargar([&](CArchivo& a) {
        EXPECT_EQ(SerializarRegistroDiplomacia(&registro, &a, nullptr), 1);
        // A null record, and below a null archive, are reported as an ordinary error of 1, so
        // callers can pass them without checking first.
        EXPECT_EQ(SerializarPar(nullptr, &a, nullptr), 1);
    }, &corto);
    EXPECT_EQ(SerializarPar(&par, nullptr, nullptr), 1);
    EXPECT_EQ(SerializarOrdenControl(&orden, nullptr, nullptr), 1);
    EXPECT_EQ(SerializarRegistroDiplomacia(&registro, nullptr, nullptr), 1);
}

}  // namespace
