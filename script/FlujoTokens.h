#pragma once
// The token stream the compiler reads: a stack of lexers, the innermost open file on top, that
// replaces each "#include" directive by the tokens of the file it names (under "Def\" in the
// data root). When a file is exhausted the stream goes on with the file that included it.
#include <memory>
#include <string>
#include <vector>

#include "script/Lexer.h"

// Lexers open at once, the main file included.
constexpr int kMaxLexersScript = 256;

// Reads a whole file (a name under the data root) into texto. 1 when it cannot be opened or read.
int LeerFicheroScript(const char* nombre, std::string* texto);

class CFlujoTokens {
public:
    // Over the main text (which must outlive the stream) with its source name.
    CFlujoTokens(const char* nombre, const char* texto);
    CFlujoTokens(const CFlujoTokens&) = delete;
    CFlujoTokens& operator=(const CFlujoTokens&) = delete;

    // The next token without consuming it; empty at the end of the input.
    const TTokenScript& Mirar();
    void Siguiente(TTokenScript* token);

private:
    struct TFicheroIncluido {
        std::string texto;
        std::unique_ptr<CFuenteScript> fuente;
        std::unique_ptr<CLexerScript> lexer;
    };

    // Brings the next token to the top lexer, opening the files of include directives; false at
    // the end of the input or after a failed directive.
    bool Preparar();
    // Reads a directive whose "#" is next; false (error queued) when it names no file to open.
    bool Incluir(CLexerScript* lexer);

    CFuenteScript fuentePrincipal;
    CLexerScript lexerPrincipal;
    std::vector<CLexerScript*> lexers;
    std::vector<std::unique_ptr<TFicheroIncluido>> incluidos;
    // A failed directive gives one empty token, then the input goes on.
    bool finPendiente = false;
    TTokenScript vacio;
};
