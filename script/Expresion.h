#pragma once
// Compiled expressions: trees of operators, variables, constants and calls, typed and with
// constant sub-expressions folded by the compiler, and their evaluation into script values.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/Lexer.h"
#include "script/ValorScript.h"

struct TEstadoTrigger;
struct TSimboloScript;

enum TClaseTermino : int32_t {
    TERMINO_OPERADOR = 1,
    TERMINO_VARIABLE = 2,
    TERMINO_CONSTANTE = 3,
    TERMINO_LLAMADA = 4,
};

// Operator codes.
enum TOperadorScript : int32_t {
    OP_PLEGADO = -1,  // a constant the compiler computed
    OP_RESTA = 0,
    OP_PRODUCTO = 1,
    OP_DIVISION = 2,
    OP_SUMA = 3,
    OP_NEGATIVO = 4,
    OP_POSITIVO = 5,
    OP_O = 6,
    OP_Y = 7,
    OP_NO = 8,
    OP_MENOR = 9,
    OP_MAYOR = 10,
    OP_IGUAL = 11,
    OP_DISTINTO = 12,
    OP_MENOR_IGUAL = 13,
    OP_MAYOR_IGUAL = 14,
    OP_DIRECCION = 15,
};

// Most arguments a call passes.
constexpr int kMaxArgumentosScript = 20;

struct CNodoExpresion {
    int32_t clase = TERMINO_CONSTANTE;
    int32_t operador = OP_PLEGADO;
    int32_t tipo = -1;
    // Operands; a unary operator has only the right one.
    std::unique_ptr<CNodoExpresion> izquierdo;
    std::unique_ptr<CNodoExpresion> derecho;
    // A variable's or a called function's symbol (the symbol table owns it).
    TSimboloScript* simbolo = nullptr;
    std::vector<std::unique_ptr<CNodoExpresion>> argumentos;
    // A constant's value by its type: a float, a bool, a string; a handle constant is NULL.
    float real = 0.0f;
    bool logico = false;
    std::string texto;
    // The token the node came from, for error messages.
    TTokenScript token;

    bool EsUnario() const { return clase == TERMINO_OPERADOR && !izquierdo; }
    // Temporary values its evaluation takes from the evaluator's stack.
    int DarTemporales() const;
};

// The values evaluation works in: the value of the statement or condition being run, then the
// temporaries, taken in stack order so that nested operators and calls need no frame of their
// own. Each program reserves them once for its deepest expression.
class CPilaValoresScript {
public:
    CPilaValoresScript() : valores(1) {}
    // Room for at least that many temporaries (never during an evaluation).
    void Asegurar(int temporales);
    CValorScript* DarResultado() { return valores.data(); }
    CValorScript* DarPrimerTemporal() { return valores.data() + 1; }

private:
    std::vector<CValorScript> valores;
};

// Evaluates the tree into valor, which must not be one of the state's temporaries. Without a
// state only constants can be evaluated (folding). 0, or 1 when the value cannot be computed (a
// pointer variable read, or a conversion an operator cannot make): valor is then void.
int EvaluarNodoScript(const CNodoExpresion* nodo, TEstadoTrigger* estado, CValorScript* valor);
