#pragma once
// What the computer player's classes share in reading a script's parameters: the message text
// an error answers with, and the keyword every group that moves understands.
#include <cstdarg>
#include <cstddef>

class CValorScript;

// Bytes of the message text the script built-ins give the AI.
constexpr size_t kLongitudMensajeIA = 256;

// Formats an AI message into the caller's text of tamano bytes, cut and terminated there;
// nothing without a text or room.
void EscribirMensajeIA(char* mensaje, size_t tamano, const char* formato, ...)
    __attribute__((format(printf, 3, 4)));
void EscribirMensajeIAV(char* mensaje, size_t tamano, const char* formato, va_list argumentos)
    __attribute__((format(printf, 3, 0)));

// Whether the call is "MoverFisico" (any letter case) with a bool, the keyword that makes a
// group run, also into its attacks.
bool EsParamMoverFisico(const CValorScript* valores, int cuenta);
