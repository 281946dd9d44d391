/*
 * Sends single lines of text to one replaceable sink shared by the whole program, or to standard
 * error while none is set. Formatted diagnostics are built in a fixed buffer and then take the
 * same path as plain lines.
 */
#include "script/SalidaScript.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// Borrowed pointer: nothing here deletes the sink, so whoever set it must set another or null
// before destroying it.
CSalidaScript* salidaActual = nullptr;

}  // namespace

void PonerSalidaScript(CSalidaScript* salida) {
    salidaActual = salida;
}

void EscribirLineaScript(const char* linea) {
    // Works on a copy because the caller's text is const and its line end may have to go. A null
    // pointer becomes an empty text, which still produces a line.
    std::string texto = linea ? linea : "";
    // Drops one line end at most: "a\n\n" goes out as "a\n". The empty check must come first,
    // since back() on an empty string is undefined.
    if (!texto.empty() && texto.back() == '\n') {
        texto.pop_back();
    }
    if (salidaActual) {
        salidaActual->EscribirLinea(texto.c_str());
    } else {
        // The text is passed as an argument and not as the format, so a percent sign in it is
        // printed as it stands. The line end removed above is put back here.
        std::fprintf(stderr, "%s\n", texto.c_str());
    }
}

void DiagnosticoScript(const char* formato, ...) {
    // The extra element holds the terminating zero. A diagnostic of 300 characters is cut by
    // vsnprintf to its first 255, and the buffer is still terminated.
    char linea[kLongitudDiagnosticoScript + 1];
    va_list argumentos;
    va_start(argumentos, formato);
    std::vsnprintf(linea, sizeof linea, formato, argumentos);
    va_end(argumentos);
    EscribirLineaScript(linea);
}
