/*
 * Runs compiled statements from a flat list by moving an index. EjecutarBloque calls Ejecutar on
 * the current entry and adds the number it returns, so branches, skipped blocks and waiting calls
 * are all expressed as steps. Expressions are evaluated into the result slot of the state's stack,
 * from which conditions and assignments read their value. The trigger state carries the status and
 * the resume index, which let a suspended block continue later at the entry it had reached.
 * Initialisers use the same Ejecutar but ignore both the steps and any suspension.
 */
#include "script/Sentencia.h"

#include <algorithm>
#include <cstring>

#include "script/EntornoScript.h"
#include "script/TablaSimbolos.h"
#include "script/TriggerScript.h"

namespace {

// Stores the value in the variable by the variable's type, converting floats, strings and bools
// into each other and a handle into a bool. A value that does not convert leaves it unchanged;
// variables of the pointer types are never written.
void Asignar(uint8_t* direccion, int32_t tipo, const CValorScript& valor) {
    // Conversions go through these locals so that a failed one never touches the variable's bytes.
    float real = 0.0f;
    bool logico = false;
    switch (tipo) {
    case SCRIPT_HANDLE:
        if (valor.DarTipo() == SCRIPT_HANDLE) {
            CEntornoScript::EscribirRanuraHandle(direccion, valor.DarHandle());
        }
        break;
    case SCRIPT_FLOAT:
        // The address is a plain byte pointer, so the float is copied byte by byte, which makes no
        // demand on its alignment.
        if (valor.ConvertirAFloat(&real) == 0) std::memcpy(direccion, &real, sizeof real);
        break;
    case SCRIPT_STRING:
        // The variable itself is the output buffer, with kTamCargaValor passed as its size, so
        // storage for a string variable must have at least that many bytes.
        valor.ConvertirATexto(reinterpret_cast<char*>(direccion), kTamCargaValor);
        break;
    case SCRIPT_BOOL:
        // A bool takes one byte, always written as 1 or 0. The neighbouring bytes are left alone.
        if (valor.ConvertirABool(&logico) == 0) *direccion = logico ? 1 : 0;
        break;
    default:
        break;
    }
}

// A header's condition as a bool; a header without one holds.
bool Condicion(const TSentenciaScript& sentencia, TEstadoTrigger* estado) {
    if (!sentencia.expresion) {
        return true;
    }
    // This is the same slot that assignments and calls use for their results, so its content is
    // only good until the next statement is evaluated.
    CValorScript* valor = estado->pila->DarResultado();
    EvaluarNodoScript(sentencia.expresion.get(), estado, valor);
    bool cierto = false;
    // A value that cannot be converted to a bool counts as false, so the block is passed over
    // instead of the script stopping.
    return valor->ConvertirABool(&cierto) == 0 && cierto;
}

}  // namespace

// Returns a relative step and not a new index. The statement itself is const: everything that
// changes while it runs lives in the state, the variables and the environment.
int32_t TSentenciaScript::Ejecutar(TEstadoTrigger* estado) const {
    switch (clase) {
    case SENTENCIA_IF:
    case SENTENCIA_ELSE:
        // A true header moves to the next entry, the first of its block. A false one also passes
        // over the block: with the header at index 4 and salto 2, the entries 5 and 6 are skipped
        // and execution goes on at 4 + 3 = 7. A plain "else" has no expression, so whenever it is
        // reached its block runs.
        return Condicion(*this, estado) ? 1 : salto + 1;
    case SENTENCIA_ASIGNACION: {
        CValorScript* valor = estado->pila->DarResultado();
        // The value is computed before the address is looked up, so the effects of the expression
        // take place even when there turns out to be no address to write to.
        EvaluarNodoScript(expresion.get(), estado, valor);
        // The destination node is not evaluated. Only its symbol is used, for the address and for
        // the type that selects the conversion.
        uint8_t* direccion = estado->DarDireccion(*destino->simbolo);
        if (direccion) {
            Asignar(direccion, destino->simbolo->tipo, *valor);
        }
        // The step is the same whether or not the value was stored, so a failed conversion does
        // not hold up the script.
        return paso;
    }
    case SENTENCIA_LLAMADA: {
        EvaluarNodoScript(expresion.get(), estado, estado->pila->DarResultado());
        // Stepping by 0 leaves the index on this call, so the call is evaluated again when the
        // block resumes and can then find out whether its wait is over. Once the state is no
        // longer suspended, the normal step applies.
        return estado->estado == TRIGGER_SUSPENDIDO ? 0 : paso;
    }
    // Covers the lone entry of an empty block, which has nothing to do except step past the rest
    // of its "else" chain.
    default:
        return paso;
    }
}

void EjecutarBloque(const CListaSentencias& lista, TEstadoTrigger* estado) {
    // A resume index of -1 becomes 0, the start of the list. Any other stored index is used as it
    // is.
    int32_t indice = std::max(estado->indiceReanudar, 0);
    // A step may land exactly on the end or beyond it, and both finish the block. The lower bound
    // is tested before the index is used as an unsigned subscript.
    while (indice >= 0 && indice < int32_t(lista.size())) {
        indice += lista[size_t(indice)].Ejecutar(estado);
        // Discarded handles are released after each statement, before the suspension test, so a
        // statement that suspends the trigger has its discarded handles released as well.
        if (estado->entorno) {
            estado->entorno->LiberarHandlesDesechados();
        }
        // Tested after the index has moved. A call that suspended added 0 and is therefore still
        // the current entry.
        if (estado->estado == TRIGGER_SUSPENDIDO) {
            break;
        }
    }
    // The value -1 marks a state that does not keep its position, and it stays -1. Otherwise the
    // index is saved on suspension and also at the end: a list of 3 entries run to its close in
    // single steps stores 3, and running it again from there would execute nothing.
    if (estado->indiceReanudar != -1) {
        estado->indiceReanudar = indice;
    }
}

void EjecutarInicializadores(const CListaSentencias& lista, TEstadoTrigger* estado) {
    // A call inside an initialiser can change the status, for example to suspended. The saved
    // value is put back after the loop, so the trigger does not begin its life waiting.
    const int32_t anterior = estado->estado;
    for (const TSentenciaScript& sentencia : lista) {
        // The returned step is ignored on purpose: the loop visits each entry exactly once, so a
        // call returning 0 is not repeated.
        sentencia.Ejecutar(estado);
        if (estado->entorno) {
            estado->entorno->LiberarHandlesDesechados();
        }
    }
    estado->estado = anterior;
}

int DarTemporales(const CListaSentencias& lista) {
    // Takes the maximum and not the sum, because statements run one at a time and can reuse the
    // same temporaries. Expressions needing 2, 5 and 3 give 5, and an empty list gives 0.
    // Destinations are not counted, since running an assignment never evaluates them.
    int mayor = 0;
    for (const TSentenciaScript& sentencia : lista) {
        if (sentencia.expresion) {
            mayor = std::max(mayor, sentencia.expresion->DarTemporales());
        }
    }
    return mayor;
}
