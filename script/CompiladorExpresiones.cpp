// The compiler's expressions: operator-precedence parsing into postfix order, the tree, its
// types and its folded constants.
#include <string>

#include "script/Compilador.h"
#include "script/ErroresScript.h"
#include "script/SalidaScript.h"
#include "script/TablaSimbolos.h"

namespace {

bool EsTipoValor(int32_t tipo) {
    return tipo == SCRIPT_FLOAT || tipo == SCRIPT_STRING || tipo == SCRIPT_BOOL;
}

// Tokens that end an expression: nothing in it may follow them.
bool TerminaExpresion(const TTokenScript& token) {
    return token.EstaVacio() || token.EsSimbolo(",") || token.EsSimbolo(";") ||
           token.EsSimbolo("}") || token.EsSimbolo("=");
}

// Precedence functions of the operator-precedence parser: f for the token on the stack, g for
// the incoming one.
struct TPrecedencia {
    const char* simbolo;
    int32_t operador;
    int f;
    int g;
};

const TPrecedencia kBinarios[] = {
    {"*", OP_PRODUCTO, 8, 7},  {"/", OP_DIVISION, 8, 7},     {"+", OP_SUMA, 6, 5},
    {"-", OP_RESTA, 6, 5},     {"<", OP_MENOR, 4, 3},        {">", OP_MAYOR, 4, 3},
    {"<=", OP_MENOR_IGUAL, 4, 3}, {">=", OP_MAYOR_IGUAL, 4, 3}, {"==", OP_IGUAL, 4, 3},
    {"!=", OP_DISTINTO, 4, 3}, {"&&", OP_Y, 2, 1},           {"||", OP_O, 2, 1},
};
const TPrecedencia kUnarios[] = {
    {"-", OP_NEGATIVO, 10, 9}, {"+", OP_POSITIVO, 10, 9}, {"!", OP_NO, 10, 9},
    {"&", OP_DIRECCION, 10, 9},
};
constexpr int kFOperando = 12;
constexpr int kGOperando = 11;

bool EsOperadorUnario(int32_t operador) {
    return operador == OP_NEGATIVO || operador == OP_NO || operador == OP_DIRECCION;
}

}  // namespace

// An entry of the expression parser's stack (the first one marks its bottom).
struct CCompiladorScript::TEntradaPila {
    enum TClase { MARCA, OPERANDO, OPERADOR, ABRE, CIERRA };
    TClase clase = MARCA;
    int f = 0;
    int g = 0;
    int32_t operador = -1;
    bool unario = false;
    bool llamada = false;
    std::vector<std::unique_ptr<CNodoExpresion>> argumentos;
    TTokenScript token;
};

// The expression parser's stack, the postfix output and how many values it leaves.
struct CCompiladorScript::TPostfija {
    std::vector<TEntradaPila> pila = std::vector<TEntradaPila>(1);
    std::vector<std::unique_ptr<CNodoExpresion>> salida;
    int operandos = 0;
};

bool TiposCompatibles(const CNodoExpresion* nodo, int32_t buscado) {
    const int32_t tipo = nodo->tipo;
    if (EsTipoValor(tipo)) {
        return EsTipoValor(buscado) || buscado == SCRIPT_VOID;
    }
    if (tipo == SCRIPT_HANDLE) {
        const bool esNull = nodo->clase == TERMINO_CONSTANTE;
        return buscado == SCRIPT_HANDLE || buscado == SCRIPT_BOOL ||
               (esNull && buscado == SCRIPT_PUNTERO_STRING);
    }
    return EsTipoPunteroScript(tipo) && buscado == tipo;
}

// Operator-precedence parsing into postfix order; then the tree with its terms resolved, its
// types checked and its constants folded.
bool CCompiladorScript::CompilarExpresion(std::unique_ptr<CNodoExpresion>* raiz,
                                          int llamadasAnidadas) {
    raiz->reset();
    TPostfija postfija;
    const bool correcto = LeerPostfija(llamadasAnidadas, &postfija) &&
                          ConstruirArbol(&postfija.salida, raiz);
    if (!correcto) {
        raiz->reset();
        EscribirLineaScript("Error en la expresion");
    }
    return correcto;
}

// Shifts while the entry on the stack binds less tightly than the incoming token wants, reduces
// otherwise, until a token that ends the expression. A name followed by "(" is a call, whose
// arguments are whole expressions of their own.
bool CCompiladorScript::LeerPostfija(int llamadasAnidadas, TPostfija* postfija) {
    std::vector<TEntradaPila>& pila = postfija->pila;
    int tokens = 0;
    bool posicionUnaria = true;
    bool trasIdentificador = false;
    for (;;) {
        const TTokenScript token = Mirar();
        if (TerminaExpresion(token) || (pila.size() == 1 && token.EsSimbolo(")"))) {
            return CerrarPostfija(token, postfija);
        }
        if (token.EsSimbolo("(") && trasIdentificador) {
            if (!LeerArgumentos(&pila.back(), llamadasAnidadas)) return false;
            posicionUnaria = false;
            trasIdentificador = false;
            continue;
        }
        TEntradaPila entrada;
        if (!ClasificarToken(token, posicionUnaria, &entrada)) {
            return false;
        }
        if (entrada.operador == OP_POSITIVO) {
            // A unary plus changes nothing.
            Consumir();
        } else if (pila.back().f > entrada.g) {
            if (!Reducir(postfija)) return false;
        } else {
            if (++tokens > kMaxTokensExpresionScript) {
                return Fallar(ERR_SENTENCIA_NO_VALIDA, token);
            }
            Consumir();
            posicionUnaria = entrada.clase == TEntradaPila::OPERADOR ||
                             entrada.clase == TEntradaPila::ABRE;
            trasIdentificador = token.tipo == TOKEN_IDENTIFICADOR;
            pila.push_back(std::move(entrada));
        }
    }
}

// At the token that ends the expression everything left is reduced; a parenthesis still open
// there, or more than one value, is an error at that token.
bool CCompiladorScript::CerrarPostfija(const TTokenScript& fin, TPostfija* postfija) {
    std::vector<TEntradaPila>& pila = postfija->pila;
    while (pila.size() > 1 && pila.back().clase != TEntradaPila::ABRE) {
        if (!Reducir(postfija)) return false;
    }
    if (pila.size() > 1) {
        return Fallar(ERR_FALTA_PARENTESIS_DERECHO, fin);
    }
    return postfija->operandos <= 1 || Fallar(ERR_FALTA_OPERADOR, fin);
}

// Resolves the terms, then builds the tree (every operator takes its operands from the top of
// the stack), checks its types and folds its constants.
bool CCompiladorScript::ConstruirArbol(std::vector<std::unique_ptr<CNodoExpresion>>* salida,
                                       std::unique_ptr<CNodoExpresion>* raiz) {
    for (const auto& nodo : *salida) {
        if (nodo->clase != TERMINO_OPERADOR && !ResolverTermino(nodo.get())) {
            return false;
        }
    }
    if (salida->empty()) {
        return true;
    }
    std::vector<std::unique_ptr<CNodoExpresion>> arbol;
    for (auto& nodo : *salida) {
        if (nodo->clase == TERMINO_OPERADOR) {
            nodo->derecho = std::move(arbol.back());
            arbol.pop_back();
            if (!EsOperadorUnario(nodo->operador)) {
                nodo->izquierdo = std::move(arbol.back());
                arbol.pop_back();
            }
        }
        arbol.push_back(std::move(nodo));
    }
    *raiz = std::move(arbol.back());
    if (!ComprobarTipos(raiz->get())) {
        return false;
    }
    PlegarConstantes(raiz->get());
    return true;
}

bool CCompiladorScript::ClasificarToken(const TTokenScript& token, bool posicionUnaria,
                                        TEntradaPila* entrada) {
    entrada->token = token;
    if (token.tipo == TOKEN_IDENTIFICADOR || token.tipo == TOKEN_NUMERO ||
        token.tipo == TOKEN_STRING) {
        entrada->clase = TEntradaPila::OPERANDO;
        entrada->f = kFOperando;
        entrada->g = kGOperando;
        return true;
    }
    if (token.EsSimbolo("(")) {
        entrada->clase = TEntradaPila::ABRE;
        entrada->f = 0;
        entrada->g = kGOperando;
        return true;
    }
    if (token.EsSimbolo(")")) {
        entrada->clase = TEntradaPila::CIERRA;
        entrada->f = kFOperando;
        entrada->g = 0;
        return true;
    }
    const bool puedeSerUnario = token.EsSimbolo("-") || token.EsSimbolo("+");
    const bool unario = token.EsSimbolo("!") || token.EsSimbolo("&") ||
                        (puedeSerUnario && posicionUnaria);
    const TPrecedencia* inicio = unario ? std::begin(kUnarios) : std::begin(kBinarios);
    const TPrecedencia* fin = unario ? std::end(kUnarios) : std::end(kBinarios);
    for (const TPrecedencia* p = inicio; p != fin; ++p) {
        if (token.EsSimbolo(p->simbolo)) {
            entrada->clase = TEntradaPila::OPERADOR;
            entrada->operador = p->operador;
            entrada->unario = unario;
            entrada->f = p->f;
            entrada->g = p->g;
            return true;
        }
    }
    return Fallar(ERR_SIMBOLO_NO_VALIDO, token);
}

bool CCompiladorScript::LeerArgumentos(TEntradaPila* llamada, int llamadasAnidadas) {
    if (llamadasAnidadas >= kMaxLlamadasAnidadasScript) {
        return Fallar(ERR_SENTENCIA_NO_VALIDA, Mirar());
    }
    Consumir();
    llamada->llamada = true;
    for (;;) {
        std::unique_ptr<CNodoExpresion> argumento;
        if (!CompilarExpresion(&argumento, llamadasAnidadas + 1)) {
            return false;
        }
        if (argumento) {
            if (int(llamada->argumentos.size()) == kMaxArgumentosScript) {
                return Fallar(ERR_NUMERO_PARAMETROS, argumento->token);
            }
            llamada->argumentos.push_back(std::move(argumento));
        }
        if (!Mirar().EsSimbolo(",")) {
            return Esperar(")", ERR_FALTA_PARENTESIS_DERECHO);
        }
        Consumir();
    }
}

// Pops the top entry, then keeps popping while the entry below binds at least as tightly as the
// one just popped wants; each popped operand or operator goes to the output.
bool CCompiladorScript::Reducir(TPostfija* postfija) {
    std::vector<TEntradaPila>& pila = postfija->pila;
    for (;;) {
        TEntradaPila sacada = std::move(pila.back());
        pila.pop_back();
        if (!Emitir(&sacada, postfija)) {
            return false;
        }
        if (pila.size() == 1 || pila.back().f < sacada.g) {
            return true;
        }
    }
}

// Parentheses are dropped; operators are checked against the operands output before them.
// Operands come out as bare terms, resolved once the whole expression has been read.
bool CCompiladorScript::Emitir(TEntradaPila* entrada, TPostfija* postfija) {
    auto nodo = std::make_unique<CNodoExpresion>();
    nodo->token = entrada->token;
    if (entrada->clase == TEntradaPila::OPERANDO) {
        nodo->clase = entrada->llamada ? TERMINO_LLAMADA : TERMINO_VARIABLE;
        nodo->argumentos = std::move(entrada->argumentos);
        postfija->salida.push_back(std::move(nodo));
        postfija->operandos++;
        return true;
    }
    if (entrada->clase != TEntradaPila::OPERADOR) {
        return true;
    }
    const int necesarios = entrada->unario ? 1 : 2;
    if (postfija->operandos < necesarios) {
        return Fallar(ERR_FALTA_OPERANDO, entrada->token);
    }
    postfija->operandos -= necesarios - 1;
    nodo->clase = TERMINO_OPERADOR;
    nodo->operador = entrada->operador;
    postfija->salida.push_back(std::move(nodo));
    return true;
}

// A number, a string, NULL, TRUE or FALSE is a constant; a called name a call; any other name a
// variable.
bool CCompiladorScript::ResolverTermino(CNodoExpresion* termino) {
    const TTokenScript& token = termino->token;
    if (termino->clase == TERMINO_LLAMADA) {
        return ComprobarLlamada(termino);
    }
    termino->clase = TERMINO_CONSTANTE;
    if (token.tipo == TOKEN_NUMERO) {
        termino->tipo = SCRIPT_FLOAT;
        termino->real = token.valor;
    } else if (token.tipo == TOKEN_STRING) {
        termino->tipo = SCRIPT_STRING;
        termino->texto = token.texto;
    } else if (token.texto == "NULL") {
        termino->tipo = SCRIPT_HANDLE;
    } else if (token.texto == "TRUE" || token.texto == "FALSE") {
        termino->tipo = SCRIPT_BOOL;
        termino->logico = token.texto == "TRUE";
    } else {
        TSimboloScript* simbolo = simbolos->BuscarSimbolo(token.texto);
        if (!simbolo) {
            return Fallar(ERR_SIMBOLO_NO_DEFINIDO, token);
        }
        if (simbolo->clase != SIMBOLO_VARIABLE) {
            return Fallar(ERR_NO_ES_VARIABLE, token);
        }
        termino->clase = TERMINO_VARIABLE;
        termino->simbolo = simbolo;
        termino->tipo = simbolo->tipo;
    }
    return true;
}

// The called name must be a declared function; the arguments cover its declared parameters, each
// of a type that fits; further arguments pass unchecked.
bool CCompiladorScript::ComprobarLlamada(CNodoExpresion* nodo) {
    TSimboloScript* funcion = simbolos->BuscarSimbolo(nodo->token.texto);
    if (!funcion) {
        return Fallar(ERR_SIMBOLO_NO_DEFINIDO, nodo->token);
    }
    if (funcion->clase != SIMBOLO_FUNCION && funcion->clase != SIMBOLO_FUNCION_ABIERTA) {
        return Fallar(ERR_NO_ES_FUNCION, nodo->token);
    }
    if (nodo->argumentos.size() < funcion->parametros.size()) {
        return Fallar(ERR_NUMERO_PARAMETROS, nodo->token);
    }
    for (size_t i = 0; i < funcion->parametros.size(); i++) {
        if (!TiposCompatibles(nodo->argumentos[i].get(), funcion->parametros[i])) {
            return Fallar(ERR_PARAMETROS_NO_VALIDOS, nodo->argumentos[i]->token);
        }
    }
    nodo->simbolo = funcion;
    nodo->tipo = funcion->tipo;
    return true;
}

// Children first; each operator's operands must fit it, and it takes its result type.
bool CCompiladorScript::ComprobarTipos(CNodoExpresion* nodo) {
    if (nodo->clase != TERMINO_OPERADOR) {
        return true;
    }
    CNodoExpresion* a = nodo->izquierdo.get();
    CNodoExpresion* b = nodo->derecho.get();
    if ((a && !ComprobarTipos(a)) || !ComprobarTipos(b)) {
        return false;
    }
    bool correcto = true;
    switch (nodo->operador) {
    case OP_RESTA:
    case OP_PRODUCTO:
    case OP_DIVISION:
        nodo->tipo = SCRIPT_FLOAT;
        correcto = TiposCompatibles(a, SCRIPT_FLOAT) && TiposCompatibles(b, SCRIPT_FLOAT);
        break;
    case OP_SUMA:
        nodo->tipo = a->tipo == SCRIPT_STRING || b->tipo == SCRIPT_STRING ? SCRIPT_STRING
                                                                         : SCRIPT_FLOAT;
        correcto = TiposCompatibles(a, nodo->tipo) && TiposCompatibles(b, nodo->tipo);
        break;
    case OP_NEGATIVO:
        nodo->tipo = SCRIPT_FLOAT;
        correcto = TiposCompatibles(b, SCRIPT_FLOAT);
        break;
    case OP_O:
    case OP_Y:
        nodo->tipo = SCRIPT_BOOL;
        correcto = TiposCompatibles(a, SCRIPT_BOOL) && TiposCompatibles(b, SCRIPT_BOOL);
        break;
    case OP_NO:
        nodo->tipo = SCRIPT_BOOL;
        correcto = TiposCompatibles(b, SCRIPT_BOOL);
        break;
    case OP_MENOR:
    case OP_MAYOR:
    case OP_MENOR_IGUAL:
    case OP_MAYOR_IGUAL:
        nodo->tipo = SCRIPT_BOOL;
        correcto = TiposCompatibles(a, SCRIPT_FLOAT) && TiposCompatibles(b, SCRIPT_FLOAT);
        break;
    case OP_IGUAL:
    case OP_DISTINTO:
        nodo->tipo = SCRIPT_BOOL;
        break;
    case OP_DIRECCION:
        if (b->clase != TERMINO_VARIABLE) {
            return Fallar(ERR_NO_ES_VARIABLE_PUNTERO, nodo->token);
        }
        nodo->tipo = TipoPunteroScript(b->tipo);
        break;
    default:
        correcto = false;
        break;
    }
    return correcto || Fallar(ERR_TIPOS_INCOMPATIBLES, nodo->token);
}

// Children first; an operator over constants is computed now and becomes a constant.
void CCompiladorScript::PlegarConstantes(CNodoExpresion* nodo) {
    if (nodo->clase != TERMINO_OPERADOR) {
        return;
    }
    CNodoExpresion* a = nodo->izquierdo.get();
    CNodoExpresion* b = nodo->derecho.get();
    if (a) PlegarConstantes(a);
    PlegarConstantes(b);
    if ((a && a->clase != TERMINO_CONSTANTE) || b->clase != TERMINO_CONSTANTE) {
        return;
    }
    CValorScript valor;
    if (EvaluarNodoScript(nodo, nullptr, &valor) != 0) {
        return;
    }
    nodo->clase = TERMINO_CONSTANTE;
    nodo->operador = OP_PLEGADO;
    nodo->tipo = valor.DarTipo();
    nodo->izquierdo.reset();
    nodo->derecho.reset();
    nodo->real = valor.DarTipo() == SCRIPT_FLOAT ? valor.DarFloat() : 0.0f;
    nodo->logico = valor.DarTipo() == SCRIPT_BOOL && valor.DarBool();
    nodo->texto = valor.DarTipo() == SCRIPT_STRING ? valor.DarTexto() : "";
}
