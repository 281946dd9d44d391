#pragma once
// What the computer player's classes share in reading a script's parameters: the message text
// an error answers with, the keyword and value tests, and the keyword every group that moves
// understands.
#include <cstdarg>
#include <cstddef>
#include <cstdint>

class CValorScript;

// Bytes of the message text the script built-ins give the AI.
constexpr size_t kLongitudMensajeIA = 256;

// Formats an AI message into the caller's text of tamano bytes, cut and terminated there;
// nothing without a text or room.
void EscribirMensajeIA(char* mensaje, size_t tamano, const char* formato, ...)
    __attribute__((format(printf, 3, 4)));
void EscribirMensajeIAV(char* mensaje, size_t tamano, const char* formato, va_list argumentos)
    __attribute__((format(printf, 3, 0)));
// The text as the caller's message; 1, the answer of a refused call.
int ErrorMensajeIA(char* mensaje, size_t tamano, const char* texto);

// Whether the keyword is the name (letter case counts).
bool EsClaveIA(const char* clave, const char* nombre);
// Whether the call has a value i of the script type.
bool EsValorScript(const CValorScript* valores, int cuenta, int i, int32_t tipo);

// Whether the call is "MoverFisico" (any letter case) with a bool, the keyword that makes a
// group run, also into its attacks.
bool EsParamMoverFisico(const CValorScript* valores, int cuenta);
