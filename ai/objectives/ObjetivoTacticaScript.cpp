/*
 * Helpers for reading script values: an error answer with its message, a keyword test and a number
 * reader.
 */
#include "ai/objectives/ObjetivoTacticaScript.h"

#include "ai/tactics/ParametrosIA.h"

int ParametrosIncorrectos(char* mensaje, size_t tamMensaje) {
    return ErrorMensajeIA(mensaje, tamMensaje, "Parametros Incorrectos");
}

bool TieneClave(const CValorScript* valores, int cuenta) {
    return cuenta >= 1 && valores && valores[0].DarTipo() == SCRIPT_STRING;
}

float NumeroScript(const CValorScript& valor) {
    float numero = 0.0f;
    // The result code decides, so a failed conversion gives 0 whatever it left in numero.
    return valor.ConvertirAFloat(&numero) == 0 ? numero : 0.0f;
}
