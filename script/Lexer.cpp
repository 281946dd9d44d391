/*
 * Splits script text into tokens: strings, numbers, identifiers and symbols. CFuenteScript hands
 * out bytes with their line and column, and CLexerScript keeps one character and one token of
 * lookahead over it. Mirar scans a token and holds it, Siguiente hands it over, and Escanear skips
 * blanks and comments and then chooses a reader by the first character. Errors are reported and
 * scanning goes on where it can; the end of the text shows as a token left at TOKEN_INVALIDO.
 */
#include "script/Lexer.h"

#include <cstring>

#include "script/ErroresScript.h"
#include "script/SalidaScript.h"

// LeerSimbolo grows a symbol one character at a time through prefixes of these entries. Of those
// prefixes \"..\" is not itself an operator, so two dots without a third are reported as
// unrecognised.
const char* const kOperadoresScript[kNumOperadoresScript] = {
    ".", ",", ";", ":", "-", "+", "*", "/", "%", "&", "|", "^",
    "~", "!", "#", "=", "?", "(", ")", "[", "]", "{", "}", "<",
    "=", ">", "->", "<=", ">=", "==", "!=", "-=", "+=", "/=", "*=", "%=",
    "|=", "&=", "^=", "||", "&&", "##", "::", "<<", ">>", ">>=", "<<=", "...",
};

namespace {

// A symbol gathers at most this many characters.
constexpr size_t kLongitudMaximaSimbolo = 10;

bool EsBlanco(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool EsDigito(int c) {
    return c >= '0' && c <= '9';
}

// Plain ASCII ranges, independent of locale: an accented letter's bytes are not letters here and
// end up as unrecognised symbols.
bool EsLetra(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The value of a hexadecimal digit, or -1.
int ValorHex(int c) {
    if (EsDigito(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Comparing just the text's length makes this a prefix test: \">\" matches through \">>=\" as well
// as \">\". Text longer than an operator fails at that operator's terminator.
bool EmpiezaOperador(const std::string& texto) {
    for (const char* operador : kOperadoresScript) {
        if (std::strncmp(operador, texto.c_str(), texto.size()) == 0) {
            return true;
        }
    }
    return false;
}

bool EsOperador(const std::string& texto) {
    for (const char* operador : kOperadoresScript) {
        if (texto == operador) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The file name is not reset, so code that clears a token sets it again.
void TTokenScript::Limpiar() {
    tipo = TOKEN_INVALIDO;
    texto.clear();
    valor = 0.0f;
    linea = 0;
    columna = 0;
}

// Null pointers become empty text, and a long name is cut to kLongitudNombreFuente.
CFuenteScript::CFuenteScript(const char* nombreFuente, const char* textoFuente)
    : nombre(nombreFuente ? nombreFuente : ""), texto(textoFuente ? textoFuente : "") {
    if (nombre.size() > size_t(kLongitudNombreFuente)) {
        nombre.resize(kLongitudNombreFuente);
    }
}

int CFuenteScript::Leer() {
    // The unsigned conversion keeps byte 255 from turning into -1, which means the end.
    const unsigned char c = static_cast<unsigned char>(texto[posicion]);
    // The position does not advance at the end, so further reads keep giving -1.
    if (c == 0) {
        return -1;
    }
    lineaLeido = linea;
    columnaLeido = columna;
    posicion++;
    if (c == '\n') {
        linea++;
        columna = 1;
    } else {
        columna++;
    }
    return c;
}

CLexerScript::TCaracter CLexerScript::LeerCaracter() {
    // A value of -1 means nothing is held. A peeked end of text is thus not remembered, but
    // reading again gives -1 once more.
    if (devuelto.valor != -1) {
        const TCaracter c = devuelto;
        devuelto.valor = -1;
        return c;
    }
    TCaracter c;
    c.valor = fuente->Leer();
    c.linea = fuente->DarLineaLeido();
    c.columna = fuente->DarColumnaLeido();
    return c;
}

int CLexerScript::MirarCaracter() {
    if (devuelto.valor == -1) {
        devuelto = LeerCaracter();
    }
    return devuelto.valor;
}

// The reference is to the held token, which a later scan overwrites; use Siguiente to keep a copy.
const TTokenScript& CLexerScript::Mirar() {
    if (!hayGuardado) {
        Escanear(&guardado);
        hayGuardado = true;
    }
    return guardado;
}

void CLexerScript::Siguiente(TTokenScript* token) {
    if (!hayGuardado) {
        Escanear(&guardado);
    }
    hayGuardado = false;
    *token = guardado;
}

// The position comes from the token's first character, since the source may already have moved
// past it through lookahead.
void CLexerScript::EmpezarToken(TTokenScript* token, int32_t tipo, const TCaracter& primero) {
    token->tipo = tipo;
    token->texto.clear();
    token->valor = 0.0f;
    token->linea = primero.linea;
    token->columna = primero.columna;
    token->fichero = fuente->DarNombre();
}

void CLexerScript::SaltarBlancos() {
    while (EsBlanco(MirarCaracter())) {
        LeerCaracter();
    }
}

void CLexerScript::Escanear(TTokenScript* token) {
    token->Limpiar();
    token->fichero = fuente->DarNombre();
    // Goes round again after a comment or an unrecognised character.
    for (;;) {
        SaltarBlancos();
        const TCaracter c = LeerCaracter();
        // The token is still cleared here, so the end of the text gives TOKEN_INVALIDO with line
        // and column 0.
        if (c.valor == -1) {
            return;
        }
        if (c.valor == '"' || c.valor == '\'') {
            LeerString(token, c);
            return;
        }
        if (c.valor == '/') {
            bool finTexto = false;
            // When no comment follows, just the slash has been consumed, and it goes on to
            // LeerSimbolo as \"/\" or \"/=\".
            if (SaltarComentario(&finTexto)) {
                if (finTexto) return;
                continue;
            }
        } else if (EsDigito(c.valor) || (c.valor == '.' && EsDigito(MirarCaracter()))) {
            LeerNumero(token, c);
            return;
        } else if (EsLetra(c.valor)) {
            LeerIdentificador(token, c);
            return;
        }
        // An unrecognised character is already consumed and reported, so the loop moves forward
        // past it.
        if (LeerSimbolo(token, c)) {
            return;
        }
    }
}

bool CLexerScript::SaltarComentario(bool* finTexto) {
    const int siguiente = MirarCaracter();
    if (siguiente == '/') {
        int c = LeerCaracter().valor;
        while (c != -1 && c != '\n') {
            c = LeerCaracter().valor;
        }
        return true;
    }
    if (siguiente != '*') {
        return false;
    }
    LeerCaracter();
    for (;;) {
        const int c = LeerCaracter().valor;
        if (c == -1) {
            EscribirLineaScript("Error: Comentario de bloque sin finalizar");
            *finTexto = true;
            return true;
        }
        if (c == '*' && MirarCaracter() == '/') {
            LeerCaracter();
            return true;
        }
    }
}

void CLexerScript::LeerString(TTokenScript* token, const TCaracter& comilla) {
    EmpezarToken(token, TOKEN_STRING, comilla);
    bool terminado = false;
    while (!terminado) {
        const int c = LeerCaracter().valor;
        char escapado = 0;
        // A line break, the end of the text or a failed escape ends the literal with an error; the
        // token remains a string with the text gathered so far.
        if (c == -1 || c == '\n' || (c == '\\' && !LeerEscape(&escapado))) {
            AnyadirErrorScript(ERR_STRING_SIN_FINALIZAR, token);
            break;
        }
        if (c == '\\') {
            token->texto += escapado;
        } else if (c != comilla.valor) {
            token->texto += char(c);
        } else {
            // Literals with the same quote, apart only by white space, join into one.
            SaltarBlancos();
            // \"ab\" \"cd\" gives abcd, even across lines. A literal in the other kind of quote,
            // or a comment in between, stops the joining.
            terminado = MirarCaracter() != comilla.valor;
            if (!terminado) LeerCaracter();
        }
    }
    // A character 0 (from an escape) ends the text, as in every C string.
    token->texto.resize(std::strlen(token->texto.c_str()));
}

// Reads what follows the backslash: n, t, one or two hexadecimal digits, or any other character
// standing for itself, such as a quote. So \\41 is 4 * 16 + 1 = 65, the letter A, and \\b is the
// character 11. False before a line break or the end.
bool CLexerScript::LeerEscape(char* caracter) {
    const int c = LeerCaracter().valor;
    if (c == -1 || c == '\n') {
        return false;
    }
    if (c == 'n') {
        *caracter = '\n';
    } else if (c == 't') {
        *caracter = '\t';
    } else if (ValorHex(c) >= 0) {
        int valor = ValorHex(c);
        if (ValorHex(MirarCaracter()) >= 0) {
            valor = valor * 16 + ValorHex(LeerCaracter().valor);
        }
        *caracter = char(valor);
    } else {
        *caracter = char(c);
    }
    return true;
}

void CLexerScript::LeerNumero(TTokenScript* token, const TCaracter& primero) {
    EmpezarToken(token, TOKEN_NUMERO, primero);
    token->texto += char(primero.valor);
    if (primero.valor == '0' && (MirarCaracter() == 'x' || MirarCaracter() == 'X')) {
        token->texto += char(LeerCaracter().valor);
        bool hayDigitos = false;
        float valor = 0.0f;
        // 0x1F gives 1 * 16 + 15 = 31. A float holds 24 significant bits, so larger values may
        // round: 0x1000001 reads as 16777216.
        while (ValorHex(MirarCaracter()) >= 0) {
            const int c = LeerCaracter().valor;
            token->texto += char(c);
            valor = valor * 16.0f + float(ValorHex(c));
            hayDigitos = true;
        }
        // A bare 0x is reported but still yields a number token, of value 0.
        if (!hayDigitos) {
            AnyadirErrorScript(ERR_FALTA_DIGITO_HEX, token);
        }
        token->valor = valor;
        return;
    }
    // 32-bit float arithmetic digit by digit, so every platform reads the same value.
    bool punto = primero.valor == '.';
    float valor = punto ? 0.0f : float(primero.valor - '0');
    float escala = 0.1f;
    // In 12.5 the value goes 1, 12, then 12 + 5 * 0.1. A second point ends the number, so 1.2.3
    // reads as 1.2 and .3; a sign is never part of it.
    for (;;) {
        const int c = MirarCaracter();
        if (EsDigito(c)) {
            LeerCaracter();
            if (punto) {
                valor = valor + float(c - '0') * escala;
                escala = escala * 0.1f;
            } else {
                valor = valor * 10.0f + float(c - '0');
            }
        } else if (c == '.' && !punto) {
            LeerCaracter();
            punto = true;
        } else {
            break;
        }
        token->texto += char(c);
    }
    token->valor = valor;
}

void CLexerScript::LeerIdentificador(TTokenScript* token, const TCaracter& primero) {
    EmpezarToken(token, TOKEN_IDENTIFICADOR, primero);
    token->texto += char(primero.valor);
    while (EsLetra(MirarCaracter()) || EsDigito(MirarCaracter())) {
        token->texto += char(LeerCaracter().valor);
    }
}

bool CLexerScript::LeerSimbolo(TTokenScript* token, const TCaracter& primero) {
    EmpezarToken(token, TOKEN_SIMBOLO, primero);
    token->texto += char(primero.valor);
    if (EmpiezaOperador(token->texto)) {
        // Takes the longest match: \">>=\" grows from \">\" through \">>\", while \"=-\" begins no
        // operator, so in x=-1 the symbol stops at \"=\".
        while (token->texto.size() < kLongitudMaximaSimbolo && MirarCaracter() != -1 &&
               EmpiezaOperador(token->texto + char(MirarCaracter()))) {
            token->texto += char(LeerCaracter().valor);
        }
        if (EsOperador(token->texto)) {
            return true;
        }
    }
    // Reported before clearing, while the token still has its text and position.
    AnyadirErrorScript(ERR_CARACTER_NO_RECONOCIDO, token);
    token->Limpiar();
    token->fichero = fuente->DarNombre();
    return false;
}
