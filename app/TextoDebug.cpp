/*
 * Formats printf-style debug text into a stack buffer and passes it to the one process-wide
 * printer, kept in a function-local static so that it exists before its first use.
 */
#include "app/TextoDebug.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

constexpr int kLongLinea = 256;

TImpresorTextoDebug& Impresor() {
    static TImpresorTextoDebug impresor;
    return impresor;
}

}  // namespace

void ImprimirTextoDebug(IRenderContext* contexto, int32_t x, int32_t y, uint32_t color,
                        const char* formato, ...) {
    // Without an installed printer, not even the formatting is done.
    if (!Impresor()) {
        return;
    }
    char linea[kLongLinea];
    va_list argumentos;
    va_start(argumentos, formato);
    std::vsnprintf(linea, sizeof(linea), formato, argumentos);
    va_end(argumentos);
    Impresor()(contexto, x, y, color, linea);
}

void PonerImpresorTextoDebug(TImpresorTextoDebug impresor) {
    Impresor() = std::move(impresor);
}
