#pragma once
// The render device's debug text: one line over the picture in its built-in font, at a screen
// position in an ARGB colour. The render device does not draw text yet: until it does, a line
// reaches only the printer installed here (tests install one that keeps the lines) and is
// otherwise dropped.
#include <cstdint>
#include <functional>

class IRenderContext;

using TImpresorTextoDebug =
    std::function<void(IRenderContext* contexto, int32_t x, int32_t y, uint32_t color,
                       const char* texto)>;

// Formats the line (at most 255 characters) and hands it to the installed printer.
void ImprimirTextoDebug(IRenderContext* contexto, int32_t x, int32_t y, uint32_t color,
                        const char* formato, ...) __attribute__((format(printf, 5, 6)));
// An empty printer drops the lines again.
void PonerImpresorTextoDebug(TImpresorTextoDebug impresor);
