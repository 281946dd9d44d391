/*
 * Hands the compiler one run of tokens from several nested files. Mirar and Siguiente both start
 * with Preparar, which drops exhausted lexers and opens includes until an ordinary token is on
 * top, so the caller sees no directive. An included file stays in incluidos until the stream is
 * destroyed, even after its lexer has left the stack.
 */
#include "script/FlujoTokens.h"

#include "base/Fichero.h"
#include "platform/Fs.h"
#include "script/ErroresScript.h"

namespace {

// The folder include directives name their files in.
constexpr char kCarpetaIncludes[] = "Def";

// A name from a script stays inside the include folder.
bool NombreIncludeValido(const std::string& nombre) {
    return !nombre.empty() && !plat::IsAbsolute(nombre) &&
           !plat::ClimbsOut(plat::ToSlashes(nombre));
}

}  // namespace

int LeerFicheroScript(const char* nombre, std::string* texto) {
    return LeerConFichero(nombre, [texto](CFichero* fichero) {
        const int64_t tamano = fichero->DarTamano();
        if (tamano < 0) {
            return 1;
        }
        texto->assign(size_t(tamano), '\0');
        return fichero->Leer(texto->data(), 1, size_t(tamano)) == size_t(tamano) ? 0 : 1;
    });
}

CFlujoTokens::CFlujoTokens(const char* nombre, const char* texto)
    : fuentePrincipal(nombre, texto), lexerPrincipal(&fuentePrincipal) {
    lexers.push_back(&lexerPrincipal);
}

bool CFlujoTokens::Preparar() {
    // Repeats because a file just opened may be empty or begin with another directive.
    while (!finPendiente && !lexers.empty()) {
        CLexerScript* lexer = lexers.back();
        const TTokenScript& token = lexer->Mirar();
        if (token.EstaVacio()) {
            lexers.pop_back();
        } else if (!token.EsSimbolo("#")) {
            return true;
        } else if (!Incluir(lexer)) {
            finPendiente = true;
        }
    }
    return false;
}

bool CFlujoTokens::Incluir(CLexerScript* lexer) {
    TTokenScript token;
    lexer->Siguiente(&token);
    lexer->Siguiente(&token);
    if (!token.EsIdentificador("include")) {
        AnyadirErrorScript(ERR_DIRECTIVA_NO_VALIDA, &token);
        return false;
    }
    lexer->Siguiente(&token);
    if (token.tipo != TOKEN_STRING) {
        AnyadirErrorScript(ERR_INCLUDE_SIN_FICHERO, &token);
        return false;
    }
    auto fichero = std::make_unique<TFicheroIncluido>();
    const std::string nombre = std::string(kCarpetaIncludes) + "\\" + token.texto;
    // The limit also ends a file that includes itself: with 256 lexers open, the next include
    // fails with this error.
    if (int(lexers.size()) >= kMaxLexersScript || !NombreIncludeValido(token.texto) ||
        LeerFicheroScript(nombre.c_str(), &fichero->texto) != 0) {
        AnyadirErrorScript(ERR_INCLUDE_NO_ABRE, &token);
        return false;
    }
    // The text is in its heap block before its address is taken, and moving the unique_ptr into
    // incluidos leaves that address and the lexer's unchanged.
    fichero->fuente = std::make_unique<CFuenteScript>(nombre.c_str(), fichero->texto.c_str());
    fichero->lexer = std::make_unique<CLexerScript>(fichero->fuente.get());
    lexers.push_back(fichero->lexer.get());
    incluidos.push_back(std::move(fichero));
    return true;
}

const TTokenScript& CFlujoTokens::Mirar() {
    return Preparar() ? lexers.back()->Mirar() : vacio;
}

void CFlujoTokens::Siguiente(TTokenScript* token) {
    if (Preparar()) {
        lexers.back()->Siguiente(token);
        return;
    }
    // Only consuming clears the mark: repeated Mirar calls keep giving the empty token, and after
    // this one reading resumes behind the last token Incluir took.
    finPendiente = false;
    *token = vacio;
}
