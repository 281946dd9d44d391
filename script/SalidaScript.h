#pragma once
// The script's output: compile errors, the diagnostics of built-in functions, the lexer's and
// compiler's console texts and the lines that scripts print, one line each. Standard error unless
// the shell (or a test) plugs in a sink of its own.
#include <cstddef>

// Longest diagnostic of a built-in function, in characters.
constexpr int kLongitudDiagnosticoScript = 255;

class CSalidaScript {
public:
    virtual ~CSalidaScript() = default;
    // One line, without its line end.
    virtual void EscribirLinea(const char* linea) = 0;
};

// The sink that receives the lines from now on; null goes back to standard error. The sink must
// outlive its use.
void PonerSalidaScript(CSalidaScript* salida);

// Writes one line (a line end at its close is dropped).
void EscribirLineaScript(const char* linea);

// Formats a diagnostic into at most kLongitudDiagnosticoScript characters and writes it.
void DiagnosticoScript(const char* formato, ...) __attribute__((format(printf, 1, 2)));
