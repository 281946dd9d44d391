// The lexer's tokens, values, positions and errors, and the token stream's include directive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/SistemaFicheros.h"
#include "script/ErroresScript.h"
#include "script/FlujoTokens.h"
#include "script/Lexer.h"
#include "tests/script/EntornoScriptPrueba.h"

namespace {

// Feeds short texts to the lexer and to the token stream, then checks the tokens, their values and
// positions, and the errors recorded on the way. Tokens reads a text until the empty token that
// marks its end, Describir turns the result into one comparable line, and Errores collects the
// codes from the shared error list. The fixtures clear that list around each test, and the one for
// the stream also points the data root at a temporary folder, where included files are written.
const char* NombreTipo(int32_t tipo) {
    switch (tipo) {
    case TOKEN_IDENTIFICADOR: return "id";
    case TOKEN_SIMBOLO: return "sym";
    case TOKEN_STRING: return "str";
    case TOKEN_NUMERO: return "num";
    default: return "?";
    }
}

std::vector<TTokenScript> Tokens(const std::string& texto) {
    CFuenteScript fuente("t.scr", texto.c_str());
    CLexerScript lexer(&fuente);
    std::vector<TTokenScript> tokens;
    // The comma expression reads a token and then tests it, so the empty token that ends the input
    // is never stored.
    for (TTokenScript token; lexer.Siguiente(&token), !token.EstaVacio();) {
        tokens.push_back(token);
    }
    return tokens;
}

// "kind:text" of each token, separated by spaces.
std::string Describir(const std::vector<TTokenScript>& tokens) {
    std::string texto;
    for (const TTokenScript& token : tokens) {
        texto += (texto.empty() ? "" : " ") + std::string(NombreTipo(token.tipo)) + ":" +
                 token.texto;
    }
    return texto;
}

// Keeps the order in which the errors were recorded, so comparisons check sequence and number as
// well as kind.
std::vector<int32_t> Errores() {
    std::vector<int32_t> codigos;
    for (int i = 0; i < DarNumErroresScript(); i++) {
        codigos.push_back(DarErrorScript(i).codigo);
    }
    return codigos;
}

class LexerTest : public ::testing::Test {
protected:
    void SetUp() override { LimpiarErroresScript(); }
    void TearDown() override { LimpiarErroresScript(); }
    prueba::CSalidaGrabada salida;
};

TEST_F(LexerTest, CutsTextIntoTheTokensTheTableKnows) {
    struct Caso {
        std::string texto;
        std::string tokens;
        std::vector<int32_t> errores;
    };
    // The longest symbol wins, so "<<=" is one token, while a minus sign stays apart from its
    // number. A second point starts a new number: "1.2.3" is 1.2 and .3. Neighbouring strings join
    // only if they use the same quote. A newline ends an open string, so in the two-line case the
    // closing quote opens another one and gives a second error. Reading goes on after an error.
    const Caso casos[] = {
        {"x=-1", "id:x sym:= sym:- num:1", {}},
        {"x<=y", "id:x sym:<= id:y", {}},
        {"a<<=b", "id:a sym:<<= id:b", {}},
        {"a->b...c::d", "id:a sym:-> id:b sym:... id:c sym::: id:d", {}},
        {"0x1F", "num:0x1F", {}},
        {"0x", "num:0x", {ERR_FALTA_DIGITO_HEX}},
        {".5 5.", "num:.5 num:5.", {}},
        {"1.2.3", "num:1.2 num:.3", {}},
        {"12ab", "num:12 id:ab", {}},
        {"\"a\"\n \"b\"", "str:ab", {}},
        {"\"a\" 'b'", "str:a str:b", {}},
        {"'it''s'", "str:its", {}},
        {"\"\\41\\x\\\"\"", "str:Ax\"", {}},
        {"$x", "id:x", {ERR_CARACTER_NO_RECONOCIDO}},
        {"a..b", "id:a id:b", {ERR_CARACTER_NO_RECONOCIDO}},
        {"\xE9t\xE9", "id:t", {ERR_CARACTER_NO_RECONOCIDO, ERR_CARACTER_NO_RECONOCIDO}},
        {"\"abc", "str:abc", {ERR_STRING_SIN_FINALIZAR}},
        {"\"ab\ncd\"", "str:ab id:cd str:", {ERR_STRING_SIN_FINALIZAR, ERR_STRING_SIN_FINALIZAR}},
        {"a // b\nc", "id:a id:c", {}},
        {"a /* b */ c", "id:a id:c", {}},
        {"a /* b", "id:a", {}},
        {"a / b", "id:a sym:/ id:b", {}},
        {"_x9 if", "id:_x9 id:if", {}},
    };
    for (const Caso& caso : casos) {
        // Cleared for every row; otherwise the errors of earlier rows would be counted again.
        LimpiarErroresScript();
        EXPECT_EQ(Describir(Tokens(caso.texto)), caso.tokens) << caso.texto;
        EXPECT_EQ(Errores(), caso.errores) << caso.texto;
    }
}

TEST_F(LexerTest, NumbersAreComputedDigitByDigitInSinglePrecision) {
    struct Caso {
        const char* texto;
        uint32_t bits;
    };
    // The bits are compared because the method shows in the last one: 0.9 built up digit by digit
    // is 0x3F666667, while the nearest float is 0x3F666666. A library conversion would fail that
    // row.
    const Caso casos[] = {
        {"0.9", 0x3F666667u}, {"0x1F", 0x41F80000u}, {".5", 0x3F000000u},
        {"5.", 0x40A00000u},  {"0x", 0u},             {"1.2", 0x3F99999Au},
    };
    for (const Caso& caso : casos) {
        const std::vector<TTokenScript> tokens = Tokens(caso.texto);
        ASSERT_EQ(tokens.size(), 1u) << caso.texto;
        uint32_t bits = 0;
        // Copies the bytes because reading a float through an integer pointer is undefined in C++.
        std::memcpy(&bits, &tokens[0].valor, sizeof bits);
        EXPECT_EQ(bits, caso.bits) << caso.texto;
    }
}

TEST_F(LexerTest, EscapesGiveTheirCharacters) {
    // Numeric escapes are hexadecimal: \41 is "A", where octal would give "!". In \4g the g is not
    // a digit, so the escape ends after the 4. \a gives a newline here, not a bell.
    EXPECT_EQ(Tokens("\"\\n\\t\\a\\41\\4g\"")[0].texto, "\n\t\nA\x04g");
    // An escaped 0 ends the text, as it ends every C string.
    EXPECT_EQ(Tokens("\"ab\\0zd\"")[0].texto, "ab");
}

TEST_F(LexerTest, AByteZeroOrAnOpenBlockCommentEndsTheInputCleanly) {
    // The length is given explicitly, since the constructor would otherwise stop at the zero and
    // leave out the b behind it.
    const std::string conCero("a\0b", 3);
    EXPECT_EQ(Describir(Tokens(conCero)), "id:a");
    EXPECT_EQ(Describir(Tokens("a /* b\n c")), "id:a");
    EXPECT_TRUE(Errores().empty());
    // An open comment is reported in the printed output, not in the error list.
    EXPECT_EQ(salida.lineas, std::vector<std::string>{"Error: Comentario de bloque sin finalizar"});
}

TEST_F(LexerTest, TokensKnowTheLineAndColumnOfTheirFirstCharacter) {
    CFuenteScript fuente("t.scr", "a\n  bc \"x\"\n\t= 12");
    CLexerScript lexer(&fuente);
    // Lines and columns count from 1 and a tab takes one column, so the = after the tab is at
    // column 2. A string's position is that of its opening quote.
    const int32_t esperados[][2] = {{1, 1}, {2, 3}, {2, 6}, {3, 2}, {3, 4}};
    for (const auto& esperado : esperados) {
        TTokenScript token;
        lexer.Siguiente(&token);
        EXPECT_EQ(token.linea, esperado[0]) << token.texto;
        EXPECT_EQ(token.columna, esperado[1]) << token.texto;
        EXPECT_STREQ(token.fichero, "t.scr");
    }
}

TEST_F(LexerTest, PeekingLeavesTheTokenForTheNextRead) {
    CFuenteScript fuente("t.scr", "a b");
    CLexerScript lexer(&fuente);
    EXPECT_EQ(lexer.Mirar().texto, "a");
    // A second look must not move on to the next token.
    EXPECT_EQ(lexer.Mirar().texto, "a");
    TTokenScript token;
    lexer.Siguiente(&token);
    EXPECT_EQ(token.texto, "a");
    lexer.Siguiente(&token);
    EXPECT_EQ(token.texto, "b");
    lexer.Siguiente(&token);
    EXPECT_TRUE(token.EstaVacio());
}

// The stream's directives, over a throwaway data root.
class FlujoTokensTest : public LexerTest {
protected:
    void SetUp() override {
        LexerTest::SetUp();
        // Saved before the root is replaced, since TearDown has to put it back.
        raizAnterior = DarRaizDatos();
        // The process id keeps test programs that run at the same time out of each other's folder.
        raiz = ::testing::TempDir() + "script_flujo_" + std::to_string(getpid());
        std::filesystem::create_directories(raiz + "/Def");
        PonerRaizDatos(raiz.c_str());
    }
    void TearDown() override {
        // The root is restored before the folder is deleted, so it never points to a folder that
        // is gone.
        PonerRaizDatos(raizAnterior.c_str());
        std::filesystem::remove_all(raiz);
        LexerTest::TearDown();
    }
    void Escribir(const std::string& nombre, const std::string& texto) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // anything includes it. Binary mode keeps line endings as written.
        std::ofstream(raiz + "/Def/" + nombre, std::ios::binary) << texto;
    }
    std::string Leer(const std::string& texto) {
        CFlujoTokens flujo("main.scr", texto.c_str());
        std::string leido;
        for (TTokenScript token; flujo.Siguiente(&token), !token.EstaVacio();) {
            leido += (leido.empty() ? "" : " ") + token.texto;
        }
        return leido;
    }

    std::string raiz;
    std::string raizAnterior;
};

TEST_F(FlujoTokensTest, AnIncludeIsReplacedByTheTokensOfItsFile) {
    Escribir("uno.h", "b c");
    Escribir("vacio.h", "");
    // Covers an empty file, which adds no tokens and does not end the input, and the same file
    // included twice, which is allowed.
    EXPECT_EQ(Leer("a #include \"uno.h\" d #include \"vacio.h\" #include \"uno.h\" e"),
              "a b c d b c e");
    EXPECT_TRUE(Errores().empty());
}

TEST_F(FlujoTokensTest, ABadDirectiveGivesOneEndOfInputAndItsError) {
    struct Caso {
        const char* texto;
        int32_t error;
    };
    // Paths that climb out of the folder or are absolute give the same error as a file that does
    // not exist.
    const Caso casos[] = {
        {"a #define \"uno.h\" b", ERR_DIRECTIVA_NO_VALIDA},
        {"a #include uno b", ERR_INCLUDE_SIN_FICHERO},
        {"a #include \"falta.h\" b", ERR_INCLUDE_NO_ABRE},
        {"a #include \"..\\..\\fuera.h\" b", ERR_INCLUDE_NO_ABRE},
        {"a #include \"/etc/hostname\" b", ERR_INCLUDE_NO_ABRE},
    };
    for (const Caso& caso : casos) {
        LimpiarErroresScript();
        CFlujoTokens flujo("main.scr", caso.texto);
        TTokenScript token;
        flujo.Siguiente(&token);
        EXPECT_EQ(token.texto, "a");
        // Looking ahead is what meets the directive. The b behind it is never delivered, and the
        // read that follows reports the end again without recording a second error.
        EXPECT_TRUE(flujo.Mirar().EstaVacio()) << caso.texto;
        flujo.Siguiente(&token);
        EXPECT_TRUE(token.EstaVacio()) << caso.texto;
        EXPECT_EQ(Errores(), std::vector<int32_t>{caso.error}) << caso.texto;
    }
}

TEST_F(FlujoTokensTest, AFileThatIncludesItselfStopsAtTheLexerLimit) {
    // The x stands before the include, so each file opened adds exactly one and counting them
    // gives the depth reached.
    Escribir("bucle.h", "x #include \"bucle.h\"");
    const std::string leido = Leer("#include \"bucle.h\"");
    // The main file counts: 255 files open inside it, the 256th include fails.
    EXPECT_EQ(std::count(leido.begin(), leido.end(), 'x'), kMaxLexersScript - 1);
    // A single error shows that the failed include ends the whole input, without further errors
    // from the files still open.
    EXPECT_EQ(Errores(), std::vector<int32_t>{ERR_INCLUDE_NO_ABRE});
}

}  // namespace
