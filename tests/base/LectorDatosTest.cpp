/*
 * Pins down how the data file reader splits a file into keywords, values and nested blocks. Most
 * format cases sit in a table: each names a fixture file, a function that reads it into a text,
 * the text expected and the number of question boxes raised. One test opens a fresh reader per row
 * and compares. The other tests check conversions, limits and navigation one by one, some on a
 * text they write themselves. The test desktop records the boxes and supplies the answer to them.
 */
#include "base/LectorDatos.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "EscritorioPrueba.h"
#include "tests/CarpetasPrueba.h"

namespace {

// The ids run from A = 1 to LARGA = 9 and appear as numbers in the expected texts, so a new id in
// the middle would shift them. LARGA is left out of the table because one case registers it by
// itself.
enum : int32_t { A = 1, B, C, T, N, H, CLAVE, BLOQUE, LARGA };

const TPalabraClave kClaves[] = {{A, "*A"}, {B, "*B"},         {C, "*C"},
                                 {T, "*T"}, {N, "*N"},         {H, "*H"},
                                 {CLAVE, "*CLAVE"}, {BLOQUE, "*BLOQUE"}};

std::string Fixture(const char* nombre) {
    return std::string(VARNHOLT_FIXTURES) + "/lector/" + nombre;
}

// "keyword=id" for each keyword of the reader's block, with the values after it as [value]
// when conValores.
std::string Transcribir(CLectorDatos& lector, bool conValores) {
    std::string salida;
    int32_t id;
    while (lector.SiguientePalabraClave(&id)) {
        // DarToken gives the keyword as the file spells it, so unknown ones can be told apart
        // although they share the id 65535.
        salida += std::string(lector.DarToken()) + "=" + std::to_string(id);
        char valor[64];
        // LeerToken leaves an empty text when the record has no more values, which ends the loop.
        // With conValores false nothing is read here, and the next SiguientePalabraClave has to
        // skip the values itself.
        while (conValores && (lector.LeerToken(valor, sizeof valor, false), valor[0])) {
            salida += std::string(" [") + valor + "]";
        }
        salida += ";";
    }
    return salida;
}

// Together with SoloClaves, fixes the flag so that the function has the signature
// TCasoLector::leer takes.
std::string ConValores(CLectorDatos& lector) {
    return Transcribir(lector, true);
}

std::string SoloClaves(CLectorDatos& lector) {
    return Transcribir(lector, false);
}

struct TCasoLector {
    const char* fichero;
    bool mostrarErrores;
    TRespuestaCaja respuesta;
    // A plain function pointer, so a row can hold a named function or a lambda without captures.
    std::string (*leer)(CLectorDatos&);
    const char* esperado;
    size_t cajas = 0;  // questions asked while reading
};

const TCasoLector kCasos[] = {
    // An integer directly followed by the next keyword: the second read takes its default and
    // leaves the keyword.
    {"entero_pegado.dat", false, TRespuestaCaja::Si,
     [](CLectorDatos& l) {
         // Two integers are asked of a record with one: the first gives 5 and the second its
         // default 99. The *B=2 [7] that follows proves that the failed read did not consume the
         // keyword.
         int32_t id;
         int primero = 0, segundo = 0;
         l.SiguientePalabraClave(&id);
         l.LeerEntero(&primero, -1);
         l.LeerEntero(&segundo, 99);
         return std::to_string(primero) + " " + std::to_string(segundo) + ";" + ConValores(l);
     },
     "5 99;*B=2 [7];"},
    {"comillas_barras.dat", false, TRespuestaCaja::Si, ConValores, "*T=4 [ a // b ];*N=5 [3];"},
    // A line comment ends at the line's end, whether that is CR LF or LF alone.
    {"comentario_lf.dat", false, TRespuestaCaja::Si, ConValores, "*A=1 [1];*B=2 [2];"},
    {"comentario_crlf.dat", false, TRespuestaCaja::Si, ConValores, "*A=1 [1];*B=2 [2];"},
    {"comentario_bloque.dat", false, TRespuestaCaja::Si, ConValores, "*A=1 [4];*B=2 [5];"},
    // The registered keyword is cut to 31 characters: only the cut token matches it.
    {"palabra_larga.dat", false, TRespuestaCaja::Si,
     [](CLectorDatos& l) {
         // Registered without the asterisk, yet expected to match a token written with it. The 31
         // characters are the asterisk, the 26 letters and the digits 0123, so the full-length
         // token in the file stays unknown.
         l.RegistrarPalabraClave("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", LARGA);
         return ConValores(l);
     },
     "*ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789=65535 [1];*ABCDEFGHIJKLMNOPQRSTUVWXYZ0123=9 [2];"},
    // A block nobody reads is skipped whole, braces in quotes included.
    {"bloque_anidado.dat", false, TRespuestaCaja::Si, ConValores, "*BLOQUE=8 [x];*C=3 [3];"},
    {"mayusculas.dat", false, TRespuestaCaja::Si, ConValores, "*clave=65535 [1];*CLAVE=7 [2];"},
    {"mayusculas.dat", false, TRespuestaCaja::Si,
     [](CLectorDatos& l) {
         int valor = 0;
         // BuscarPalabra ignores case, unlike the table lookup: asked for *CLAVE it stops at the
         // earlier *clave, whose value is 1. The case above reads the same file and gets 65535 for
         // that keyword.
         const bool hallada = l.BuscarPalabra("*CLAVE");
         l.LeerEntero(&valor, 0);
         return std::string(hallada ? l.DarToken() : "-") + " " + std::to_string(valor);
     },
     "*clave 1"},
    {"hex.dat", false, TRespuestaCaja::Si,
     [](CLectorDatos& l) {
         int32_t id;
         l.SiguientePalabraClave(&id);
         std::string salida;
         // The fifth read finds no value left and takes the default 77, leaving *N for the
         // transcription that follows.
         for (int i = 0; i < 5; ++i) {
             int valor = 0;
             l.LeerHex(&valor, 77);
             salida += std::to_string(valor) + " ";
         }
         return salida + ConValores(l);
     },
     "31 31 31 -1 77 *N=5 [1];"},
    // Skipped as a value, a quoted text beginning with "*" reads as a keyword.
    {"asterisco_entrecomillado.dat", false, TRespuestaCaja::Si, SoloClaves,
     "*T=4;*FALSO=65535;*N=5;"},
    // A sub-block reader on a record without a block takes the next keyword and ends at once.
    {"sin_bloque.dat", false, TRespuestaCaja::Si,
     [](CLectorDatos& l) {
         int32_t id;
         int valor;
         l.SiguientePalabraClave(&id);
         l.LeerEntero(&valor, 0);
         CLectorDatos bloque;
         // Opening gives 0 even though there is no block, so the return value alone does not tell
         // whether one was there.
         const int abierto = bloque.AbrirBloque(&l);
         const bool leida = bloque.SiguientePalabraClave(&id);
         // The keyword taken by the sub-block reader is gone for the parent too, which goes on at
         // *C.
         bloque.Cerrar(true);
         return std::to_string(abierto) + (leida ? " leida;" : " nada;") + SoloClaves(l);
     },
     "0 nada;*C=3;"},
    {"sin_llave.dat", false, TRespuestaCaja::Si, ConValores, ""},
    // After a No, no reader of the file asks again; a Yes keeps asking.
    {"silencio.dat", true, TRespuestaCaja::No,
     [](CLectorDatos& l) {
         // The No is given at *X1, in the outer reader. *X2 is unknown as well but is met by the
         // block's reader, and the single box counted shows that the silence reaches it.
         std::string salida;
         int32_t id;
         while (l.SiguientePalabraClave(&id)) {
             if (id == BLOQUE) {
                 CLectorDatos bloque;
                 EXPECT_EQ(bloque.AbrirBloque(&l), 0);
                 salida += "{" + SoloClaves(bloque) + "}";
                 bloque.Cerrar(true);
             }
         }
         return salida;
     },
     "{*X2=65535;}", 1},
    {"silencio.dat", true, TRespuestaCaja::Si, SoloClaves, "*X1=65535;*BLOQUE=8;*X3=65535;", 2},
};

class LectorDatosTest : public ::testing::Test {
protected:
    // Writes the text to a file of the test's own and opens the reader on it.
    void AbrirTexto(CLectorDatos& lector, const std::string& texto) {
        // The process id in the name keeps parallel test processes from overwriting each other's
        // file.
        ruta = ::testing::TempDir() + "lector_" + std::to_string(getpid()) + ".dat";
        // Binary mode keeps the CR LF pairs of the text exactly as written.
        FILE* f = std::fopen(ruta.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(texto.data(), 1, texto.size(), f);
        std::fclose(f);
        ASSERT_EQ(lector.Abrir(ruta.c_str(), false), 0);
        lector.RegistrarPalabrasClave(kClaves, int(std::size(kClaves)));
    }

    std::string ruta;
    CEscritorioPrueba escritorio;
};

TEST_F(LectorDatosTest, EdgeCasesOfTheFormat) {
    for (const TCasoLector& caso : kCasos) {
        SCOPED_TRACE(caso.fichero);
        // All rows share one desktop, so the boxes of the previous row must go before this one is
        // counted.
        escritorio.cajas.clear();
        escritorio.respuesta = caso.respuesta;
        CLectorDatos lector;
        ASSERT_EQ(lector.Abrir(Fixture(caso.fichero).c_str(), caso.mostrarErrores), 0);
        // The table has to be in place before leer runs, since keywords are matched as they are
        // read; a row may still add its own.
        ASSERT_TRUE(lector.RegistrarPalabrasClave(kClaves, int(std::size(kClaves))));
        EXPECT_EQ(caso.leer(lector), caso.esperado);
        EXPECT_EQ(escritorio.cajas.size(), caso.cajas);
        lector.Cerrar(true);
    }
}

TEST_F(LectorDatosTest, UnknownKeywordQuestionIsWindows1252TitledWithTheFile) {
    escritorio.respuesta = TRespuestaCaja::No;
    CLectorDatos lector;
    ASSERT_EQ(lector.Abrir(Fixture("silencio.dat").c_str(), true), 0);
    int32_t id;
    ASSERT_TRUE(lector.SiguientePalabraClave(&id));
    EXPECT_EQ(id, kIdPalabraDesconocida);
    ASSERT_EQ(escritorio.cajas.size(), 1u);
    // 0xBF in the program's text, shown as the inverted question mark.
    EXPECT_EQ(escritorio.cajas[0].texto,
              "*X1: Token desconocido. \u00BFMuestro los errores de este tipo?");
    EXPECT_EQ(escritorio.cajas[0].titulo, Fixture("silencio.dat"));
    EXPECT_EQ(escritorio.cajas[0].botones, TBotonesCaja::SiNo);
}

TEST_F(LectorDatosTest, MissingFileReadsNothing) {
    CLectorDatos lector;
    // A missing file gives 1 and raises no box, even with errors switched on.
    EXPECT_EQ(lector.Abrir(Fixture("no_existe.dat").c_str(), true), 1);
    int32_t id = 0;
    EXPECT_FALSE(lector.SiguientePalabraClave(&id));
    // The id is written even when there is no keyword, so the 0 set above does not survive.
    EXPECT_EQ(id, kIdPalabraDesconocida);
    int valor = 0;
    EXPECT_FALSE(lector.LeerEntero(&valor, 42));
    EXPECT_EQ(valor, 42);
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(LectorDatosTest, NumbersParseAsTheCLibraryInTheCLocale) {
    CLectorDatos lector;
    AbrirTexto(lector,
               "{\r\n*N 12abc -7 +3 99999999999 -99999999999 x \"\" 1.5 -2e3 +.5 3. 1e 7e+1x"
               " abc 1,5\r\n}\r\n");
    int32_t id;
    ASSERT_TRUE(lector.SiguientePalabraClave(&id));
    // Digits are read up to the first other character, so 12abc is 12. Values out of range stop at
    // INT_MAX or INT_MIN. The x is a value without digits: it reads as 0 with a true result, not
    // as the default -1.
    const int enteros[] = {12, -7, 3, INT_MAX, INT_MIN, 0};
    for (int esperado : enteros) {
        int valor = -1;
        EXPECT_TRUE(lector.LeerEntero(&valor, -1));
        EXPECT_EQ(valor, esperado);
    }
    // A quoted empty value counts as no value: the default, and the record goes on.
    bool si = false;
    lector.LeerEnteroBool(&si, true);
    EXPECT_TRUE(si);
    // An exponent without digits is ignored, so 1e is 1, while 7e+1x is 70. The text abc gives 0,
    // and 1,5 stops at the comma and gives 1.
    const float reales[] = {1.5f, -2000.0f, 0.5f, 3.0f, 1.0f, 70.0f, 0.0f, 1.0f};
    for (float esperado : reales) {
        float valor = -1.0f;
        lector.LeerFloat(&valor, -1.0f);
        EXPECT_EQ(valor, esperado);
    }
    float valor = 0.0f;
    // The record is used up, so this read falls back to its default.
    lector.LeerFloat(&valor, 8.5f);
    EXPECT_EQ(valor, 8.5f);
}

TEST_F(LectorDatosTest, VectorsAndWideTextsKeepToTheirRecord) {
    CLectorDatos lector;
    AbrirTexto(lector,
               "{\r\n*A 1 2\r\n*B 5 72 111 108 97 33\r\n*C 99 65 66\r\n*T -3 65\r\n*N 4\r\n}\r\n");
    int32_t id;
    // Filled with 9 so that the 0 expected in the third place must have been written by
    // LeerVector3, as *A has only two numbers.
    float v[3] = {9, 9, 9};
    ASSERT_TRUE(lector.SiguientePalabraClave(&id));
    lector.LeerVector3(v);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 2.0f);
    EXPECT_EQ(v[2], 0.0f);
    // Five characters into room for three: two kept, the buffer terminated, the rest dropped.
    char16_t texto[3] = {u'x', u'x', u'x'};
    ASSERT_TRUE(lector.SiguientePalabraClave(&id));
    // The first number is the count, 5, and the rest are character codes: 72 111 108 97 33 spell
    // "Hola!". The size passed includes the terminator.
    lector.LeerTextoAncho(texto, 3);
    EXPECT_EQ(std::u16string(texto), u"Ho");
    // A count beyond the codes there stops at the end of the record.
    char16_t largo[16];
    ASSERT_TRUE(lector.SiguientePalabraClave(&id));
    EXPECT_EQ(id, C);
    // The count says 99 but only 65 and 66 follow, giving "AB"; *T must still be there for the
    // next read.
    lector.LeerTextoAncho(largo, 16);
    EXPECT_EQ(std::u16string(largo), u"AB");
    ASSERT_TRUE(lector.SiguientePalabraClave(&id));
    EXPECT_EQ(id, T);
    // A negative count, here -3, gives an empty text, and the 65 after it does not get in the way
    // of reaching *N.
    lector.LeerTextoAncho(largo, 16);
    EXPECT_EQ(std::u16string(largo), u"");
    ASSERT_TRUE(lector.SiguientePalabraClave(&id));
    EXPECT_EQ(id, N);
}

TEST_F(LectorDatosTest, LongTokensAreCutAndTheRestDropped) {
    CLectorDatos lector;
    AbrirTexto(lector, "{\r\n*A abcdefg \"hijklmn\" ok\r\n}\r\n");
    int32_t id;
    ASSERT_TRUE(lector.SiguientePalabraClave(&id));
    char corto[4];
    // A buffer of 4 holds three characters and the terminator. The next read starts at the
    // following token, not at the leftover "defg", and quoted text is cut the same way.
    lector.LeerToken(corto, sizeof corto, false);
    EXPECT_STREQ(corto, "abc");
    lector.LeerToken(corto, sizeof corto, false);
    EXPECT_STREQ(corto, "hij");
    lector.LeerToken(corto, sizeof corto, false);
    EXPECT_STREQ(corto, "ok");
}

TEST_F(LectorDatosTest, PathsLookInsideEachKeywordsBlock) {
    CLectorDatos lector;
    ASSERT_EQ(lector.Abrir(Fixture("ruta.dat").c_str(), false), 0);
    int valor = -1;
    // Each keyword of the path is sought inside the block of the one before it, and the integer is
    // read after the last.
    EXPECT_TRUE(lector.LeerEnteroEnRuta("*UNO *DOS", &valor));
    EXPECT_EQ(valor, 1);
    // The top-level *TRES, not the one inside *UNO's block; its second *DOS.
    lector.Rebobinar();
    // The last argument counts matches from zero, so 1 asks for the second *DOS. The lower-case
    // path matches regardless of case.
    EXPECT_TRUE(lector.LeerEnteroEnRuta("*tres *dos", &valor, 1));
    EXPECT_EQ(valor, 8);
    // A search leaves the reader further on in the file, so each new path starts from a rewind.
    lector.Rebobinar();
    EXPECT_FALSE(lector.LeerEnteroEnRuta("*TRES *DOS", &valor, 2));
    lector.Rebobinar();
    valor = -1;
    // A path that is not found leaves the variable untouched, whereas LeerEntero writes its
    // default.
    EXPECT_FALSE(lector.LeerEnteroEnRuta("*CUATRO", &valor));
    EXPECT_EQ(valor, -1);
}

TEST_F(LectorDatosTest, RewindReadsTheSameFileAgainWithTheSameTable) {
    CLectorDatos lector;
    ASSERT_EQ(lector.Abrir(Fixture("comentario_crlf.dat").c_str(), false), 0);
    lector.RegistrarPalabrasClave(kClaves, int(std::size(kClaves)));
    // The first pass runs to the end of the file; the keywords are not registered again after the
    // rewind, so the second pass depends on the table having been kept.
    const std::string primera = ConValores(lector);
    lector.Rebobinar();
    EXPECT_EQ(ConValores(lector), primera);
    EXPECT_EQ(primera, "*A=1 [1];*B=2 [2];");
}

TEST_F(LectorDatosTest, TheUnknownIdCannotBeRegistered) {
    CLectorDatos lector;
    // The id marks keywords with no match, so a registered one could not be told from an unknown
    // one.
    EXPECT_FALSE(lector.RegistrarPalabraClave("*X", kIdPalabraDesconocida));
    const TPalabraClave tabla[] = {{1, "*UNO"}, {kIdPalabraDesconocida, "*MAL"}, {3, "*TRES"}};
    // One bad entry among good ones is enough for the whole call to report failure.
    EXPECT_FALSE(lector.RegistrarPalabrasClave(tabla, 3));
}

}  // namespace
