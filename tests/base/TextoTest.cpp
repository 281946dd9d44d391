/*
 * Checks the text helpers on byte strings in Windows-1252 and on UTF-16: splitting into words,
 * finding parameters, reading booleans, cleaning, converting, upper-casing, comparing, table
 * lookups and formatting of times. Larger sets of cases run as parameterized tests, where a struct
 * holds input and expected result and a PrintTo overload labels it. The word and boolean readers
 * take the cursor by reference and move it on, so many checks look both at the result and at where
 * the cursor stops. Output buffers are often filled with a marker first, so that a missing or
 * extra write shows.
 */
#include "base/Texto.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <ostream>
#include <cstring>
#include <ctime>
#include <iterator>
#include <regex>
#include <string>

#include "../platform/EntornoTemporal.h"

namespace {

// A case's text as a short label for its test name: letters and digits kept, every other byte
// one underscore, so distinct texts stay distinct and the name stays plain.
std::string Etiqueta(const char* texto) {
    if (!texto) {
        return "null";
    }
    std::string etiqueta;
    for (const char* c = texto; *c; ++c) {
        // isalnum is undefined for negative values other than EOF, and a plain char above 0x7F may
        // be negative, hence the unsigned copy. The check against 0x80 comes first because the
        // answer for higher bytes depends on the locale.
        const unsigned char u = static_cast<unsigned char>(*c);
        etiqueta += u < 0x80 && std::isalnum(u) ? *c : '_';
    }
    return etiqueta;
}

struct CasoPalabra {
    const char* texto;
    int tamano;
    bool resultado;
    const char* palabra;
    const char* resto;  // where the cursor is left
};

// GoogleTest finds this overload by argument-dependent lookup when it shows a parameter. Without
// it the struct would be printed as raw bytes, including pointer values that can change from run
// to run.
void PrintTo(const CasoPalabra& caso, std::ostream* os) {
    *os << Etiqueta(caso.texto) << "_" << caso.tamano;
}

class ExtraerPalabraTest : public ::testing::TestWithParam<CasoPalabra> {};

TEST_P(ExtraerPalabraTest, TakesTheWordAndMovesPastIt) {
    const CasoPalabra& caso = GetParam();
    char palabra[64];
    // The buffer starts without any terminator, so the comparison below holds only if the function
    // writes one, even when it finds no word.
    std::memset(palabra, 'x', sizeof palabra);
    const char* cursor = caso.texto;
    EXPECT_EQ(ExtraerPalabra(palabra, caso.tamano, cursor), caso.resultado);
    EXPECT_STREQ(palabra, caso.palabra);
    EXPECT_STREQ(cursor, caso.resto);
}

// With size 4, "abcdefg" is stored as "abc" plus the terminator, yet the cursor passes the whole
// word. Inside quotes \t, \n and the like become control characters in either letter case, and a
// backslash before another character, as in \q, leaves just that character. A quote inside a word,
// as in clave="con espacio", stays in the result and keeps the blank from ending the word; the
// other kind of quote does not close it. A missing closing quote takes the rest of the text, and
// an empty quoted word still counts as a word.
INSTANTIATE_TEST_SUITE_P(
    Casos, ExtraerPalabraTest,
    ::testing::Values(
        CasoPalabra{"  uno dos", 64, true, "uno", "dos"},
        CasoPalabra{"\tuno\r\n  dos", 64, true, "uno", "dos"},
        CasoPalabra{"\"dos palabras\" x", 64, true, "dos palabras", "x"},
        CasoPalabra{"'simples' x", 64, true, "simples", "x"},
        CasoPalabra{"\"l'eau claire\" fin", 64, true, "l'eau claire", "fin"},
        CasoPalabra{"\"a\\tb\\\"c\\q\\\\\" x", 64, true, "a\tb\"cq\\", "x"},
        CasoPalabra{"\"\\a\\B\\n\\T\\v\"", 64, true, "\a\b\n\t\v", ""},
        CasoPalabra{"abcdefg resto", 4, true, "abc", "resto"},
        CasoPalabra{"\"abcdefg\" resto", 4, true, "abc", "resto"},
        CasoPalabra{"\"sin cierre ", 64, true, "sin cierre ", ""},
        CasoPalabra{"clave=\"con espacio\" resto", 64, true, "clave=\"con espacio\"", "resto"},
        CasoPalabra{"x='a b\" c' y", 64, true, "x='a b\" c'", "y"},
        CasoPalabra{"\"\" x", 64, true, "", "x"},
        CasoPalabra{"uno", 64, true, "uno", ""},
        CasoPalabra{"   ", 64, false, "", ""},
        CasoPalabra{"", 64, false, "", ""}));

TEST(ExtraerPalabra, WithoutOutputSkipsTheWord) {
    const char* cursor = "primera segunda";
    EXPECT_TRUE(ExtraerPalabra(nullptr, 10, cursor));
    EXPECT_STREQ(cursor, "segunda");
    // The cursor already stands at "segunda"; with size 0 that word is passed over too, and the
    // buffer keeps its old contents.
    char palabra[4] = "zz";
    EXPECT_TRUE(ExtraerPalabra(palabra, 0, cursor));  // size 0: nothing stored
    EXPECT_STREQ(palabra, "zz");
    EXPECT_STREQ(cursor, "");
}

TEST(ExtraerPalabra, NullCursorGivesNoWord) {
    const char* cursor = nullptr;
    char palabra[8];
    // Even with nothing to read, the output is set to an empty text, so a caller that ignores the
    // result does not see an uninitialized buffer.
    EXPECT_FALSE(ExtraerPalabra(palabra, sizeof palabra, cursor));
    EXPECT_STREQ(palabra, "");
}

TEST(ExtraerPalabraAncha, QuotedWideWord) {
    // The apostrophe does not close a word opened by a double quote, and the backslash followed by
    // n arrives as two characters that become one line break.
    const char16_t* cursor = u"  \"l'\u00e9t\u00e9 \\n\" resto";
    char16_t palabra[32];
    EXPECT_TRUE(ExtraerPalabraAncha(palabra, 32, cursor));
    EXPECT_EQ(std::u16string(palabra), u"l'\u00e9t\u00e9 \n");
    EXPECT_EQ(std::u16string(cursor), u"resto");
}

struct CasoParametro {
    const char* texto;
    const char* nombre;
    const char* valor;  // null: not found
};

void PrintTo(const CasoParametro& caso, std::ostream* os) {
    *os << Etiqueta(caso.texto) << "_" << Etiqueta(caso.nombre);
}

class BuscarParametroTest : public ::testing::TestWithParam<CasoParametro> {};

TEST_P(BuscarParametroTest, FindsTheValue) {
    const CasoParametro& caso = GetParam();
    const char* valor = BuscarParametro(caso.texto, caso.nombre);
    // A null expectation is split off because a name that is found without a value gives an empty
    // text, which is a different answer from null.
    if (!caso.valor) {
        EXPECT_EQ(valor, nullptr);
    } else {
        ASSERT_NE(valor, nullptr);
        EXPECT_STREQ(valor, caso.valor);
    }
}

// The value is the rest of the text, not one word: "MISION=Dos.mis x" gives "Dos.mis x". It exists
// only when ':' or '=' follows the name directly, so "max = 3" gives an empty text. The name also
// matches inside a longer word, as in "submision:3", and the first match decides: "mision
// mision:4" gives an empty text although the second one has a value.
INSTANTIATE_TEST_SUITE_P(
    Casos, BuscarParametroTest,
    ::testing::Values(CasoParametro{"juego mision:Uno.mis", "mision", "Uno.mis"},
                      CasoParametro{"MISION=Dos.mis x", "mision", "Dos.mis x"},
                      CasoParametro{"mision", "mision", ""},
                      CasoParametro{"mision otra", "mision", ""},
                      CasoParametro{"max = 3", "max", ""},
                      CasoParametro{"juego ventana", "mision", nullptr},
                      CasoParametro{"misio", "mision", nullptr},
                      CasoParametro{"submision:3", "mision", "3"},
                      CasoParametro{"mision mision:4", "mision", ""},
                      CasoParametro{"", "mision", nullptr}));

TEST(BuscarParametro, NullTextOrName) {
    EXPECT_EQ(BuscarParametro(nullptr, "a"), nullptr);
    EXPECT_EQ(BuscarParametro("a", nullptr), nullptr);
}

TEST(BuscarParametroAncho, FindsTheValueIgnoringCase) {
    const char16_t* valor = BuscarParametroAncho(u"Texto:\u00d1and\u00fa Max=4", u"max");
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(std::u16string(valor), u"4");
    // The accented letters differ in case between text and name, so the match needs case folding
    // beyond ASCII.
    valor = BuscarParametroAncho(u"\u00d1AND\u00da=5", u"\u00f1and\u00fa");
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(std::u16string(valor), u"5");
    EXPECT_EQ(BuscarParametroAncho(u"Max=4", u"Min"), nullptr);
}

struct CasoBool {
    const char* texto;
    bool porDefecto;
    bool esperado;
};

void PrintTo(const CasoBool& caso, std::ostream* os) {
    *os << Etiqueta(caso.texto) << "_" << (caso.porDefecto ? "si" : "no");
}

class LeerBoolTest : public ::testing::TestWithParam<CasoBool> {};

TEST_P(LeerBoolTest, ReadsTheWord) {
    const CasoBool& caso = GetParam();
    const char* cursor = caso.texto;
    EXPECT_EQ(LeerBoolDeTexto(cursor, caso.porDefecto), caso.esperado) << caso.texto;
}

// The default counts only when there is no word at all. "si" is neither "true" nor a number, so it
// gives false even with a default of true. Numbers are true unless zero, and leading digits are
// enough: "3x" reads as 3.
INSTANTIATE_TEST_SUITE_P(Casos, LeerBoolTest,
                         ::testing::Values(CasoBool{"true", false, true},
                                           CasoBool{"TrUe", false, true},
                                           CasoBool{"false", true, false},
                                           CasoBool{"FALSE", true, false},
                                           CasoBool{"0", true, false},
                                           CasoBool{"17", false, true},
                                           CasoBool{"-1", false, true},
                                           CasoBool{"3x", false, true},
                                           CasoBool{"si", true, false},
                                           CasoBool{"", true, true},
                                           CasoBool{"  ", false, false}));

TEST(LeerBoolDeTexto, AdvancesTheCursor) {
    const char* cursor = "1 0 true";
    EXPECT_TRUE(LeerBoolDeTexto(cursor, false));
    EXPECT_FALSE(LeerBoolDeTexto(cursor, true));
    EXPECT_TRUE(LeerBoolDeTexto(cursor, false));
    // The text is used up by now, so this answer is the default.
    EXPECT_FALSE(LeerBoolDeTexto(cursor, false));
}

struct CasoLimpiar {
    const char* texto;
    bool cortarComentario;
    const char* esperado;
};

void PrintTo(const CasoLimpiar& caso, std::ostream* os) {
    *os << Etiqueta(caso.texto) << (caso.cortarComentario ? "_sinComentario" : "");
}

class LimpiarTextoTest : public ::testing::TestWithParam<CasoLimpiar> {};

TEST_P(LimpiarTextoTest, Cleans) {
    const CasoLimpiar& caso = GetParam();
    char salida[64];
    // The function returns its output buffer, which lets callers use the call directly as a text.
    EXPECT_EQ(LimpiarTexto(salida, caso.texto, caso.cortarComentario), salida);
    EXPECT_STREQ(salida, caso.esperado);
}

// Blanks go from both ends and control characters go from everywhere, except a tab between other
// characters. The comment is cut before the end is trimmed, so "valor  // comentario" leaves
// "valor" without its two blanks; a single slash cuts nothing. Some literals are split in two
// because a hex escape takes as many hex digits as follow, and the 'a' of "and" would join \xF1.
INSTANTIATE_TEST_SUITE_P(
    Casos, LimpiarTextoTest,
    ::testing::Values(CasoLimpiar{"  \t hola mundo \r\n", false, "hola mundo"},
                      CasoLimpiar{"\x01\x02" "a\tb", false, "a\tb"},
                      CasoLimpiar{"x\x01y\x1Fz", false, "xyz"},
                      CasoLimpiar{"valor  // comentario", true, "valor"},
                      CasoLimpiar{"valor // comentario", false, "valor // comentario"},
                      CasoLimpiar{"ruta/uno", true, "ruta/uno"},
                      CasoLimpiar{"// todo comentario", true, ""},
                      CasoLimpiar{" \r\n\t ", false, ""},
                      CasoLimpiar{"\xF1" "and\xFA ", false, "\xF1" "and\xFA"}));

TEST(LimpiarTexto, NullTextGivesEmptyText) {
    char salida[4] = "zzz";
    EXPECT_STREQ(LimpiarTexto(salida, nullptr, true), "");
}

TEST(LimpiarTextoAncho, CleansWideText) {
    char16_t salida[32];
    // The control character U+0085 at the start is dropped, while the no-break space U+00A0
    // between the words stays.
    LimpiarTextoAncho(salida, u"\u0085 Jugador\u00a0uno // nota \r\n", true);
    EXPECT_EQ(std::u16string(salida), u"Jugador\u00a0uno");
}

// The Spanish letters in Windows-1252 and in UTF-16.
constexpr char kEspanolCp1252[] =
    "\xE1\xE9\xED\xF1\xF3\xFA\xFC\xC1\xC9\xCD\xD1\xD3\xDA\xDC\xBF\xA1 \x80";
// Position by position the same text as the narrow one. The letters and signs have equal values in
// both encodings, but the euro is byte 0x80 and U+20AC, so a conversion that merely widens bytes
// would fail on it.
constexpr char16_t kEspanolUtf16[] =
    u"\u00e1\u00e9\u00ed\u00f1\u00f3\u00fa\u00fc\u00c1\u00c9\u00cd\u00d1\u00d3\u00da\u00dc"
    u"\u00bf\u00a1 \u20ac";

TEST(Conversiones, SpanishLettersRoundTrip) {
    char16_t ancho[64];
    // A count of -1 converts up to and including the terminator.
    AAncho(ancho, kEspanolCp1252, -1);
    EXPECT_EQ(std::u16string(ancho), kEspanolUtf16);
    char estrecho[64];
    AEstrecho(estrecho, ancho, -1);
    EXPECT_STREQ(estrecho, kEspanolCp1252);
}

TEST(Conversiones, EveryWindows1252ByteRoundTrips) {
    char todos[256];
    // Byte i goes to position i - 1, so 1 to 255 fill positions 0 to 254 and the terminator takes
    // 255. The comparison of 256 bytes covers it too. Windows-1252 leaves a few of these bytes,
    // such as 0x81, without a character, and they must come back unchanged as well.
    for (int i = 1; i < 256; ++i) todos[i - 1] = static_cast<char>(i);
    todos[255] = 0;
    char16_t ancho[256];
    char vuelta[256];
    AEstrecho(vuelta, AAncho(ancho, todos, -1), -1);
    EXPECT_EQ(std::memcmp(vuelta, todos, 256), 0);
}

TEST(Conversiones, CharactersWithoutNarrowFormBecomeQuestionMarks) {
    char estrecho[8];
    // U+0080 has no narrow form even though it would fit in a byte, because byte 0x80 already
    // stands for the euro sign.
    AEstrecho(estrecho, u"a\u4e2d\u0080b", -1);
    EXPECT_STREQ(estrecho, "a??b");
}

TEST(Conversiones, CountLimitsWhatIsWritten) {
    char16_t ancho[8];
    std::fill(std::begin(ancho), std::end(ancho), u'#');
    AAncho(ancho, "abcdef", 3);
    EXPECT_EQ(std::u16string(ancho, 4), u"abc#");  // no room for the terminator: none written
    std::fill(std::begin(ancho), std::end(ancho), u'#');
    AAncho(ancho, "ab", 6);  // stops at the input's end
    // The length is passed explicitly because the expected text contains a terminator; the '#'
    // after it shows that nothing more was written.
    EXPECT_EQ(std::u16string(ancho, 4), std::u16string(u"ab\0#", 4));
    // In the forms ending in N the count includes the terminator: 3 gives "ab", where AAncho with
    // 3 gives "abc" and no end.
    AAnchoN(ancho, "abcdef", 3);
    EXPECT_EQ(std::u16string(ancho), u"ab");
    char estrecho[8];
    AEstrechoN(estrecho, u"abcdef", 4);
    EXPECT_STREQ(estrecho, "abc");
    AEstrechoN(estrecho, u"ab", 4);
    EXPECT_STREQ(estrecho, "ab");
}

TEST(Conversiones, NullOrEmptyInputGivesEmptyOutput) {
    char16_t ancho[4] = u"zzz";
    EXPECT_EQ(AAncho(ancho, nullptr, -1), ancho);
    EXPECT_EQ(ancho[0], 0);
    // A nonzero first unit is put back so that the zero from the previous call cannot satisfy the
    // next check.
    ancho[0] = u'z';
    AAnchoN(ancho, nullptr, 4);
    EXPECT_EQ(ancho[0], 0);
    char estrecho[4] = "zzz";
    AEstrecho(estrecho, u"", 4);
    EXPECT_STREQ(estrecho, "");
    estrecho[0] = 'z';
    AEstrechoLatin1(estrecho, nullptr, -1);
    EXPECT_STREQ(estrecho, "");
}

TEST(Conversiones, Latin1KeepsLowBytes) {
    char estrecho[8];
    // Units up to 0xFF keep their value, so U+00E9 becomes 0xE9; higher ones become an underscore,
    // not the question mark of AEstrecho. The euro is lost here for that reason.
    AEstrechoLatin1(estrecho, u"a\u0100\u00e9\u20ac", -1);
    EXPECT_STREQ(estrecho, "a_\xE9_");
    std::memset(estrecho, '#', sizeof estrecho);
    AEstrechoLatin1(estrecho, u"xy", 6);  // never reads past the terminator
    EXPECT_EQ(std::string(estrecho, 4), std::string("xy\0#", 4));
}

TEST(AUtf8, ConvertsWindows1252AndKeepsUtf8) {
    // Byte 0xBF cannot begin a UTF-8 sequence, so this input is taken as Windows-1252. The next
    // one is valid UTF-8 and must pass unchanged, or its accented letters would be encoded twice.
    EXPECT_EQ(AUtf8("\xBFMuestro? \xF1 \x80"), "¿Muestro? ñ €");
    EXPECT_EQ(AUtf8("¿Muestro? ñ"), "¿Muestro? ñ");
    EXPECT_EQ(AUtf8("plain"), "plain");
    EXPECT_EQ(AUtf8(nullptr), "");
}

// The accented pairs lie 32 apart, as 225 and 193 do, but only the Spanish letters are mapped: 224
// and 231 have capitals in Windows-1252 and still stay as they are.
TEST(MayusculaEspanol, MapsSpanishAndAsciiLetters) {
    const struct {
        unsigned char minuscula, mayuscula;
    } casos[] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'1', '1'}, {'{', '{'}, {225, 193},
                 {233, 201}, {237, 205}, {241, 209}, {243, 211}, {250, 218}, {252, 220},
                 {224, 224}, {231, 231}, {255, 255}, {193, 193}};
    for (const auto& caso : casos) {
        EXPECT_EQ(static_cast<unsigned char>(MayusculaEspanol(static_cast<char>(caso.minuscula))),
                  caso.mayuscula)
            << int(caso.minuscula);
    }
    char texto[] = "ca\xF1\xF3n de \xE1gua";
    EXPECT_STREQ(MayusculasEspanol(texto), "CA\xD1\xD3N DE \xC1GUA");
}

// The result is the difference between the first pair of upper-cased bytes that differ, with the
// end counting as 0, so "ab" against "abc" gives 0 - 'C'. Bytes compare unsigned: \xE1 becomes
// 193, and 193 - 66 is 127, where signed bytes would give a negative number. Null counts as an
// empty text.
TEST(CompararSinMayusculas, ComparesAfterUpperCasing) {
    const struct {
        const char* a;
        const char* b;
        int esperado;
    } casos[] = {{"hola", "HOLA", 0},
                 {"a\xF1o", "A\xD1O", 0},
                 {"abc", "abd", 'C' - 'D'},
                 {"abd", "ABC", 'D' - 'C'},
                 {"ab", "abc", -'C'},
                 {"abc", "ab", 'C'},
                 {"", "", 0},
                 {"\xE1", "b", 193 - 'B'},
                 {nullptr, "", 0}};
    for (const auto& caso : casos) {
        EXPECT_EQ(CompararSinMayusculas(caso.a, caso.b), caso.esperado)
            << (caso.a ? caso.a : "(null)") << " / " << caso.b;
    }
}

TEST(CompararAnchoSinMayusculas, ComparesWideTextsAfterUpperCasing) {
    const struct {
        const char16_t* a;
        const char16_t* b;
        int esperado;
    } casos[] = {{u"Misi\u00f3n Uno", u"MISI\u00d3N UNO", 0},
                 {u"a\u00f1o", u"A\u00d1O", 0},
                 {u"abc", u"abd", 'C' - 'D'},
                 {u"ab", u"abc", -'C'},
                 {u"\u00e1", u"b", 0xC1 - 'B'},
                 {u"\u0444", u"\u0424", 0x444 - 0x424},  // only the Latin letters change case
                 {u"\uffff", u"a", 0xFFFF - 'A'},       // code units compare unsigned
                 {nullptr, u"", 0},
                 {u"", nullptr, 0},
                 {nullptr, u"x", -'X'}};
    for (size_t i = 0; i < std::size(casos); ++i) {
        EXPECT_EQ(CompararAnchoSinMayusculas(casos[i].a, casos[i].b), casos[i].esperado)
            << "case " << i;
    }
}

// "dos" and "Dos" are equal once case is ignored, so this table can show that the earlier entry
// wins.
const TValorNombre kTabla[] = {{1, "UNO"}, {2, "dos"}, {3, "\xD1" "and\xFA"}, {4, "Dos"}};

TEST(TablasDeNombres, ValueByName) {
    // The flag starts as true, so the check for false proves that a successful search writes it. A
    // table that holds -1 as a value needs this flag, since -1 is also the answer for a missing
    // name.
    bool noEncontrado = true;
    EXPECT_EQ(BuscarValorPorNombre("uno", kTabla, 4, &noEncontrado), 1);
    EXPECT_FALSE(noEncontrado);
    EXPECT_EQ(BuscarValorPorNombre("DOS", kTabla, 4, &noEncontrado), 2);  // the first entry
    EXPECT_EQ(BuscarValorPorNombre("\xF1" "AND\xDA", kTabla, 4, nullptr), 3);
    EXPECT_EQ(BuscarValorPorNombre("tres", kTabla, 4, &noEncontrado), -1);
    EXPECT_TRUE(noEncontrado);
    EXPECT_EQ(BuscarValorPorNombre("Dos", kTabla, 1, &noEncontrado), -1);  // only the count
    EXPECT_TRUE(noEncontrado);
}

TEST(TablasDeNombres, NameByValue) {
    bool noEncontrado = true;
    EXPECT_STREQ(BuscarNombrePorValor(2, kTabla, 4, &noEncontrado), "dos");
    EXPECT_FALSE(noEncontrado);
    EXPECT_EQ(BuscarNombrePorValor(9, kTabla, 4, &noEncontrado), nullptr);
    EXPECT_TRUE(noEncontrado);
    EXPECT_EQ(BuscarNombrePorValor(9, kTabla, 4, nullptr), nullptr);
}

TEST(CopiarTextoCortado, KeepsWhatFitsAndTerminates) {
    char salida[4] = "zzz";
    CopiarTextoCortado(salida, sizeof salida, "abcdef");
    EXPECT_STREQ(salida, "abc");
    CopiarTextoCortado(salida, sizeof salida, "");
    EXPECT_STREQ(salida, "");
    salida[0] = 'q';
    CopiarTextoCortado(salida, 0, "abc");  // no room: untouched
    EXPECT_EQ(salida[0], 'q');
    // Nothing to compare: a null output must simply be accepted.
    CopiarTextoCortado(nullptr, 4, "abc");
}

// The hours do not wrap at a day and may take a third digit: 360000 seconds are 100 hours. In 3725
// there are 3600 + 2 * 60 + 5, giving 01:02:05.
TEST(FormatearDuracion, TwoDigitsEach) {
    const struct {
        int segundos;
        const char* esperado;
    } casos[] = {{0, "00:00:00"}, {3725, "01:02:05"}, {59, "00:00:59"}, {86399, "23:59:59"},
                 {360000, "100:00:00"}};
    for (const auto& caso : casos) {
        char salida[kTamDuracion];
        EXPECT_STREQ(FormatearDuracion(caso.segundos, salida), caso.esperado);
    }
}

TEST(FechaYHora, ShortDateOfTheEnvironmentLocale) {
    // Passing null only asks for the current locale. The answer is copied because a later
    // setlocale call may overwrite the text it points to.
    const std::string antes = std::setlocale(LC_TIME, nullptr);
    char fecha[kTamFecha];
    {
        // LC_ALL outranks the other locale variables, and the short date of the "C" locale is two
        // digits each for month, day and year, which the pattern below relies on.
        const EntornoTemporal enC("LC_ALL", "C");
        FechaActual(fecha);
    }
    EXPECT_TRUE(std::regex_match(fecha, std::regex(R"(\d\d/\d\d/\d\d)"))) << fecha;
    EXPECT_EQ(std::setlocale(LC_TIME, nullptr), antes);  // the program's locale is untouched
    char hora[kTamHora];
    EXPECT_TRUE(std::regex_match(HoraActual(hora), std::regex(R"(\d\d:\d\d:\d\d)"))) << hora;
}

}  // namespace
