#pragma once
// How a text is drawn: its colour, an optional shadow, the glyph scale and extra spacing. Inline
// codes in the text change a copy of it as the text is read; a malformed code falls back to the
// base style. A default-built style is the font's own: white, an opaque black shadow one pixel
// down and right, natural size.
#include <cstdint>

struct TEstiloTexto {
    uint32_t color = 0xFFFFFFFF;        // ARGB; multiplies the glyph texture
    uint32_t colorSombra = 0xFF000000;  // ARGB; no shadow when its alpha is 0
    float escalaX = 1.0f;
    float escalaY = 1.0f;
    float sombraX = 1.0f;  // shadow offset, pixels
    float sombraY = 1.0f;
    int32_t espaciado = 0;  // pixels added after every glyph and space when drawing
    const TEstiloTexto* base = nullptr;  // what malformed codes fall back to; none: left as is
};
