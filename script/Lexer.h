#pragma once
// The lexer of mission scripts: a character source over a text held in memory, and the scanner
// that cuts it into tokens (identifiers, symbols, string literals, numbers), skipping white space
// and comments. Lexical errors are queued in the compiler's error list and do not stop the scan.
#include <cstddef>
#include <cstdint>
#include <string>

enum TTipoToken : int32_t {
    TOKEN_INVALIDO = 0,  // no token: the end of the input
    TOKEN_IDENTIFICADOR = 1,
    TOKEN_SIMBOLO = 2,
    TOKEN_STRING = 3,
    TOKEN_NUMERO = 4,
};

struct TTokenScript {
    int32_t tipo = TOKEN_INVALIDO;
    // As written (identifier, symbol, number) or the decoded characters of a string literal.
    std::string texto;
    float valor = 0.0f;  // a number's value
    int32_t linea = 0;
    int32_t columna = 0;
    // The name of the source the token came from; valid while its compilation lasts.
    const char* fichero = nullptr;

    bool EstaVacio() const { return tipo == TOKEN_INVALIDO; }
    bool EsSimbolo(const char* simbolo) const {
        return tipo == TOKEN_SIMBOLO && texto == simbolo;
    }
    bool EsIdentificador(const char* nombre) const {
        return tipo == TOKEN_IDENTIFICADOR && texto == nombre;
    }
    void Limpiar();
};

// Longest source name kept, in characters.
constexpr int kLongitudNombreFuente = 511;

// Reads a zero-terminated text one character at a time (its first byte 0 ends it), counting lines
// and columns from 1.
class CFuenteScript {
public:
    // The text must outlive the source.
    CFuenteScript(const char* nombre, const char* texto);

    // The next character as 1..255, or -1 at the end.
    int Leer();
    // Where the character last read stands.
    int32_t DarLineaLeido() const { return lineaLeido; }
    int32_t DarColumnaLeido() const { return columnaLeido; }
    const char* DarNombre() const { return nombre.c_str(); }

private:
    std::string nombre;
    const char* texto;
    size_t posicion = 0;
    int32_t linea = 1;
    int32_t columna = 1;
    int32_t lineaLeido = 1;
    int32_t columnaLeido = 1;
};

class CLexerScript {
public:
    explicit CLexerScript(CFuenteScript* fuente) : fuente(fuente) {}

    // The next token without consuming it.
    const TTokenScript& Mirar();
    // The next token, consumed.
    void Siguiente(TTokenScript* token);

private:
    // A character with the place it stands at.
    struct TCaracter {
        int valor = -1;
        int32_t linea = 0;
        int32_t columna = 0;
    };

    void Escanear(TTokenScript* token);
    TCaracter LeerCaracter();
    // The next character, left unread.
    int MirarCaracter();
    void EmpezarToken(TTokenScript* token, int32_t tipo, const TCaracter& primero);
    void SaltarBlancos();
    // After a slash: skips a comment and answers true, or answers false for a plain slash. A
    // block comment that meets the end sets finTexto.
    bool SaltarComentario(bool* finTexto);
    void LeerString(TTokenScript* token, const TCaracter& comilla);
    // The character a backslash stands for; false when the literal ends unfinished.
    bool LeerEscape(char* caracter);
    void LeerNumero(TTokenScript* token, const TCaracter& primero);
    void LeerIdentificador(TTokenScript* token, const TCaracter& primero);
    // A symbol of the operator table; false (error queued) when the characters make none.
    bool LeerSimbolo(TTokenScript* token, const TCaracter& primero);

    CFuenteScript* fuente;
    TCaracter devuelto;  // the character peeked and not yet taken
    TTokenScript guardado;
    bool hayGuardado = false;
};

// The symbols the lexer knows, in the table's order (the 25th repeats "=").
constexpr int kNumOperadoresScript = 48;
extern const char* const kOperadoresScript[kNumOperadoresScript];
