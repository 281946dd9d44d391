#pragma once
// The compiler's error list: one for the process, shared by every compilation, cleared by the
// mission script. Each error keeps its code, the token it was found at and the token's location.
#include <cstdint>
#include <string>

struct TTokenScript;

// Error codes; each indexes its text.
enum TCodigoErrorScript : int32_t {
    ERR_FALTA_OPERANDO = 0,
    ERR_FALTA_PARENTESIS_DERECHO = 1,
    ERR_FALTA_PARENTESIS_IZQUIERDO = 2,
    ERR_FALTA_OPERADOR = 3,
    ERR_SIMBOLO_NO_VALIDO = 4,
    ERR_TIPOS_INCOMPATIBLES = 5,
    ERR_FALTA_IGUAL = 6,
    ERR_FALTA_PUNTO_Y_COMA = 7,
    ERR_FALTA_LLAVE_ABIERTA = 8,
    ERR_FALTA_TRIGGER = 9,
    ERR_FALTA_NOMBRE_TRIGGER = 10,
    ERR_FALTA_CORCHETE_ABIERTO = 11,
    ERR_FALTA_ESTADO_TRIGGER = 12,
    ERR_FALTA_CORCHETE_CERRADO = 13,
    ERR_FALTA_LLAVE_CERRADA = 14,
    ERR_FALTA_DO = 15,
    ERR_SENTENCIA_NO_VALIDA = 16,
    ERR_SIMBOLO_NO_DEFINIDO = 17,
    ERR_TIPO_NO_VALIDO = 18,
    ERR_FALTA_NOMBRE_VARIABLE = 19,
    ERR_STRING_SIN_FINALIZAR = 20,
    ERR_FALTA_DIGITO_HEX = 21,
    ERR_PUNTO_DECIMAL_EXTRA = 22,
    ERR_CARACTER_NO_RECONOCIDO = 23,
    ERR_SIMBOLO_REDEFINIDO = 24,
    ERR_NO_ES_VARIABLE_PUNTERO = 25,
    ERR_NO_ES_FUNCION = 26,
    ERR_NUMERO_PARAMETROS = 27,
    ERR_PARAMETROS_NO_VALIDOS = 28,
    ERR_NO_ES_VARIABLE = 29,
    ERR_FALTA_MAIN = 30,
    ERR_VARIOS_MAIN = 31,
    ERR_NOMBRE_FUNCION = 32,
    ERR_FALTA_TIPO_RETORNO = 33,
    ERR_FALTA_TIPO_PARAMETRO = 34,
    ERR_INCLUDE_NO_ABRE = 35,
    ERR_DIRECTIVA_NO_VALIDA = 36,
    ERR_INCLUDE_SIN_FICHERO = 37,
    ERR_VOID_PARAMETRO = 38,
    ERR_FALTA_NOMBRE_PARAMETRO = 39,
    ERR_FALTA_END = 40,
    ERR_VARIOS_END = 41,
    ERR_CONDICION_NO_VALIDA = 42,
    ERR_TRIGGERS_REPETIDOS = 43,
    ERR_SENTENCIA_VACIA = 44,
    NUM_ERRORES_SCRIPT
};

struct TErrorScript {
    int32_t codigo = 0;
    bool conToken = false;
    int32_t linea = 0;
    std::string textoToken;
    // The data root, a backslash and the token's source name, up to 255 characters.
    std::string lugar;
};

// Queues an error, with the token it was found at or none. Returns the new count.
int AnyadirErrorScript(int32_t codigo, const TTokenScript* token);
// Writes every queued error, in order, as one line of the script's output:
// "<lugar>(<linea>) : error <codigo>: <texto> en <token>", or "Error <codigo>: <texto>" without
// token. Returns the count.
int ImprimirErroresScript();
// One error's line as ImprimirErroresScript writes it.
std::string FormatearErrorScript(const TErrorScript& error);
int DarNumErroresScript();
const TErrorScript& DarErrorScript(int indice);
void LimpiarErroresScript();
// The text of an error code; "" for codes outside the table.
const char* DarTextoErrorScript(int32_t codigo);
