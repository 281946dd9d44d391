/*
 * Walks a compiled expression tree recursively and leaves its value in the caller's valor. The
 * left or sole operand is computed in valor itself, while right operands and call arguments take
 * places from pila, each level handing the next a pointer past the places it holds. A failed
 * operand is left void and its error code is dropped, so the parent goes on with the void value.
 * DarTemporales counts the places this scheme uses, and CPilaValoresScript must be grown to that
 * count before EvaluarNodoScript runs.
 */
#include "script/Expresion.h"

#include <algorithm>
#include <cstring>

#include "script/EntornoScript.h"
#include "script/TablaSimbolos.h"
#include "script/TriggerScript.h"

namespace {

int Evaluar(const CNodoExpresion* nodo, TEstadoTrigger* estado, CValorScript* valor,
            CValorScript* pila);

int Fallo(CValorScript* valor) {
    valor->PonerVoid();
    return 1;
}

void EvaluarConstante(const CNodoExpresion* nodo, CValorScript* valor) {
    switch (nodo->tipo) {
    case SCRIPT_FLOAT:
        valor->PonerFloat(nodo->real);
        break;
    case SCRIPT_BOOL:
        valor->PonerBool(nodo->logico);
        break;
    case SCRIPT_STRING:
        valor->PonerTexto(nodo->texto.c_str());
        break;
    case SCRIPT_HANDLE:
        valor->PonerHandle(nullptr);
        break;
    default:
        valor->PonerVoid();
        break;
    }
}

int EvaluarVariable(const CNodoExpresion* nodo, TEstadoTrigger* estado, CValorScript* valor) {
    uint8_t* direccion = estado ? estado->DarDireccion(*nodo->simbolo) : nullptr;
    if (!direccion) {
        return Fallo(valor);
    }
    switch (nodo->simbolo->tipo) {
    case SCRIPT_HANDLE:
        // A handle is read through the environment's slot rather than as raw bytes; without an
        // environment it reads as null.
        valor->PonerHandle(estado->entorno ? estado->entorno->LeerRanuraHandle(direccion)
                                           : nullptr);
        break;
    case SCRIPT_FLOAT: {
        float real = 0.0f;
        std::memcpy(&real, direccion, sizeof real);
        valor->PonerFloat(real);
        break;
    }
    case SCRIPT_STRING:
        valor->PonerTexto(reinterpret_cast<const char*>(direccion));
        break;
    case SCRIPT_BOOL:
        valor->PonerBool(*direccion != 0);
        break;
    default:
        // Variables of the pointer types cannot be read.
        return Fallo(valor);
    }
    // Noted after the value is set, so that OP_DIRECCION, which works on the value just read, has
    // an address to refer to.
    valor->PonerVariableLeida(direccion);
    return 0;
}

// The arguments go to the first stack values, each computed above them; a function without a
// bound built-in answers FALSE without evaluating them.
int EvaluarLlamada(const CNodoExpresion* nodo, TEstadoTrigger* estado, CValorScript* valor,
                   CValorScript* pila) {
    const TSimboloScript* funcion = nodo->simbolo;
    CEntornoScript* entorno = estado ? estado->entorno : nullptr;
    if (!funcion->nativa || !entorno) {
        valor->PonerBool(false);
        return 0;
    }
    const int cuenta = int(nodo->argumentos.size());
    // In f(a, b + c) the count is 2: a goes to pila[0], b to pila[1] and c to pila[2], then the
    // sum replaces b.
    for (int i = 0; i < cuenta; i++) {
        Evaluar(nodo->argumentos[size_t(i)].get(), estado, &pila[i], pila + cuenta);
    }
    // A built-in that sets no result leaves the call void.
    valor->PonerVoid();
    const int respuesta = (entorno->*(funcion->nativa))(valor, pila, cuenta);
    // Calls made while a condition is tested never suspend its trigger.
    if (estado->estado != TRIGGER_INACTIVO) {
        // An answer of 1 asks for suspension and is no error, hence the 0 returned below. Each
        // call overwrites the state, so in f(g()) the answer of f, which runs last, is the one
        // that stays.
        estado->estado = respuesta == 1 ? TRIGGER_SUSPENDIDO : TRIGGER_EJECUTANDO;
    }
    return 0;
}

int EvaluarUnario(const CNodoExpresion* nodo, CValorScript* valor) {
    float real = 0.0f;
    bool logico = false;
    switch (nodo->operador) {
    case OP_NEGATIVO:
        if (valor->ConvertirAFloat(&real) != 0) return Fallo(valor);
        valor->PonerFloat(-real);
        return 0;
    case OP_NO:
        if (valor->ConvertirABool(&logico) != 0) return Fallo(valor);
        valor->PonerBool(!logico);
        return 0;
    case OP_DIRECCION: {
        const int32_t tipo = TipoPunteroScript(valor->DarTipo());
        if (tipo < 0 || !valor->DarReferencia()) return Fallo(valor);
        valor->PonerReferencia(tipo, valor->DarReferencia());
        return 0;
    }
    default:
        return Fallo(valor);
    }
}

// a == b: as texts when either is a string, by identity when both are handles, else as floats
// (NaN equals everything). -1 when a value has no form to compare in.
int Iguales(const CValorScript& a, const CValorScript& b) {
    if (a.DarTipo() == SCRIPT_STRING || b.DarTipo() == SCRIPT_STRING) {
        char textoA[kTamCargaValor];
        char textoB[kTamCargaValor];
        if (a.ConvertirATexto(textoA, sizeof textoA) != 0 ||
            b.ConvertirATexto(textoB, sizeof textoB) != 0) {
            return -1;
        }
        return std::strcmp(textoA, textoB) == 0;
    }
    if (a.DarTipo() == SCRIPT_HANDLE && b.DarTipo() == SCRIPT_HANDLE) {
        return a.DarHandle() == b.DarHandle();
    }
    float realA = 0.0f;
    float realB = 0.0f;
    if (a.ConvertirAFloat(&realA) != 0 || b.ConvertirAFloat(&realB) != 0) {
        return -1;
    }
    return !(realA < realB || realA > realB);
}

int Unir(CValorScript* a, const CValorScript& b) {
    char textoA[kTamCargaValor];
    char textoB[kTamCargaValor];
    if (a->ConvertirATexto(textoA, sizeof textoA) != 0 ||
        b.ConvertirATexto(textoB, sizeof textoB) != 0) {
        return Fallo(a);
    }
    a->PonerTexto(textoA);
    a->AnyadirTexto(textoB);
    return 0;
}

// The operator over a (in valor) and b; the result replaces a.
int EvaluarBinario(const CNodoExpresion* nodo, CValorScript* valor, const CValorScript& b) {
    if (nodo->operador == OP_IGUAL || nodo->operador == OP_DISTINTO) {
        const int iguales = Iguales(*valor, b);
        if (iguales < 0) return Fallo(valor);
        valor->PonerBool((iguales == 1) == (nodo->operador == OP_IGUAL));
        return 0;
    }
    // The node's type, not the operands' values, chooses joining; a sum of another type converts
    // both operands to floats even if they hold strings.
    if (nodo->operador == OP_SUMA && nodo->tipo == SCRIPT_STRING) {
        return Unir(valor, b);
    }
    float x = 0.0f;
    float y = 0.0f;
    if (valor->ConvertirAFloat(&x) != 0 || b.ConvertirAFloat(&y) != 0) {
        return Fallo(valor);
    }
    // With a NaN operand < and <= give true, > and >= false. Division by zero is no failure: in
    // IEEE floats it gives infinity or NaN.
    switch (nodo->operador) {
    case OP_RESTA: valor->PonerFloat(x - y); break;
    case OP_PRODUCTO: valor->PonerFloat(x * y); break;
    case OP_DIVISION: valor->PonerFloat(x / y); break;
    case OP_SUMA: valor->PonerFloat(x + y); break;
    // Written as the negations they are, so that NaN compares as it always has.
    case OP_MENOR: valor->PonerBool(!(x >= y)); break;
    case OP_MAYOR: valor->PonerBool(x > y); break;
    case OP_MENOR_IGUAL: valor->PonerBool(!(x > y)); break;
    case OP_MAYOR_IGUAL: valor->PonerBool(x >= y); break;
    default: return Fallo(valor);
    }
    return 0;
}

// || and &&: the right operand only when the left one does not decide.
int EvaluarLogico(const CNodoExpresion* nodo, TEstadoTrigger* estado, CValorScript* valor,
                  CValorScript* pila) {
    bool a = false;
    Evaluar(nodo->izquierdo.get(), estado, valor, pila);
    if (valor->ConvertirABool(&a) != 0) {
        return Fallo(valor);
    }
    // For FALSE && b, a is false and so is the test for OP_O: they match, the result is FALSE and
    // the calls in b do not run. For FALSE || b they differ, and b gives the result.
    if (a == (nodo->operador == OP_O)) {
        valor->PonerBool(a);
        return 0;
    }
    bool b = false;
    Evaluar(nodo->derecho.get(), estado, pila, pila + 1);
    if (pila->ConvertirABool(&b) != 0) {
        return Fallo(valor);
    }
    valor->PonerBool(b);
    return 0;
}

int EvaluarOperador(const CNodoExpresion* nodo, TEstadoTrigger* estado, CValorScript* valor,
                    CValorScript* pila) {
    if (nodo->operador == OP_O || nodo->operador == OP_Y) {
        return EvaluarLogico(nodo, estado, valor, pila);
    }
    if (nodo->EsUnario()) {
        Evaluar(nodo->derecho.get(), estado, valor, pila);
        return EvaluarUnario(nodo, valor);
    }
    // In a - (b - c), a waits in valor, b goes to pila[0] and c to pila[1]; passing pila + 1 keeps
    // the inner right operand from overwriting b.
    Evaluar(nodo->izquierdo.get(), estado, valor, pila);
    Evaluar(nodo->derecho.get(), estado, pila, pila + 1);
    return EvaluarBinario(nodo, valor, *pila);
}

int Evaluar(const CNodoExpresion* nodo, TEstadoTrigger* estado, CValorScript* valor,
            CValorScript* pila) {
    switch (nodo->clase) {
    case TERMINO_CONSTANTE:
        EvaluarConstante(nodo, valor);
        return 0;
    case TERMINO_VARIABLE:
        return EvaluarVariable(nodo, estado, valor);
    case TERMINO_LLAMADA:
        return EvaluarLlamada(nodo, estado, valor, pila);
    case TERMINO_OPERADOR:
        return EvaluarOperador(nodo, estado, valor, pila);
    default:
        return Fallo(valor);
    }
}

}  // namespace

// Mirrors the way Evaluar hands out pila and must change with it, or an evaluation would write
// past the stack. In a + f(b, c + d), c + d needs 1, the call 2 + 1 = 3 and the whole sum max(0, 1
// + 3) = 4.
int CNodoExpresion::DarTemporales() const {
    switch (clase) {
    case TERMINO_LLAMADA: {
        int mayor = 0;
        for (const auto& argumento : argumentos) {
            mayor = std::max(mayor, argumento->DarTemporales());
        }
        return int(argumentos.size()) + mayor;
    }
    case TERMINO_OPERADOR:
        if (EsUnario()) {
            return derecho->DarTemporales();
        }
        return std::max(izquierdo->DarTemporales(), 1 + derecho->DarTemporales());
    default:
        return 0;
    }
}

// The extra place is the result at index 0: 4 temporaries need 5 values. The stack only grows, and
// growing may move the values, so pointers from DarResultado or DarPrimerTemporal must be taken
// again.
void CPilaValoresScript::Asegurar(int temporales) {
    if (temporales + 1 > int(valores.size())) {
        valores.resize(size_t(temporales) + 1);
    }
}

// The state's stack is used unchecked from its first temporary on each call, so a built-in that
// evaluated another expression on the same state would overwrite its own arguments.
int EvaluarNodoScript(const CNodoExpresion* nodo, TEstadoTrigger* estado, CValorScript* valor) {
    if (estado) {
        return Evaluar(nodo, estado, valor, estado->pila->DarPrimerTemporal());
    }
    // Folding: an operator over constants needs one temporary at most.
    CValorScript temporal;
    return Evaluar(nodo, nullptr, valor, &temporal);
}
