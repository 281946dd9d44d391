/*
 * Gathers the errors the script compiler meets and turns them into message lines. Adding an error
 * copies what its message needs out of the token, so an entry does not depend on the token
 * afterwards. Printing formats the entries in the order they were queued and leaves the list
 * untouched; errors pile up over successive compilations until LimpiarErroresScript is called.
 */
#include "script/ErroresScript.h"

#include <vector>

#include "base/SistemaFicheros.h"
#include "script/Lexer.h"
#include "script/SalidaScript.h"

namespace {

constexpr size_t kLongitudLugar = 255;

// In the order of TCodigoErrorScript, whose value is the index: code 7 gives "falta ;". A text
// left out would shift the later ones and leave a null pointer in the last place, from which
// FormatearErrorScript would build a std::string.
const char* const kTextosError[NUM_ERRORES_SCRIPT] = {
    "falta operando",
    "falta parantesis derecho",
    "falta parentesis izquierdo",
    "falta operador",
    "simbolo no valido",
    "tipos incompatibles",
    "falta operador =",
    "falta ;",
    "falta {",
    "falta keyword Trigger",
    "falta el nombre del Trigger",
    "falta [",
    "falta el estado del Trigger",
    "falta ]",
    "falta }",
    "falta Do",
    "Sentencia No valida",
    "Simbolo no definido",
    "Tipo No valido",
    "Falta Nombre Variable",
    "String sin finalizar",
    "Esperaba digito hex despues de leer 0x",
    "punto decimal extra en un numero",
    "Caracter no reconocido",
    "Simbolo redefinido",
    "No puedo convertir a puntero",
    "term no evalua una funcion",
    "el numero de parametros es incorrecto",
    "los parametros no son validos",
    "el simbolo no es una variable",
    "no hay main trigger",
    "hay mas de 1 main trigger",
    "nombre de funcion no valido",
    "falta parametro de retorno",
    "falta tipo param en declaracion de funcion",
    "No puedo abrir el fichero del include",
    "Directiva de preprocesador no valida",
    "El include espera un fileName",
    "void no puede ser un parametro de entrada, excepto por (void)",
    "falta nombre parametro",
    "no end trigger",
    "mas de un end trigger",
    "parametro de retorno no valido",
    "nombres de trigger no unicos",
    "sentencia vacia",
};

std::vector<TErrorScript>& Errores() {
    static std::vector<TErrorScript> errores;
    return errores;
}

}  // namespace

const char* DarTextoErrorScript(int32_t codigo) {
    return codigo >= 0 && codigo < NUM_ERRORES_SCRIPT ? kTextosError[codigo] : "";
}

int AnyadirErrorScript(int32_t codigo, const TTokenScript* token) {
    TErrorScript error;
    error.codigo = codigo;
    if (token) {
        error.conToken = true;
        error.linea = token->linea;
        error.textoToken = token->texto.c_str();
        // A token without a source name still gets a location: the data root and the backslash.
        error.lugar = std::string(DarRaizDatos()) + "\\" + (token->fichero ? token->fichero : "");
        if (error.lugar.size() > kLongitudLugar) {
            error.lugar.resize(kLongitudLugar);
        }
    }
    Errores().push_back(std::move(error));
    return int(Errores().size());
}

std::string FormatearErrorScript(const TErrorScript& error) {
    const std::string codigo = std::to_string(error.codigo);
    const std::string texto = DarTextoErrorScript(error.codigo);
    if (!error.conToken) {
        return "Error " + codigo + ": " + texto;
    }
    return error.lugar + "(" + std::to_string(error.linea) + ") : error " + codigo + ": " + texto +
           " en " + error.textoToken;
}

int ImprimirErroresScript() {
    for (const TErrorScript& error : Errores()) {
        EscribirLineaScript(FormatearErrorScript(error).c_str());
    }
    return DarNumErroresScript();
}

int DarNumErroresScript() {
    return int(Errores().size());
}

// The index is not checked: it must be from 0 to DarNumErroresScript() - 1. The reference may not
// be kept once another error is added or the list is cleared.
const TErrorScript& DarErrorScript(int indice) {
    return Errores()[size_t(indice)];
}

void LimpiarErroresScript() {
    Errores().clear();
}
