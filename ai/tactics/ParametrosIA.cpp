/*
 * Small helpers for reading script parameters and writing error messages. The message functions
 * all end in EscribirMensajeIAV, which holds the only check of the caller's buffer.
 */
#include "ai/tactics/ParametrosIA.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/Texto.h"
#include "script/ValorScript.h"

void EscribirMensajeIA(char* mensaje, size_t tamano, const char* formato, ...) {
    va_list argumentos;
    va_start(argumentos, formato);
    EscribirMensajeIAV(mensaje, tamano, formato, argumentos);
    va_end(argumentos);
}

// The text goes in as an argument to "%s", so a percent sign in it is printed as it stands.
int ErrorMensajeIA(char* mensaje, size_t tamano, const char* texto) {
    EscribirMensajeIA(mensaje, tamano, "%s", texto);
    return 1;
}

bool EsClaveIA(const char* clave, const char* nombre) { return std::strcmp(clave, nombre) == 0; }

// The count is tested before the value is read; i must not be negative.
bool EsValorScript(const CValorScript* valores, int cuenta, int i, int32_t tipo) {
    return i < cuenta && valores[i].DarTipo() == tipo;
}

bool EsParamMoverFisico(const CValorScript* valores, int cuenta) {
    return valores && cuenta >= 2 && valores[0].DarTipo() == SCRIPT_STRING &&
           valores[1].DarTipo() == SCRIPT_BOOL &&
           CompararSinMayusculas(valores[0].DarTexto(), "MoverFisico") == 0;
}

void EscribirMensajeIAV(char* mensaje, size_t tamano, const char* formato, va_list argumentos) {
    if (mensaje && tamano > 0) {
        std::vsnprintf(mensaje, tamano, formato, argumentos);
    }
}
